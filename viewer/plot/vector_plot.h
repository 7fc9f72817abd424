#pragma once
// The vector plot: one arrow per chosen node along the velocity of the vector file shown,
// the longest arrow of the range a chosen fraction of the range's extent, with grid or dot
// thinning in each direction.
#include "platform/canvas.h"

// The status bar notice of a drawing whose velocity field is at rest.
inline constexpr char kVectorsAtRest[] = "速度がすべて0です";

// Draws the arrows of the working range from VectorData[data_slot], with the thinning and
// length read from the main window's sliders at the start. Needs the frame of the same
// redraw; drives the progress bar. A field at rest (every vector of the range zero, as a
// solver starting from rest writes it, or a slot without a file) is data, not a broken file:
// it is drawn without arrows, and the status bar's notice says so; the notice is cleared when
// arrows are drawn. A length scale that is no finite number is an arithmetic error.
void DrawVectors(Canvas &canvas);

// One open arrow in grid coordinates: the shaft from (x0, y0) to the tip (x1, y1) and two
// barbs from the tip, each reaching back headLength along the shaft and headWidth / 2 to the
// side at 100 %, growing with draw_magni.
void DrawArrow(Canvas &canvas, double x0, double y0, double x1, double y1, double headLength,
               double headWidth);
