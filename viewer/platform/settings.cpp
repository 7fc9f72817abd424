#include "platform/settings.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>

#include "common/regularfile.h"
#include "common/safe_file.h"

// The key is a small INI file of the current user (the one QSettings keeps for the
// organisation "NAMI" and the application "Nami"): one "name=value" line per value in its
// [General] section, values escaped as QSettings escapes them, so that files written by either
// read the same. It is read and written here rather than through QSettings so that a write
// changes the one line of its value in the file as it is on the disk now (another running
// viewer may have changed the others meanwhile) and goes through SafeFile like every output.

namespace registry {
namespace {

// Set while the store must stay as it is.
bool readOnly = false;

// The store as read from the disk. The settings file holds five short lines; anything that is
// not a small regular file (a FIFO would block the start) reads as empty, and is then kept as
// it is: `unreadable` says why it was not read.
struct Store {
  QByteArray bytes;
  QString unreadable;
};

// A missing store is an empty one; any other failure makes it unreadable.
Store loadStore(const QString &path) {
  constexpr qint64 kStoreSizeLimit = 1024 * 1024;
  Store store;
  struct stat info {};
  if (::stat(QFile::encodeName(path).constData(), &info) != 0 &&
      (errno == ENOENT || errno == ENOTDIR))
    return store;
  if (!ReadRegularFile(path, kStoreSizeLimit, store.bytes, &store.unreadable) &&
      store.unreadable.isEmpty())
    store.unreadable = QStringLiteral("cannot be read");
  return store;
}

QList<QByteArray> linesOf(const QByteArray &bytes) {
  QList<QByteArray> lines = bytes.split('\n');
  for (QByteArray &line : lines)
    if (line.endsWith('\r')) line.chop(1);
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

bool isSectionLine(const QByteArray &trimmed) {
  return trimmed.startsWith('[') && trimmed.endsWith(']');
}

bool isGeneralSection(const QByteArray &trimmed) {
  return trimmed.mid(1, trimmed.size() - 2).trimmed().toLower() == "general";
}

// The key of a "key=value" line, empty for comments and other lines.
QByteArray keyOf(const QByteArray &line) {
  const QByteArray trimmed = line.trimmed();
  if (trimmed.isEmpty() || trimmed.startsWith(';') || trimmed.startsWith('#')) return {};
  const int equals = trimmed.indexOf('=');
  if (equals <= 0) return {};
  return trimmed.left(equals).trimmed();
}

bool isHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A value as QSettings reads it: quotes taken off, backslash escapes resolved, a leading
// "@@" read as "@". A list (an unquoted comma) is no folder and reads as empty.
QString unescapeValue(const QByteArray &raw) {
  QByteArray result;  // UTF-8
  bool quoted = false;
  bool wasQuoted = false;
  qsizetype keepTo = 0;  // trailing blanks of an unquoted value are dropped
  qsizetype i = 0;
  while (i < raw.size() && (raw[i] == ' ' || raw[i] == '\t')) ++i;
  for (; i < raw.size(); ++i) {
    const char c = raw[i];
    if (c == '"') {
      quoted = !quoted;
      wasQuoted = true;
      keepTo = result.size();
      continue;
    }
    if (c == ',' && !quoted) return {};
    if (c != '\\' || i + 1 >= raw.size()) {
      result += c;
      if (c != ' ' && c != '\t') keepTo = result.size();
      continue;
    }
    const char e = raw[++i];
    static const char codes[][2] = {{'a', '\a'}, {'b', '\b'},  {'f', '\f'}, {'n', '\n'},
                                    {'r', '\r'}, {'t', '\t'},  {'v', '\v'}, {'"', '"'},
                                    {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
    bool known = false;
    for (const auto &code : codes)
      if (e == code[0]) {
        result += code[1];
        known = true;
      }
    if (!known && e == 'x') {
      uint code = 0;
      while (i + 1 < raw.size() && isHexDigit(raw[i + 1]))
        code = code * 16 + QByteArray(1, raw[++i]).toUInt(nullptr, 16);
      result += QString(QChar(char16_t(code))).toUtf8();
    } else if (!known && e >= '0' && e <= '7') {
      uint code = uint(e - '0');
      while (i + 1 < raw.size() && raw[i + 1] >= '0' && raw[i + 1] <= '7')
        code = code * 8 + uint(raw[++i] - '0');
      result += QString(QChar(char16_t(code))).toUtf8();
    }
    keepTo = result.size();
  }
  if (!wasQuoted) result.truncate(keepTo);
  QString text = QString::fromUtf8(result);
  if (text.startsWith(QLatin1String("@@"))) text.remove(0, 1);
  return text;
}

// A value written so that QSettings and unescapeValue read it back unchanged: always quoted,
// backslash and quote escaped, control characters as hexadecimal escapes, the rest UTF-8.
QByteArray escapeValue(const QString &value) {
  QString text = value;
  if (text.startsWith(QLatin1Char('@'))) text.prepend(QLatin1Char('@'));
  QByteArray out("\"");
  QString plain;                // converted whole, so that surrogate pairs stay together
  bool escapeHexDigit = false;  // a digit after "\x.." would be read as part of it
  for (const QChar ch : text) {
    const char16_t code = ch.unicode();
    const bool hexDigit = code < 0x80 && isHexDigit(char(code));
    if (code == '\\' || code == '"' || code < 0x20 || code == 0x7F ||
        (escapeHexDigit && hexDigit)) {
      out += plain.toUtf8();
      plain.clear();
      if (code == '\\' || code == '"') {
        out += '\\';
        out += char(code);
        escapeHexDigit = false;
      } else {
        out += "\\x" + QByteArray::number(code, 16);
        escapeHexDigit = true;
      }
      continue;
    }
    escapeHexDigit = false;
    plain += ch;
  }
  out += plain.toUtf8();
  out += '"';
  return out;
}

// The raw text of `name` in the [General] section, or null when it is not there.
QByteArray findRawValue(const QByteArray &bytes, const QByteArray &name, bool *found) {
  bool general = true;  // keys before any section belong to [General]
  *found = false;
  for (const QByteArray &line : linesOf(bytes)) {
    const QByteArray trimmed = line.trimmed();
    if (isSectionLine(trimmed)) {
      general = isGeneralSection(trimmed);
      continue;
    }
    if (!general || keyOf(line) != name) continue;
    // The first line of a key written twice counts: it is the one a write replaces.
    *found = true;
    return trimmed.mid(trimmed.indexOf('=') + 1);
  }
  return {};
}

// The file with the line of `name` replaced, or added to [General] (made when missing); every
// other line kept as it is.
QByteArray withValue(const QByteArray &bytes, const QByteArray &name, const QString &value) {
  const QByteArray entry = name + '=' + escapeValue(value);
  QList<QByteArray> lines = linesOf(bytes);
  bool general = true;
  int generalEnd = -1;  // index after the last line of [General]
  bool sawGeneralHeader = false;
  for (int k = 0; k < lines.size(); ++k) {
    const QByteArray trimmed = lines[k].trimmed();
    if (isSectionLine(trimmed)) {
      general = isGeneralSection(trimmed);
      if (general) sawGeneralHeader = true;
      if (general) generalEnd = k + 1;
      continue;
    }
    if (!general) continue;
    if (keyOf(lines[k]) == name) {
      lines[k] = entry;
      return lines.join('\n') + '\n';
    }
    if (!trimmed.isEmpty()) generalEnd = k + 1;
  }
  if (generalEnd >= 0) {
    lines.insert(generalEnd, entry);
  } else if (!sawGeneralHeader) {
    lines.prepend(entry);
    lines.prepend("[General]");
    if (lines.size() > 2) lines.insert(2, QByteArray());
  }
  return lines.join('\n') + '\n';
}

}  // namespace

QString StorePath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/NAMI/Nami.conf");
}

ReadOnlyScope::ReadOnlyScope() : previous_(readOnly) { readOnly = true; }
ReadOnlyScope::~ReadOnlyScope() { readOnly = previous_; }

bool KeyExists() {
  for (const QByteArray &line : linesOf(loadStore(StorePath()).bytes))
    if (!keyOf(line).isEmpty()) return true;
  return false;
}

QString ReadString(const QString &name, const QString &fallback) {
  bool found = false;
  const QByteArray raw = findRawValue(loadStore(StorePath()).bytes, name.toUtf8(), &found);
  return found ? unescapeValue(raw) : fallback;
}

bool WriteString(const QString &name, const QString &value, QString *reason) {
  if (readOnly) return true;
  const QString path = StorePath();
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
    if (reason) *reason = QStringLiteral("フォルダを作成できません。");
    return false;
  }
  // One viewer at a time reads and replaces the file. The lock is an empty file that is never
  // written, so that it can be taken on a full disk too; it ends with the descriptor.
  const int lock = ::open(QFile::encodeName(path + QStringLiteral(".flock")).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (lock < 0) {
    if (reason) *reason = QString::fromLocal8Bit(std::strerror(errno));
    return false;
  }
  struct LockHolder {
    int fd;
    ~LockHolder() { ::close(fd); }
  } holder{lock};
  while (::flock(lock, LOCK_EX) != 0 && errno == EINTR) {
  }
  const Store before = loadStore(path);
  if (!before.unreadable.isEmpty()) {
    if (reason)
      *reason =
          QStringLiteral("読み込めないファイルは、中の設定を消さないよう書き換えません（%1）。")
              .arg(before.unreadable);
    return false;
  }
  bool found = false;
  const QByteArray raw = findRawValue(before.bytes, name.toUtf8(), &found);
  if (found && unescapeValue(raw) == value) return true;
  return WriteFileSafely(path, withValue(before.bytes, name.toUtf8(), value), reason);
}

}  // namespace registry
