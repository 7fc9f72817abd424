/*
 * Turns a file's metadata into two comparable forms: a coarse packed local-time stamp, and a look
 * with size and milliseconds that also catches changes within one two-second step.
 */
#include "batch/file_stamp.h"

#include <QFileInfo>

std::int32_t PackDosStamp(const QDateTime &localTime) {
  const QDate d = localTime.date();
  const QTime t = localTime.time();
  // Keeps the year within its seven bits: 1975 packs as 0, 2110 as 127.
  const int year = std::max(0, std::min(127, d.year() - 1980));
  const std::uint32_t packed = (std::uint32_t(year) << 25) | (std::uint32_t(d.month()) << 21) |
                               (std::uint32_t(d.day()) << 16) | (std::uint32_t(t.hour()) << 11) |
                               (std::uint32_t(t.minute()) << 5) | std::uint32_t(t.second() / 2);
  // Years from 2044 on set bit 31, giving negative stamps.
  return static_cast<std::int32_t>(packed);
}

std::int32_t DosFileStamp(const QString &path) {
  QFileInfo info(path);
  if (!info.exists() || !info.isFile()) return -1;
  return PackDosStamp(info.lastModified().toLocalTime());
}

FileLook LookAtFile(const QString &path) {
  const QFileInfo info(path);  // a new QFileInfo asks the file system, nothing is cached
  FileLook look;
  // Two looks at a missing file compare equal.
  if (!info.exists()) return look;
  look.exists = true;
  look.size = info.size();
  look.modifiedMs = info.lastModified().toMSecsSinceEpoch();
  return look;
}
