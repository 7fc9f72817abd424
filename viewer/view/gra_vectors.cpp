// Velocity arrows of the GRA export.
#include <algorithm>
#include <cmath>

#include "data/host.h"
#include "data/tables.h"
#include "view/gra_writers.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The line whose spacing to line k counts: the next one, or for the last line of the node
// table, which has no next line, the one before it (as the screen's arrows take it).
int nextLine(int k) { return k < kMaxNodes ? k + 1 : k - 1; }

// Largest spacing to the next j line over the i range, at row j.
double rowSpacing(int j) {
  const int next = nextLine(j);
  double spacing = 0;
  for (int i = cur_x_start; i <= cur_x_end; ++i)
    spacing = std::max(spacing, std::fabs(grid_y[i][next] - grid_y[i][j]));
  return spacing;
}

// Largest spacing to the next i line over the j range, at column i.
double columnSpacing(int i) {
  const int next = nextLine(i);
  double spacing = 0;
  for (int j = cur_y_start; j <= cur_y_end; ++j)
    spacing = std::max(spacing, std::fabs(grid_x[next][j] - grid_x[i][j]));
  return spacing;
}

}  // namespace

void GraVectors(GraStream &gra, GraValues &values, const ViewInfo &view) {
  gra.attributes(GraWidth::Medium);
  gra.colour(0, 0, 0);  // black as on the screen, also over a colour fill
  const int gx = Host().trackBarPosition(TrackBar::XGridStep);
  const int gy = Host().trackBarPosition(TrackBar::YGridStep);
  const int sx = Host().trackBarPosition(TrackBar::XStep);
  const int sy = Host().trackBarPosition(TrackBar::YStep);
  const int Lf = Host().trackBarPosition(TrackBar::VectorLength);
  const VectorSlot &slot = VectorData[GraDataSlot()];

  double Vmax = -1;
  for (int j = cur_y_start; j <= cur_y_end; ++j)
    for (int i = cur_x_start; i <= cur_x_end; ++i)
      Vmax =
          std::max(Vmax, std::sqrt(slot.Vx[i][j] * slot.Vx[i][j] + slot.Vy[i][j] * slot.Vy[i][j]));
  const double scale =
      GraDivide(differ_max, Vmax, QStringLiteral("ベクトルの大きさがすべて0です。")) * Lf * 0.01;

  GraProgress progress(cur_y_end, view.grid_y_mode ? gy : 1);
  double accX = 0;
  double accY = 0;
  for (int r = cur_y_start; r <= cur_y_end; ++r) {
    int j = r;
    bool rowDrawn = true;
    if (view.grid_y_mode) {
      j = cur_y_start + (r - cur_y_start) * gy;
      if (j > cur_y_end) break;
    } else {
      const double p = rowSpacing(j) * map_scale_y;
      rowDrawn = p > sy || accY > sy;
      if (!rowDrawn) accY += p;
    }
    if (rowDrawn) {
      for (int c = cur_x_start; c <= cur_x_end; ++c) {
        int i = c;
        if (view.grid_x_mode) {
          i = cur_x_start + (c - cur_x_start) * gx;
          if (i > cur_x_end) break;
        } else {
          const double q = columnSpacing(i) * map_scale_x;
          if (!(q > sx || accX > sx)) {
            accX += q;
            continue;
          }
        }
        const double Vx = slot.Vx[i][j];
        const double Vy = slot.Vy[i][j];
        if (Vx == 0 || Vy == 0) continue;
        const double len = scale * std::sqrt(Vx * Vx + Vy * Vy);
        const double x0 = grid_x[i][j];
        const double y0 = grid_y[i][j];
        GraArrow(gra, values, x0, y0, x0 + scale * Vx, y0 + scale * Vy, len * 0.2, len * 0.1);
        accX = 0;
        accY = 0;
      }
    }
    progress.stepIt();
  }
  gra.flush();
}

void GraArrow(GraStream &gra, const GraValues &values, double x0, double y0, double x1, double y1,
              double A, double B) {
  const GraPoint tip = GraGridPoint(values, x1, y1);
  gra.line(GraGridPoint(values, x0, y0), tip);

  // Direction of the arrow on the page, whose y points down.
  const double ddx = x1 - x0;
  const double ddy = y1 - y0;
  const double alpha = (ddx == 0 && ddy == 0) ? 0.0 : std::atan(std::fabs(ddy / ddx));
  double theta;
  if (ddx >= 0)
    theta = ddy >= 0 ? -alpha : alpha;
  else
    theta = ddy >= 0 ? kPi + alpha : kPi - alpha;
  const double phi = std::atan((B / 2) / A);
  const double h = std::sqrt((B / 2) * (B / 2) + A * A);

  gra.line(tip,
           GraGridPoint(values, x1 - h * std::cos(theta + phi), y1 + h * std::sin(theta + phi)));
  gra.line(tip,
           GraGridPoint(values, x1 - h * std::cos(theta - phi), y1 + h * std::sin(theta - phi)));
}
