// The frame and mapping of a plot window, the colour ramp, the colour bar and the outline of
// the shown range.
#include <QtTest>
#include <cmath>

#include "platform/errors.h"
#include "plot/colour_ramp.h"
#include "plot/frame.h"
#include "plot_fixtures.h"

namespace {
// Both constants carry the opaque alpha byte because pixels are compared as whole 32-bit values.
// For the same reason, ramp entries are ORed with 0xFF000000u before a comparison.
constexpr QRgb kWhite = 0xFFFFFFFFu;
constexpr QRgb kBlack = 0xFF000000u;
}  // namespace

// Qt Test runs the private slots in order and calls a slot's _data function first to supply its
// rows. The frame tests load a rectangular grid, open an entry over it and then call the function
// under test. The mapping lives in globals (map_scale_*, map_offset_*) that outlast a test, so a
// test has to set them itself or have a frame computed before it maps a point.
class TestFrame : public QObject {
  Q_OBJECT

 private slots:
  void frameFigures_data();
  void frameFigures();
  void naturalRatioIsStored();
  void diagnosticLines();
  void videoFrame_data();
  void videoFrame();
  void zeroExtentIsAnArithmeticError_data();
  void zeroExtentIsAnArithmeticError();
  void framePicture();
  void mappingRoundsHalvesToEven_data();
  void mappingRoundsHalvesToEven();
  void mappingOfAnUnmappableValueFails();
  void colourRamp_data();
  void colourRamp();
  void colourBar();
  void colourBarTwiceAndWithoutExtension();
  void colourBarOnReusedPictures_data();
  void colourBarOnReusedPictures();
  void outlineEdges_data();
  void outlineEdges();
};

// Expected figures follow from a width of 5 pixels per percent, a height of width times ratio and
// margins of 5 %. At 100 % with an extent of 10, the scale is 500 * 0.9 / 10 = 45 and the first
// column is 500 * 0.05 = 25.
void TestFrame::frameFigures_data() {
  QTest::addColumn<int>("magni");
  QTest::addColumn<bool>("ratioSet");
  QTest::addColumn<double>("ratio");
  QTest::addColumn<double>("xExtent");
  QTest::addColumn<double>("yExtent");
  QTest::addColumn<QSize>("size");
  QTest::addColumn<double>("scaleX");
  QTest::addColumn<double>("scaleY");
  QTest::addColumn<QPoint>("firstNode");  // pixel of node (1, 1), the corner (0, 0)
  QTest::addColumn<QPoint>("lastNode");   // pixel of the opposite corner

  QTest::newRow("square at 100 %") << 100 << false << 0.0 << 10.0 << 10.0 << QSize(500, 500) << 45.0
                                   << 45.0 << QPoint(25, 475) << QPoint(475, 25);
  QTest::newRow("square at 800 %") << 800 << false << 0.0 << 10.0 << 10.0 << QSize(4000, 4000)
                                   << 360.0 << 360.0 << QPoint(200, 3800) << QPoint(3800, 200);
  // The fixed ratio stretches only the height: 500 * 2 = 1000 rows, so the y scale is 1000 * 0.9 /
  // 10 = 90 while x stays at 45.
  QTest::newRow("fixed ratio 2") << 100 << true << 2.0 << 10.0 << 10.0 << QSize(500, 1000) << 45.0
                                 << 90.0 << QPoint(25, 950) << QPoint(475, 50);
  QTest::newRow("wide range true to scale")
      << 100 << false << 0.0 << 20.0 << 10.0 << QSize(500, 250) << 22.5 << 22.5 << QPoint(25, 238)
      << QPoint(475, 13);
  QTest::newRow("150 % rounds the width") << 150 << false << 0.0 << 3.0 << 3.0 << QSize(750, 750)
                                          << 225.0 << 225.0 << QPoint(38, 712) << QPoint(713, 37);
}

void TestFrame::frameFigures() {
  QFETCH(int, magni);
  QFETCH(bool, ratioSet);
  QFETCH(double, ratio);
  QFETCH(double, xExtent);
  QFETCH(double, yExtent);
  QFETCH(QSize, size);
  QFETCH(double, scaleX);
  QFETCH(double, scaleY);
  QFETCH(QPoint, firstNode);
  QFETCH(QPoint, lastNode);

  PlotTestHost host;
  LoadRectGrid(5, 4, 0.0, xExtent, 0.0, yExtent);
  ViewInfo &entry = OpenTestEntry(FileType::Grid);
  entry.ratio_set = ratioSet;
  entry.ratio = ratio;
  host.setTrackBarPosition(TrackBar::Magnification, magni);

  QImage image;
  ComputeFrame(image);

  QCOMPARE(image.size(), size);
  // Exactly one fit with the final size is expected; a second call or an intermediate size would
  // fail here.
  QCOMPARE(host.fits, QList<QSize>{size});
  QCOMPARE(draw_magni, double(magni));
  QCOMPARE(map_scale_x, scaleX);
  QCOMPARE(map_scale_y, scaleY);
  // This scale divides the drawn width by the y extent, so it can differ from both axis scales:
  // for the 20 by 10 grid it is 450 / 10 = 45 against 22.5.
  QCOMPARE(map_scale_xy, size.width() * 0.9 / yExtent);
  QCOMPARE(NodePixel(1, 1), firstNode);
  // The grid has 5 by 4 nodes counted from 1, so (5, 4) is the corner opposite (1, 1).
  QCOMPARE(NodePixel(5, 4), lastNode);
  // The window's entry keeps the mapping for its next activation.
  QCOMPARE(entry.map_scale_x, map_scale_x);
  QCOMPARE(entry.map_scale_y, map_scale_y);
  QCOMPARE(entry.map_scale_xy, map_scale_xy);
  QCOMPARE(entry.map_offset_x, map_offset_x);
  QCOMPARE(entry.map_offset_y, map_offset_y);
  QCOMPARE(differ_max, qMax(xExtent, yExtent));
}

// Without a fixed ratio, ComputeFrame overwrites the entry's value with y extent / x extent. The 7
// set here gives way to 2 / 8 = 0.25, and the height becomes 500 * 0.25 = 125.
void TestFrame::naturalRatioIsStored() {
  PlotTestHost host;
  LoadRectGrid(3, 3, 0.0, 8.0, 0.0, 2.0);
  ViewInfo &entry = OpenTestEntry(FileType::Grid);
  entry.ratio = 7;
  QImage image;
  ComputeFrame(image);
  QCOMPARE(entry.ratio, 0.25);
  QCOMPARE(image.size(), QSize(500, 125));
}

// The origin is the negated minimum of each axis, and the offsets include it: dx = 25 - 2 * 45 =
// -65 and dy = 237.5 - 1.5 * 45 = 170. Order and inner spaces of the lines count, since the whole
// list is compared.
void TestFrame::diagnosticLines() {
  PlotTestHost host;
  LoadRectGrid(3, 3, 2.0, 12.0, -1.5, 3.5);
  OpenTestEntry(FileType::Grid);
  // Emptying the memo after the set-up leaves just the lines that ComputeFrame itself writes.
  host.clearMemo(Memo::Memo2);
  QImage image;
  ComputeFrame(image);
  const QStringList expected = {
      QStringLiteral("Width=500"),
      QStringLiteral("Height=250"),
      QStringLiteral("differ_x=10 differ_y=5"),
      QStringLiteral("origin_x=-2 origin_y=1.5"),
      QStringLiteral("dx      =-65 dy      =170"),
      QStringLiteral("x_scale=45 y_scale=45"),
  };
  QCOMPARE(host.memoLines(Memo::Memo2), expected);
}

// The drawing may take up 512 by 384 pixels of the 640 by 480 picture, and the tighter side sets
// one scale for both axes. For 20 by 10 that is 512 / 20 = 25.6, because 384 / 10 = 38.4 would be
// too wide.
void TestFrame::videoFrame_data() {
  QTest::addColumn<double>("xExtent");
  QTest::addColumn<double>("yExtent");
  QTest::addColumn<double>("scaleX");
  QTest::addColumn<double>("scaleY");
  QTest::addColumn<QPoint>("firstNode");
  QTest::addColumn<QPoint>("lastNode");

  // Twice as wide as high: 512 pixels of width, 64 from the left, 96 from the bottom.
  QTest::newRow("wide") << 20.0 << 10.0 << 25.6 << 25.6 << QPoint(64, 384) << QPoint(576, 128);
  // Twice as high as wide: 384 pixels of height.
  QTest::newRow("tall") << 10.0 << 20.0 << 19.2 << 19.2 << QPoint(64, 384) << QPoint(256, 0);
  // Both limits meet here, 512 / 4 = 384 / 3 = 128, so the last node reaches the right limit and
  // the top row at once.
  QTest::newRow("4:3") << 4.0 << 3.0 << 128.0 << 128.0 << QPoint(64, 384) << QPoint(576, 0);
}

void TestFrame::videoFrame() {
  QFETCH(double, xExtent);
  QFETCH(double, yExtent);
  QFETCH(double, scaleX);
  QFETCH(double, scaleY);
  QFETCH(QPoint, firstNode);
  QFETCH(QPoint, lastNode);

  PlotTestHost host;
  LoadRectGrid(3, 3, 0.0, xExtent, 0.0, yExtent);
  ViewInfo &entry = OpenTestEntry(FileType::Grid);
  entry.ratio = 3.25;
  // The slider stands at 800 % to show that the video frame ignores it: the size stays fixed and
  // draw_magni becomes 100.
  host.setTrackBarPosition(TrackBar::Magnification, 800);
  host.clearMemo(Memo::Memo2);

  QImage image;
  ComputeVideoFrame(image);

  QCOMPARE(image.size(), QSize(640, 480));
  QCOMPARE(host.fits, QList<QSize>{QSize(640, 480)});
  QCOMPARE(draw_magni, 100.0);
  QVERIFY(qFuzzyCompare(map_scale_x, scaleX));
  QVERIFY(qFuzzyCompare(map_scale_y, scaleY));
  QCOMPARE(NodePixel(1, 1), firstNode);
  QCOMPARE(NodePixel(3, 3), lastNode);
  // Unlike ComputeFrame, the video frame leaves the entry's ratio alone and writes no diagnostic
  // lines, yet it does store the mapping in the entry.
  QCOMPARE(entry.ratio, 3.25);
  QCOMPARE(entry.map_scale_x, map_scale_x);
  QCOMPARE(entry.map_offset_y, map_offset_y);
  QVERIFY(host.memoLines(Memo::Memo2).isEmpty());
}

void TestFrame::zeroExtentIsAnArithmeticError_data() {
  QTest::addColumn<bool>("video");
  QTest::addColumn<double>("xExtent");
  QTest::addColumn<double>("yExtent");
  QTest::newRow("no x extent") << false << 0.0 << 4.0;
  QTest::newRow("no y extent") << false << 4.0 << 0.0;
  QTest::newRow("video, no x extent") << true << 0.0 << 4.0;
  QTest::newRow("video, no y extent") << true << 4.0 << 0.0;
}

void TestFrame::zeroExtentIsAnArithmeticError() {
  QFETCH(bool, video);
  QFETCH(double, xExtent);
  QFETCH(double, yExtent);
  PlotTestHost host;
  // The coordinates start at 1, so with a zero extent the values themselves are not zero, just
  // their difference. Both frame functions must throw instead of carrying an infinite scale into
  // the mapping.
  LoadRectGrid(3, 3, 1.0, 1.0 + xExtent, 1.0, 1.0 + yExtent);
  OpenTestEntry(FileType::Grid);
  QImage image;
  QVERIFY_THROWS_EXCEPTION(ArithmeticError, video ? ComputeVideoFrame(image) : ComputeFrame(image));
}

void TestFrame::framePicture() {
  PlotTestHost host;
  LoadRectGrid(3, 3, 0.0, 1.0, 0.0, 1.0);
  OpenTestEntry(FileType::Grid);

  // An emptied picture becomes white.
  QImage image(10, 10, QImage::Format_RGB32);
  image.fill(Qt::black);
  Canvas canvas(image);
  ClearPlot(canvas);
  // ClearPlot leaves a null image, and that is the state in which ComputeFrame makes a new white
  // picture. A picture that already has the frame's size is kept instead.
  QVERIFY(image.isNull());
  ComputeFrame(image);
  QCOMPARE(image.size(), QSize(500, 500));
  QCOMPARE(PixelAt(image, QPoint(0, 0)), kWhite);
  QCOMPARE(PixelAt(image, QPoint(499, 499)), kWhite);

  // A picture that is there stays, for drawing an overlay over it.
  image.setPixel(7, 9, kBlack);
  ComputeFrame(image);
  QCOMPARE(PixelAt(image, QPoint(7, 9)), kBlack);
}

void TestFrame::mappingRoundsHalvesToEven_data() {
  QTest::addColumn<double>("x");
  QTest::addColumn<double>("y");
  QTest::addColumn<QPoint>("pixel");
  // Scale 1, offsets (10, 100): the product alone is rounded, before the offset is added.
  QTest::newRow("2.5 down to 2") << 2.5 << 2.5 << QPoint(12, 98);
  QTest::newRow("3.5 up to 4") << 3.5 << 3.5 << QPoint(14, 96);
  // The y product is subtracted because rows count downwards: -2.5 rounds to -2, giving 10 - 2 = 8
  // and 100 + 2 = 102.
  QTest::newRow("-2.5 to -2") << -2.5 << -2.5 << QPoint(8, 102);
  QTest::newRow("2.6 to 3") << 2.6 << 0.4 << QPoint(13, 100);
  // The largest double below 0.5 is rounded down (adding 0.5 and cutting would give 1).
  QTest::newRow("just below a half")
      << 0.49999999999999994 << -0.49999999999999994 << QPoint(10, 100);
  // These are the doubles next to 2.5 in magnitude, so the smallest possible excess over a half
  // must already round away from 2 to 3.
  QTest::newRow("just above a half")
      << 2.5000000000000004 << -2.5000000000000004 << QPoint(13, 103);
  // Large products are rounded exactly as well.
  QTest::newRow("below 2^30, half to even")
      << 1073741822.5 << -1073741821.5 << QPoint(1073741832, 1073741922);
  QTest::newRow("at 2^30") << 1073741824.0 << 1073741824.0 << QPoint(1073741834, -1073741724);
  // 1073741825.5 goes to the even 1073741826 and gives 1073741836 with the offset 10; the y
  // product goes to -1073741826 and gives 1073741926.
  QTest::newRow("above 2^30, half to even")
      << 1073741825.5 << -1073741826.5 << QPoint(1073741836, 1073741926);
}

void TestFrame::mappingRoundsHalvesToEven() {
  QFETCH(double, x);
  QFETCH(double, y);
  QFETCH(QPoint, pixel);
  // The mapping needs nothing but these globals, so neither a host nor a grid is set up.
  map_scale_x = 1;
  map_scale_y = 1;
  map_offset_x = 10;
  map_offset_y = 100;
  QCOMPARE(GridPixel(x, y), pixel);
}

// A pixel has to fit a 32-bit int. The rounded product and its sum with the offset are separate
// limits, and exceeding either must throw ArithmeticError, not wrap round.
void TestFrame::mappingOfAnUnmappableValueFails() {
  map_scale_x = 1e30;
  map_scale_y = 1;
  map_offset_x = 0;
  map_offset_y = 0;
  QVERIFY_THROWS_EXCEPTION(ArithmeticError, GridPixel(1e10, 0));
  map_scale_x = 1;
  // The product 1000 is harmless by itself, but 2147483000 + 1000 passes the largest int,
  // 2147483647. The values 647 and 648 below lie on either side of that limit.
  map_offset_x = 2147483000;
  QVERIFY_THROWS_EXCEPTION(ArithmeticError, GridPixel(1000, 0));
  // Small products whose pixel leaves the integer range, in x and in y.
  QCOMPARE(GridPixel(647, 0), QPoint(2147483647, 0));
  QVERIFY_THROWS_EXCEPTION(ArithmeticError, GridPixel(648, 0));
  map_offset_x = 10;
  // Rounding decides at the edge: 2147483636.5 goes down to the even 2147483636, and adding 10
  // still fits.
  QCOMPARE(GridPixel(2147483636.5, 0), QPoint(2147483646, 0));
  QVERIFY_THROWS_EXCEPTION(ArithmeticError, GridPixel(2147483637.5, 0));  // 2147483638 + 10
  // Doubles of this size still represent the half and the 2 exactly, so the arguments are not
  // altered before they reach GridPixel.
  QVERIFY_THROWS_EXCEPTION(ArithmeticError, GridPixel(-0x1p51 - 0.5, 0));
  QVERIFY_THROWS_EXCEPTION(ArithmeticError, GridPixel(0x1p52 + 2, 0));
  map_offset_x = 0;
  map_offset_y = -2147483000;
  // The lower limit is one further from zero than the upper: -2147483000 - 648 is exactly the
  // smallest int, and 649 goes past it.
  QCOMPARE(GridPixel(0, 648), QPoint(0, -2147483648));
  QVERIFY_THROWS_EXCEPTION(ArithmeticError, GridPixel(0, 649));
  map_offset_y = 0;
  // Comparisons with NaN are false, so a range check that merely looks for values too large or too
  // small would let it through.
  QVERIFY_THROWS_EXCEPTION(ArithmeticError, GridPixel(std::nan(""), 0));
  QVERIFY_THROWS_EXCEPTION(ArithmeticError, GridPixel(0, HUGE_VAL));
  QCOMPARE(GridPixel(0, 2147483647.0), QPoint(0, -2147483647));
  // A product beyond the integer range fails even where the offset brings the pixel back.
  QVERIFY_THROWS_EXCEPTION(ArithmeticError, GridPixel(0, 2147483648.0));
  map_offset_x = -2147483000;
  QVERIFY_THROWS_EXCEPTION(ArithmeticError, GridPixel(2147483648.0, 0));
}

// The colour ramp has four runs of 64 entries, and each run includes both of its end colours,
// which is why cyan, green and yellow appear twice. Within a run the moving channel changes by 255
// / 63 per entry: entry 32 has green 129.5, rounded to 130, and entry 100 has blue 255 - 36 * 255
// / 63 = 109.
void TestFrame::colourRamp_data() {
  QTest::addColumn<bool>("grey");
  QTest::addColumn<int>("index");
  QTest::addColumn<QColor>("colour");
  QTest::newRow("0 pure blue") << false << 0 << QColor(0, 0, 255);
  QTest::newRow("32 green rising") << false << 32 << QColor(0, 130, 255);
  QTest::newRow("63 cyan") << false << 63 << QColor(0, 255, 255);
  QTest::newRow("64 cyan") << false << 64 << QColor(0, 255, 255);
  QTest::newRow("100 blue falling") << false << 100 << QColor(0, 255, 109);
  QTest::newRow("127 green") << false << 127 << QColor(0, 255, 0);
  QTest::newRow("128 green") << false << 128 << QColor(0, 255, 0);
  QTest::newRow("160 red rising") << false << 160 << QColor(130, 255, 0);
  QTest::newRow("191 yellow") << false << 191 << QColor(255, 255, 0);
  QTest::newRow("192 yellow") << false << 192 << QColor(255, 255, 0);
  QTest::newRow("230 green falling") << false << 230 << QColor(255, 101, 0);
  QTest::newRow("255 pure red") << false << 255 << QColor(255, 0, 0);
  QTest::newRow("grey 0 black") << true << 0 << QColor(0, 0, 0);
  QTest::newRow("grey 77") << true << 77 << QColor(77, 77, 77);
  QTest::newRow("grey 255 white") << true << 255 << QColor(255, 255, 255);
}

void TestFrame::colourRamp() {
  QFETCH(bool, grey);
  QFETCH(int, index);
  QFETCH(QColor, colour);
  const PaletteTable &ramp = ColourRamp(grey ? RampKind::Grey : RampKind::Colour);
  // The QColor constructor taking a QRgb ignores alpha and makes the colour opaque, so no alpha
  // needs to be added to the entry here.
  QCOMPARE(QColor(ramp[static_cast<size_t>(index)]), colour);
}

void TestFrame::colourBar() {
  PlotTestHost host;
  LoadRectGrid(3, 3, 0.0, 1.0, 0.0, 1.0);
  OpenTestEntry(FileType::Scalar);
  QImage image;
  Canvas canvas(image);
  ClearPlot(canvas);
  ComputeFrame(image);
  canvas.setPixel(250, 250, kBlack);
  // Dropping the fit recorded by ComputeFrame lets the later check see just the one made for the
  // bar.
  host.fits.clear();

  // Four cells of 112.5 pixels and a fifth one beyond, cut at the picture's edge.
  StartColourBar(canvas, 4, [](int k) { return k * 60; });

  QCOMPARE(image.size(), QSize(500, 600));
  QCOMPARE(host.fits, QList<QSize>{QSize(500, 600)});
  QCOMPARE(PixelAt(image, QPoint(250, 250)), kWhite);  // the earlier picture is gone
  const PaletteTable &ramp = ColourRamp();
  // Left edges are 25 + k * 112.5 with halves to even: 137.5 becomes 138 and 362.5 becomes 362.
  // The rows run from 600 * 0.85 = 510 up to, but not including, 600 * 0.9 = 540.
  const int left[] = {25, 138, 250, 362, 475};
  for (int k = 0; k <= 4; ++k) {
    const QRgb colour = ramp[static_cast<size_t>(k * 60)] | 0xFF000000u;
    QCOMPARE(PixelAt(image, QPoint(left[k], 510)), colour);
    QCOMPARE(PixelAt(image, QPoint(left[k], 539)), colour);
    QCOMPARE(PixelAt(image, QPoint(left[k], 509)), kWhite);
    QCOMPARE(PixelAt(image, QPoint(left[k], 540)), kWhite);
    // The pixel before an edge still has the previous cell's colour, so the cells adjoin without a
    // gap or a border line.
    if (k > 0) QCOMPARE(PixelAt(image, QPoint(left[k] - 1, 525)), ramp[(k - 1) * 60] | 0xFF000000u);
  }
  QCOMPARE(PixelAt(image, QPoint(24, 525)), kWhite);
  QCOMPARE(PixelAt(image, QPoint(499, 525)), ramp[240] | 0xFF000000u);
  // Later drawing uses the ramp as the palette.
  canvas.setPenIndex(255);
  QCOMPARE(canvas.penColor(), 0xFFFF0000u);
}

// The pictures of one redraw serve the next: the frame's and the bar's bits come back for the
// same sizes, made white again however the last redraw left them, so the bar comes out the
// same on reused bits as on new ones.
void TestFrame::colourBarOnReusedPictures_data() {
  // The two rows give square frames with sides of 500 and 1500 pixels.
  QTest::addColumn<int>("magni");
  QTest::newRow("100 %") << 100;
  QTest::newRow("300 %") << 300;
}

void TestFrame::colourBarOnReusedPictures() {
  QFETCH(int, magni);
  PlotTestHost host;
  LoadRectGrid(3, 3, 0.0, 1.0, 0.0, 1.0);
  OpenTestEntry(FileType::Scalar);
  host.setTrackBarPosition(TrackBar::Magnification, magni);
  const int side = 5 * magni;
  const QSize barSize(side, ColourBarHeight(side));
  QImage image;
  Canvas canvas(image);
  QImage first;
  const uchar *frameBits = nullptr, *barBits = nullptr;
  // The first round records the addresses and the picture; the two later rounds compare with them.
  for (int redraw = 0; redraw < 3; ++redraw) {
    ClearPlot(canvas);
    ComputeFrame(image);
    // constBits is needed here, since bits() would detach a shared image and return the address of
    // a new copy.
    if (redraw > 0) QCOMPARE(image.constBits(), frameBits);
    frameBits = image.constBits();
    image.fill(0xFF654321u);  // drawn on before the bar replaces it
    StartColourBar(canvas, 4, [](int k) { return k * 60; });
    QCOMPARE(image.size(), barSize);
    if (redraw > 0) QCOMPARE(image.constBits(), barBits);
    barBits = image.constBits();
    // copy() makes a deep copy. A plain assignment would share the bits, and the next write to the
    // image would then detach it and move it to another address.
    if (redraw == 0)
      first = image.copy();
    else
      QCOMPARE(image, first);
    image.fill(0xFF123456u);  // what the next redraw gets back
  }
  QImage expected(barSize, QImage::Format_RGB32);
  expected.fill(kWhite);
  // Everything but the cells of the bar is white.
  const int cellsTop = ColourBarHeight(side) * 85 / 100,
            cellsBottom = ColourBarHeight(side) * 9 / 10;
  // The rows next to the bar are left out on both sides: at a height of 600, rows 0 to 508 and 542
  // to 599 are compared.
  QCOMPARE(first.copy(0, 0, side, cellsTop - 1), expected.copy(0, 0, side, cellsTop - 1));
  QCOMPARE(first.copy(0, cellsBottom + 2, side, barSize.height() - cellsBottom - 2),
           expected.copy(0, cellsBottom + 2, side, barSize.height() - cellsBottom - 2));
}

// Without extension the bar lies inside the existing height, in rows 425 to 449 of 500. With it,
// each call extends the current height by a fifth, 500 to 600 to 720, and the bar moves to rows
// 510 to 539 and then 612 to 647.
void TestFrame::colourBarTwiceAndWithoutExtension() {
  PlotTestHost host;
  LoadRectGrid(3, 3, 0.0, 1.0, 0.0, 1.0);
  OpenTestEntry(FileType::Scalar);
  QImage image;
  Canvas canvas(image);
  ClearPlot(canvas);
  ComputeFrame(image);

  StartColourBar(
      canvas, 10, [](int) { return 0; }, RampKind::Grey, false);
  QCOMPARE(image.size(), QSize(500, 500));
  QCOMPARE(PixelAt(image, QPoint(100, 440)), kBlack);

  StartColourBar(
      canvas, 10, [](int) { return 0; }, RampKind::Grey);
  QCOMPARE(image.size(), QSize(500, 600));
  QCOMPARE(PixelAt(image, QPoint(100, 520)), kBlack);
  StartColourBar(canvas, 10, [](int) { return 0; });
  QCOMPARE(image.size(), QSize(500, 720));
  QCOMPARE(PixelAt(image, QPoint(100, 520)), kWhite);  // the earlier bar is gone with its picture
  QCOMPARE(PixelAt(image, QPoint(100, 630)), 0xFF0000FFu);
}

// The i ends are left undrawn when closed grids are shown and the range covers all 11 columns.
// Cutting off a single column at either end brings both lines back.
void TestFrame::outlineEdges_data() {
  QTest::addColumn<bool>("closedShow");
  QTest::addColumn<int>("firstI");
  QTest::addColumn<int>("lastI");
  QTest::addColumn<bool>("iEndsDrawn");
  QTest::newRow("whole grid") << false << 1 << 11 << true;
  QTest::newRow("closed grid shown whole") << true << 1 << 11 << false;
  QTest::newRow("closed, zoomed at the start") << true << 2 << 11 << true;
  QTest::newRow("closed, zoomed at the end") << true << 1 << 10 << true;
}

void TestFrame::outlineEdges() {
  QFETCH(bool, closedShow);
  QFETCH(int, firstI);
  QFETCH(int, lastI);
  QFETCH(bool, iEndsDrawn);
  PlotTestHost host;
  LoadRectGrid(11, 11, 0.0, 10.0, 0.0, 10.0);
  OpenTestEntry(FileType::Grid);
  closed_grid_show = closedShow;
  cur_x_start = firstI;
  cur_x_end = lastI;

  const QImage image = RenderPlot([](Canvas &canvas) { DrawAreaOutline(canvas); });
  // The range spans columns 25..475 whatever its i range; the outline runs along its nodes.
  QCOMPARE(NodePixel(firstI, 6).x(), 25);
  // The frame fits the shown range, not the grid: with ten columns the extent is 9 and the scale
  // 450 / 9 = 50 instead of 45, so the ends stay in place.
  QCOMPARE(NodePixel(lastI, 6).x(), 475);
  // Column 6 lies midway along the top and bottom edges, far from the i ends, so these checks hold
  // whether or not the end lines are drawn.
  const QPoint top = NodePixel(6, 11), bottom = NodePixel(6, 1);
  QCOMPARE(PixelAt(image, top), kBlack);
  QCOMPARE(PixelAt(image, bottom), kBlack);
  QCOMPARE(PixelAt(image, top + QPoint(0, 1)), kBlack);  // 3 pixels wide
  QCOMPARE(PixelAt(image, top + QPoint(0, 2)), kWhite);
  QCOMPARE(PixelAt(image, NodePixel(6, 6)), kWhite);
  const QRgb iEnd = iEndsDrawn ? kBlack : kWhite;
  QCOMPARE(PixelAt(image, NodePixel(firstI, 6)), iEnd);
  QCOMPARE(PixelAt(image, NodePixel(lastI, 6)), iEnd);
}

// The guiless main creates no GUI application. That is enough for pixels in a QImage, but a test
// that draws text needs fonts and therefore QTEST_MAIN.
QTEST_GUILESS_MAIN(TestFrame)
#include "test_frame.moc"
