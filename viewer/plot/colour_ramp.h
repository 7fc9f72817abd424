#pragma once
// The 256-entry colour ramp of coloured contour lines and the colour fill: blue through cyan,
// green and yellow to red, and its grey variant (black to white). Plot colours are given as
// indexes into the ramp attached to the canvas (Canvas::setPalette / setPenIndex).
#include "platform/canvas.h"

enum class RampKind { Colour, Grey };

// Entry k of the colour ramp runs in four quarters of 64 entries:
//   0..63 blue with green rising, 64..127 green with blue falling,
//   128..191 green with red rising, 192..255 red with green falling;
// the grey variant has red = green = blue = k.
PaletteTable BuildColourRamp(RampKind kind);

// The ramps, built once.
const PaletteTable &ColourRamp(RampKind kind = RampKind::Colour);
