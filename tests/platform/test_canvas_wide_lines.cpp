// Wide lines of the canvas come out pixel for pixel as a painter draws them with a round-capped
// pen, one painter per line, although a run of lines shares one painter.
#include <QPainter>
#include <QRandomGenerator>
#include <QtTest>

#include "platform/canvas.h"

namespace {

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

// The reference: one painter per line, as the canvas drew every wide line before.
void paintLine(QImage &image, QPoint from, QPoint to, QRgb colour, int width, PenMode mode) {
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setCompositionMode(compositionFor(mode));
  QPen pen{QColor(colour)};
  pen.setWidth(width);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  painter.setPen(pen);
  painter.drawLine(QPointF(from.x() + 0.5, from.y() + 0.5), QPointF(to.x() + 0.5, to.y() + 0.5));
}

// A background that is not plain, so that the raster modes show what they do.
QImage background(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image.setPixel(x, y, qRgb((x * 7) & 0xFF, (y * 5) & 0xFF, ((x + y) * 3) & 0xFF));
  return image;
}

QString firstDifference(const QImage &a, const QImage &b) {
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y))
        return QStringLiteral("(%1, %2): %3 instead of %4")
            .arg(x)
            .arg(y)
            .arg(a.pixel(x, y), 8, 16)
            .arg(b.pixel(x, y), 8, 16);
  return {};
}

}  // namespace

class TestCanvasWideLines : public QObject {
  Q_OBJECT

 private slots:
  // Polylines of random short and long runs, widths and colours, in every raster mode, near
  // the picture's edges and beyond them as well as inside.
  void asThePainterDrawsThem_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("maxRun");
    QTest::addColumn<quint32>("seed");
    for (int mode :
         {int(PenMode::Copy), int(PenMode::Mask), int(PenMode::Xor), int(PenMode::NotXor)}) {
      QTest::addRow("mode %d, short runs", mode) << mode << 12 << quint32(11 + mode);
      QTest::addRow("mode %d, long runs", mode) << mode << 400 << quint32(37 + mode);
    }
  }
  void asThePainterDrawsThem() {
    QFETCH(int, mode);
    QFETCH(int, maxRun);
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);
    QImage drawn = background(320, 240);
    QImage expected = drawn;
    Canvas canvas(drawn);
    canvas.setPenMode(PenMode(mode));
    canvas.setPenStyle(PenStyle::Solid);
    for (int polyline = 0; polyline < 60; ++polyline) {
      const int width = 2 + random.bounded(14);
      const QRgb colour = qRgb(random.bounded(256), random.bounded(256), random.bounded(256));
      canvas.setPenWidth(width);
      canvas.setPenColor(colour);
      QPoint at(random.bounded(-20, 340), random.bounded(-20, 260));
      canvas.moveTo(at.x(), at.y());
      for (int k = 0; k < 8; ++k) {
        const QPoint next =
            at + QPoint(random.bounded(-maxRun, maxRun + 1), random.bounded(-maxRun, maxRun + 1));
        if (next == at) continue;  // a dot, drawn its own way
        canvas.lineTo(next.x(), next.y());
        paintLine(expected, at, next, colour, width, PenMode(mode));
        at = next;
      }
    }
    const QImage &result = canvas.image();
    QVERIFY2(result == expected, qPrintable(firstDifference(result, expected)));
  }

  // The canvas's own pixel access between wide lines sees and keeps what the lines drew.
  void pixelAccessBetweenLines() {
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(0xFFFFFFFFu);
    QImage expected = image;
    Canvas canvas(image);
    canvas.setPenWidth(3);
    canvas.setPenColor(0xFF0000FFu);
    canvas.moveTo(10, 10);
    canvas.lineTo(30, 12);
    paintLine(expected, {10, 10}, {30, 12}, 0xFF0000FFu, 3, PenMode::Copy);
    QCOMPARE(canvas.pixel(20, 11), 0xFF0000FFu);
    canvas.setPixel(20, 11, 0xFF00FF00u);
    expected.setPixel(20, 11, 0xFF00FF00u);
    canvas.lineTo(55, 35);  // runs off the picture
    paintLine(expected, {30, 12}, {55, 35}, 0xFF0000FFu, 3, PenMode::Copy);
    QCOMPARE(canvas.pixel(20, 11), 0xFF00FF00u);
    QVERIFY2(canvas.image() == expected, qPrintable(firstDifference(canvas.image(), expected)));
  }
};

QTEST_MAIN(TestCanvasWideLines)
#include "test_canvas_wide_lines.moc"
