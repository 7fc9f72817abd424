#include "platform/vector_sink.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cstdlib>

namespace {

VectorSink *&installed() {
  static VectorSink *sink = nullptr;
  return sink;
}

constexpr QRgb kWhite = 0xFFFFFFu;

// What a pen or brush colour gives on white paper in its mode. A raster-op mode that leaves
// white as it is (a white mask, a black exclusive-or) draws nothing there: false.
bool colourOnWhite(QRgb colour, PenMode mode, QRgb *result) {
  const QRgb c = colour & 0x00FFFFFFu;
  QRgb out = c;
  switch (mode) {
    case PenMode::Copy:
      *result = c | 0xFF000000u;
      return true;
    case PenMode::Mask:
      out = c & kWhite;
      break;
    case PenMode::Xor:
      out = c ^ kWhite;
      break;
    case PenMode::NotXor:
      out = ~(c ^ kWhite) & kWhite;
      break;
  }
  *result = out | 0xFF000000u;
  return out != kWhite;
}

// The dash pattern of a one-pixel pen, in pixels on and off, as the canvas draws it.
QVector<qreal> dashPattern(PenStyle style) {
  if (style == PenStyle::Dash) return {18, 6};
  if (style == PenStyle::Dot) return {3, 3};
  return {};
}

QPen painterPen(const VectorPen &pen) {
  QPen out{QColor::fromRgb(pen.color)};
  if (pen.width <= 1) {
    out.setWidthF(1.0);
    out.setCapStyle(Qt::FlatCap);
    out.setJoinStyle(Qt::MiterJoin);
  } else {
    // Wide pens draw solid, with round ends, whatever their style.
    out.setWidthF(pen.width);
    out.setCapStyle(Qt::RoundCap);
    out.setJoinStyle(Qt::RoundJoin);
  }
  return out;
}

// A pixel's centre: lines and outlines run through the centres of the pixels they cover.
QPointF centre(QPoint p) { return QPointF(p.x() + 0.5, p.y() + 0.5); }

// A dashed or dotted one-pixel polyline as its dashes, added to `path`. The screen counts its
// pattern in pixel steps along the longer axis of each line, not in length, and carries it on from
// one line to the next; each dash is placed where the screen draws it.
void addDashes(QPainterPath &path, const QVector<QPoint> &points, PenStyle style) {
  const QVector<qreal> pattern = dashPattern(style);
  const int on = int(pattern[0]), period = int(pattern[0] + pattern[1]);
  int step = 0;
  for (int k = 1; k < points.size(); ++k) {
    const QPointF from = centre(points[k - 1]), to = centre(points[k]);
    const QPoint d = points[k] - points[k - 1];
    const int steps = std::max(std::abs(d.x()), std::abs(d.y()));
    auto at = [&](int n) { return from + (to - from) * (qreal(n) / steps); };
    int n = 0;
    while (n < steps) {
      const int phase = step % period;
      const int run = std::min((phase < on ? on : period) - phase, steps - n);
      if (phase < on) {
        path.moveTo(at(n));
        path.lineTo(at(n + run));
      }
      n += run;
      step += run;
    }
  }
}

}  // namespace

VectorCapture::VectorCapture(VectorSink &sink) : previous_(installed()) { installed() = &sink; }

VectorCapture::~VectorCapture() { installed() = previous_; }

VectorSink *VectorCapture::current() { return installed(); }

void VectorDrawing::line(QPoint from, QPoint to, const VectorPen &pen) {
  VectorPen shown = pen;
  if (pen.style == PenStyle::Clear || !colourOnWhite(pen.color, pen.mode, &shown.color)) return;
  shown.mode = PenMode::Copy;
  const bool afterMove = moved_;
  moved_ = false;
  if (from == to) {
    // A wide pen paints a round dot for a line of no length; a thin one paints nothing.
    if (pen.width > 1) {
      const int r = pen.width / 2;
      Item dot(Kind::Ellipse);
      dot.box = QRect(from.x() - r, from.y() - r, 2 * r + 1, 2 * r + 1);
      dot.filled = true;
      dot.fill = shown.color;
      add(std::move(dot), pen.mode == PenMode::Mask);
    }
    return;
  }
  const bool beneath = pen.mode == PenMode::Mask;
  // The line drawn last in the same layer, which this one may continue.
  const std::size_t lastAt = beneath ? underLines_ : items_.size();
  if (lastAt > 0) {
    Item &last = items_[lastAt - 1];
    const bool patternGoesOn = shown.style == PenStyle::Solid || !afterMove;
    if (last.kind == Kind::Polyline && last.beneath == beneath && last.points.back() == from &&
        patternGoesOn && last.pen.color == shown.color && last.pen.width == shown.width &&
        last.pen.style == shown.style) {
      last.points.push_back(to);
      return;
    }
  }
  Item polyline(Kind::Polyline);
  polyline.points = {from, to};
  polyline.pen = shown;
  polyline.outlined = true;
  add(std::move(polyline), beneath);
}

void VectorDrawing::add(Item item, bool beneath) {
  if (beneath) {
    item.beneath = true;
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(underLines_), std::move(item));
    ++underLines_;
    return;
  }
  const bool area = item.filled && item.kind != Kind::Polyline && item.kind != Kind::Text;
  items_.push_back(std::move(item));
  if (area) underLines_ = items_.size();
}

void VectorDrawing::addShape(Item shape, const VectorPen *outline, const QRgb *fill) {
  if (outline && outline->style != PenStyle::Clear &&
      colourOnWhite(outline->color, outline->mode, &shape.pen.color)) {
    shape.pen.width = outline->width;
    shape.outlined = true;
  }
  const PenMode mode = outline ? outline->mode : PenMode::Copy;
  if (fill) shape.filled = colourOnWhite(*fill, mode, &shape.fill);
  if (shape.outlined || shape.filled) add(std::move(shape), mode == PenMode::Mask);
}

void VectorDrawing::polygon(const QVector<QPoint> &points, const VectorPen *outline,
                            const QRgb *fill) {
  if (points.isEmpty()) return;
  Item shape(Kind::Polygon);
  shape.points = points;
  addShape(std::move(shape), outline, fill);
}

void VectorDrawing::ellipse(const QRect &box, const VectorPen *outline, const QRgb *fill) {
  Item shape(Kind::Ellipse);
  shape.box = box;
  addShape(std::move(shape), outline, fill);
}

void VectorDrawing::fillRect(int left, int top, int right, int bottom, QRgb color) {
  if (right <= left || bottom <= top) return;
  Item rect(Kind::Rect);
  rect.box = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
  rect.filled = true;
  rect.fill = color | 0xFF000000u;
  add(std::move(rect), false);
}

void VectorDrawing::text(QPoint topLeft, const QString &text, const QFont &font, QRgb color) {
  Item item(Kind::Text);
  item.box = QRect(topLeft, QSize());
  item.text = text;
  item.font = font;
  // The family the picture was drawn in: a substitute where the plot font has one, so that
  // a reader of the file sees the picture's letters.
  item.font.setFamily(QFontInfo(font).family());
  // Sized in pixels, so that the text has the picture's size on any device; a point size is
  // taken at the picture's 96 pixels an inch.
  if (item.font.pixelSize() <= 0) item.font.setPixelSize(qRound(font.pointSizeF() * 96.0 / 72.0));
  item.pen.color = color | 0xFF000000u;
  add(std::move(item), false);
}

void VectorDrawing::restart() {
  items_.clear();
  underLines_ = 0;
}

namespace {

bool samePen(const VectorPen &a, const VectorPen &b) {
  return a.color == b.color && a.width == b.width && a.style == b.style;
}

// The polyline, or its dashes, added to one path of its pen.
void addPolyline(QPainterPath &path, const VectorDrawing::Item &item) {
  if (item.pen.width <= 1 && item.pen.style != PenStyle::Solid) {
    addDashes(path, item.points, item.pen.style);
    return;
  }
  path.moveTo(centre(item.points.front()));
  for (int k = 1; k < item.points.size(); ++k) path.lineTo(centre(item.points[k]));
}

// The polygon added to one path of its pen and fill as a closed figure.
void addPolygon(QPainterPath &path, const VectorDrawing::Item &item) {
  QPolygonF shape;
  shape.reserve(item.points.size() + 1);
  for (const QPoint &p : item.points) shape << centre(p);
  path.addPolygon(shape);
  path.closeSubpath();
}

bool samePolygonStyle(const VectorDrawing::Item &a, const VectorDrawing::Item &b) {
  return a.kind == VectorDrawing::Kind::Polygon && b.kind == VectorDrawing::Kind::Polygon &&
         a.outlined == b.outlined && (!a.outlined || samePen(a.pen, b.pen)) &&
         a.filled == b.filled && (!a.filled || a.fill == b.fill);
}

}  // namespace

void VectorDrawing::paint(QPainter &painter, QSize picture) const {
  painter.fillRect(QRect(QPoint(0, 0), picture), Qt::white);
  for (std::size_t at = 0; at < items_.size(); ++at) {
    const Item &item = items_[at];
    if (item.kind == Kind::Polyline) {
      // Polylines that follow one another with one pen are one path: a document of contour
      // lines or grid lines holds one element per pen instead of one per line.
      QPainterPath path;
      addPolyline(path, item);
      while (at + 1 < items_.size() && items_[at + 1].kind == Kind::Polyline &&
             samePen(items_[at + 1].pen, item.pen))
        addPolyline(path, items_[++at]);
      VectorPen solid = item.pen;
      solid.style = PenStyle::Solid;  // dashes are in the path
      painter.setPen(painterPen(solid));
      painter.setBrush(Qt::NoBrush);
      painter.drawPath(path);
      continue;
    }
    painter.setPen(item.outlined ? painterPen(item.pen) : QPen(Qt::NoPen));
    painter.setBrush(item.filled ? QBrush(QColor::fromRgb(item.fill)) : QBrush(Qt::NoBrush));
    switch (item.kind) {
      case Kind::Polyline:
        break;
      case Kind::Polygon: {
        // Polygons that follow one another with one pen and one fill (neighbouring cells of a
        // colour fill in one band) are one path too. Its winding fill fills each cell as the
        // cell alone would be (four corners overlap themselves at most once) and their union.
        QPainterPath path;
        path.setFillRule(Qt::WindingFill);
        addPolygon(path, item);
        while (at + 1 < items_.size() && samePolygonStyle(items_[at + 1], item))
          addPolygon(path, items_[++at]);
        painter.drawPath(path);
        break;
      }
      case Kind::Ellipse:
        painter.drawEllipse(QRectF(item.box.left() + 0.5, item.box.top() + 0.5,
                                   item.box.width() - 1, item.box.height() - 1));
        break;
      case Kind::Rect:
        painter.drawRect(
            QRectF(item.box.left(), item.box.top(), item.box.width(), item.box.height()));
        break;
      case Kind::Text: {
        painter.setFont(item.font);
        painter.setPen(QColor::fromRgb(item.pen.color));
        const QFontMetricsF metrics(item.font, painter.device());
        painter.drawText(QPointF(item.box.left(), item.box.top() + metrics.ascent()), item.text);
        break;
      }
    }
  }
}
