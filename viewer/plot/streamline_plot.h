#pragma once
// The streamline view on the canvas: the lines of a streamline geometry (streamline_geometry.h)
// mapped to the picture's pixels, black or coloured by speed with the colour bar of the colour
// fill, and an open arrow head on each direction arrow, pointing downstream.
#include <QPoint>
#include <vector>

#include "platform/canvas.h"
#include "plot/colour_ramp.h"
#include "plot/streamline_geometry.h"

struct StreamlineStyle {
  bool bySpeed = false;  // coloured by speed instead of black
  int divisions = 255;   // the colour bar's divisions (SB_divided), for the speed colours
  RampKind ramp = RampKind::Colour;
  double headLength = 7;     // pixels from an arrow's tip back along the line
  double headHalfWidth = 3;  // pixels from the line out to each barb's end
};

// The pixels of a line's points through the active window's mapping (GridPixel).
std::vector<QPoint> StreamlinePixels(const Streamline &line);

// The palette index of a speed: its division of 0 .. largestSpeed among `divisions`, as the
// colour fill picks the division of a value. Throws ArithmeticError when largestSpeed is 0.
int StreamlineColourIndex(double speed, double largestSpeed, int divisions);

// Draws the lines and arrow heads of `set` with a solid pen one pixel wide in copy mode; the
// progress bar steps once a line and is left at 0. Needs the frame of the same redraw.
void DrawStreamlines(Canvas &canvas, const StreamlineSet &set, const StreamlineStyle &style);
