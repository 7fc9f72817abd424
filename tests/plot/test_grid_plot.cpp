// The grid plot: node-by-node grid lines in a light grey mask pen, coincident strips left
// out unless the closed grid is shown, progress on the main window's bar.
#include <QtTest>

#include "golden.h"
#include "plot/frame.h"
#include "plot/grid_plot.h"
#include "plot_fixtures.h"

namespace {
constexpr QRgb kWhite = 0xFFFFFFFFu;
constexpr QRgb kGrey = 0xFFC0C0C0u;

// The picture of a grid window: the grid, then the outline of the range.
QImage gridWindowPicture() {
  return RenderPlot([](Canvas &canvas) {
    DrawGrid(canvas);
    DrawAreaOutline(canvas);
  });
}

QPoint midpoint(QPoint a, QPoint b) { return (a + b) / 2; }
}  // namespace

class TestGridPlot : public QObject {
  Q_OBJECT

 private slots:
  void closedOGridGolden_data();
  void closedOGridGolden();
  void closedStrips_data();
  void closedStrips();
  void singleILine();
  void maskPen_data();
  void maskPen();
  void progress();
};

void TestGridPlot::closedOGridGolden_data() {
  QTest::addColumn<bool>("closedShow");
  QTest::addColumn<QString>("golden");
  QTest::newRow("cut strips left out") << false << QStringLiteral("grid_ogrid");
  QTest::newRow("closed grid shown") << true << QStringLiteral("grid_ogrid_closed_show");
}

void TestGridPlot::closedOGridGolden() {
  QFETCH(bool, closedShow);
  QFETCH(QString, golden);
  PlotTestHost host;
  LoadClosedOGrid();
  OpenTestEntry(FileType::Grid);
  closed_grid_show = closedShow;
  NAMI_COMPARE_GOLDEN(gridWindowPicture(), golden);
}

void TestGridPlot::closedStrips_data() {
  QTest::addColumn<bool>("iStrip");  // the flagged strip runs in i (true) or in j (false)
  QTest::addColumn<bool>("closedShow");
  QTest::newRow("i strip left out") << true << false;
  QTest::newRow("i strip shown") << true << true;
  QTest::newRow("j strip left out") << false << false;
  QTest::newRow("j strip shown") << false << true;
}

void TestGridPlot::closedStrips() {
  QFETCH(bool, iStrip);
  QFETCH(bool, closedShow);
  PlotTestHost host;
  LoadRectGrid(6, 6, 0.0, 10.0, 0.0, 10.0);
  OpenTestEntry(FileType::Grid);
  (iStrip ? grid_i_closed : grid_j_closed)[3] = true;
  closed_grid_show = closedShow;
  const QImage image = RenderPlot([](Canvas &canvas) { DrawGrid(canvas); });

  const QRgb strip = closedShow ? kGrey : kWhite;
  for (int line = 1; line <= 6; ++line) {
    // The segment of line `line` across the strip 3..4, and one outside the strip.
    const QPoint across = iStrip ? midpoint(NodePixel(3, line), NodePixel(4, line))
                                 : midpoint(NodePixel(line, 3), NodePixel(line, 4));
    const QPoint outside = iStrip ? midpoint(NodePixel(2, line), NodePixel(3, line))
                                  : midpoint(NodePixel(line, 2), NodePixel(line, 3));
    QCOMPARE(PixelAt(image, across), strip);
    QCOMPARE(PixelAt(image, outside), kGrey);
  }
  // The lines bounding the strip are drawn themselves.
  const QPoint onLine3 = iStrip ? midpoint(NodePixel(3, 2), NodePixel(3, 3))
                                : midpoint(NodePixel(2, 3), NodePixel(3, 3));
  const QPoint onLine4 = iStrip ? midpoint(NodePixel(4, 2), NodePixel(4, 3))
                                : midpoint(NodePixel(2, 4), NodePixel(3, 4));
  QCOMPARE(PixelAt(image, onLine3), kGrey);
  QCOMPARE(PixelAt(image, onLine4), kGrey);
}

void TestGridPlot::singleILine() {
  PlotTestHost host;
  LoadRectGrid(4, 5, 0.0, 3.0, 0.0, 4.0);
  OpenTestEntry(FileType::Grid);
  // One i line has no x extent of its own: the frame of the whole grid maps it.
  QImage image;
  Canvas canvas(image);
  ClearPlot(canvas);
  ComputeFrame(image);
  cur_x_start = cur_x_end = 2;
  DrawGrid(canvas);

  int drawn = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (PixelAt(image, QPoint(x, y)) != kWhite) ++drawn;
  // Only the line i = 2 from j = 1 to j = 5, without its end pixel.
  const QPoint first = NodePixel(2, 1), last = NodePixel(2, 5);
  QCOMPARE(drawn, qMax(qAbs(last.x() - first.x()), qAbs(last.y() - first.y())));
  QCOMPARE(PixelAt(image, first), kGrey);
  QCOMPARE(PixelAt(image, midpoint(NodePixel(2, 2), NodePixel(2, 3))), kGrey);
  QCOMPARE(PixelAt(image, NodePixel(3, 3)), kWhite);
}

void TestGridPlot::maskPen_data() {
  QTest::addColumn<QColor>("background");
  QTest::addColumn<QColor>("line");
  QTest::newRow("white") << QColor(255, 255, 255) << QColor(192, 192, 192);
  QTest::newRow("blue") << QColor(0, 0, 255) << QColor(0, 0, 192);
  QTest::newRow("yellow") << QColor(255, 255, 0) << QColor(192, 192, 0);
  QTest::newRow("mid grey") << QColor(100, 130, 250) << QColor(64, 128, 192);
}

void TestGridPlot::maskPen() {
  QFETCH(QColor, background);
  QFETCH(QColor, line);
  PlotTestHost host;
  auto overBackground = [&](int times) {
    return RenderPlot([&](Canvas &canvas) {
      canvas.image().fill(background.rgb());
      for (int k = 0; k < times; ++k) DrawGrid(canvas);
      QCOMPARE(canvas.penMode(), PenMode::Copy);
    });
  };

  // Lines crossing and meeting at many angles: drawing twice gives the same picture.
  LoadClosedOGrid();
  OpenTestEntry(FileType::Grid);
  closed_grid_show = true;
  QCOMPARE(overBackground(2), overBackground(1));

  // Over a colour the line is the colour darkened, never a uniform grey.
  LoadRectGrid(6, 6, 0.0, 10.0, 0.0, 10.0);
  OpenTestEntry(FileType::Grid);
  const QImage once = overBackground(1);
  QCOMPARE(overBackground(2), once);
  QCOMPARE(QColor(once.pixel(midpoint(NodePixel(2, 2), NodePixel(2, 3)))), line);
  QCOMPARE(QColor(once.pixel(midpoint(NodePixel(2, 2), NodePixel(3, 2)))), line);
  QCOMPARE(QColor(once.pixel(QPoint(1, 1))), background);
}

void TestGridPlot::progress() {
  PlotTestHost host;
  LoadRectGrid(4, 3, 0.0, 3.0, 0.0, 2.0);
  OpenTestEntry(FileType::Grid);
  RenderPlot([](Canvas &canvas) { DrawGrid(canvas); });
  // Maximum (4 − 1) + (3 − 1) + 1 = 6; one step per j line, then per i line; back to 0.
  const QStringList expected = {"0/6", "1/6", "2/6", "3/6", "4/6", "5/6", "6/6", "6/6", "0/6"};
  QCOMPARE(host.progress, expected);
}

QTEST_GUILESS_MAIN(TestGridPlot)
#include "test_grid_plot.moc"
