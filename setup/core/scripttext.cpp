#include "core/scripttext.h"

#include <iconv.h>

#include <QStringDecoder>

ScriptEncoding DetectScriptEncoding(const QByteArray &bytes) {
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString ignored = decoder.decode(bytes);
  return decoder.hasError() ? ScriptEncoding::ShiftJis : ScriptEncoding::Utf8;
}

namespace {
QString decodeCp932(const QByteArray &bytes) {
  iconv_t cd = iconv_open("UTF-8", "CP932");
  if (cd == reinterpret_cast<iconv_t>(-1)) return QString::fromLatin1(bytes);
  // One CP932 byte never grows past three UTF-8 bytes, which also covers the U+FFFD
  // written for an invalid byte.
  QByteArray out(bytes.size() * 3 + 4, '\0');
  char *in = const_cast<char *>(bytes.constData());
  size_t inLeft = static_cast<size_t>(bytes.size());
  char *outPtr = out.data();
  size_t outLeft = static_cast<size_t>(out.size());
  while (inLeft > 0) {
    if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1)) break;
    if (outLeft < 3) break;
    *outPtr++ = '\xEF';
    *outPtr++ = '\xBF';
    *outPtr++ = '\xBD';
    outLeft -= 3;
    ++in;
    --inLeft;
  }
  iconv_close(cd);
  out.truncate(out.size() - static_cast<int>(outLeft));
  return QString::fromUtf8(out);
}

int codePointBytes(char32_t c, ScriptEncoding encoding) {
  if (encoding == ScriptEncoding::Utf8) {
    if (c < 0x80) return 1;
    if (c < 0x800) return 2;
    if (c < 0x10000) return 3;
    return 4;
  }
  // CP932: ASCII and the half-width katakana take one byte, everything else two.
  if (c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F)) return 1;
  return 2;
}
}  // namespace

QString DecodeScriptText(const QByteArray &bytes, ScriptEncoding encoding) {
  if (encoding == ScriptEncoding::Utf8) return QString::fromUtf8(bytes);
  return decodeCp932(bytes);
}

int EncodedByteLength(const QString &text, ScriptEncoding encoding) {
  int total = 0;
  for (char32_t c : text.toUcs4()) total += codePointBytes(c, encoding);
  return total;
}

QString TruncateToBytes(const QString &text, int maxBytes, ScriptEncoding encoding) {
  int used = 0;
  int units = 0;  // UTF-16 code units kept
  const QList<uint> codePoints = text.toUcs4();
  for (uint c : codePoints) {
    const int bytes = codePointBytes(c, encoding);
    if (used + bytes > maxBytes) break;
    used += bytes;
    units += c >= 0x10000 ? 2 : 1;
  }
  return text.left(units);
}

QStringList SplitScriptLines(const QString &text, int maxLineBytes, ScriptEncoding encoding) {
  QStringList lines = text.split(QLatin1Char('\n'));
  // A file that ends with a line feed has no further line after it.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  for (QString &line : lines) {
    // No UTF-16 unit takes more than three bytes, so short lines need no counting.
    if (line.size() * 3 > maxLineBytes && EncodedByteLength(line, encoding) > maxLineBytes)
      line = TruncateToBytes(line, maxLineBytes, encoding);
  }
  return lines;
}
