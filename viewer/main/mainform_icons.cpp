/*
 * Draws the tool bar pictures and the program icon with QPainter calls instead of loading image
 * files. SpeedButtonIcon prepares a transparent pixmap and hands it to paint, which picks the
 * picture by kind and builds it from fixed coordinates and a few shared shapes. The program icon
 * is drawn on its own 64-unit square, which NamiProgramImage scales to the wanted size and
 * NamiProgramIcon collects in several sizes. Shapes are painted back to front, so the order of the
 * drawing calls decides what covers what.
 */
#include "main/mainform_icons.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QtMath>
#include <cmath>

namespace {
// The coordinates in paint and drawMagnifier are written for this square and are not scaled, so
// they have to change together with it.
constexpr int kSize = 32;

// A sheet of paper with a folded corner.
void drawSheet(QPainter &p, const QRectF &r) {
  QPainterPath sheet;
  const qreal fold = r.width() * 0.3;
  sheet.moveTo(r.left(), r.top());
  sheet.lineTo(r.right() - fold, r.top());
  sheet.lineTo(r.right(), r.top() + fold);
  sheet.lineTo(r.right(), r.bottom());
  sheet.lineTo(r.left(), r.bottom());
  sheet.closeSubpath();
  p.setBrush(Qt::white);
  p.setPen(QPen(QColor(40, 40, 40), 1.5));
  p.drawPath(sheet);
  // The two inner edges of the fold; with the slanted edge of the outline they close the
  // turned-down corner.
  p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
  p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
}

// A small curvilinear grid, the viewer's own subject, drawn on a sheet.
void drawGridMark(QPainter &p, const QRectF &r) {
  p.setPen(QPen(QColor(0, 90, 200), 1.2));
  // Four curves and four upright lines, at 0, 1/3, 2/3 and 1 of the rectangle, make three cells
  // each way.
  for (int k = 0; k <= 3; ++k) {
    const qreal t = k / 3.0;
    QPainterPath line;
    line.moveTo(r.left(), r.top() + t * r.height());
    // The control point lies 15% of the height above the ends, and a quadratic curve rises half as
    // far: 0.75 units in the middle for a mark 10 high.
    line.quadTo(r.center().x(), r.top() + t * r.height() - r.height() * 0.15, r.right(),
                r.top() + t * r.height());
    p.drawPath(line);
    p.drawLine(QPointF(r.left() + t * r.width(), r.top()),
               QPointF(r.left() + t * r.width(), r.bottom()));
  }
}

void drawMagnifier(QPainter &p, bool plus) {
  p.setPen(QPen(QColor(40, 40, 40), 2.5));
  p.setBrush(QColor(220, 240, 255));
  p.drawEllipse(QRectF(4, 4, 18, 18));
  // The handle starts about 8.5 units from the lens centre (13, 13), just inside the radius of 9,
  // so it joins the rim without a gap.
  p.drawLine(QPointF(19, 19), QPointF(28, 28));
  p.setPen(QPen(QColor(200, 0, 0), 2.5));
  p.drawLine(QPointF(8, 13), QPointF(18, 13));
  if (plus) p.drawLine(QPointF(13, 8), QPointF(13, 18));
}

void paint(QPainter &p, SpeedIcon kind) {
  switch (kind) {
    case SpeedIcon::NewProject:
      drawSheet(p, QRectF(6, 3, 20, 26));
      p.setPen(QPen(QColor(230, 160, 0), 2));
      p.drawLine(QPointF(22, 20), QPointF(22, 30));
      p.drawLine(QPointF(17, 25), QPointF(27, 25));
      break;
    case SpeedIcon::OpenProject: {
      p.setPen(QPen(QColor(120, 80, 0), 1.5));
      p.setBrush(QColor(250, 210, 90));
      p.drawRect(QRectF(3, 10, 24, 17));
      QPolygonF flap;
      flap << QPointF(6, 14) << QPointF(30, 14) << QPointF(26, 27) << QPointF(3, 27);
      p.setBrush(QColor(255, 230, 130));
      p.drawPolygon(flap);
      p.setPen(QPen(QColor(0, 90, 200), 2));
      p.drawLine(QPointF(20, 4), QPointF(27, 4));
      p.drawLine(QPointF(27, 4), QPointF(27, 10));
      break;
    }
    case SpeedIcon::Sequential:
      // Counts down so that the sheet at the upper left, k = 0, is painted last and lies on top;
      // the rearmost starts at (11, 9).
      for (int k = 2; k >= 0; --k) drawSheet(p, QRectF(3 + k * 4, 3 + k * 3, 18, 22));
      drawGridMark(p, QRectF(14, 13, 10, 10));
      break;
    case SpeedIcon::Save:
      p.setPen(QPen(QColor(30, 30, 60), 1.5));
      p.setBrush(QColor(70, 90, 160));
      p.drawRect(QRectF(4, 4, 24, 24));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(8, 4, 16, 10));
      p.setBrush(QColor(180, 180, 180));
      p.drawRect(QRectF(9, 19, 14, 9));
      break;
    case SpeedIcon::Print:
      drawSheet(p, QRectF(9, 2, 14, 12));
      p.setPen(QPen(QColor(40, 40, 40), 1.5));
      p.setBrush(QColor(190, 190, 190));
      // The body covers the lower edge of the sheet behind it, and the white sheet drawn next
      // overlaps the body in turn.
      p.drawRect(QRectF(3, 13, 26, 11));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(8, 21, 16, 9));
      p.setBrush(QColor(0, 170, 0));
      p.drawEllipse(QRectF(24, 16, 3, 3));
      break;
    case SpeedIcon::MagniUp:
      drawMagnifier(p, true);
      break;
    case SpeedIcon::MagniDown:
      drawMagnifier(p, false);
      break;
    case SpeedIcon::Help: {
      p.setPen(QPen(QColor(0, 70, 160), 1.5));
      p.setBrush(QColor(255, 255, 200));
      p.drawEllipse(QRectF(3, 3, 26, 26));
      QFont font = p.font();
      // A size in pixels keeps the glyph in proportion to the circle whatever the screen's
      // resolution in dots per inch.
      font.setPixelSize(20);
      font.setBold(true);
      p.setFont(font);
      p.drawText(QRectF(3, 3, 26, 26), Qt::AlignCenter, QStringLiteral("?"));
      break;
    }
    case SpeedIcon::Follow:
      drawSheet(p, QRectF(4, 4, 18, 22));
      drawGridMark(p, QRectF(7, 12, 10, 10));
      p.setPen(QPen(QColor(200, 0, 0), 2));
      p.setBrush(Qt::NoBrush);
      // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock. The
      // arc runs from 30 to 300 degrees and leaves a quarter open on the right.
      p.drawArc(QRectF(16, 14, 13, 13), 30 * 16, 270 * 16);
      break;
  }
}
}  // namespace

QIcon SpeedButtonIcon(SpeedIcon kind) {
  QPixmap pixmap(kSize, kSize);
  // A new pixmap has undefined contents, so it is cleared before anything is drawn.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  paint(painter, kind);
  painter.end();
  return QIcon(pixmap);
}

namespace {
// Drawn on a 64-unit square and scaled, so that every size shows the same picture.
void paintProgramIcon(QPainter &p) {
  QLinearGradient sky(0, 0, 0, 64);
  sky.setColorAt(0, QColor(40, 110, 210));
  sky.setColorAt(1, QColor(10, 40, 120));
  p.setPen(Qt::NoPen);
  p.setBrush(sky);
  p.drawRoundedRect(QRectF(2, 2, 60, 60), 11, 11);

  // A body-fitted grid around the lower edge: arcs one way, rays the other.
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(200, 225, 255), 2.2));
  const QPointF centre(32, 64);
  for (int k = 1; k <= 3; ++k) {
    // The radii are 14, 24 and 34; the rays below run from the innermost to the outermost of them.
    const qreal r = 10.0 * k + 4;
    p.drawArc(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), 20 * 16, 140 * 16);
  }
  for (int k = 0; k <= 4; ++k) {
    const qreal angle = qDegreesToRadians(30.0 + 30.0 * k);
    // The sine is negated because y grows downwards. At k = 2 the angle is 90 degrees and the ray
    // goes straight up from (32, 50) to (32, 30).
    p.drawLine(centre + QPointF(14 * std::cos(angle), -14 * std::sin(angle)),
               centre + QPointF(34 * std::cos(angle), -34 * std::sin(angle)));
  }

  // The wave the program is named after.
  QPainterPath wave;
  wave.moveTo(6, 24);
  wave.cubicTo(16, 8, 24, 8, 32, 20);
  // The control points (24, 8) and (40, 32) lie opposite each other about the joint (32, 20),
  // which keeps the curve smooth there. Moving one means moving the other.
  wave.cubicTo(40, 32, 48, 32, 58, 14);
  // The same path is drawn twice, wide in white and then narrow in orange, which leaves a white
  // edge of 1.4 units on either side.
  p.setPen(QPen(QColor(255, 255, 255), 5, Qt::SolidLine, Qt::RoundCap));
  p.drawPath(wave);
  p.setPen(QPen(QColor(255, 110, 60), 2.2, Qt::SolidLine, Qt::RoundCap));
  p.drawPath(wave);
}
}  // namespace

QImage NamiProgramImage(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // The divisor is floating point on purpose: size 16 gives a scale of 0.25, where integer
  // division would give 0.
  painter.scale(size / 64.0, size / 64.0);
  paintProgramIcon(painter);
  painter.end();
  return image;
}

QIcon NamiProgramIcon() {
  QIcon icon;
  // Each size is drawn afresh from the shapes, so small icons are not shrunken copies of a large
  // one.
  for (int size : {16, 24, 32, 48, 64, 128, 256})
    icon.addPixmap(QPixmap::fromImage(NamiProgramImage(size)));
  return icon;
}
