#pragma once
// Contour lines of the active scalar window: `line_num` equally spaced levels strictly
// between the ends of the scalar scale, cut out of every grid cell of the shown range by
// linear interpolation along the cell edges and drawn cell by cell as straight segments.
// Lines are black, or coloured from the ramp with a colour bar below the plot (which starts a
// new picture); negative levels may be dashed (`Broken`); the pen width is `line_width`.
#include "platform/canvas.h"

// Draws every level over the working range. Assumes the frame of the same redraw.
void DrawContours(Canvas &canvas);
