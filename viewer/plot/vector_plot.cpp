#include "plot/vector_plot.h"

#include <cmath>

#include "data/host.h"
#include "data/tables.h"
#include "platform/errors.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "plot/frame.h"

namespace {

constexpr QRgb kBlack = 0xFF000000u;
constexpr double kPi = 3.14159265358979323846;

std::function<void()> &projectCloser() {
  static std::function<void()> closer;
  return closer;
}

const ViewInfo &activeEntry() {
  if (current_active_window >= 0 && current_active_window <= kViewInfoCount)
    return ViewInfoTable[static_cast<size_t>(current_active_window)];
  static const ViewInfo scratch;
  return scratch;
}

// The settings of one drawing, read once at its start.
struct Thinning {
  bool gridX, gridY;  // thinning by grid index (true) or by screen distance (false)
  int gx, gy;         // every gx-th i, every gy-th j
  int sx, sy;         // pixel distances of dot thinning
};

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

// Largest magnitude over the range, j outer, i inner.
double largestMagnitude(const VectorSlot &slot) {
  double largest = 0;
  for (int j = cur_y_start; j <= cur_y_end; ++j) {
    for (int i = cur_x_start; i <= cur_x_end; ++i) {
      const double vx = slot.Vx[static_cast<size_t>(i)][static_cast<size_t>(j)];
      const double vy = slot.Vy[static_cast<size_t>(i)][static_cast<size_t>(j)];
      const double magnitude = std::sqrt(vx * vx + vy * vy);
      if (magnitude > largest) largest = magnitude;
    }
  }
  return largest;
}

void lineBetween(Canvas &canvas, QPoint from, QPoint to) {
  canvas.moveTo(from.x(), from.y());
  canvas.lineTo(to.x(), to.y());
}

}  // namespace

void SetVectorProjectCloser(std::function<void()> closeProject) {
  projectCloser() = std::move(closeProject);
}

void DrawArrow(Canvas &canvas, double x0, double y0, double x1, double y1, double headLength,
               double headWidth) {
  const QPoint tip = GridPixel(x1, y1);
  lineBetween(canvas, GridPixel(x0, y0), tip);

  // Direction of the arrow on the screen (y pointing down), from its direction in grid units.
  const double ddx = x1 - x0;
  const double ddy = y1 - y0;
  double theta = 0;
  if (ddx != 0 || ddy != 0) {
    const double alpha = ddx == 0 ? kPi / 2 : std::atan(std::fabs(ddy / ddx));
    if (ddx >= 0)
      theta = ddy > 0 ? -alpha : alpha;
    else
      theta = ddy > 0 ? kPi + alpha : kPi - alpha;
  }

  const double halfWidth = headWidth / 2;
  const double phi = std::atan(pas::Divide(halfWidth, headLength));
  const double barb =
      std::sqrt(halfWidth * halfWidth + headLength * headLength) * draw_magni * 0.01;

  lineBetween(canvas, tip,
              GridPixel(x1 - barb * std::cos(theta + phi), y1 + barb * std::sin(theta + phi)));
  lineBetween(canvas, tip,
              GridPixel(x1 - barb * std::cos(theta - phi), y1 + barb * std::sin(theta - phi)));
}

bool DrawVectors(Canvas &canvas) {
  canvas.setPenColor(kBlack);
  canvas.setPenStyle(PenStyle::Solid);
  canvas.setPenWidth(1);
  canvas.setPenMode(PenMode::Copy);

  const ViewInfo &entry = activeEntry();
  const Thinning thin{entry.grid_x_mode,
                      entry.grid_y_mode,
                      Host().trackBarPosition(TrackBar::XGridStep),
                      Host().trackBarPosition(TrackBar::YGridStep),
                      Host().trackBarPosition(TrackBar::XStep),
                      Host().trackBarPosition(TrackBar::YStep)};
  const int lengthPercent = Host().trackBarPosition(TrackBar::VectorLength);

  const VectorSlot &slot = VectorData[static_cast<size_t>(
      data_slot >= 1 && data_slot <= kDataSlotCount ? data_slot : 0)];

  // Grid units per unit of velocity: the longest arrow is lengthPercent % of differ_max.
  double scale = 0;
  try {
    scale = pas::Divide(differ_max, largestMagnitude(slot)) * lengthPercent * 0.01;
    if (!std::isfinite(scale)) throw ArithmeticError("arrow scale overflow");
  } catch (const ArithmeticError &) {
    warningBox(
        QStringLiteral("ファイルが正しく読み込めていないぞ！プロジェクトを作り直して下さい｡"));
    if (projectCloser()) projectCloser()();
    return false;
  }

  // Column spacings of dot thinning do not depend on the row: found once per drawing.
  static std::array<double, kMaxNodes + 1> columnPixels;
  if (!thin.gridX)
    for (int i = cur_x_start; i <= cur_x_end; ++i)
      columnPixels[static_cast<size_t>(i)] = columnSpacing(i) * map_scale_x;

  const int progressMax = cur_y_end;
  const int progressStep = thin.gridY ? thin.gy : 1;
  int progress = 0;
  Host().setProgress(0, progressMax);

  // Distances skipped since the last drawn arrow; only a drawn arrow resets them, so they
  // carry over from one row to the next.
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
        DrawArrow(canvas, x, y, x + scale * vx, y + scale * vy, len * entry.arrow_span,
                  len * entry.arrow_width);
        accX = 0;
        accY = 0;
      }
    }

    progress += progressStep;
    Host().setProgress(progress < progressMax ? progress : progressMax, progressMax);
  }

  Host().setProgress(0, progressMax);
  return true;
}
