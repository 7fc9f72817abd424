#pragma once
// A point in grid coordinates, the plane the grid file's nodes are given in.

struct GridPoint {
  double x;
  double y;
};
