#pragma once
// Stand-ins for the helper programs Nami runs (ffmpeg, ffprobe): small shell scripts in the
// test's own folder that hang, fail or write what the test wants, found first on a search
// path the test sets for itself while a SearchPathFirst lives.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

// Writes `script` (shell commands) as the executable `folder`/`name`; the script may use $here
// for its own folder. Returns its path, empty when it could not be written.
inline QString WriteFakeProgram(const QString &folder, const QString &name,
                                const QByteArray &script) {
  const QString path = QDir(folder).filePath(name);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return QString();
  file.write("#!/bin/sh\nhere=\"$(dirname \"$0\")\"\n" + script + '\n');
  file.close();
  if (!file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) return {};
  return path;
}

// `folder` comes first on the search path while this lives; the old path comes back after.
class SearchPathFirst {
 public:
  explicit SearchPathFirst(const QString &folder) : old_(qgetenv("PATH")) {
    qputenv("PATH", QFile::encodeName(folder) + ':' + old_);
  }
  ~SearchPathFirst() { qputenv("PATH", old_); }
  SearchPathFirst(const SearchPathFirst &) = delete;
  SearchPathFirst &operator=(const SearchPathFirst &) = delete;

 private:
  QByteArray old_;
};
