// The streamline view on the picture: the sample calculations as golden images (black lines,
// lines coloured by speed, lines through the user's seeds), and exact pixel facts on a
// uniform flow: where the lines lie, which way the arrow heads point, the speed colours.
#include <QtTest>
#include <cmath>

#include "golden.h"
#include "platform/errors.h"
#include "plot/colour_ramp.h"
#include "plot/frame.h"
#include "plot/streamline_geometry.h"
#include "plot/streamline_plot.h"
#include "plot_fixtures.h"
#include "stream_fixtures.h"

namespace {

// The active window's frame, the streamlines of VectorData[1] over the shown range and the
// outline, as the view draws them.
QImage RenderStreamlines(const StreamlineSettings &base, const StreamlineStyle &style) {
  OpenTestEntry(FileType::Vector);
  return RenderPlot([&](Canvas &canvas) {
    StreamlineSettings settings = base;
    settings.scale = {map_scale_x, map_scale_y};
    DrawStreamlines(canvas, BuildStreamlines(ShownVectorField(VectorData[1]), settings), style);
    DrawAreaOutline(canvas);
  });
}

// A 10 × 10 square of 11 × 11 nodes, 45 pixels a unit, with the velocity `velocity`.
void LoadSquareFlow(const std::function<QPointF(double, double)> &velocity) {
  LoadRectGrid(11, 11, 0, 10, 0, 10);
  vector_slot_count = 1;
  data_slot = 1;
  for (int i = 1; i <= 11; ++i)
    for (int j = 1; j <= 11; ++j) {
      const QPointF v = velocity(grid_x[i][j], grid_y[i][j]);
      VectorData[1].Vx[i][j] = v.x();
      VectorData[1].Vy[i][j] = v.y();
    }
}

constexpr QRgb kWhite = 0xFFFFFFFFu;
constexpr QRgb kBlack = 0xFF000000u;

}  // namespace

class TestStreamlinePlot : public QObject {
  Q_OBJECT

 private slots:
  void samplesGolden_data();
  void samplesGolden();
  void linesAndHeadsOnThePicture();
  void colourIndexOfSpeed_data();
  void colourIndexOfSpeed();
  void linesColouredBySpeed();
};

void TestStreamlinePlot::samplesGolden_data() {
  QTest::addColumn<QString>("sample");
  QTest::addColumn<double>("separation");
  QTest::addColumn<bool>("bySpeed");
  QTest::addColumn<bool>("evenlySpaced");
  QTest::addColumn<QList<QPointF>>("seeds");
  QTest::addColumn<QString>("golden");
  QTest::newRow("duct") << "DUCT" << 12.0 << false << true << QList<QPointF>()
                        << "streamlines_duct";
  QTest::newRow("cylinder") << "CYLINDER" << 12.0 << false << true << QList<QPointF>()
                            << "streamlines_cylinder";
  QTest::newRow("duct by speed") << "DUCT" << 12.0 << true << true << QList<QPointF>()
                                 << "streamlines_duct_speed";
  QTest::newRow("cylinder, user's seeds only")
      << "CYLINDER" << 12.0 << false << false
      << QList<QPointF>{{-3, 0.5}, {-3, -0.5}, {1.5, 0.3}, {1.5, -0.3}, {0, 1.1}}
      << "streamlines_cylinder_user";
}

void TestStreamlinePlot::samplesGolden() {
  QFETCH(QString, sample);
  QFETCH(double, separation);
  QFETCH(bool, bySpeed);
  QFETCH(bool, evenlySpaced);
  QFETCH(QList<QPointF>, seeds);
  QFETCH(QString, golden);
  PlotTestHost host;
  QVERIFY(LoadSample(sample));
  StreamlineSettings settings;
  settings.separation = separation;
  settings.evenlySpaced = evenlySpaced;
  for (const QPointF &seed : seeds) settings.userSeeds.push_back({seed.x(), seed.y()});
  StreamlineStyle style;
  style.bySpeed = bySpeed;
  NAMI_COMPARE_GOLDEN(RenderStreamlines(settings, style), golden);
}

// A flow along x: each line is the row of its seed from the left boundary to the right one,
// and each head's barbs reach back to the left of its tip, one above and one below. The
// progress bar steps once a line.
void TestStreamlinePlot::linesAndHeadsOnThePicture() {
  PlotTestHost host;
  LoadSquareFlow([](double, double) { return QPointF(1, 0); });
  StreamlineSettings settings;
  settings.evenlySpaced = false;
  settings.userSeeds = {{3, 5}, {7, 2.5}};
  OpenTestEntry(FileType::Vector);
  StreamlineSet set;
  const QImage image = RenderPlot([&](Canvas &canvas) {
    settings.scale = {map_scale_x, map_scale_y};
    set = BuildStreamlines(ShownVectorField(VectorData[1]), settings);
    DrawStreamlines(canvas, set, StreamlineStyle());
  });
  QCOMPARE(int(set.lines.size()), 2);
  QVERIFY(set.arrows.size() >= 6);
  QCOMPARE(host.progress, (QStringList{"0/2", "1/2", "2/2", "0/2"}));
  const int left = GridPixel(0, 0).x(), right = GridPixel(10, 0).x();
  for (const double y : {5.0, 2.5}) {
    const int row = GridPixel(0, y).y();
    for (int x = left; x < right; ++x) QCOMPARE(PixelAt(image, QPoint(x, row)), kBlack);
    QCOMPARE(PixelAt(image, QPoint(right, row)), kWhite);  // a line leaves out its last pixel
  }
  for (const StreamArrow &arrow : set.arrows) {
    const QPoint tip = GridPixel(arrow.at.x, arrow.at.y);
    for (const int dy : {-1, 1}) {
      QCOMPARE(PixelAt(image, tip + QPoint(-2, dy)), kBlack);
      QCOMPARE(PixelAt(image, tip + QPoint(-5, 2 * dy)), kBlack);
      QCOMPARE(PixelAt(image, tip + QPoint(2, dy)), kWhite);
    }
  }
}

void TestStreamlinePlot::colourIndexOfSpeed_data() {
  QTest::addColumn<double>("speed");
  QTest::addColumn<double>("largest");
  QTest::addColumn<int>("divisions");
  QTest::addColumn<int>("index");
  QTest::newRow("still") << 0.0 << 2.0 << 255 << 0;
  QTest::newRow("fastest") << 2.0 << 2.0 << 255 << 255;
  QTest::newRow("half, 255 divisions") << 1.0 << 2.0 << 255 << 127;
  QTest::newRow("half, 10 divisions") << 1.0 << 2.0 << 10 << 5;
  QTest::newRow("just below a division") << 0.2999 << 1.0 << 10 << 2;
  QTest::newRow("beyond the largest") << 3.0 << 2.0 << 10 << 10;
}

// Speeds take the colour fill's divisions of 0 .. the largest speed.
void TestStreamlinePlot::colourIndexOfSpeed() {
  QFETCH(double, speed);
  QFETCH(double, largest);
  QFETCH(int, divisions);
  QFETCH(int, index);
  QCOMPARE(StreamlineColourIndex(speed, largest, divisions), index);
  QVERIFY_THROWS_EXCEPTION(ArithmeticError, StreamlineColourIndex(1, 0, 10));
}

// The speed grows from 0.5 on the left to 1 on the right: with 10 divisions a line runs
// through the ramp's entries 5 to 9, and each arrow head takes the colour of its speed.
void TestStreamlinePlot::linesColouredBySpeed() {
  PlotTestHost host;
  LoadSquareFlow([](double x, double) { return QPointF(0.5 + x / 20, 0); });
  StreamlineSettings settings;
  settings.evenlySpaced = false;
  settings.userSeeds = {{5, 5}};
  StreamlineStyle style;
  style.bySpeed = true;
  style.divisions = 10;
  OpenTestEntry(FileType::Vector);
  StreamlineSet set;
  const QImage image = RenderPlot([&](Canvas &canvas) {
    settings.scale = {map_scale_x, map_scale_y};
    set = BuildStreamlines(ShownVectorField(VectorData[1]), settings);
    DrawStreamlines(canvas, set, style);
  });
  const PaletteTable &ramp = ColourRamp(RampKind::Colour);
  const int row = GridPixel(0, 5).y();
  for (const auto &[x, index] : {std::pair{1.0, 5}, {5.0, 7}, {9.0, 9}})
    QCOMPARE(PixelAt(image, QPoint(GridPixel(x, 5).x(), row)), ramp[size_t(index)]);
  for (const StreamArrow &arrow : set.arrows)
    QCOMPARE(PixelAt(image, GridPixel(arrow.at.x, arrow.at.y) + QPoint(-2, 1)),
             ramp[size_t(StreamlineColourIndex(arrow.speed, 1.0, 10))]);
}

QTEST_MAIN(TestStreamlinePlot)
#include "test_streamline_plot.moc"
