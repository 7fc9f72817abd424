/*
 * Turns a finished streamline set into pen strokes: vertices in grid units become pixels, each
 * line is drawn as a polyline, and the arrow heads follow. Speeds become palette indices by the
 * colour fill's own rule, so the palette has to be set before the first coloured stroke. Without
 * speed colours everything relies on the black pen set at the start.
 */
#include "plot/streamline_plot.h"

#include <cmath>

#include "data/host.h"
#include "platform/numbers.h"
#include "plot/fill_plot.h"
#include "plot/frame.h"

namespace {

constexpr QRgb kBlack = 0xFF000000u;

// The pen of a line or arrow of speed `speed`.
void setSpeedPen(Canvas &canvas, const StreamlineSet &set, const StreamlineStyle &style,
                 double speed) {
  if (style.bySpeed)
    canvas.setPenIndex(StreamlineColourIndex(speed, set.largestSpeed, style.divisions));
  else
    canvas.setPenColor(kBlack);
}

void drawLine(Canvas &canvas, const StreamlineSet &set, const StreamlineStyle &style,
              const Streamline &line) {
  const std::vector<QPoint> pixels = StreamlinePixels(line);
  // A single point has no segment to draw.
  if (pixels.size() < 2) return;
  canvas.moveTo(pixels[0].x(), pixels[0].y());
  for (std::size_t k = 1; k < pixels.size(); ++k) {
    // Each segment in the colour of the speed where it begins.
    if (style.bySpeed) setSpeedPen(canvas, set, style, line.speeds[k - 1]);
    canvas.lineTo(pixels[k].x(), pixels[k].y());
  }
}

// An open head: two barbs from the tip, back along the arrow's direction on the picture.
void drawHead(Canvas &canvas, const StreamArrow &arrow, const StreamlineStyle &style) {
  const QPoint tip = GridPixel(arrow.at.x, arrow.at.y);
  // The direction on the picture, whose rows grow downwards.
  const double dx = arrow.direction.x * map_scale_x, dy = -arrow.direction.y * map_scale_y;
  // Normalised after scaling, since unequal x and y scales turn the direction. The negated test
  // also rejects NaN.
  const double length = std::hypot(dx, dy);
  if (!(length > 0)) return;
  const double ux = dx / length, uy = dy / length;
  const double backX = tip.x() - style.headLength * ux, backY = tip.y() - style.headLength * uy;
  // The unit direction turned by a right angle. With the default head, a tip at (100, 50) pointing
  // right gives barbs ending at (93, 53) and (93, 47).
  const double sideX = -uy * style.headHalfWidth, sideY = ux * style.headHalfWidth;
  for (const double side : {1.0, -1.0}) {
    canvas.moveTo(tip.x(), tip.y());
    canvas.lineTo(numbers::Round(backX + side * sideX), numbers::Round(backY + side * sideY));
  }
}

}  // namespace

std::vector<QPoint> StreamlinePixels(const Streamline &line) {
  std::vector<QPoint> pixels;
  pixels.reserve(line.points.size());
  for (const GridPoint &p : line.points) pixels.push_back(GridPixel(p.x, p.y));
  return pixels;
}

int StreamlineColourIndex(double speed, double largestSpeed, int divisions) {
  // The last argument is the palette step per division: 5 divisions give 51.
  return FillColourIndex(speed, 0, largestSpeed, divisions, numbers::Divide(255.0, divisions));
}

void DrawStreamlines(Canvas &canvas, const StreamlineSet &set, const StreamlineStyle &style) {
  canvas.setPenStyle(PenStyle::Solid);
  canvas.setPenWidth(1);
  canvas.setPenMode(PenMode::Copy);
  canvas.setPenColor(kBlack);
  if (style.bySpeed) canvas.setPalette(ColourRamp(style.ramp));
  Progress progress(static_cast<int>(set.lines.size()));
  for (const Streamline &line : set.lines) {
    drawLine(canvas, set, style, line);
    progress.step();
  }
  // Heads come after all the lines, so in copy mode no line covers them.
  for (const StreamArrow &arrow : set.arrows) {
    setSpeedPen(canvas, set, style, arrow.speed);
    drawHead(canvas, arrow, style);
  }
}
