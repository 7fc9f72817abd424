#pragma once
// Small pieces the scalar plots (contour lines, colour fill, profiles) share: the active
// window's entry and scalar table, the scale ends, the cells a closed grid hides, the
// progress bar, and the growth of the bitmap below the plot.
#include <QFont>
#include <QPainter>
#include <QPoint>
#include <QRgb>
#include <memory>

#include "data/tables.h"
#include "platform/canvas.h"
#include "plot/cell_fill.h"

namespace scalar {

constexpr QRgb kBlack = 0xFF000000u;
constexpr QRgb kWhite = 0xFFFFFFFFu;
constexpr QRgb kRed = 0xFFFF0000u;
constexpr QRgb kBlue = 0xFF0000FFu;
constexpr QRgb kLightGrey = 0xFFC0C0C0u;  // marker lines, drawn in exclusive-or

// Pixels per inch of the screen fonts the plots' texts are measured in.
constexpr int kScreenPixelsPerInch = 96;

// Throws std::out_of_range when the working range reaches outside the node tables, so that a
// broken range is reported instead of read past the tables.
void CheckWorkingRange();

// The entry of the active plot window. Throws std::out_of_range when no entry is active.
ViewInfo &ActiveViewInfo();
// The scalar table of the active window's data slot.
const NodeArray &ActiveScalar();

// The ends of the scalar scale of contour lines and the colour fill: the user's bound where
// it has been moved away from the data, else the data's extreme over the working range.
struct ScaleEnds {
  double Smin;
  double Smax;
};
ScaleEnds ScalarScaleEnds(const ViewInfo &info, const NodeArray &S);

// A cell of the strip between two coinciding grid lines of a closed grid, left out unless
// the user asked to see closed grids.
inline bool CellHidden(int i, int j) {
  return (grid_i_closed[static_cast<size_t>(i)] || grid_j_closed[static_cast<size_t>(j)]) &&
         !closed_grid_show;
}

// Fills grid cells one after another. Each cell comes out pixel for pixel as Canvas::polygon
// draws it with the canvas's pen and brush colours, for a solid pen of width 1 in copy mode
// and a solid brush (the colour fill's pen); with any other pen the cell is handed to the
// canvas. Cells that lie inside the picture are written straight into its pixels (see
// cell_fill.h), the others by one painter that stays open: a painter per cell costs more than
// the cell itself. The picture is complete when the cell
// painter is gone; nothing else may draw on the canvas while it is open.
class CellPainter {
 public:
  explicit CellPainter(Canvas &canvas);
  ~CellPainter();
  CellPainter(const CellPainter &) = delete;
  CellPainter &operator=(const CellPainter &) = delete;
  void fill(const QPoint (&corners)[4]);

 private:
  QPainter &painter();

  Canvas &canvas_;
  bool copyPen_ = false;  // the pen the cells may be drawn with here
  cellfill::Target target_;
  std::unique_ptr<QPainter> painter_;
  QRgb penColour_ = 0;
  QRgb brushColour_ = 0;
};

// Makes the bitmap `height` pixels high, keeping what is drawn and filling the added rows
// white, and lets the window fit and scroll to the new size. An empty picture, or one that is
// already as high, is left as it is.
void ExtendPlotHeight(Canvas &canvas, int height);

// The plot font sized so that its character cell is `cellHeight` pixels high, as a font
// requested by a positive height is; 0 or less gives the platform's default size.
QFont PlotFontWithCellHeight(int cellHeight);

}  // namespace scalar
