#include "data/tables.h"

#include <limits>

#include "data/host.h"

// Static storage starts zeroed: every table is empty and every number 0 at program start.
NodeArray grid_x;
NodeArray grid_y;
NodeFlags grid_i_closed;
NodeFlags grid_j_closed;
bool closed_grid_show = false;

std::array<VectorSlot, kDataSlotCount + 1> VectorData;
std::array<ScalarSlot, kDataSlotCount + 1> ScalarData;
std::int32_t vector_slot_count = 0;
std::int32_t scalar_slot_count = 0;
std::int32_t data_slot = 0;

std::int32_t file_i_first = 0;
std::int32_t file_i_last = 0;
std::int32_t file_j_first = 0;
std::int32_t file_j_last = 0;

std::int32_t cur_x_start = 0;
std::int32_t cur_y_start = 0;
std::int32_t cur_x_end = 0;
std::int32_t cur_y_end = 0;

double x_min = 0;
double x_max = 0;
double y_min = 0;
double y_max = 0;
std::int32_t max_i = 0;
std::int32_t max_j = 0;
std::int32_t min_i = 0;
std::int32_t min_j = 0;

double map_scale_x = 0;
double map_scale_xy = 0;
double map_scale_y = 0;
std::int32_t map_offset_x = 0;
std::int32_t map_offset_y = 0;

double differ_x = 0;
double differ_y = 0;
double differ_max = 0;
double draw_magni = 0;

std::array<ViewInfo, kViewInfoCount + 1> ViewInfoTable;
std::int32_t current_active_window = 0;
std::int32_t info_number_max = 0;

std::array<OpenedFileEntry, kOpenedFileCount + 1> OpenedFile;
bool new_file = false;

QString ProjectFileName;
QString Grid_File_Type;
QString Vector_File_Type;
QString Scalar_File_Type;
std::int32_t grid_count = 0;
QString Grid_File_Name;
std::array<QString, kProjectFileCount + 1> Vector_File_Name;
std::array<QString, kProjectFileCount + 1> Scalar_File_Name;
std::int32_t Vector_File_Number = 0;
std::int32_t Scalar_File_Number = 0;
bool project_modified = false;

std::int32_t Copy_grid_count = 0;
QString Copy_Grid_File_Name;
std::array<QString, kProjectFileCount + 1> Copy_Vector_File_Name;
std::array<QString, kProjectFileCount + 1> Copy_Scalar_File_Name;
std::int32_t Copy_Vector_File_Number = 0;
std::int32_t Copy_Scalar_File_Number = 0;

QString Path_Project_Load;
QString Path_Project_Save;
QString Path_Images;
QString Path_Sequential_Load;
QString Path_Sequential_Save;

bool sequential_mode = false;
bool video_mode = false;

std::int32_t follow_ticks = 0;
std::int32_t follow_countdown = 0;
std::int32_t follow_round = 0;
std::array<std::int32_t, kProjectFileCount + 1> Vector_File_Age;
std::array<std::int32_t, kProjectFileCount + 1> Scalar_File_Age;

namespace {
// The extreme of the working range and its node, walked in memory order (i outer, j inner:
// a node table is stored row by row of i) but deciding as the walk with j outer and i inner
// does: a value wins when it beats the one found so far, or equals it at a lower j (at the
// same j the earlier node has the lower i). A NaN never wins; nothing found leaves the
// position alone.
template <bool Largest>
double arrayExtreme(const NodeArray &array, std::int32_t &atI, std::int32_t &atJ) {
  constexpr int kNothing = std::numeric_limits<int>::min();  // no j is below it
  double result = Largest ? -kRealLimit : kRealLimit;
  int foundI = 0, foundJ = kNothing;
  // At least as good as the best so far: rarely true, and then looked at again for a tie.
  const auto candidate = [&result](double value) {
    return Largest ? value >= result : value <= result;
  };
  const auto take = [&](int i, int j, double value) {
    if (value != result || j < foundJ) {
      result = value;
      foundI = i;
      foundJ = j;
    }
  };
  for (int i = cur_x_start; i <= cur_x_end; ++i) {
    const double *row = array[static_cast<size_t>(i)].data();
    for (int j = cur_y_start; j <= cur_y_end; ++j)
      if (candidate(row[j])) take(i, j, row[j]);
  }
  if (foundJ != kNothing) {
    atI = foundI;
    atJ = foundJ;
  }
  return result;
}
}  // namespace

double ArrayMax(const NodeArray &array) { return arrayExtreme<true>(array, max_i, max_j); }

double ArrayMin(const NodeArray &array) { return arrayExtreme<false>(array, min_i, min_j); }

namespace {
void zero(NodeArray &array) {
  for (NodeRow &row : array) row.fill(0.0);
}
}  // namespace

void ClearData() {
  zero(grid_x);
  zero(grid_y);
  grid_i_closed.fill(false);
  grid_j_closed.fill(false);
  for (VectorSlot &slot : VectorData) {
    zero(slot.Vx);
    zero(slot.Vy);
  }
  for (ScalarSlot &slot : ScalarData) zero(slot.S);
}

void ResetProject() {
  for (OpenedFileEntry &entry : OpenedFile) {
    entry.Name.clear();
    entry.Count = 0;
  }
  current_active_window = 0;
  data_slot = 0;
  Host().resetMainCaption();
  ProjectFileName.clear();
  Grid_File_Name.clear();
  Copy_Grid_File_Name.clear();
  for (int k = 1; k <= kProjectFileCount; ++k) {
    Vector_File_Name[k].clear();
    Scalar_File_Name[k].clear();
    Copy_Vector_File_Name[k].clear();
    Copy_Scalar_File_Name[k].clear();
    Vector_File_Age[k] = 0;
    Scalar_File_Age[k] = 0;
  }
  vector_slot_count = 0;
  scalar_slot_count = 0;
  Grid_File_Type.clear();
  Vector_File_Type.clear();
  Scalar_File_Type.clear();
  project_modified = false;
  sequential_mode = false;
  video_mode = false;
  follow_ticks = 0;
  follow_countdown = 0;
  follow_round = 0;
  grid_count = 0;
  Vector_File_Number = 0;
  Scalar_File_Number = 0;
  Copy_grid_count = 0;
  Copy_Vector_File_Number = 0;
  Copy_Scalar_File_Number = 0;
}
