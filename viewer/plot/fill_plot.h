#pragma once
// The colour fill of the active scalar window: every grid cell of the shown range painted in
// one colour, chosen by the value at the cell's first corner (i, j) among `SB_divided`
// divisions of the scalar scale, with a colour bar of the divisions used and the two scale
// ends printed below the plot. Colours come from the ramp, or its grey variant (`Beta_Gray`).
#include "platform/canvas.h"

// Paints the working range, the colour bar and the end values; starts a new picture.
// Assumes the frame of the same redraw. Throws ArithmeticError, after the bar and the end
// values are drawn, when the scale has no extent (Smax = Smin).
void DrawColourFill(Canvas &canvas);

// The division (0..divisions) a value falls in: Trunc(((value - Smin) / (Smax - Smin)) · 255
// / (255 / divisions)). A value outside the scale (bounds narrowed by the user) gets the
// nearest end division. Throws ArithmeticError when Smax = Smin.
int FillColourIndex(double value, double Smin, double Smax, int divisions, double step);
