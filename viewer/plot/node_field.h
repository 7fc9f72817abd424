#pragma once
// A small view of a grid and its velocity field for the routines that walk the grid's cells
// freely (the cell locator, streamlines): node counts, and the values of node (i, j) reached
// through a pointer and two strides, i and j counted from 0 over the nodes viewed. The views
// own nothing; they stay valid as long as the tables they look at.
#include <cstddef>

struct VectorSlot;

// One value per node: node (i, j) is origin[i · strideI + j · strideJ].
struct NodeTable {
  const double *origin = nullptr;
  std::ptrdiff_t strideI = 0;
  std::ptrdiff_t strideJ = 1;

  double operator()(int i, int j) const { return origin[i * strideI + j * strideJ]; }
};

// The values of a table at the corners of cell (i, j), the nodes (i, j), (i+1, j), (i+1, j+1)
// and (i, j+1), and their bilinear blend at the cell coordinates (s, t), each 0..1 from node
// (i, j) towards node (i+1, j) and node (i, j+1).
struct CellCorners {
  double c00, c10, c11, c01;

  double blend(double s, double t) const {
    return (1 - t) * ((1 - s) * c00 + s * c10) + t * ((1 - s) * c01 + s * c11);
  }
  // The blend's rate of change along s at t, and along t at s.
  double alongS(double t) const { return (1 - t) * (c10 - c00) + t * (c11 - c01); }
  double alongT(double s) const { return (1 - s) * (c01 - c00) + s * (c11 - c10); }
};

inline CellCorners CornersOf(const NodeTable &table, int i, int j) {
  const double *p = table.origin + (i * table.strideI + j * table.strideJ);
  return {p[0], p[table.strideI], p[table.strideI + table.strideJ], p[table.strideJ]};
}

// The nodes of a grid: ni × nj nodes at (x(i, j), y(i, j)).
struct NodeGrid {
  int ni = 0;
  int nj = 0;
  NodeTable x;
  NodeTable y;
};

// A grid and the velocity (vx, vy) at its nodes.
struct NodeField {
  NodeGrid grid;
  NodeTable vx;
  NodeTable vy;
};

// The grid tables over the working range cur_x_start..cur_x_end × cur_y_start..cur_y_end:
// node (0, 0) of the view is the range's first node. A range reaching beyond the tables is cut
// to them; nothing of it left gives a view without nodes.
NodeGrid ShownGrid();

// The shown grid with the velocity of a vector slot.
NodeField ShownVectorField(const VectorSlot &slot);
