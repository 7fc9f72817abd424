#pragma once
// Profiles of the active scalar window along grid lines. The whole-field (K-e), Column and
// Row kinds draw each profile in the flow field itself: every node of a grid line is displaced
// sideways by a length proportional to its value, like a velocity profile in a duct. The
// Detail kind draws an x-y chart of the values along one grid line, with a zero line, point
// marks, scale ticks and the ends of its vertical extent.
//
// The marker lines through the node (XPos, YPos) are drawn in exclusive-or: drawing one twice
// gives the picture back, which is how the marker step commands move them.
#include <QString>
#include <array>

#include "platform/canvas.h"

// The profiles of every (gx + 1)-th i line of the range, gx being the x-grid-step slider.
void DrawAllProfiles(Canvas &canvas);
// The profile along the i line XPos, displaced in +x.
void DrawColumnProfile(Canvas &canvas);
// The profile along the j line YPos, displaced in +y.
void DrawRowProfile(Canvas &canvas);
// The chart along the i line XPos (Detail_Axis) or the j line YPos. The area outline is not
// drawn for this kind.
void DrawDetailProfile(Canvas &canvas);

// Marker of the Column profile: the j line YPos across the range.
void ToggleRowMarker(Canvas &canvas);
// Marker of the Row profile: the i line XPos across the range.
void ToggleColumnMarker(Canvas &canvas);
// Marker of the Detail chart: a vertical line at the node (XPos, YPos); writes its readout.
void ToggleDetailMarker(Canvas &canvas);

// The Detail chart stands on the lower-left corner (x_min, y_min) of the shown range: its
// bottom row is the row of y_min, its left edge the column of x_min, and the picture's height
// less that row is the margin kept above it, so the chart spans the plot area wherever the
// grid lies about its origin. Taken from the working range, so that the marker commands,
// which may come after another window has been drawn, find the corner the chart was drawn on.
struct DetailChartCorner {
  double x_min = 0;
  double y_min = 0;
  int left = 0;    // pixel column of x_min
  int bottom = 0;  // pixel row of y_min
};
DetailChartCorner ActiveDetailChartCorner();

// The scale ticks of the Detail chart: pairs of short blue lines at the left and the right.
// Upper: from the zero row y0 to the top row, cut into 9 parts. Lower: from the bottom row
// to y0, cut into 10 parts. q is the tick length unit.
void DrawUpperTicks(Canvas &canvas, const DetailChartCorner &corner, int y0, int q);
void DrawLowerTicks(Canvas &canvas, const DetailChartCorner &corner, int y0, int q);

// Readout of the node (XPos, YPos) in the status bar's Edit1..Edit7.
void ShowProfileReadout();

// The status bar texts Edit1..Edit7 (elements 0..6) of the readouts.
using ReadoutTexts = std::array<QString, 7>;
ReadoutTexts ProfileReadoutTexts();
// After a Detail drawing without marker.
ReadoutTexts DetailReadoutTexts(double Smax, double Smin);
// Of the Detail marker.
ReadoutTexts DetailMarkerReadoutTexts(double Smax, double Smin);
