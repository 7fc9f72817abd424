// The cell locator answers exactly as the cursor readout's search over every cell does, on
// grids of every kind (skewed and curved, folded, closed, strongly stretched, a shown part of
// a grid, without extent), for points anywhere, on shared sides and on nodes; and the cell
// coordinates it gives blend back to the point.
#include <QRandomGenerator>
#include <QtTest>
#include <cmath>
#include <functional>

#include "data/table_reset.h"
#include "data/tables.h"
#include "plot/cell_locator.h"
#include "plot/node_field.h"
#include "view/readout.h"

namespace {

using Loader = std::function<void()>;

// Nodes of an ni × nj grid into the tables from position 1, shown whole.
void loadNodes(int ni, int nj, const std::function<QPointF(int, int)> &node) {
  ResetAllTables();
  for (int i = 1; i <= ni; ++i)
    for (int j = 1; j <= nj; ++j) {
      const QPointF p = node(i - 1, j - 1);
      grid_x[i][j] = p.x();
      grid_y[i][j] = p.y();
    }
  cur_x_start = cur_y_start = 1;
  cur_x_end = ni;
  cur_y_end = nj;
}

void curvedSkewed() {
  loadNodes(9, 7, [](int u, int v) {
    return QPointF(u + 0.31 * v + 0.07 * std::sin(1.3 * u * v) + 0.013 * v * v,
                   0.83 * v - 0.27 * u + 0.05 * std::cos(0.9 * u + 2.1 * v));
  });
}

// Rows that fold back over the rows below them, so that cells overlap.
void folded() {
  loadNodes(6, 6, [](int u, int v) {
    return QPointF(u + 0.4 * std::sin(v * 1.7), (v % 3) * 0.8 + 0.3 * u + 0.1 * v);
  });
}

// Closed round a circle (line 24 on line 0), radii growing 1000-fold: a few huge cells and many
// small ones, so that a cell reaches into many buckets.
void stretchedOGrid() {
  loadNodes(25, 30, [](int u, int v) {
    const double angle = 2 * M_PI * (u % 24) / 24, r = std::pow(1000.0, v / 29.0);
    return QPointF(r * std::cos(angle), r * std::sin(angle));
  });
}

// The middle of a curved grid, as after a zoom.
void shownPart() {
  curvedSkewed();
  cur_x_start = 3;
  cur_x_end = 7;
  cur_y_start = 2;
  cur_y_end = 5;
}

// Every node on one line: every cell has zero area.
void flat() {
  loadNodes(5, 4, [](int u, int v) { return QPointF(u + v, 2 * (u + v)); });
}

// Points to ask about: random ones over the shown range's extent and a little beyond, every
// node, and points along every side.
QList<QPointF> probes() {
  double xMin = INFINITY, xMax = -INFINITY, yMin = INFINITY, yMax = -INFINITY;
  QList<QPointF> points;
  for (int i = cur_x_start; i <= cur_x_end; ++i)
    for (int j = cur_y_start; j <= cur_y_end; ++j) {
      xMin = std::min(xMin, grid_x[i][j]);
      xMax = std::max(xMax, grid_x[i][j]);
      yMin = std::min(yMin, grid_y[i][j]);
      yMax = std::max(yMax, grid_y[i][j]);
      points << QPointF(grid_x[i][j], grid_y[i][j]);
      for (const auto &[di, dj] : {std::pair{1, 0}, std::pair{0, 1}}) {
        if (i + di > cur_x_end || j + dj > cur_y_end) continue;
        for (int k = 1; k < 8; ++k)
          points << QPointF(grid_x[i][j] + (grid_x[i + di][j + dj] - grid_x[i][j]) * k / 8,
                            grid_y[i][j] + (grid_y[i + di][j + dj] - grid_y[i][j]) * k / 8);
      }
    }
  QRandomGenerator random(26);
  const double marginX = (xMax - xMin) * 0.1, marginY = (yMax - yMin) * 0.1;
  for (int k = 0; k < 4000; ++k)
    points << QPointF(xMin - marginX + random.generateDouble() * (xMax - xMin + 2 * marginX),
                      yMin - marginY + random.generateDouble() * (yMax - yMin + 2 * marginY));
  return points;
}

}  // namespace

Q_DECLARE_METATYPE(Loader)

class TestCellLocator : public QObject {
  Q_OBJECT

 private slots:
  void answersAsTheReadout_data();
  void answersAsTheReadout();
  void cellCoordinatesBlendBackToThePoint();
};

void TestCellLocator::answersAsTheReadout_data() {
  QTest::addColumn<Loader>("load");
  QTest::addColumn<bool>("findsAny");
  QTest::newRow("curved and skewed") << Loader(curvedSkewed) << true;
  QTest::newRow("folded") << Loader(folded) << true;
  QTest::newRow("closed, stretched 1000-fold") << Loader(stretchedOGrid) << true;
  QTest::newRow("shown part") << Loader(shownPart) << true;
  QTest::newRow("no extent") << Loader(flat) << false;
}

void TestCellLocator::answersAsTheReadout() {
  QFETCH(Loader, load);
  QFETCH(bool, findsAny);
  load();
  const CellLocator locator(ShownGrid());
  int found = 0;
  for (const QPointF &p : probes()) {
    int readoutI = -1, readoutJ = -1, i = -1, j = -1;
    const bool inReadout = FindCellAt(p.x(), p.y(), readoutI, readoutJ);
    const bool inLocator = locator.findCell(p.x(), p.y(), i, j);
    QCOMPARE(inLocator, inReadout);
    if (!inLocator) continue;
    ++found;
    QCOMPARE(QPoint(i + cur_x_start, j + cur_y_start), QPoint(readoutI, readoutJ));
  }
  QCOMPARE(found > 0, findsAny);
}

// On a convex cell the bilinear blend of the corners at the cell coordinates found is the
// point itself.
void TestCellLocator::cellCoordinatesBlendBackToThePoint() {
  stretchedOGrid();
  const NodeGrid grid = ShownGrid();
  const CellLocator locator(grid);
  int checked = 0;
  for (const QPointF &p : probes()) {
    CellPoint at;
    if (!locator.locate(p.x(), p.y(), at)) continue;
    const auto blend = [&](const NodeTable &t) {
      return (1 - at.s) * (1 - at.t) * t(at.i, at.j) + at.s * (1 - at.t) * t(at.i + 1, at.j) +
             at.s * at.t * t(at.i + 1, at.j + 1) + (1 - at.s) * at.t * t(at.i, at.j + 1);
    };
    const double size = std::hypot(grid.x(at.i + 1, at.j + 1) - grid.x(at.i, at.j),
                                   grid.y(at.i + 1, at.j + 1) - grid.y(at.i, at.j));
    QVERIFY(std::hypot(blend(grid.x) - p.x(), blend(grid.y) - p.y()) < 1e-12 * size + 1e-14);
    QVERIFY(at.s >= 0 && at.s <= 1 && at.t >= 0 && at.t <= 1);
    ++checked;
  }
  QVERIFY(checked > 1000);
}

QTEST_APPLESS_MAIN(TestCellLocator)
#include "test_cell_locator.moc"
