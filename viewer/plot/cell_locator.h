#pragma once
// Finds the grid cell that contains a point of the plane, for anything that turns a point into
// grid indexes: a streamline's seed, and the node under the mouse. Cell (i, j) is the
// quadrilateral of the nodes (i, j), (i+1, j), (i+1, j+1) and (i, j+1) of the grid viewed, of
// any orientation or shape. The cells are sorted once into a uniform lattice of buckets over
// the grid's extent, each bucket listing the cells whose bounding boxes reach into it, so that
// a search looks at the few cells of one bucket instead of every cell: the answer comes in
// about the same time on a grid of a million nodes as on a small one.
//
// The answer follows the cursor readout's rules: a point on a side shared by two cells belongs
// to exactly one of them (the cell on the side of growing x, or of growing y for a side along
// x), a point on the outer right or top boundary to none, and where folded cells overlap the
// highest row wins and within a row the lowest i. A cell of zero area contains nothing.
#include <vector>

#include "plot/node_field.h"

// A point in a cell: the cell (i, j) and the point's coordinates (s, t) in it, each 0..1 from
// node (i, j) towards node (i+1, j) and node (i, j+1), such that the bilinear blend of the four
// corners at (s, t) is the point.
struct CellPoint {
  int i = 0;
  int j = 0;
  double s = 0;
  double t = 0;
};

class CellLocator {
 public:
  // Sorts the cells of `grid`; the grid's tables must outlive the locator.
  explicit CellLocator(const NodeGrid &grid);

  // The cell that contains (x, y); false (i, j untouched) when none does.
  bool findCell(double x, double y, int &i, int &j) const;

  // The cell that contains (x, y) and the point's coordinates in it; false when no cell does.
  bool locate(double x, double y, CellPoint &at) const;

 private:
  struct Span {
    int first, last;
  };
  bool cellContains(int i, int j, double x, double y) const;
  int bucketColumn(double x) const;
  int bucketRow(double y) const;
  // Lists every cell in its buckets; false (nothing listed) when the lists would exceed
  // `entryLimit` entries.
  bool fillBuckets(std::size_t entryLimit);

  NodeGrid grid_;
  double xMin_ = 0, yMin_ = 0, xMax_ = 0, yMax_ = 0;
  double columnsPerUnit_ = 0, rowsPerUnit_ = 0;
  int columns_ = 0, rows_ = 0;
  std::vector<int> bucketStart_;  // bucket b lists cells_[bucketStart_[b] .. bucketStart_[b+1])
  std::vector<int> cells_;        // cell (i, j) as j · (ni − 1) + i, highest row first
};
