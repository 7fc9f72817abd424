#pragma once
// The geometry of the profile plots, computed once and handed to each output that draws them
// (the screen, the GRA export), so that they always show the same profiles and the same
// Detail chart: the grid lines and displaced profiles of the offset kinds in grid coordinates,
// and the Detail chart's extent, points, zero row, scale ticks and marker in the output's own
// units, from the output's frame.
#include <cstdint>
#include <vector>

#include "data/tables.h"
#include "plot/vector_geometry.h"

// ---- Offset profiles (whole field, Column, Row) -------------------------------------------

// Sideways width of the offset profiles: Column profiles are drawn two and a half times as
// wide as Row and whole-field profiles at the same settings.
constexpr double kFieldProfileWidth = 0.04;
constexpr double kColumnProfileWidth = 0.1;

using GridPolyline = std::vector<GridPoint>;

// One grid line and its profile: every node displaced by a length proportional to its value.
struct OffsetProfile {
  GridPolyline line;
  GridPolyline profile;
};

// Grid units of displacement per unit of S: the node holding the largest value over the
// working range is moved by widthFactor · lengthPercent · differ_max. Throws ArithmeticError
// when the largest value is 0 or the factor overflows.
double ProfileOffsetFactor(const NodeArray &S, double widthFactor, int lengthPercent);

// The i line i over the j range and the j line j over the i range.
GridPolyline ILine(int i);
GridPolyline JLine(int j);

// The profile along the i line i, displaced in +x, and along the j line j, displaced in +y.
OffsetProfile IProfile(const NodeArray &S, int i, double offset);
OffsetProfile JProfile(const NodeArray &S, int j, double offset);

// The i lines of the whole-field kind: from cur_x_start, gridStep + 1 positions apart.
std::vector<int> FieldProfileLines(int gridStep);

// ---- Detail chart --------------------------------------------------------------------------

// The output the chart is laid out on, in its own units (pixels, page units), rows growing
// downwards. The chart stands on the lower-left corner (x_min, y_min) of the shown range.
struct DetailFrame {
  std::int64_t width = 0;
  std::int64_t height = 0;  // after the growth for the scale
  std::int64_t left = 0;    // column of x_min
  std::int64_t bottom = 0;  // row of y_min
  double y_min = 0;
  double scaleX = 0;  // the output's mapping of x
  std::int64_t offsetX = 0;
  double scaleXY = 0;  // a y distance laid out horizontally
};

// One node of the chart.
struct DetailPoint {
  std::int64_t x;
  std::int64_t y;
  bool largest;  // holds the largest value of the range exactly
};

struct DetailChart {
  double Smax = 0;  // over the working range
  double Smin = 0;
  double axisMax = 0;  // the vertical extent in data units
  double axisMin = 0;
  double rowsPerUnit = 0;
  std::vector<DetailPoint> points;  // along the line, in order
  std::int64_t zeroRow = 0;         // the value 0, or the bottom row with the automatic scale
  std::int64_t tickUnit = 0;        // left / 8
  bool upperTicks = false;          // which scale ticks the extent asks for
  bool lowerTicks = false;
  std::int64_t markerColumn = 0;  // of the node (XPos, YPos)
  std::int64_t markerTop = 0;     // the row the marker line reaches up to
};

// The chart of the window `info` over the working range, along the i line XPos (Detail_Axis)
// or the j line YPos. Throws ArithmeticError when the chart's extent is empty (a constant
// field) and std::out_of_range when XPos or YPos lies outside the node tables.
DetailChart ComputeDetailChart(const ViewInfo &info, const NodeArray &S, const DetailFrame &frame);

// The output column of node (i, j) on the chart: along an i line its y coordinate laid out
// horizontally from the chart's left column, along a j line the node's own column.
std::int64_t DetailColumn(const DetailFrame &frame, bool alongI, int i, int j);

// The row the marker line of the Detail chart reaches up to from the bottom row: the top
// margin's row, less the window's magni in twenty-fifths.
std::int64_t DetailMarkerTop(const DetailFrame &frame, int magni);

// The rows of the scale ticks, each a pair at the left and the right of the chart. Upper:
// the top row, then the span from zeroRow up to it cut into 9 parts. Lower: the bottom row,
// then the span from it up to zeroRow cut into 10 parts.
std::vector<std::int64_t> DetailUpperTickRows(std::int64_t zeroRow, std::int64_t top);
std::vector<std::int64_t> DetailLowerTickRows(std::int64_t zeroRow, std::int64_t bottom);

// The two ends of one tick pair on a row: left of the chart and at the right edge.
struct DetailTickPair {
  std::int64_t leftFrom, leftTo;
  std::int64_t rightFrom, rightTo;
};
DetailTickPair DetailTickColumns(const DetailFrame &frame, std::int64_t tickUnit);
