#include "plot/vector_geometry.h"

#include <array>
#include <cmath>

#include "data/host.h"
#include "platform/errors.h"
#include "platform/numbers.h"

namespace {

// The spacing to the next line of the node table. The last line of the table has no next
// line; its spacing is taken to the line before it.
int nextLine(int k) { return k < kMaxNodes ? k + 1 : k - 1; }

// Largest |grid_x[i+1, j] − grid_x[i, j]| over the j range: the screen-independent spacing
// of column i, the same for every row.
double columnSpacing(int i) {
  const int next = nextLine(i);
  double spacing = 0;
  for (int j = cur_y_start; j <= cur_y_end; ++j) {
    const double d = std::fabs(grid_x[static_cast<size_t>(next)][static_cast<size_t>(j)] -
                               grid_x[static_cast<size_t>(i)][static_cast<size_t>(j)]);
    if (d > spacing) spacing = d;
  }
  return spacing;
}

// Largest |grid_y[i, j+1] − grid_y[i, j]| over the i range.
double rowSpacing(int j) {
  const int next = nextLine(j);
  double spacing = 0;
  for (int i = cur_x_start; i <= cur_x_end; ++i) {
    const double d = std::fabs(grid_y[static_cast<size_t>(i)][static_cast<size_t>(next)] -
                               grid_y[static_cast<size_t>(i)][static_cast<size_t>(j)]);
    if (d > spacing) spacing = d;
  }
  return spacing;
}

// Largest magnitude over the range, j outer, i inner, compared as squares.
double largestMagnitude(const VectorSlot &slot) {
  double largest = 0;
  for (int j = cur_y_start; j <= cur_y_end; ++j) {
    for (int i = cur_x_start; i <= cur_x_end; ++i) {
      const double vx = slot.Vx[static_cast<size_t>(i)][static_cast<size_t>(j)];
      const double vy = slot.Vy[static_cast<size_t>(i)][static_cast<size_t>(j)];
      const double squared = vx * vx + vy * vy;
      if (squared > largest) largest = squared;
    }
  }
  // The square root is monotonic and correctly rounded: the root of the largest square is the
  // largest of the roots.
  return std::sqrt(largest);
}

}  // namespace

ArrowThinning ReadArrowThinning(const ViewInfo &entry) {
  ArrowThinning thin;
  thin.gridX = entry.grid_x_mode;
  thin.gridY = entry.grid_y_mode;
  thin.gx = Host().trackBarPosition(TrackBar::XGridStep);
  thin.gy = Host().trackBarPosition(TrackBar::YGridStep);
  thin.sx = Host().trackBarPosition(TrackBar::XStep);
  thin.sy = Host().trackBarPosition(TrackBar::YStep);
  return thin;
}

bool VectorsAtRest(const VectorSlot &slot) { return largestMagnitude(slot) == 0; }

double ArrowLengthScale(const VectorSlot &slot, int lengthPercent) {
  const double largest = largestMagnitude(slot);
  const double scale = largest == 0 ? 0 : differ_max / largest * lengthPercent * 0.01;
  if (largest == 0 || !std::isfinite(scale))
    throw ArithmeticError("ベクトルの大きさがすべて0です。");
  return scale;
}

ArrowLines ArrowShape(double x0, double y0, double x1, double y1, double headLength,
                      double headWidth, double barbGrowth) {
  // A head without length, or one whose width over its length is not a finite number, has no
  // angle between shaft and barb: numbers::Divide stops the drawing with its error.
  const double halfWidth = headWidth / 2;
  numbers::Divide(halfWidth, headLength);

  // Direction of the arrow on the screen or page (y pointing down), from its direction in
  // grid units: the angle θ with cos θ = ddx / L and sin θ = −ddy / L, L the length of
  // (ddx, ddy); θ = 0 for an arrow without length.
  const double ddx = x1 - x0;
  const double ddy = y1 - y0;
  double cosTheta = 1;
  double sinTheta = 0;
  if (ddx != 0 || ddy != 0) {
    double length = std::sqrt(ddx * ddx + ddy * ddy);
    // Squares beyond the range of doubles (shafts near 1e-160 or 1e160): the slower hypot.
    if (!(length > 0) || std::isinf(length)) length = std::hypot(ddx, ddy);
    cosTheta = ddx / length;
    sinTheta = -ddy / length;
  }

  // Each barb is `barb` long at the angle φ to the shaft, tan φ = halfWidth / headLength, with
  // |φ| < 90°: barb · cos φ is the head's length and barb · sin φ its half width, both grown by
  // barbGrowth (a head of negative length has its barbs the other way round).
  const double along = std::fabs(headLength) * barbGrowth;
  const double aside = (headLength < 0 ? -halfWidth : halfWidth) * barbGrowth;

  // barb · cos(θ ± φ) and barb · sin(θ ± φ) by the angle-sum formulas.
  ArrowLines lines;
  lines.base = {x0, y0};
  lines.tip = {x1, y1};
  lines.barb1 = {x1 - (along * cosTheta - aside * sinTheta),
                 y1 + (aside * cosTheta + along * sinTheta)};
  lines.barb2 = {x1 - (along * cosTheta + aside * sinTheta),
                 y1 + (along * sinTheta - aside * cosTheta)};
  return lines;
}

void WalkArrows(const VectorSlot &slot, const ArrowThinning &thin, double scale,
                const ArrowHead &head, ArrowConsumer &out) {
  // Column spacings of dot thinning do not depend on the row: found once per drawing.
  static std::array<double, kMaxNodes + 1> columnPixels;
  if (!thin.gridX)
    for (int i = cur_x_start; i <= cur_x_end; ++i)
      columnPixels[static_cast<size_t>(i)] = columnSpacing(i) * map_scale_x;

  Progress progress(cur_y_end, thin.gridY ? thin.gy : 1);

  // Distances skipped since the last arrow; only an arrow resets them, so they carry over
  // from one row to the next.
  double accX = 0;
  double accY = 0;
  for (int r = cur_y_start; r <= cur_y_end; ++r) {
    int j = r;
    bool rowDrawn = true;
    if (thin.gridY) {
      j = cur_y_start + (r - cur_y_start) * thin.gy;
      if (j > cur_y_end) break;
    } else {
      const double p = rowSpacing(j) * map_scale_y;
      rowDrawn = p > thin.sy || accY > thin.sy;
      if (!rowDrawn) accY += p;
    }

    if (rowDrawn) {
      for (int c = cur_x_start; c <= cur_x_end; ++c) {
        int i = c;
        if (thin.gridX) {
          i = cur_x_start + (c - cur_x_start) * thin.gx;
          if (i > cur_x_end) break;
        } else {
          const double q = columnPixels[static_cast<size_t>(i)];
          if (!(q > thin.sx || accX > thin.sx)) {
            accX += q;
            continue;
          }
        }

        const double vx = slot.Vx[static_cast<size_t>(i)][static_cast<size_t>(j)];
        const double vy = slot.Vy[static_cast<size_t>(i)][static_cast<size_t>(j)];
        if (vx == 0 || vy == 0) continue;
        const double x = grid_x[static_cast<size_t>(i)][static_cast<size_t>(j)];
        const double y = grid_y[static_cast<size_t>(i)][static_cast<size_t>(j)];
        const double len = scale * std::sqrt(vx * vx + vy * vy);
        out.arrow(ArrowShape(x, y, x + scale * vx, y + scale * vy, len * head.span,
                             len * head.width, head.barbGrowth));
        accX = 0;
        accY = 0;
      }
    }
    progress.step();
  }
}
