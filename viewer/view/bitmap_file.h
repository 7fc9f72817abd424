#pragma once
// The plot picture written as a Windows bitmap file (BMP).
#include <QImage>
#include <QString>

class QIODevice;

// Writes the picture to `path` as a BMP file, replacing a file of that name, through SafeFile:
// a failed write leaves the old file (or none) as it was, and a target that is not a regular
// file is refused. Returns false with the system's reason in `error` when the file cannot be
// written.
bool SavePictureAsBitmap(const QImage &picture, const QString &path, QString *error);

// Writes the bytes of the picture's BMP file to `device`, exactly as QImage's own BMP writer
// does: 24 bits a pixel, rows bottom-up, each padded to four bytes. A 32-bit RGB picture (every
// plot picture) is encoded here straight from its bits in one write; other pictures are left
// to QImage. False when the picture is empty or the device refused the bytes.
bool WriteBitmap(const QImage &picture, QIODevice &device);
