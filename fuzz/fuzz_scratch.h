#pragma once
// Where the fuzz targets put the files they hand to the readers. The readers take a path, so
// every input becomes a file; on a disk file system rewriting the same file thousands of times
// a second waits on the journal, so a memory file system is taken when there is one.
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QtGlobal>

inline QString scratchRoot() {
  static const QString root = QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                  ? QStringLiteral("/dev/shm")
                                  : QStringLiteral("/tmp");
  return root;
}

// A folder of this process's own below the scratch root, so that readers that look through
// the folder of the file they read see only this process's files.
inline QString scratchFolder(const char *target) {
  static const QString folder = [target] {
    const QString path =
        scratchRoot() + QStringLiteral("/nami-fuzz-%1-%2").arg(QLatin1String(target)).arg(getpid());
    QDir().mkpath(path);
    return path;
  }();
  return folder;
}

// Qt's warnings about odd file names would be printed for every such input; the fuzzer's own
// output is what matters.
inline void silenceQtMessages() {
  static const bool done = [] {
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    return true;
  }();
  (void)done;
}
