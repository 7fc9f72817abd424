// Contour lines of the GRA export: the levels cut out of each grid cell, with the colour bar
// of coloured contour plots.
#include <algorithm>

#include "data/host.h"
#include "data/tables.h"
#include "platform/numbers.h"
#include "view/gra_writers.h"

namespace {

// One edge of a cell: whether the level cuts it, and where.
struct Cut {
  bool cut = false;
  double x = 0;
  double y = 0;
};

// The cut of level L on the edge from node (i1, j1) to node (i2, j2). A level equal to a node
// value cuts the edges on which that node comes first.
Cut edgeCut(const NodeArray &S, double L, int i1, int j1, int i2, int j2) {
  Cut edge;
  const double a = S[i1][j1];
  const double b = S[i2][j2];
  if ((a <= L && L < b) || (b < L && L <= a)) {
    const double t = (L - a) / (b - a);
    edge.cut = true;
    edge.x = grid_x[i1][j1] + t * (grid_x[i2][j2] - grid_x[i1][j1]);
    edge.y = grid_y[i1][j1] + t * (grid_y[i2][j2] - grid_y[i1][j1]);
  }
  return edge;
}

// A segment, then a zero-length line at each end, `first` before `second`.
void segment(GraStream &gra, const GraValues &values, const Cut &from, const Cut &to,
             const Cut &first, const Cut &second) {
  const GraPoint p = GraGridPoint(values, from.x, from.y);
  const GraPoint r = GraGridPoint(values, to.x, to.y);
  gra.line(p, r);
  const GraPoint f = GraGridPoint(values, first.x, first.y);
  const GraPoint s = GraGridPoint(values, second.x, second.y);
  gra.line(f, f);
  gra.line(s, s);
}

void colourBar(GraStream &gra, GraValues &values, int n) {
  values.gra_height = pas::Round(values.gra_height * 1.2);
  const QString noLevels = QStringLiteral("等値線の本数が0です。");
  const std::int64_t step = GraIntDiv(255, n, noLevels);
  const std::int64_t cw = GraIntDiv(pas::Round(values.gra_width * 0.9), n, noLevels);
  const double W = static_cast<double>(values.gra_width);
  const double H = static_cast<double>(values.gra_height);
  for (int k = 0; k <= n; ++k) {
    const GraRgb &rgb = GraColourRamp()[std::min<std::int64_t>(k * step, 255)];
    gra.colour(rgb[0], rgb[1], rgb[2]);
    gra.box({pas::Round(W * 0.05 + k * cw), pas::Round(H * 0.85)},
            {pas::Round(W * 0.05 + k * cw + cw), pas::Round(H * 0.9)});
  }
}

}  // namespace

GraScalarRange GraContourRange(const ViewInfo &view) {
  const NodeArray &S = ScalarData[GraDataSlot()].S;
  GraScalarRange range;
  range.Smin = view.min_changed ? view.Scalar_min : ArrayMin(S);
  range.Smax = view.max_changed ? view.Scalar_max : ArrayMax(S);
  return range;
}

void GraContours(GraStream &gra, GraValues &values, const ViewInfo &view) {
  const int n = view.line_num;
  gra.attributes(GraWidth::Medium);
  const GraScalarRange range = GraContourRange(view);
  if (view.Color) colourBar(gra, values, n);
  gra.keepColourOrBlack();

  const NodeArray &S = ScalarData[GraDataSlot()].S;
  GraProgress progress(n, 1);
  for (int k = 1; k <= n; ++k) {
    const double L = range.Smin + k * (range.Smax - range.Smin) / (n + 1);
    for (int j = cur_y_start; j <= cur_y_end - 1; ++j) {
      for (int i = cur_x_start; i <= cur_x_end - 1; ++i) {
        if (grid_i_closed[i] || grid_j_closed[j]) continue;
        const Cut A = edgeCut(S, L, i, j, i, j + 1);
        const Cut B = edgeCut(S, L, i + 1, j, i + 1, j + 1);
        const Cut C = edgeCut(S, L, i, j, i + 1, j);
        const Cut D = edgeCut(S, L, i, j + 1, i + 1, j + 1);
        if (A.cut && B.cut && !C.cut && !D.cut) segment(gra, values, A, B, A, B);
        if (A.cut && C.cut) segment(gra, values, A, C, A, C);
        if (A.cut && D.cut) segment(gra, values, A, D, A, D);
        if (B.cut && C.cut) segment(gra, values, B, C, B, C);
        if (B.cut && D.cut) segment(gra, values, B, D, D, B);
        if (C.cut && D.cut && !A.cut && !B.cut) segment(gra, values, C, D, C, D);
      }
    }
    progress.stepIt();
  }
}
