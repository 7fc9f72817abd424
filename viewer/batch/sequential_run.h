#pragma once
// Sequential conversion mode of the main window: the set-up after the series is chosen, the
// re-read of one series file into the converted plot window, and the bitmap files that the
// run and follow mode write.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

// The warning shown when a series file holds something that is not a number.
inline constexpr char kSeriesFormatWarning[] = "ファイル形式がおかしいよ！";

// Enters sequential conversion mode: video mode on, the project commands and the buttons that
// do not belong to the mode off, the conversion button shown, and one plot window on the grid
// (entry 0 of Sequence_File_Name) with the first series file. Requires full paths in
// Sequence_File_Name.
void SetUpSequentialConversion();

// The main window's controls as sequential conversion mode has them (used again after the
// window has opened, as the control sets may have switched some of them on).
void ApplySequentialControls();

enum class SeriesReadResult {
  Read,         // the file was read whole
  FormatError,  // a bad token: warned about, the values read until then stay
  NotOpened,    // the file cannot be opened: reported as an input/output error
};

// Re-reads one series file into the active plot window's data slot, titles the window with
// the file's path and redraws it. The window's entry and its slot take the file's name, so
// that the window is still found by its title when it is activated after the run.
SeriesReadResult ReadSeriesFile(const QString &path);

// Shows or hides a widget of the main window's tool bar (through its tool bar entry where the
// bar is a QToolBar, which shows its widgets through actions).
class QWidget;
void SetToolBarWidgetVisible(QWidget *widget, bool visible);

// Writes a picture as a Windows bitmap through SafeFile, replacing a file of that name: a
// failed write leaves the old bitmap as it was. False, with the system's reason in `reason`,
// when it failed.
bool SavePictureBitmap(const QImage &picture, const QString &path, QString *reason = nullptr);
// The text of the input/output error of a bitmap that could not be written: what failed, the
// bitmap's path, then the reason. Without a reason given, the reason of the last failed
// SavePictureBitmap of that path on this thread is taken.
QString BitmapWriteErrorText(const QString &path, const QString &reason);
QString BitmapWriteErrorText(const QString &path);
// The text of the input/output error of a series file that could not be opened.
QString SeriesOpenErrorText(const QString &path);

// Writes the bitmaps of a sequential run on a thread of its own, in the order given, so that
// the disk write of one picture (each file is flushed to the disk before it takes its name)
// overlaps the re-read and redraw of the next. The picture is encoded when it is
// handed over, so the window may draw the next file at once. At most `waiting` bitmaps wait
// behind the one being written; handing over another waits for room.
//
// The first bitmap that cannot be written stops the writer: it and the ones queued after it
// are not written (no partial file is left), and every later hand-over is refused, as a run
// that writes each bitmap itself stops at the first failure.
class SeriesBitmapWriter {
 public:
  explicit SeriesBitmapWriter(int waiting = 1);
  ~SeriesBitmapWriter();  // finishes the queued bitmaps first
  SeriesBitmapWriter(const SeriesBitmapWriter &) = delete;
  SeriesBitmapWriter &operator=(const SeriesBitmapWriter &) = delete;

  // Queues the picture as the bitmap `path`. False, queuing nothing, when a bitmap has
  // already failed (see failedPath) or the picture is empty.
  bool submit(const QImage &picture, const QString &path);
  // The path of the bitmap that could not be written, empty while none has failed, and the
  // reason the system gave.
  QString failedPath() const;
  QString failureReason() const;
  // Waits until every queued bitmap is complete on disk or the writer has stopped at a
  // failure; returns failedPath().
  QString finish();

 private:
  struct Job {
    QByteArray bytes;
    QString path;
  };
  void run();

  const std::size_t waiting_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job> queue_;
  bool busy_ = false;      // a bitmap is being written
  bool stopping_ = false;  // the destructor asks the thread to end
  QString failed_;
  QString reason_;
  QByteArray spare_;  // the bytes of the last bitmap written, for the next one
  std::thread thread_;
};
