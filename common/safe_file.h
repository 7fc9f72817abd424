#pragma once
// The one way Nami and setup write a file: project files, bitmaps, GRA files, the bitmaps of a
// series or of follow mode and the settings file of the viewer, the installed files and the
// menu entries of setup all go through here.
//
// The bytes go to a temporary file beside the final one. Only when every write succeeded, the
// file was flushed to the disk and closed without an error does it take the final name, in one
// rename. Any failure removes the temporary file and leaves an existing file byte for byte as
// it was; the reason is the one the system gave ("No space left on device", "File too large").
//
// A target that exists and is not a regular file (a pipe, a device, a folder) is refused: it
// is never replaced by a regular file. A symbolic link is written through: the link stays and
// the file it leads to gets the new bytes.
//
// The temporary file is named "." + the target's name + "." + a random word + ".tmp". While it
// is written it is locked, and listed for the stop signals (stop_signals.h), which remove it
// before the program ends. A file that a killed writer left (kill -9, a power cut) is no longer
// locked: the next write to the same target removes it.
#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <memory>

class SafeFile {
 public:
  explicit SafeFile(const QString &path);
  ~SafeFile();  // a file not committed is removed
  SafeFile(const SafeFile &) = delete;
  SafeFile &operator=(const SafeFile &) = delete;

  // Checks the target and creates the temporary file. False with errorString() set.
  bool open();
  // The device to write to, valid after a successful open(). Writes go straight to the
  // system: a write the system refuses fails at once with its reason.
  QIODevice &device();
  // Flushes the file to the disk, closes it and puts it in place of the target. False with
  // errorString() set when anything failed; the target is then unchanged.
  bool commit();
  // Gives the file up: the temporary file is removed, the target stays as it was.
  void cancel();

  // The reason of the first failure, as the system or the target check gave it.
  QString errorString() const;
  // The system's error number of the first failure (ENOSPC, EFBIG, ...); 0 when there was
  // none or the target was refused for not being a regular file.
  int errorCode() const;
  // The file that is replaced: the target itself, or the file a symbolic link leads to.
  QString finalPath() const;
  // The temporary file, after a successful open(): a program of our own that writes the file
  // itself (ffmpeg) writes here, and commit() then flushes it and puts it in place.
  QString temporaryPath() const;

 private:
  struct Data;
  std::unique_ptr<Data> d;
};

// Writes `bytes` as the whole file at `path` through a SafeFile. False with the reason in
// `reason` when the file could not be written; the old file is then unchanged.
bool WriteFileSafely(const QString &path, const QByteArray &bytes, QString *reason);

// The reason given for a target that exists and is not a regular file.
extern const char kNotRegularFileReason[];
