/*
 * Turns a plot's size into rounded positions for the colour bar's cells and end labels.
 */
#include "plot/fill_geometry.h"

BarCell ColourBarCell(std::int64_t width, std::int64_t height, int cellCount, int k) {
  const double W = static_cast<double>(width);
  const double H = static_cast<double>(height);
  const double w = numbers::Divide(W * 0.9, cellCount);
  const double x = w * k;
  // Only the finished sums are rounded, so errors don't add up: W = 500 with cellCount 7 puts cell
  // 1 at 89 to 154.
  return {numbers::Round(x + W * 0.05), numbers::Round(H * 0.85), numbers::Round(x + W * 0.05 + w),
          numbers::Round(H * 0.9)};
}

BarLabels ColourBarLabels(std::int64_t width, std::int64_t height) {
  const double W = static_cast<double>(width);
  const double H = static_cast<double>(height);
  return {numbers::Round(H * 0.92), numbers::Round(W * 0.05), numbers::Round(W * 0.85)};
}
