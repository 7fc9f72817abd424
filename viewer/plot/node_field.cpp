/*
 * Cuts the working range to the node tables and returns views into them as a pointer plus strides,
 * copying no values. ShownVectorField lays the velocity views over the same cut as ShownGrid, so
 * (i, j) names one table position in all four views.
 */
#include "plot/node_field.h"

#include <algorithm>

#include "data/tables.h"

namespace {

// The working range cut to the tables' positions 1..kMaxNodes.
struct TableRange {
  int iFirst, jFirst, iLast, jLast;
  bool empty() const { return iLast < iFirst || jLast < jFirst; }
};

TableRange shownRange() {
  return {std::max(cur_x_start, 1), std::max(cur_y_start, 1), std::min(cur_x_end, kMaxNodes),
          std::min(cur_y_end, kMaxNodes)};
}

NodeTable viewOf(const NodeArray &table, const TableRange &range) {
  NodeTable view;
  view.origin = &table[static_cast<size_t>(range.iFirst)][static_cast<size_t>(range.jFirst)];
  view.strideI = static_cast<std::ptrdiff_t>(sizeof(NodeRow) / sizeof(double));
  view.strideJ = 1;
  return view;
}

}  // namespace

NodeGrid ShownGrid() {
  const TableRange range = shownRange();
  NodeGrid grid;
  // Must leave before viewOf, which indexes the tables at the range's first node; in an empty
  // range that node may lie beyond kMaxNodes.
  if (range.empty()) return grid;
  grid.ni = range.iLast - range.iFirst + 1;
  grid.nj = range.jLast - range.jFirst + 1;
  grid.x = viewOf(grid_x, range);
  grid.y = viewOf(grid_y, range);
  return grid;
}

NodeField ShownVectorField(const VectorSlot &slot) {
  NodeField field;
  field.grid = ShownGrid();
  if (field.grid.ni == 0) return field;
  const TableRange range = shownRange();
  field.vx = viewOf(slot.Vx, range);
  field.vy = viewOf(slot.Vy, range);
  return field;
}
