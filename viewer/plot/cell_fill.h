#pragma once
// Grid cells drawn straight into a 32-bit picture, pixel for pixel as QPainter::drawPolygon
// draws a four-cornered polygon with integer corners, without antialiasing, a solid opaque
// brush and a cosmetic solid opaque pen (width 0), in source-over mode: first the aliased fill
// (odd-even rule), then the 1-pixel outline along the closed path. The painter spends about
// 7000 instructions on a cell of a few pixels, mostly on setting up its general machinery;
// this does the same cell in about a thousand.
//
// The painter's rules, reproduced here with its fixed-point arithmetic:
// - fill: a row y takes part when the pixel centre y + 0.5 lies between an edge's ends; along
//   a row, each edge crosses at x (16.16 fixed point, slope truncated towards zero, stepped row
//   by row from the edge's upper end) and the span between two crossings covers the pixels
//   from floor(x_left + 0.5) up to but not including floor(x_right + 0.5);
// - outline: every side is stepped along its longer axis, one pixel per row (or column) from
//   the row of its first end up to but not including that of its last end, with the painter's
//   joins between one side and the next: a pixel already drawn by the side before is left out,
//   a gap at a corner is closed by one more pixel, and a side that turns back gets a half-pixel
//   cap.
// Cells near the picture's edge, where the painter clips lines before stepping them, are not
// covered: Fits() tells which cells are. These are the rules of Qt's raster engine (Qt 6.4);
// test_cell_fill compares every kind of cell with the painter itself, so that a Qt whose
// rules differ fails there first.
#include <QPoint>
#include <QRgb>
#include <QtGlobal>

namespace cellfill {

// The pixels of a Format_RGB32 picture.
struct Target {
  QRgb *bits = nullptr;
  qsizetype stride = 0;  // pixels from one row to the next
  int width = 0;
  int height = 0;
};

// The largest coordinate a corner may have: the fixed-point steps stay far from overflow.
constexpr int kLargestCoordinate = 16383;

// True when every corner lies at least one pixel inside the picture's border, so that nothing
// the cell covers reaches the border, where the painter would clip.
inline bool Fits(const Target &target, const QPoint (&corners)[4]) {
  const int right = target.width - 2 < kLargestCoordinate ? target.width - 2 : kLargestCoordinate;
  const int bottom =
      target.height - 2 < kLargestCoordinate ? target.height - 2 : kLargestCoordinate;
  for (const QPoint &corner : corners) {
    if (corner.x() < 1 || corner.y() < 1 || corner.x() > right || corner.y() > bottom) return false;
  }
  return true;
}

// Draws the cell as the painter would: brush colour inside, pen colour on the outline (both
// opaque). The cell must fit (Fits()).
void Draw(const Target &target, const QPoint (&corners)[4], QRgb brush, QRgb pen);

}  // namespace cellfill
