#include "plot/fill_plot.h"

#include "data/host.h"
#include "data/tables.h"
#include "platform/errors.h"
#include "platform/numbers.h"
#include "plot/colour_ramp.h"
#include "plot/fill_geometry.h"
#include "plot/frame.h"
#include "plot/scalar_common.h"

namespace {

// Every inner node is a corner of four cells: map the nodes once per drawing.
NodePixelTable nodePixels;

// The two scale ends below the bar, in a font that grows with the magnification.
void DrawEndValues(Canvas &canvas, double Smin, double Smax) {
  canvas.setPenColor(scalar::kBlack);
  canvas.setFontColor(scalar::kBlack);
  canvas.setBrushColor(scalar::kWhite);
  canvas.setBrushStyle(BrushStyle::Solid);
  canvas.setFont(PlotFont(numbers::Trunc(draw_magni * 6 * 0.01)));
  const BarLabels labels = ColourBarLabels(canvas.width(), canvas.height());
  const int top = static_cast<int>(labels.row);
  canvas.textOut(static_cast<int>(labels.minColumn), top, numbers::Format7(Smin));
  canvas.textOut(static_cast<int>(labels.maxColumn), top, numbers::Format7(Smax));
}

}  // namespace

int FillColourIndex(double value, double Smin, double Smax, int divisions, double step) {
  if (Smax == Smin) throw ArithmeticError("スカラーの最大値と最小値が等しいです。");
  const double division = (((value - Smin) / (Smax - Smin)) * 255) / step;
  if (!(division > 0)) return 0;
  if (division >= divisions) return divisions;
  return numbers::Trunc(division);
}

void DrawColourFill(Canvas &canvas) {
  scalar::CheckWorkingRange();
  const ViewInfo &info = scalar::ActiveViewInfo();
  const NodeArray &S = scalar::ActiveScalar();
  const int divisions = info.SB_divided;
  const scalar::ScaleEnds ends = scalar::ScalarScaleEnds(info, S);

  // The bar shows the same first divisions + 1 ramp entries the cells use. In video mode the
  // picture keeps its 640 x 480 and the bar lies over the lower part of the plot.
  StartColourBar(
      canvas, divisions, [](int k) { return k; },
      info.Beta_Gray ? RampKind::Grey : RampKind::Colour, !video_mode);
  DrawEndValues(canvas, ends.Smin, ends.Smax);

  Progress progress(cur_y_end - 1);
  nodePixels.map();
  canvas.setPenWidth(0);
  canvas.setPenStyle(PenStyle::Solid);
  canvas.setBrushStyle(BrushStyle::Solid);
  scalar::CellPainter cells(canvas);
  QPoint corners[4];
  WalkFillCells(
      S, ends, divisions,
      [&](int i, int j, int index) {
        canvas.setPenIndex(index);
        canvas.setBrushIndex(index);
        corners[0] = nodePixels.at(i, j);
        corners[1] = nodePixels.at(i + 1, j);
        corners[2] = nodePixels.at(i + 1, j + 1);
        corners[3] = nodePixels.at(i, j + 1);
        cells.fill(corners);
      },
      [&progress] { progress.step(); });
}
