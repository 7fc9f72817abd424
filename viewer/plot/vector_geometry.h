#pragma once
// The geometry of the vector plot, computed once and handed to each output that draws it (the
// screen, the GRA export): the length scale, the nodes that get an arrow after grid or dot
// thinning, and every arrow's shaft and barbs in grid coordinates. The outputs only map the
// points and draw the lines, so that they always show the same arrows.
#include "data/tables.h"
#include "plot/grid_point.h"

// One open arrow: the shaft from base to tip and the two barbs from the tip.
struct ArrowLines {
  GridPoint base;
  GridPoint tip;
  GridPoint barb1;
  GridPoint barb2;
};

// The thinning of one drawing.
struct ArrowThinning {
  bool gridX = true;  // i thinned by grid index (true) or by screen distance (false)
  bool gridY = true;
  int gx = 1;  // every gx-th i
  int gy = 1;  // every gy-th j
  int sx = 1;  // pixel distances of dot thinning
  int sy = 1;
};

// The thinning of the window `entry` with the steps of the main window's sliders.
ArrowThinning ReadArrowThinning(const ViewInfo &entry);

// The head of every arrow of a drawing: its length and width as fractions of the arrow's
// length, and the factor the barbs grow by (the magnification on the screen, 1 on paper).
struct ArrowHead {
  double span;
  double width;
  double barbGrowth;
};

// Whether every vector of the working range is zero: a field at rest, with no length to scale
// arrows by.
bool VectorsAtRest(const VectorSlot &slot);

// Grid units per unit of velocity, so that the longest arrow over the working range is
// lengthPercent % of differ_max. Throws ArithmeticError when every vector of the range is
// zero or the scale overflows.
double ArrowLengthScale(const VectorSlot &slot, int lengthPercent);

// The arrow from (x0, y0) to the tip (x1, y1), its barbs reaching back headLength along the
// shaft and headWidth / 2 to the side, times barbGrowth. The direction is taken in grid units.
ArrowLines ArrowShape(double x0, double y0, double x1, double y1, double headLength,
                      double headWidth, double barbGrowth);

// Receives the arrows of one drawing in their drawing order.
class ArrowConsumer {
 public:
  virtual ~ArrowConsumer() = default;
  virtual void arrow(const ArrowLines &lines) = 0;
};

// Hands every arrow of the working range to `out`, rows (j) outer and columns (i) inner, with
// the thinning `thin` (dot thinning measured with map_scale_x and map_scale_y) and the length
// scale `scale`. A node with a velocity component exactly 0 gets no arrow. Drives the progress
// bar, one step per row (gy per row in grid thinning), and leaves it at 0.
void WalkArrows(const VectorSlot &slot, const ArrowThinning &thin, double scale,
                const ArrowHead &head, ArrowConsumer &out);
