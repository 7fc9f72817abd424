#include "plot/frame.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "data/host.h"
#include "data/tables.h"
#include "platform/errors.h"
#include "platform/numbers.h"
#include "platform/picture_memory.h"
#include "plot/fill_geometry.h"
#include "plot/grid_geometry.h"

namespace {

constexpr QRgb kBlack = 0xFF000000u;
constexpr int kVideoWidth = 640;
constexpr int kVideoHeight = 480;

// The active window's entry. A window number outside the table (no entry matched the
// caption) gets a scratch entry, so that the frame never writes beyond the table.
ViewInfo &activeEntry() {
  if (current_active_window >= 0 && current_active_window <= kViewInfoCount)
    return ViewInfoTable[static_cast<size_t>(current_active_window)];
  static ViewInfo scratch;
  return scratch;
}

// The bitmap of the picture: an emptied picture becomes white W × H; a picture that is there
// stays, so that an overlay can be drawn over it after the frame has been recomputed. True when
// a new picture was made.
bool providePicture(QImage &image, int width, int height) {
  if (!image.isNull()) return false;
  image = NewPlotBitmap(width, height);
  return true;
}

// A view whose drawing begins with the colour bar (the colour fill, coloured contour lines)
// gets its frame's picture at the bar's height at once: the bar takes that picture as it is,
// instead of making a second one white (64 MB and 77 MB at 800 %). The bits of that picture
// while nothing is drawn on it yet, and the frame's height the bar grows from.
struct BlankBarPicture {
  const uchar *bits = nullptr;
  int frameHeight = 0;
};
BlankBarPicture blankBarPicture;

bool opensWithColourBar(const ViewInfo &entry) {
  if (entry.FileType != FileType::Scalar) return false;
  return entry.ScalarViewType == ScalarViewType::Fill ||
         (entry.ScalarViewType == ScalarViewType::Contour && entry.Color);
}

struct Extents {
  double origin_x;
  double origin_y;
};

// Extremes of the grid over the shown range and the extents derived from them.
Extents computeExtents() {
  x_max = ArrayMax(grid_x);
  y_max = ArrayMax(grid_y);
  x_min = ArrayMin(grid_x);
  y_min = ArrayMin(grid_y);
  const Extents extents{-x_min, -y_min};
  differ_x = std::fabs(x_max - x_min);
  differ_y = std::fabs(y_max - y_min);
  differ_max = differ_x > differ_y ? differ_x : differ_y;
  return extents;
}

void saveMapping(ViewInfo &entry) {
  entry.map_scale_x = map_scale_x;
  entry.map_scale_xy = map_scale_xy;
  entry.map_scale_y = map_scale_y;
  entry.map_offset_x = map_offset_x;
  entry.map_offset_y = map_offset_y;
}

std::int32_t checkedPixel(std::int64_t value) {
  if (value < INT32_MIN || value > INT32_MAX) throw ArithmeticError("pixel out of integer range");
  return static_cast<std::int32_t>(value);
}

}  // namespace

int ColourBarHeight(int height) { return numbers::Round(height * 1.2); }

QImage NewPlotBitmap(int width, int height) {
  // A frame without width or height has no picture to draw on; nothing is shown.
  if (width <= 0 || height <= 0) return QImage();
  // The bits of the last emptied pictures serve again: a new bitmap of 4000 × 4000 pixels at
  // 800 % would otherwise cost the system 64 MB of fresh pages on every redraw.
  QImage image;
  if (qint64{width} * height <= kMaxPlotPixels)
    image = picture_memory::NewWhiteImage(width, height);
  if (image.isNull()) {
    throw PlatformError(QStringLiteral("図のビットマップ（%1 × %2 ドット）を作れません。"
                                       "縦横比か拡大率を小さくしてください。")
                            .arg(width)
                            .arg(height)
                            .toStdString());
  }
  return image;
}

void ClearPlot(Canvas &canvas) {
  // The bits serve the frame or colour bar that follows.
  picture_memory::GiveBack(canvas.image());
  canvas.pictureReplaced();
}

void ComputeFrame(QImage &image) {
  draw_magni = Host().trackBarPosition(TrackBar::Magnification);
  const Extents extents = computeExtents();

  ViewInfo &entry = activeEntry();
  if (!entry.ratio_set) entry.ratio = numbers::Divide(differ_y, differ_x);

  const int W = numbers::Round((draw_magni * 500) * 0.01);
  const int H = numbers::Round(((entry.ratio * 500) * draw_magni) * 0.01);
  const bool bar = opensWithColourBar(entry);
  const int pictureHeight = bar ? ColourBarHeight(H) : H;
  blankBarPicture = {};
  if (providePicture(image, W, pictureHeight) && bar) blankBarPicture = {image.constBits(), H};
  Host().fitActivePlotWindow(W, pictureHeight);

  map_scale_x = numbers::Divide(W * 0.9, differ_x);
  map_scale_y = numbers::Divide(H * 0.9, differ_y);
  map_scale_xy = numbers::Divide(W * 0.9, differ_y);
  map_offset_x = numbers::Round(extents.origin_x * map_scale_x + W * 0.05);
  map_offset_y = H - numbers::Round(extents.origin_y * map_scale_y + H * 0.05);
  saveMapping(entry);

  using numbers::FormatGeneral;
  Host().appendMemo(Memo::Memo2, QStringLiteral("Width=%1").arg(W));
  Host().appendMemo(Memo::Memo2, QStringLiteral("Height=%1").arg(H));
  Host().appendMemo(Memo::Memo2, QStringLiteral("differ_x=") + FormatGeneral(differ_x) +
                                     QStringLiteral(" differ_y=") + FormatGeneral(differ_y));
  Host().appendMemo(Memo::Memo2, QStringLiteral("origin_x=") + FormatGeneral(extents.origin_x) +
                                     QStringLiteral(" origin_y=") +
                                     FormatGeneral(extents.origin_y));
  Host().appendMemo(Memo::Memo2,
                    QStringLiteral("dx      =%1 dy      =%2").arg(map_offset_x).arg(map_offset_y));
  Host().appendMemo(Memo::Memo2, QStringLiteral("x_scale=") + FormatGeneral(map_scale_x) +
                                     QStringLiteral(" y_scale=") + FormatGeneral(map_scale_y));
}

void ComputeVideoFrame(QImage &image) {
  draw_magni = 100;
  const Extents extents = computeExtents();

  const int W = kVideoWidth;
  const int H = kVideoHeight;
  blankBarPicture = {};
  providePicture(image, W, H);
  Host().fitActivePlotWindow(W, H);

  // The range true to scale in a box of 80 % of each dimension, limited by whichever side
  // of the range is relatively longer.
  const double r = numbers::Divide(differ_y, differ_x);
  const double W8 = 0.8 * W;
  const double H8 = 0.8 * H;
  if (r > H8 / W8) {
    const double width = numbers::Divide(H8, r);
    map_scale_x = numbers::Divide(width, differ_x);
    map_scale_y = numbers::Divide(H8, differ_y);
    map_scale_xy = numbers::Divide(width, differ_y);
  } else {
    map_scale_x = numbers::Divide(W8, differ_x);
    map_scale_y = numbers::Divide(W8 * r, differ_y);
    map_scale_xy = numbers::Divide(W8, differ_y);
  }
  map_offset_x = numbers::Round(extents.origin_x * map_scale_x + W * 0.1);
  map_offset_y = H - numbers::Round(extents.origin_y * map_scale_y + H * 0.2);
  saveMapping(activeEntry());
}

QPoint frame_detail::CheckedGridPixel(double x, double y) {
  const std::int64_t column = std::int64_t{numbers::Round(x * map_scale_x)} + map_offset_x;
  const std::int64_t row = std::int64_t{map_offset_y} - numbers::Round(y * map_scale_y);
  return QPoint(checkedPixel(column), checkedPixel(row));
}

void NodePixelTable::map() {
  iFirst_ = cur_x_start < 1 ? 1 : cur_x_start;
  jFirst_ = cur_y_start < 1 ? 1 : cur_y_start;
  iLast_ = cur_x_end > kMaxNodes ? kMaxNodes : cur_x_end;
  jLast_ = cur_y_end > kMaxNodes ? kMaxNodes : cur_y_end;
  for (int i = iFirst_; i <= iLast_; ++i) {
    for (int j = jFirst_; j <= jLast_; ++j) {
      try {
        pixels_[i][j] = NodePixel(i, j);
        failed_[i][j] = false;
      } catch (const ArithmeticError &) {
        failed_[i][j] = true;
      }
    }
  }
}

void DrawAreaOutline(Canvas &canvas) {
  canvas.setPenColor(kBlack);
  canvas.setPenStyle(PenStyle::Solid);
  canvas.setPenWidth(3);
  canvas.setPenMode(PenMode::Copy);

  // The whole outline is handed to the canvas at once, which strokes its wide segments
  // together instead of one by one (where a closed grid's first and last i lines coincide,
  // their segments are drawn once).
  struct CanvasPath {
    Canvas::Polylines &lines;
    void moveTo(int i, int j) {
      const QPoint p = NodePixel(i, j);
      lines.moveTo(p.x(), p.y());
    }
    void lineTo(int i, int j) {
      const QPoint p = NodePixel(i, j);
      lines.lineTo(p.x(), p.y());
    }
  };
  Canvas::Polylines lines;
  try {
    WalkAreaOutline(CanvasPath{lines});
  } catch (...) {
    // A node that cannot be mapped ends the outline there: what came before it is drawn.
    canvas.polylines(lines);
    throw;
  }
  canvas.polylines(lines);
}

void StartColourBar(Canvas &canvas, int cellCount, const std::function<int(int)> &cellColour,
                    RampKind ramp, bool extendBitmap) {
  const int W = canvas.width();
  const bool blank = blankBarPicture.bits != nullptr &&
                     blankBarPicture.bits == canvas.image().constBits() && extendBitmap;
  const int below = blank ? blankBarPicture.frameHeight : canvas.height();
  blankBarPicture = {};
  // The mapping stays, so the plot keeps its place and the added height holds the bar.
  const int H = extendBitmap ? ColourBarHeight(below) : below;
  if (!blank) {
    // The picture drawn so far is not shown again: when the bar's picture has its size (the
    // colour fill in video mode), its bits serve the bar's. (A picture of another size stays
    // until the new one is made, which may fail; its bits then serve the next redraw's frame.)
    if (canvas.height() == H) picture_memory::GiveBack(canvas.image());
    QImage bar = NewPlotBitmap(W, H);
    if (extendBitmap) Host().fitActivePlotWindow(W, H);

    picture_memory::GiveBack(canvas.image());
    // Moved, not copied: a copy left behind would share the bits, and the first cell drawn
    // would then copy the whole picture.
    canvas.image() = std::move(bar);
    canvas.pictureReplaced();
  }
  canvas.setPalette(ColourRamp(ramp));
  canvas.setPenWidth(1);
  canvas.setPenStyle(PenStyle::Solid);
  canvas.setPenMode(PenMode::Copy);
  canvas.setBrushStyle(BrushStyle::Solid);

  for (int k = 0; k <= cellCount; ++k) {
    const BarCell cell = ColourBarCell(W, H, cellCount, k);
    const int colour = cellColour(k);
    canvas.setBrushIndex(colour);
    canvas.setPenIndex(colour);
    canvas.rectangle(static_cast<int>(cell.left), static_cast<int>(cell.top),
                     static_cast<int>(cell.right), static_cast<int>(cell.bottom));
  }
}
