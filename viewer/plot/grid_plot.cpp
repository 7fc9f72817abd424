#include "plot/grid_plot.h"

#include "data/host.h"
#include "data/tables.h"
#include "plot/frame.h"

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

bool stripShown(const NodeFlags &closed, int k) {
  return !closed[static_cast<size_t>(k)] || closed_grid_show;
}

}  // namespace

void DrawGrid(Canvas &canvas) {
  canvas.setPenColor(kLightGrey);
  canvas.setPenStyle(PenStyle::Solid);
  canvas.setPenWidth(1);
  canvas.setPenMode(PenMode::Mask);

  static NodePixelTable nodes;
  nodes.map();
  auto moveTo = [&canvas](QPoint p) { canvas.moveTo(p.x(), p.y()); };
  auto lineTo = [&canvas](QPoint p) { canvas.lineTo(p.x(), p.y()); };

  {
    LineProgress progress((cur_x_end - cur_x_start) + (cur_y_end - cur_y_start) + 1);

    // Lines of constant j.
    moveTo(nodes.at(cur_x_start, cur_y_start));
    for (int j = cur_y_start; j <= cur_y_end; ++j) {
      for (int i = cur_x_start + 1; i <= cur_x_end; ++i) {
        if (stripShown(grid_i_closed, i - 1))
          lineTo(nodes.at(i, j));
        else
          moveTo(nodes.at(i, j));
      }
      if (j < cur_y_end) moveTo(nodes.at(cur_x_start, j + 1));
      progress.step();
    }

    // Lines of constant i.
    moveTo(nodes.at(cur_x_start, cur_y_start));
    for (int i = cur_x_start; i <= cur_x_end; ++i) {
      for (int j = cur_y_start + 1; j <= cur_y_end; ++j) {
        if (stripShown(grid_j_closed, j - 1))
          lineTo(nodes.at(i, j));
        else
          moveTo(nodes.at(i, j));
      }
      if (i < cur_x_end) moveTo(nodes.at(i + 1, cur_y_start));
      progress.step();
    }
  }

  canvas.setPenMode(PenMode::Copy);
}
