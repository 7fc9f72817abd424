#pragma once
// The paths of the grid plot and of the outline of the shown range, walked once node by node
// and handed to each output that draws them (the screen, the GRA export), so that they
// always take the same nodes in the same order. A path consumer has
//   moveTo(i, j)  start a new line at node (i, j)
//   lineTo(i, j)  draw on from the current point to node (i, j)
//   lineDone()    (grid lines only) one grid line is done, for the progress bar
// and maps the nodes into its own units.
#include "data/tables.h"

// The lines of constant j over the working range, then the lines of constant i. A segment
// across a strip between coincident grid lines (grid_i_closed / grid_j_closed) is stepped
// over with a move unless showClosed.
template <typename Path>
void WalkGridLines(bool showClosed, Path &&path) {
  const auto shown = [showClosed](const NodeFlags &closed, int k) {
    return !closed[static_cast<size_t>(k)] || showClosed;
  };

  path.moveTo(cur_x_start, cur_y_start);
  for (int j = cur_y_start; j <= cur_y_end; ++j) {
    for (int i = cur_x_start + 1; i <= cur_x_end; ++i) {
      if (shown(grid_i_closed, i - 1))
        path.lineTo(i, j);
      else
        path.moveTo(i, j);
    }
    if (j < cur_y_end) path.moveTo(cur_x_start, j + 1);
    path.lineDone();
  }

  path.moveTo(cur_x_start, cur_y_start);
  for (int i = cur_x_start; i <= cur_x_end; ++i) {
    for (int j = cur_y_start + 1; j <= cur_y_end; ++j) {
      if (shown(grid_j_closed, j - 1))
        path.lineTo(i, j);
      else
        path.moveTo(i, j);
    }
    if (i < cur_x_end) path.moveTo(i + 1, cur_y_start);
    path.lineDone();
  }
}

// The number of grid lines WalkGridLines walks: its progress bar's maximum.
inline int GridLineCount() { return (cur_x_end - cur_x_start) + (cur_y_end - cur_y_start) + 1; }

// The outline of the working range along its four boundary grid lines: j = cur_y_start,
// i = cur_x_end, j = cur_y_end, i = cur_x_start, each one polyline. The first and the last
// i line of a closed grid shown whole (closed_grid_show, the full i range) are one cut
// through the flow field, not a boundary, and are left out.
template <typename Path>
void WalkAreaOutline(Path &&path) {
  const bool skipIEnds =
      closed_grid_show && cur_x_start == file_i_first + 1 && cur_x_end == file_i_last + 1;
  const auto jLine = [&path](int j) {
    path.moveTo(cur_x_start, j);
    for (int i = cur_x_start + 1; i <= cur_x_end; ++i) path.lineTo(i, j);
  };
  const auto iLine = [&path](int i) {
    path.moveTo(i, cur_y_start);
    for (int j = cur_y_start + 1; j <= cur_y_end; ++j) path.lineTo(i, j);
  };
  jLine(cur_y_start);
  if (!skipIEnds) iLine(cur_x_end);
  jLine(cur_y_end);
  if (!skipIEnds) iLine(cur_x_start);
}
