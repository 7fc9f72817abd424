// What the canvas hands to a vector sink: the raster-op pens as their colour on white (or
// nothing), lines that continue one another gathered into one polyline, the dot of a
// zero-length wide line, shapes and texts with their pen, brush and font, and a picture
// replaced in the middle of a drawing.
#include <QtTest>

#include "platform/canvas.h"
#include "platform/vector_sink.h"

using Kind = VectorDrawing::Kind;

class TestVectorSink : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { RegisterFontSubstitutions(); }

  // A raster-op pen draws in the colour it gives on white paper; one that leaves white as
  // it is draws nothing.
  void rasterOpPens_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<uint>("pen");
    QTest::addColumn<bool>("drawn");
    QTest::addColumn<uint>("shown");
    QTest::addColumn<bool>("whiteBrushShows");  // a white brush under the same mode
    QTest::newRow("copy") << int(PenMode::Copy) << 0xFF123456u << true << 0xFF123456u << true;
    QTest::newRow("copy white") << int(PenMode::Copy) << 0xFFFFFFFFu << true << 0xFFFFFFFFu << true;
    QTest::newRow("mask grey") << int(PenMode::Mask) << 0xFFC0C0C0u << true << 0xFFC0C0C0u << false;
    QTest::newRow("mask white") << int(PenMode::Mask) << 0xFFFFFFFFu << false << 0u << false;
    QTest::newRow("xor grey") << int(PenMode::Xor) << 0xFFC0C0C0u << true << 0xFF3F3F3Fu << true;
    QTest::newRow("xor black") << int(PenMode::Xor) << 0xFF000000u << false << 0u << true;
    QTest::newRow("not-xor green")
        << int(PenMode::NotXor) << 0xFF00FF00u << true << 0xFF00FF00u << false;
    QTest::newRow("not-xor white") << int(PenMode::NotXor) << 0xFFFFFFFFu << false << 0u << false;
  }
  void rasterOpPens() {
    QFETCH(int, mode);
    QFETCH(uint, pen);
    QFETCH(bool, drawn);
    QFETCH(uint, shown);
    QFETCH(bool, whiteBrushShows);
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    VectorDrawing drawing;
    VectorCapture capture(drawing);
    Canvas canvas(image);
    canvas.setPenMode(PenMode(mode));
    canvas.setPenColor(pen);
    canvas.moveTo(2, 3);
    canvas.lineTo(30, 3);
    canvas.setBrushColor(0xFFFFFFFFu);
    canvas.ellipse(5, 5, 15, 15);
    if (!drawn) {
      QCOMPARE(drawing.size(), whiteBrushShows ? std::size_t{1} : std::size_t{0});
      return;
    }
    QCOMPARE(drawing.size(), std::size_t{2});
    const auto &line = drawing.items()[0];
    QCOMPARE(line.kind, Kind::Polyline);
    QCOMPARE(line.pen.color, QRgb(shown));
    QCOMPARE(line.points, (QVector<QPoint>{{2, 3}, {30, 3}}));
    const auto &ellipse = drawing.items()[1];
    QCOMPARE(ellipse.kind, Kind::Ellipse);
    QCOMPARE(ellipse.box, QRect(5, 5, 10, 10));
    QVERIFY(ellipse.outlined);
    // A white brush leaves white paper white under a mask or a not-xor: no brush there.
    QCOMPARE(ellipse.filled, whiteBrushShows);
  }

  // Lines that continue one another with one pen make one polyline, so that a dash pattern
  // runs on along it; a move, a new pen or a gap starts another.
  void polylines() {
    QImage image(100, 100, QImage::Format_RGB32);
    VectorDrawing drawing;
    Canvas canvas(image);
    canvas.setVectorSink(&drawing);
    canvas.setPenStyle(PenStyle::Dash);
    canvas.moveTo(0, 0);
    canvas.lineTo(10, 0);
    canvas.lineTo(10, 10);
    canvas.lineTo(20, 10);
    canvas.setPenColor(0xFFFF0000u);
    canvas.lineTo(20, 20);
    canvas.moveTo(50, 50);
    canvas.lineTo(60, 60);
    canvas.lineTo(60, 60);  // no length, a one-pixel pen: nothing
    canvas.setPenWidth(5);
    canvas.lineTo(60, 60);  // no length, a wide pen: a round dot
    canvas.setPenStyle(PenStyle::Clear);
    canvas.lineTo(70, 70);
    const auto &items = drawing.items();
    QCOMPARE(items.size(), std::size_t{4});
    QCOMPARE(items[0].points, (QVector<QPoint>{{0, 0}, {10, 0}, {10, 10}, {20, 10}}));
    QCOMPARE(items[0].pen.style, PenStyle::Dash);
    QCOMPARE(items[1].points, (QVector<QPoint>{{20, 10}, {20, 20}}));
    QCOMPARE(items[1].pen.color, 0xFFFF0000u);
    QCOMPARE(items[2].points, (QVector<QPoint>{{50, 50}, {60, 60}}));
    QCOMPARE(items[3].kind, Kind::Ellipse);
    QCOMPARE(items[3].box, QRect(58, 58, 5, 5));
    QVERIFY(items[3].filled && !items[3].outlined);
    QCOMPARE(items[3].fill, 0xFFFF0000u);
  }

  // A rectangle is its fill (right and bottom edge left out) and its outline; a text is the
  // fill of its cell and the text, in a font sized in pixels.
  void shapesAndTexts() {
    QImage image(200, 100, QImage::Format_RGB32);
    VectorDrawing drawing;
    Canvas canvas(image);
    canvas.setVectorSink(&drawing);
    canvas.setBrushColor(0xFF00FF00u);
    canvas.setPenColor(0xFF0000FFu);
    canvas.rectangle(10, 20, 30, 25);
    canvas.polygon({{1, 1}, {5, 1}, {5, 5}});
    canvas.setBrushStyle(BrushStyle::Clear);
    canvas.setFont(PlotFont(9));
    canvas.setFontColor(0xFF112233u);
    canvas.textOut(40, 50, QStringLiteral("-0.2500000"));
    const auto &items = drawing.items();
    QCOMPARE(items.size(), std::size_t{4});
    QCOMPARE(items[0].kind, Kind::Rect);
    QCOMPARE(items[0].box, QRect(10, 20, 20, 5));
    QCOMPARE(items[0].fill, 0xFF00FF00u);
    QCOMPARE(items[1].kind, Kind::Polyline);
    QCOMPARE(items[1].points, (QVector<QPoint>{{10, 20}, {29, 20}, {29, 24}, {10, 24}, {10, 20}}));
    QCOMPARE(items[2].kind, Kind::Polygon);
    QVERIFY(items[2].filled && items[2].outlined);
    QCOMPARE(items[3].kind, Kind::Text);
    QCOMPARE(items[3].text, QStringLiteral("-0.2500000"));
    QCOMPARE(items[3].box.topLeft(), QPoint(40, 50));
    QCOMPARE(items[3].pen.color, 0xFF112233u);
    QCOMPARE(items[3].font.pixelSize(), 12);  // 9 points at 96 pixels an inch
    QCOMPARE(items[3].font.family(), QStringLiteral("IPAPGothic"));  // the substitute drawn
  }

  // A mask pen leaves darker ink as it is (the grid's grey over a black outline stays black):
  // its lines go beneath the lines drawn since the last filled area, above that area.
  void maskPenGoesBeneathLines() {
    QImage image(50, 50, QImage::Format_RGB32);
    VectorDrawing drawing;
    Canvas canvas(image);
    canvas.setVectorSink(&drawing);
    canvas.setPenColor(0xFF000000u);
    canvas.moveTo(0, 0);
    canvas.lineTo(10, 0);  // beneath the mask lines: drawn before the fill
    canvas.setBrushColor(0xFF00FF00u);
    canvas.fillRect(0, 0, 20, 20);
    canvas.moveTo(0, 1);
    canvas.lineTo(10, 1);  // above the mask lines
    canvas.setPenMode(PenMode::Mask);
    canvas.setPenColor(0xFFC0C0C0u);
    canvas.moveTo(0, 2);
    canvas.lineTo(10, 2);
    canvas.lineTo(10, 12);  // goes on along the first mask line
    canvas.moveTo(0, 3);
    canvas.lineTo(10, 3);
    canvas.setPenMode(PenMode::Copy);
    canvas.setPenColor(0xFF000000u);
    canvas.moveTo(0, 4);
    canvas.lineTo(10, 4);
    QList<int> order;  // the first row of each item, -1 for the fill
    for (const auto &item : drawing.items())
      order << (item.kind == Kind::Rect ? -1 : item.points.front().y());
    QCOMPARE(order, (QList<int>{0, -1, 2, 3, 1, 4}));
    QCOMPARE(drawing.items()[2].points.size(), 3);
  }

  // A replaced picture starts the recording again: only what the final picture shows stays.
  void pictureReplaced() {
    QImage image(50, 50, QImage::Format_RGB32);
    VectorDrawing drawing;
    VectorCapture capture(drawing);
    Canvas canvas(image);
    canvas.moveTo(0, 0);
    canvas.lineTo(10, 10);
    canvas.pictureReplaced();
    canvas.moveTo(5, 0);
    canvas.lineTo(5, 10);
    QCOMPARE(drawing.size(), std::size_t{1});
    QCOMPARE(drawing.items()[0].points, (QVector<QPoint>{{5, 0}, {5, 10}}));
  }

  // Only canvases made while a capture is installed record; the capture ends with its scope.
  void captureScope() {
    QImage image(50, 50, QImage::Format_RGB32);
    VectorDrawing drawing;
    {
      VectorCapture capture(drawing);
      QCOMPARE(VectorCapture::current(), &drawing);
    }
    QCOMPARE(VectorCapture::current(), nullptr);
    Canvas canvas(image);
    QCOMPARE(canvas.vectorSink(), nullptr);
    canvas.moveTo(0, 0);
    canvas.lineTo(10, 10);
    QVERIFY(drawing.isEmpty());
  }
};

QTEST_MAIN(TestVectorSink)
#include "test_vector_sink.moc"
