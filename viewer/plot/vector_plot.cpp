/*
 * Draws velocity arrows on a canvas. The geometry functions choose the nodes and compute each
 * arrow in grid coordinates; CanvasArrows receives the arrows one at a time, maps their points to
 * pixels and strokes the lines. DrawVectors sets the pen and gathers thinning, length and data
 * slot before the walk starts. DrawArrow sends a single arrow down the same path but leaves the
 * pen as the caller set it.
 */
#include "plot/vector_plot.h"

#include "data/host.h"
#include "data/tables.h"
#include "platform/errors.h"
#include "platform/messages.h"
#include "plot/frame.h"
#include "plot/vector_geometry.h"

namespace {

constexpr QRgb kBlack = 0xFF000000u;

const ViewInfo &activeEntry() {
  if (current_active_window >= 0 && current_active_window <= kViewInfoCount)
    return ViewInfoTable[static_cast<size_t>(current_active_window)];
  static const ViewInfo scratch;
  return scratch;
}

void lineBetween(Canvas &canvas, QPoint from, QPoint to) {
  canvas.moveTo(from.x(), from.y());
  canvas.lineTo(to.x(), to.y());
}

void drawArrowLines(Canvas &canvas, const ArrowLines &lines) {
  const QPoint tip = GridPixel(lines.tip.x, lines.tip.y);
  lineBetween(canvas, GridPixel(lines.base.x, lines.base.y), tip);
  lineBetween(canvas, tip, GridPixel(lines.barb1.x, lines.barb1.y));
  lineBetween(canvas, tip, GridPixel(lines.barb2.x, lines.barb2.y));
}

// The arrows of a drawing mapped to pixels and drawn on the canvas.
class CanvasArrows : public ArrowConsumer {
 public:
  explicit CanvasArrows(Canvas &canvas) : canvas_(canvas) {}
  void arrow(const ArrowLines &lines) override { drawArrowLines(canvas_, lines); }

 private:
  Canvas &canvas_;
};

}  // namespace

void DrawArrow(Canvas &canvas, double x0, double y0, double x1, double y1, double headLength,
               double headWidth) {
  drawArrowLines(canvas, ArrowShape(x0, y0, x1, y1, headLength, headWidth, draw_magni * 0.01));
}

void DrawVectors(Canvas &canvas) {
  canvas.setPenColor(kBlack);
  canvas.setPenStyle(PenStyle::Solid);
  canvas.setPenWidth(1);
  canvas.setPenMode(PenMode::Copy);

  const ViewInfo &entry = activeEntry();
  const ArrowThinning thin = ReadArrowThinning(entry);
  const int lengthPercent = Host().trackBarPosition(TrackBar::VectorLength);

  const VectorSlot &slot = VectorData[static_cast<size_t>(
      data_slot >= 1 && data_slot <= kDataSlotCount ? data_slot : 0)];

  // This test has to come before ArrowLengthScale, which throws for an all-zero range; returning
  // here turns that case into a notice.
  if (VectorsAtRest(slot)) {
    Host().setStatusText(kStatusNoticeEdit, QString::fromUtf8(kVectorsAtRest));
    return;
  }
  Host().setStatusText(kStatusNoticeEdit, QString());

  const double scale = ArrowLengthScale(slot, lengthPercent);
  CanvasArrows arrows(canvas);
  // draw_magni is a percentage, so 150 makes the barbs 1.5 times as long, as in DrawArrow.
  WalkArrows(slot, thin, scale, {entry.arrow_span, entry.arrow_width, draw_magni * 0.01}, arrows);
}
