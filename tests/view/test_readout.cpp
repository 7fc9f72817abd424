// The cursor readout: the node under the mouse, the nearest corner of the cell that holds it
// on grids of any orientation and shape, the highest row winning where folded cells overlap, the
// marker dot and the rubber band drawn so that drawing them again gives the picture back, the seven
// readout texts, and the guards that keep the mouse away from profile views, conversions and
// inactive windows.
#include <QtTest>

#include "data/batch_tables.h"
#include "interact/interact_fixture.h"
#include "main_window_fixture.h"
#include "platform/canvas.h"
#include "view/readout.h"

using namespace interact;

Q_DECLARE_METATYPE(QList<QPoint>)

namespace {

// Writes node coordinates into the grid tables, positions from 1: rows[j - 1][i - 1].
void setNodes(const QList<QList<QPointF>> &rows) {
  for (int j = 1; j <= rows.size(); ++j)
    for (int i = 1; i <= rows[j - 1].size(); ++i) {
      grid_x[i][j] = rows[j - 1][i - 1].x();
      grid_y[i][j] = rows[j - 1][i - 1].y();
    }
  cur_x_start = cur_y_start = 1;
  cur_x_end = rows[0].size();
  cur_y_end = rows.size();
}

// A picture with something in every pixel, so that not-xor drawing shows everywhere.
QImage patternPicture(int width, int height) {
  QImage picture(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      picture.setPixel(x, y, qRgb(x * 7 % 256, y * 5 % 256, (x + y) % 256));
  return picture;
}

// A mapping of one pixel per 1/10 grid unit with the grid origin at pixel (20, 180).
void setTestMapping() {
  map_scale_x = map_scale_y = 10;
  map_offset_x = 20;
  map_offset_y = 180;
}

}  // namespace

class TestReadout : public QObject {
  Q_OBJECT

  TNami_Main_Form *main_ = nullptr;

 private slots:
  void initTestCase() {
    main_ = ShowMainWindow();
    QVERIFY(main_);
  }
  void cleanupTestCase() { CloseMainWindow(main_); }
  void init() {
    loadRectProject();
    sq_running = false;
  }

  // ---- the search, on grid coordinates --------------------------------------------------

  // Cell (2, 2) of the fixture spans x 1..3 and y 2..3: its midlines meet at (2, 2.5). Each
  // quarter answers its own corner; a point on a midline answers the corner of the higher
  // index, a point on a side the cell on the side of growing x or y.
  void nearestCornerOfTheCell_data() {
    QTest::addColumn<double>("gx");
    QTest::addColumn<double>("gy");
    QTest::addColumn<bool>("hit");
    QTest::addColumn<QPoint>("node");
    QTest::newRow("lower-left quarter") << 1.5 << 2.2 << true << QPoint(2, 2);
    QTest::newRow("lower-left corner itself") << 1.0 << 2.0 << true << QPoint(2, 2);
    QTest::newRow("upper-right quarter") << 2.5 << 2.8 << true << QPoint(3, 3);
    QTest::newRow("the midpoint belongs to the upper right") << 2.0 << 2.5 << true << QPoint(3, 3);
    QTest::newRow("upper-left quarter") << 1.5 << 2.8 << true << QPoint(2, 3);
    QTest::newRow("lower-right quarter") << 2.5 << 2.2 << true << QPoint(3, 2);
    QTest::newRow("x midline in the lower half") << 2.0 << 2.2 << true << QPoint(3, 2);
    QTest::newRow("y midline in the left half") << 1.5 << 2.5 << true << QPoint(2, 3);
    QTest::newRow("next cell's lower-left") << 3.0 << 2.0 << true << QPoint(3, 2);
    QTest::newRow("shared side, upper half") << 3.0 << 2.8 << true << QPoint(3, 3);
    QTest::newRow("upper-right of the last cell") << 5.5 << 4.5 << true << QPoint(5, 4);
    QTest::newRow("left boundary of the grid") << 0.0 << 0.5 << true << QPoint(1, 1);
    QTest::newRow("right boundary of the grid") << 6.0 << 1.0 << false << QPoint();
    QTest::newRow("right of the grid") << 6.5 << 1.0 << false << QPoint();
    QTest::newRow("below the grid") << 0.5 << -0.5 << false << QPoint();
    QTest::newRow("the last node itself is no cell's") << 6.0 << 5.0 << false << QPoint();
  }
  void nearestCornerOfTheCell() {
    QFETCH(double, gx);
    QFETCH(double, gy);
    QFETCH(bool, hit);
    QFETCH(QPoint, node);
    int i = -7, j = -7;
    QCOMPARE(FindNodeAt(gx, gy, i, j), hit);
    QCOMPARE(QPoint(i, j), hit ? node : QPoint(-7, -7));
  }

  // On grids whose x grows with i and y with j (rectilinear, cells of unequal sizes and
  // spacings that are not exact in binary), every point at which the rule of the two quarters
  // answers gets the same node: a lattice of points that includes every node line and every
  // midline exactly, as the rule computes them.
  void quarterRuleKeptOnRectilinearGrids_data() {
    QTest::addColumn<QList<double>>("xs");
    QTest::addColumn<QList<double>>("ys");
    QTest::newRow("fixture") << QList<double>{0, 1, 3, 4, 6} << QList<double>{0, 2, 3, 5};
    QTest::newRow("decimal spacings")
        << QList<double>{-0.3, 0.1, 0.7, 0.71, 2.9, 13.1} << QList<double>{0.1, 0.2, 0.3, 1.7, 1.9};
    QTest::newRow("negative coordinates")
        << QList<double>{-7.25, -3.1, -0.2} << QList<double>{-5.5, -5.4, -1.0 / 3.0};
  }
  void quarterRuleKeptOnRectilinearGrids() {
    QFETCH(QList<double>, xs);
    QFETCH(QList<double>, ys);
    for (int i = 1; i <= xs.size(); ++i)
      for (int j = 1; j <= ys.size(); ++j) {
        grid_x[i][j] = xs[i - 1];
        grid_y[i][j] = ys[j - 1];
      }
    cur_x_start = cur_y_start = 1;
    cur_x_end = xs.size();
    cur_y_end = ys.size();
    // The two-quarter rule: (i, j) in [x0, xm) x [y0, ym), (i+1, j+1) in [xm, x1) x [ym, y1).
    auto quarterRule = [&](double gx, double gy, QPoint *node) {
      bool hit = false;
      for (int j = 1; j < ys.size(); ++j)
        for (int i = 1; i < xs.size(); ++i) {
          const double x0 = grid_x[i][j], x1 = grid_x[i + 1][j];
          const double y0 = grid_y[i][j], y1 = grid_y[i][j + 1];
          const double xm = x0 + (x1 - x0) * 0.5, ym = y0 + (y1 - y0) * 0.5;
          if (y0 <= gy && gy < ym && x0 <= gx && gx < xm) {
            *node = QPoint(i, j), hit = true;
            break;
          }
          if (ym <= gy && gy < y1 && xm <= gx && gx < x1) {
            *node = QPoint(i + 1, j + 1), hit = true;
            break;
          }
        }
      return hit;
    };
    // Probe coordinates: the node lines, the midlines and points between them.
    auto probes = [](const QList<double> &lines) {
      QList<double> values;
      for (int k = 0; k + 1 < lines.size(); ++k) {
        const double a = lines[k], b = lines[k + 1];
        for (double f : {0.0, 0.13, 0.37, 0.62, 0.88}) values << a + (b - a) * f;
        values << a + (b - a) * 0.5;
      }
      values << lines.last() << lines.first() - 0.5 << lines.last() + 0.5;
      return values;
    };
    int compared = 0;
    for (double gx : probes(xs))
      for (double gy : probes(ys)) {
        QPoint expected;
        if (!quarterRule(gx, gy, &expected)) continue;
        int i = 0, j = 0;
        QVERIFY2(FindNodeAt(gx, gy, i, j), qPrintable(QString("%1, %2").arg(gx).arg(gy)));
        QCOMPARE(QPoint(i, j), expected);
        ++compared;
      }
    QVERIFY(compared > 20);
  }

  // The same cells turned, mirrored, swapped or sheared: each point answers the corner it
  // lies nearest to in its cell. Nodes (i, j) of a 3 x 3 grid lie at T(i - 1, j - 1); the
  // points at T(u, v).
  void anyOrientation_data() {
    QTest::addColumn<QTransform>("transform");
    QTest::newRow("x with i, y with j") << QTransform();
    QTest::newRow("x against i") << QTransform(-1, 0, 0, 1, 0, 0);
    QTest::newRow("y against j") << QTransform(1, 0, 0, -1, 0, 0);
    QTest::newRow("turned half round") << QTransform(-1, 0, 0, -1, 0, 0);
    QTest::newRow("x with j, y with i") << QTransform(0, 1, 1, 0, 0, 0);
    QTest::newRow("x with j, y against i") << QTransform(0, -1, 1, 0, 0, 0);
    QTest::newRow("turned by 30 degrees") << QTransform().rotate(30).scale(2, 0.5);
    QTest::newRow("sheared") << QTransform(1, 0, 0.6, 1, 5, -3);
  }
  void anyOrientation() {
    QFETCH(QTransform, transform);
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j) {
        const QPointF p = transform.map(QPointF(i - 1, j - 1));
        grid_x[i][j] = p.x();
        grid_y[i][j] = p.y();
      }
    cur_x_start = cur_y_start = 1;
    cur_x_end = cur_y_end = 3;
    const struct {
      QPointF uv;
      QPoint node;
    } cases[] = {{{0.2, 0.15}, {1, 1}}, {{0.85, 0.2}, {2, 1}}, {{0.1, 0.8}, {1, 2}},
                 {{0.9, 0.9}, {2, 2}},  {{1.2, 1.85}, {2, 3}}, {{1.9, 0.1}, {3, 1}},
                 {{1.85, 1.9}, {3, 3}}, {{1.0, 1.0}, {2, 2}}};
    for (const auto &c : cases) {
      const QPointF p = transform.map(c.uv);
      int i = 0, j = 0;
      QVERIFY2(FindNodeAt(p.x(), p.y(), i, j),
               qPrintable(QString("u %1 v %2").arg(c.uv.x()).arg(c.uv.y())));
      QCOMPARE(QPoint(i, j), c.node);
    }
    for (QPointF outside : {QPointF(-0.1, 1), QPointF(2.1, 1), QPointF(1, -0.1), QPointF(1, 2.1)}) {
      const QPointF p = transform.map(outside);
      int i = 0, j = 0;
      QVERIFY(!FindNodeAt(p.x(), p.y(), i, j));
    }
  }

  // A closed ring of 12 cells round, 3 out, its last i line written as its first: every point
  // between the two circles answers with a corner of its cell, no point inside the inner circle
  // or outside the outer one does. i runs round both ways.
  void closedGrid_data() {
    QTest::addColumn<double>("turn");  // +1: i runs anticlockwise, -1: clockwise
    QTest::newRow("anticlockwise") << 1.0;
    QTest::newRow("clockwise") << -1.0;
  }
  void closedGrid() {
    QFETCH(double, turn);
    constexpr int kRound = 12, kOut = 4;
    constexpr double kPi = 3.14159265358979323846;
    for (int i = 1; i <= kRound + 1; ++i)
      for (int j = 1; j <= kOut; ++j) {
        const double t = turn * 2 * kPi * ((i - 1) % kRound) / kRound;
        const double r = 1.0 + (j - 1) / 3.0;
        // As a solver writes them: seven decimals, so that the seam's nodes coincide.
        grid_x[i][j] = std::round(r * std::cos(t) * 1e7) / 1e7;
        grid_y[i][j] = std::round(r * std::sin(t) * 1e7) / 1e7;
      }
    cur_x_start = cur_y_start = 1;
    cur_x_end = kRound + 1;
    cur_y_end = kOut;
    const double inner = 1.0, outer = 2.0 * std::cos(kPi / kRound);  // the ring's polygons
    for (double y = -2.2; y <= 2.2; y += 0.05)
      for (double x = -2.2; x <= 2.2; x += 0.05) {
        const double r = std::hypot(x, y);
        int i = 0, j = 0;
        const bool hit = FindNodeAt(x, y, i, j);
        const QString where = QString("%1, %2").arg(x).arg(y);
        if (r > inner + 1e-6 && r < outer - 1e-6) {
          QVERIFY2(hit, qPrintable(where));
          // The corner is no further than a cell's diagonal.
          QVERIFY2(std::hypot(grid_x[i][j] - x, grid_y[i][j] - y) < 0.75, qPrintable(where));
        } else if (r < 0.95 || r > 2.05) {
          QVERIFY2(!hit, qPrintable(where));
        }
      }
    // Points on the seam itself, and the seam's node on the middle circle.
    for (double x : {1.1, 1.5, 1.9}) {
      int i = 0, j = 0;
      QVERIFY(FindNodeAt(x, 0.0, i, j));
      QVERIFY(i == 1 || i == kRound || i == kRound + 1);
    }
    int i = 0, j = 0;
    QVERIFY(FindNodeAt(grid_x[1][2], grid_y[1][2], i, j));
    QCOMPARE(QPointF(grid_x[i][j], grid_y[i][j]), QPointF(grid_x[1][2], grid_y[1][2]));
  }

  // A point on a side shared by two skewed cells belongs to one of them only, the one on the
  // side of growing x; a point on a node shared by four cells answers that node.
  void pointsOnSharedSidesAndNodes() {
    // Cells (1, 1) and (2, 1) share the side from (1, 0) to (2, 2).
    setNodes({{{0, 0}, {1, 0}, {3, 0}}, {{0, 2}, {2, 2}, {3, 2}}, {{0, 4}, {2, 5}, {3, 4}}});
    int i = 0, j = 0;
    QVERIFY(FindCellAt(1.5, 1.0, i, j));
    QCOMPARE(QPoint(i, j), QPoint(2, 1));
    QVERIFY(FindCellAt(1.5 - 1e-12, 1.0, i, j));
    QCOMPARE(QPoint(i, j), QPoint(1, 1));
    QVERIFY(FindNodeAt(1.0, 0.0, i, j));
    QCOMPARE(QPoint(i, j), QPoint(2, 1));
    QVERIFY(FindNodeAt(2.0, 2.0, i, j));
    QCOMPARE(QPoint(i, j), QPoint(2, 2));
  }

  // Points on the inner sides of a curved, skewed grid, as near to each side as a computed
  // point gets, all fall in a cell: the two cells of a side leave no gap between them.
  void noGapsAlongSharedSides() {
    constexpr int kNodes = 7;
    for (int i = 1; i <= kNodes; ++i)
      for (int j = 1; j <= kNodes; ++j) {
        const double u = i - 1, v = j - 1;
        grid_x[i][j] = u + 0.31 * v + 0.07 * std::sin(1.3 * u * v) + 0.013 * v * v;
        grid_y[i][j] = 0.83 * v - 0.27 * u + 0.05 * std::cos(0.9 * u + 2.1 * v);
      }
    cur_x_start = cur_y_start = 1;
    cur_x_end = cur_y_end = kNodes;
    int misses = 0, probes = 0;
    auto probeSide = [&](int ia, int ja, int ib, int jb) {
      for (int k = 1; k < 40; ++k) {
        const double t = k / 40.0;
        const double x = grid_x[ia][ja] + (grid_x[ib][jb] - grid_x[ia][ja]) * t;
        const double y = grid_y[ia][ja] + (grid_y[ib][jb] - grid_y[ia][ja]) * t;
        int i = 0, j = 0;
        ++probes;
        if (!FindCellAt(x, y, i, j)) ++misses;
      }
    };
    for (int i = 2; i < kNodes; ++i)  // sides along j inside the grid
      for (int j = 1; j < kNodes; ++j) probeSide(i, j, i, j + 1);
    for (int j = 2; j < kNodes; ++j)  // sides along i inside the grid
      for (int i = 1; i < kNodes; ++i) probeSide(i, j, i + 1, j);
    QCOMPARE(misses, 0);
    QCOMPARE(probes, 2 * 5 * 6 * 39);
  }

  // Folded cells may overlap: the cell of the highest row wins, within a row the lowest i.
  void overlappingCells_data() {
    QTest::addColumn<QList<QList<QPointF>>>("rows");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<QPoint>("node");
    // Row 2 folds back down over row 1: (0.5, 1.3) lies in cells (1, 1) and (1, 2), nearest
    // to node (1, 2) in the first and to node (1, 3) in the second.
    const QList<QList<QPointF>> foldedRows{{{0, 0}, {2, 0}}, {{0, 2}, {2, 2}}, {{0, 1}, {2, 1}}};
    QTest::newRow("higher row wins") << foldedRows << QPointF(0.5, 1.3) << QPoint(1, 3);
    // Column 3 folds back over column 2: (1.4, 0.3) lies in cells (1, 1) and (2, 1), nearest
    // to node (2, 1) in the first and to node (3, 1) in the second.
    const QList<QList<QPointF>> foldedColumns{{{0, 0}, {2, 0}, {1, 0}}, {{0, 2}, {2, 2}, {1, 2}}};
    QTest::newRow("lowest i within a row") << foldedColumns << QPointF(1.4, 0.3) << QPoint(2, 1);
  }
  void overlappingCells() {
    QFETCH(QList<QList<QPointF>>, rows);
    QFETCH(QPointF, point);
    QFETCH(QPoint, node);
    setNodes(rows);
    int i = 0, j = 0;
    QVERIFY(FindNodeAt(point.x(), point.y(), i, j));
    QCOMPARE(QPoint(i, j), node);
  }

  // Cells of zero area contain nothing; the cells beside them still answer.
  void degenerateCells_data() {
    QTest::addColumn<QList<QList<QPointF>>>("rows");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<bool>("hit");
    const QList<QList<QPointF>> collapsedColumn{{{0, 0}, {1, 0}, {1, 0}, {2, 0}},
                                                {{0, 1}, {1, 1}, {1, 1}, {2, 1}}};
    QTest::newRow("on the collapsed column") << collapsedColumn << QPointF(1, 0.5) << true;
    QTest::newRow("beside the collapsed column") << collapsedColumn << QPointF(1.5, 0.5) << true;
    const QList<QList<QPointF>> onePoint{{{1, 1}, {1, 1}}, {{1, 1}, {1, 1}}};
    QTest::newRow("all nodes in one point") << onePoint << QPointF(1, 1) << false;
    const QList<QList<QPointF>> onLine{{{0, 0}, {1, 1}}, {{2, 2}, {3, 3}}};
    QTest::newRow("all nodes on one line") << onLine << QPointF(1.5, 1.5) << false;
  }
  void degenerateCells() {
    QFETCH(QList<QList<QPointF>>, rows);
    QFETCH(QPointF, point);
    QFETCH(bool, hit);
    setNodes(rows);
    int i = 0, j = 0;
    QCOMPARE(FindNodeAt(point.x(), point.y(), i, j), hit);
  }

  // Only the cells of the shown range are searched.
  void shownRangeOnly() {
    cur_x_start = 2;
    cur_y_start = 2;
    int i = 0, j = 0;
    QVERIFY(!FindNodeAt(0.5, 0.5, i, j));  // cell (1, 1), outside the range
    QVERIFY(FindNodeAt(1.5, 2.2, i, j));
    QCOMPARE(QPoint(i, j), QPoint(2, 2));
    cur_x_end = 3;  // the range's last cell in i is now (2, j)
    QVERIFY(!FindNodeAt(3.5, 2.2, i, j));
  }

  // ---- marker and band on a canvas -------------------------------------------------------

  void dotAndBandTwiceGiveThePictureBack_data() {
    QTest::addColumn<QList<QList<QPointF>>>("rows");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<bool>("bandShows");
    const QList<QList<QPointF>> straight{{{0, 0}, {3, 0}, {6, 0}, {9, 0}},
                                         {{0, 3}, {3, 3}, {6, 3}, {9, 3}},
                                         {{0, 6}, {3, 6}, {6, 6}, {9, 6}}};
    const QList<QList<QPointF>> curved{{{0, 0}, {3, 1}, {6, 3}, {9, 6}},
                                       {{0, 4}, {3, 5}, {6, 7}, {9, 10}},
                                       {{1, 8}, {4, 9}, {7, 11}, {10, 14}}};
    QTest::newRow("straight lines") << straight << QPoint(1, 1) << QPoint(4, 3) << true;
    QTest::newRow("curved lines, corners reversed")
        << curved << QPoint(4, 3) << QPoint(2, 1) << true;
    // In one column the two j lines of the band coincide and cancel each other out.
    QTest::newRow("one column") << curved << QPoint(2, 1) << QPoint(2, 3) << false;
  }
  void dotAndBandTwiceGiveThePictureBack() {
    QFETCH(QList<QList<QPointF>>, rows);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(bool, bandShows);
    setNodes(rows);
    setTestMapping();
    QImage picture = patternPicture(200, 200);
    const QImage original = picture.copy();
    Canvas canvas(picture);

    DrawNodeDot(canvas, from.x(), from.y());
    QCOMPARE(sorted(changedPixels(original, picture)),
             sorted(dotPixels(NodePixel(from.x(), from.y()))));
    for (QPoint p : dotPixels(NodePixel(from.x(), from.y())))
      QCOMPARE(picture.pixel(p), ~(0xFF0000u ^ original.pixel(p)) | 0xFF000000u);
    DrawNodeDot(canvas, from.x(), from.y());
    QCOMPARE(picture, original);

    DrawRubberBand(canvas, from.x(), from.y(), to.x(), to.y());
    QCOMPARE(picture != original, bandShows);
    DrawRubberBand(canvas, from.x(), from.y(), to.x(), to.y());
    QCOMPARE(picture, original);
  }

  // The band runs along the grid lines through the boundary nodes' pixels, curved or not.
  // Its lines are drawn as the canvas draws polylines: each leaves out its last pixel, so the
  // first corner, where two lines start, is drawn twice and shows nothing, and the far
  // corner, where two lines end, is not drawn.
  void bandFollowsTheGridLines() {
    const QList<QList<QPointF>> curved{{{0, 0}, {3, 1}, {6, 3}, {9, 6}},
                                       {{0, 4}, {3, 5}, {6, 7}, {9, 10}},
                                       {{1, 8}, {4, 9}, {7, 11}, {10, 14}}};
    setNodes(curved);
    setTestMapping();
    QImage picture = patternPicture(200, 200);
    const QImage original = picture.copy();
    Canvas canvas(picture);
    DrawRubberBand(canvas, 1, 1, 4, 3);
    auto changed = [&](int i, int j) {
      const QPoint p = NodePixel(i, j);
      return picture.pixel(p) != original.pixel(p);
    };
    for (QPoint node : {QPoint(2, 1), QPoint(3, 1), QPoint(4, 1), QPoint(2, 3), QPoint(3, 3),
                        QPoint(1, 2), QPoint(1, 3), QPoint(4, 2)})
      QVERIFY2(changed(node.x(), node.y()),
               qPrintable(QString("node %1,%2").arg(node.x()).arg(node.y())));
    QVERIFY(!changed(1, 1));
    QVERIFY(!changed(4, 3));
    QVERIFY(!changed(2, 2));  // inside the band
    QVERIFY(!changed(3, 2));
  }

  // No dot for the node (0, 0) that the interaction state starts at.
  void nothingOutsideTheTables() {
    setTestMapping();
    QImage picture = patternPicture(200, 200);
    const QImage original = picture.copy();
    Canvas canvas(picture);
    DrawNodeDot(canvas, 0, 0);
    DrawRubberBand(canvas, 0, 0, 2, 2);
    QCOMPARE(picture, original);
  }

  // ---- the mouse over a plot window ------------------------------------------------------

  // The fixture's cells are 75 pixels or more wide and high at 100 %: a quarter's centre is
  // well inside it after rounding to pixels. The mouse first rests on node (1, 1).
  void mouseQuarters_data() {
    QTest::addColumn<QPoint>("cell");
    QTest::addColumn<QPointF>("fraction");
    QTest::addColumn<QPoint>("node");  // (1, 1): did not change
    QTest::newRow("lower left") << QPoint(2, 2) << QPointF(0.25, 0.25) << QPoint(2, 2);
    QTest::newRow("upper right") << QPoint(2, 2) << QPointF(0.75, 0.75) << QPoint(3, 3);
    QTest::newRow("upper left") << QPoint(2, 2) << QPointF(0.25, 0.75) << QPoint(2, 3);
    QTest::newRow("lower right") << QPoint(2, 2) << QPointF(0.75, 0.25) << QPoint(3, 2);
    QTest::newRow("last cell, upper right") << QPoint(4, 3) << QPointF(0.75, 0.75) << QPoint(5, 4);
    QTest::newRow("outside the grid: no change")
        << QPoint(4, 3) << QPointF(1.3, 0.5) << QPoint(1, 1);
  }
  void mouseQuarters() {
    QFETCH(QPoint, cell);
    QFETCH(QPointF, fraction);
    QFETCH(QPoint, node);
    TNami_Sub_Form *form = openScalarAfterVector();
    moveMouse(form, cellPoint(1, 1, 0.25, 0.25));
    QCOMPARE(cursorNode(), QPoint(1, 1));
    const QStringList restingReadout = readout();
    QCOMPARE(restingReadout.value(0), QString(" i=0"));

    const QPoint stamp = stampPicture(form);
    moveMouse(form, cellPoint(cell.x(), cell.y(), fraction.x(), fraction.y()));
    QCOMPARE(cursorNode(), node);
    QCOMPARE(QPoint(marker_i, marker_j), node);
    QCOMPARE(readout().value(0), QString(" i=%1").arg(node.x() - 1));
    QCOMPARE(readout().value(1), QString(" j= %1").arg(node.y() - 1));
    if (node == QPoint(1, 1)) QCOMPARE(readout(), restingReadout);
    QVERIFY2(stampStillThere(form, stamp), "a mouse move never redraws the picture");
  }

  // All seven texts, with the values formatted to seven decimals, in any kind of window.
  void readoutTexts_data() {
    QTest::addColumn<bool>("scalarWindow");
    QTest::addColumn<QPoint>("cell");
    QTest::addColumn<QPointF>("fraction");
    QTest::addColumn<QStringList>("texts");
    const QStringList first{" i=0",         " j= 0",        "grid_x=0.0000000", "grid_y=0.0000000",
                            "Vx=0.5000000", "Vy=0.7500000", "S=-12.2500000"};
    const QStringList inner{
        " i=3",          " j= 2",         "grid_x=4.0000000", "grid_y=3.0000000",
        "Vx=32.5000000", "Vy=-2.7500000", "S=-6.2500000"};
    QTest::newRow("node (1, 1), scalar window")
        << true << QPoint(1, 1) << QPointF(0.1, 0.1) << first;
    QTest::newRow("node (4, 3), scalar window")
        << true << QPoint(3, 2) << QPointF(0.9, 0.9) << inner;
    QTest::newRow("node (4, 3), grid window")
        << false << QPoint(3, 2) << QPointF(0.9, 0.9) << inner;
  }
  void readoutTexts() {
    QFETCH(bool, scalarWindow);
    QFETCH(QPoint, cell);
    QFETCH(QPointF, fraction);
    QFETCH(QStringList, texts);
    TNami_Sub_Form *form = openScalarAfterVector();
    if (!scalarWindow) form = openGrid();
    moveMouse(form, cellPoint(cell.x(), cell.y(), fraction.x(), fraction.y()));
    QCOMPARE(readout(), texts);
    QCOMPARE(main_->Edit7->text(), texts.value(6));
  }

  // The marker is a not-xor dot on the cursor node; the next move removes it and draws the
  // new one, and a move without a hit leaves the picture as it is.
  void markerFollowsTheCursor() {
    TNami_Sub_Form *form = openScalarAfterVector();
    const QImage drawn = form->Image1->picture().copy();
    QVERIFY(marker_gone);  // the redraw left no dot

    moveMouse(form, cellPoint(2, 2, 0.25, 0.25));
    QCOMPARE(sorted(changedPixels(drawn, form->Image1->picture())),
             sorted(dotPixels(NodePixel(2, 2))));
    moveMouse(form, cellPoint(2, 2, 0.75, 0.75));
    QCOMPARE(sorted(changedPixels(drawn, form->Image1->picture())),
             sorted(dotPixels(NodePixel(3, 3))));
    const QImage withMarker = form->Image1->picture().copy();
    moveMouse(form, cellPoint(4, 3, 1.3, 0.5));  // outside the grid: no hit
    QCOMPARE(form->Image1->picture(), withMarker);
  }

  // While an area is selected, the band follows every move with a hit.
  void bandFollowsTheMouse() {
    TNami_Sub_Form *form = openScalarAfterVector();
    const QImage drawn = form->Image1->picture().copy();
    moveMouse(form, cellPoint(1, 1, 0.25, 0.25));
    pressMouse(form, Qt::LeftButton, cellPoint(1, 1, 0.25, 0.25));
    QVERIFY(selecting);
    moveMouse(form, cellPoint(3, 2, 0.75, 0.75));  // node (4, 3)
    QCOMPARE(QPoint(band_i, band_j), QPoint(4, 3));

    // What is on the picture now: the anchor's dot, the marker at (4, 3) and the band.
    QImage expected = drawn.copy();
    {
      Canvas canvas(expected);
      DrawNodeDot(canvas, 1, 1);
      DrawNodeDot(canvas, 4, 3);
      DrawRubberBand(canvas, 1, 1, 4, 3);
    }
    QCOMPARE(form->Image1->picture(), expected);

    moveMouse(form, cellPoint(4, 3, 1.3, 0.5));  // outside the grid: the band stays
    QCOMPARE(form->Image1->picture(), expected);
    moveMouse(form, cellPoint(1, 2, 0.75, 0.75));  // node (2, 3)
    {
      Canvas canvas(expected);
      DrawNodeDot(canvas, 4, 3);
      DrawNodeDot(canvas, 2, 3);
      DrawRubberBand(canvas, 1, 1, 4, 3);
      DrawRubberBand(canvas, 1, 1, 2, 3);
    }
    QCOMPARE(form->Image1->picture(), expected);
  }

  // The mouse does nothing in the profile views, during a conversion, or over a window that
  // is not the active one.
  void guards_data() {
    QTest::addColumn<QString>("situation");
    QTest::newRow("row profile") << "Row";
    QTest::newRow("column profile") << "Column";
    QTest::newRow("detail profile") << "Detail";
    QTest::newRow("sequential conversion running") << "running";
    QTest::newRow("inactive window") << "inactive";
  }
  void guards() {
    QFETCH(QString, situation);
    TNami_Sub_Form *form = openScalarAfterVector();
    TNami_Sub_Form *target = form;
    if (situation == "Row") form->View_Cntr_Row_Switch->trigger();
    if (situation == "Column") form->View_Cntr_Column_Switch->trigger();
    if (situation == "Detail") form->View_Cntr_Detail_Switch->trigger();
    if (situation == "running") sq_running = true;
    if (situation == "inactive") {
      target = PlotWindows().value(0);  // the vector window, behind the scalar window
      QVERIFY(target != form);
      target->Image1->picture() = form->Image1->picture().copy();
    }
    const QImage before = target->Image1->picture().copy();
    const QStringList texts = readout();  // a profile view shows its own readout
    const QPoint node = cellPoint(2, 2, 0.25, 0.25);
    target->Image1MouseMove({}, node.x(), node.y());
    target->Image1MouseDown(Qt::LeftButton, {}, node.x(), node.y());
    sq_running = false;
    QCOMPARE(cursorNode(), QPoint(0, 0));
    QVERIFY(!selecting);
    QCOMPARE(readout(), texts);
    QCOMPARE(target->Image1->picture(), before);
  }
};

QTEST_MAIN(TestReadout)
#include "test_readout.moc"
