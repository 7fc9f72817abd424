#pragma once
// Reading a whole input file safely. Only a regular file is read: a device (/dev/zero reads
// for ever), a FIFO (an open for reading waits for a writer) or a folder is refused without
// being opened for reading, and so is a file larger than the caller's limit, so that neither
// the size nor the kind of a named file can hang the program or exhaust its memory.
#include <QByteArray>
#include <QString>

// Fills `bytes` with the file's content. False, with `error` filled when given (a short
// English reason, as the system's own error strings are), when the path is empty, is not a
// regular file, is larger than `sizeLimit` bytes (also when it grows past the limit while it
// is read) or cannot be read.
bool ReadRegularFile(const QString &path, qint64 sizeLimit, QByteArray &bytes,
                     QString *error = nullptr);

// Whether ReadRegularFile would be able to open the file: it exists, is a regular file no
// larger than `sizeLimit` and can be opened for reading. Nothing is read.
bool CheckRegularFile(const QString &path, qint64 sizeLimit, QString *error = nullptr);

// Whether `path` is a regular file larger than `sizeLimit` bytes now: tells a file refused for
// its size from one that could not be read for another reason.
bool RegularFileLargerThan(const QString &path, qint64 sizeLimit);
