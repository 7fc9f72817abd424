/*
 * Draws lines, rectangles and text through a Canvas onto small in-memory pictures and compares the
 * resulting pixels with exact colours. A test makes its own picture, wraps it in a canvas, sets
 * pen or brush, draws, and then mostly reads the QImage it passed in, so it relies on the canvas
 * drawing straight into that image. Rows added by a slot ending in _data are fetched by name in
 * the slot it belongs to, which runs once per row.
 */
#include <QtTest>

#include "platform/canvas.h"

namespace {
// Alpha has to be FF here: pixel() on a Format_RGB32 image returns opaque values, and the
// comparisons cover all 32 bits.
constexpr QRgb kWhite = 0xFFFFFFFFu;
constexpr QRgb kBlack = 0xFF000000u;
constexpr QRgb kRed = 0xFFFF0000u;

QImage whiteImage(int w = 40, int h = 40) {
  QImage image(w, h, QImage::Format_RGB32);
  // A new QImage starts with undefined pixels, so without the fill the counts would be random.
  image.fill(kWhite);
  return image;
}

// Counts exact matches only; each comparison adds 0 or 1, so a blended grey would not count as
// black.
int countPixels(const QImage &image, QRgb color) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == color;
  return n;
}
}  // namespace

class TestCanvas : public QObject {
  Q_OBJECT
 private slots:
  // The expected count is the larger of the two coordinate distances, since the start is drawn and
  // the end is not: from y 20 up to y 3 gives 17.
  void lineLeavesOutItsEndPixel_data() {
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<int>("pixels");
    QTest::newRow("horizontal") << QPoint(2, 5) << QPoint(12, 5) << 10;
    QTest::newRow("vertical up") << QPoint(5, 20) << QPoint(5, 3) << 17;
    QTest::newRow("diagonal") << QPoint(1, 1) << QPoint(9, 9) << 8;
    QTest::newRow("zero length") << QPoint(7, 7) << QPoint(7, 7) << 0;
  }
  void lineLeavesOutItsEndPixel() {
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(int, pixels);
    QImage image = whiteImage();
    Canvas canvas(image);
    canvas.moveTo(from.x(), from.y());
    canvas.lineTo(to.x(), to.y());
    QCOMPARE(countPixels(image, kBlack), pixels);
    QCOMPARE(image.pixel(to), kWhite);
    // With zero length the start is also the end pixel, which must stay white, so this check is
    // skipped.
    if (pixels > 0) QCOMPARE(image.pixel(from), kBlack);
    QCOMPARE(canvas.penPos(), to);
  }

  void polylineJoinsWithoutGaps() {
    QImage image = whiteImage();
    Canvas canvas(image);
    canvas.moveTo(2, 2);
    canvas.lineTo(10, 2);
    canvas.lineTo(10, 10);
    QCOMPARE(image.pixel(10, 2), kBlack);  // drawn by the second segment
    QCOMPARE(image.pixel(10, 10), kWhite);
    // Columns 2 to 9 of row 2 make 8 pixels and rows 2 to 9 of column 10 another 8; a corner drawn
    // by neither segment would give 15.
    QCOMPARE(countPixels(image, kBlack), 16);
  }

  void zeroLengthWideLineIsARoundDot() {
    QImage image = whiteImage();
    Canvas canvas(image);
    canvas.setPenWidth(5);
    canvas.moveTo(20, 20);
    canvas.lineTo(20, 20);
    QCOMPARE(image.pixel(20, 20), kBlack);
    QCOMPARE(image.pixel(22, 20), kBlack);
    QCOMPARE(image.pixel(18, 20), kBlack);
    QCOMPARE(image.pixel(24, 20), kWhite);
    // Width 5 reaches 2 pixels either way along the axes, but this corner lies about 2.8 from the
    // centre, outside a radius of 2.5.
    QCOMPARE(image.pixel(22, 22), kWhite);  // round, not square
  }

  void rasterModes_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QRgb>("background");
    QTest::addColumn<QRgb>("pen");
    QTest::addColumn<QRgb>("result");
    QTest::newRow("copy") << int(PenMode::Copy) << 0xFF123456u << kRed << kRed;
    // Per channel, 00FF0F and 0F0FFF gives 000F0F. The next two rows yield 00FFFF and its inverse
    // FF0000, with alpha FF throughout although a plain xor of two FF alphas would be 00.
    QTest::newRow("mask") << int(PenMode::Mask) << 0xFF00FF0Fu << 0xFF0F0FFFu << 0xFF000F0Fu;
    QTest::newRow("xor") << int(PenMode::Xor) << 0xFFFF00FFu << 0xFFFFFF00u << 0xFF00FFFFu;
    QTest::newRow("notxor") << int(PenMode::NotXor) << 0xFFFF00FFu << 0xFFFFFF00u << 0xFFFF0000u;
  }
  void rasterModes() {
    QFETCH(int, mode);
    QFETCH(QRgb, background);
    QFETCH(QRgb, pen);
    QFETCH(QRgb, result);
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(background);
    Canvas canvas(image);
    canvas.setPenMode(static_cast<PenMode>(mode));
    canvas.setPenColor(pen);
    canvas.moveTo(0, 0);
    canvas.lineTo(5, 0);
    QCOMPARE(image.pixel(2, 0), result);
    QCOMPARE(image.pixel(2, 1), background);
  }

  void markerDrawnTwiceRestoresThePicture_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("width");
    QTest::newRow("xor thin") << int(PenMode::Xor) << 1;
    QTest::newRow("notxor thin") << int(PenMode::NotXor) << 1;
    QTest::newRow("notxor wide") << int(PenMode::NotXor) << 3;
  }
  // Applying the same pen twice cancels out: under notxor a black pen turns 102030 into EFDFCF and
  // then back. The two lines cross, so shared pixels must survive repeated changes too.
  void markerDrawnTwiceRestoresThePicture() {
    QFETCH(int, mode);
    QFETCH(int, width);
    QImage image = whiteImage(60, 60);
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 60; ++x) image.setPixel(x, y, qRgb(x * 4, y * 4, (x ^ y) * 4));
    // A deep copy, taken before the canvas exists, so drawing cannot reach it.
    const QImage before = image.copy();
    Canvas canvas(image);
    canvas.setPenMode(static_cast<PenMode>(mode));
    canvas.setPenWidth(width);
    canvas.setPenColor(kBlack);
    for (int pass = 0; pass < 2; ++pass) {
      canvas.moveTo(3, 50);
      canvas.lineTo(40, 7);
      canvas.moveTo(30, 0);
      canvas.lineTo(30, 59);
    }
    QCOMPARE(image, before);
  }

  void dashedLineHasGaps() {
    QImage image = whiteImage(60, 5);
    Canvas canvas(image);
    canvas.setPenStyle(PenStyle::Dash);
    canvas.moveTo(0, 2);
    canvas.lineTo(48, 2);
    // The pattern starts at the moveTo with 18 pixels on and 6 off: 0 to 17 drawn, 18 to 23 left
    // white, 24 drawn again.
    QCOMPARE(image.pixel(0, 2), kBlack);
    QCOMPARE(image.pixel(17, 2), kBlack);
    QCOMPARE(image.pixel(18, 2), kWhite);
    QCOMPARE(image.pixel(23, 2), kWhite);
    QCOMPARE(image.pixel(24, 2), kBlack);
  }

  // Dashes and dots are for one-pixel pens: a wider pen of those styles draws solid at its
  // full width, its line pixel for pixel that of a solid pen.
  void widePatternedPenDrawsSolid_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("width");
    QTest::newRow("dash, 2 px") << int(PenStyle::Dash) << 2;
    QTest::newRow("dash, 3 px") << int(PenStyle::Dash) << 3;
    QTest::newRow("dot, 5 px") << int(PenStyle::Dot) << 5;
  }
  void widePatternedPenDrawsSolid() {
    QFETCH(int, style);
    QFETCH(int, width);
    const auto draw = [width](PenStyle penStyle) {
      QImage image = whiteImage(60, 20);
      Canvas canvas(image);
      canvas.setPenStyle(penStyle);
      canvas.setPenWidth(width);
      canvas.moveTo(2, 10);
      canvas.lineTo(50, 10);
      canvas.lineTo(50, 17);
      canvas.moveTo(30, 4);  // a dot, as a dashed contour line ends
      canvas.lineTo(30, 4);
      // The lambda returns the picture by value, so it outlives the local image and canvas.
      return canvas.image();
    };
    const QImage patterned = draw(static_cast<PenStyle>(style));
    const QImage solid = draw(PenStyle::Solid);
    QCOMPARE(patterned, solid);
    // Where the one-pixel dash or dot pattern has its gaps, the wide line is there.
    for (int x : {20, 21, 22, 23, 44, 45})
      QVERIFY2(patterned.pixel(x, 10) == kBlack, qPrintable(QString::number(x)));
    // Column 20 meets only the horizontal segment, well away from the dot and the vertical one, so
    // its black pixels measure the line's thickness.
    int thickness = 0;
    for (int y = 0; y < patterned.height(); ++y) thickness += patterned.pixel(20, y) == kBlack;
    QCOMPARE(thickness, width);
    QCOMPARE(patterned.pixel(30, 4), kBlack);
  }

  void rectangleLeavesOutRightAndBottom() {
    QImage image = whiteImage();
    Canvas canvas(image);
    canvas.setBrushColor(kRed);
    // Right and bottom are exclusive: columns 5 to 14 and rows 5 to 9 are covered, the outline
    // included.
    canvas.rectangle(5, 5, 15, 10);
    QCOMPARE(image.pixel(5, 5), kBlack);   // outline
    QCOMPARE(image.pixel(14, 9), kBlack);  // last outline pixel
    QCOMPARE(image.pixel(15, 9), kWhite);
    QCOMPARE(image.pixel(14, 10), kWhite);
    QCOMPARE(image.pixel(10, 7), kRed);  // inside
  }

  void paletteIndexSelectsEntry() {
    PaletteTable palette{};
    // Every entry gets a different colour, so a wrong index shows up; entry 200 is (200, 0, 55).
    for (int i = 0; i < 256; ++i) palette[size_t(i)] = qRgb(i, 0, 255 - i);
    QImage image = whiteImage();
    Canvas canvas(image);
    canvas.setPalette(palette);
    canvas.setPenIndex(200);
    canvas.moveTo(0, 0);
    canvas.lineTo(3, 0);
    QCOMPARE(image.pixel(1, 0), qRgb(200, 0, 55));
    // An index past the end is expected to give the last entry.
    QCOMPARE(canvas.paletteColor(999), palette[255]);
  }

  void textIsPlacedByItsTopLeftCorner() {
    QImage image = whiteImage(200, 60);
    Canvas canvas(image);
    canvas.setBrushStyle(BrushStyle::Clear);
    canvas.textOut(50, 20, QStringLiteral("0.0000000"));
    // -1 stands for nothing found; if no text was drawn both stay -1 and the range checks fail.
    // Scanning by rows finds the topmost mark, scanning by columns the leftmost.
    int top = -1, left = -1;
    for (int y = 0; y < 60 && top < 0; ++y)
      for (int x = 0; x < 200; ++x)
        if (image.pixel(x, y) != kWhite) {
          top = y;
          break;
        }
    for (int x = 0; x < 200 && left < 0; ++x)
      for (int y = 0; y < 60; ++y)
        if (image.pixel(x, y) != kWhite) {
          left = x;
          break;
        }
    QVERIFY2(top >= 20 && top < 20 + canvas.textHeight(QStringLiteral("0")),
             qPrintable(QString::number(top)));
    // A few pixels of slack allow for the blank margin a glyph may have at its left side.
    QVERIFY2(left >= 50 && left < 54, qPrintable(QString::number(left)));
  }
};

int main(int argc, char **argv) {
  // Fonts need a QGuiApplication, so it comes first, and the substitutions are registered before
  // any test measures or draws text.
  QGuiApplication app(argc, argv);
  RegisterFontSubstitutions();
  TestCanvas test;
  return QTest::qExec(&test, argc, argv);
}
#include "test_canvas.moc"
