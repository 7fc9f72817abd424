/*
 * Tells where a file of the distribution goes and copies it there, unless the installed copy is
 * newer or of another kind. FindFile only looks; InstallFile reads the whole source into memory,
 * compares it with the destination, checks the free space and then writes through SafeFile, so
 * that the installed file changes only at the commit. Refusals and failures come back as
 * install_result bits. The free functions supply the path, version and process tests that both
 * methods build on, and nothing is remembered between calls.
 */
#include "core/versioncheck.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>
#include <cerrno>
#include <new>

#include "common/regularfile.h"
#include "common/safe_file.h"

QString JoinPath(const QString &folder, const QString &name) {
  // An empty folder gives the bare name, a relative path; adding the separator would turn it into
  // a path at the root.
  if (folder.isEmpty() || folder.endsWith(QLatin1Char('/'))) return folder + name;
  return folder + QLatin1Char('/') + name;
}

// Looks at the first marker only. Contents with @(#)setup 1.3 followed by a quote give the words
// "setup" and "1.3", so the stamp is "1.3"; with "1.3b" as the last word there is no stamp.
QString VersionStamp(const QByteArray &contents) {
  static const QByteArray marker("@(#)");
  static const QRegularExpression dotted(QStringLiteral("^[0-9]+(\\.[0-9]+)*$"));
  const int at = contents.indexOf(marker);
  if (at < 0) return {};
  int end = at + marker.size();
  // The limit counts the four marker bytes too, so at most 252 bytes of text are taken from a
  // binary that has no end character nearby.
  while (end < contents.size() && end - at < 256) {
    const char c = contents[end];
    if (c == '\0' || c == '\n' || c == '"' || c == '>' || c == '\\') break;
    ++end;
  }
  const QString text =
      QString::fromLatin1(contents.mid(at + marker.size(), end - at - marker.size()));
  const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (words.isEmpty() || !dotted.match(words.last()).hasMatch()) return {};
  return words.last();
}

// Missing parts count as 0, so "1.2" equals "1.2.0". Parts compare as numbers, not as text: "1.10"
// is higher than "1.9".
int CompareVersions(const QString &a, const QString &b) {
  const QStringList pa = a.split(QLatin1Char('.'));
  const QStringList pb = b.split(QLatin1Char('.'));
  for (int i = 0; i < std::max(pa.size(), pb.size()); ++i) {
    const qulonglong va = i < pa.size() ? pa[i].toULongLong() : 0;
    const qulonglong vb = i < pb.size() ? pb[i].toULongLong() : 0;
    if (va != vb) return va < vb ? -1 : 1;
  }
  return 0;
}

bool IsRunningProgram(const QString &path) {
  // The exe links in /proc name the real file, so symbolic links in the path must be resolved
  // before comparing. A file that does not exist gives an empty path and is not in use.
  const QString target = QFileInfo(path).canonicalFilePath();
  if (target.isEmpty()) return false;
  const QStringList processes = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
  for (const QString &pid : processes) {
    bool numeric = false;
    pid.toLongLong(&numeric);
    // /proc also holds folders that are not processes; those of processes have purely numeric
    // names.
    if (!numeric) continue;
    const QString program =
        QFileInfo(QStringLiteral("/proc/") + pid + QStringLiteral("/exe")).symLinkTarget();
    if (program == target) return true;
  }
  return false;
}

FoundFile FileVersionCheck::FindFile(const QString &targetName, const QString &,
                                     const QString &applicationFolder) {
  FoundFile found;
  found.destinationFolder = applicationFolder;
  const QString installed = JoinPath(applicationFolder, targetName);
  if (QFileInfo::exists(installed)) found.currentFolder = applicationFolder;
  found.inUse = IsRunningProgram(installed);
  // Measured in UTF-8 bytes, with one byte left for a closing zero: 1023 bytes fit, 1024 do not.
  found.buffersTooSmall = applicationFolder.toUtf8().size() >= kVersionBufferBytes;
  return found;
}

namespace {
// True when the installed copy is to be kept because it is the newer one.
bool installedIsNewer(const QByteArray &source, const QFileInfo &sourceInfo,
                      const QString &installedPath) {
  QByteArray installed;
  QString installedStamp;
  if (ReadRegularFile(installedPath, kInstallFileSizeLimit, installed))
    installedStamp = VersionStamp(installed);
  const QString sourceStamp = VersionStamp(source);
  // Stamps decide only when both files have one. Equal versions do not count as newer, so the same
  // version can be installed again without force.
  if (!sourceStamp.isEmpty() && !installedStamp.isEmpty())
    return CompareVersions(sourceStamp, installedStamp) < 0;
  // An installed copy carries its source's time, so copying the same file again finds equal times,
  // and the strict comparison lets it through.
  return sourceInfo.lastModified() < QFileInfo(installedPath).lastModified();
}

// A write the disk or the file-size limit refused, as against one the folder refused.
bool isOutOfSpace(int code) { return code == ENOSPC || code == EDQUOT || code == EFBIG; }

// The copy's own permissions and modification time, given to the temporary file so that the
// file takes its name with them.
void keepSourceAttributes(const QString &temporaryPath, const QFileInfo &sourceInfo) {
  // Owner write permission is added because the file is opened for writing just below; a read-only
  // source would otherwise block setting the time.
  QFile::setPermissions(temporaryPath, sourceInfo.permissions() | QFileDevice::WriteOwner);
  QFile written(temporaryPath);
  // ReadWrite keeps the contents already written, where WriteOnly alone would empty the file.
  if (written.open(QIODevice::ReadWrite))
    written.setFileTime(sourceInfo.lastModified(), QFileDevice::FileModificationTime);
}
}  // namespace

unsigned FileVersionCheck::InstallFile(bool force, const QString &sourceName,
                                       const QString &targetName, const QString &sourceFolder,
                                       const QString &destinationFolder, const QString &) {
  const QString sourcePath = JoinPath(sourceFolder, sourceName);
  const QString destinationPath = JoinPath(destinationFolder, targetName);
  const QFileInfo sourceInfo(sourcePath);
  QByteArray contents;
  try {
    // Only a regular file is read: a FIFO or a device would never end.
    if (!ReadRegularFile(sourcePath, kInstallFileSizeLimit, contents))
      return install_result::CannotReadSource;
  } catch (const std::bad_alloc &) {
    // The file is held in memory whole, up to 1 GiB, so a failed allocation is an expected result
    // and not the end of the run.
    return install_result::OutOfMemory;
  }

  const QFileInfo destinationInfo(destinationPath);
  const bool regularDestination = destinationInfo.isFile();
  if (destinationInfo.exists() && !force) {
    // Both reasons are collected before returning, so one answer can carry them together:
    // DifferentType and SourceOlder give 8 + 1 = 9.
    unsigned result = 0;
    if (!regularDestination || sourceInfo.isExecutable() != destinationInfo.isExecutable())
      result |= install_result::DifferentType;
    if (regularDestination && installedIsNewer(contents, sourceInfo, destinationPath))
      result |= install_result::SourceOlder;
    if (result != 0) return result;
  }

  // Reports a full disk before anything is written. When the free space is unknown the check is
  // passed over and the write itself decides.
  const QStorageInfo volume(destinationFolder);
  if (volume.isValid() && volume.bytesAvailable() >= 0 &&
      volume.bytesAvailable() < sourceInfo.size())
    return install_result::OutOfSpace;

  // The checked writer refuses a destination that is not a regular file.
  SafeFile destination(destinationPath);
  if (!destination.open()) return install_result::CannotWrite;
  const bool written = destination.device().write(contents) == contents.size();
  if (written) keepSourceAttributes(destination.temporaryPath(), sourceInfo);
  // After a short write commit() is not reached, so a partial file never takes the final name.
  if (!written || !destination.commit()) {
    // The error code is fetched before cancel(), so that cleaning up cannot change the reason
    // reported.
    const bool full = isOutOfSpace(destination.errorCode());
    destination.cancel();
    return full ? install_result::OutOfSpace : install_result::CannotWrite;
  }
  return 0;
}
