#pragma once
// What a folder holds, to see that something left it exactly as it was.
#include <QByteArray>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QString>

// Every entry under `folder`, hidden ones included, with the bytes of each regular file; the
// entries whose names end in `ignoredSuffix` (when given) are left out.
inline QMap<QString, QByteArray> FolderSnapshot(const QString &folder,
                                                const QString &ignoredSuffix = {}) {
  QMap<QString, QByteArray> entries;
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    if (!ignoredSuffix.isEmpty() && path.endsWith(ignoredSuffix)) continue;
    QByteArray content = "(not a regular file)";
    QFile file(path);
    if (it.fileInfo().isFile() && file.open(QIODevice::ReadOnly)) content = file.readAll();
    entries[path] = content;
  }
  return entries;
}
