/*
 * Hands out and takes back entries of three global tables as plot windows open and close: the view
 * table, the names shown in windows and the data slots. CanOpenWindow tests for room without
 * writing; FindViewSlot then picks the view entry and sets new_file, which FindDataSlot reads to
 * decide whether a slot may already hold the file. InitViewInfo fills the entry from the header
 * globals, and ResetViewInfo frees it. Names and data slots are not given back when a window
 * closes.
 */
#include "data/viewinfo.h"

#include <algorithm>

#include "data/host.h"
#include "data/readers.h"
#include "platform/namepart.h"

namespace {

bool validEntry(int n) { return n >= 1 && n <= kViewInfoCount; }

// The entry FindViewSlot would choose with `windowCount` windows counted: the first free one
// among them, else the one after them (beyond the table when it is full).
int chooseViewEntry(int windowCount) {
  const int searched = std::min(windowCount, kViewInfoCount);
  for (int n = 1; n <= searched; ++n) {
    if (ViewInfoTable[n].Caption.isEmpty()) return n;
  }
  // With 3 windows counted and entries 1 to 3 all captioned this gives 4; with 100 full entries it
  // gives 101, which callers reject.
  return windowCount + 1;
}

int openedFileIndex(const QString &name) {
  for (int k = 1; k <= kOpenedFileCount; ++k) {
    if (OpenedFile[k].Name == name) return k;
  }
  return 0;
}

// A free entry is one with an empty name, so looking up the empty string finds it.
int freeOpenedFileIndex() { return openedFileIndex(QString()); }

// Data slots hold names from earlier projects beyond the slot count; only slots in use count.
int loadedSlot(const QString &name, bool isVector) {
  const int count = isVector ? vector_slot_count : scalar_slot_count;
  for (int k = 1; k <= count && k <= kDataSlotCount; ++k) {
    const QString &slotName = isVector ? VectorData[k].Name : ScalarData[k].Name;
    if (slotName == name) return k;
  }
  return 0;
}

const char *readWarningOf(FileType kind) {
  switch (kind) {
    case FileType::Vector:
      return kVectorReadWarning;
    case FileType::Scalar:
      return kScalarReadWarning;
    default:
      return kGridReadWarning;
  }
}

// The drawing settings an entry opens with, the same for a new window and a freed entry.
void setOpeningSettings(ViewInfo &v) {
  v.ScalarViewType = ScalarViewType::Contour;
  v.Color = false;
  v.Broken = false;
  v.Beta_Gray = false;
  v.Cntr_Overlap = false;
  v.Vector_Overlap = false;
  v.show_grid = false;
  v.magni = 100;
  v.grid_x_mode = true;
  v.grid_y_mode = true;
  v.x_grid_step = 1;
  v.y_grid_step = 1;
  v.x_dot_step = 1;
  v.y_dot_step = 1;
  v.length = 5;
  v.arrow_width = 0.15;
  v.arrow_span = 0.25;
  v.line_num = 20;
  v.line_width = 1;
  v.SB_divided = 255;
  v.Detail_Axis = true;
  v.Detail_Axis_Location = 0;
  v.Detail_Point = false;
  v.Auto_Scale = false;
  v.Y_Scale = false;
  v.Y_Axis = false;
  v.ratio_set = false;
  v.min_changed = false;
  v.max_changed = false;
}

}  // namespace

QString CanOpenWindow(const QString &path, FileType kind, bool alreadyCounted) {
  const QString name = NamePart(path);
  if (name.isEmpty()) return QString::fromUtf8(readWarningOf(kind));
  // Counts the coming window in, so the search covers the entries FindViewSlot will see. With 100
  // open and captioned, a count of 101 searches 100 entries and yields 102, a refusal.
  const int windowCount = alreadyCounted ? info_number_max : info_number_max + 1;
  if (chooseViewEntry(windowCount) > kViewInfoCount) return QString::fromUtf8(kTooManyWindowsText);
  const bool known = openedFileIndex(name) != 0;
  if (!known && freeOpenedFileIndex() == 0) return QString::fromUtf8(kTooManyFileNamesText);
  if (kind == FileType::Vector || kind == FileType::Scalar) {
    const bool isVector = kind == FileType::Vector;
    const int count = isVector ? vector_slot_count : scalar_slot_count;
    // A file already in a slot needs no new one and may open even when all ten are in use.
    if (loadedSlot(name, isVector) == 0 && count >= kDataSlotCount) {
      return QString::fromUtf8(isVector ? kTooManyVectorFilesText : kTooManyScalarFilesText);
    }
  }
  return QString();
}

int FindViewSlot(const QString &path) {
  const int n = chooseViewEntry(info_number_max);
  if (!validEntry(n)) return 0;
  const QString name = NamePart(path);
  // An empty name would match a free entry and pass for a known file, so it is never looked up.
  const int known = name.isEmpty() ? 0 : openedFileIndex(name);
  if (known != 0) {
    new_file = false;
    // The first window on a name has Same_number 0, the second gets 1, the third 2; ResetViewInfo
    // does not lower Count.
    OpenedFile[known].Count += 1;
    ViewInfoTable[n].Same_number = OpenedFile[known].Count;
    return n;
  }
  const int free = freeOpenedFileIndex();
  if (free == 0) return 0;
  new_file = true;
  OpenedFile[free].Name = name;
  OpenedFile[free].Count = 0;
  ViewInfoTable[n].Same_number = 0;
  return n;
}

DataSlotResult FindDataSlot(const QString &path, bool isVector) {
  const QString name = NamePart(path);
  if (!new_file) {
    const int k = loadedSlot(name, isVector);
    if (k != 0) {
      data_slot = k;
      return DataSlotResult::Loaded;
    }
  }
  std::int32_t &count = isVector ? vector_slot_count : scalar_slot_count;
  if (count >= kDataSlotCount) return DataSlotResult::Full;
  // Raised before use because slots start at 1: a count of 0 makes slot 1 the first taken.
  count += 1;
  data_slot = count;
  if (isVector) {
    VectorData[data_slot].Name = name;
  } else {
    ScalarData[data_slot].Name = name;
  }
  return DataSlotResult::Taken;
}

void InitViewInfo(int n) {
  if (!validEntry(n)) return;
  ViewInfo &v = ViewInfoTable[n];
  setOpeningSettings(v);
  // File indices start at 0 and table positions at 1: a header range of 0 to 49 becomes 1 to 50.
  v.x_start = file_i_first + 1;
  v.y_start = file_j_first + 1;
  v.x_end = file_i_last + 1;
  v.y_end = file_j_last + 1;
  v.pre_x_start = v.x_start;
  v.pre_y_start = v.y_start;
  v.pre_x_end = v.x_end;
  v.pre_y_end = v.y_end;
  v.XPos = v.x_start;
  v.YPos = v.y_start;

  cur_x_start = v.x_start;
  cur_y_start = v.y_start;
  cur_x_end = v.x_end;
  cur_y_end = v.y_end;
  Host().showMagnification(v.magni);
}

void ResetViewInfo(int n) {
  if (!validEntry(n)) return;
  ViewInfo &v = ViewInfoTable[n];
  const double keptScaleXY = v.map_scale_xy;
  // Empties Caption, which is what makes the entry free for chooseViewEntry; of the old values
  // only map_scale_xy is carried over.
  v = ViewInfo();
  v.map_scale_xy = keptScaleXY;
  v.FileType = FileType::Freed;
  setOpeningSettings(v);
}
