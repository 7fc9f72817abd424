#include "plot/grid_plot.h"

#include "data/host.h"
#include "data/tables.h"
#include "plot/frame.h"
#include "plot/grid_geometry.h"

namespace {

constexpr QRgb kLightGrey = 0xFFC0C0C0u;

// Progress of one drawing on the main window's progress bar, one step per grid line.
class LineProgress {
 public:
  explicit LineProgress(int maximum) : maximum_(maximum) { Host().setProgress(0, maximum_); }
  void step() {
    ++position_;
    Host().setProgress(position_ < maximum_ ? position_ : maximum_, maximum_);
  }
  ~LineProgress() { Host().setProgress(0, maximum_); }

 private:
  int maximum_;
  int position_ = 0;
};

// The grid's path drawn on the canvas through the node pixels of this drawing.
struct CanvasGridPath {
  Canvas &canvas;
  const NodePixelTable &nodes;
  LineProgress &progress;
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
    LineProgress progress(GridLineCount());
    WalkGridLines(closed_grid_show, CanvasGridPath{canvas, nodes, progress});
  }

  canvas.setPenMode(PenMode::Copy);
}
