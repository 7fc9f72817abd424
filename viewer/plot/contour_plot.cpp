#include "plot/contour_plot.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

#include "data/tables.h"
#include "platform/numbers.h"
#include "plot/colour_ramp.h"
#include "plot/frame.h"
#include "plot/scalar_common.h"

namespace {

// Where a level crosses one cell edge, in grid coordinates.
struct EdgeCut {
  bool cut;
  double x;
  double y;
};

// The level cuts the edge from node (i1, j1) to node (i2, j2) when it lies in the half-open
// interval from the first node's value towards the second's. A level equal to a node value
// thus cuts the edges on which that node comes first and not those on which it comes second.
inline EdgeCut CutEdge(const NodeArray &S, double level, int i1, int j1, int i2, int j2) {
  const double a = S[i1][j1];
  const double b = S[i2][j2];
  if ((a <= level && level < b) || (b < level && level <= a)) {
    const double t = (level - a) / (b - a);
    const double x1 = grid_x[i1][j1], y1 = grid_y[i1][j1];
    return {true, x1 + t * (grid_x[i2][j2] - x1), y1 + t * (grid_y[i2][j2] - y1)};
  }
  return {false, 0.0, 0.0};
}

// One segment, then a zero-length stroke at each end: with a pen wider than one pixel the
// strokes round off the ends, so that the per-cell pieces of a line join without gaps.
void DrawSegment(Canvas &canvas, const EdgeCut &from, const EdgeCut &to, bool endDotFirst) {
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

// Lowest and highest corner value of every cell of the range, j outer and i inner. A level
// outside a cell's values cuts none of its edges, so the cell can be passed over without
// looking at them; a hidden cell gets an empty span and is always passed over.
struct CellSpan {
  double low;
  double high;
};
constexpr int kMaxCells = (kMaxNodes - 1) * (kMaxNodes - 1);
std::array<CellSpan, kMaxCells> cellSpans;

void PrepareCellSpans(const NodeArray &S) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  int cell = 0;
  for (int j = cur_y_start; j < cur_y_end; ++j) {
    for (int i = cur_x_start; i < cur_x_end; ++i, ++cell) {
      if (scalar::CellHidden(i, j)) {
        cellSpans[static_cast<size_t>(cell)] = {kInf, -kInf};
        continue;
      }
      const double a = S[i][j], b = S[i + 1][j], c = S[i][j + 1], d = S[i + 1][j + 1];
      cellSpans[static_cast<size_t>(cell)] = {std::min(std::min(a, b), std::min(c, d)),
                                              std::max(std::max(a, b), std::max(c, d))};
    }
  }
}

// The cells each level may cut, level by level in cell order (j outer, i inner): the cells
// whose span holds the level. The levels rise with their number, so a cell's levels are one
// run of numbers, found by searching the level values; a level then visits its own cells
// instead of every cell of the range. Levels that do not rise (a scale set the wrong way
// round, or not a number) leave the lists unmade and every cell is visited.
std::vector<int> levelCellStart;  // index into levelCellList of level k's first cell
std::vector<int> levelCellList;

bool PrepareLevelCells(const std::vector<double> &levelValues) {
  const int levels = static_cast<int>(levelValues.size()) - 1;  // values 1..levels
  for (int k = 1; k <= levels; ++k)
    if (!(levelValues[size_t(k)] == levelValues[size_t(k)]) ||
        (k > 1 && levelValues[size_t(k)] < levelValues[size_t(k - 1)]))
      return false;
  const int cells = (cur_y_end - cur_y_start) * (cur_x_end - cur_x_start);
  const auto first = levelValues.begin() + 1, last = levelValues.end();
  // The run of level numbers of each cell: [kFrom, kTo).
  std::vector<std::pair<int, int>> runs(static_cast<size_t>(cells));
  std::vector<int> counts(static_cast<size_t>(levels) + 2, 0);
  for (int cell = 0; cell < cells; ++cell) {
    const CellSpan &span = cellSpans[static_cast<size_t>(cell)];
    const int kFrom =
        static_cast<int>(std::lower_bound(first, last, span.low) - levelValues.begin());
    const int kTo =
        static_cast<int>(std::upper_bound(first, last, span.high) - levelValues.begin());
    runs[static_cast<size_t>(cell)] = {kFrom, kTo};
    for (int k = kFrom; k < kTo; ++k) ++counts[static_cast<size_t>(k)];
  }
  levelCellStart.assign(static_cast<size_t>(levels) + 2, 0);
  for (int k = 1; k <= levels; ++k)
    levelCellStart[size_t(k + 1)] = levelCellStart[size_t(k)] + counts[size_t(k)];
  levelCellList.resize(static_cast<size_t>(levelCellStart[size_t(levels + 1)]));
  std::vector<int> fill(levelCellStart.begin(), levelCellStart.end());
  for (int cell = 0; cell < cells; ++cell)
    for (int k = runs[size_t(cell)].first; k < runs[size_t(cell)].second; ++k)
      levelCellList[size_t(fill[size_t(k)]++)] = cell;
  return true;
}

// The segments of one cell at one level, with the pen already set.
void DrawCell(Canvas &canvas, const NodeArray &S, double level, int cell) {
  const CellSpan &span = cellSpans[static_cast<size_t>(cell)];
  if (level < span.low || level > span.high) return;
  const int width = cur_x_end - cur_x_start;
  const int j = cur_y_start + cell / width;
  const int i = cur_x_start + cell % width;
  // A and B: the edges of constant i; C and D: the edges of constant j.
  const EdgeCut A = CutEdge(S, level, i, j, i, j + 1);
  const EdgeCut B = CutEdge(S, level, i + 1, j, i + 1, j + 1);
  const EdgeCut C = CutEdge(S, level, i, j, i + 1, j);
  const EdgeCut D = CutEdge(S, level, i, j + 1, i + 1, j + 1);
  // Each pairing is tested on its own: a saddle, with all four edges cut, gets the four
  // segments A-C, A-D, B-C and B-D.
  if (A.cut && B.cut && !C.cut && !D.cut) DrawSegment(canvas, A, B, false);
  if (A.cut && C.cut) DrawSegment(canvas, A, C, false);
  if (A.cut && D.cut) DrawSegment(canvas, A, D, false);
  if (B.cut && C.cut) DrawSegment(canvas, B, C, false);
  if (B.cut && D.cut) DrawSegment(canvas, B, D, true);
  if (C.cut && D.cut && !A.cut && !B.cut) DrawSegment(canvas, C, D, false);
}

// Every cell's segments of level k, with the pen already set.
void DrawLevel(Canvas &canvas, const NodeArray &S, double level, int k, bool listed) {
  if (listed) {
    for (int at = levelCellStart[size_t(k)]; at < levelCellStart[size_t(k + 1)]; ++at)
      DrawCell(canvas, S, level, levelCellList[size_t(at)]);
    return;
  }
  const int cells = (cur_y_end - cur_y_start) * (cur_x_end - cur_x_start);
  for (int cell = 0; cell < cells; ++cell) DrawCell(canvas, S, level, cell);
}

}  // namespace

void DrawContours(Canvas &canvas) {
  scalar::CheckWorkingRange();
  const ViewInfo &info = scalar::ActiveViewInfo();
  const NodeArray &S = scalar::ActiveScalar();
  const int levels = info.line_num;
  const scalar::ScaleEnds ends = scalar::ScalarScaleEnds(info, S);

  if (info.Color) {
    const double barStep = pas::Divide(255.0, levels);
    StartColourBar(
        canvas, levels, [barStep](int k) { return pas::Trunc(k * barStep); }, RampKind::Colour,
        true);
  }

  scalar::Progress progress(levels);
  PrepareCellSpans(S);
  // The levels cut [Smin, Smax] into levels + 1 equal parts; the ends are never drawn.
  std::vector<double> levelValues(static_cast<size_t>(levels) + 1, 0.0);
  for (int k = 1; k <= levels; ++k)
    levelValues[size_t(k)] = ends.Smin + k * (ends.Smax - ends.Smin) / (levels + 1);
  const bool listed = PrepareLevelCells(levelValues);
  for (int k = 1; k <= levels; ++k) {
    if (info.Color)
      canvas.setPenIndex(pas::Trunc(pas::Divide(255.0 * k, levels)));
    else
      canvas.setPenColor(scalar::kBlack);
    const double level = levelValues[size_t(k)];
    canvas.setPenStyle(info.Broken && level < 0 ? PenStyle::Dash : PenStyle::Solid);
    canvas.setPenWidth(info.line_width);
    DrawLevel(canvas, S, level, k, listed);
    progress.step();
  }
  canvas.setPenStyle(PenStyle::Solid);
}
