#pragma once
// Puts every table back to its program-start state, so that each test starts alike.
#include "data/tables.h"

inline void ResetAllTables() {
  ResetProject();
  ClearData();
  for (ViewInfo &entry : ViewInfoTable) entry = ViewInfo();
  for (VectorSlot &slot : VectorData) slot.Name.clear();
  for (ScalarSlot &slot : ScalarData) slot.Name.clear();
  info_number_max = 0;
  new_file = false;
  file_i_first = file_i_last = file_j_first = file_j_last = 0;
  cur_x_start = cur_y_start = cur_x_end = cur_y_end = 0;
  max_i = max_j = min_i = min_j = 0;
  closed_grid_show = false;
}
