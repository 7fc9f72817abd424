#pragma once
// Where the fuzz targets put the files they hand to the readers. The readers take a path, so
// every input becomes a file; on a disk file system rewriting the same file thousands of times
// a second waits on the journal, so a memory file system is taken when there is one.
#include <QFileInfo>
#include <QString>

inline QString scratchRoot() {
  static const QString root = QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                  ? QStringLiteral("/dev/shm")
                                  : QStringLiteral("/tmp");
  return root;
}
