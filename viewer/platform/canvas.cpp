#include "platform/canvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <tuple>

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

void Canvas::endPainter() const { painter_.reset(); }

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

namespace {
// A segment of a polyline between two pixel centres.
struct Segment {
  QPoint from, to;
  bool operator<(const Segment &o) const {
    return std::make_tuple(from.x(), from.y(), to.x(), to.y()) <
           std::make_tuple(o.from.x(), o.from.y(), o.to.x(), o.to.y());
  }
  bool operator==(const Segment &o) const { return from == o.from && to == o.to; }
};

// Whether the segment from `run.from` to `run.to` and the one that follows it from `run.to`
// to `to` lie on one row or one column and point the same way, so that one segment from
// `run.from` to `to` covers both with their round ends.
bool continuesStraight(const Segment &run, QPoint to) {
  const QPoint a = run.from, b = run.to;
  if (a.y() == b.y() && b.y() == to.y())
    return (a.x() < b.x() && b.x() < to.x()) || (a.x() > b.x() && b.x() > to.x());
  if (a.x() == b.x() && b.x() == to.x())
    return (a.y() < b.y() && b.y() < to.y()) || (a.y() > b.y() && b.y() > to.y());
  return false;
}
}  // namespace

void Canvas::polylines(const Polylines &lines) {
  const std::vector<QPoint> &points = lines.points;
  const auto end = [&lines, &points](std::size_t k) {
    return k + 1 < lines.starts.size() ? lines.starts[k + 1] : points.size();
  };
  const bool atOnce = penStyle_ != PenStyle::Clear && penWidth_ > 1 &&
                      (penMode_ == PenMode::Copy || penMode_ == PenMode::Mask);
  if (!atOnce) {
    for (std::size_t k = 0; k < lines.starts.size(); ++k) {
      const QPoint first = points[lines.starts[k]];
      moveTo(first.x(), first.y());
      for (std::size_t n = lines.starts[k] + 1; n < end(k); ++n)
        lineTo(points[n].x(), points[n].y());
    }
    return;
  }
  // In these modes a pixel drawn twice comes out as drawn once, and every segment has the
  // same pen: the picture is the union of the segments' round-capped strokes, whatever their
  // order. So straight runs along a row or a column are drawn as one segment, a segment
  // drawn before is not drawn again, and the rest go to the painter together.
  std::vector<Segment> segments;
  std::vector<QPoint> dots;
  for (std::size_t k = 0; k < lines.starts.size(); ++k) {
    moveTo(points[lines.starts[k]].x(), points[lines.starts[k]].y());
    bool inRun = false;
    for (std::size_t n = lines.starts[k] + 1; n < end(k); ++n) {
      const QPoint to = points[n];
      if (sink_) sink_->line(pos_, to, vectorPen());
      if (to == pos_) {
        dots.push_back(to);
      } else if (inRun && continuesStraight(segments.back(), to)) {
        segments.back().to = to;
      } else {
        segments.push_back(Segment{pos_, to});
        inRun = true;
      }
      pos_ = to;
    }
  }
  // Repeated segments are found in a sorted index; the strokes keep the order of the
  // outline, so that the lines the painter takes together lie close to one another.
  std::vector<std::size_t> order(segments.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(), [&segments](std::size_t a, std::size_t b) {
    return segments[a] < segments[b] || (segments[a] == segments[b] && a < b);
  });
  std::vector<bool> repeated(segments.size(), false);
  for (std::size_t k = 1; k < order.size(); ++k)
    if (segments[order[k]] == segments[order[k - 1]]) repeated[order[k]] = true;
  std::vector<QLineF> strokes;
  strokes.reserve(segments.size());
  for (std::size_t k = 0; k < segments.size(); ++k)
    if (!repeated[k])
      strokes.emplace_back(segments[k].from.x() + 0.5, segments[k].from.y() + 0.5,
                           segments[k].to.x() + 0.5, segments[k].to.y() + 0.5);
  if (!strokes.empty()) widePainter().drawLines(strokes.data(), static_cast<int>(strokes.size()));
  // Lines of no length are round dots, each drawn once.
  const auto byPosition = [](QPoint a, QPoint b) {
    return a.y() < b.y() || (a.y() == b.y() && a.x() < b.x());
  };
  std::sort(dots.begin(), dots.end(), byPosition);
  dots.erase(std::unique(dots.begin(), dots.end()), dots.end());
  for (const QPoint dot : dots) wideLine(dot.x(), dot.y(), dot.x(), dot.y());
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

// A solid one-pixel line whose ends both lie inside the picture, so that every pixel between
// them does too: the pixels of Canvas::thinLine's Bresenham steps, without a check per pixel.
// Along the longer axis that walk steps every time, and it steps along the shorter one when
// twice the error before the step reaches that axis's bound; so the walk is counted along
// the longer axis and the end test of both coordinates falls away.
template <PenMode Mode>
void solidLineInside(QRgb *bits, qsizetype stride, int x0, int y0, int x1, int y1, QRgb src) {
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
  QRgb *p = bits + stride * y0 + x0;
  // Copied implicitly: which of the values the body uses depends on Mode.
  const auto pixel = [=, &p] {
#if defined(__GNUC__)
    // An address, not a pointer into the picture: a prefetch never faults, also beyond it.
    if (Mode != PenMode::Copy)
      __builtin_prefetch(
          reinterpret_cast<const void *>(reinterpret_cast<std::uintptr_t>(p) + ahead), 1);
#endif
    mixPixel<Mode>(p, src);
  };
  if (alongX) {
    for (int n = along; n > 0; --n) {
      pixel();
      if (2 * err <= ax) {
        err += ax - ay;
        p += diagonal;
      } else {
        err -= ay;
        p += sx;
      }
    }
  } else {
    for (int n = along; n > 0; --n) {
      pixel();
      if (2 * err >= -ay) {
        err += ax - ay;
        p += diagonal;
      } else {
        err += ax;
        p += stepY;
      }
    }
  }
}

void solidLineInside(PenMode mode, QRgb *bits, qsizetype stride, int x0, int y0, int x1, int y1,
                     QRgb src) {
  switch (mode) {
    case PenMode::Copy:
      solidLineInside<PenMode::Copy>(bits, stride, x0, y0, x1, y1, src);
      break;
    case PenMode::Mask:
      solidLineInside<PenMode::Mask>(bits, stride, x0, y0, x1, y1, src);
      break;
    case PenMode::Xor:
      solidLineInside<PenMode::Xor>(bits, stride, x0, y0, x1, y1, src);
      break;
    case PenMode::NotXor:
      solidLineInside<PenMode::NotXor>(bits, stride, x0, y0, x1, y1, src);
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
  if (painter_) endPainter();
  // The bits are fetched once per line: per pixel they would cost a detach check each time.
  QRgb *bits = reinterpret_cast<QRgb *>(image_.bits());
  const qsizetype stride = image_.bytesPerLine() / 4;
  const int w = image_.width(), h = image_.height();
  const bool patterned = penStyle_ != PenStyle::Solid;
  if (!patterned && x0 >= 0 && y0 >= 0 && x0 < w && y0 < h && x1 >= 0 && y1 >= 0 && x1 < w &&
      y1 < h) {
    const QRgb src = penColor_ & 0x00FFFFFFu;
    solidLineInside(penMode_, bits, stride, x0, y0, x1, y1, src);
    return;
  }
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

void Canvas::wideLine(int x0, int y0, int x1, int y1) {
  if (x0 == x1 && y0 == y1) {
    // A zero-length wide line is a round dot of the pen's width, centred on the point.
    const double r = penWidth_ / 2.0;
    const int reach = penWidth_ / 2;
    for (int dy = -reach; dy <= reach; ++dy)
      for (int dx = -reach; dx <= reach; ++dx)
        if (dx * dx + dy * dy <= r * r) plot(x0 + dx, y0 + dy);
    return;
  }
  widePainter().drawLine(QPointF(x0 + 0.5, y0 + 0.5), QPointF(x1 + 0.5, y1 + 0.5));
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

void Canvas::setUpShapePainter(QPainter &painter) const {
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
}

void Canvas::polygon(const QVector<QPoint> &points) {
  endPainter();
  if (points.isEmpty()) return;
  if (sink_) {
    const VectorPen pen = vectorPen();
    sink_->polygon(points, &pen, brushStyle_ == BrushStyle::Solid ? &brushColor_ : nullptr);
  }
  QPainter painter(&image_);
  setUpShapePainter(painter);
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
  setUpShapePainter(painter);
  painter.drawEllipse(QRect(left, top, right - left - 1, bottom - top - 1));
}

void Canvas::fillRect(int left, int top, int right, int bottom) {
  endPainter();
  if (sink_) sink_->fillRect(left, top, right, bottom, brushColor_);
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, image_.width());
  bottom = std::min(bottom, image_.height());
  if (left >= right || top >= bottom) return;
  for (int y = top; y < bottom; ++y) {
    QRgb *row = reinterpret_cast<QRgb *>(image_.scanLine(y));
    std::fill(row + left, row + right, brushColor_);
  }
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
