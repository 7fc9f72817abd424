// Colour fill of the GRA export: one filled polygon per grid cell in the colour of the
// division its first corner's value falls in, with the colour bar and the two end values.
#include "data/host.h"
#include "data/tables.h"
#include "platform/numbers.h"
#include "plot/fill_geometry.h"
#include "view/gra_writers.h"

void GraFill(GraStream &gra, GraValues &values, const ViewInfo &view) {
  const int n = view.SB_divided;
  if (n < 1 || n > 255) GraFail(QStringLiteral("ベタ分割数が範囲外です。"));
  const GraScalarRange range = GraContourRange(view);
  GraGrowBelow(values, GraLayer::Fill, view);
  const GraColourTable &table = view.Beta_Gray ? GraGreyRamp() : GraColourRamp();
  gra.attributes(GraWidth::Thin);

  for (int k = 0; k <= n; ++k) {
    gra.colour(table[k][0], table[k][1], table[k][2]);
    const BarCell cell = ColourBarCell(values.gra_width, values.gra_height, n, k);
    gra.box({cell.left, cell.top}, {cell.right, cell.bottom});
  }

  gra.colour(0, 0, 0);
  gra.font(QStringLiteral("Times"));
  gra.fontHeight(numbers::Trunc(draw_magni * 12));
  const BarLabels labels = ColourBarLabels(values.gra_width, values.gra_height);
  gra.moveTo({labels.minColumn, labels.row});
  gra.text(numbers::Format7(range.Smin));
  gra.moveTo({labels.maxColumn, labels.row});
  gra.text(numbers::Format7(range.Smax));

  const NodeArray &S = ScalarData[GraDataSlot()].S;
  Progress progress(cur_y_end - 1);
  WalkFillCells(
      S, scalar::ScaleEnds{range.Smin, range.Smax}, n,
      [&](int i, int j, int idx) {
        gra.attributes(GraWidth::Thin);
        gra.colour(table[idx][0], table[idx][1], table[idx][2]);
        gra.polygon(GraNodePoint(values, i, j), GraNodePoint(values, i + 1, j),
                    GraNodePoint(values, i + 1, j + 1), GraNodePoint(values, i, j + 1));
      },
      [&progress] { progress.step(); });
  gra.flush();
}
