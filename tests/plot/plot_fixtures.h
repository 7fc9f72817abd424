#pragma once
// Small grids and a recording host for the plot tests: every fixture starts from empty
// tables, loads its nodes as the grid reader would leave them (header range, extents) and
// opens view entry 1 as the active window with its opening values.
#include <QImage>
#include <QList>
#include <QSize>
#include <QStringList>
#include <cmath>
#include <functional>

#include "data/host.h"
#include "data/table_reset.h"
#include "data/tables.h"
#include "data/viewinfo.h"
#include "platform/canvas.h"
#include "plot/frame.h"

// Records what the drawing code asks of the window side.
class PlotTestHost : public ViewerHost {
 public:
  PlotTestHost() { previous_ = SetHost(this); }
  ~PlotTestHost() override { SetHost(previous_); }
  PlotTestHost(const PlotTestHost &) = delete;
  PlotTestHost &operator=(const PlotTestHost &) = delete;

  void fitActivePlotWindow(int width, int height) override { fits << QSize(width, height); }
  void setProgress(int position, int maximum) override {
    progress << QStringLiteral("%1/%2").arg(position).arg(maximum);
  }

  QList<QSize> fits;
  QStringList progress;

 private:
  ViewerHost *previous_ = nullptr;
};

// Grid of ni × nj nodes given by a function of the file indices (from 0).
inline void LoadGrid(int ni, int nj, const std::function<QPointF(int, int)> &node) {
  ResetAllTables();
  file_i_first = 0;
  file_i_last = ni - 1;
  file_j_first = 0;
  file_j_last = nj - 1;
  for (int i = 1; i <= ni; ++i)
    for (int j = 1; j <= nj; ++j) {
      const QPointF p = node(i - 1, j - 1);
      grid_x[i][j] = p.x();
      grid_y[i][j] = p.y();
    }
  cur_x_start = 1;
  cur_y_start = 1;
  cur_x_end = ni;
  cur_y_end = nj;
}

// Evenly spaced rectangular grid over [x0, x1] × [y0, y1].
inline void LoadRectGrid(int ni, int nj, double x0, double x1, double y0, double y1) {
  LoadGrid(ni, nj, [=](int fi, int fj) {
    return QPointF(x0 + (x1 - x0) * fi / (ni - 1), y0 + (y1 - y0) * fj / (nj - 1));
  });
}

// A closed O-grid: 9 i lines around an annulus (the 9th is the 1st again) and 4 j rings. The
// angles lie symmetric to the x axis (22.5° + k · 45°), so the i lines 4 and 5 and the i lines
// 8 and 9 share their x coordinates node for node: the grid reader flags those two strips.
inline void LoadClosedOGrid() {
  static const double radii[4] = {1.0, 1.5, 2.2, 3.0};
  double c[8], s[8];
  for (int k = 0; k < 4; ++k) {
    const double angle = (22.5 + 45.0 * k) * M_PI / 180.0;
    c[k] = std::cos(angle);
    s[k] = std::sin(angle);
    c[7 - k] = c[k];
    s[7 - k] = -s[k];
  }
  LoadGrid(9, 4, [&](int fi, int fj) {
    const int k = fi % 8;
    return QPointF(radii[fj] * c[k], radii[fj] * s[k]);
  });
  grid_i_closed[4] = true;
  grid_i_closed[8] = true;
}

// Opens view entry 1 on the loaded grid as the active window of the given kind.
inline ViewInfo &OpenTestEntry(FileType kind) {
  info_number_max = 1;
  current_active_window = 1;
  ViewInfo &entry = ViewInfoTable[1];
  entry.Caption = QStringLiteral("fixture");
  entry.FileType = kind;
  InitViewInfo(1);
  return entry;
}

// A redraw as the plot window does it: empty picture, frame, then the drawing.
inline QImage RenderPlot(const std::function<void(Canvas &)> &draw) {
  QImage image;
  Canvas canvas(image);
  ClearPlot(canvas);
  ComputeFrame(image);
  draw(canvas);
  return image;
}

inline QRgb PixelAt(const QImage &image, QPoint p) { return image.pixel(p) | 0xFF000000u; }
