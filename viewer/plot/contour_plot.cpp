#include "plot/contour_plot.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "data/host.h"
#include "data/tables.h"
#include "platform/numbers.h"
#include "plot/colour_ramp.h"
#include "plot/frame.h"
#include "plot/scalar_common.h"

namespace {

// One segment, then a zero-length stroke at each end: with a pen wider than one pixel the
// strokes round off the ends, so that the per-cell pieces of a line join without gaps.
void DrawSegment(Canvas &canvas, const ContourCut &from, const ContourCut &to, bool endDotFirst) {
  const QPoint p = GridPixel(from.x, from.y);
  const QPoint q = GridPixel(to.x, to.y);
  canvas.moveTo(p.x(), p.y());
  canvas.lineTo(q.x(), q.y());
  const QPoint &firstDot = endDotFirst ? q : p;
  const QPoint &secondDot = endDotFirst ? p : q;
  canvas.moveTo(firstDot.x(), firstDot.y());
  canvas.lineTo(firstDot.x(), firstDot.y());
  canvas.moveTo(secondDot.x(), secondDot.y());
  canvas.lineTo(secondDot.x(), secondDot.y());
}

// The first level number (1 .. levels + 1, the latter for none) whose value is not below
// `value`, in rising level values. The equal spacing gives the number at once; the steps
// after it make the answer exact whatever the rounding.
inline int FirstLevelFrom(const std::vector<double> &L, int levels, double Smin, double perSpacing,
                          double value) {
  double steps = (value - Smin) * perSpacing;
  if (!(steps >= 0)) steps = 0;  // also when not a number
  if (steps > levels) steps = levels;
  // Level k lies near Smin + k spacing: the first at or past the value is about the ceiling.
  const int whole = static_cast<int>(steps);
  int k = whole < steps ? whole + 1 : whole;
  if (k < 1) k = 1;
  while (k > 1 && L[static_cast<size_t>(k - 1)] >= value) --k;
  while (k <= levels && L[static_cast<size_t>(k)] < value) ++k;
  return k;
}

}  // namespace

ContourCells::ContourCells(const NodeArray &S, double Smin, double Smax, int levels,
                           bool hideClosed)
    : S_(S),
      x0_(cur_x_start),
      y0_(cur_y_start),
      width_(std::max(0, cur_x_end - cur_x_start)),
      levels_(std::max(0, levels)) {
  cells_ = width_ * std::max(0, cur_y_end - cur_y_start);
  // The levels cut [Smin, Smax] into levels + 1 equal parts; the ends are never drawn.
  levelValues_.assign(static_cast<size_t>(levels_) + 1, Smin);  // entry 0: Smin, never drawn
  for (int k = 1; k <= levels_; ++k)
    levelValues_[size_t(k)] = Smin + k * (Smax - Smin) / (levels + 1);

  constexpr double kInf = std::numeric_limits<double>::infinity();
  spans_.resize(static_cast<size_t>(cells_));
  int cell = 0;
  for (int j = y0_; j < cur_y_end; ++j) {
    for (int i = x0_; i < x0_ + width_; ++i, ++cell) {
      if (hideClosed && (grid_i_closed[size_t(i)] || grid_j_closed[size_t(j)])) {
        spans_[size_t(cell)] = {kInf, -kInf};
        continue;
      }
      const double a = S[i][j], b = S[i + 1][j], c = S[i][j + 1], d = S[i + 1][j + 1];
      if (a != a || b != b || c != c || d != d) {  // a corner without a number: every level
        spans_[size_t(cell)] = {-kInf, kInf};
        continue;
      }
      spans_[size_t(cell)] = {std::min(std::min(a, b), std::min(c, d)),
                              std::max(std::max(a, b), std::max(c, d))};
    }
  }
  listed_ = listLevelCells((Smax - Smin) / (levels + 1));
}

// The cells of each level, level by level in cell order. A cell's levels are the run from the
// first level not below its lowest corner to the last level not above its highest.
bool ContourCells::listLevelCells(double spacing) {
  const std::vector<double> &L = levelValues_;
  for (int k = 1; k <= levels_; ++k)
    if (!(L[size_t(k)] == L[size_t(k)]) || (k > 1 && L[size_t(k)] < L[size_t(k - 1)])) return false;
  const double Smin = L[0];
  const double perSpacing = 1 / spacing;  // a guess needs no exact division
  // The run of level numbers of each cell: [kFrom, kTo).
  std::vector<std::pair<int, int>> runs(static_cast<size_t>(cells_));
  std::vector<int> counts(static_cast<size_t>(levels_) + 2, 0);
  for (int cell = 0; cell < cells_; ++cell) {
    const Span &span = spans_[size_t(cell)];
    int kFrom = levels_ + 1, kTo = levels_ + 1;
    if (span.low <= span.high) {
      kFrom = FirstLevelFrom(L, levels_, Smin, perSpacing, span.low);
      // The run ends at the first level above the highest corner; most runs are short.
      kTo = kFrom;
      while (kTo <= levels_ && L[size_t(kTo)] <= span.high) ++kTo;
    }
    runs[size_t(cell)] = {kFrom, kTo};
    for (int k = kFrom; k < kTo; ++k) ++counts[size_t(k)];
  }
  levelStart_.assign(static_cast<size_t>(levels_) + 2, 0);
  for (int k = 1; k <= levels_; ++k)
    levelStart_[size_t(k + 1)] = levelStart_[size_t(k)] + counts[size_t(k)];
  levelCells_.resize(static_cast<size_t>(levelStart_[size_t(levels_ + 1)]));
  std::vector<int> fill(levelStart_.begin(), levelStart_.end());
  for (int cell = 0; cell < cells_; ++cell)
    for (int k = runs[size_t(cell)].first; k < runs[size_t(cell)].second; ++k)
      levelCells_[size_t(fill[size_t(k)]++)] = cell;
  return true;
}

void DrawContours(Canvas &canvas) {
  scalar::CheckWorkingRange();
  const ViewInfo &info = scalar::ActiveViewInfo();
  const NodeArray &S = scalar::ActiveScalar();
  const int levels = info.line_num;
  const scalar::ScaleEnds ends = scalar::ScalarScaleEnds(info, S);

  if (info.Color) {
    const double barStep = numbers::Divide(255.0, levels);
    StartColourBar(
        canvas, levels, [barStep](int k) { return numbers::Trunc(k * barStep); }, RampKind::Colour,
        true);
  }

  Progress progress(levels);
  const ContourCells cells(S, ends.Smin, ends.Smax, levels, !closed_grid_show);
  for (int k = 1; k <= levels; ++k) {
    if (info.Color)
      canvas.setPenIndex(numbers::Trunc(numbers::Divide(255.0 * k, levels)));
    else
      canvas.setPenColor(scalar::kBlack);
    const double level = cells.level(k);
    canvas.setPenStyle(info.Broken && level < 0 ? PenStyle::Dash : PenStyle::Solid);
    canvas.setPenWidth(info.line_width);
    cells.forEachSegment(k,
                         [&canvas](const ContourCut &from, const ContourCut &to, bool endDotFirst) {
                           DrawSegment(canvas, from, to, endDotFirst);
                         });
    progress.step();
  }
  canvas.setPenStyle(PenStyle::Solid);
}
