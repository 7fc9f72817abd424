// The vector plot: which nodes get an arrow under grid and dot thinning, the length scale,
// the open head, a field at rest and progress.
#include <QtTest>
#include <cmath>

#include "golden.h"
#include "platform/errors.h"
#include "platform/messages.h"
#include "plot/frame.h"
#include "plot/vector_geometry.h"
#include "plot/vector_plot.h"
#include "plot_fixtures.h"

struct ThinningSettings {
  bool gridX = true, gridY = true;
  int gx = 1, gy = 1, sx = 1, sy = 1, length = 5;
};
Q_DECLARE_METATYPE(ThinningSettings)

namespace {
constexpr QRgb kWhite = 0xFFFFFFFFu;
constexpr QRgb kBlack = 0xFF000000u;

void applySettings(PlotTestHost &host, ViewInfo &entry, const ThinningSettings &s) {
  entry.grid_x_mode = s.gridX;
  entry.grid_y_mode = s.gridY;
  host.setTrackBarPosition(TrackBar::XGridStep, s.gx);
  host.setTrackBarPosition(TrackBar::YGridStep, s.gy);
  host.setTrackBarPosition(TrackBar::XStep, s.sx);
  host.setTrackBarPosition(TrackBar::YStep, s.sy);
  host.setTrackBarPosition(TrackBar::VectorLength, s.length);
}

// A vector file in slot 1 with the given velocity at every loaded node.
void LoadVectors(const std::function<QPointF(double, double)> &velocity) {
  vector_slot_count = 1;
  data_slot = 1;
  VectorData[1].Name = QStringLiteral("fixture");
  for (int i = 1; i <= file_i_last + 1; ++i)
    for (int j = 1; j <= file_j_last + 1; ++j) {
      const QPointF v = velocity(grid_x[i][j], grid_y[i][j]);
      VectorData[1].Vx[i][j] = v.x();
      VectorData[1].Vy[i][j] = v.y();
    }
}

// Sets Vy to 0 at the nodes named "i,j"; "*" stands for every i or every j.
void ZeroVy(const QStringList &nodes) {
  for (const QString &node : nodes) {
    const QStringList parts = node.split(QLatin1Char(','));
    for (int i = 1; i <= file_i_last + 1; ++i)
      for (int j = 1; j <= file_j_last + 1; ++j)
        if ((parts[0] == QLatin1String("*") || parts[0].toInt() == i) &&
            (parts[1] == QLatin1String("*") || parts[1].toInt() == j))
          VectorData[1].Vy[i][j] = 0;
  }
}

// '#' for every node whose pixel carries an arrow's base, one string per j, i along it.
QStringList ArrowBases(const QImage &image) {
  QStringList rows;
  for (int j = cur_y_start; j <= cur_y_end; ++j) {
    QString row;
    for (int i = cur_x_start; i <= cur_x_end; ++i)
      row += PixelAt(image, NodePixel(i, j)) == kBlack ? QLatin1Char('#') : QLatin1Char('.');
    rows << row;
  }
  return rows;
}

QStringList Repeat(const QString &row, int count) {
  QStringList rows;
  for (int k = 0; k < count; ++k) rows << row;
  return rows;
}

QPoint midpoint(QPoint a, QPoint b) { return (a + b) / 2; }
}  // namespace

class TestVectorPlot : public QObject {
  Q_OBJECT

 private slots:
  void thinning_data();
  void thinning();
  void longestArrow_data();
  void longestArrow();
  void arrowHead_data();
  void arrowHead();
  void arrowShapeAngles_data();
  void arrowShapeAngles();
  void arrowShapeWithoutAngleFails();
  void fieldAtRestIsDrawnWithoutArrows();
  void progress();
  void vortexGolden_data();
  void vortexGolden();
};

void TestVectorPlot::thinning_data() {
  QTest::addColumn<ThinningSettings>("settings");
  QTest::addColumn<QStringList>("zeroVy");
  QTest::addColumn<QStringList>("expected");  // rows j = 1..11

  // An 11 × 11 grid 45 pixels apart; the node tables are 0 beyond it, so the spacing of the
  // last line to the next one is 10 grid units, 450 pixels.
  const QString all = QStringLiteral("###########");
  const QString none = QStringLiteral("...........");
  ThinningSettings s;
  QTest::newRow("defaults: every node") << s << QStringList() << Repeat(all, 11);

  QStringList withHole = Repeat(all, 11);
  withHole[2] = QStringLiteral("##.########");
  QTest::newRow("horizontal velocity draws nothing") << s << QStringList{"3,3"} << withHole;

  s = ThinningSettings();
  s.gx = 3;
  QTest::newRow("every 3rd i from the first")
      << s << QStringList() << Repeat(QStringLiteral("#..#..#..#."), 11);
  s = ThinningSettings();
  s.gy = 4;
  QTest::newRow("every 4th j from the first")
      << s << QStringList()
      << QStringList{all, none, none, none, all, none, none, none, all, none, none};

  // Dot thinning in x, 100 pixels: three skipped columns add up to 135 > 100, the fourth
  // is drawn; the last column's spacing of 450 pixels always passes.
  s = ThinningSettings();
  s.gridX = false;
  s.sx = 100;
  const QString dotRow = QStringLiteral("...#...#..#");
  QTest::newRow("dot x") << s << QStringList() << Repeat(dotRow, 11);

  // The last node of row 1 passes but has no arrow: its sum of 90 carries into row 2.
  QStringList carried = Repeat(dotRow, 11);
  carried[0] = QStringLiteral("...#...#...");
  carried[1] = QStringLiteral(".#...#...##");
  QTest::newRow("dot x carries over rows") << s << QStringList{"11,1"} << carried;

  // Dot thinning in y, 100 pixels: rows 4 and 8 are drawn after three skipped rows, the
  // last row always.
  s = ThinningSettings();
  s.gridY = false;
  s.sy = 100;
  QTest::newRow("dot y") << s << QStringList() << QStringList{none, none, none, all,  none, none,
                                                              none, all,  none, none, all};
  // A drawn row without any arrow resets nothing: the next row is drawn too.
  QTest::newRow("dot y, row without arrows")
      << s << QStringList{"*,4"}
      << QStringList{none, none, none, none, all, none, none, none, all, none, all};

  // Both in dot mode: an arrow resets both sums.
  s = ThinningSettings();
  s.gridX = false;
  s.gridY = false;
  s.sx = 100;
  s.sy = 40;
  QTest::newRow("dot x and y") << s << QStringList() << Repeat(dotRow, 11);
}

void TestVectorPlot::thinning() {
  QFETCH(ThinningSettings, settings);
  QFETCH(QStringList, zeroVy);
  QFETCH(QStringList, expected);
  PlotTestHost host;
  LoadRectGrid(11, 11, 0.0, 10.0, 0.0, 10.0);
  ViewInfo &entry = OpenTestEntry(FileType::Vector);
  LoadVectors([](double, double) { return QPointF(1, 1); });
  ZeroVy(zeroVy);
  applySettings(host, entry, settings);
  const QImage image = RenderPlot([](Canvas &canvas) { DrawVectors(canvas); });
  QCOMPARE(ArrowBases(image), expected);
}

void TestVectorPlot::longestArrow_data() {
  QTest::addColumn<int>("length");
  QTest::addColumn<QPoint>("tip");
  // The longest vector (3, 4) at node (6, 6), pixel (250, 250); differ_max 10, 45 px a unit.
  QTest::newRow("10 %") << 10 << QPoint(277, 214);
  QTest::newRow("20 %") << 20 << QPoint(304, 178);
  QTest::newRow("40 %") << 40 << QPoint(358, 106);
}

void TestVectorPlot::longestArrow() {
  QFETCH(int, length);
  QFETCH(QPoint, tip);
  PlotTestHost host;
  LoadRectGrid(11, 11, 0.0, 10.0, 0.0, 10.0);
  ViewInfo &entry = OpenTestEntry(FileType::Vector);
  LoadVectors(
      [](double x, double y) { return x == 5 && y == 5 ? QPointF(3, 4) : QPointF(0.03, 0.04); });
  ThinningSettings s;
  s.length = length;
  applySettings(host, entry, s);
  const QImage image = RenderPlot([](Canvas &canvas) { DrawVectors(canvas); });
  QCOMPARE(NodePixel(6, 6), QPoint(250, 250));
  QCOMPARE(PixelAt(image, QPoint(250, 250)), kBlack);
  QCOMPARE(PixelAt(image, tip), kBlack);
  QCOMPARE(PixelAt(image, tip + QPoint(2, -2)), kWhite);
}

void TestVectorPlot::arrowHead_data() {
  QTest::addColumn<QPointF>("tip");  // from the base (0, 0)
  QTest::addColumn<double>("headLength");
  QTest::addColumn<double>("headWidth");
  QTest::addColumn<double>("magni");
  QTest::addColumn<QPoint>("barbA");  // midpoints of the two barbs
  QTest::addColumn<QPoint>("barbB");

  // 100 pixels a unit, (0, 0) at pixel (200, 200). A head 0.4 long and 0.8 wide has barbs
  // at 45° to the shaft reaching 0.4 back and 0.4 aside.
  QTest::newRow("+x") << QPointF(1, 0) << 0.4 << 0.8 << 100.0 << QPoint(280, 180)
                      << QPoint(280, 220);
  QTest::newRow("-x") << QPointF(-1, 0) << 0.4 << 0.8 << 100.0 << QPoint(120, 180)
                      << QPoint(120, 220);
  QTest::newRow("+y") << QPointF(0, 1) << 0.4 << 0.8 << 100.0 << QPoint(180, 120)
                      << QPoint(220, 120);
  QTest::newRow("-y") << QPointF(0, -1) << 0.4 << 0.8 << 100.0 << QPoint(180, 280)
                      << QPoint(220, 280);
  // Diagonal arrows with barbs 0.4 long at 45°: they run along the axes.
  const double a = 0.4 * std::cos(M_PI / 4);
  QTest::newRow("+x+y") << QPointF(1, 1) << a << 2 * a << 100.0 << QPoint(280, 100)
                        << QPoint(300, 120);
  QTest::newRow("-x+y") << QPointF(-1, 1) << a << 2 * a << 100.0 << QPoint(120, 100)
                        << QPoint(100, 120);
  QTest::newRow("-x-y") << QPointF(-1, -1) << a << 2 * a << 100.0 << QPoint(120, 300)
                        << QPoint(100, 280);
  QTest::newRow("+x-y") << QPointF(1, -1) << a << 2 * a << 100.0 << QPoint(280, 300)
                        << QPoint(300, 280);
  // At 200 % the barbs are twice as long in grid units.
  QTest::newRow("+x at 200 %") << QPointF(1, 0) << 0.4 << 0.8 << 200.0 << QPoint(260, 160)
                               << QPoint(260, 240);
}

void TestVectorPlot::arrowHead() {
  QFETCH(QPointF, tip);
  QFETCH(double, headLength);
  QFETCH(double, headWidth);
  QFETCH(double, magni);
  QFETCH(QPoint, barbA);
  QFETCH(QPoint, barbB);
  map_scale_x = map_scale_y = 100;
  map_offset_x = map_offset_y = 200;
  draw_magni = magni;
  QImage image(400, 400, QImage::Format_RGB32);
  image.fill(kWhite);
  Canvas canvas(image);
  DrawArrow(canvas, 0, 0, tip.x(), tip.y(), headLength, headWidth);

  const QPoint tipPixel = GridPixel(tip.x(), tip.y());
  QCOMPARE(PixelAt(image, midpoint(QPoint(200, 200), tipPixel)), kBlack);
  QCOMPARE(PixelAt(image, tipPixel), kBlack);
  QCOMPARE(PixelAt(image, barbA), kBlack);
  QCOMPARE(PixelAt(image, barbB), kBlack);
  // The head is open: nothing joins the ends of the barbs.
  const QPoint endA = 2 * barbA - tipPixel, endB = 2 * barbB - tipPixel;
  QCOMPARE(PixelAt(image, endA + (endB - endA) / 4), kWhite);
}

void TestVectorPlot::arrowShapeAngles_data() {
  QTest::addColumn<QPointF>("base");
  QTest::addColumn<QPointF>("tip");
  QTest::addColumn<double>("headLength");
  QTest::addColumn<double>("headWidth");
  QTest::addColumn<double>("growth");

  QTest::newRow("+x") << QPointF(0, 0) << QPointF(1, 0) << 0.4 << 0.8 << 1.0;
  QTest::newRow("-y, grown") << QPointF(2, 3) << QPointF(2, 1) << 0.25 << 0.15 << 8.0;
  QTest::newRow("without length") << QPointF(1, 1) << QPointF(1, 1) << 0.4 << 0.8 << 1.0;
  QTest::newRow("without width") << QPointF(0, 0) << QPointF(-3, 4) << 0.5 << 0.0 << 2.0;
  QTest::newRow("negative length") << QPointF(0, 0) << QPointF(-3, -4) << -0.5 << 0.3 << 1.0;
  // Shafts whose squares leave the range of doubles: the direction comes from the components.
  QTest::newRow("tiny shaft") << QPointF(0, 0) << QPointF(1e-200, -3e-200) << 0.4 << 0.8 << 1.0;
  QTest::newRow("huge shaft") << QPointF(-1e200, 0) << QPointF(2e200, 4e200) << 1e199 << 2e199
                              << 1.0;
  // Directions all round, with the head proportions of the screen and of paper.
  for (int k = 0; k < 24; ++k) {
    const double angle = 0.1 + k * M_PI / 12;
    const double length = 0.5 + k;
    QTest::addRow("%d deg", 6 + k * 15)
        << QPointF(k, -k) << QPointF(k + length * std::cos(angle), -k + length * std::sin(angle))
        << length * (k % 2 ? 0.2 : 0.25) << length * (k % 2 ? 0.1 : 0.15) << (k % 3 + 1.0);
  }
}

// The barbs of ArrowShape against their definition by angles: the shaft's direction θ on the
// screen (y pointing down), the angle φ between shaft and barb (tan φ = half width / length)
// and the barb's length.
void TestVectorPlot::arrowShapeAngles() {
  QFETCH(QPointF, base);
  QFETCH(QPointF, tip);
  QFETCH(double, headLength);
  QFETCH(double, headWidth);
  QFETCH(double, growth);
  const double theta = std::atan2(-(tip.y() - base.y()), tip.x() - base.x());
  const double phi = std::atan(headWidth / 2 / headLength);
  const double barb = std::hypot(headWidth / 2, headLength) * growth;
  const QPointF barb1(tip.x() - barb * std::cos(theta + phi),
                      tip.y() + barb * std::sin(theta + phi));
  const QPointF barb2(tip.x() - barb * std::cos(theta - phi),
                      tip.y() + barb * std::sin(theta - phi));

  const ArrowLines lines =
      ArrowShape(base.x(), base.y(), tip.x(), tip.y(), headLength, headWidth, growth);
  QCOMPARE(lines.base.x, base.x());
  QCOMPARE(lines.base.y, base.y());
  QCOMPARE(lines.tip.x, tip.x());
  QCOMPARE(lines.tip.y, tip.y());
  const double tolerance = 1e-12 * std::fmax(std::hypot(tip.x(), tip.y()), barb);
  const auto near = [tolerance](double a, double b) { return std::fabs(a - b) <= tolerance; };
  QVERIFY2(near(lines.barb1.x, barb1.x()) && near(lines.barb1.y, barb1.y()),
           qPrintable(QStringLiteral("barb 1 (%1, %2), by angles (%3, %4)")
                          .arg(lines.barb1.x, 0, 'g', 17)
                          .arg(lines.barb1.y, 0, 'g', 17)
                          .arg(barb1.x(), 0, 'g', 17)
                          .arg(barb1.y(), 0, 'g', 17)));
  QVERIFY2(near(lines.barb2.x, barb2.x()) && near(lines.barb2.y, barb2.y()),
           qPrintable(QStringLiteral("barb 2 (%1, %2), by angles (%3, %4)")
                          .arg(lines.barb2.x, 0, 'g', 17)
                          .arg(lines.barb2.y, 0, 'g', 17)
                          .arg(barb2.x(), 0, 'g', 17)
                          .arg(barb2.y(), 0, 'g', 17)));
}

// A head without length, or too wide for its length, has no angle between shaft and barb:
// numbers::Divide's error stops the drawing, as for a node whose velocity is too small for
// its square.
void TestVectorPlot::arrowShapeWithoutAngleFails() {
  QVERIFY_THROWS_EXCEPTION(ArithmeticError, ArrowShape(0, 0, 1, 1, 0, 0.8, 1));
  QVERIFY_THROWS_EXCEPTION(ArithmeticError, ArrowShape(0, 0, 1, 1, 0, 0, 1));
  QVERIFY_THROWS_EXCEPTION(ArithmeticError, ArrowShape(0, 0, 1, 1, 1e-300, 1e300, 1));
  QVERIFY_THROWS_EXCEPTION(ArithmeticError, ArrowShape(0, 0, 1, 1, 0.4, std::nan(""), 1));

  PlotTestHost host;
  LoadRectGrid(4, 4, 0.0, 3.0, 0.0, 3.0);
  OpenTestEntry(FileType::Vector);
  LoadVectors([](double x, double) { return x == 1 ? QPointF(1e-170, 1e-170) : QPointF(1, 1); });
  QVERIFY_THROWS_EXCEPTION(ArithmeticError,
                           RenderPlot([](Canvas &canvas) { DrawVectors(canvas); }));
}

// A field at rest (a solver starting from rest) is data: no arrow, no box, the project stays;
// the status bar says so until arrows are drawn again.
void TestVectorPlot::fieldAtRestIsDrawnWithoutArrows() {
  PlotTestHost host;
  MessageRecorder messages;
  LoadRectGrid(4, 4, 0.0, 3.0, 0.0, 3.0);
  OpenTestEntry(FileType::Vector);
  LoadVectors([](double, double) { return QPointF(0, 0); });
  const QImage image = RenderPlot([](Canvas &canvas) { DrawVectors(canvas); });

  QVERIFY(messages.empty());
  QCOMPARE(host.statusText(kStatusNoticeEdit), QStringLiteral("速度がすべて0です"));
  QImage white(image.size(), QImage::Format_RGB32);
  white.fill(kWhite);
  QCOMPARE(image, white);

  LoadVectors([](double, double) { return QPointF(1, 1); });
  QVERIFY(RenderPlot([](Canvas &canvas) { DrawVectors(canvas); }) != white);
  QCOMPARE(host.statusText(kStatusNoticeEdit), QString());
}

void TestVectorPlot::progress() {
  PlotTestHost host;
  LoadRectGrid(11, 11, 0.0, 10.0, 0.0, 10.0);
  ViewInfo &entry = OpenTestEntry(FileType::Vector);
  LoadVectors([](double, double) { return QPointF(1, 1); });
  ThinningSettings s;
  s.gy = 4;
  applySettings(host, entry, s);
  RenderPlot([](Canvas &canvas) { DrawVectors(canvas); });
  // Maximum cur_y_end, steps of gy; rows j = 1, 5, 9 before j = 13 ends the drawing.
  QCOMPARE(host.progress, (QStringList{"0/11", "4/11", "8/11", "11/11", "0/11"}));
}

void TestVectorPlot::vortexGolden_data() {
  QTest::addColumn<ThinningSettings>("settings");
  QTest::addColumn<int>("magni");
  QTest::addColumn<QString>("golden");
  ThinningSettings grid;
  grid.length = 10;
  QTest::newRow("grid mode 100 %") << grid << 100 << QStringLiteral("vectors_grid_100");
  grid.gx = 2;
  grid.gy = 3;
  QTest::newRow("grid mode 200 %") << grid << 200 << QStringLiteral("vectors_grid_200");
  ThinningSettings dot;
  dot.gridX = dot.gridY = false;
  dot.sx = 60;
  dot.sy = 30;
  dot.length = 10;
  QTest::newRow("dot mode 100 %") << dot << 100 << QStringLiteral("vectors_dot_100");
  dot.sx = 100;
  dot.sy = 100;
  QTest::newRow("dot mode 200 %") << dot << 200 << QStringLiteral("vectors_dot_200");
}

void TestVectorPlot::vortexGolden() {
  QFETCH(ThinningSettings, settings);
  QFETCH(int, magni);
  QFETCH(QString, golden);
  PlotTestHost host;
  // A vortex around (5, 4) on a 12 × 10 grid: no arrows on the line x = 5 and on y = 4,
  // where one component is 0.
  LoadRectGrid(12, 10, 0.0, 11.0, 0.0, 9.0);
  ViewInfo &entry = OpenTestEntry(FileType::Vector);
  LoadVectors([](double x, double y) { return QPointF(-(y - 4), x - 5); });
  applySettings(host, entry, settings);
  host.setTrackBarPosition(TrackBar::Magnification, magni);
  const QImage image = RenderPlot([](Canvas &canvas) {
    DrawVectors(canvas);
    DrawAreaOutline(canvas);
  });
  NAMI_COMPARE_GOLDEN(image, golden);
}

QTEST_GUILESS_MAIN(TestVectorPlot)
#include "test_vector_plot.moc"
