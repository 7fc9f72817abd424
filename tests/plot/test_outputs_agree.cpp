// The screen and the GRA export draw the same Detail chart: the zero line, the scale ticks and
// the points stand at the same heights of the chart on the picture and on the page, for data
// of either sign, scaled by themselves or by the window's length.
#include <QBuffer>
#include <QRegularExpression>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <functional>

#include "plot/profile_plot.h"
#include "scalar_fixture.h"
#include "view/gra_file.h"
#include "view/gra_writers.h"

namespace {

constexpr QRgb kBlue = 0xFF0000FFu;
constexpr QRgb kRed = 0xFFFF0000u;

// Heights on the chart: 0 at its bottom row, 1 at its top row (the row as far above the
// picture's top as the bottom row is above its foot).
struct Chart {
  double bottom;
  double top;
  double height(double row) const { return (bottom - row) / (bottom - top); }
};

struct Drawn {
  double zero = -1;
  QList<double> ticks;    // left ticks, top to bottom, the one at the zero line included
  QList<double> points;   // centres of the point marks, along the line
  double resolution = 0;  // one unit of the output in chart heights
};

Drawn OnScreen(const QImage &image) {
  const Chart chart{double(map_offset_y), double(image.height() - map_offset_y)};
  Drawn drawn;
  drawn.resolution = 1 / (chart.bottom - chart.top);
  const int q = map_offset_x / 8;
  for (int y = 0; y < image.height(); ++y) {
    if ((image.pixel(map_offset_x - 2, y) | 0xFF000000u) == kBlue) drawn.zero = chart.height(y);
    if ((image.pixel(map_offset_x - 4 * q, y) | 0xFF000000u) == kBlue)
      drawn.ticks << chart.height(y);
  }
  // The point marks are red circles round the nodes: a node's centre lies halfway between
  // the highest and the lowest red pixel of its column.
  for (int i = cur_x_start; i <= cur_x_end; ++i) {
    const int x = static_cast<int>(std::lround(grid_x[i][1] * map_scale_x)) + map_offset_x;
    int first = -1, last = -1;
    for (int y = 0; y < image.height(); ++y)
      if ((image.pixel(x, y) | 0xFF000000u) == kRed) {
        if (first < 0) first = y;
        last = y;
      }
    if (first >= 0) drawn.points << chart.height((first + last) / 2.0);
  }
  return drawn;
}

Drawn OnPage(const QStringList &lines, const GraValues &values) {
  const GraPoint corner = GraGridPoint(values, x_min, y_min);
  const Chart chart{double(corner.y), double(values.gra_height - corner.y)};
  Drawn drawn;
  drawn.resolution = 1 / (chart.bottom - chart.top);
  const std::int64_t e8 = corner.x / 8;
  const QRegularExpression line(QStringLiteral("^L,4,(-?\\d+),(-?\\d+),(-?\\d+),(-?\\d+)$"));
  const QRegularExpression circle(QStringLiteral("^C,7,(-?\\d+),(-?\\d+),(\\d+),"));
  for (const QString &text : lines) {
    const QRegularExpressionMatch l = line.match(text);
    if (l.hasMatch() && l.captured(1).toLongLong() == corner.x - values.gra_mark_small)
      drawn.zero = chart.height(l.captured(2).toDouble());
    if (l.hasMatch() && l.captured(1).toLongLong() == corner.x - 5 * e8)
      drawn.ticks << chart.height(l.captured(2).toDouble());
    const QRegularExpressionMatch c = circle.match(text);
    if (c.hasMatch() && c.captured(3).toLongLong() == values.gra_mark_small)
      drawn.points << chart.height(c.captured(2).toDouble());
  }
  return drawn;
}

}  // namespace

class TestOutputsAgree : public QObject {
  Q_OBJECT

 private slots:
  void detailChart_data() {
    QTest::addColumn<QList<double>>("values");  // S along the j line YPos = 1
    QTest::addColumn<bool>("autoScale");
    QTest::addColumn<int>("length");
    QTest::newRow("positive") << QList<double>{1, 2, 3, 4, 3, 2} << false << 25;
    QTest::newRow("mixed") << QList<double>{-2, -1, 0.5, 3, 1, 2} << false << 25;
    QTest::newRow("negative") << QList<double>{-1, -2, -3, -4, -3, -2} << false << 25;
    QTest::newRow("negative, shorter") << QList<double>{-1, -2, -3, -4, -3, -2} << false << 10;
    QTest::newRow("negative, automatic") << QList<double>{-1, -2, -3, -4, -3, -2} << true << 5;
    QTest::newRow("mixed, automatic") << QList<double>{-2, -1, 0.5, 3, 1, 2} << true << 5;
  }
  void detailChart() {
    QFETCH(QList<double>, values);
    QFETCH(bool, autoScale);
    QFETCH(int, length);
    PlotTestHost host;
    LoadRectGrid(6, 6, 0, 5, 0, 5);
    ViewInfo &entry = OpenScalarEntry([values](int fi, int) { return values[fi]; });
    entry.ScalarViewType = ScalarViewType::Detail;
    entry.Detail_Axis = false;
    entry.Detail_Point = true;
    entry.Auto_Scale = autoScale;
    entry.Y_Scale = true;
    entry.length = length;

    const QImage image = RenderPlot([](Canvas &canvas) { DrawDetailProfile(canvas); });
    const Drawn screen = OnScreen(image);

    GraValues page = ComputeGraValues(GraPlotRatio(), {kGraDetailScaleGrowth});
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
      GraStream gra(buffer);
      GraDetail(gra, page, entry);
    }
    const Drawn paper =
        OnPage(QString::fromLatin1(buffer.data()).split(QStringLiteral("\r\n")), page);

    const double tolerance = 1.5 * (screen.resolution + paper.resolution);
    const auto agree = [tolerance](double a, double b) { return std::fabs(a - b) <= tolerance; };
    QVERIFY2(agree(screen.zero, paper.zero),
             qPrintable(QStringLiteral("zero line at %1 on the screen, %2 on the page")
                            .arg(screen.zero)
                            .arg(paper.zero)));
    // The screen shows a row once, the page writes every tick, also where ticks coincide.
    QList<double> pageRows = paper.ticks;
    std::sort(pageRows.begin(), pageRows.end(), std::greater<double>());
    pageRows.erase(std::unique(pageRows.begin(), pageRows.end(),
                               [&](double a, double b) { return agree(a, b); }),
                   pageRows.end());
    QCOMPARE(pageRows.size(), screen.ticks.size());
    // Each tick is found from the one before it in whole units, so a tick may lie a few
    // pixels off its share of the span.
    const double tickTolerance = 3 * screen.resolution + tolerance;
    for (int k = 0; k < pageRows.size(); ++k)
      QVERIFY2(std::fabs(pageRows[k] - screen.ticks[k]) <= tickTolerance,
               qPrintable(QStringLiteral("tick %1 at %2 on the screen, %3 on the page")
                              .arg(k)
                              .arg(screen.ticks[k])
                              .arg(pageRows[k])));
    QCOMPARE(paper.points.size(), values.size());
    QCOMPARE(screen.points.size(), values.size());
    for (int k = 0; k < values.size(); ++k)
      QVERIFY2(agree(screen.points[k], paper.points[k]),
               qPrintable(QStringLiteral("point %1 at %2 on the screen, %3 on the page")
                              .arg(k)
                              .arg(screen.points[k])
                              .arg(paper.points[k])));
  }
};

QTEST_MAIN(TestOutputsAgree)
#include "test_outputs_agree.moc"
