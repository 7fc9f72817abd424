#pragma once
// The geometry of the streamline view, computed once and handed to each output that draws it
// (the screen, bitmaps, vector files): the lines through the user's seeds, then lines evenly
// spaced over the whole field, and the direction arrows along them, all in grid coordinates
// with the speed at every vertex for colouring. The outputs only map the points and draw.
//
// Evenly spaced lines are placed as Jobard and Lefer place them: a new line is seeded at the
// separating distance beside a line already drawn, wherever no line lies closer than that
// distance, and a line ends where it comes closer than half of it to another line or to
// another part of itself. Distances are measured in pixels of the picture, so that the
// density setting means the same on every grid.
#include <vector>

#include "plot/cell_locator.h"
#include "plot/grid_point.h"
#include "plot/node_field.h"
#include "plot/streamline_tracer.h"

struct StreamlineSettings {
  PixelScale scale;          // pixels per grid unit, the mapping's scales
  double separation = 20;    // pixels between neighbouring evenly spaced lines
  bool evenlySpaced = true;  // false: only the lines through the user's seeds
  std::vector<GridPoint> userSeeds;
  double arrowSpacing = 120;  // pixels between direction arrows along a line
};

struct Streamline {
  std::vector<GridPoint> points;  // in the direction of the flow
  std::vector<double> speeds;     // at each point
  LineEnd upstreamEnd = LineEnd::Boundary;
  LineEnd downstreamEnd = LineEnd::Boundary;
  bool user = false;  // through one of the user's seeds
  bool closed() const { return downstreamEnd == LineEnd::Closed; }
};

// A direction arrow: its tip on a line, pointing downstream.
struct StreamArrow {
  GridPoint at;
  GridPoint direction;  // unit length, in grid units
  double speed;
};

struct StreamlineSet {
  std::vector<Streamline> lines;  // the user's lines first, in the order of their seeds
  std::vector<StreamArrow> arrows;
  double largestSpeed = 0;  // at the field's nodes: the top of the speed colours
};

// A line ends where the speed falls below this fraction of the field's largest speed.
constexpr double kStagnationFraction = 1e-3;
// An evenly spaced line ends closer than this fraction of the separation to another line.
constexpr double kTestFraction = 0.5;
// The separation is at least this many pixels, so that no setting can ask for millions of
// lines.
constexpr double kMinSeparation = 2;

// The lines and arrows of `field` with `settings`. A seed outside the grid, or where the flow
// stands still, gives no line; a field without any speed gives no lines at all. `locator`,
// when given, is a cell locator of the field's grid kept from before (the readout's, say),
// which spares building one.
StreamlineSet BuildStreamlines(const NodeField &field, const StreamlineSettings &settings,
                               const CellLocator *locator = nullptr);

// The tracing rules of a drawing with `settings` on `field`: a longest step of a few pixels,
// a line at most several times the grid's extent long each way, the stagnation speed and the
// closing distance (half the separation).
TraceSettings StreamlineTraceSettings(const StreamField &field, const StreamlineSettings &settings);
