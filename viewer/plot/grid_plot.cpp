#include "plot/grid_plot.h"

#include "data/host.h"
#include "data/tables.h"
#include "plot/frame.h"
#include "plot/grid_geometry.h"

namespace {

constexpr QRgb kLightGrey = 0xFFC0C0C0u;

// The grid's path drawn on the canvas through the node pixels of this drawing.
struct CanvasGridPath {
  Canvas &canvas;
  const NodePixelTable &nodes;
  Progress &progress;  // a step per grid line
  void moveTo(int i, int j) {
    const QPoint p = nodes.at(i, j);
    canvas.moveTo(p.x(), p.y());
  }
  void lineTo(int i, int j) {
    const QPoint p = nodes.at(i, j);
    canvas.lineTo(p.x(), p.y());
  }
  void lineDone() { progress.step(); }
};

}  // namespace

void DrawGrid(Canvas &canvas) {
  canvas.setPenColor(kLightGrey);
  canvas.setPenStyle(PenStyle::Solid);
  canvas.setPenWidth(1);
  canvas.setPenMode(PenMode::Mask);

  static NodePixelTable nodes;
  nodes.map();
  {
    Progress progress(GridLineCount());
    WalkGridLines(closed_grid_show, CanvasGridPath{canvas, nodes, progress});
  }

  canvas.setPenMode(PenMode::Copy);
}
