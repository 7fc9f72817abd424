/*
 * Works out the profile plots as plain coordinates and draws nothing. For the offset kinds a
 * caller takes a factor from ProfileOffsetFactor and passes it to IProfile or JProfile, which pair
 * the grid line with its displaced copy. ComputeDetailChart settles the vertical extent first,
 * turns it into rows per data unit, and then places points, zero row and marker in the frame's
 * units. The working range and the grid tables are globals and must be set beforehand.
 */
#include "plot/profile_geometry.h"

#include <cmath>
#include <stdexcept>

#include "platform/errors.h"
#include "platform/numbers.h"

double ProfileOffsetFactor(const NodeArray &S, double widthFactor, int lengthPercent) {
  const double Smax = ArrayMax(S);
  // With Smax = 2, differ_max = 10, lengthPercent = 50 and widthFactor = 0.04 the factor is 10, so
  // the node holding 2 moves by 20. A negative Smax gives a negative factor, which still displaces
  // negative values towards + x or + y.
  const double factor = Smax == 0 ? 0 : differ_max / Smax * lengthPercent * widthFactor;
  if (Smax == 0 || !std::isfinite(factor)) throw ArithmeticError("スカラーの最大値が0です。");
  return factor;
}

GridPolyline ILine(int i) {
  GridPolyline line;
  for (int j = cur_y_start; j <= cur_y_end; ++j) line.push_back({grid_x[i][j], grid_y[i][j]});
  return line;
}

GridPolyline JLine(int j) {
  GridPolyline line;
  for (int i = cur_x_start; i <= cur_x_end; ++i) line.push_back({grid_x[i][j], grid_y[i][j]});
  return line;
}

OffsetProfile IProfile(const NodeArray &S, int i, double offset) {
  OffsetProfile profile{ILine(i), {}};
  for (int j = cur_y_start; j <= cur_y_end; ++j)
    profile.profile.push_back({grid_x[i][j] + offset * S[i][j], grid_y[i][j]});
  return profile;
}

OffsetProfile JProfile(const NodeArray &S, int j, double offset) {
  OffsetProfile profile{JLine(j), {}};
  for (int i = cur_x_start; i <= cur_x_end; ++i)
    profile.profile.push_back({grid_x[i][j], grid_y[i][j] + offset * S[i][j]});
  return profile;
}

std::vector<int> FieldProfileLines(int gridStep) {
  std::vector<int> lines;
  for (int c = cur_x_start; c <= cur_x_end; ++c) {
    const int i = c + (c - cur_x_start) * gridStep;
    if (i > cur_x_end) break;
    lines.push_back(i);
  }
  return lines;
}

std::int64_t DetailColumn(const DetailFrame &frame, bool alongI, int i, int j) {
  if (alongI) return numbers::Round((grid_y[i][j] - frame.y_min) * frame.scaleXY) + frame.left;
  return numbers::Round(grid_x[i][j] * frame.scaleX) + frame.offsetX;
}

std::int64_t DetailMarkerTop(const DetailFrame &frame, int magni) {
  return numbers::Round(static_cast<double>(frame.height - frame.bottom) - magni * 0.04);
}

std::vector<std::int64_t> DetailUpperTickRows(std::int64_t zeroRow, std::int64_t top) {
  std::vector<std::int64_t> rows{top};
  std::int64_t y = zeroRow;
  for (int k = 1; k <= 9; ++k) {
    // Each step takes an equal share of the rows still left, so whole-number division builds up no
    // error: from 105 to 10 the steps are 10 four times, then 11 five times. The last divisor is
    // 1, which lands exactly on top.
    y -= (y - top) / (10 - k);
    rows.push_back(y);
  }
  return rows;
}

std::vector<std::int64_t> DetailLowerTickRows(std::int64_t zeroRow, std::int64_t bottom) {
  std::vector<std::int64_t> rows{bottom};
  std::int64_t y = bottom;
  for (int k = 0; k <= 9; ++k) {
    y -= (y - zeroRow) / (10 - k);
    rows.push_back(y);
  }
  return rows;
}

DetailTickPair DetailTickColumns(const DetailFrame &frame, std::int64_t tickUnit) {
  return {frame.left - 5 * tickUnit, frame.left - 3 * tickUnit, frame.width - 5 * tickUnit,
          frame.width - 3 * tickUnit};
}

namespace {

// The grid line of the chart: the i line i0 with j running, or the j line j0 with i running.
struct DetailLine {
  bool alongI;
  int i0;
  int j0;
  int first() const { return alongI ? cur_y_start : cur_x_start; }
  int last() const { return alongI ? cur_y_end : cur_x_end; }
  int iAt(int p) const { return alongI ? i0 : p; }
  int jAt(int p) const { return alongI ? p : j0; }
};

// The vertical extent in data units. With the automatic scale it is that of the line;
// otherwise that of the whole range, stretched to include 0.
void detailExtent(const ViewInfo &info, const NodeArray &S, const DetailLine &line,
                  DetailChart &chart) {
  if (info.Auto_Scale) {
    chart.axisMax = -1.0e38;
    chart.axisMin = 1.0e38;
    for (int p = line.first(); p <= line.last(); ++p) {
      const double s = S[line.iAt(p)][line.jAt(p)];
      if (s > chart.axisMax) chart.axisMax = s;
      if (s < chart.axisMin) chart.axisMin = s;
    }
    return;
  }
  // A positive product means that 0 lies outside Smin..Smax: 2..8 becomes 0..8 and -8..-2 becomes
  // -8..0, while -3..5 stays as it is.
  const double product = chart.Smax * chart.Smin;
  if (product > 0 && chart.Smin > 0) {
    chart.axisMax = chart.Smax;
    chart.axisMin = 0;
  } else if (product > 0) {
    chart.axisMax = 0;
    chart.axisMin = chart.Smin;
  } else {
    chart.axisMax = chart.Smax;
    chart.axisMin = chart.Smin;
  }
}

}  // namespace

DetailChart ComputeDetailChart(const ViewInfo &info, const NodeArray &S, const DetailFrame &frame) {
  const auto inside = [](int position) { return position >= 1 && position <= kMaxNodes; };
  // Both positions are tested although the line uses one of them, because the marker column below
  // reads node (XPos, YPos).
  if (!inside(info.XPos) || !inside(info.YPos))
    throw std::out_of_range("profile position outside the node tables");
  const DetailLine line{info.Detail_Axis, info.XPos, info.YPos};

  DetailChart chart;
  chart.Smax = ArrayMax(S);
  chart.Smin = ArrayMin(S);
  detailExtent(info, S, line, chart);

  // Output rows per data unit (a negative factor grows upwards from the bottom row). Without
  // the automatic scale the window's length setting stretches it: at 25 the extent fills the
  // chart.
  const double span = static_cast<double>(2 * frame.bottom - frame.height);
  // The margin below the chart is repeated above it: height 500 and bottom 450 leave 400 rows, and
  // an extent of 8 then gets 50 rows per unit.
  const double extent = chart.axisMax - chart.axisMin;
  if (extent == 0) throw ArithmeticError("縦軸の最大値と最小値が等しいです。");
  chart.rowsPerUnit = span / extent;
  if (!info.Auto_Scale) chart.rowsPerUnit = chart.rowsPerUnit * info.length * 0.04;
  // A tiny extent passes the test for 0 and can still overflow the division; a NaN stops here too,
  // before anything is rounded to rows.
  if (!std::isfinite(chart.rowsPerUnit))
    throw ArithmeticError("縦軸の最大値と最小値が等しいです。");

  for (int p = line.first(); p <= line.last(); ++p) {
    const int i = line.iAt(p), j = line.jAt(p);
    chart.points.push_back(
        {DetailColumn(frame, line.alongI, i, j),
         frame.bottom - numbers::Round((S[i][j] - chart.axisMin) * chart.rowsPerUnit),
         S[i][j] == chart.Smax});
  }

  // The row where the loop above puts S = 0: with axisMin = -3, 50 rows per unit and bottom 450 it
  // is 300.
  chart.zeroRow = info.Auto_Scale
                      ? frame.bottom
                      : numbers::Round(chart.axisMin * chart.rowsPerUnit) + frame.bottom;
  chart.tickUnit = frame.left / 8;
  const double product = chart.Smax * chart.Smin;
  chart.upperTicks = info.Auto_Scale || product < 0 || chart.axisMin >= 0;
  chart.lowerTicks = !info.Auto_Scale && (product < 0 || chart.axisMin <= 0);
  chart.markerColumn = DetailColumn(frame, line.alongI, info.XPos, info.YPos);
  chart.markerTop = DetailMarkerTop(frame, info.magni);
  return chart;
}
