// Contour lines of the GRA export: the levels cut out of the grid cells as the screen cuts
// them (ContourCells), with the colour bar of coloured contour plots.
#include <algorithm>

#include "data/host.h"
#include "data/tables.h"
#include "platform/numbers.h"
#include "plot/contour_plot.h"
#include "plot/scalar_common.h"
#include "view/gra_writers.h"

namespace {

void colourBar(GraStream &gra, const GraValues &values, int n) {
  const QString noLevels = QStringLiteral("等値線の本数が0です。");
  const std::int64_t step = GraIntDiv(255, n, noLevels);
  const std::int64_t cw = GraIntDiv(numbers::Round(values.gra_width * 0.9), n, noLevels);
  const double W = static_cast<double>(values.gra_width);
  const double H = static_cast<double>(values.gra_height);
  for (int k = 0; k <= n; ++k) {
    const GraRgb &rgb = GraColourRamp()[std::min<std::int64_t>(k * step, 255)];
    gra.colour(rgb[0], rgb[1], rgb[2]);
    gra.box({numbers::Round(W * 0.05 + k * cw), numbers::Round(H * 0.85)},
            {numbers::Round(W * 0.05 + k * cw + cw), numbers::Round(H * 0.9)});
  }
}

}  // namespace

GraScalarRange GraContourRange(const ViewInfo &view) {
  const scalar::ScaleEnds ends = scalar::ScalarScaleEnds(view, ScalarData[GraDataSlot()].S);
  return {ends.Smin, ends.Smax};
}

void GraContours(GraStream &gra, GraValues &values, const ViewInfo &view) {
  const int n = view.line_num;
  gra.attributes(GraWidth::Medium);
  const GraScalarRange range = GraContourRange(view);
  // Coloured lines take the colour of the bar's last cell; plain lines are black, also over
  // a colour fill written before them.
  GraGrowBelow(values, GraLayer::Contours, view);
  if (view.Color)
    colourBar(gra, values, n);
  else
    gra.colour(0, 0, 0);

  const NodeArray &S = ScalarData[GraDataSlot()].S;
  Progress progress(n);
  // Closed strips are left out whether or not the screen shows them.
  const ContourCells cells(S, range.Smin, range.Smax, n, true);
  for (int k = 1; k <= n; ++k) {
    // A segment, then a zero-length line at each end.
    cells.forEachSegment(k, [&](const ContourCut &from, const ContourCut &to, bool endDotFirst) {
      const GraPointText p(GraGridPoint(values, from.x, from.y));
      const GraPointText r(GraGridPoint(values, to.x, to.y));
      gra.line(p, r);
      const GraPointText &first = endDotFirst ? r : p;
      const GraPointText &second = endDotFirst ? p : r;
      gra.line(first, first);
      gra.line(second, second);
    });
    progress.step();
  }
  gra.flush();
}
