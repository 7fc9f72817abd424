// Profiles of the GRA export: the scalar drawn beside its grid lines (K-e, Column, Row) and
// the line graph along one grid line (Detail).
#include <cstdlib>

#include "data/host.h"
#include "data/profile_state.h"
#include "data/tables.h"
#include "platform/numbers.h"
#include "plot/profile_plot.h"
#include "view/gra_writers.h"

namespace {

const QString &zeroMaximum() {
  static const QString reason = QStringLiteral("スカラーの最大値が0です。");
  return reason;
}

// A profile line position of the window, checked to lie inside the node table.
int checkedPosition(int position) {
  if (position < 1 || position > kMaxNodes)
    GraFail(QStringLiteral("プロファイルの位置が範囲外です。"));
  return position;
}

// The red grid line along i line i, then the black profile with S as an x offset.
void columnProfile(GraStream &gra, const GraValues &values, const NodeArray &S, int i, double f,
                   GraProgress *pointProgress) {
  gra.attributes(GraWidth::Thin);
  gra.colour(255, 0, 0);
  gra.moveTo(GraNodePoint(values, i, cur_y_start));
  for (int j = cur_y_start + 1; j <= cur_y_end; ++j) gra.lineTo(GraNodePoint(values, i, j));

  gra.attributes(GraWidth::Medium);
  gra.colour(0, 0, 0);
  for (int j = cur_y_start; j <= cur_y_end; ++j) {
    const GraPoint p = GraGridPoint(values, grid_x[i][j] + S[i][j] * f, grid_y[i][j]);
    if (j == cur_y_start)
      gra.moveTo(p);
    else
      gra.lineTo(p);
    if (pointProgress) pointProgress->stepIt();
  }
}

// The crossing line in light grey: along j line j, or along i line i.
void greyRowLine(GraStream &gra, const GraValues &values, int j) {
  gra.attributes(GraWidth::Thin);
  gra.colour(192, 192, 192);
  gra.moveTo(GraNodePoint(values, cur_x_start, j));
  for (int i = cur_x_start + 1; i <= cur_x_end; ++i) gra.lineTo(GraNodePoint(values, i, j));
}

void greyColumnLine(GraStream &gra, const GraValues &values, int i) {
  gra.attributes(GraWidth::Thin);
  gra.colour(192, 192, 192);
  gra.moveTo(GraNodePoint(values, i, cur_y_start));
  for (int j = cur_y_start + 1; j <= cur_y_end; ++j) gra.lineTo(GraNodePoint(values, i, j));
}

// The graph stands on the lower-left corner (x_min, y_min) of the shown range, as on the
// screen: its foot is the page row of y_min, its left edge the page column of x_min.
GraPoint detailCorner(const GraValues &values) { return GraGridPoint(values, x_min, y_min); }

// A pair of short scale ticks at page row y, left and right of the graph.
void tickPair(GraStream &gra, const GraValues &values, const GraPoint &corner, std::int64_t e8,
              std::int64_t y) {
  gra.line({corner.x - 5 * e8, y}, {corner.x - 3 * e8, y});
  gra.line({values.gra_width - 5 * e8, y}, {values.gra_width - 3 * e8, y});
}

// Ticks from the zero row Yb up to the top of the graph, the span cut into 9 parts.
void upperTicks(GraStream &gra, const GraValues &values, const GraPoint &corner, std::int64_t e8,
                std::int64_t Yb) {
  const std::int64_t top = values.gra_height - corner.y;
  tickPair(gra, values, corner, e8, top);
  GraProgress progress(9, 1);
  std::int64_t a = Yb;
  for (int s = 1; s <= 9; ++s) {
    a = a - (a - top) / (10 - s);
    tickPair(gra, values, corner, e8, a);
    progress.stepIt();
  }
}

// Ticks from the foot of the graph up to the zero row Yb, the span cut into 10 parts.
void lowerTicks(GraStream &gra, const GraValues &values, const GraPoint &corner, std::int64_t e8,
                std::int64_t Yb) {
  tickPair(gra, values, corner, e8, corner.y);
  GraProgress progress(9, 1);
  std::int64_t f = corner.y;
  for (int s = 0; s <= 9; ++s) {
    f = f - (f - Yb) / (10 - s);
    tickPair(gra, values, corner, e8, f);
    progress.stepIt();
  }
}

}  // namespace

void GraKEpsilon(GraStream &gra, GraValues &values, const ViewInfo &view) {
  (void)view;
  const int g = Host().trackBarPosition(TrackBar::XGridStep);
  const int Lf = Host().trackBarPosition(TrackBar::VectorLength);
  const NodeArray &S = ScalarData[GraDataSlot()].S;
  const double Smax = ArrayMax(S);
  const double f = GraDivide(differ_max, Smax, zeroMaximum()) * Lf * 0.04;

  GraProgress progress(cur_x_end, g);
  for (int c = cur_x_start; c <= cur_x_end; ++c) {
    const int i = c + (c - cur_x_start) * g;
    if (i > cur_x_end) break;
    columnProfile(gra, values, S, i, f, nullptr);
    progress.stepIt();
  }
  gra.flush();
}

void GraColumn(GraStream &gra, GraValues &values, const ViewInfo &view) {
  const int Lf = Host().trackBarPosition(TrackBar::VectorLength);
  const NodeArray &S = ScalarData[GraDataSlot()].S;
  const int i = checkedPosition(view.XPos);
  const double Smax = ArrayMax(S);
  const double f = GraDivide(differ_max, Smax, zeroMaximum()) * Lf * 0.1;
  {
    GraProgress progress(cur_y_end, 1);
    columnProfile(gra, values, S, i, f, &progress);
  }
  if (view.Y_Axis) greyRowLine(gra, values, checkedPosition(view.YPos));
  gra.flush();
}

void GraRow(GraStream &gra, GraValues &values, const ViewInfo &view) {
  const int Lf = Host().trackBarPosition(TrackBar::VectorLength);
  const NodeArray &S = ScalarData[GraDataSlot()].S;
  const int j = checkedPosition(view.YPos);
  const double Smax = ArrayMax(S);
  const double f = GraDivide(differ_max, Smax, zeroMaximum()) * Lf * 0.04;
  {
    GraProgress progress(cur_x_end, 1);
    gra.attributes(GraWidth::Thin);
    gra.colour(255, 0, 0);
    gra.moveTo(GraNodePoint(values, cur_x_start, j));
    for (int i = cur_x_start + 1; i <= cur_x_end; ++i) gra.lineTo(GraNodePoint(values, i, j));

    gra.attributes(GraWidth::Medium);
    gra.colour(0, 0, 0);
    for (int i = cur_x_start; i <= cur_x_end; ++i) {
      const GraPoint p = GraGridPoint(values, grid_x[i][j], grid_y[i][j] + S[i][j] * f);
      if (i == cur_x_start)
        gra.moveTo(p);
      else
        gra.lineTo(p);
      progress.stepIt();
    }
  }
  if (view.Y_Axis) greyColumnLine(gra, values, checkedPosition(view.XPos));
  gra.flush();
}

void GraDetail(GraStream &gra, GraValues &values, const ViewInfo &view) {
  const NodeArray &S = ScalarData[GraDataSlot()].S;
  const bool alongI = view.Detail_Axis;  // the i line XPos; else the j line YPos
  const int i0 = checkedPosition(view.XPos);
  const int j0 = checkedPosition(view.YPos);
  const int first = alongI ? cur_y_start : cur_x_start;
  const int last = alongI ? cur_y_end : cur_x_end;
  auto valueAt = [&](int k) { return alongI ? S[i0][k] : S[k][j0]; };
  const GraPoint corner = detailCorner(values);
  // Horizontal page position of node k of the line: along an i line its y laid out from the
  // graph's left edge, along a j line the node's own page column.
  auto pageX = [&](int k) -> std::int64_t {
    if (alongI) return pas::Round((grid_y[i0][k] - y_min) * values.gra_scale_xy) + corner.x;
    return pas::Round(grid_x[k][j0] * values.gra_scale_x) + values.gra_offset_x;
  };

  if (view.Y_Scale) values.gra_height = GraGrownHeight(values.gra_height, {kGraDetailScaleGrowth});
  const double H = static_cast<double>(values.gra_height);
  const double Smax = ArrayMax(S);
  const double Smin = ArrayMin(S);

  const QString constant = QStringLiteral("縦軸の最大値と最小値が等しいです。");
  double Dmax = 0;
  double Dmin = 0;
  double sS = 0;
  const double p = Smax * Smin;
  if (view.Auto_Scale) {
    Dmax = -1e38;
    Dmin = 1e38;
    for (int k = first; k <= last; ++k) {
      if (valueAt(k) > Dmax) Dmax = valueAt(k);
      if (valueAt(k) < Dmin) Dmin = valueAt(k);
    }
    sS = GraDivide(2.0 * corner.y - H, Dmax - Dmin, constant);
  } else {
    if (p > 0 && Smin > 0) {
      Dmax = Smax;
      Dmin = 0;
    } else if (p > 0) {
      Dmax = 0;
      Dmin = Smin;
    } else {
      Dmax = Smax;
      Dmin = Smin;
    }
    sS = GraDivide(2.0 * corner.y - H, Dmax - Dmin, constant) * view.length * 0.04;
  }
  // The chart's extent is shared with the screen's Detail profile, whose marker readout
  // shows the last one computed.
  axis_max = Dmax;
  axis_min = Dmin;
  auto pageY = [&](double v) -> std::int64_t { return corner.y - pas::Round((v - Dmin) * sS); };
  draw_magni = Host().trackBarPosition(TrackBar::Magnification);

  {
    GraProgress progress(last, 1);
    if (view.Detail_Point) {
      gra.attributes(GraWidth::Thin);
      gra.colour(255, 0, 0);
      for (int k = first; k <= last; ++k) {
        const GraPoint mark{pageX(k), pageY(valueAt(k))};
        gra.circle(mark, values.gra_mark_small);
        if (valueAt(k) == Smax) gra.circle(mark, values.gra_mark_large);
      }
    }
    gra.attributes(GraWidth::Medium);
    gra.colour(0, 0, 0);
    gra.moveTo({pageX(first), pageY(valueAt(first))});
    for (int k = first; k <= last; ++k) {
      gra.lineTo({pageX(k), pageY(valueAt(k))});
      progress.stepIt();
    }
  }

  // The zero line: the level of the value 0, or the foot of the graph when it scales itself.
  const std::int64_t e8 = corner.x / 8;
  const std::int64_t Yb = view.Auto_Scale ? corner.y : corner.y + pas::Round(Dmin * sS);
  gra.attributes(GraWidth::Thin);
  gra.colour(0, 0, 255);
  gra.line({corner.x - values.gra_mark_small, Yb},
           {values.gra_width - corner.x + values.gra_mark_small, Yb});

  if (view.Y_Scale) {
    gra.attributes(GraWidth::Thin);
    gra.colour(0, 0, 255);
    tickPair(gra, values, corner, e8, Yb);
    if (view.Auto_Scale) {
      upperTicks(gra, values, corner, e8, Yb);
    } else {
      if (p < 0 || Dmin >= 0) upperTicks(gra, values, corner, e8, Yb);
      if (p < 0 || Dmin <= 0) lowerTicks(gra, values, corner, e8, Yb);
    }
    gra.colour(0, 0, 0);
    gra.font(QStringLiteral("Times"));
    // The label height comes out negative (a character-cell height, as on the screen);
    // Ngraph takes only a size of 0 or more, so the file carries its magnitude.
    const std::int64_t half = (values.gra_height - corner.y) / 2;
    gra.fontHeight(std::abs(pas::Trunc(-2.0 * half * 1000 / 72)));
    gra.moveTo({corner.x - 5 * e8, corner.y + half});
    gra.text(pas::Format7(Dmin));
    gra.moveTo({corner.x - 5 * e8, half});
    gra.text(pas::Format7(Dmax));
  }

  if (view.Y_Axis) {
    gra.attributes(GraWidth::Thin);
    gra.colour(192, 192, 192);
    const std::int64_t X = alongI ? pageX(j0) : pageX(i0);
    gra.line({X, corner.y}, {X, pas::Round((H - corner.y) - view.magni * 0.04)});
  }
  gra.flush();
}
