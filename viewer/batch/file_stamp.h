#pragma once
// Last-write stamps as follow mode compares them: the local modification time packed as a
// DOS date and time, so two writes within the same two-second step look alike.
#include <QDateTime>
#include <QString>
#include <cstdint>

// The stamp of a file, or -1 when it cannot be found.
std::int32_t DosFileStamp(const QString &path);
// The packing itself: bits 31..25 year − 1980, 24..21 month, 20..16 day, 15..11 hour,
// 10..5 minute, 4..0 seconds / 2.
std::int32_t PackDosStamp(const QDateTime &localTime);

// A stamp no file has (its month is 0). A file whose recorded stamp is set to it counts as
// changed at the next check, whatever its stamp then.
inline constexpr std::int32_t kUnseenFileStamp = 0;

// What a file looks like from outside at one moment: a read between two equal looks saw a
// file that did not change meanwhile.
struct FileLook {
  bool exists = false;
  qint64 size = 0;
  qint64 modifiedMs = 0;  // last modification, milliseconds since the epoch
  bool operator==(const FileLook &other) const {
    return exists == other.exists && size == other.size && modifiedMs == other.modifiedMs;
  }
  bool operator!=(const FileLook &other) const { return !(*this == other); }
};
FileLook LookAtFile(const QString &path);
