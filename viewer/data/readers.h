#pragma once
// Readers of the three input kinds. All share one text format: a header line of four integers
// (first and last node index in i, then in j, counted from 0), then one line per node, i outer
// and j inner, with x y (grid), Vx Vy (vector) or S (scalar); anything after the values of a
// line is skipped.
#include <QString>

#include "data/tables.h"

// Warnings shown when a file cannot be opened or holds a bad number.
inline constexpr char kGridReadWarning[] = "ファイル書き込み中かグリッドデータが違うよ。";
inline constexpr char kVectorReadWarning[] = "計算出力結果書き込み中";
inline constexpr char kScalarReadWarning[] = "計算出力結果書き込み中!";

// The largest file a reader reads. A 150 x 150 file takes about half a megabyte, and a few
// megabytes with 64-character numbers and further columns on every line; a larger file is
// refused instead of being loaded whole, with a warning that says so (DataFileTooLargeWarning)
// in place of the kind's warning, which would blame a solver still writing the file.
inline constexpr qint64 kDataFileSizeLimit = 64 * 1024 * 1024;

// "ファイル PATH は 67108864 バイトより大きいため読み込めません。"
QString DataFileTooLargeWarning(const QString &path);
// The warning after a failed read of `path`: DataFileTooLargeWarning when the file is larger
// than the limit, else `kindWarning` (one of the three above).
QString DataFileReadWarning(const QString &path, const char *kindWarning);

// Reads the grid into grid_x / grid_y and derives the working range, the extents, the
// closed-strip flags and the position bar ranges from it. After a read error (warned about)
// the derived values are computed from what was read. Returns false after a read error.
bool ReadGridFile(const QString &path);

enum class OpenResult {
  Opened,   // the window shows the file (possibly partly read, after a warning)
  Refused,  // a table is full: nothing was changed; the caller closes the window it created
};

// Open the data of a new plot window: the caller has created the window, made it active and
// counted it into info_number_max. The file is read only when its name is not loaded yet.
// On Opened, current_active_window is the new window's entry, filled with its opening values
// and the scalar scale; the caller names the window, shows its controls and draws it.
OpenResult ReadVectorFile(const QString &path);
OpenResult ReadScalarFile(const QString &path);

// How the text of a file ended, as far as its values go. A solver that is still writing a
// file leaves it short of the nodes its header promises, or ending inside its last number.
enum class TextEnd {
  Whole,      // every value was there, the last one followed by a blank, a line end or the mark
  Short,      // the text ends before the last value the header asks for
  CutNumber,  // the last number read runs up to the last byte: it may go on in bytes not yet
              // written
};

// The plain reads, without messages: the header into file_i_first..file_j_last, then the
// node values into the slot over the header's range. Values already in the slot stay where
// the file has none, and a value beyond the end of the text reads as 0. Return false when the
// file cannot be opened or holds a bad token (the values read before it stay); `end`, when
// given, tells how the text ended. Follow mode re-reads its files through these.
bool ReadVectorValues(const QString &path, VectorSlot &slot, TextEnd *end = nullptr);
bool ReadScalarValues(const QString &path, ScalarSlot &slot, TextEnd *end = nullptr);
