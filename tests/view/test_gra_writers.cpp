// The GRA plot writers, line by line on small grids. The unit square shown in a square
// picture maps grid (x, y) to (1050 + 18900 x, 19950 − 18900 y) on the page.
#include <QtTest>

#include "data/profile_state.h"
#include "gra/gra_fixture.h"
#include "platform/errors.h"
#include "plot/profile_plot.h"
#include "view/gra_writers.h"

using namespace gra_fixture;

namespace {

using WriterCall = std::function<void(GraStream &, GraValues &, const ViewInfo &)>;

// What `writer` writes for the active window with the export values of a plot area of
// proportions width / height = plotRatio.
QStringList writeWith(const WriterCall &writer, double plotRatio = 1) {
  GraValues values = ComputeGraValues(plotRatio);
  return Written([&](GraStream &gra) { writer(gra, values, ActiveView()); });
}

// The reason an export stops with, or "" when the writer finishes.
QString failureOf(const WriterCall &writer) {
  try {
    writeWith(writer);
  } catch (const ArithmeticError &error) {
    return QString::fromStdString(error.what());
  }
  return {};
}

WriterCall gridWriter() {
  return [](GraStream &g, GraValues &v, const ViewInfo &) { GraGrid(g, v); };
}

// Three rows of the colour fill bar for n = 10 on a 21000-wide box: cell k spans 1890 units.
QStringList tenCellColourBar() {
  const int green[] = {0, 4, 8, 12, 16, 20, 24, 28, 32, 36, 40};
  QStringList lines;
  for (int k = 0; k <= 10; ++k) {
    lines << QStringLiteral("G,3,0,%1,255").arg(green[k]);
    lines << QStringLiteral("B,5,%1,21420,%2,22680,1").arg(1050 + 1890 * k).arg(2940 + 1890 * k);
  }
  return lines;
}

}  // namespace

class TestGraWriters : public QObject {
  Q_OBJECT

 private slots:
  void pageBox_data();
  void pageBox();
  void plotRatioOfTheScreen_data();
  void plotRatioOfTheScreen();
  void exportValues();
  void colourTables();

  void grid_data();
  void grid();
  void outline_data();
  void outline();

  void arrows_data();
  void arrows();
  void arrowThinning_data();
  void arrowThinning();
  void barbLengthIgnoresWindowShape();
  void linesOverTheFill_data();
  void linesOverTheFill();

  void contours_data();
  void contours();
  void fill_data();
  void fill();
  void greyFill();

  void profiles_data();
  void profiles();

  void detail();
  void detailVariants_data();
  void detailVariants();
  void detailTicks_data();
  void detailTicks();

  void zeroDivisors_data();
  void zeroDivisors();

  void progress_data();
  void progress();
};

// ---- Page box and export values ---------------------------------------------------------

void TestGraWriters::pageBox_data() {
  QTest::addColumn<double>("ratio");
  QTest::addColumn<QList<double>>("growth");
  QTest::addColumn<QSize>("box");
  QTest::addColumn<int>("grownHeight");
  const QList<double> none, bar{1.2}, twoBars{1.2, 1.2}, scale{1.05};
  QTest::newRow("square") << 1.0 << none << QSize(21000, 21000) << 21000;
  QTest::newRow("twice as high") << 0.5 << none << QSize(14850, 29700) << 29700;
  QTest::newRow("twice as wide") << 2.0 << none << QSize(21000, 10500) << 10500;
  QTest::newRow("exactly the page ratio counts as wide")
      << 0.707070707 << none << QSize(21000, 29700) << 29700;
  QTest::newRow("just below the page ratio") << 0.7070707 << none << QSize(21000, 29700) << 29700;
  // The plot area keeps its proportions; what grows below it stays on the page.
  QTest::newRow("square with a colour bar") << 1.0 << bar << QSize(21000, 21000) << 25200;
  QTest::newRow("square with two colour bars") << 1.0 << twoBars << QSize(20625, 20625) << 29700;
  QTest::newRow("twice as high with a colour bar") << 0.5 << bar << QSize(12375, 24750) << 29700;
  QTest::newRow("twice as wide with two colour bars")
      << 2.0 << twoBars << QSize(21000, 10500) << 15120;
  QTest::newRow("wide enough for the Detail scale")
      << 0.75 << scale << QSize(21000, 28000) << 29400;
  QTest::newRow("too high for the Detail scale") << 0.71 << scale << QSize(20083, 28286) << 29700;
}

void TestGraWriters::pageBox() {
  QFETCH(double, ratio);
  QFETCH(QList<double>, growth);
  QFETCH(QSize, box);
  QFETCH(int, grownHeight);
  const GraGrowth factors(growth.begin(), growth.end());
  QCOMPARE(GraPageBox(ratio, factors), box);
  QCOMPARE(GraGrownHeight(box.height(), factors), std::int64_t(grownHeight));
}

// The plot area's proportions are those of the shown range's bounding box on the screen.
void TestGraWriters::plotRatioOfTheScreen_data() {
  QTest::addColumn<double>("scaleX");
  QTest::addColumn<double>("scaleY");
  QTest::addColumn<double>("ratio");
  // x 2 .. 4, y -1 .. 0.
  QTest::newRow("true to scale") << 225.0 << 225.0 << 2.0;
  QTest::newRow("stretched twice in y by the ratio dialog") << 225.0 << 450.0 << 1.0;
  QTest::newRow("video mode, 512 pixels wide") << 256.0 << 256.0 << 2.0;
}

void TestGraWriters::plotRatioOfTheScreen() {
  QFETCH(double, scaleX);
  QFETCH(double, scaleY);
  QFETCH(double, ratio);
  SetUpGrid({2, 3, 4}, {-1, 0});
  map_scale_x = scaleX;
  map_scale_y = scaleY;
  QCOMPARE(GraPlotRatio(), ratio);
  map_scale_y = 0;  // no redraw yet
  QString reason;
  try {
    GraPlotRatio();
  } catch (const ArithmeticError &error) {
    reason = QString::fromStdString(error.what());
  }
  QCOMPARE(reason, QStringLiteral("表示範囲の幅または高さが0です。"));
}

void TestGraWriters::exportValues() {
  // x from 2 to 4, y from -1 to 0, in a picture twice as wide as high.
  SetUpGrid({2, 3, 4}, {-1, 0});
  const GraValues v = ComputeGraValues(2.0);
  QCOMPARE(v.gra_width, std::int64_t(21000));
  QCOMPARE(v.gra_height, std::int64_t(10500));
  QCOMPARE(v.gra_scale_x, 9450.0);
  QCOMPARE(v.gra_scale_y, 9450.0);
  QCOMPARE(v.gra_scale_xy, 18900.0);
  QCOMPARE(v.gra_offset_x, std::int64_t(-17850));
  QCOMPARE(v.gra_offset_y, std::int64_t(525));
  QCOMPARE(v.gra_mark_small, std::int64_t(126));
  QCOMPARE(v.gra_mark_large, std::int64_t(210));
  // The bounding box of the range fills 90 % of the box, 5 % in from the left and bottom.
  const GraPoint lowerLeft = GraNodePoint(v, 1, 1);
  const GraPoint upperRight = GraNodePoint(v, 3, 2);
  QCOMPARE(lowerLeft.x, std::int64_t(1050));
  QCOMPARE(lowerLeft.y, std::int64_t(9975));
  QCOMPARE(upperRight.x, std::int64_t(19950));
  QCOMPARE(upperRight.y, std::int64_t(525));
}

void TestGraWriters::colourTables() {
  const GraColourTable &ramp = GraColourRamp();
  QCOMPARE(ramp[0], (GraRgb{0, 0, 255}));
  QCOMPARE(ramp[63], (GraRgb{0, 255, 255}));
  QCOMPARE(ramp[64], (GraRgb{0, 255, 255}));
  QCOMPARE(ramp[127], (GraRgb{0, 255, 0}));
  QCOMPARE(ramp[160], (GraRgb{130, 255, 0}));
  QCOMPARE(ramp[191], (GraRgb{255, 255, 0}));
  QCOMPARE(ramp[254], (GraRgb{255, 4, 0}));
  QCOMPARE(ramp[255], (GraRgb{255, 0, 0}));
  QCOMPARE(GraGreyRamp()[0], (GraRgb{255, 255, 255}));
  QCOMPARE(GraGreyRamp()[255], (GraRgb{0, 0, 0}));
}

// ---- Grid and outline ---------------------------------------------------------------------

void TestGraWriters::grid_data() {
  QTest::addColumn<bool>("closedGridShow");
  QTest::addColumn<QStringList>("expected");
  // i lines 2 and 3 coincide at x = 0.5: the rows step over the strip between them.
  const QStringList coincident = {"A,5,0,16,0,0,1000", "G,3,0,0,0",       "M,2,1050,19950",
                                  "T,2,10500,19950",   "M,2,10500,19950", "T,2,19950,19950",
                                  "M,2,1050,1050",     "T,2,10500,1050",  "M,2,10500,1050",
                                  "T,2,19950,1050",    "M,2,1050,19950",  "T,2,1050,1050",
                                  "M,2,10500,19950",   "T,2,10500,1050",  "M,2,10500,19950",
                                  "T,2,10500,1050",    "M,2,19950,19950", "T,2,19950,1050"};
  QTest::newRow("coincident i lines") << false << coincident;
  QTest::newRow("coincident i lines, closed grid shown on screen") << true << coincident;
}

void TestGraWriters::grid() {
  QFETCH(bool, closedGridShow);
  QFETCH(QStringList, expected);
  SetUpGrid({0, 0.5, 0.5, 1}, {0, 1});
  grid_i_closed[2] = true;
  closed_grid_show = closedGridShow;
  COMPARE_LINES(writeWith(gridWriter()), expected);
}

void TestGraWriters::outline_data() {
  QTest::addColumn<bool>("closedGridShow");
  QTest::addColumn<int>("firstI");
  QTest::addColumn<QStringList>("expected");
  const QStringList head = {"A,5,0,48,0,0,1000", "G,3,0,0,0"};
  QTest::newRow("whole range") << false << 1
                               << head + QStringList{"M,2,1050,19950",  "T,2,10500,19950",
                                                     "T,2,19950,19950", "M,2,19950,19950",
                                                     "T,2,19950,1050",  "M,2,1050,1050",
                                                     "T,2,10500,1050",  "T,2,19950,1050",
                                                     "M,2,1050,19950",  "T,2,1050,1050"};
  QTest::newRow("closed grid shown whole: no i ends")
      << true << 1 << head + QStringList{"M,2,1050,19950", "T,2,10500,19950", "T,2,19950,19950",
                                         "M,2,1050,1050",  "T,2,10500,1050",  "T,2,19950,1050"};
  QTest::newRow("closed grid zoomed in i: all four sides")
      << true << 2 << head + QStringList{"M,2,10500,19950", "T,2,19950,19950", "M,2,19950,19950",
                                         "T,2,19950,1050",  "M,2,10500,1050",  "T,2,19950,1050",
                                         "M,2,10500,19950", "T,2,10500,1050"};
}

void TestGraWriters::outline() {
  QFETCH(bool, closedGridShow);
  QFETCH(int, firstI);
  QFETCH(QStringList, expected);
  SetUpGrid({0, 0.5, 1}, {0, 1});
  closed_grid_show = closedGridShow;
  GraValues values = ComputeGraValues(1.0);
  cur_x_start = firstI;
  COMPARE_LINES(Written([&](GraStream &g) { GraOutline(g, values); }), expected);
}

// ---- Arrows -----------------------------------------------------------------------------

void TestGraWriters::arrows_data() {
  QTest::addColumn<int>("i");
  QTest::addColumn<int>("j");
  QTest::addColumn<double>("vx");
  QTest::addColumn<double>("vy");
  QTest::addColumn<QStringList>("expected");
  // The longest vector of the range has length 10 (at a node with vx = 0, which gets no
  // arrow), so with the length bar at 40 an arrow of length 5 is 0.2 long: head length 0.04,
  // head width 0.02. Tip and barbs in grid units:
  //   from (0, 0) along (3, 4): tip (0.12, 0.16), barbs (0.088, 0.134) and (0.104, 0.122);
  //   from (1, 1) along (-3, -4): tip (0.88, 0.84), barbs (0.912, 0.866) and (0.896, 0.878).
  QTest::newRow("up and right") << 1 << 1 << 3.0 << 4.0
                                << QStringList{"A,5,0,24,0,0,1000", "G,3,0,0,0",
                                               "L,4,1050,19950,3318,16926",
                                               "L,4,3318,16926,2713,17417",
                                               "L,4,3318,16926,3016,17644"};
  QTest::newRow("down and left") << 2 << 2 << -3.0 << -4.0
                                 << QStringList{"A,5,0,24,0,0,1000", "G,3,0,0,0",
                                                "L,4,19950,1050,17682,4074",
                                                "L,4,17682,4074,18287,3583",
                                                "L,4,17682,4074,17984,3356"};
}

void TestGraWriters::arrows() {
  QFETCH(int, i);
  QFETCH(int, j);
  QFETCH(double, vx);
  QFETCH(double, vy);
  QFETCH(QStringList, expected);
  SetUpGrid({0, 1}, {0, 1});
  ActiveView().FileType = FileType::Vector;
  VectorData[1].Vx[1][2] = 0;  // the longest vector, left out for its zero component
  VectorData[1].Vy[1][2] = 10;
  VectorData[1].Vx[i][j] = vx;
  VectorData[1].Vy[i][j] = vy;
  Host().setTrackBarPosition(TrackBar::VectorLength, 40);
  COMPARE_LINES(writeWith(GraVectors), expected);
}

void TestGraWriters::arrowThinning_data() {
  QTest::addColumn<bool>("gridMode");
  QTest::addColumn<int>("step");
  QTest::addColumn<QStringList>("shafts");
  // Five i lines a quarter apart (112.5 screen pixels), two j lines.
  QTest::newRow("every node") << true << 1
                              << QStringList{"1050,19950",  "5775,19950",  "10500,19950",
                                             "15225,19950", "19950,19950", "1050,1050",
                                             "5775,1050",   "10500,1050",  "15225,1050",
                                             "19950,1050"};
  QTest::newRow("every third i line")
      << true << 3 << QStringList{"1050,19950", "15225,19950", "1050,1050", "15225,1050"};
  // Dot thinning at 200 pixels: skipped spacings add up until they pass 200. The last
  // column's spacing is taken to the next line of the node table, which lies at 0.
  QTest::newRow("dots 200 apart") << false << 200
                                  << QStringList{"10500,19950", "19950,19950", "10500,1050",
                                                 "19950,1050"};
}

void TestGraWriters::arrowThinning() {
  QFETCH(bool, gridMode);
  QFETCH(int, step);
  QFETCH(QStringList, shafts);
  SetUpGrid({0, 0.25, 0.5, 0.75, 1}, {0, 1});
  ActiveView().grid_x_mode = gridMode;
  for (int i = 1; i <= 5; ++i)
    for (int j = 1; j <= 2; ++j) {
      VectorData[1].Vx[i][j] = 1;
      VectorData[1].Vy[i][j] = 1;
    }
  Host().setTrackBarPosition(gridMode ? TrackBar::XGridStep : TrackBar::XStep, step);
  const QStringList lines = writeWith(GraVectors);
  QStringList actual;
  for (int k = 2; k < lines.size(); k += 3) actual << lines[k].section(',', 2, 3);
  QCOMPARE(actual, shafts);
}

void TestGraWriters::barbLengthIgnoresWindowShape() {
  // A head of length 0.2 len and width 0.1 len, whatever the window's arrow shape and the
  // magnification: along +x by 0.4 from (0, 0) (Vy tiny but not zero), the barbs reach back
  // 0.08 and 0.02 to either side.
  SetUpGrid({0, 1}, {0, 1});
  ActiveView().arrow_span = 0.9;
  ActiveView().arrow_width = 0.9;
  Host().setTrackBarPosition(TrackBar::Magnification, 400);
  draw_magni = 400;
  VectorData[1].Vx[1][1] = 1;
  VectorData[1].Vy[1][1] = 1e-12;
  Host().setTrackBarPosition(TrackBar::VectorLength, 40);
  const QStringList lines = writeWith(GraVectors);
  QCOMPARE(lines.mid(2), (QStringList{"L,4,1050,19950,8610,19950", "L,4,8610,19950,7098,19572",
                                      "L,4,8610,19950,7098,20328"}));
}

// Lines written over a fill, whose last cell leaves the file's colour at that cell's blue:
// arrows and plain contour lines are black as on the screen; coloured contour lines take the
// colour of their own bar's last cell.
void TestGraWriters::linesOverTheFill_data() {
  QTest::addColumn<bool>("arrows");
  QTest::addColumn<bool>("colourContours");
  QTest::addColumn<QString>("lineColour");
  QTest::newRow("contour lines") << false << false << "G,3,0,0,0";
  QTest::newRow("arrows") << true << false << "G,3,0,0,0";
  QTest::newRow("coloured contour lines") << false << true << "G,3,255,0,0";
}

void TestGraWriters::linesOverTheFill() {
  QFETCH(bool, arrows);
  QFETCH(bool, colourContours);
  QFETCH(QString, lineColour);
  SetUpGrid({0, 1}, {0, 1});
  SetScalar({{0, 1}, {1, 1}});
  VectorData[1].Vx[1][1] = VectorData[1].Vy[1][1] = 1;
  ActiveView().SB_divided = 10;
  ActiveView().line_num = 1;
  ActiveView().Color = colourContours;
  GraValues values = ComputeGraValues(1.0);
  const QStringList lines = Written([&](GraStream &g) {
    GraFill(g, values, ActiveView());
    if (arrows)
      GraVectors(g, values, ActiveView());
    else
      GraContours(g, values, ActiveView());
  });
  const int cell = lines.lastIndexOf(QRegularExpression("D,12,.*"));
  QCOMPARE(lines[cell - 1], QString("G,3,0,0,255"));
  const QStringList after = lines.mid(cell + 1);
  const int firstLine = after.indexOf(QRegularExpression("L,4,.*"));
  QVERIFY(firstLine > 0);
  QCOMPARE(after.mid(0, firstLine).filter(QRegularExpression("^G,")).last(), lineColour);
}

// ---- Contour lines ----------------------------------------------------------------------

void TestGraWriters::contours_data() {
  QTest::addColumn<QVector<double>>("field");  // S(1,1), S(2,1), S(1,2), S(2,2)
  QTest::addColumn<int>("levels");
  QTest::addColumn<bool>("colour");
  QTest::addColumn<double>("movedMin");  // Scalar_min when moved, else NaN
  QTest::addColumn<QStringList>("expected");
  const double none = qQNaN();
  // 0 at one corner, 1 at the others: the single level 0.5 cuts edges A and C in their middle.
  QTest::newRow("corner, one level")
      << QVector<double>{0, 1, 1, 1} << 1 << false << none
      << QStringList{"A,5,0,24,0,0,1000", "G,3,0,0,0", "L,4,1050,10500,10500,19950",
                     "L,4,1050,10500,1050,10500", "L,4,10500,19950,10500,19950"};
  // A saddle gets four segments; the zero-length line of B-D is written at D first.
  QTest::newRow("saddle") << QVector<double>{1, 0, 0, 1} << 1 << false << none
                          << QStringList{
                                 "A,5,0,24,0,0,1000",           "G,3,0,0,0",
                                 "L,4,1050,10500,10500,19950",  "L,4,1050,10500,1050,10500",
                                 "L,4,10500,19950,10500,19950", "L,4,1050,10500,10500,1050",
                                 "L,4,1050,10500,1050,10500",   "L,4,10500,1050,10500,1050",
                                 "L,4,19950,10500,10500,19950", "L,4,19950,10500,19950,10500",
                                 "L,4,10500,19950,10500,19950", "L,4,19950,10500,10500,1050",
                                 "L,4,10500,1050,10500,1050",   "L,4,19950,10500,19950,10500"};
  // In colour: the box grows to 25200 high and the bar's three cells take the ramp entries
  // 0, 127 and 254; the lines at 1/3 and 2/3 follow in the last cell's colour. Without
  // colour the lines are black.
  QTest::newRow("colour bar, two levels") << QVector<double>{0, 1, 1, 1} << 2 << true << none
                                          << QStringList{"A,5,0,24,0,0,1000",
                                                         "G,3,0,0,255",
                                                         "B,5,1050,21420,10500,22680,1",
                                                         "G,3,0,255,0",
                                                         "B,5,10500,21420,19950,22680,1",
                                                         "G,3,255,4,0",
                                                         "B,5,19950,21420,29400,22680,1",
                                                         "L,4,1050,13650,7350,19950",
                                                         "L,4,1050,13650,1050,13650",
                                                         "L,4,7350,19950,7350,19950",
                                                         "L,4,1050,7350,13650,19950",
                                                         "L,4,1050,7350,1050,7350",
                                                         "L,4,13650,19950,13650,19950"};
  // The window's minimum moved to 0.5: the one level lies at 0.75.
  QTest::newRow("moved minimum") << QVector<double>{0, 1, 1, 1} << 1 << false << 0.5
                                 << QStringList{"A,5,0,24,0,0,1000", "G,3,0,0,0",
                                                "L,4,1050,5775,15225,19950",
                                                "L,4,1050,5775,1050,5775",
                                                "L,4,15225,19950,15225,19950"};
  QTest::newRow("constant field: no line, no error")
      << QVector<double>{2, 2, 2, 2} << 3 << false << none
      << QStringList{"A,5,0,24,0,0,1000", "G,3,0,0,0"};
}

void TestGraWriters::contours() {
  QFETCH(QVector<double>, field);
  QFETCH(int, levels);
  QFETCH(bool, colour);
  QFETCH(double, movedMin);
  QFETCH(QStringList, expected);
  SetUpGrid({0, 1}, {0, 1});
  SetScalar({{field[0], field[1]}, {field[2], field[3]}});
  ViewInfo &view = ActiveView();
  view.FileType = FileType::Scalar;
  view.line_num = levels;
  view.Color = colour;
  view.Broken = true;   // no dash pattern in the file
  view.line_width = 5;  // nor a width of their own
  if (!qIsNaN(movedMin)) {
    view.min_changed = true;
    view.Scalar_min = movedMin;
  }
  COMPARE_LINES(writeWith(GraContours), expected);
}

// ---- Colour fill ------------------------------------------------------------------------

void TestGraWriters::fill_data() {
  QTest::addColumn<bool>("closedStrip");
  QTest::addColumn<bool>("closedGridShow");
  QTest::addColumn<bool>("narrowed");
  QTest::addColumn<QStringList>("cells");
  const QString attributes = "A,5,0,16,0,0,1000";
  const QString leftCell = "D,12,5,1,1050,19950,10500,19950,10500,1050,1050,1050,1050,19950";
  const QString rightCell = "D,12,5,1,10500,19950,19950,19950,19950,1050,10500,1050,10500,19950";
  // S(2,1) = 0.55 falls in division 5 of 10.
  QTest::newRow("two cells") << false << false << false
                             << QStringList{attributes, "G,3,0,0,255",  leftCell,
                                            attributes, "G,3,0,20,255", rightCell};
  QTest::newRow("closed strip left out")
      << true << false << false << QStringList{attributes, "G,3,0,20,255", rightCell};
  QTest::newRow("closed strip drawn when the closed grid is shown")
      << true << true << false
      << QStringList{attributes, "G,3,0,0,255", leftCell, attributes, "G,3,0,20,255", rightCell};
  // The window's range narrowed to 0.1 .. 0.5: values outside take the nearer end's colour.
  QTest::newRow("values outside a narrowed range")
      << false << false << true
      << QStringList{attributes, "G,3,0,0,255", leftCell, attributes, "G,3,0,40,255", rightCell};
}

void TestGraWriters::fill() {
  QFETCH(bool, closedStrip);
  QFETCH(bool, closedGridShow);
  QFETCH(bool, narrowed);
  QFETCH(QStringList, cells);
  SetUpGrid({0, 0.5, 1}, {0, 1});
  SetScalar({{0, 0.55, 1}, {0.2, 0.3, 0.4}});
  grid_i_closed[1] = closedStrip;
  closed_grid_show = closedGridShow;
  ViewInfo &view = ActiveView();
  view.FileType = FileType::Scalar;
  view.ScalarViewType = ScalarViewType::Fill;
  view.SB_divided = 10;
  if (narrowed) {
    view.min_changed = view.max_changed = true;
    view.Scalar_min = 0.1;
    view.Scalar_max = 0.5;
  }
  const QString low = narrowed ? "S0.1000000" : "S0.0000000";
  const QString high = narrowed ? "S0.5000000" : "S1.0000000";
  const QStringList expected =
      QStringList{"A,5,0,16,0,0,1000"} + tenCellColourBar() +
      QStringList{"G,3,0,0,0",       "FTimes", "H,3,1200,0,0", "M,2,1050,23184", low,
                  "M,2,17850,23184", high} +
      cells;
  COMPARE_LINES(writeWith(GraFill), expected);
}

void TestGraWriters::greyFill() {
  // 255 grey divisions: white for the lowest, black for the highest, 256 boxes in the bar.
  SetUpGrid({0, 0.5, 1}, {0, 1});
  SetScalar({{0, 1, 0.5}, {0.2, 0.3, 0.4}});
  ViewInfo &view = ActiveView();
  view.FileType = FileType::Scalar;
  view.ScalarViewType = ScalarViewType::Fill;
  view.Beta_Gray = true;
  view.SB_divided = 255;
  const QStringList lines = writeWith(GraFill);
  QCOMPARE(lines.filter(QRegularExpression("^B,5,")).size(), 256);
  QCOMPARE(lines[1], QString("G,3,255,255,255"));
  QCOMPARE(lines[2], QString("B,5,1050,21420,1124,22680,1"));
  QCOMPARE(lines[3], QString("G,3,254,254,254"));
  QCOMPARE(lines[511], QString("G,3,0,0,0"));
  QCOMPARE(lines[512], QString("B,5,19950,21420,20024,22680,1"));
  QCOMPARE(lines.mid(lines.size() - 6),
           (QStringList{"A,5,0,16,0,0,1000", "G,3,255,255,255",
                        "D,12,5,1,1050,19950,10500,19950,10500,1050,1050,1050,1050,19950",
                        "A,5,0,16,0,0,1000", "G,3,0,0,0",
                        "D,12,5,1,10500,19950,19950,19950,19950,1050,10500,1050,10500,19950"}));
}

// ---- Offset profiles ----------------------------------------------------------------------

void TestGraWriters::profiles_data() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<QStringList>("expected");
  const QString thin = "A,5,0,16,0,0,1000";
  const QString medium = "A,5,0,24,0,0,1000";
  const QString red = "G,3,255,0,0";
  const QString black = "G,3,0,0,0";
  const QString grey = "G,3,192,192,192";
  // S is 1 on j = 1 and 2 on j = 2 over five i lines a quarter apart; Smax 2, length bar 5.
  // K-e with the step bar at 1: i lines 1, 3 and 5, S × 0.1 to the right of each.
  QTest::newRow("K-e, step 1") << int(ScalarViewType::KEpsilon)
                               << QStringList{thin,   red,   "M,2,1050,19950",  "T,2,1050,1050",
                                              medium, black, "M,2,2940,19950",  "T,2,4830,1050",
                                              thin,   red,   "M,2,10500,19950", "T,2,10500,1050",
                                              medium, black, "M,2,12390,19950", "T,2,14280,1050",
                                              thin,   red,   "M,2,19950,19950", "T,2,19950,1050",
                                              medium, black, "M,2,21840,19950", "T,2,23730,1050"};
  // Column at i line 2 (x = 0.25): S × 0.25 to the right; the crossing j line 2 in grey.
  QTest::newRow("Column with the crossing line") << int(ScalarViewType::Column)
                                                 << QStringList{thin,
                                                                red,
                                                                "M,2,5775,19950",
                                                                "T,2,5775,1050",
                                                                medium,
                                                                black,
                                                                "M,2,10500,19950",
                                                                "T,2,15225,1050",
                                                                thin,
                                                                grey,
                                                                "M,2,1050,1050",
                                                                "T,2,5775,1050",
                                                                "T,2,10500,1050",
                                                                "T,2,15225,1050",
                                                                "T,2,19950,1050"};
  // Row along j line 1: S × 0.1 upwards, as for K-e; the crossing i line 3 in grey.
  QTest::newRow("Row with the crossing line") << int(ScalarViewType::Row)
                                              << QStringList{thin,
                                                             red,
                                                             "M,2,1050,19950",
                                                             "T,2,5775,19950",
                                                             "T,2,10500,19950",
                                                             "T,2,15225,19950",
                                                             "T,2,19950,19950",
                                                             medium,
                                                             black,
                                                             "M,2,1050,18060",
                                                             "T,2,5775,18060",
                                                             "T,2,10500,18060",
                                                             "T,2,15225,18060",
                                                             "T,2,19950,18060",
                                                             thin,
                                                             grey,
                                                             "M,2,10500,19950",
                                                             "T,2,10500,1050"};
}

void TestGraWriters::profiles() {
  QFETCH(int, kind);
  QFETCH(QStringList, expected);
  SetUpGrid({0, 0.25, 0.5, 0.75, 1}, {0, 1});
  SetScalar({{1, 1, 1, 1, 1}, {2, 2, 2, 2, 2}});
  ViewInfo &view = ActiveView();
  view.FileType = FileType::Scalar;
  view.ScalarViewType = static_cast<ScalarViewType>(kind);
  view.XPos = kind == int(ScalarViewType::Column) ? 2 : 3;
  view.YPos = kind == int(ScalarViewType::Column) ? 2 : 1;
  view.Y_Axis = true;
  Host().setTrackBarPosition(TrackBar::XGridStep, 1);
  Host().setTrackBarPosition(TrackBar::VectorLength, 5);
  WriterCall writer = kind == int(ScalarViewType::KEpsilon) ? WriterCall(GraKEpsilon)
                      : kind == int(ScalarViewType::Column) ? WriterCall(GraColumn)
                                                            : WriterCall(GraRow);
  COMPARE_LINES(writeWith(writer), expected);
}

// ---- Detail profile ---------------------------------------------------------------------

namespace {
// A plot area twice as wide as high over x 0..2 and y -0.046..0.954: the page box is 21000 ×
// 10500 (11025 with the scale), the graph's left edge and foot the corner (x_min, y_min) at
// (1050, 9975), 5 % in from the left and the bottom as on the screen, and not the row 9540 of
// y = 0. S along j line 1 is 1, 3, 2; j line 2 holds 0.5 everywhere.
void setUpDetail(double dx = 0, double dy = -0.046) {
  SetUpGrid({dx, dx + 1, dx + 2}, {dy, dy + 1});
  SetScalar({{1, 3, 2}, {0.5, 0.5, 0.5}});
  ViewInfo &view = ActiveView();
  view.FileType = FileType::Scalar;
  view.ScalarViewType = ScalarViewType::Detail;
  view.Detail_Axis = false;
  view.XPos = 2;
  view.YPos = 1;
  view.length = 25;
}

// The left tick ends 5 and 3 eighths of the left edge (131) left of it.
QStringList tickPair(int y) {
  return {QStringLiteral("L,4,395,%1,657,%1").arg(y),
          QStringLiteral("L,4,20345,%1,20607,%1").arg(y)};
}
}  // namespace

void TestGraWriters::detail() {
  setUpDetail();
  ViewInfo &view = ActiveView();
  view.Detail_Point = true;
  view.Y_Scale = true;
  view.Y_Axis = true;
  Host().setTrackBarPosition(TrackBar::Magnification, 300);

  // Data from 0 to 3 over (2 × 9975 - 11025) = 8925 units: 2975 units per unit of S.
  QStringList expected = {"A,5,0,16,0,0,1000",
                          "G,3,255,0,0",
                          "C,7,1050,7000,126,126,0,36000,0",
                          "C,7,10500,1050,126,126,0,36000,0",
                          "C,7,10500,1050,210,210,0,36000,0",
                          "C,7,19950,4025,126,126,0,36000,0",
                          "A,5,0,24,0,0,1000",
                          "G,3,0,0,0",
                          "M,2,1050,7000",
                          "T,2,1050,7000",
                          "T,2,10500,1050",
                          "T,2,19950,4025",
                          "A,5,0,16,0,0,1000",
                          "G,3,0,0,255",
                          "L,4,924,9975,20076,9975",
                          "A,5,0,16,0,0,1000",
                          "G,3,0,0,255"};
  expected << tickPair(9975);
  // Data from 0 up: upper ticks cut 9975 .. 1050 into nine, the lower ones all lie at 9975.
  expected << tickPair(1050);
  for (int y : {8984, 7993, 7002, 6010, 5018, 4026, 3034, 2042, 1050}) expected << tickPair(y);
  for (int k = 0; k < 11; ++k) expected << tickPair(9975);
  // The labels' height from the margin below the graph, 11025 - 9975: half of it is 525,
  // the height 2 × 525 × 1000 / 72 (written without the sign Ngraph does not take).
  expected << QStringList{"G,3,0,0,0",       "FTimes",
                          "H,3,14583,0,0",   "M,2,395,10500",
                          "S0.0000000",      "M,2,395,525",
                          "S3.0000000",      "A,5,0,16,0,0,1000",
                          "G,3,192,192,192", "L,4,10500,9975,10500,1046"};
  GraValues values = ComputeGraValues(2.0);
  COMPARE_LINES(Written([&](GraStream &g) { GraDetail(g, values, view); }), expected);
  QCOMPARE(values.gra_height, std::int64_t(11025));
  QCOMPARE(draw_magni, 300.0);  // the magnification bar's position, as the screen's Detail
  QCOMPARE(axis_max, 3.0);      // the extent, shared with the screen's marker readout
  QCOMPARE(axis_min, 0.0);
}

void TestGraWriters::detailVariants_data() {
  QTest::addColumn<bool>("alongI");
  QTest::addColumn<QPointF>("corner");  // (x_min, y_min) of the grid
  QTest::addColumn<QStringList>("expected");
  // Scaled by itself along j line 1: 1 .. 3 spans 2 × 9975 - 10500 = 9450 units.
  const QStringList alongJ{"A,5,0,24,0,0,1000", "G,3,0,0,0",     "M,2,1050,9975",
                           "T,2,1050,9975",     "T,2,10500,525", "T,2,19950,5250",
                           "A,5,0,16,0,0,1000", "G,3,0,0,255",   "L,4,924,9975,20076,9975"};
  // Along i line 2 the node's y is laid out from the left edge with gra_scale_xy (18900):
  // 0.5 .. 3 over the 9450 units.
  const QStringList alongI{
      "A,5,0,24,0,0,1000", "G,3,0,0,0",         "M,2,1050,525", "T,2,1050,525",
      "T,2,19950,9975",    "A,5,0,16,0,0,1000", "G,3,0,0,255",  "L,4,924,9975,20076,9975"};
  // Wherever the grid lies about the origin, the graph stands on its lower-left corner.
  const std::pair<const char *, QPointF> corners[] = {{"corner at the origin", {0, 0}},
                                                      {"centred on the origin", {-1, -0.5}},
                                                      {"below y = 0", {0, -3}},
                                                      {"right of and above the origin", {4, 2}}};
  for (const auto &[name, corner] : corners) {
    QTest::addRow("along a j line, %s", name) << false << corner << alongJ;
    QTest::addRow("along an i line, %s", name) << true << corner << alongI;
  }
}

void TestGraWriters::detailVariants() {
  QFETCH(bool, alongI);
  QFETCH(QPointF, corner);
  QFETCH(QStringList, expected);
  setUpDetail(corner.x(), corner.y());
  ActiveView().Auto_Scale = true;
  ActiveView().Detail_Axis = alongI;
  COMPARE_LINES(writeWith(GraDetail, 2.0), expected);
}

void TestGraWriters::detailTicks_data() {
  QTest::addColumn<QVector<double>>("line");  // S along j line 1
  QTest::addColumn<bool>("autoScale");
  QTest::addColumn<int>("ticks");  // tick pairs, the one at the zero line included
  QTest::newRow("positive data: upper and lower") << QVector<double>{1, 3, 2} << false << 22;
  QTest::newRow("negative data: lower only") << QVector<double>{-1, -3, -2} << false << 12;
  QTest::newRow("mixed signs: both") << QVector<double>{-1, 3, 2} << false << 22;
  QTest::newRow("auto scale: upper only") << QVector<double>{1, 3, 2} << true << 11;
}

void TestGraWriters::detailTicks() {
  QFETCH(QVector<double>, line);
  QFETCH(bool, autoScale);
  QFETCH(int, ticks);
  setUpDetail();
  SetScalar({{line[0], line[1], line[2]}, {line[0], line[1], line[2]}});
  ActiveView().Y_Scale = true;
  ActiveView().Auto_Scale = autoScale;
  const QStringList lines = writeWith(GraDetail, 2.0);
  QCOMPARE(lines.filter(QRegularExpression("^L,4,395,")).size(), ticks);
  QCOMPARE(lines.filter(QRegularExpression("^L,4,20345,")).size(), ticks);
}

// ---- Zero divisors ----------------------------------------------------------------------

void TestGraWriters::zeroDivisors_data() {
  QTest::addColumn<int>("kind");      // ScalarViewType, or -1 for the arrows
  QTest::addColumn<double>("value");  // every node's value
  QTest::addColumn<QString>("reason");
  QTest::newRow("all vectors zero") << -1 << 0.0 << "ベクトルの大きさがすべて0です。";
  QTest::newRow("K-e with Smax 0")
      << int(ScalarViewType::KEpsilon) << 0.0 << "スカラーの最大値が0です。";
  QTest::newRow("Row with Smax 0")
      << int(ScalarViewType::Row) << 0.0 << "スカラーの最大値が0です。";
  QTest::newRow("Column with Smax 0")
      << int(ScalarViewType::Column) << 0.0 << "スカラーの最大値が0です。";
  QTest::newRow("fill with Smax = Smin")
      << int(ScalarViewType::Fill) << 4.0 << "スカラーの最大値と最小値が等しいです。";
  QTest::newRow("constant Detail line")
      << int(ScalarViewType::Detail) << 0.0 << "縦軸の最大値と最小値が等しいです。";
}

void TestGraWriters::zeroDivisors() {
  QFETCH(int, kind);
  QFETCH(double, value);
  QFETCH(QString, reason);
  SetUpGrid({0, 1}, {0, 1});
  SetScalar({{value, value}, {value, value}});
  ActiveView().FileType = kind < 0 ? FileType::Vector : FileType::Scalar;
  WriterCall writer = GraVectors;
  switch (kind) {
    case int(ScalarViewType::KEpsilon):
      writer = GraKEpsilon;
      break;
    case int(ScalarViewType::Row):
      writer = GraRow;
      break;
    case int(ScalarViewType::Column):
      writer = GraColumn;
      break;
    case int(ScalarViewType::Fill):
      writer = GraFill;
      break;
    case int(ScalarViewType::Detail):
      writer = GraDetail;
      break;
    default:
      break;
  }
  QCOMPARE(failureOf(writer), reason);
}

// ---- Progress bar ----------------------------------------------------------------------

namespace {
// A host that records what the writers show on the progress bar.
class ProgressRecorder : public ViewerHost {
 public:
  void setProgress(int position, int maximum) override { calls.push_back({position, maximum}); }
  std::vector<std::pair<int, int>> calls;
};
}  // namespace

void TestGraWriters::progress_data() {
  QTest::addColumn<int>("kind");  // -2 grid, -1 arrows, else ScalarViewType
  QTest::addColumn<int>("maximum");
  QTest::addColumn<int>("steps");
  // Five i lines, two j lines.
  QTest::newRow("grid: one step per line") << -2 << 6 << 7;
  QTest::newRow("arrows: one step per row") << -1 << 2 << 2;
  QTest::newRow("contours: one step per level") << int(ScalarViewType::Contour) << 3 << 3;
  QTest::newRow("fill: one step per row of cells") << int(ScalarViewType::Fill) << 1 << 1;
  QTest::newRow("K-e: one step per line drawn") << int(ScalarViewType::KEpsilon) << 5 << 3;
  QTest::newRow("Column: one step per point") << int(ScalarViewType::Column) << 2 << 2;
}

void TestGraWriters::progress() {
  QFETCH(int, kind);
  QFETCH(int, maximum);
  QFETCH(int, steps);
  SetUpGrid({0, 0.25, 0.5, 0.75, 1}, {0, 1});
  SetScalar({{1, 2, 3, 4, 5}, {2, 3, 4, 5, 6}});
  for (int i = 1; i <= 5; ++i)
    for (int j = 1; j <= 2; ++j) VectorData[1].Vx[i][j] = VectorData[1].Vy[i][j] = 1;
  ActiveView().line_num = 3;
  ProgressRecorder recorder;
  SetHost(&recorder);
  WriterCall writer = GraVectors;
  switch (kind) {
    case -2:
      writer = gridWriter();
      break;
    case int(ScalarViewType::Contour):
      writer = GraContours;
      break;
    case int(ScalarViewType::Fill):
      writer = GraFill;
      break;
    case int(ScalarViewType::KEpsilon):
      writer = GraKEpsilon;
      break;
    case int(ScalarViewType::Column):
      writer = GraColumn;
      break;
    default:
      break;
  }
  writeWith(writer);
  SetHost(nullptr);
  QVERIFY(recorder.calls.size() >= 2);
  for (const auto &call : recorder.calls) QCOMPARE(call.second, maximum);
  QCOMPARE(recorder.calls.back().first, 0);
  QCOMPARE(int(recorder.calls.size()) - 2, steps);  // between the start and the end at 0
}

QTEST_GUILESS_MAIN(TestGraWriters)
#include "test_gra_writers.moc"
