// Wide lines of the canvas come out pixel for pixel as a painter draws them with a round-capped
// pen, one painter per line, although a run of lines shares one painter.
#include <QPainter>
#include <QRandomGenerator>
#include <QtTest>

#include "platform/canvas.h"
#include "platform/vector_sink.h"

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

// Outlines that are awkward for drawing a polyline's segments together: straight runs along a
// row or a column that go on, turn back, stop and start again; segments drawn twice, in
// either direction; lines of no length; short zigzags; runs off the picture; a second
// polyline retracing the first.
Canvas::Polylines awkwardOutline(const QString &kind, quint32 seed) {
  QRandomGenerator random(seed);
  Canvas::Polylines lines;
  const auto randomPoint = [&random] {
    return QPoint(random.bounded(-30, 350), random.bounded(-30, 270));
  };
  for (int polyline = 0; polyline < 12; ++polyline) {
    QPoint at = randomPoint();
    lines.moveTo(at.x(), at.y());
    for (int k = 0; k < 40; ++k) {
      QPoint step;
      if (kind == "zigzag") {
        step = QPoint(random.bounded(-3, 4), random.bounded(-3, 4));
      } else if (kind == "long") {
        step = randomPoint() - at;
      } else {  // "straight": along a row or a column, mostly on in one direction
        const int length = random.bounded(0, 9);
        const bool back = random.bounded(5) == 0;
        const int sign = back ? -1 : 1;
        step = (polyline + k / 10) % 2 == 0 ? QPoint(sign * length, 0) : QPoint(0, sign * length);
      }
      at += step;
      lines.lineTo(at.x(), at.y());
    }
  }
  // The first polyline again, and then backwards.
  const std::size_t firstEnd = lines.starts.size() > 1 ? lines.starts[1] : lines.points.size();
  const std::vector<QPoint> first(lines.points.begin(), lines.points.begin() + firstEnd);
  lines.moveTo(first.front().x(), first.front().y());
  for (std::size_t n = 1; n < first.size(); ++n) lines.lineTo(first[n].x(), first[n].y());
  lines.moveTo(first.back().x(), first.back().y());
  for (std::size_t n = first.size() - 1; n-- > 0;) lines.lineTo(first[n].x(), first[n].y());
  // A polyline of one point only.
  lines.moveTo(5, 5);
  return lines;
}

// What the canvas hands to the vector sink, one line of text a call.
class RecordingSink : public VectorSink {
 public:
  QStringList calls;
  void move(QPoint p) override { calls << QStringLiteral("move %1 %2").arg(p.x()).arg(p.y()); }
  void line(QPoint from, QPoint to, const VectorPen &pen) override {
    calls << QStringLiteral("line %1 %2 %3 %4 %5 %6 %7 %8")
                 .arg(from.x())
                 .arg(from.y())
                 .arg(to.x())
                 .arg(to.y())
                 .arg(pen.color, 8, 16)
                 .arg(pen.width)
                 .arg(int(pen.style))
                 .arg(int(pen.mode));
  }
  void polygon(const QVector<QPoint> &, const VectorPen *, const QRgb *) override {
    calls << "polygon";
  }
  void ellipse(const QRect &, const VectorPen *, const QRgb *) override { calls << "ellipse"; }
  void fillRect(int, int, int, int, QRgb) override { calls << "fillRect"; }
  void text(QPoint, const QString &, const QFont &, QRgb) override { calls << "text"; }
  void restart() override { calls << "restart"; }
};

// The polylines drawn segment by segment with moveTo and lineTo.
void drawLineByLine(Canvas &canvas, const Canvas::Polylines &lines) {
  for (std::size_t k = 0; k < lines.starts.size(); ++k) {
    const std::size_t end = k + 1 < lines.starts.size() ? lines.starts[k + 1] : lines.points.size();
    canvas.moveTo(lines.points[lines.starts[k]].x(), lines.points[lines.starts[k]].y());
    for (std::size_t n = lines.starts[k] + 1; n < end; ++n)
      canvas.lineTo(lines.points[n].x(), lines.points[n].y());
  }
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

  // Polylines handed over at once come out pixel for pixel as drawn line by line, with the
  // same calls to the vector sink and the pen left at the same point, in every mode and at
  // odd and even widths (a one-pixel pen and the raster modes that are not idempotent take
  // the lines one by one).
  void polylinesAsDrawnLineByLine_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("width");
    for (const char *kind : {"straight", "zigzag", "long"})
      for (int mode :
           {int(PenMode::Copy), int(PenMode::Mask), int(PenMode::Xor), int(PenMode::NotXor)})
        for (int width : {1, 2, 3, 4, 7})
          QTest::addRow("%s, mode %d, width %d", kind, mode, width)
              << QString::fromLatin1(kind) << mode << width;
  }
  void polylinesAsDrawnLineByLine() {
    QFETCH(QString, kind);
    QFETCH(int, mode);
    QFETCH(int, width);
    for (quint32 seed = 1; seed <= 6; ++seed) {
      const Canvas::Polylines lines = awkwardOutline(kind, seed * 101 + quint32(width));
      QImage drawn = background(320, 240);
      QImage expected = drawn;
      RecordingSink drawnSink, expectedSink;
      Canvas canvas(drawn), reference(expected);
      canvas.setVectorSink(&drawnSink);
      reference.setVectorSink(&expectedSink);
      for (Canvas *c : {&canvas, &reference}) {
        c->setPenMode(PenMode(mode));
        c->setPenWidth(width);
        c->setPenColor(qRgb(20, 40, 200));
      }
      canvas.polylines(lines);
      drawLineByLine(reference, lines);
      QCOMPARE(canvas.penPos(), reference.penPos());
      QCOMPARE(drawnSink.calls, expectedSink.calls);
      QVERIFY2(canvas.image() == reference.image(),
               qPrintable(QStringLiteral("seed %1: ").arg(seed) +
                          firstDifference(canvas.image(), reference.image())));
    }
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
