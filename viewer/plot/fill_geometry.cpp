#include "plot/fill_geometry.h"

BarCell ColourBarCell(std::int64_t width, std::int64_t height, int cellCount, int k) {
  const double W = static_cast<double>(width);
  const double H = static_cast<double>(height);
  const double w = pas::Divide(W * 0.9, cellCount);
  const double x = w * k;
  return {pas::Round(x + W * 0.05), pas::Round(H * 0.85), pas::Round(x + W * 0.05 + w),
          pas::Round(H * 0.9)};
}

BarLabels ColourBarLabels(std::int64_t width, std::int64_t height) {
  const double W = static_cast<double>(width);
  const double H = static_cast<double>(height);
  return {pas::Round(H * 0.92), pas::Round(W * 0.05), pas::Round(W * 0.85)};
}
