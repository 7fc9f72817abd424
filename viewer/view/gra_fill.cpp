// Colour fill of the GRA export: one filled polygon per grid cell in the colour of the
// division its first corner's value falls in, with the colour bar and the two end values.
#include <algorithm>

#include "data/host.h"
#include "data/tables.h"
#include "platform/numbers.h"
#include "view/gra_writers.h"

namespace {

// The division of value s among n divisions of [Smin, Smax], 0..n. Values outside the range
// (the window's ends moved inside the data) take the colour of the nearer end of the bar.
int divisionOf(double s, const GraScalarRange &range, double step, int n) {
  const double span = range.Smax - range.Smin;
  const double q =
      GraDivide(s - range.Smin, span, QStringLiteral("スカラーの最大値と最小値が等しいです。")) *
      255 / step;
  if (q < 0) return 0;
  if (q >= n + 1) return n;
  return std::min(pas::Trunc(q), n);
}

}  // namespace

void GraFill(GraStream &gra, GraValues &values, const ViewInfo &view) {
  const int n = view.SB_divided;
  if (n < 1 || n > 255) GraFail(QStringLiteral("ベタ分割数が範囲外です。"));
  const GraScalarRange range = GraContourRange(view);
  values.gra_height = GraGrownHeight(values.gra_height, {kGraColourBarGrowth});
  const GraColourTable &table = view.Beta_Gray ? GraGreyRamp() : GraColourRamp();
  const double step = 255.0 / n;
  gra.attributes(GraWidth::Thin);
  const double W = static_cast<double>(values.gra_width);
  const double H = static_cast<double>(values.gra_height);
  const double cw = W * 0.9 / n;

  for (int k = 0; k <= n; ++k) {
    gra.colour(table[k][0], table[k][1], table[k][2]);
    gra.box({pas::Round(k * cw + W * 0.05), pas::Round(H * 0.85)},
            {pas::Round(W * 0.05 + k * cw + cw), pas::Round(H * 0.9)});
  }

  gra.colour(0, 0, 0);
  gra.font(QStringLiteral("Times"));
  gra.fontHeight(pas::Trunc(draw_magni * 12));
  gra.moveTo({pas::Round(W * 0.05), pas::Round(H * 0.92)});
  gra.text(pas::Format7(range.Smin));
  gra.moveTo({pas::Round(W * 0.85), pas::Round(H * 0.92)});
  gra.text(pas::Format7(range.Smax));

  const NodeArray &S = ScalarData[GraDataSlot()].S;
  GraProgress progress(cur_y_end - 1, 1);
  for (int j = cur_y_start; j <= cur_y_end - 1; ++j) {
    for (int i = cur_x_start; i <= cur_x_end - 1; ++i) {
      if ((grid_i_closed[i] || grid_j_closed[j]) && !closed_grid_show) continue;
      const int idx = divisionOf(S[i][j], range, step, n);
      gra.attributes(GraWidth::Thin);
      gra.colour(table[idx][0], table[idx][1], table[idx][2]);
      gra.polygon(GraNodePoint(values, i, j), GraNodePoint(values, i + 1, j),
                  GraNodePoint(values, i + 1, j + 1), GraNodePoint(values, i, j + 1));
    }
    progress.stepIt();
  }
  gra.flush();
}
