// Ngraph reads what the export writes: every plot kind is exported, merged into an Ngraph
// script and rendered to PNG by ngp2 (Ngraph's converter); ngp2 must not complain, and the
// page must show the plot: grid lines, arrows, bar and fill colours, profile and zero lines.
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "gra/gra_fixture.h"
#include "view/gra_export.h"

using namespace gra_fixture;

namespace {

constexpr int kDpi = 300;
constexpr double kPi = 3.14159265358979323846;

// Grid point (x, y) of the unit square as it lies on a square page box of side `box`, in GRA
// units (1050 + 18900 x across, 19950 - 18900 y down on the full page width).
QPointF pagePoint(double x, double y, double box = 21000) {
  return {box * (0.05 + 0.9 * x), box * (0.95 - 0.9 * y)};
}

// The rendered page, addressed in GRA units.
struct Page {
  QImage image;

  QPoint pixelOf(QPointF gra) const {
    const double perUnit = kDpi / 2540.0;  // 0.01 mm per unit, 25.4 mm per inch
    return {qRound(gra.x() * perUnit), qRound(gra.y() * perUnit)};
  }
  QColor at(QPointF gra) const { return image.pixelColor(pixelOf(gra)); }
  // Whether some pixel within `radius` pixels of the point passes `test` (thin lines are
  // smoothed over neighbouring pixels).
  bool near(QPointF gra, int radius, const std::function<bool(QColor)> &test) const {
    const QPoint c = pixelOf(gra);
    for (int y = c.y() - radius; y <= c.y() + radius; ++y)
      for (int x = c.x() - radius; x <= c.x() + radius; ++x)
        if (image.valid(x, y) && test(image.pixelColor(x, y))) return true;
    return false;
  }
};

bool dark(QColor c) { return c.red() < 80 && c.green() < 80 && c.blue() < 80; }
bool white(QColor c) { return c.red() > 250 && c.green() > 250 && c.blue() > 250; }
bool red(QColor c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; }
bool blue(QColor c) { return c.blue() > 200 && c.red() < 60 && c.green() < 60; }
bool lightGrey(QColor c) {
  return qAbs(c.red() - 192) <= 6 && qAbs(c.green() - 192) <= 6 && qAbs(c.blue() - 192) <= 6;
}
std::function<bool(QColor)> exactly(int r, int g, int b) {
  return [=](QColor c) {
    return qAbs(c.red() - r) <= 1 && qAbs(c.green() - g) <= 1 && qAbs(c.blue() - b) <= 1;
  };
}

// A 5 × 5 grid on the unit square with S = 4x + 16y (0 .. 20 at the nodes, i.e. (i-1) +
// 4 (j-1)) and the velocity (1, 1) everywhere.
void setUpField() {
  SetUpGrid({0, 0.25, 0.5, 0.75, 1}, {0, 0.25, 0.5, 0.75, 1});
  for (int i = 1; i <= 5; ++i)
    for (int j = 1; j <= 5; ++j) {
      ScalarData[1].S[i][j] = (i - 1) + 4 * (j - 1);
      VectorData[1].Vx[i][j] = 1;
      VectorData[1].Vy[i][j] = 1;
    }
}

}  // namespace

class TestGraNgraph : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void rendered_data();
  void rendered();
  void roundOutlineAndBlackLinesOverTheFill();

 private:
  // Exports the active window as the screen left it, lets ngp2 render it and
  // returns the page (null on failure, with the reason recorded as a test failure).
  Page render(const QString &name);

  QString ngp2_;
  QTemporaryDir dir_;
};

void TestGraNgraph::initTestCase() {
  ngp2_ = QStandardPaths::findExecutable(QStringLiteral("ngp2"));
  if (ngp2_.isEmpty())
    QFAIL(
        "ngp2 of Ngraph is not installed (Debian package ngraph-gtk; "
        "scripts/install-deps.sh installs it): the GRA files cannot be checked");
  QVERIFY(dir_.isValid());
  // NAMI_KEEP_GRA=1 keeps the files and pages for a look.
  if (qEnvironmentVariableIsSet("NAMI_KEEP_GRA")) {
    dir_.setAutoRemove(false);
    qInfo("GRA files and pages in %s", qPrintable(dir_.path()));
  }
}

Page TestGraNgraph::render(const QString &name) {
  const QString gra = dir_.filePath(name + ".gra");
  const QString ngp = dir_.filePath(name + ".ngp");
  const QString png = dir_.filePath(name + ".png");
  QString error;
  if (!ExportGraToFile(gra, &error)) {
    QTest::qFail(qPrintable("export failed: " + error), __FILE__, __LINE__);
    return {};
  }
  QFile script(ngp);
  if (!script.open(QIODevice::WriteOnly)) return {};
  script.write(QStringLiteral("new merge file='%1'\n").arg(gra).toUtf8());
  script.close();

  QProcess process;
  process.setWorkingDirectory(dir_.path());
  process.start(ngp2_, {"-png", "-d", QString::number(kDpi), ngp});
  if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
      process.exitCode() != 0) {
    QTest::qFail(qPrintable("ngp2 did not finish: " + process.readAllStandardError()), __FILE__,
                 __LINE__);
    return {};
  }
  // Ngraph reports every line it cannot read ("merge: illegal GRA format ...") on stderr.
  // Its only other word without a display is that it has none.
  QStringList complaints;
  for (const QString &line : QString::fromLocal8Bit(process.readAllStandardError()).split('\n'))
    if (!line.trimmed().isEmpty() && !line.contains(QStringLiteral("cannot open the display")))
      complaints << line;
  if (!complaints.isEmpty()) {
    QTest::qFail(qPrintable("Ngraph complained: " + complaints.join(" | ")), __FILE__, __LINE__);
    return {};
  }
  Page page{QImage(png)};
  if (page.image.isNull())
    QTest::qFail(qPrintable("ngp2 wrote no picture " + png), __FILE__, __LINE__);
  return page;
}

void TestGraNgraph::rendered_data() {
  QTest::addColumn<int>("fileType");
  QTest::addColumn<int>("viewType");
  QTest::addColumn<QString>("check");
  const int scalar = int(FileType::Scalar);
  QTest::newRow("grid") << int(FileType::Grid) << 0 << "grid";
  QTest::newRow("vectors") << int(FileType::Vector) << 0 << "vectors";
  QTest::newRow("contours in colour") << scalar << int(ScalarViewType::Contour) << "contours";
  QTest::newRow("colour fill") << scalar << int(ScalarViewType::Fill) << "fill";
  QTest::newRow("grey fill") << scalar << int(ScalarViewType::Fill) << "grey";
  QTest::newRow("K-e") << scalar << int(ScalarViewType::KEpsilon) << "ke";
  QTest::newRow("Column") << scalar << int(ScalarViewType::Column) << "column";
  QTest::newRow("Row") << scalar << int(ScalarViewType::Row) << "row";
  QTest::newRow("Detail") << scalar << int(ScalarViewType::Detail) << "detail";
  QTest::newRow("contours over the fill with arrows and grid")
      << scalar << int(ScalarViewType::Contour) << "overlays";
}

void TestGraNgraph::rendered() {
  QFETCH(int, fileType);
  QFETCH(int, viewType);
  QFETCH(QString, check);
  setUpField();
  ViewInfo &view = ActiveView();
  view.FileType = static_cast<FileType>(fileType);
  view.ScalarViewType = static_cast<ScalarViewType>(viewType);
  view.Color = true;
  view.line_num = 3;
  view.Beta_Gray = check == "grey";
  view.XPos = 3;
  view.YPos = 3;
  view.Y_Axis = true;
  view.Detail_Axis = false;
  view.Detail_Point = true;
  view.Y_Scale = true;
  const bool overlays = check == "overlays";
  view.Cntr_Overlap = overlays;
  view.Vector_Overlap = overlays;
  view.show_grid = overlays;

  const Page page = render(QString(QTest::currentDataTag()).replace(' ', '_'));
  QVERIFY(!page.image.isNull());
  QCOMPARE(page.image.width(), 2480);
  // The square plot area fills the page width; with two colour bars below it, it is narrowed
  // so that the bars stay on the page.
  const double box = overlays ? 20625 : 21000;

  if (fileType != int(FileType::Scalar) || viewType != int(ScalarViewType::Detail)) {
    // The outline, 0.48 mm wide, along the bottom and left boundaries.
    QVERIFY(page.near(pagePoint(0.6, 0, box), 1, dark));
    QVERIFY(page.near(pagePoint(0, 0.4, box), 1, dark));
  }

  if (check == "grid") {
    QVERIFY(page.near(pagePoint(0.25, 0.375), 2, dark));  // an i line between two nodes
    QVERIFY(page.near(pagePoint(0.625, 0.5), 2, dark));   // a j line
    QVERIFY(white(page.at(pagePoint(0.125, 0.125))));     // inside a cell
  } else if (check == "vectors") {
    // Black arrows of 0.05 along the diagonal from every node.
    QVERIFY(page.near(pagePoint(0.5177, 0.5177), 2, dark));
    QVERIFY(white(page.at(pagePoint(0.625, 0.625))));
  } else if (check == "contours") {
    // Bar cells of ramp entries 0, 85 and 170, 6300 units wide from 1050, in a box 25200
    // high; the fourth cell (255) starts at 19950 and runs off the page.
    const int colours[3][3] = {{0, 0, 255}, {0, 255, 170}, {170, 255, 0}};
    for (int k = 0; k < 3; ++k) {
      const QPointF centre(4200 + 6300 * k, 22050);
      QVERIFY2(exactly(colours[k][0], colours[k][1], colours[k][2])(page.at(centre)),
               qPrintable(QString("bar cell %1 is %2").arg(k).arg(page.at(centre).name())));
    }
    // Levels 5, 10 and 15 of 0 .. 20, in the colour of the last bar cell: on the linear field
    // the level 10 is the straight line from (0, 0.625) to (1, 0.375).
    QVERIFY(page.near(pagePoint(0.5, 0.5), 2, red));
    QVERIFY(page.near({20400, 22050}, 0, red));
    QVERIFY(white(page.at(pagePoint(0.5, 0.7))));
  } else if (check == "fill" || check == "grey") {
    // 255 divisions of 0 .. 20: the cell at (3, 4) holds 14, division Trunc(14 / 20 × 255)
    // = 178, the cell at (1, 1) division 0.
    const bool grey = check == "grey";
    const QPointF lowCell = pagePoint(0.125, 0.125);
    const QPointF highCell = pagePoint(0.625, 0.875);
    QVERIFY2((grey ? exactly(255, 255, 255) : exactly(0, 0, 255))(page.at(lowCell)),
             qPrintable(page.at(lowCell).name()));
    QVERIFY2((grey ? exactly(77, 77, 77) : exactly(202, 255, 0))(page.at(highCell)),
             qPrintable(page.at(highCell).name()));
    // The bar's first and last cells, and the end value texts below it.
    QVERIFY((grey ? exactly(255, 255, 255) : exactly(0, 0, 255))(page.at({1100, 22050})));
    QVERIFY((grey ? exactly(0, 0, 0) : exactly(255, 0, 0))(page.at({19987, 22050})));
    bool text = false;
    for (double x = 1050; x < 4000 && !text; x += 50)
      for (double y = 22800; y < 23600 && !text; y += 50) text = page.near({x, y}, 3, dark);
    QVERIFY2(text, "no end value text below the bar");
  } else if (check == "ke") {
    // Red base lines on i lines 1, 3 and 5; none on i line 2.
    QVERIFY(page.near(pagePoint(0.5, 0.55), 2, red));
    QVERIFY(!page.near(pagePoint(0.25, 0.55), 2, red));
    // The profile beside i line 3: at y = 0.5, S = 10 moves it right by 10 / 20 × 5 × 0.04.
    QVERIFY(page.near(pagePoint(0.6, 0.5), 3, dark));
  } else if (check == "column") {
    QVERIFY(page.near(pagePoint(0.5, 0.55), 2, red));
    QVERIFY(page.near(pagePoint(0.375, 0.5), 2, lightGrey));  // crossing j line 3
  } else if (check == "row") {
    QVERIFY(page.near(pagePoint(0.375, 0.5), 2, red));
    QVERIFY(page.near(pagePoint(0.5, 0.625), 2, lightGrey));  // crossing i line 3
  } else if (check == "overlays") {
    // The fill's lowest cell, the black grid over the fill, and two colour bars: the fill's
    // in a box 24750 high, the contours' below it in a box 29700 high, the page's height.
    QVERIFY(exactly(0, 0, 255)(page.at(pagePoint(0.125, 0.125, box))));
    QVERIFY(page.near(pagePoint(0.25, 0.375, box), 2, dark));
    QVERIFY(exactly(0, 0, 255)(page.at({1060, 21650})));
    QVERIFY(exactly(0, 0, 255)(page.at({4100, 26000})));
    QVERIFY(exactly(170, 255, 0)(page.at({16500, 26000})));
  } else if (check == "detail") {
    // Along j line 3: S = 8 .. 12 over 0 .. 20; the zero line in blue at the graph's foot.
    QVERIFY(page.near({15000, 19950}, 2, blue));
    // A red point mark around the node of S = 10 (x = 0.5): radius 126 units.
    bool mark = false;
    const QPointF node(10500, 19950 - 10 * (2 * 19950 - 22050) / 20.0 * 5 * 0.04);
    for (int a = 0; a < 8 && !mark; ++a)
      mark = page.near(node + QPointF(126 * std::cos(a * kPi / 4), 126 * std::sin(a * kPi / 4)), 2,
                       red);
    QVERIFY2(mark, "no point mark");
    QVERIFY(page.near(node, 2, dark));  // the graph through it
  }
}

// The fill of a ring round a cylinder, with black contour lines over it: the outline comes out
// round, and the contour lines black over the colours.
void TestGraNgraph::roundOutlineAndBlackLinesOverTheFill() {
  // 33 i lines round the ring (the last on the first), 5 rings from radius 1 to 3; S = x.
  SetUpNodes(33, 5, [](int i, int j) {
    const double angle = 2 * kPi * (i - 1) / 32, radius = 1 + 0.5 * (j - 1);
    return QPointF(radius * std::cos(angle), radius * std::sin(angle));
  });
  for (int i = 1; i <= 33; ++i)
    for (int j = 1; j <= 5; ++j) ScalarData[1].S[i][j] = grid_x[i][j];
  ViewInfo &view = ActiveView();
  view.FileType = FileType::Scalar;
  view.ScalarViewType = ScalarViewType::Fill;
  view.Cntr_Overlap = true;  // contour lines over the fill
  view.Color = false;        // plain contour lines
  view.line_num = 3;         // at x = -1.5, 0 and 1.5
  view.SB_divided = 255;

  const Page page = render(QStringLiteral("ring"));
  QVERIFY(!page.image.isNull());
  // The range x, y in -3 .. 3 on a box of 21000 × 21000: the centre at (10500, 10500) and
  // the outer circle of radius 9450.
  const QPoint centre = page.pixelOf({10500, 10500});
  const int radius = page.pixelOf({9450, 0}).x();
  // The outer edge of the outline along the row and the column through the centre, from the
  // page's margins inwards.
  const auto firstDark = [&](QPoint from, QPoint step) {
    for (QPoint p = from; page.image.valid(p); p += step)
      if (dark(page.image.pixelColor(p))) return p;
    return QPoint(-1, -1);
  };
  const int left = centre.x() - firstDark({0, centre.y()}, {1, 0}).x();
  const int right = firstDark({page.image.width() - 1, centre.y()}, {-1, 0}).x() - centre.x();
  const int top = centre.y() - firstDark({centre.x(), 0}, {0, 1}).y();
  const int bottom = firstDark({centre.x(), centre.y() + 2 * radius}, {0, -1}).y() - centre.y();
  const QString extents = QStringLiteral("left %1, right %2, up %3, down %4, radius %5")
                              .arg(left)
                              .arg(right)
                              .arg(top)
                              .arg(bottom)
                              .arg(radius);
  for (int extent : {left, right, top, bottom})
    QVERIFY2(qAbs(extent - radius) <= 4, qPrintable(extents));  // half the outline's width

  // The contour line x = 0 crosses the fill above and below the cylinder in black; the fill
  // beside it keeps its colours.
  for (double y : {0.25, 0.33, 0.42, -0.25, -0.33, -0.42}) {
    const QPointF onLine(10500, 10500 - 18900 * y);
    QVERIFY2(page.near(onLine, 2, dark), qPrintable(QString::number(y)));
    QVERIFY(!dark(page.at(onLine + QPointF(400, 0))));
    QVERIFY(!white(page.at(onLine + QPointF(400, 0))));
  }
}

QTEST_GUILESS_MAIN(TestGraNgraph)
#include "test_gra_ngraph.moc"
