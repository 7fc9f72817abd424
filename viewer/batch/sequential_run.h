#pragma once
// Sequential conversion mode of the main window: the set-up after the series is chosen, the
// re-read of one series file into the converted plot window, and the report of a bitmap that
// the run or follow mode could not write (view/bitmap_file writes them).
#include <QString>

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

// The text of the input/output error of a bitmap that could not be written: what failed, the
// bitmap's path, then the reason.
QString BitmapWriteErrorText(const QString &path, const QString &reason);
// The text of the input/output error of a series file that could not be opened; for a file
// over the readers' size limit, the size warning follows.
QString SeriesOpenErrorText(const QString &path);
