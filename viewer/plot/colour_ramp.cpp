/*
 * Computes the 256-entry palettes by formula and keeps one table of each kind for all later
 * callers.
 */
#include "plot/colour_ramp.h"

#include "platform/numbers.h"

namespace {
// Round(255 · steps / 63), the fraction taken as an integer product times 1/63.
int rampLevel(int steps) { return numbers::Round(255 * steps * (1.0 / 63)); }
}  // namespace

PaletteTable BuildColourRamp(RampKind kind) {
  PaletteTable ramp{};
  for (int k = 0; k < 256; ++k) {
    int red = k, green = k, blue = k;
    if (kind == RampKind::Colour) {
      // Every quarter runs through steps 0 to 63, so neighbouring quarters meet in the same
      // colour: entries 63 and 64 are both (0, 255, 255).
      if (k <= 63) {
        red = 0;
        green = rampLevel(k);
        blue = 255;
      } else if (k <= 127) {
        red = 0;
        green = 255;
        blue = rampLevel(127 - k);
      } else if (k <= 191) {
        red = rampLevel(k - 128);
        green = 255;
        blue = 0;
      } else {
        red = 255;
        green = rampLevel(255 - k);
        blue = 0;
      }
    }
    ramp[static_cast<size_t>(k)] = qRgb(red, green, blue);
  }
  return ramp;
}

const PaletteTable &ColourRamp(RampKind kind) {
  // The first call builds both tables, whichever kind it asks for; the returned reference stays
  // valid afterwards.
  static const PaletteTable colour = BuildColourRamp(RampKind::Colour);
  static const PaletteTable grey = BuildColourRamp(RampKind::Grey);
  return kind == RampKind::Grey ? grey : colour;
}
