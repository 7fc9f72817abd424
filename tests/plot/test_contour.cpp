// Contour lines: levels strictly between the scale ends, the half-open edge cuts, the segment
// pairings of a cell (saddles included), black or ramp colours with the bar, dashed negative
// levels, the line width, the user's bounds and the cells of closed strips.
#include <QtTest>

#include "golden.h"
#include "platform/errors.h"
#include "plot/colour_ramp.h"
#include "plot/contour_plot.h"
#include "scalar_fixture.h"

namespace {

constexpr QRgb kWhite = 0xFFFFFFFFu;
constexpr QRgb kBlack = 0xFF000000u;

// S = x - 5.5 on a 12 × 3 grid over [0, 11] × [0, 6]: every level is a vertical line at
// x = level + 5.5.
ViewInfo &OpenRampField() {
  LoadRectGrid(12, 3, 0, 11, 0, 6);
  return OpenScalarEntry([](int fi, int) { return fi - 5.5; });
}

// The pixel column of the vertical line x, and the pixel rows of y = 0 and y = 6.
int ColumnOf(double x) { return GridPixel(x, 0).x(); }
int BottomRow() { return GridPixel(0, 0).y(); }
int TopRow() { return GridPixel(0, 6).y(); }

// White pixels in the column between the first and the last row of the field.
int GapsInColumn(const QImage &image, int column) {
  int gaps = 0;
  for (int y = TopRow() + 1; y < BottomRow() - 1; ++y)
    if ((image.pixel(column, y) | 0xFF000000u) == kWhite) ++gaps;
  return gaps;
}

QImage RenderContours() {
  return RenderPlot([](Canvas &canvas) { DrawContours(canvas); });
}

}  // namespace

class TestContour : public QObject {
  Q_OBJECT

 private slots:
  // Texts in the plot font the program uses.
  void initTestCase() { RegisterFontSubstitutions(); }

  void goldenPictures_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("color");
    QTest::addColumn<bool>("broken");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("raiseMin");
    QTest::newRow("black") << "contour_black" << false << false << 1 << false;
    QTest::newRow("colour") << "contour_colour" << true << false << 1 << false;
    QTest::newRow("broken") << "contour_broken" << false << true << 1 << false;
    QTest::newRow("width 3") << "contour_width3" << false << false << 3 << false;
    QTest::newRow("colour broken") << "contour_colour_broken" << true << true << 1 << false;
    QTest::newRow("user minimum") << "contour_user_min" << false << false << 1 << true;
  }
  void goldenPictures() {
    QFETCH(QString, name);
    QFETCH(bool, color);
    QFETCH(bool, broken);
    QFETCH(int, width);
    QFETCH(bool, raiseMin);
    PlotTestHost host;
    ViewInfo &entry = OpenSaddleField();
    entry.line_num = 8;
    entry.Color = color;
    entry.Broken = broken;
    entry.line_width = width;
    if (raiseMin) {
      entry.min_changed = true;
      entry.Scalar_min = 0;
    }
    NAMI_COMPARE_GOLDEN(RenderContours(), name);
  }

  // One level, 0.5, around a node of value 0 whose neighbours hold 1: a diamond through the
  // midpoints of the four edges at that node, and nothing at the node itself.
  void singleLevelThroughEdgeMidpoints() {
    PlotTestHost host;
    LoadRectGrid(3, 3, 0, 2, 0, 2);
    ViewInfo &entry =
        OpenScalarEntry([](int fi, int fj) { return fi == 1 && fj == 1 ? 0.0 : 1.0; });
    entry.line_num = 1;
    const QImage image = RenderContours();
    // A one-pixel line leaves out its last pixel, so the segments reach each midpoint to
    // within one pixel.
    for (const QPointF &m : {QPointF(0.5, 1), QPointF(1.5, 1), QPointF(1, 0.5), QPointF(1, 1.5)}) {
      const QPoint p = GridPixel(m.x(), m.y());
      QVERIFY2(AnyInk(image, p.x() - 1, p.y() - 1, p.x() + 1, p.y() + 1),
               qPrintable(QStringLiteral("no line near (%1, %2)").arg(m.x()).arg(m.y())));
    }
    const QPoint centre = GridPixel(1, 1);
    QVERIFY(!AnyInk(image, centre.x() - 20, centre.y() - 20, centre.x() + 20, centre.y() + 20));
    const QPoint low = GridPixel(0.5, 0.5), high = GridPixel(1.5, 1.5);
    QVERIFY(!AnyInk(image, 0, 0, image.width() - 1, high.y() - 3));
    QVERIFY(!AnyInk(image, 0, low.y() + 3, image.width() - 1, image.height() - 1));
  }

  // Two diagonally opposite high corners: all four edges are cut, and the cell gets the four
  // segments A-C, A-D, B-C and B-D, a diamond touching every edge midpoint.
  void saddleCellGetsFourSegments() {
    PlotTestHost host;
    LoadRectGrid(2, 2, 0, 1, 0, 1);
    ViewInfo &entry = OpenScalarEntry([](int fi, int fj) { return fi == fj ? 1.0 : 0.0; });
    entry.line_num = 1;
    const QImage image = RenderContours();
    const QPointF sideMiddles[] = {{0.25, 0.25}, {0.25, 0.75}, {0.75, 0.25}, {0.75, 0.75}};
    for (const QPointF &m : sideMiddles) {
      const QPoint p = GridPixel(m.x(), m.y());
      QVERIFY2(AnyInk(image, p.x() - 1, p.y() - 1, p.x() + 1, p.y() + 1),
               qPrintable(QStringLiteral("no segment near (%1, %2)").arg(m.x()).arg(m.y())));
    }
    const QPoint centre = GridPixel(0.5, 0.5);
    QVERIFY(!AnyInk(image, centre.x() - 5, centre.y() - 5, centre.x() + 5, centre.y() + 5));
  }

  // A level equal to a node value cuts the edges on which that node comes first, not those on
  // which it comes second: with the level 1 on the first row of a cell the row is drawn; on
  // the second row nothing is.
  void levelOnNodeCutsOnlyWhereNodeComesFirst_data() {
    QTest::addColumn<double>("firstRow");
    QTest::addColumn<double>("secondRow");
    QTest::addColumn<bool>("drawn");
    QTest::newRow("level on first row") << 1.0 << 0.0 << true;
    QTest::newRow("level on second row") << 0.0 << 1.0 << false;
  }
  void levelOnNodeCutsOnlyWhereNodeComesFirst() {
    QFETCH(double, firstRow);
    QFETCH(double, secondRow);
    QFETCH(bool, drawn);
    PlotTestHost host;
    LoadRectGrid(2, 2, 0, 1, 0, 1);
    ViewInfo &entry = OpenScalarEntry([=](int, int fj) { return fj == 0 ? firstRow : secondRow; });
    entry.line_num = 1;
    entry.max_changed = true;
    entry.Scalar_max = 2;  // the one level is (0 + 2) / 2 = 1
    const QImage image = RenderContours();
    QCOMPARE(AnyInk(image, 0, 0, image.width() - 1, image.height() - 1), drawn);
    if (drawn) QCOMPARE(PixelAt(image, GridPixel(0.5, 0)), kBlack);
  }

  // Coloured lines take the ramp entry Trunc(255 k / n) and start a colour bar of n + 1 cells
  // with the entries Trunc(k · (255 / n)); black lines ignore the ramp and leave the bitmap.
  void lineAndBarColours_data() {
    QTest::addColumn<bool>("color");
    QTest::newRow("colour") << true;
    QTest::newRow("black") << false;
  }
  void lineAndBarColours() {
    QFETCH(bool, color);
    PlotTestHost host;
    ViewInfo &entry = OpenRampField();
    entry.line_num = 2;  // levels -11/6 and 11/6
    // The frame of a view without a colour bar: the height the bar grows from.
    entry.Color = false;
    QImage frameOnly = RenderPlot([](Canvas &) {});
    entry.Color = color;
    const QImage image = RenderContours();
    const PaletteTable &ramp = ColourRamp(RampKind::Colour);
    const int middle = (TopRow() + BottomRow()) / 2;
    const int first = ColumnOf(-11.0 / 6 + 5.5), second = ColumnOf(11.0 / 6 + 5.5);
    QCOMPARE(PixelAt(image, QPoint(first, middle)), color ? (ramp[127] | 0xFF000000u) : kBlack);
    QCOMPARE(PixelAt(image, QPoint(second, middle)), color ? (ramp[255] | 0xFF000000u) : kBlack);
    if (!color) {
      QCOMPARE(image.size(), frameOnly.size());
      return;
    }
    QCOMPARE(image.height(), qRound(frameOnly.height() * 1.2));
    const int W = image.width(), H = image.height();
    // Cells are 0.9 W / n wide, so with few levels the last one runs off the right edge.
    const double cell = W * 0.9 / 2;
    const int barRow = (qRound(H * 0.85) + qRound(H * 0.9)) / 2;
    const int expected[] = {0, 127, 255};
    for (int k = 0; k <= 2; ++k)
      QCOMPARE(PixelAt(image, QPoint(qRound(W * 0.05 + cell * k) + 3, barRow)),
               ramp[expected[k]] | 0xFF000000u);
  }

  // Broken: levels below 0 are dashed, levels at or above 0 solid.
  void brokenDashesNegativeLevels_data() {
    QTest::addColumn<int>("levels");
    QTest::addColumn<bool>("broken");
    QTest::addColumn<double>("level");
    QTest::addColumn<bool>("dashed");
    QTest::newRow("negative level, broken") << 2 << true << -11.0 / 6 << true;
    QTest::newRow("positive level, broken") << 2 << true << 11.0 / 6 << false;
    QTest::newRow("zero level, broken") << 1 << true << 0.0 << false;
    QTest::newRow("negative level, solid") << 2 << false << -11.0 / 6 << false;
  }
  void brokenDashesNegativeLevels() {
    QFETCH(int, levels);
    QFETCH(bool, broken);
    QFETCH(double, level);
    QFETCH(bool, dashed);
    PlotTestHost host;
    ViewInfo &entry = OpenRampField();
    entry.line_num = levels;
    entry.Broken = broken;
    const QImage image = RenderContours();
    const int gaps = GapsInColumn(image, ColumnOf(level + 5.5));
    QVERIFY2(dashed ? gaps > 0 : gaps == 0, qPrintable(QStringLiteral("%1 gaps").arg(gaps)));
  }

  void lineWidth_data() {
    QTest::addColumn<int>("width");
    QTest::newRow("1") << 1;
    QTest::newRow("3") << 3;
  }
  void lineWidth() {
    QFETCH(int, width);
    PlotTestHost host;
    ViewInfo &entry = OpenRampField();
    entry.line_num = 1;  // the level 0, at x = 5.5
    entry.line_width = width;
    const QImage image = RenderContours();
    const int column = ColumnOf(5.5), row = (TopRow() + BottomRow()) / 2;
    int ink = 0;
    for (int x = column - 5; x <= column + 5; ++x)
      if (PixelAt(image, QPoint(x, row)) == kBlack) ++ink;
    QCOMPARE(ink, width);
  }

  // A raised minimum: no lines below it, and the levels spread over the narrower interval.
  void userMinimumNarrowsTheLevels() {
    PlotTestHost host;
    ViewInfo &entry = OpenRampField();
    entry.line_num = 1;
    entry.min_changed = true;
    entry.Scalar_min = 0;  // the one level is (0 + 5.5) / 2
    const QImage image = RenderContours();
    const int row = (TopRow() + BottomRow()) / 2;
    QCOMPARE(PixelAt(image, QPoint(ColumnOf(2.75 + 5.5), row)), kBlack);
    QVERIFY(!AnyInk(image, 0, 0, ColumnOf(2.75 + 5.5) - 2, image.height() - 1));
  }

  // Smin = Smax: every level equals both, no edge is cut, nothing is drawn and nothing fails.
  void constantFieldDrawsNothing() {
    PlotTestHost host;
    OpenRampField();
    for (int i = 1; i <= 12; ++i)
      for (int j = 1; j <= 3; ++j) ScalarData[1].S[i][j] = 2.5;
    QImage image;
    try {
      image = RenderContours();
    } catch (const ArithmeticError &) {
      QFAIL("a constant field raised an arithmetic error");
    }
    QVERIFY(!AnyInk(image, 0, 0, image.width() - 1, image.height() - 1));
  }

  // The cells of a flagged closed strip get no lines unless closed grids are shown.
  void closedStripCells_data() {
    QTest::addColumn<bool>("showClosed");
    QTest::newRow("hidden") << false;
    QTest::newRow("shown") << true;
  }
  void closedStripCells() {
    QFETCH(bool, showClosed);
    PlotTestHost host;
    LoadRectGrid(4, 3, 0, 3, 0, 2);
    ViewInfo &entry = OpenScalarEntry([](int, int fj) { return double(fj); });
    entry.line_num = 1;  // the horizontal line y = 1
    grid_i_closed[2] = true;
    closed_grid_show = showClosed;
    const QImage image = RenderContours();
    QCOMPARE(PixelAt(image, GridPixel(0.5, 1)), kBlack);
    QCOMPARE(PixelAt(image, GridPixel(2.5, 1)), kBlack);
    QCOMPARE(PixelAt(image, GridPixel(1.5, 1)), showClosed ? kBlack : kWhite);
  }

  // The progress bar counts the levels and is left at 0.
  void progressEndsAtZero() {
    PlotTestHost host;
    ViewInfo &entry = OpenRampField();
    entry.line_num = 3;
    RenderContours();
    QVERIFY(host.progress.contains(QStringLiteral("3/3")));
    QCOMPARE(host.progress.last(), QStringLiteral("0/3"));
  }
};

QTEST_MAIN(TestContour)
#include "test_contour.moc"
