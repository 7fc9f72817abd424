#include "platform/canvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "platform/picture_memory.h"
#include "platform/vector_sink.h"

namespace {
// Dash and dot patterns of a one-pixel pen, in pixels on / off.
constexpr int kDashOn = 18, kDashOff = 6;
constexpr int kDotOn = 3, kDotOff = 3;

QPainter::CompositionMode compositionFor(PenMode mode) {
  switch (mode) {
    case PenMode::Copy:
      return QPainter::CompositionMode_SourceOver;
    case PenMode::Mask:
      return QPainter::RasterOp_SourceAndDestination;
    case PenMode::Xor:
      return QPainter::RasterOp_SourceXorDestination;
    case PenMode::NotXor:
      return QPainter::RasterOp_NotSourceXorDestination;
  }
  return QPainter::CompositionMode_SourceOver;
}
}  // namespace

Canvas::Canvas(QImage &image) : image_(image), sink_(VectorCapture::current()) {
  if (image_.format() != QImage::Format_RGB32)
    image_ = image_.convertToFormat(QImage::Format_RGB32);
  font_ = PlotFont(9);
}

Canvas::~Canvas() { endPainter(); }

void Canvas::pictureReplaced() {
  if (sink_) sink_->restart();
}

VectorPen Canvas::vectorPen() const { return VectorPen{penColor_, penWidth_, penStyle_, penMode_}; }

void Canvas::endPainter() const {
  painter_.reset();
  if (!queued_.empty()) drawQueuedLines();
}

void Canvas::endLineBatch() {
  batching_ = false;
  if (!queued_.empty()) drawQueuedLines();
}

QRgb Canvas::paletteColor(int index) const {
  if (index < 0) index = 0;
  if (index > 255) index = 255;
  return palette_[static_cast<size_t>(index)];
}

void Canvas::moveTo(int x, int y) {
  pos_ = QPoint(x, y);
  if (sink_) sink_->move(pos_);
  patternStep_ = 0;
}

void Canvas::lineTo(int x, int y) {
  if (sink_) sink_->line(pos_, QPoint(x, y), vectorPen());
  // Dashes and dots belong to one-pixel pens: a wider pen draws solid at its width, whatever
  // its style.
  if (penStyle_ != PenStyle::Clear) {
    if (penWidth_ <= 1)
      thinLine(pos_.x(), pos_.y(), x, y);
    else
      wideLine(pos_.x(), pos_.y(), x, y);
  }
  pos_ = QPoint(x, y);
}

bool Canvas::patternOn() {
  int on = 1, off = 0;
  if (penStyle_ == PenStyle::Dash) {
    on = kDashOn;
    off = kDashOff;
  } else if (penStyle_ == PenStyle::Dot) {
    on = kDotOn;
    off = kDotOff;
  } else
    return true;
  bool drawn = patternStep_ < on;
  patternStep_ = (patternStep_ + 1) % (on + off);
  return drawn;
}

void Canvas::plot(int x, int y) {
  endPainter();
  if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) return;
  plotInto(reinterpret_cast<QRgb *>(image_.bits()), image_.bytesPerLine() / 4, x, y);
}

namespace {
// One pixel of a one-pixel pen: the pen's colour combined with the pixel in the pen's mode.
template <PenMode Mode>
inline void mixPixel(QRgb *p, QRgb src) {
  const QRgb dst = *p & 0x00FFFFFFu;
  QRgb out = src;
  if (Mode == PenMode::Mask) out = src & dst;
  if (Mode == PenMode::Xor) out = src ^ dst;
  if (Mode == PenMode::NotXor) out = ~(src ^ dst) & 0x00FFFFFFu;
  *p = out | 0xFF000000u;
}

template <>
inline void mixPixel<PenMode::Copy>(QRgb *p, QRgb src) {
  *p = src | 0xFF000000u;  // the pixel under the pen is not read
}

// Pixels along a line fetched ahead of the pen, and the shortest line that fetches ahead.
constexpr int kPrefetchAhead = 32;
constexpr int kPrefetchFrom = 8;

// Pictures from this many pixels on draw the lines of a batch in bands (a picture at 800 % is
// 16 million); smaller ones draw them at once. Lines kept at most before they are drawn.
constexpr qint64 kBatchPixels = qint64{1} << 22;
constexpr std::size_t kBatchLines = std::size_t{1} << 16;
constexpr int kBatchBands = 16;

// A solid one-pixel line whose ends both lie inside the picture, so that every pixel between
// them does too: the pixels of Canvas::thinLine's Bresenham steps, without a check per pixel,
// those in rows top..bottom-1 only when Banded.
// Along the longer axis that walk steps every time, and it steps along the shorter one when
// twice the error before the step reaches that axis's bound; so the walk is counted along
// the longer axis and the end test of both coordinates falls away.
template <PenMode Mode, bool Banded>
void solidLineInside(QRgb *bits, qsizetype stride, int x0, int y0, int x1, int y1, QRgb src,
                     int top = 0, int bottom = 0) {
  const int ax = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const int ay = std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  const qsizetype stepY = sy * stride;
  const bool alongX = ax >= ay;
  const int along = alongX ? ax : ay;
  // Modes that read the picture wait for every pixel of a steep line at 800 % (16 KB rows)
  // to come from memory; the pixel that far along the line is fetched ahead. A short line
  // ends before a fetch could help. (Copy only writes, which the processor does not wait for.)
  const std::uintptr_t ahead =
      Mode == PenMode::Copy || along < kPrefetchFrom
          ? 0
          : static_cast<std::uintptr_t>(qsizetype{kPrefetchAhead} *
                                        (sx * qsizetype{ax} + stepY * qsizetype{ay}) / along *
                                        qsizetype{sizeof(QRgb)});
  const qsizetype diagonal = sx + stepY;
  int err = ax - ay;
  int y = y0;
  QRgb *p = bits + stride * y0 + x0;
  // False once a banded walk has left its band for good.
  // Copied implicitly: which of the values the body uses depends on Mode and Banded.
  const auto pixel = [=, &p, &y] {
    if (Banded) {
      if (y < top || y >= bottom) return !(sy > 0 ? y >= bottom : y < top);
    }
#if defined(__GNUC__)
    // An address, not a pointer into the picture: a prefetch never faults, also beyond it.
    if (Mode != PenMode::Copy)
      __builtin_prefetch(
          reinterpret_cast<const void *>(reinterpret_cast<std::uintptr_t>(p) + ahead), 1);
#endif
    mixPixel<Mode>(p, src);
    return true;
  };
  if (alongX) {
    for (int n = along; n > 0; --n) {
      if (!pixel()) return;
      if (2 * err <= ax) {
        err += ax - ay;
        p += diagonal;
        y += sy;
      } else {
        err -= ay;
        p += sx;
      }
    }
  } else {
    for (int n = along; n > 0; --n) {
      if (!pixel()) return;
      if (2 * err >= -ay) {
        err += ax - ay;
        p += diagonal;
      } else {
        err += ax;
        p += stepY;
      }
      y += sy;
    }
  }
}

template <bool Banded>
void solidLineInside(PenMode mode, QRgb *bits, qsizetype stride, int x0, int y0, int x1, int y1,
                     QRgb src, int top = 0, int bottom = 0) {
  switch (mode) {
    case PenMode::Copy:
      solidLineInside<PenMode::Copy, Banded>(bits, stride, x0, y0, x1, y1, src, top, bottom);
      break;
    case PenMode::Mask:
      solidLineInside<PenMode::Mask, Banded>(bits, stride, x0, y0, x1, y1, src, top, bottom);
      break;
    case PenMode::Xor:
      solidLineInside<PenMode::Xor, Banded>(bits, stride, x0, y0, x1, y1, src, top, bottom);
      break;
    case PenMode::NotXor:
      solidLineInside<PenMode::NotXor, Banded>(bits, stride, x0, y0, x1, y1, src, top, bottom);
      break;
  }
}
}  // namespace

void Canvas::plotInto(QRgb *bits, qsizetype stride, int x, int y) {
  QRgb *p = bits + stride * y + x;
  const QRgb src = penColor_ & 0x00FFFFFFu;
  switch (penMode_) {
    case PenMode::Copy:
      mixPixel<PenMode::Copy>(p, src);
      break;
    case PenMode::Mask:
      mixPixel<PenMode::Mask>(p, src);
      break;
    case PenMode::Xor:
      mixPixel<PenMode::Xor>(p, src);
      break;
    case PenMode::NotXor:
      mixPixel<PenMode::NotXor>(p, src);
      break;
  }
}

// Bresenham from (x0, y0) towards (x1, y1); the end point itself is not drawn.
void Canvas::thinLine(int x0, int y0, int x1, int y1) {
  // A line of no length draws no pixel (grids at 100 % have many).
  if (x0 == x1 && y0 == y1) return;
  if (painter_) endPainter();  // (no line is queued while the painter is open)
  const int w = image_.width(), h = image_.height();
  const bool patterned = penStyle_ != PenStyle::Solid;
  if (!patterned && x0 >= 0 && y0 >= 0 && x0 < w && y0 < h && x1 >= 0 && y1 >= 0 && x1 < w &&
      y1 < h) {
    const QRgb src = penColor_ & 0x00FFFFFFu;
    if (batching_ && qint64{w} * h >= kBatchPixels) {
      queued_.push_back(QueuedLine{x0, y0, x1, y1, src, penMode_});
      if (queued_.size() >= kBatchLines) drawQueuedLines();
      return;
    }
    if (!queued_.empty()) drawQueuedLines();
    // The bits are fetched once per line: per pixel they would cost a detach check each time.
    QRgb *bits = reinterpret_cast<QRgb *>(image_.bits());
    solidLineInside<false>(penMode_, bits, image_.bytesPerLine() / 4, x0, y0, x1, y1, src);
    return;
  }
  if (!queued_.empty()) drawQueuedLines();
  QRgb *bits = reinterpret_cast<QRgb *>(image_.bits());
  const qsizetype stride = image_.bytesPerLine() / 4;
  const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  int x = x0, y = y0;
  while (!(x == x1 && y == y1)) {
    if ((!patterned || patternOn()) && x >= 0 && y >= 0 && x < w && y < h)
      plotInto(bits, stride, x, y);
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

// The queued lines of a batch, band by band: each band takes every line that reaches it, in
// order, and draws its pixels in the band's rows, so every pixel sees the lines in order.
void Canvas::drawQueuedLines() const {
  std::vector<QueuedLine> lines;
  lines.swap(queued_);
  QRgb *bits = reinterpret_cast<QRgb *>(image_.bits());
  const qsizetype stride = image_.bytesPerLine() / 4;
  picture_memory::ShareRows(
      image_.height(), kBatchBands, [&lines, bits, stride](int top, int bottom) {
        for (const QueuedLine &l : lines) {
          if (std::max(l.y0, l.y1) < top || std::min(l.y0, l.y1) >= bottom) continue;
          solidLineInside<true>(l.mode, bits, stride, l.x0, l.y0, l.x1, l.y1, l.src, top, bottom);
        }
      });
  lines.clear();
  queued_.swap(lines);  // the room stays for the next lines
}

void Canvas::wideLine(int x0, int y0, int x1, int y1) {
  if (!queued_.empty()) drawQueuedLines();  // before the painter draws over them
  if (x0 == x1 && y0 == y1) {
    // A zero-length wide line is a round dot of the pen's width, centred on the point.
    const double r = penWidth_ / 2.0;
    const int reach = penWidth_ / 2;
    for (int dy = -reach; dy <= reach; ++dy)
      for (int dx = -reach; dx <= reach; ++dx)
        if (dx * dx + dy * dy <= r * r) plot(x0 + dx, y0 + dy);
    return;
  }
  if (stampWideLine(x0, y0, x1, y1)) return;
  widePainter().drawLine(QPointF(x0 + 0.5, y0 + 0.5), QPointF(x1 + 0.5, y1 + 0.5));
}

namespace {
// The pixels a wide line covers, relative to its start, as the painter covers them. The
// painter's coverage of a line depends on its run and pen alone, not on where it lies, so a
// short line drawn once on a scratch bitmap serves every later line of that run and width
// (outlines and thick contour lines repeat a few short runs over and over).
constexpr int kStampReach = 48;  // longest run, in pixels along x and along y
constexpr int kStampMaxWidth = 31;
constexpr std::size_t kStampCacheLimit = 4096;

struct StampKey {
  int dx, dy, width;
  bool operator==(const StampKey &o) const { return dx == o.dx && dy == o.dy && width == o.width; }
};
struct StampKeyHash {
  std::size_t operator()(const StampKey &k) const {
    return std::hash<int>()((k.dx * 131 + k.dy) * 64 + k.width);
  }
};

const std::vector<QPoint> &lineStamp(int dx, int dy, int width) {
  static std::unordered_map<StampKey, std::vector<QPoint>, StampKeyHash> stamps;
  const StampKey key{dx, dy, width};
  const auto found = stamps.find(key);
  if (found != stamps.end()) return found->second;
  if (stamps.size() >= kStampCacheLimit) stamps.clear();
  const int margin = width + 4;
  const int size = 2 * (kStampReach + margin) + 1;
  const int origin = kStampReach + margin;
  QImage scratch(size, size, QImage::Format_RGB32);
  scratch.fill(0xFFFFFFFFu);
  {
    QPainter painter(&scratch);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    QPen pen{QColor(0xFF000000u)};
    pen.setWidth(width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.drawLine(QPointF(origin + 0.5, origin + 0.5),
                     QPointF(origin + dx + 0.5, origin + dy + 0.5));
  }
  std::vector<QPoint> covered;
  for (int y = 0; y < size; ++y) {
    const QRgb *row = reinterpret_cast<const QRgb *>(scratch.constScanLine(y));
    for (int x = 0; x < size; ++x)
      if (row[x] != 0xFFFFFFFFu) covered.emplace_back(x - origin, y - origin);
  }
  return stamps.emplace(key, std::move(covered)).first->second;
}
}  // namespace

// A short wide line in copy mode well inside the picture is stamped from the pixels its run
// covers (see lineStamp); anything else is left to the painter.
bool Canvas::stampWideLine(int x0, int y0, int x1, int y1) {
  const int dx = x1 - x0, dy = y1 - y0;
  if (penMode_ != PenMode::Copy || penWidth_ > kStampMaxWidth || std::abs(dx) > kStampReach ||
      std::abs(dy) > kStampReach)
    return false;
  const int margin = penWidth_ + 4;
  const int w = image_.width(), h = image_.height();
  if (std::min(x0, x1) - margin < 0 || std::min(y0, y1) - margin < 0 ||
      std::max(x0, x1) + margin >= w || std::max(y0, y1) + margin >= h)
    return false;
  endPainter();
  QRgb *bits = reinterpret_cast<QRgb *>(image_.bits());
  const qsizetype stride = image_.bytesPerLine() / 4;
  const QRgb colour = penColor_ | 0xFF000000u;
  for (const QPoint &p : lineStamp(dx, dy, penWidth_))
    bits[stride * (y0 + p.y()) + x0 + p.x()] = colour;
  return true;
}

QPainter &Canvas::widePainter() {
  // A picture given new bits behind the canvas's back gets a new painter.
  if (painter_ && painterBits_ != image_.constBits()) endPainter();
  const bool samePen =
      painterColor_ == penColor_ && painterWidth_ == penWidth_ && painterMode_ == penMode_;
  if (painter_ && samePen) return *painter_;
  if (!painter_) {
    painter_ = std::make_unique<QPainter>(&image_);
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painterBits_ = image_.constBits();
  }
  painter_->setCompositionMode(compositionFor(penMode_));
  QPen pen{QColor(penColor_)};
  pen.setWidth(penWidth_);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  painter_->setPen(pen);
  painterColor_ = penColor_;
  painterWidth_ = penWidth_;
  painterMode_ = penMode_;
  return *painter_;
}

void Canvas::polygon(const QVector<QPoint> &points) {
  endPainter();
  if (points.isEmpty()) return;
  if (sink_) {
    const VectorPen pen = vectorPen();
    sink_->polygon(points, &pen, brushStyle_ == BrushStyle::Solid ? &brushColor_ : nullptr);
  }
  QPainter painter(&image_);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setCompositionMode(compositionFor(penMode_));
  if (penStyle_ == PenStyle::Clear)
    painter.setPen(Qt::NoPen);
  else
    painter.setPen(QPen(QColor(penColor_), penWidth_ <= 1 ? 0 : penWidth_));
  if (brushStyle_ == BrushStyle::Clear)
    painter.setBrush(Qt::NoBrush);
  else
    painter.setBrush(QColor(brushColor_));
  painter.drawPolygon(points.constData(), static_cast<int>(points.size()));
}

void Canvas::rectangle(int left, int top, int right, int bottom) {
  if (right <= left || bottom <= top) return;
  if (brushStyle_ == BrushStyle::Solid) fillRect(left, top, right, bottom);
  if (penStyle_ == PenStyle::Clear) return;
  moveTo(left, top);
  lineTo(right - 1, top);
  lineTo(right - 1, bottom - 1);
  lineTo(left, bottom - 1);
  lineTo(left, top);
}

void Canvas::ellipse(int left, int top, int right, int bottom) {
  endPainter();
  if (sink_) {
    const VectorPen pen = vectorPen();
    sink_->ellipse(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), &pen,
                   brushStyle_ == BrushStyle::Solid ? &brushColor_ : nullptr);
  }
  QPainter painter(&image_);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setCompositionMode(compositionFor(penMode_));
  if (penStyle_ == PenStyle::Clear)
    painter.setPen(Qt::NoPen);
  else
    painter.setPen(QPen(QColor(penColor_), penWidth_ <= 1 ? 0 : penWidth_));
  if (brushStyle_ == BrushStyle::Clear)
    painter.setBrush(Qt::NoBrush);
  else
    painter.setBrush(QColor(brushColor_));
  painter.drawEllipse(QRect(left, top, right - left - 1, bottom - top - 1));
}

void Canvas::fillRect(int left, int top, int right, int bottom) {
  endPainter();
  if (sink_) sink_->fillRect(left, top, right, bottom, brushColor_);
  // A text cell at 800 % is thousands of pixels wide and hundreds high.
  picture_memory::FillRect(image_, left, top, right, bottom, brushColor_);
}

void Canvas::textOut(int x, int y, const QString &text) {
  endPainter();
  QFontMetrics metrics(font_);
  if (brushStyle_ == BrushStyle::Solid)
    fillRect(x, y, x + metrics.horizontalAdvance(text), y + metrics.height());
  if (sink_) sink_->text(QPoint(x, y), text, font_, fontColor_);
  QPainter painter(&image_);
  painter.setRenderHint(QPainter::TextAntialiasing, false);
  painter.setFont(font_);
  painter.setPen(QColor(fontColor_));
  painter.drawText(x, y + metrics.ascent(), text);
}

int Canvas::textWidth(const QString &text) const {
  return QFontMetrics(font_).horizontalAdvance(text);
}

int Canvas::textHeight(const QString &) const { return QFontMetrics(font_).height(); }

void Canvas::setPixel(int x, int y, QRgb color) {
  endPainter();
  if (sink_) sink_->fillRect(x, y, x + 1, y + 1, color);
  if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) return;
  reinterpret_cast<QRgb *>(image_.scanLine(y))[x] = color | 0xFF000000u;
}

QRgb Canvas::pixel(int x, int y) const {
  endPainter();
  if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) return 0;
  return reinterpret_cast<const QRgb *>(image_.constScanLine(y))[x];
}

QFont PlotFont(int pointSize) {
  QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
  font.setPointSize(pointSize);
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

void RegisterFontSubstitutions() {
  QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"));
  QFont::insertSubstitution(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"));
  QFont::insertSubstitution(QStringLiteral("MS P Gothic"), QStringLiteral("IPAPGothic"));
}
