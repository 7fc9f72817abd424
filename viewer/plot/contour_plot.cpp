#include "plot/contour_plot.h"

#include <array>
#include <limits>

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

// Every cell's segments of one level, with the pen already set.
void DrawLevel(Canvas &canvas, const NodeArray &S, double level) {
  int cell = 0;
  for (int j = cur_y_start; j < cur_y_end; ++j) {
    for (int i = cur_x_start; i < cur_x_end; ++i, ++cell) {
      const CellSpan &span = cellSpans[static_cast<size_t>(cell)];
      if (level < span.low || level > span.high) continue;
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
  }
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
  for (int k = 1; k <= levels; ++k) {
    if (info.Color)
      canvas.setPenIndex(pas::Trunc(pas::Divide(255.0 * k, levels)));
    else
      canvas.setPenColor(scalar::kBlack);
    // The levels cut [Smin, Smax] into levels + 1 equal parts; the ends are never drawn.
    const double level = ends.Smin + k * (ends.Smax - ends.Smin) / (levels + 1);
    canvas.setPenStyle(info.Broken && level < 0 ? PenStyle::Dash : PenStyle::Solid);
    canvas.setPenWidth(info.line_width);
    DrawLevel(canvas, S, level);
    progress.step();
  }
  canvas.setPenStyle(PenStyle::Solid);
}
