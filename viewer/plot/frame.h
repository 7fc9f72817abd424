#pragma once
// The frame of a plot window: the size of its bitmap and the linear mapping from grid
// coordinates to pixels that fits the shown index range into the bitmap with a fixed margin;
// and the pieces that several plot kinds share: the outline of the shown range and the colour
// bar below colour plots. Everything works on the active window through the global working
// values (cur_x_start..cur_y_end, the map_* values, current_active_window).
#include <QImage>
#include <QPoint>
#include <cmath>
#include <cstdint>
#include <functional>

#include "data/tables.h"
#include "platform/canvas.h"
#include "plot/colour_ramp.h"

// A new white plot bitmap of width × height pixels; no picture (a null image) when either is
// not positive. More than kMaxPlotPixels pixels, as an aspect ratio typed into the ratio dialog
// can ask for, or a bitmap that cannot be allocated throws PlatformError, which the general
// error report shows: the redraw stops there instead of leaving an empty window without a word
// or exhausting the memory.
constexpr qint64 kMaxPlotPixels = qint64{1} << 28;
QImage NewPlotBitmap(int width, int height);
// The height of a picture extended for the colour bar.
int ColourBarHeight(int height);

// Empties the picture. The next frame computation creates a white bitmap of its size.
void ClearPlot(Canvas &canvas);

// Frame in normal mode: draw_magni from the magnification bar, the extents of the shown range,
// the window's ratio (unless fixed), a bitmap 500 · magnification % wide, the mapping with a
// 5 % margin at the left and at the bottom, saved into the window's ViewInfo entry, and six
// diagnostic lines in Memo2. Throws ArithmeticError when the range has no x or no y extent.
// An empty picture becomes a white W × H bitmap; a picture that is there is kept, so that an
// overlay can be drawn over it after recomputing the frame.
void ComputeFrame(QImage &image);

// Frame in video mode: a fixed 640 × 480 bitmap, the range true to scale in 80 % of each
// dimension; the window's ratio is neither used nor changed and no diagnostics are written.
void ComputeVideoFrame(QImage &image);

// The outline of the shown range along its four boundary grid lines, black, 3 pixels wide.
// For a closed grid shown whole (closed_grid_show, full i range) the two i ends, which are
// the cut through the flow field, are left out.
void DrawAreaOutline(Canvas &canvas);

// The colour bar of coloured contour lines and of the colour fill. The bitmap is first made
// 1.2 times as high (unless extendBitmap is false: the colour fill in video mode), then the
// picture is replaced by a new white bitmap of that size carrying the ramp as its palette, on
// which n + 1 cells are drawn between 85 % and 90 % of the height; cell k has the palette
// index cellColour(k). Everything drawn earlier in the redraw is gone afterwards. (A view that
// begins with the bar got its frame's picture at the bar's height, still white: that picture
// is kept.)
void StartColourBar(Canvas &canvas, int cellCount, const std::function<int(int)> &cellColour,
                    RampKind ramp = RampKind::Colour, bool extendBitmap = true);

namespace frame_detail {
// GridPixel of a point the inline path leaves: a product that is not finite or not below
// 2^30, or a pixel beyond the integer range. Raises the error of such a point.
QPoint CheckedGridPixel(double x, double y);

// The nearest integer of |value| < 2^51, halves to even, as numbers::Round: the sum with
// 1.5 · 2^52 has no bits below the units, so it is rounded to an integer (to even on a half, in
// the rounding mode the program keeps), and taking 1.5 · 2^52 away again is exact.
inline double RoundHalfEven(double value) {
  constexpr double kShift = 6755399441055744.0;  // 1.5 · 2^52
  return (value + kShift) - kShift;
}
}  // namespace frame_detail

// The mapping of the active window: pixel column = Round(x · map_scale_x) + map_offset_x,
// pixel row = map_offset_y − Round(y · map_scale_y), rounding halves to even.
// Throws ArithmeticError for a product that is not finite or beyond the integer range, and for
// a pixel beyond the integer range.
// Inline: every node of a drawing is mapped, and every end of an arrow's lines.
inline QPoint GridPixel(double x, double y) {
  const double columnProduct = x * map_scale_x;
  const double rowProduct = y * map_scale_y;
  if (std::fabs(columnProduct) < 0x1p30 && std::fabs(rowProduct) < 0x1p30) {  // and not NaN
    const std::int64_t column =
        static_cast<std::int64_t>(frame_detail::RoundHalfEven(columnProduct)) + map_offset_x;
    const std::int64_t row =
        map_offset_y - static_cast<std::int64_t>(frame_detail::RoundHalfEven(rowProduct));
    // In the integer range when 2^31 more is in 0 .. 2^32 − 1.
    if (static_cast<std::uint64_t>(column + 0x80000000) <= 0xFFFFFFFFu &&
        static_cast<std::uint64_t>(row + 0x80000000) <= 0xFFFFFFFFu)
      return QPoint(static_cast<int>(column), static_cast<int>(row));
  }
  return frame_detail::CheckedGridPixel(x, y);
}
// The pixel of node (i, j), positions 1..150.
inline QPoint NodePixel(int i, int j) {
  return GridPixel(grid_x[static_cast<size_t>(i)][static_cast<size_t>(j)],
                   grid_y[static_cast<size_t>(i)][static_cast<size_t>(j)]);
}

// The pixels of the nodes of the shown range, mapped once per drawing, for routines that
// visit a node more than once. A node whose mapping fails is mapped again when it is used, so
// that the error is raised at the same point of the drawing as without the table. Nodes
// outside the range mapped are mapped on the spot. Large: keep one instance per routine in
// static storage.
class NodePixelTable {
 public:
  // Maps cur_x_start..cur_x_end × cur_y_start..cur_y_end with the current mapping.
  void map();
  QPoint at(int i, int j) const {
    if (i < iFirst_ || i > iLast_ || j < jFirst_ || j > jLast_ || failed_[i][j])
      return NodePixel(i, j);
    return pixels_[i][j];
  }

 private:
  int iFirst_ = 1, iLast_ = 0, jFirst_ = 1, jLast_ = 0;
  std::array<std::array<QPoint, kMaxNodes + 1>, kMaxNodes + 1> pixels_;
  std::array<std::array<bool, kMaxNodes + 1>, kMaxNodes + 1> failed_{};
};
