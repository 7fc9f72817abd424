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
