#include "plot/cell_locator.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

struct Corner {
  double x;
  double y;
};

// Whether the side from a to b crosses the ray from p towards growing x. With its ends in
// order of y, a side counts for the points with a.y <= p.y < b.y, so that a point at a corner
// is counted once; a side along x never counts. The ends are put in that order before anything
// is computed, so that the two cells sharing a side decide exactly alike for every point, even
// across the seam of a closed grid, where the side's nodes are two different nodes at the same
// places: the cells leave neither gaps nor double cover along their sides.
bool sideCrossesRay(Corner a, Corner b, Corner p) {
  if (b.y < a.y) std::swap(a, b);
  if ((a.y > p.y) == (b.y > p.y)) return false;
  const double crossing = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
  return p.x < crossing;
}

// A few cells a bucket: a search tests a few cells, and the lattice costs less to fill than
// with one a bucket, where most cells would reach into several buckets.
constexpr double kCellsPerBucket = 4;
// More entries than this many a cell mean cells far larger than a bucket (a stretched far
// field), and the lattice is made coarser.
constexpr std::size_t kEntriesPerCell = 8;
// Newton steps that bring (s, t) to rounding precision on any proper cell.
constexpr int kNewtonSteps = 30;

}  // namespace

CellLocator::CellLocator(const NodeGrid &grid) : grid_(grid) {
  if (grid.ni < 2 || grid.nj < 2) return;
  bool any = false;
  for (int i = 0; i < grid.ni; ++i)
    for (int j = 0; j < grid.nj; ++j) {
      const double x = grid.x(i, j), y = grid.y(i, j);
      if (!std::isfinite(x) || !std::isfinite(y)) continue;
      if (!any) {
        xMin_ = xMax_ = x;
        yMin_ = yMax_ = y;
        any = true;
      }
      xMin_ = std::min(xMin_, x);
      xMax_ = std::max(xMax_, x);
      yMin_ = std::min(yMin_, y);
      yMax_ = std::max(yMax_, y);
    }
  // A grid without extent in x or y has only cells of zero area, which contain nothing.
  const double width = xMax_ - xMin_, height = yMax_ - yMin_;
  if (!any || !(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height))
    return;

  // About one bucket every kCellsPerBucket cells, in the shape of the grid's extent.
  const double cellCount = static_cast<double>(grid.ni - 1) * (grid.nj - 1);
  const double bucketCount = std::max(1.0, cellCount / kCellsPerBucket);
  constexpr double kMaxSide = 4096;
  columns_ = static_cast<int>(std::clamp(std::round(std::sqrt(bucketCount * width / height)), 1.0,
                                         std::min(bucketCount, kMaxSide)));
  rows_ = static_cast<int>(std::clamp(std::ceil(bucketCount / columns_), 1.0, kMaxSide));
  const std::size_t entryLimit = static_cast<std::size_t>(cellCount) * kEntriesPerCell;
  while (true) {
    columnsPerUnit_ = columns_ / width;
    rowsPerUnit_ = rows_ / height;
    if (fillBuckets(entryLimit + static_cast<std::size_t>(columns_) * rows_)) break;
    columns_ = std::max(1, columns_ / 2);
    rows_ = std::max(1, rows_ / 2);
  }
}

int CellLocator::bucketColumn(double x) const {
  return std::clamp(static_cast<int>((x - xMin_) * columnsPerUnit_), 0, columns_ - 1);
}

int CellLocator::bucketRow(double y) const {
  return std::clamp(static_cast<int>((y - yMin_) * rowsPerUnit_), 0, rows_ - 1);
}

bool CellLocator::fillBuckets(std::size_t entryLimit) {
  // Every node's bucket, found once for the four cells it is a corner of; a node that is not
  // finite has none (−1), and neither have its cells.
  const int nj = grid_.nj;
  const std::size_t nodes = static_cast<std::size_t>(grid_.ni) * nj;
  std::vector<int> nodeColumn(nodes, -1), nodeRow(nodes, -1);
  for (int i = 0; i < grid_.ni; ++i)
    for (int j = 0; j < nj; ++j) {
      const double x = grid_.x(i, j), y = grid_.y(i, j);
      if (!std::isfinite(x) || !std::isfinite(y)) continue;
      nodeColumn[static_cast<std::size_t>(i) * nj + j] = bucketColumn(x);
      nodeRow[static_cast<std::size_t>(i) * nj + j] = bucketRow(y);
    }
  // The buckets of cell (i, j), from the buckets of its corners.
  const auto cellSpan = [&](int i, int j, Span &columns, Span &rows) {
    const std::size_t a = static_cast<std::size_t>(i) * nj + j, b = a + nj, c = b + 1, d = a + 1;
    if ((nodeColumn[a] | nodeColumn[b] | nodeColumn[c] | nodeColumn[d]) < 0) return false;
    const auto least = [](int p, int q, int r, int t) {
      return std::min(std::min(p, q), std::min(r, t));
    };
    const auto most = [](int p, int q, int r, int t) {
      return std::max(std::max(p, q), std::max(r, t));
    };
    columns = {least(nodeColumn[a], nodeColumn[b], nodeColumn[c], nodeColumn[d]),
               most(nodeColumn[a], nodeColumn[b], nodeColumn[c], nodeColumn[d])};
    rows = {least(nodeRow[a], nodeRow[b], nodeRow[c], nodeRow[d]),
            most(nodeRow[a], nodeRow[b], nodeRow[c], nodeRow[d])};
    return true;
  };
  // Counted, then listed, each bucket's cells in the order of the search: the highest row
  // first, within a row the lowest i.
  const int cellColumns = grid_.ni - 1;
  std::vector<int> starts(static_cast<std::size_t>(columns_) * rows_ + 1, 0);
  std::size_t entries = 0;
  Span columns{}, rows{};
  for (int j = nj - 2; j >= 0; --j)
    for (int i = 0; i < cellColumns; ++i) {
      if (!cellSpan(i, j, columns, rows)) continue;
      entries += static_cast<std::size_t>(columns.last - columns.first + 1) *
                 static_cast<std::size_t>(rows.last - rows.first + 1);
      if (entries > entryLimit) return false;
      for (int r = rows.first; r <= rows.last; ++r)
        for (int col = columns.first; col <= columns.last; ++col) ++starts[r * columns_ + col + 1];
    }
  for (std::size_t b = 1; b < starts.size(); ++b) starts[b] += starts[b - 1];
  bucketStart_ = starts;
  cells_.assign(entries, 0);
  for (int j = nj - 2; j >= 0; --j)
    for (int i = 0; i < cellColumns; ++i) {
      if (!cellSpan(i, j, columns, rows)) continue;
      for (int r = rows.first; r <= rows.last; ++r)
        for (int col = columns.first; col <= columns.last; ++col)
          cells_[static_cast<std::size_t>(starts[r * columns_ + col]++)] = j * cellColumns + i;
    }
  return true;
}

bool CellLocator::cellContains(int i, int j, double x, double y) const {
  const Corner corners[4] = {{grid_.x(i, j), grid_.y(i, j)},
                             {grid_.x(i + 1, j), grid_.y(i + 1, j)},
                             {grid_.x(i + 1, j + 1), grid_.y(i + 1, j + 1)},
                             {grid_.x(i, j + 1), grid_.y(i, j + 1)}};
  const Corner p{x, y};
  bool inside = false;
  for (int k = 0; k < 4; ++k)
    if (sideCrossesRay(corners[k], corners[(k + 1) % 4], p)) inside = !inside;
  return inside;
}

bool CellLocator::findCell(double x, double y, int &i, int &j) const {
  // Outside the grid's extent (NaN included) no cell can contain the point.
  if (columns_ == 0 || !(x >= xMin_ && x <= xMax_ && y >= yMin_ && y <= yMax_)) return false;
  const int bucket = bucketRow(y) * columns_ + bucketColumn(x);
  const int cellColumns = grid_.ni - 1;
  for (int k = bucketStart_[static_cast<std::size_t>(bucket)];
       k < bucketStart_[static_cast<std::size_t>(bucket) + 1]; ++k) {
    const int cell = cells_[static_cast<std::size_t>(k)];
    const int ci = cell % cellColumns, cj = cell / cellColumns;
    if (cellContains(ci, cj, x, y)) {
      i = ci;
      j = cj;
      return true;
    }
  }
  return false;
}

bool CellLocator::locate(double x, double y, CellPoint &at) const {
  int i = 0, j = 0;
  if (!findCell(x, y, i, j)) return false;
  const CellCorners cx = CornersOf(grid_.x, i, j), cy = CornersOf(grid_.y, i, j);
  // Newton's method on the bilinear blend from the cell's middle. On a convex cell the blend
  // is one to one and the root lies in the unit square; on a folded one the nearest end of the
  // square is taken.
  double s = 0.5, t = 0.5;
  for (int step = 0; step < kNewtonSteps; ++step) {
    const double xs = cx.alongS(t), xt = cx.alongT(s), ys = cy.alongS(t), yt = cy.alongT(s);
    const double det = xs * yt - xt * ys;
    if (!(std::fabs(det) > 0)) break;
    const double rx = cx.blend(s, t) - x, ry = cy.blend(s, t) - y;
    const double ds = (yt * rx - xt * ry) / det;
    const double dt = (xs * ry - ys * rx) / det;
    s -= ds;
    t -= dt;
    if (!std::isfinite(s) || !std::isfinite(t)) {
      s = t = 0.5;
      break;
    }
    if (std::fabs(ds) + std::fabs(dt) < 1e-14) break;
  }
  at = {i, j, std::clamp(s, 0.0, 1.0), std::clamp(t, 0.0, 1.0)};
  return true;
}
