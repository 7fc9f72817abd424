#pragma once
// Contour lines of the active scalar window: `line_num` equally spaced levels strictly
// between the ends of the scalar scale, cut out of every grid cell of the shown range by
// linear interpolation along the cell edges and drawn cell by cell as straight segments.
// Lines are black, or coloured from the ramp with a colour bar below the plot (which starts a
// new picture); negative levels may be dashed (`Broken`); the pen width is `line_width`.
//
// The levels' segments come from ContourCells, which the GRA export shares, so that paper and
// screen show the same lines.
#include <vector>

#include "data/tables.h"
#include "platform/canvas.h"

// Draws every level over the working range. Assumes the frame of the same redraw.
void DrawContours(Canvas &canvas);

// Where a level crosses one cell edge, in grid coordinates.
struct ContourCut {
  bool cut;
  double x;
  double y;
};

// The contour levels of a scalar field over the working range (cur_x_start .. cur_y_end) and
// the segments each level cuts out of the cells: level k (1 .. levels) is
// Smin + k (Smax - Smin) / (levels + 1).
//
// A level outside a cell's corner values cuts none of its edges. The levels rise with their
// number, so the levels a cell can hold are one run of numbers, found once for all levels;
// each level then visits only its own cells instead of every cell of the range. Levels that
// do not rise (a scale set the wrong way round, or not a number) visit every cell, and every
// level visits a cell with a corner that holds no number.
class ContourCells {
 public:
  // hideClosed: the cells of the strip between two coinciding grid lines of a closed grid are
  // left out.
  ContourCells(const NodeArray &S, double Smin, double Smax, int levels, bool hideClosed);

  int levels() const { return levels_; }
  double level(int k) const { return levelValues_[static_cast<size_t>(k)]; }

  // Calls segment(from, to, endDotFirst) for every segment of level k, cell by cell with j
  // outer and i inner. Within a cell, A and B are the edges of constant i, C and D those of
  // constant j; the pairings are tested each on its own, in the order A-B, A-C, A-D, B-C,
  // B-D, C-D (a saddle, with all four edges cut, gets A-C, A-D, B-C and B-D). endDotFirst
  // tells the drawing to put the dot at the segment's end before the one at its start, as
  // for B-D.
  template <typename Segment>
  void forEachSegment(int k, Segment &&segment) const {
    const double L = level(k);
    if (listed_) {
      const int last = levelStart_[static_cast<size_t>(k + 1)];
      for (int at = levelStart_[static_cast<size_t>(k)]; at < last; ++at)
        cellSegments(L, levelCells_[static_cast<size_t>(at)], segment);
      return;
    }
    for (int cell = 0; cell < cells_; ++cell) cellSegments(L, cell, segment);
  }

 private:
  // Lowest and highest corner value of a cell; a hidden cell's span is empty.
  struct Span {
    double low;
    double high;
  };

  // The level cuts the edge from node (i1, j1) to node (i2, j2) when it lies in the half-open
  // interval from the first node's value towards the second's. A level equal to a node value
  // thus cuts the edges on which that node comes first and not those on which it comes second.
  ContourCut cutEdge(double L, int i1, int j1, int i2, int j2) const {
    const double a = S_[i1][j1];
    const double b = S_[i2][j2];
    if ((a <= L && L < b) || (b < L && L <= a)) {
      const double t = (L - a) / (b - a);
      const double x1 = grid_x[i1][j1], y1 = grid_y[i1][j1];
      return {true, x1 + t * (grid_x[i2][j2] - x1), y1 + t * (grid_y[i2][j2] - y1)};
    }
    return {false, 0.0, 0.0};
  }

  template <typename Segment>
  void cellSegments(double L, int cell, Segment &segment) const {
    const Span &span = spans_[static_cast<size_t>(cell)];
    if (L < span.low || L > span.high) return;
    const int j = y0_ + cell / width_;
    const int i = x0_ + cell % width_;
    const ContourCut A = cutEdge(L, i, j, i, j + 1);
    const ContourCut B = cutEdge(L, i + 1, j, i + 1, j + 1);
    const ContourCut C = cutEdge(L, i, j, i + 1, j);
    const ContourCut D = cutEdge(L, i, j + 1, i + 1, j + 1);
    if (A.cut && B.cut && !C.cut && !D.cut) segment(A, B, false);
    if (A.cut && C.cut) segment(A, C, false);
    if (A.cut && D.cut) segment(A, D, false);
    if (B.cut && C.cut) segment(B, C, false);
    if (B.cut && D.cut) segment(B, D, true);
    if (C.cut && D.cut && !A.cut && !B.cut) segment(C, D, false);
  }

  // The cells of every level; false when the levels do not rise. spacing: the levels' step.
  bool listLevelCells(double spacing);

  const NodeArray &S_;
  int x0_ = 0;
  int y0_ = 0;
  int width_ = 0;  // cells along i
  int cells_ = 0;
  int levels_ = 0;
  std::vector<double> levelValues_;  // 1 .. levels; entry 0 holds Smin
  std::vector<Span> spans_;          // j outer, i inner
  bool listed_ = false;
  std::vector<int> levelStart_;  // index into levelCells_ of level k's first cell
  std::vector<int> levelCells_;
};
