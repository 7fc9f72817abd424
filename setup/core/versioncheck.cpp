#include "core/versioncheck.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStorageInfo>
#include <new>

QString JoinPath(const QString &folder, const QString &name) {
  if (folder.isEmpty() || folder.endsWith(QLatin1Char('/'))) return folder + name;
  return folder + QLatin1Char('/') + name;
}

QString VersionStamp(const QByteArray &contents) {
  static const QByteArray marker("@(#)");
  static const QRegularExpression dotted(QStringLiteral("^[0-9]+(\\.[0-9]+)*$"));
  const int at = contents.indexOf(marker);
  if (at < 0) return {};
  int end = at + marker.size();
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
  const QString target = QFileInfo(path).canonicalFilePath();
  if (target.isEmpty()) return false;
  const QStringList processes = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
  for (const QString &pid : processes) {
    bool numeric = false;
    pid.toLongLong(&numeric);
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
  found.buffersTooSmall = applicationFolder.toUtf8().size() >= kVersionBufferBytes;
  return found;
}

namespace {
// True when the installed copy is to be kept because it is the newer one.
bool installedIsNewer(const QByteArray &source, const QFileInfo &sourceInfo,
                      const QString &installedPath) {
  QFile installed(installedPath);
  QString installedStamp;
  if (installed.open(QIODevice::ReadOnly)) installedStamp = VersionStamp(installed.readAll());
  const QString sourceStamp = VersionStamp(source);
  if (!sourceStamp.isEmpty() && !installedStamp.isEmpty())
    return CompareVersions(sourceStamp, installedStamp) < 0;
  return sourceInfo.lastModified() < QFileInfo(installedPath).lastModified();
}
}  // namespace

unsigned FileVersionCheck::InstallFile(bool force, const QString &sourceName,
                                       const QString &targetName, const QString &sourceFolder,
                                       const QString &destinationFolder, const QString &) {
  const QString sourcePath = JoinPath(sourceFolder, sourceName);
  const QString destinationPath = JoinPath(destinationFolder, targetName);
  const QFileInfo sourceInfo(sourcePath);
  QFile source(sourcePath);
  if (sourceInfo.isDir() || !source.open(QIODevice::ReadOnly))
    return install_result::CannotReadSource;

  QByteArray contents;
  try {
    contents = source.readAll();
  } catch (const std::bad_alloc &) {
    return install_result::OutOfMemory;
  }
  if (source.error() != QFileDevice::NoError) return install_result::CannotReadSource;

  const QFileInfo destinationInfo(destinationPath);
  if (destinationInfo.exists() && !force) {
    unsigned result = 0;
    if (destinationInfo.isDir() || sourceInfo.isExecutable() != destinationInfo.isExecutable())
      result |= install_result::DifferentType;
    if (!destinationInfo.isDir() && installedIsNewer(contents, sourceInfo, destinationPath))
      result |= install_result::SourceOlder;
    if (result != 0) return result;
  }
  if (destinationInfo.isDir()) return install_result::CannotWrite;

  const QStorageInfo volume(destinationFolder);
  if (volume.isValid() && volume.bytesAvailable() >= 0 &&
      volume.bytesAvailable() < sourceInfo.size())
    return install_result::OutOfSpace;

  QSaveFile destination(destinationPath);
  if (!destination.open(QIODevice::WriteOnly)) return install_result::CannotWrite;
  if (destination.write(contents) != contents.size()) {
    const bool full = destination.error() == QFileDevice::ResourceError;
    destination.cancelWriting();
    return full ? install_result::OutOfSpace : install_result::CannotWrite;
  }
  destination.setPermissions(sourceInfo.permissions() | QFileDevice::WriteOwner);
  if (!destination.commit()) {
    const bool full = destination.error() == QFileDevice::ResourceError;
    return full ? install_result::OutOfSpace : install_result::CannotWrite;
  }
  QFile written(destinationPath);
  if (written.open(QIODevice::ReadWrite))
    written.setFileTime(sourceInfo.lastModified(), QFileDevice::FileModificationTime);
  return 0;
}
