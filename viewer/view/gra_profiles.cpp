// Profiles of the GRA export: the scalar drawn beside its grid lines (K-e, Column, Row) and
// the line graph along one grid line (Detail).
#include <cstdlib>

#include "data/host.h"
#include "data/profile_state.h"
#include "data/tables.h"
#include "platform/numbers.h"
#include "plot/profile_geometry.h"
#include "plot/profile_plot.h"
#include "view/gra_writers.h"

namespace {

// A profile line position of the window, checked to lie inside the node table.
int checkedPosition(int position) {
  if (position < 1 || position > kMaxNodes)
    GraFail(QStringLiteral("プロファイルの位置が範囲外です。"));
  return position;
}

// A polyline as one M followed by T commands; perPoint steps once for every point.
void polyline(GraStream &gra, const GraValues &values, const GridPolyline &line,
              Progress *perPoint = nullptr) {
  for (size_t k = 0; k < line.size(); ++k) {
    const GraPoint p = GraGridPoint(values, line[k].x, line[k].y);
    if (k == 0)
      gra.moveTo(p);
    else
      gra.lineTo(p);
    if (perPoint) perPoint->step();
  }
}

// The red grid line, then the black profile.
void offsetProfile(GraStream &gra, const GraValues &values, const OffsetProfile &profile,
                   Progress *perPoint) {
  gra.attributes(GraWidth::Thin);
  gra.colour(255, 0, 0);
  polyline(gra, values, profile.line);
  gra.attributes(GraWidth::Medium);
  gra.colour(0, 0, 0);
  polyline(gra, values, profile.profile, perPoint);
}

// The crossing line in light grey.
void greyLine(GraStream &gra, const GraValues &values, const GridPolyline &line) {
  gra.attributes(GraWidth::Thin);
  gra.colour(192, 192, 192);
  polyline(gra, values, line);
}

double offsetFactor(const NodeArray &S, double widthFactor) {
  return ProfileOffsetFactor(S, widthFactor, Host().trackBarPosition(TrackBar::VectorLength));
}

// The frame of the Detail graph on the page: it stands on the lower-left corner
// (x_min, y_min) of the shown range, as on the screen.
DetailFrame pageDetailFrame(const GraValues &values) {
  const GraPoint corner = GraGridPoint(values, x_min, y_min);
  DetailFrame frame;
  frame.width = values.gra_width;
  frame.height = values.gra_height;
  frame.left = corner.x;
  frame.bottom = corner.y;
  frame.y_min = y_min;
  frame.scaleX = values.gra_scale_x;
  frame.offsetX = values.gra_offset_x;
  frame.scaleXY = values.gra_scale_xy;
  return frame;
}

// Tick pairs, left and right of the graph, one on each row; the progress steps for every
// pair after the first.
void tickRows(GraStream &gra, const DetailFrame &frame, std::int64_t e8,
              const std::vector<std::int64_t> &rows) {
  const DetailTickPair ticks = DetailTickColumns(frame, e8);
  Progress progress(9);
  for (size_t k = 0; k < rows.size(); ++k) {
    gra.line({ticks.leftFrom, rows[k]}, {ticks.leftTo, rows[k]});
    gra.line({ticks.rightFrom, rows[k]}, {ticks.rightTo, rows[k]});
    if (k > 0) progress.step();
  }
}

}  // namespace

void GraKEpsilon(GraStream &gra, GraValues &values, const ViewInfo &view) {
  (void)view;
  const int g = Host().trackBarPosition(TrackBar::XGridStep);
  const NodeArray &S = ScalarData[GraDataSlot()].S;
  const double f = offsetFactor(S, kFieldProfileWidth);

  Progress progress(cur_x_end, g);
  for (int i : FieldProfileLines(g)) {
    offsetProfile(gra, values, IProfile(S, i, f), nullptr);
    progress.step();
  }
  gra.flush();
}

namespace {

// The profile along one grid line, a progress step per point, with the grey line of the other
// position across it when the window shows it (`across` is asked for it only then).
template <typename Across>
void lineProfile(GraStream &gra, GraValues &values, const OffsetProfile &profile, int points,
                 bool marker, Across across) {
  {
    Progress progress(points);
    offsetProfile(gra, values, profile, &progress);
  }
  if (marker) greyLine(gra, values, across());
  gra.flush();
}

}  // namespace

void GraColumn(GraStream &gra, GraValues &values, const ViewInfo &view) {
  const NodeArray &S = ScalarData[GraDataSlot()].S;
  const int i = checkedPosition(view.XPos);
  lineProfile(gra, values, IProfile(S, i, offsetFactor(S, kColumnProfileWidth)), cur_y_end,
              view.Y_Axis, [&view] { return JLine(checkedPosition(view.YPos)); });
}

void GraRow(GraStream &gra, GraValues &values, const ViewInfo &view) {
  const NodeArray &S = ScalarData[GraDataSlot()].S;
  const int j = checkedPosition(view.YPos);
  lineProfile(gra, values, JProfile(S, j, offsetFactor(S, kFieldProfileWidth)), cur_x_end,
              view.Y_Axis, [&view] { return ILine(checkedPosition(view.XPos)); });
}

void GraDetail(GraStream &gra, GraValues &values, const ViewInfo &view) {
  const NodeArray &S = ScalarData[GraDataSlot()].S;
  checkedPosition(view.XPos);
  checkedPosition(view.YPos);

  GraGrowBelow(values, GraLayer::Detail, view);
  const DetailFrame frame = pageDetailFrame(values);
  const DetailChart chart = ComputeDetailChart(view, S, frame);
  // The chart's extent is shared with the screen's Detail profile, whose marker readout
  // shows the last one computed.
  axis_max = chart.axisMax;
  axis_min = chart.axisMin;
  draw_magni = Host().trackBarPosition(TrackBar::Magnification);

  {
    Progress progress(view.Detail_Axis ? cur_y_end : cur_x_end);
    if (view.Detail_Point) {
      gra.attributes(GraWidth::Thin);
      gra.colour(255, 0, 0);
      for (const DetailPoint &p : chart.points) {
        gra.circle({p.x, p.y}, values.gra_mark_small);
        if (p.largest) gra.circle({p.x, p.y}, values.gra_mark_large);
      }
    }
    gra.attributes(GraWidth::Medium);
    gra.colour(0, 0, 0);
    gra.moveTo({chart.points[0].x, chart.points[0].y});
    for (const DetailPoint &p : chart.points) {
      gra.lineTo({p.x, p.y});
      progress.step();
    }
  }

  const std::int64_t e8 = chart.tickUnit;
  const std::int64_t Yb = chart.zeroRow;
  gra.attributes(GraWidth::Thin);
  gra.colour(0, 0, 255);
  gra.line({frame.left - values.gra_mark_small, Yb},
           {values.gra_width - frame.left + values.gra_mark_small, Yb});

  if (view.Y_Scale) {
    gra.attributes(GraWidth::Thin);
    gra.colour(0, 0, 255);
    const DetailTickPair ticks = DetailTickColumns(frame, e8);
    gra.line({ticks.leftFrom, Yb}, {ticks.leftTo, Yb});
    gra.line({ticks.rightFrom, Yb}, {ticks.rightTo, Yb});
    if (chart.upperTicks)
      tickRows(gra, frame, e8, DetailUpperTickRows(Yb, frame.height - frame.bottom));
    if (chart.lowerTicks) tickRows(gra, frame, e8, DetailLowerTickRows(Yb, frame.bottom));
    gra.colour(0, 0, 0);
    gra.font(QStringLiteral("Times"));
    // The label height comes out negative (a character-cell height, as on the screen);
    // Ngraph takes only a size of 0 or more, so the file carries its magnitude.
    const std::int64_t half = (values.gra_height - frame.bottom) / 2;
    gra.fontHeight(std::abs(numbers::Trunc(-2.0 * half * 1000 / 72)));
    gra.moveTo({frame.left - 5 * e8, frame.bottom + half});
    gra.text(numbers::Format7(chart.axisMin));
    gra.moveTo({frame.left - 5 * e8, half});
    gra.text(numbers::Format7(chart.axisMax));
  }

  if (view.Y_Axis) {
    gra.attributes(GraWidth::Thin);
    gra.colour(192, 192, 192);
    gra.line({chart.markerColumn, frame.bottom}, {chart.markerColumn, chart.markerTop});
  }
  gra.flush();
}
