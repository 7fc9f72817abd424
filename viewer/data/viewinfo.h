#pragma once
// Taking and freeing the entries of the view table, the opened-name table and the data slots
// when plot windows open and close.
#include <QString>

#include "data/tables.h"

// Why an opening is refused when a table is full. The tables keep their fixed sizes; an opening
// that would not fit is refused before anything is written, and the user is told which limit
// was reached.
inline constexpr char kTooManyWindowsText[] =
    "これ以上ウィンドウを開けません。ほかのウィンドウを閉じてから開いて下さい。";
inline constexpr char kTooManyFileNamesText[] =
    "1つのプロジェクトで表示できるファイルは21種類までです。プロジェクトを開き直して下さい。";
inline constexpr char kTooManyVectorFilesText[] =
    "1つのプロジェクトで読み込めるベクトルファイルは10種類までです。プロジェクトを開き直して下さい"
    "。";
inline constexpr char kTooManyScalarFilesText[] =
    "1つのプロジェクトで読み込めるスカラーファイルは10種類までです。プロジェクトを開き直して下さい"
    "。";

// Whether a plot window of the given kind may open on the path: empty when it may, else the
// text to show. Call it before the window is created and counted into info_number_max; a
// caller that has already counted the window passes alreadyCounted = true.
// A path without a name part cannot be told apart from a free table entry; it is refused
// with the kind's own read warning.
QString CanOpenWindow(const QString &path, FileType kind, bool alreadyCounted = false);

// Chooses the view entry for a window about to show the file (already counted into
// info_number_max): the first free entry, sets its Same_number and new_file, and records the
// name in OpenedFile. Returns 0, changing nothing, when the view table or the opened-name
// table has no room; CanOpenWindow tells which.
int FindViewSlot(const QString &path);

enum class DataSlotResult {
  Loaded,  // data_slot holds the file's data already: nothing to read
  Taken,   // data_slot is a newly taken slot: the caller reads the file into it
  Full,    // no slot of the kind is left: nothing changed
};

// Sets data_slot to the slot that holds, or is to hold, the file's data. Called after
// FindViewSlot. A name already opened in a window of another kind (a grid and a vector file of
// one name) has no slot of this kind yet: it takes a new one as a new name would.
DataSlotResult FindDataSlot(const QString &path, bool isVector);

// Opening values of entry n (all but Caption, Same_number, FileType and the fields the drawing
// sets before use); the shown range becomes the header range of the last file read and the
// working range; the main window shows the magnification.
void InitViewInfo(int n);

// Frees entry n when its window closes.
void ResetViewInfo(int n);
