// The screen and the GRA export draw the same plots. The Detail chart: the zero line, the
// scale ticks and the points stand at the same heights of the chart on the picture and on the
// page, for data of either sign, scaled by themselves or by the window's length. The arrows:
// the same nodes carry one, under grid and dot thinning, and both outputs draw the arrows
// the one walker gives.
#include <QBuffer>
#include <QRegularExpression>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <functional>

#include "plot/frame.h"
#include "plot/profile_plot.h"
#include "plot/vector_geometry.h"
#include "plot/vector_plot.h"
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

// What `write` writes for the active window with the export values of the last redraw.
QStringList WrittenLines(const std::function<void(GraStream &, GraValues &)> &write,
                         const GraGrowth &growth = {}) {
  GraValues values = ComputeGraValues(GraPlotRatio(), growth);
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    GraStream gra(buffer);
    write(gra, values);
  }
  return QString::fromLatin1(buffer.data()).split(QStringLiteral("\r\n"));
}

struct ArrowCase {
  bool gridX = true, gridY = true;
  int gx = 1, gy = 1, sx = 1, sy = 1;
};

}  // namespace

Q_DECLARE_METATYPE(ArrowCase)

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

    GraValues page{};
    const QStringList lines = WrittenLines(
        [&](GraStream &gra, GraValues &values) {
          GraDetail(gra, values, entry);
          page = values;
        },
        {kGraDetailScaleGrowth});
    const Drawn paper = OnPage(lines, page);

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

  void arrows_data() {
    QTest::addColumn<int>("nodes");  // along i; j has one fewer
    QTest::addColumn<ArrowCase>("thinning");
    QTest::newRow("every node") << 7 << ArrowCase{};
    QTest::newRow("grid thinning") << 9 << ArrowCase{true, true, 2, 3, 1, 1};
    // Nodes 25 pixels apart: dot thinning by 40 pixels takes every other one, the skipped
    // distances carrying over from row to row.
    QTest::newRow("dot thinning") << 19 << ArrowCase{false, false, 1, 1, 40, 40};
    QTest::newRow("grid in x, dots in y") << 19 << ArrowCase{true, false, 3, 1, 1, 60};
  }
  void arrows() {
    QFETCH(int, nodes);
    QFETCH(ArrowCase, thinning);
    PlotTestHost host;
    LoadRectGrid(nodes, nodes - 1, 0, nodes - 1, 0, nodes - 2);
    vector_slot_count = 1;
    data_slot = 1;
    VectorData[1].Name = QStringLiteral("fixture");
    for (int i = 1; i <= nodes; ++i)
      for (int j = 1; j < nodes; ++j) {
        // A swirl, with Vy exactly 0 along j = 2, where no node gets an arrow.
        VectorData[1].Vx[i][j] = 1 + 0.1 * j;
        VectorData[1].Vy[i][j] = j == 2 ? 0 : 0.5 - 0.1 * i;
      }
    ViewInfo &entry = OpenTestEntry(FileType::Vector);
    entry.grid_x_mode = thinning.gridX;
    entry.grid_y_mode = thinning.gridY;
    host.setTrackBarPosition(TrackBar::XGridStep, thinning.gx);
    host.setTrackBarPosition(TrackBar::YGridStep, thinning.gy);
    host.setTrackBarPosition(TrackBar::XStep, thinning.sx);
    host.setTrackBarPosition(TrackBar::YStep, thinning.sy);
    host.setTrackBarPosition(TrackBar::VectorLength, 5);
    host.setTrackBarPosition(TrackBar::Magnification, 100);

    const QImage image = RenderPlot([](Canvas &canvas) { DrawVectors(canvas); });
    GraValues page{};
    const QStringList lines = WrittenLines([&](GraStream &gra, GraValues &values) {
      GraVectors(gra, values, entry);
      page = values;
    });

    // Every arrow on the page is three lines, its shaft first.
    const QRegularExpression line(QStringLiteral("^L,4,(-?\\d+),(-?\\d+),(-?\\d+),(-?\\d+)$"));
    QList<QRegularExpressionMatch> shafts;
    int count = 0;
    for (const QString &text : lines) {
      const QRegularExpressionMatch m = line.match(text);
      if (m.hasMatch() && count++ % 3 == 0) shafts << m;
    }
    QCOMPARE(count % 3, 0);
    QVERIFY(!shafts.isEmpty());

    // Bases: '#' for every node that carries an arrow, one string per j.
    QStringList onScreen, onPage;
    for (int j = cur_y_start; j <= cur_y_end; ++j) {
      QString screenRow, pageRow;
      for (int i = cur_x_start; i <= cur_x_end; ++i) {
        screenRow += PixelAt(image, NodePixel(i, j)) == 0xFF000000u ? '#' : '.';
        const GraPoint node = GraNodePoint(page, i, j);
        bool based = false;
        for (const QRegularExpressionMatch &m : shafts)
          based = based ||
                  (m.captured(1).toLongLong() == node.x && m.captured(2).toLongLong() == node.y);
        pageRow += based ? '#' : '.';
      }
      onScreen << screenRow;
      onPage << pageRow;
    }
    QCOMPARE(onPage, onScreen);

    // The walker's arrows through both outputs: on the page each is its shaft and barbs
    // mapped, in the walker's order; on the screen its base and tip are drawn.
    struct Recorded : ArrowConsumer {
      QList<ArrowLines> arrows;
      void arrow(const ArrowLines &lines) override { arrows << lines; }
    } walked;
    WalkArrows(VectorData[1], ReadArrowThinning(entry), ArrowLengthScale(VectorData[1], 5),
               {0.2, 0.1, 1.0}, walked);
    QCOMPARE(shafts.size(), walked.arrows.size());
    const auto pageLine = [&page](GridPoint from, GridPoint to) {
      const GraPoint p = GraGridPoint(page, from.x, from.y);
      const GraPoint r = GraGridPoint(page, to.x, to.y);
      return QStringLiteral("L,4,%1,%2,%3,%4").arg(p.x).arg(p.y).arg(r.x).arg(r.y);
    };
    QStringList expected, written;
    for (const ArrowLines &arrow : walked.arrows) {
      expected << pageLine(arrow.base, arrow.tip) << pageLine(arrow.tip, arrow.barb1)
               << pageLine(arrow.tip, arrow.barb2);
      for (const GridPoint &end : {arrow.base, arrow.tip})
        QVERIFY2(PixelAt(image, GridPixel(end.x, end.y)) == 0xFF000000u,
                 qPrintable(QStringLiteral("no ink at (%1, %2)").arg(end.x).arg(end.y)));
    }
    for (const QString &text : lines)
      if (text.startsWith(QLatin1String("L,4,"))) written << text;
    QCOMPARE(written, expected);
  }
};

QTEST_MAIN(TestOutputsAgree)
#include "test_outputs_agree.moc"
