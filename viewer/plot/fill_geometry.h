#pragma once
// The geometry of the colour fill and of the colour bar below colour plots, computed once and
// handed to each output that draws them (the screen, the GRA export): the cells of the shown
// range with their colour index, the bar's cells and the places of the two end values, in
// the output's own units.
#include <cstdint>

#include "data/tables.h"
#include "platform/numbers.h"
#include "plot/fill_plot.h"
#include "plot/scalar_common.h"

// Cell k (0 .. cellCount) of the colour bar of a plot width × height units large: cellCount
// + 1 cells of equal width side by side from 5 % of the width, between 85 % and 90 % of the
// height. Throws ArithmeticError for no cells.
struct BarCell {
  std::int64_t left;
  std::int64_t top;
  std::int64_t right;
  std::int64_t bottom;
};
BarCell ColourBarCell(std::int64_t width, std::int64_t height, int cellCount, int k);

// The top left corners of the two scale ends printed below the bar: Smin at the left, Smax
// towards the right.
struct BarLabels {
  std::int64_t row;
  std::int64_t minColumn;
  std::int64_t maxColumn;
};
BarLabels ColourBarLabels(std::int64_t width, std::int64_t height);

// Calls cell(i, j, colour) for every grid cell (i, j) of the working range that is shown (the
// strips of a closed grid only with closed_grid_show), j outer and i inner, colour being the
// division (0 .. divisions) of the value at its first corner among `divisions` divisions of
// [Smin, Smax]; rowDone() after every row. Throws ArithmeticError for no divisions or, at the
// first cell, Smax = Smin.
template <typename Cell, typename RowDone>
void WalkFillCells(const NodeArray &S, const scalar::ScaleEnds &ends, int divisions, Cell &&cell,
                   RowDone &&rowDone) {
  const double step = numbers::Divide(255.0, divisions);
  for (int j = cur_y_start; j < cur_y_end; ++j) {
    for (int i = cur_x_start; i < cur_x_end; ++i) {
      if (scalar::CellHidden(i, j)) continue;
      cell(i, j, FillColourIndex(S[i][j], ends.Smin, ends.Smax, divisions, step));
    }
    rowDone();
  }
}
