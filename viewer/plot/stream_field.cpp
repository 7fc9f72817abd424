#include "plot/stream_field.h"

#include <algorithm>
#include <cmath>

namespace {

// Two nodes of the seam are the same node when they lie this close, relative to the grid's
// extent: far below any cell, far above the rounding of a file's seven decimals.
constexpr double kSeamTolerance = 1e-6;
// A Jacobian whose determinant is this small against the product of its columns' sizes
// belongs to a cell folded or collapsed to a line, where no direction can be found.
constexpr double kSingularJacobian = 1e-12;

// The cell along one direction of n nodes that holds v in [0, n − 1], and v's place in it;
// the last node belongs to the last cell.
int cellOf(double v, int n, double &fraction) {
  const int cell = std::min(static_cast<int>(v), n - 2);
  fraction = v - cell;
  return cell;
}

}  // namespace

double WrapInto(double v, double period) {
  v = std::fmod(v, period);
  if (v < 0) v += period;
  return v >= period ? 0 : v;
}

StreamField::StreamField(const NodeField &field, const CellLocator *locator) : field_(field) {
  if (!locator) locator = &ownLocator_.emplace(field.grid);
  locator_ = locator;
  const NodeGrid &g = field_.grid;
  hasCells_ = g.ni >= 2 && g.nj >= 2;
  if (g.ni < 1 || g.nj < 1) return;
  lowerLeft_ = upperRight_ = {g.x(0, 0), g.y(0, 0)};
  double largestSquare = 0;
  for (int i = 0; i < g.ni; ++i)
    for (int j = 0; j < g.nj; ++j) {
      lowerLeft_ = {std::min(lowerLeft_.x, g.x(i, j)), std::min(lowerLeft_.y, g.y(i, j))};
      upperRight_ = {std::max(upperRight_.x, g.x(i, j)), std::max(upperRight_.y, g.y(i, j))};
      const double vx = field_.vx(i, j), vy = field_.vy(i, j);
      largestSquare = std::max(largestSquare, vx * vx + vy * vy);
    }
  largestSpeed_ = std::sqrt(largestSquare);
  periodicI_ = g.ni >= 3 && linesCoincide(true);
  periodicJ_ = g.nj >= 3 && linesCoincide(false);
}

bool StreamField::linesCoincide(bool alongI) const {
  const NodeGrid &g = field_.grid;
  const double extent =
      std::max(upperRight_.x - lowerLeft_.x, upperRight_.y - lowerLeft_.y) * kSeamTolerance;
  const int count = alongI ? g.nj : g.ni;
  for (int k = 0; k < count; ++k) {
    const int i0 = alongI ? 0 : k, j0 = alongI ? k : 0;
    const int i1 = alongI ? g.ni - 1 : k, j1 = alongI ? k : g.nj - 1;
    if (!(std::fabs(g.x(i0, j0) - g.x(i1, j1)) <= extent &&
          std::fabs(g.y(i0, j0) - g.y(i1, j1)) <= extent))
      return false;
  }
  return true;
}

bool StreamField::sample(IndexPoint p, FieldSample &out) const {
  if (!hasCells()) return false;
  p = wrap(p);
  if (!contains(p)) return false;  // NaN included
  const NodeGrid &g = field_.grid;
  double s = 0, t = 0;
  const int i = cellOf(p.xi, g.ni, s);
  const int j = cellOf(p.eta, g.nj, t);

  const CellCorners x = CornersOf(g.x, i, j), y = CornersOf(g.y, i, j);
  // The Jacobian's columns: the cell's position changing along s and along t.
  const double xs = x.alongS(t), ys = y.alongS(t), xt = x.alongT(s), yt = y.alongT(s);
  const double det = xs * yt - xt * ys;
  const double scale = (std::fabs(xs) + std::fabs(ys)) * (std::fabs(xt) + std::fabs(yt));
  if (!(std::fabs(det) > kSingularJacobian * scale)) return false;

  out.at = {x.blend(s, t), y.blend(s, t)};
  out.vx = CornersOf(field_.vx, i, j).blend(s, t);
  out.vy = CornersOf(field_.vy, i, j).blend(s, t);
  out.speed = PlaneLength(out.vx, out.vy);
  if (out.speed > 0) {
    // The unit direction of the flow, taken into index space by the inverse Jacobian.
    const double scaleBack = 1 / (out.speed * det);
    out.dxi = (yt * out.vx - xt * out.vy) * scaleBack;
    out.deta = (xs * out.vy - ys * out.vx) * scaleBack;
  } else {
    out.dxi = out.deta = 0;
  }
  // Not a number and infinity carry through a sum: one test for all four.
  return std::isfinite(out.at.x + out.at.y + out.dxi + out.deta);
}

bool StreamField::locate(GridPoint at, IndexPoint &p) const {
  CellPoint cell;
  if (!locator_->locate(at.x, at.y, cell)) return false;
  p = {cell.i + cell.s, cell.j + cell.t};
  return true;
}
