/*
 * Decodes bytes of unknown encoding by testing them as UTF-8 and, if that fails, converting them
 * from CP932 with iconv. UTF-8 has to be tried first, since many UTF-8 sequences also pass as
 * CP932 characters.
 */
#include "platform/textcodec.h"

#include <iconv.h>

#include <QStringDecoder>

bool IsValidUtf8(const QByteArray &bytes) {
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = decoder.decode(bytes);
  return !decoder.hasError();
}

namespace {
QString decodeCp932(const QByteArray &bytes) {
  iconv_t cd = iconv_open("UTF-8", "CP932");
  if (cd == reinterpret_cast<iconv_t>(-1)) return QString::fromLatin1(bytes);
  QByteArray out;
  // No input byte yields more than three UTF-8 bytes, a replaced one included, so 10 bytes get
  // room for 46.
  out.resize(bytes.size() * 3 + 16);
  char *in = const_cast<char *>(bytes.constData());
  size_t inLeft = static_cast<size_t>(bytes.size());
  char *outPtr = out.data();
  size_t outLeft = static_cast<size_t>(out.size());
  while (inLeft > 0) {
    if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) {
      // An invalid byte is kept as U+FFFD and the conversion goes on after it.
      if (outLeft < 3) break;
      *outPtr++ = '\xEF';
      *outPtr++ = '\xBF';
      *outPtr++ = '\xBD';
      outLeft -= 3;
      // iconv stops with `in` at the byte it rejected; without this step the loop would meet it
      // again.
      ++in;
      --inLeft;
    }
  }
  iconv_close(cd);
  out.resize(out.size() - static_cast<int>(outLeft));
  return QString::fromUtf8(out);
}
}  // namespace

QString DecodeUtf8OrShiftJis(const QByteArray &bytes) {
  if (IsValidUtf8(bytes)) return QString::fromUtf8(bytes);
  return decodeCp932(bytes);
}
