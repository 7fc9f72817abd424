#pragma once
// The plot picture written as a Windows bitmap file (BMP).
#include <QImage>
#include <QString>

// Writes the picture to `path` as a BMP file, replacing a file of that name. The file is
// written beside its final name and put in place only when complete, so a failed write leaves
// the old file (or none) rather than a partial one. Returns false with a readable reason in
// `error` when the file cannot be written.
bool SavePictureAsBitmap(const QImage &picture, const QString &path, QString *error);
