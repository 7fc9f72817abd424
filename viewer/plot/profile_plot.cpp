/*
 * Draws the profiles of the active scalar window on a canvas and writes the values at the node
 * (XPos, YPos) to the status bar. The drawing functions check the working range, take coordinates
 * from the profile geometry and turn them into pen moves. The marker functions draw in
 * exclusive-or, so that one call shows a marker and an identical one removes it, and they leave
 * the pen black and in copy mode. DrawDetailProfile stores its extent in the globals axis_max and
 * axis_min, which the end labels and the Detail readouts take from there, so it has to run before
 * them.
 */
#include "plot/profile_plot.h"

#include <array>
#include <cstdlib>
#include <stdexcept>

#include "data/host.h"
#include "data/profile_state.h"
#include "data/tables.h"
#include "platform/numbers.h"
#include "plot/frame.h"
#include "plot/profile_geometry.h"
#include "plot/scalar_common.h"

namespace {

using scalar::kBlack;
using scalar::kBlue;
using scalar::kLightGrey;
using scalar::kRed;
using scalar::kWhite;

// The profile positions XPos and YPos must name nodes of the tables.
void CheckProfilePosition(const ViewInfo &info) {
  // The test is against the tables, not the working range: a position outside the shown range
  // passes, and its line is still drawn.
  const auto inside = [](int position) { return position >= 1 && position <= kMaxNodes; };
  if (!inside(info.XPos) || !inside(info.YPos))
    throw std::out_of_range("profile position outside the node tables");
}

double OffsetFactor(const NodeArray &S, double widthFactor) {
  // The slider value goes in as lengthPercent. An ArithmeticError for a largest value of 0 reaches
  // the caller before the pen is touched.
  return ProfileOffsetFactor(S, widthFactor, Host().trackBarPosition(TrackBar::VectorLength));
}

void SetProfilePen(Canvas &canvas) {
  // Sets neither colour nor mode: DrawOffsetProfile picks the colours, and the copy mode is what
  // the marker functions leave behind.
  canvas.setPenStyle(PenStyle::Solid);
  canvas.setPenWidth(1);
}

void MoveTo(Canvas &canvas, const QPoint &p) { canvas.moveTo(p.x(), p.y()); }
void LineTo(Canvas &canvas, const QPoint &p) { canvas.lineTo(p.x(), p.y()); }

QPoint PixelOf(const GridPoint &p) { return GridPixel(p.x, p.y); }

// A polyline node by node; perNode steps once for every node.
void DrawPolyline(Canvas &canvas, const GridPolyline &line, Progress *perNode = nullptr) {
  for (size_t k = 0; k < line.size(); ++k) {
    const QPoint p = PixelOf(line[k]);
    if (k == 0)
      MoveTo(canvas, p);
    else
      LineTo(canvas, p);
    if (perNode) perNode->step();
  }
}

// The red grid line, then the black profile.
void DrawOffsetProfile(Canvas &canvas, const OffsetProfile &profile, Progress *perNode) {
  // Red goes first so that the black profile covers it where the two coincide, as at nodes with S
  // = 0. The progress counter goes to the second polyline alone, which counts each node once.
  canvas.setPenColor(kRed);
  DrawPolyline(canvas, profile.line);
  canvas.setPenColor(kBlack);
  DrawPolyline(canvas, profile.profile, perNode);
}

void ShowReadout(const ReadoutTexts &texts) {
  for (int edit = 1; edit <= 7; ++edit)
    Host().setStatusText(edit, texts[static_cast<size_t>(edit - 1)]);
}

// ---- Detail chart ------------------------------------------------------------------------

// The frame of the Detail chart on the picture: the corner of the shown range and the
// screen mapping.
DetailFrame ScreenDetailFrame(const Canvas &canvas, const DetailChartCorner &corner) {
  DetailFrame frame;
  frame.width = canvas.width();
  // Copied at the time of the call, so a frame built before the canvas grows would keep the old
  // height.
  frame.height = canvas.height();
  frame.left = corner.left;
  frame.bottom = corner.bottom;
  frame.y_min = corner.y_min;
  frame.scaleX = map_scale_x;
  frame.offsetX = map_offset_x;
  frame.scaleXY = map_scale_xy;
  return frame;
}

int Pixel(std::int64_t value) { return static_cast<int>(value); }

// A tick at the left and one at the right of the chart, on one pixel row.
void DrawTickPair(Canvas &canvas, const DetailFrame &frame, std::int64_t row, int q) {
  const DetailTickPair ticks = DetailTickColumns(frame, q);
  canvas.moveTo(Pixel(ticks.leftFrom), Pixel(row));
  canvas.lineTo(Pixel(ticks.leftTo), Pixel(row));
  canvas.moveTo(Pixel(ticks.rightFrom), Pixel(row));
  canvas.lineTo(Pixel(ticks.rightTo), Pixel(row));
}

void DrawTickRows(Canvas &canvas, const DetailFrame &frame, const std::vector<std::int64_t> &rows,
                  int q) {
  for (std::int64_t row : rows) DrawTickPair(canvas, frame, row, q);
}

// The texts of the two extent ends sit left of the chart; their cell height follows the
// margin below the chart.
void DrawDetailEndValues(Canvas &canvas, const DetailChartCorner &corner, int q) {
  const int height = canvas.height();
  const int dy = corner.bottom;
  // The text scales with the margin: height 500 and bottom 420 give r = 10, and at 96 pixels per
  // inch a size of -26 and a cell height of 35. The minimum is written r rows below the bottom
  // row, the maximum r rows below the picture's top.
  const int r = (height - dy) / 8;
  const int ppi = scalar::kScreenPixelsPerInch;
  const int size = numbers::Trunc(-2.0 * r * ppi / 72);
  const int cellHeight = numbers::Round(std::abs(size) * ppi / 72.0);
  canvas.setPenColor(kBlack);
  canvas.setFont(scalar::PlotFontWithCellHeight(cellHeight));
  canvas.setFontColor(kBlack);
  canvas.setBrushColor(kWhite);
  canvas.setBrushStyle(BrushStyle::Solid);
  canvas.textOut(corner.left - 5 * q, dy + r, numbers::Format7(axis_min));
  canvas.textOut(corner.left - 5 * q, r, numbers::Format7(axis_max));
}

}  // namespace

// ---- Offset profiles ---------------------------------------------------------------------

void DrawAllProfiles(Canvas &canvas) {
  scalar::CheckWorkingRange();
  const NodeArray &S = scalar::ActiveScalar();
  const double offset = OffsetFactor(S, kFieldProfileWidth);
  const int gridStep = Host().trackBarPosition(TrackBar::XGridStep);
  SetProfilePen(canvas);
  Progress progress(cur_x_end - cur_x_start, gridStep);
  for (int i : FieldProfileLines(gridStep)) {
    // Progress counts whole lines here, so the polyline gets no counter of its own.
    DrawOffsetProfile(canvas, IProfile(S, i, offset), nullptr);
    progress.step();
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
    Progress progress(cur_y_end);
    DrawOffsetProfile(canvas, IProfile(S, info.XPos, offset), &progress);
    // The marker comes after the profile, since drawing over it in copy mode would change pixels
    // that the second exclusive-or has to restore.
    if (info.Y_Axis) ToggleRowMarker(canvas);
  }
  // Needed for a drawing without marker; with one, ToggleRowMarker has already written the same
  // texts.
  ShowProfileReadout();
}

void DrawRowProfile(Canvas &canvas) {
  scalar::CheckWorkingRange();
  const ViewInfo &info = scalar::ActiveViewInfo();
  CheckProfilePosition(info);
  const NodeArray &S = scalar::ActiveScalar();
  // Row profiles use the whole-field width: at slider 50 the largest value moves by 0.04 · 50 = 2
  // times differ_max, against 5 times for a Column profile.
  const double offset = OffsetFactor(S, kFieldProfileWidth);
  SetProfilePen(canvas);
  {
    Progress progress(cur_x_end);
    DrawOffsetProfile(canvas, JProfile(S, info.YPos, offset), &progress);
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
  // (p xor g) xor g gives p back, so removing the marker takes the same colour and the same
  // pixels. A caller moving it has to toggle it off before changing YPos, or the old line stays
  // and a second one appears.
  canvas.setPenMode(PenMode::Xor);
  DrawPolyline(canvas, JLine(info.YPos));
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
  // The i line crosses the Row profile at the node (XPos, YPos); here it is XPos that must be
  // unchanged between showing and removing.
  DrawPolyline(canvas, ILine(info.XPos));
  canvas.setPenColor(kBlack);
  canvas.setPenMode(PenMode::Copy);
  ShowProfileReadout();
}

ReadoutTexts ProfileReadoutTexts() {
  const ViewInfo &info = scalar::ActiveViewInfo();
  CheckProfilePosition(info);
  const int i = info.XPos, j = info.YPos;
  const VectorSlot &vectors = VectorData.at(static_cast<size_t>(data_slot));
  // Nodes are shown counted from 0 while the tables start at 1: table node (1, 1) reads i=0, j=0.
  return {QStringLiteral("i=") + QString::number(i - 1),
          QStringLiteral("j=") + QString::number(j - 1),
          QStringLiteral("grid_x=") + numbers::Format7(grid_x[i][j]),
          QStringLiteral("grid_y=") + numbers::Format7(grid_y[i][j]),
          QStringLiteral("Vx=") + numbers::Format7(vectors.Vx[i][j]),
          QStringLiteral("Vy=") + numbers::Format7(vectors.Vy[i][j]),
          QStringLiteral("S=") + numbers::Format7(scalar::ActiveScalar()[i][j])};
}

void ShowProfileReadout() { ShowReadout(ProfileReadoutTexts()); }

// ---- Detail chart ------------------------------------------------------------------------

DetailChartCorner ActiveDetailChartCorner() {
  DetailChartCorner corner;
  // The two minima may come from different nodes, so the corner need not be a node of the grid.
  corner.x_min = ArrayMin(grid_x);
  corner.y_min = ArrayMin(grid_y);
  const QPoint pixel = GridPixel(corner.x_min, corner.y_min);
  corner.left = pixel.x();
  corner.bottom = pixel.y();
  return corner;
}

void DrawUpperTicks(Canvas &canvas, const DetailChartCorner &corner, int y0, int q) {
  const DetailFrame frame = ScreenDetailFrame(canvas, corner);
  // The top row mirrors the margin below the chart: height 500 and bottom 420 put it at row 80.
  // The ticks take the pen colour the caller has set.
  DrawTickRows(canvas, frame, DetailUpperTickRows(y0, frame.height - frame.bottom), q);
}

void DrawLowerTicks(Canvas &canvas, const DetailChartCorner &corner, int y0, int q) {
  const DetailFrame frame = ScreenDetailFrame(canvas, corner);
  DrawTickRows(canvas, frame, DetailLowerTickRows(y0, frame.bottom), q);
}

ReadoutTexts DetailReadoutTexts(double Smax, double Smin) {
  const ViewInfo &info = scalar::ActiveViewInfo();
  CheckProfilePosition(info);
  const int i0 = info.XPos, j0 = info.YPos;
  return {QStringLiteral("i=") + QString::number(i0 - 1),
          QStringLiteral("j=") + QString::number(j0 - 1),
          QStringLiteral("縦大") + numbers::Format7(axis_max),
          QStringLiteral("縦小") + numbers::Format7(axis_min),
          QStringLiteral("S大") + numbers::Format7(Smax),
          QStringLiteral("S小") + numbers::Format7(Smin),
          QStringLiteral("S=") + numbers::Format7(scalar::ActiveScalar()[i0][j0])};
}

ReadoutTexts DetailMarkerReadoutTexts(double Smax, double Smin) {
  const ViewInfo &info = scalar::ActiveViewInfo();
  CheckProfilePosition(info);
  const int i0 = info.XPos, j0 = info.YPos;
  return {QStringLiteral("i=") + QString::number(i0 - 1),
          QStringLiteral("j=") + QString::number(j0 - 1),
          QStringLiteral("軸大=") + numbers::Format7(axis_max),
          QStringLiteral("軸小=") + numbers::Format7(axis_min),
          QStringLiteral("S大=") + numbers::Format7(Smax),
          QStringLiteral("S小") + numbers::Format7(Smin),
          QStringLiteral("S=") + numbers::Format7(scalar::ActiveScalar()[i0][j0])};
}

void ToggleDetailMarker(Canvas &canvas) {
  const ViewInfo &info = scalar::ActiveViewInfo();
  CheckProfilePosition(info);
  const DetailChartCorner corner = ActiveDetailChartCorner();
  const DetailFrame frame = ScreenDetailFrame(canvas, corner);
  // The same DetailColumn places the chart's points, so the marker runs exactly through the point
  // of its node.
  const int column = Pixel(DetailColumn(frame, info.Detail_Axis, info.XPos, info.YPos));
  const int dy = corner.bottom;
  canvas.setPenWidth(1);
  canvas.setPenStyle(PenStyle::Solid);
  canvas.setPenColor(kLightGrey);
  canvas.setPenMode(PenMode::Xor);
  canvas.moveTo(column, dy);
  // With height 500, bottom 420 and magni 100 the line ends at row 80 - 4 = 76. Height and magni
  // must be the same when it is removed.
  canvas.lineTo(column, Pixel(DetailMarkerTop(frame, info.magni)));
  canvas.setPenColor(kBlack);
  canvas.setPenMode(PenMode::Copy);
  const NodeArray &S = scalar::ActiveScalar();
  // Computed anew because the marker can be toggled without a chart at hand; the axis ends in the
  // readout come from the last Detail drawing.
  const double Smax = ArrayMax(S);
  const double Smin = ArrayMin(S);
  ShowReadout(DetailMarkerReadoutTexts(Smax, Smin));
}

void DrawDetailProfile(Canvas &canvas) {
  scalar::CheckWorkingRange();
  const ViewInfo &info = scalar::ActiveViewInfo();
  CheckProfilePosition(info);
  const NodeArray &S = scalar::ActiveScalar();

  // Room below the chart for the ticks.
  if (info.Y_Scale) scalar::ExtendPlotHeight(canvas, numbers::Round(canvas.height() * 1.05));
  const DetailChartCorner corner = ActiveDetailChartCorner();
  const DetailFrame frame = ScreenDetailFrame(canvas, corner);

  canvas.setPenColor(kBlack);
  canvas.setPenStyle(PenStyle::Solid);
  canvas.setPenWidth(1);
  const DetailChart chart = ComputeDetailChart(info, S, frame);
  // Stored after ComputeDetailChart has returned, so a throw there leaves the previous extent in
  // place.
  axis_max = chart.axisMax;
  axis_min = chart.axisMin;
  draw_magni = Host().trackBarPosition(TrackBar::Magnification);

  {
    Progress progress(info.Detail_Axis ? cur_y_end : cur_x_end);
    if (info.Detail_Point) {
      // Masked red circles: their white inside leaves the picture as it is, so a node holding
      // the largest value shows a second, larger circle around the first.
      canvas.setPenMode(PenMode::Mask);
      canvas.setPenColor(kRed);
      canvas.setBrushColor(kWhite);
      canvas.setBrushStyle(BrushStyle::Solid);
      for (const DetailPoint &p : chart.points) {
        const int x = Pixel(p.x), y = Pixel(p.y);
        canvas.ellipse(x - 3, y - 3, x + 3, y + 3);
        if (p.largest) canvas.ellipse(x - 5, y - 5, x + 5, y + 5);
      }
    }
    // Set with or without circles, since the connecting line must not be drawn in the mask mode.
    canvas.setPenMode(PenMode::Copy);
    canvas.setPenColor(kBlack);
    // Needs at least one node along the line. The loop's first lineTo ends where the pen already
    // stands.
    canvas.moveTo(Pixel(chart.points[0].x), Pixel(chart.points[0].y));
    for (const DetailPoint &p : chart.points) {
      canvas.lineTo(Pixel(p.x), Pixel(p.y));
      progress.step();
    }
  }

  const int q = static_cast<int>(chart.tickUnit);
  const int y0 = Pixel(chart.zeroRow);
  canvas.setPenColor(kBlue);
  // The line reaches 3 pixels past the chart on both sides: with left 80 and width 400 it runs
  // from 77 to 323. With the automatic scale it lies on the bottom row.
  canvas.moveTo(corner.left - 3, y0);
  canvas.lineTo(canvas.width() - corner.left + 3, y0);
  canvas.setPenColor(kBlack);

  if (info.Y_Scale) {
    canvas.setPenColor(kBlue);
    // The upper tick rows start one step above y0, so the zero row gets its own pair here.
    DrawTickPair(canvas, frame, y0, q);
    if (chart.upperTicks) DrawUpperTicks(canvas, corner, y0, q);
    if (chart.lowerTicks) DrawLowerTicks(canvas, corner, y0, q);
  }

  DrawDetailEndValues(canvas, corner, q);

  // Drawn last for the exclusive-or; ToggleDetailMarker writes its own readout, which the one
  // below would overwrite.
  if (info.Y_Axis) {
    ToggleDetailMarker(canvas);
    return;
  }
  ShowReadout(DetailReadoutTexts(chart.Smax, chart.Smin));
}
