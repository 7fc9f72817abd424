#pragma once
// The version-checked copy of one file: where it belongs and whether the copy may replace
// what is installed there. Behind an interface so that tests can produce every result.
#include <QString>

struct FoundFile {
  QString destinationFolder;     // where the file goes
  QString currentFolder;         // where an installed copy lies; empty when there is none
  bool inUse = false;            // the installed copy is a running program
  bool buffersTooSmall = false;  // a folder name does not fit the 1024-byte buffers
};

// Result bits of InstallFile; none set means the file was installed.
namespace install_result {
enum : unsigned {
  SourceOlder = 1u << 0,        // the installed copy is newer; left as it is
  DifferentLanguage = 1u << 1,  // never reported by the file system layer
  DifferentCodePage = 1u << 2,  // never reported by the file system layer
  DifferentType = 1u << 3,      // one is a program and the other not, or a folder is in the way
  OutOfSpace = 1u << 4,
  OutOfMemory = 1u << 5,
  CannotReadSource = 1u << 6,
  CannotWrite = 1u << 7,  // the destination could not be written
};
}

constexpr int kVersionBufferBytes = 1024;

// The largest file the copy reads: a file of a distribution is read whole, to find its version
// stamp, before it is written.
constexpr qint64 kInstallFileSizeLimit = qint64(1) << 30;

class VersionCheck {
 public:
  virtual ~VersionCheck() = default;
  virtual FoundFile FindFile(const QString &targetName, const QString &windowsFolder,
                             const QString &applicationFolder) = 0;
  // force: install even where the versions or types differ. The old copy is never deleted
  // from another folder.
  virtual unsigned InstallFile(bool force, const QString &sourceName, const QString &targetName,
                               const QString &sourceFolder, const QString &destinationFolder,
                               const QString &currentFolder) = 0;
};

// The real layer over the file system.
//  - An installed copy is newer when both files carry a version stamp ("@(#)" followed by text
//    whose last word is a dotted number, as what(1) finds it) and the installed one is higher,
//    or, without stamps on both, when its modification time is later.
//  - The types differ when one file is executable and the other not, or the destination is
//    not a regular file (a folder, a FIFO, a device); such a destination is never written, not
//    even by force, and never opened for reading.
//  - A file is in use when a running process has it as its program file.
//  - The copy is written by the checked writer (common/safe_file.h): a copy that fails, on a
//    full disk or past a file-size limit, leaves the installed file as it was and no part of
//    the new one. It keeps the source's permissions and modification time.
class FileVersionCheck : public VersionCheck {
 public:
  FoundFile FindFile(const QString &targetName, const QString &windowsFolder,
                     const QString &applicationFolder) override;
  unsigned InstallFile(bool force, const QString &sourceName, const QString &targetName,
                       const QString &sourceFolder, const QString &destinationFolder,
                       const QString &currentFolder) override;
};

// "a/b" + "c" → "a/b/c"; no second separator when the folder already ends in one.
QString JoinPath(const QString &folder, const QString &name);

// The version stamp of the file's contents, or an empty string when it carries none.
QString VersionStamp(const QByteArray &contents);
// Compares dotted numbers part by part: negative, zero or positive.
int CompareVersions(const QString &a, const QString &b);
// True when a running process has the file as its program.
bool IsRunningProgram(const QString &path);
