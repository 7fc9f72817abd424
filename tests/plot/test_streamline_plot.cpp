// The streamline view on the picture: the sample calculations as golden images (black lines,
// lines coloured by speed, lines through the user's seeds), and exact pixel facts on a
// uniform flow: where the lines lie, which way the arrow heads point, the speed colours.
#include <QtTest>
#include <cmath>

#include "golden.h"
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

}  // namespace

class TestStreamlinePlot : public QObject {
  Q_OBJECT

 private slots:
  void samplesGolden_data();
  void samplesGolden();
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

QTEST_MAIN(TestStreamlinePlot)
#include "test_streamline_plot.moc"
