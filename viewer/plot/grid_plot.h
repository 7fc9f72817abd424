#pragma once
// The grid plot: the grid lines of the shown range, node by node, in a light grey mask pen so
// that over a coloured picture the lines darken what lies below instead of covering it.
#include "platform/canvas.h"

// Draws the lines of constant j, then the lines of constant i, of the working range. Strips
// between coincident lines (grid_i_closed / grid_j_closed) are left out unless
// closed_grid_show is set. Needs the frame of the same redraw; drives the progress bar.
void DrawGrid(Canvas &canvas);
