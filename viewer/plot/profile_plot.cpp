#include "plot/profile_plot.h"

#include <array>
#include <cstdlib>
#include <stdexcept>

#include "data/host.h"
#include "data/profile_state.h"
#include "data/tables.h"
#include "platform/numbers.h"
#include "plot/frame.h"
#include "plot/scalar_common.h"

namespace {

using scalar::kBlack;
using scalar::kBlue;
using scalar::kLightGrey;
using scalar::kRed;
using scalar::kWhite;

// Sideways width of the offset profiles: Column profiles are drawn two and a half times as
// wide as Row and whole-field profiles at the same settings.
constexpr double kFieldProfileWidth = 0.04;
constexpr double kColumnProfileWidth = 0.1;

// The profile positions XPos and YPos must name nodes of the tables.
void CheckProfilePosition(const ViewInfo &info) {
  const auto inside = [](int position) { return position >= 1 && position <= kMaxNodes; };
  if (!inside(info.XPos) || !inside(info.YPos))
    throw std::out_of_range("profile position outside the node tables");
}

// Grid units of displacement per unit of S: the node holding the largest value is moved by
// widthFactor · (length slider) · differ_max. A field whose largest value is 0 has no scale.
double OffsetFactor(const NodeArray &S, double widthFactor) {
  const double Smax = ArrayMax(S);
  const int lengthFactor = Host().trackBarPosition(TrackBar::VectorLength);
  return pas::Divide(differ_max, Smax) * lengthFactor * widthFactor;
}

void SetProfilePen(Canvas &canvas) {
  canvas.setPenStyle(PenStyle::Solid);
  canvas.setPenWidth(1);
}

void MoveTo(Canvas &canvas, const QPoint &p) { canvas.moveTo(p.x(), p.y()); }
void LineTo(Canvas &canvas, const QPoint &p) { canvas.lineTo(p.x(), p.y()); }

// The i line i over the j range.
void DrawILine(Canvas &canvas, int i) {
  MoveTo(canvas, NodePixel(i, cur_y_start));
  for (int j = cur_y_start + 1; j <= cur_y_end; ++j) LineTo(canvas, NodePixel(i, j));
}

// The j line j over the i range.
void DrawJLine(Canvas &canvas, int j) {
  MoveTo(canvas, NodePixel(cur_x_start, j));
  for (int i = cur_x_start + 1; i <= cur_x_end; ++i) LineTo(canvas, NodePixel(i, j));
}

// The profile along the i line i, each node displaced in +x by offset · S.
void DrawIProfile(Canvas &canvas, const NodeArray &S, int i, double offset,
                  scalar::Progress *perNode) {
  const auto displaced = [&](int j) {
    return GridPixel(grid_x[i][j] + offset * S[i][j], grid_y[i][j]);
  };
  MoveTo(canvas, displaced(cur_y_start));
  if (perNode) perNode->step();
  for (int j = cur_y_start + 1; j <= cur_y_end; ++j) {
    LineTo(canvas, displaced(j));
    if (perNode) perNode->step();
  }
}

// The profile along the j line j, each node displaced in +y by offset · S.
void DrawJProfile(Canvas &canvas, const NodeArray &S, int j, double offset,
                  scalar::Progress *perNode) {
  const auto displaced = [&](int i) {
    return GridPixel(grid_x[i][j], grid_y[i][j] + offset * S[i][j]);
  };
  MoveTo(canvas, displaced(cur_x_start));
  if (perNode) perNode->step();
  for (int i = cur_x_start + 1; i <= cur_x_end; ++i) {
    LineTo(canvas, displaced(i));
    if (perNode) perNode->step();
  }
}

void ShowReadout(const ReadoutTexts &texts) {
  for (int edit = 1; edit <= 7; ++edit)
    Host().setStatusText(edit, texts[static_cast<size_t>(edit - 1)]);
}

// ---- Detail chart ------------------------------------------------------------------------

// The grid line of the Detail chart: the i line XPos with j running (Detail_Axis), or the
// j line YPos with i running.
struct DetailLine {
  bool alongI;
  int i0;
  int j0;
  int first() const { return alongI ? cur_y_start : cur_x_start; }
  int last() const { return alongI ? cur_y_end : cur_x_end; }
  int iAt(int p) const { return alongI ? i0 : p; }
  int jAt(int p) const { return alongI ? p : j0; }
};

DetailLine ActiveDetailLine(const ViewInfo &info) {
  return {info.Detail_Axis, info.XPos, info.YPos};
}

// The chart's horizontal pixel of a node: along an i line its y coordinate is laid out
// horizontally from the chart's left column, along a j line the node keeps its own column.
int ChartColumn(const DetailChartCorner &corner, bool alongI, int i, int j) {
  if (alongI) return pas::Round((grid_y[i][j] - corner.y_min) * map_scale_xy) + corner.left;
  return pas::Round(grid_x[i][j] * map_scale_x) + map_offset_x;
}

// A tick at the left and one at the right of the chart, on one pixel row.
void DrawTickPair(Canvas &canvas, const DetailChartCorner &corner, int row, int q) {
  canvas.moveTo(corner.left - 5 * q, row);
  canvas.lineTo(corner.left - 3 * q, row);
  const int width = canvas.width();
  canvas.moveTo(width - 5 * q, row);
  canvas.lineTo(width - 3 * q, row);
}

// The chart's vertical extent in data units and pixels per data unit (a negative factor
// grows upwards from the bottom row). With the automatic scale the extent is that of the
// line; otherwise the extent of the whole range, stretched to include 0, scaled by the length
// slider of the window (at 25 the extent fills the chart).
double DetailScale(const ViewInfo &info, const NodeArray &S, const DetailLine &line, double Smax,
                   double Smin, int chartSpan) {
  if (info.Auto_Scale) {
    axis_max = -1.0e38;
    axis_min = 1.0e38;
    for (int p = line.first(); p <= line.last(); ++p) {
      const double s = S[line.iAt(p)][line.jAt(p)];
      if (s > axis_max) axis_max = s;
      if (s < axis_min) axis_min = s;
    }
    return pas::Divide(chartSpan, axis_max - axis_min);
  }
  const double product = Smax * Smin;
  if (product > 0 && Smin > 0) {
    axis_max = Smax;
    axis_min = 0;
  } else if (product > 0) {
    axis_max = 0;
    axis_min = Smin;
  } else {
    axis_max = Smax;
    axis_min = Smin;
  }
  return pas::Divide(chartSpan, axis_max - axis_min) * info.length * 0.04;
}

// The texts of the two extent ends sit left of the chart; their cell height follows the
// margin below the chart.
void DrawDetailEndValues(Canvas &canvas, const DetailChartCorner &corner, int q) {
  const int height = canvas.height();
  const int dy = corner.bottom;
  const int r = (height - dy) / 8;
  const int ppi = scalar::kScreenPixelsPerInch;
  const int size = pas::Trunc(-2.0 * r * ppi / 72);
  const int cellHeight = pas::Round(std::abs(size) * ppi / 72.0);
  canvas.setPenColor(kBlack);
  canvas.setFont(scalar::PlotFontWithCellHeight(cellHeight));
  canvas.setFontColor(kBlack);
  canvas.setBrushColor(kWhite);
  canvas.setBrushStyle(BrushStyle::Solid);
  canvas.textOut(corner.left - 5 * q, dy + r, pas::Format7(axis_min));
  canvas.textOut(corner.left - 5 * q, r, pas::Format7(axis_max));
}

}  // namespace

// ---- Offset profiles ---------------------------------------------------------------------

void DrawAllProfiles(Canvas &canvas) {
  scalar::CheckWorkingRange();
  const NodeArray &S = scalar::ActiveScalar();
  const double offset = OffsetFactor(S, kFieldProfileWidth);
  const int gridStep = Host().trackBarPosition(TrackBar::XGridStep);
  SetProfilePen(canvas);
  scalar::Progress progress(cur_x_end - cur_x_start);
  for (int c = cur_x_start; c <= cur_x_end; ++c) {
    // The drawn lines lie gridStep + 1 positions apart.
    const int i = c + (c - cur_x_start) * gridStep;
    if (i > cur_x_end) break;
    canvas.setPenColor(kRed);
    DrawILine(canvas, i);
    canvas.setPenColor(kBlack);
    DrawIProfile(canvas, S, i, offset, nullptr);
    progress.step(gridStep);
  }
}

void DrawColumnProfile(Canvas &canvas) {
  scalar::CheckWorkingRange();
  const ViewInfo &info = scalar::ActiveViewInfo();
  CheckProfilePosition(info);
  const NodeArray &S = scalar::ActiveScalar();
  const double offset = OffsetFactor(S, kColumnProfileWidth);
  SetProfilePen(canvas);
  {
    scalar::Progress progress(cur_y_end);
    canvas.setPenColor(kRed);
    DrawILine(canvas, info.XPos);
    canvas.setPenColor(kBlack);
    DrawIProfile(canvas, S, info.XPos, offset, &progress);
    if (info.Y_Axis) ToggleRowMarker(canvas);
  }
  ShowProfileReadout();
}

void DrawRowProfile(Canvas &canvas) {
  scalar::CheckWorkingRange();
  const ViewInfo &info = scalar::ActiveViewInfo();
  CheckProfilePosition(info);
  const NodeArray &S = scalar::ActiveScalar();
  const double offset = OffsetFactor(S, kFieldProfileWidth);
  SetProfilePen(canvas);
  {
    scalar::Progress progress(cur_x_end);
    canvas.setPenColor(kRed);
    DrawJLine(canvas, info.YPos);
    canvas.setPenColor(kBlack);
    DrawJProfile(canvas, S, info.YPos, offset, &progress);
    if (info.Y_Axis) ToggleColumnMarker(canvas);
  }
  ShowProfileReadout();
}

void ToggleRowMarker(Canvas &canvas) {
  const ViewInfo &info = scalar::ActiveViewInfo();
  CheckProfilePosition(info);
  canvas.setPenWidth(1);
  canvas.setPenStyle(PenStyle::Solid);
  canvas.setPenColor(kLightGrey);
  canvas.setPenMode(PenMode::Xor);
  DrawJLine(canvas, info.YPos);
  canvas.setPenColor(kBlack);
  canvas.setPenMode(PenMode::Copy);
  ShowProfileReadout();
}

void ToggleColumnMarker(Canvas &canvas) {
  const ViewInfo &info = scalar::ActiveViewInfo();
  CheckProfilePosition(info);
  canvas.setPenWidth(1);
  canvas.setPenStyle(PenStyle::Solid);
  canvas.setPenColor(kLightGrey);
  canvas.setPenMode(PenMode::Xor);
  DrawILine(canvas, info.XPos);
  canvas.setPenColor(kBlack);
  canvas.setPenMode(PenMode::Copy);
  ShowProfileReadout();
}

ReadoutTexts ProfileReadoutTexts() {
  const ViewInfo &info = scalar::ActiveViewInfo();
  CheckProfilePosition(info);
  const int i = info.XPos, j = info.YPos;
  const VectorSlot &vectors = VectorData.at(static_cast<size_t>(data_slot));
  return {QStringLiteral("i=") + QString::number(i - 1),
          QStringLiteral("j=") + QString::number(j - 1),
          QStringLiteral("grid_x=") + pas::Format7(grid_x[i][j]),
          QStringLiteral("grid_y=") + pas::Format7(grid_y[i][j]),
          QStringLiteral("Vx=") + pas::Format7(vectors.Vx[i][j]),
          QStringLiteral("Vy=") + pas::Format7(vectors.Vy[i][j]),
          QStringLiteral("S=") + pas::Format7(scalar::ActiveScalar()[i][j])};
}

void ShowProfileReadout() { ShowReadout(ProfileReadoutTexts()); }

// ---- Detail chart ------------------------------------------------------------------------

DetailChartCorner ActiveDetailChartCorner() {
  DetailChartCorner corner;
  corner.x_min = ArrayMin(grid_x);
  corner.y_min = ArrayMin(grid_y);
  const QPoint pixel = GridPixel(corner.x_min, corner.y_min);
  corner.left = pixel.x();
  corner.bottom = pixel.y();
  return corner;
}

void DrawUpperTicks(Canvas &canvas, const DetailChartCorner &corner, int y0, int q) {
  const int top = canvas.height() - corner.bottom;
  DrawTickPair(canvas, corner, top, q);
  int y = y0;
  for (int k = 1; k <= 9; ++k) {
    y -= (y - top) / (10 - k);
    DrawTickPair(canvas, corner, y, q);
  }
}

void DrawLowerTicks(Canvas &canvas, const DetailChartCorner &corner, int y0, int q) {
  DrawTickPair(canvas, corner, corner.bottom, q);
  int y = corner.bottom;
  for (int k = 0; k <= 9; ++k) {
    y -= (y - y0) / (10 - k);
    DrawTickPair(canvas, corner, y, q);
  }
}

ReadoutTexts DetailReadoutTexts(double Smax, double Smin) {
  const ViewInfo &info = scalar::ActiveViewInfo();
  CheckProfilePosition(info);
  const int i0 = info.XPos, j0 = info.YPos;
  return {QStringLiteral("i=") + QString::number(i0 - 1),
          QStringLiteral("j=") + QString::number(j0 - 1),
          QStringLiteral("縦大") + pas::Format7(axis_max),
          QStringLiteral("縦小") + pas::Format7(axis_min),
          QStringLiteral("S大") + pas::Format7(Smax),
          QStringLiteral("S小") + pas::Format7(Smin),
          QStringLiteral("S=") + pas::Format7(scalar::ActiveScalar()[i0][j0])};
}

ReadoutTexts DetailMarkerReadoutTexts(double Smax, double Smin) {
  const ViewInfo &info = scalar::ActiveViewInfo();
  CheckProfilePosition(info);
  const int i0 = info.XPos, j0 = info.YPos;
  return {QStringLiteral("i=") + QString::number(i0 - 1),
          QStringLiteral("j=") + QString::number(j0 - 1),
          QStringLiteral("軸大=") + pas::Format7(axis_max),
          QStringLiteral("軸小=") + pas::Format7(axis_min),
          QStringLiteral("S大=") + pas::Format7(Smax),
          QStringLiteral("S小") + pas::Format7(Smin),
          QStringLiteral("S=") + pas::Format7(scalar::ActiveScalar()[i0][j0])};
}

void ToggleDetailMarker(Canvas &canvas) {
  const ViewInfo &info = scalar::ActiveViewInfo();
  CheckProfilePosition(info);
  const DetailChartCorner corner = ActiveDetailChartCorner();
  const int column = ChartColumn(corner, info.Detail_Axis, info.XPos, info.YPos);
  const int dy = corner.bottom;
  canvas.setPenWidth(1);
  canvas.setPenStyle(PenStyle::Solid);
  canvas.setPenColor(kLightGrey);
  canvas.setPenMode(PenMode::Xor);
  canvas.moveTo(column, dy);
  canvas.lineTo(column, pas::Round((canvas.height() - dy) - info.magni * 0.04));
  canvas.setPenColor(kBlack);
  canvas.setPenMode(PenMode::Copy);
  const NodeArray &S = scalar::ActiveScalar();
  const double Smax = ArrayMax(S);
  const double Smin = ArrayMin(S);
  ShowReadout(DetailMarkerReadoutTexts(Smax, Smin));
}

void DrawDetailProfile(Canvas &canvas) {
  scalar::CheckWorkingRange();
  const ViewInfo &info = scalar::ActiveViewInfo();
  CheckProfilePosition(info);
  const NodeArray &S = scalar::ActiveScalar();
  const DetailLine line = ActiveDetailLine(info);

  // Room below the chart for the ticks.
  if (info.Y_Scale) scalar::ExtendPlotHeight(canvas, pas::Round(canvas.height() * 1.05));
  const int width = canvas.width();
  const int height = canvas.height();
  const DetailChartCorner corner = ActiveDetailChartCorner();
  const int dy = corner.bottom;

  canvas.setPenColor(kBlack);
  canvas.setPenStyle(PenStyle::Solid);
  canvas.setPenWidth(1);
  const double Smax = ArrayMax(S);
  const double Smin = ArrayMin(S);
  const double rowsPerUnit = DetailScale(info, S, line, Smax, Smin, 2 * dy - height);
  draw_magni = Host().trackBarPosition(TrackBar::Magnification);

  // Every node of the line mapped once, for the point marks and the polyline.
  std::array<QPoint, kMaxNodes + 1> points;
  int count = 0;
  for (int p = line.first(); p <= line.last(); ++p, ++count) {
    const int i = line.iAt(p), j = line.jAt(p);
    points[static_cast<size_t>(count)] =
        QPoint(ChartColumn(corner, line.alongI, i, j),
               dy - pas::Round((S[i][j] - axis_min) * rowsPerUnit));
  }

  {
    scalar::Progress progress(line.alongI ? cur_y_end : cur_x_end);
    if (info.Detail_Point) {
      // Masked red circles: their white inside leaves the picture as it is, so a node holding
      // the largest value shows a second, larger circle around the first.
      canvas.setPenMode(PenMode::Mask);
      canvas.setPenColor(kRed);
      canvas.setBrushColor(kWhite);
      canvas.setBrushStyle(BrushStyle::Solid);
      for (int k = 0; k < count; ++k) {
        const QPoint &p = points[static_cast<size_t>(k)];
        canvas.ellipse(p.x() - 3, p.y() - 3, p.x() + 3, p.y() + 3);
        if (S[line.iAt(line.first() + k)][line.jAt(line.first() + k)] == Smax)
          canvas.ellipse(p.x() - 5, p.y() - 5, p.x() + 5, p.y() + 5);
      }
    }
    canvas.setPenMode(PenMode::Copy);
    canvas.setPenColor(kBlack);
    MoveTo(canvas, points[0]);
    for (int k = 0; k < count; ++k) {
      LineTo(canvas, points[static_cast<size_t>(k)]);
      progress.step();
    }
  }

  // The zero line: the row of the value 0, or the bottom row with the automatic scale.
  const int q = corner.left / 8;
  const int y0 = info.Auto_Scale ? dy : pas::Round(axis_min * rowsPerUnit) + dy;
  canvas.setPenColor(kBlue);
  canvas.moveTo(corner.left - 3, y0);
  canvas.lineTo(width - corner.left + 3, y0);
  canvas.setPenColor(kBlack);

  if (info.Y_Scale) {
    canvas.setPenColor(kBlue);
    DrawTickPair(canvas, corner, y0, q);
    const double product = Smax * Smin;
    if (info.Auto_Scale) {
      DrawUpperTicks(canvas, corner, y0, q);
    } else {
      if (product < 0 || axis_min >= 0) DrawUpperTicks(canvas, corner, y0, q);
      if (product < 0 || axis_min <= 0) DrawLowerTicks(canvas, corner, y0, q);
    }
  }

  DrawDetailEndValues(canvas, corner, q);

  if (info.Y_Axis) {
    ToggleDetailMarker(canvas);
    return;
  }
  ShowReadout(DetailReadoutTexts(Smax, Smin));
}
