// The GRA contour lines against a plain reference that visits every cell of the shown range
// for every level and formats each line with QString: the writer visits, for each level, only
// the cells whose corner values reach it, and formats its numbers itself, and must come out
// line for line the same. Random fields (fixed seed) on small grids, with values drawn from a
// few steps so that levels meet nodes and flat regions, moved and reversed scale ends, closed
// strips, narrowed ranges and nodes without a number, besides a table of hand-picked awkward
// cases.
#include <QRandomGenerator>
#include <QtTest>

#include "gra/gra_fixture.h"
#include "view/gra_writers.h"

using namespace gra_fixture;

namespace {

// The cut of level L on the edge from node (i1, j1) to (i2, j2), as the screen and the file
// define it: the level lies in the half-open interval from the first node's value towards the
// second's.
bool cutOf(double L, int i1, int j1, int i2, int j2, QPointF *at) {
  const NodeArray &S = ScalarData[1].S;
  const double a = S[i1][j1], b = S[i2][j2];
  if (!((a <= L && L < b) || (b < L && L <= a))) return false;
  const double t = (L - a) / (b - a);
  *at = {grid_x[i1][j1] + t * (grid_x[i2][j2] - grid_x[i1][j1]),
         grid_y[i1][j1] + t * (grid_y[i2][j2] - grid_y[i1][j1])};
  return true;
}

QString pointText(const GraValues &values, QPointF p) {
  const GraPoint g = GraGridPoint(values, p.x(), p.y());
  return QStringLiteral("%1,%2").arg(g.x).arg(g.y);
}

// What a black contour export writes, every cell visited for every level.
QStringList reference(const ViewInfo &view, const GraValues &values) {
  QStringList lines{"A,5,0,24,0,0,1000", "G,3,0,0,0"};
  const NodeArray &S = ScalarData[1].S;
  const double Smin = view.min_changed ? view.Scalar_min : ArrayMin(S);
  const double Smax = view.max_changed ? view.Scalar_max : ArrayMax(S);
  const int n = view.line_num;
  auto segment = [&](QPointF from, QPointF to, QPointF first, QPointF second) {
    lines << "L,4," + pointText(values, from) + "," + pointText(values, to);
    lines << "L,4," + pointText(values, first) + "," + pointText(values, first);
    lines << "L,4," + pointText(values, second) + "," + pointText(values, second);
  };
  for (int k = 1; k <= n; ++k) {
    const double L = Smin + k * (Smax - Smin) / (n + 1);
    for (int j = cur_y_start; j < cur_y_end; ++j)
      for (int i = cur_x_start; i < cur_x_end; ++i) {
        if (grid_i_closed[size_t(i)] || grid_j_closed[size_t(j)]) continue;
        QPointF A, B, C, D;
        const bool a = cutOf(L, i, j, i, j + 1, &A);
        const bool b = cutOf(L, i + 1, j, i + 1, j + 1, &B);
        const bool c = cutOf(L, i, j, i + 1, j, &C);
        const bool d = cutOf(L, i, j + 1, i + 1, j + 1, &D);
        if (a && b && !c && !d) segment(A, B, A, B);
        if (a && c) segment(A, C, A, C);
        if (a && d) segment(A, D, A, D);
        if (b && c) segment(B, C, B, C);
        if (b && d) segment(B, D, D, B);
        if (c && d && !a && !b) segment(C, D, C, D);
      }
  }
  return lines;
}

// A curvilinear grid of ni × nj nodes (a sheared, bent rectangle) with values from `value`.
void setUpField(int ni, int nj, const std::function<double(int, int)> &value) {
  std::vector<double> xs(static_cast<size_t>(ni)), ys(static_cast<size_t>(nj));
  for (int i = 0; i < ni; ++i) xs[size_t(i)] = i;
  for (int j = 0; j < nj; ++j) ys[size_t(j)] = j;
  SetUpGrid(xs, ys);
  for (int i = 1; i <= ni; ++i)
    for (int j = 1; j <= nj; ++j) {
      grid_x[i][j] = (i - 1) + 0.3 * (j - 1) + 0.05 * (j - 1) * (j - 1);
      grid_y[i][j] = (j - 1) + 0.1 * std::sin(i * 0.7);
      ScalarData[1].S[i][j] = value(i, j);
    }
  ActiveView().FileType = FileType::Scalar;
}

void compareWithReference() {
  const GraValues values = ComputeGraValues(500.0 / 400);
  GraValues written = values;
  const QStringList actual =
      Written([&](GraStream &gra) { GraContours(gra, written, ActiveView()); });
  COMPARE_LINES(actual, reference(ActiveView(), values));
}

}  // namespace

class TestGraContourCells : public QObject {
  Q_OBJECT

 private slots:
  void awkward_data();
  void awkward();
  void randomFields();
};

void TestGraContourCells::awkward_data() {
  QTest::addColumn<int>("field");  // 0 saddles, 1 steps, 2 constant, 3 one peak, 4 saddles
                                   // with a node that holds no number
  QTest::addColumn<int>("levels");
  QTest::addColumn<double>("low");   // Scalar_min when moved, else NaN
  QTest::addColumn<double>("high");  // Scalar_max when moved, else NaN
  const double none = qQNaN();
  QTest::newRow("saddles") << 0 << 7 << none << none;
  QTest::newRow("steps: levels on nodes and flat regions") << 1 << 3 << none << none;
  QTest::newRow("steps: many levels") << 1 << 99 << none << none;
  QTest::newRow("constant field") << 2 << 5 << none << none;
  QTest::newRow("levels on the peak's node value") << 3 << 1 << 0.0 << 2.0;
  QTest::newRow("ends inside the data") << 0 << 20 << -0.3 << 0.4;
  QTest::newRow("ends outside the data") << 0 << 20 << -5.0 << 9.0;
  QTest::newRow("ends reversed") << 0 << 20 << 0.8 << -0.8;
  QTest::newRow("ends equal") << 1 << 4 << 1.0 << 1.0;
  QTest::newRow("one level") << 3 << 1 << none << none;
  // The edges at a node without a number are never cut; the cell's other edges still are.
  QTest::newRow("a node without a number") << 4 << 20 << -0.9 << 0.9;
}

void TestGraContourCells::awkward() {
  QFETCH(int, field);
  QFETCH(int, levels);
  QFETCH(double, low);
  QFETCH(double, high);
  setUpField(9, 7, [field](int i, int j) {
    switch (field) {
      case 0:
        return std::sin(i * 1.3) * std::cos(j * 1.1);
      case 1:
        return double((i * 3 + j * 5) % 4);
      case 2:
        return 1.5;
      case 4:
        return i == 4 && j == 3 ? qQNaN() : std::sin(i * 1.3) * std::cos(j * 1.1);
      default:
        return i == 5 && j == 4 ? 1.0 : 0.0;
    }
  });
  ViewInfo &view = ActiveView();
  view.line_num = levels;
  if (!qIsNaN(low)) {
    view.min_changed = view.max_changed = true;
    view.Scalar_min = low;
    view.Scalar_max = high;
  }
  compareWithReference();
}

void TestGraContourCells::randomFields() {
  QRandomGenerator random(20261217);
  for (int round = 0; round < 300; ++round) {
    const int ni = 2 + int(random.bounded(12)), nj = 2 + int(random.bounded(12));
    const int steps = 2 + int(random.bounded(6));
    const bool stepped = random.bounded(2) == 0;
    setUpField(ni, nj, [&](int, int) {
      return stepped ? double(random.bounded(steps)) - 1 : random.generateDouble() * 4 - 2;
    });
    ViewInfo &view = ActiveView();
    view.line_num = 1 + int(random.bounded(40));
    switch (random.bounded(5)) {
      case 0:  // the data's ends
        break;
      case 1:  // moved ends, possibly reversed or equal
        view.min_changed = view.max_changed = true;
        view.Scalar_min = double(random.bounded(7)) / 2 - 1.5;
        view.Scalar_max = double(random.bounded(7)) / 2 - 1.5;
        break;
      case 2:  // a closed strip in each direction
        grid_i_closed[size_t(1 + random.bounded(ni))] = true;
        grid_j_closed[size_t(1 + random.bounded(nj))] = true;
        break;
      case 3:  // a node without a number, between the data's ends
        ScalarData[1].S[1 + random.bounded(ni)][1 + random.bounded(nj)] = qQNaN();
        view.min_changed = view.max_changed = true;
        view.Scalar_min = stepped ? -1 : -2;
        view.Scalar_max = stepped ? steps - 2 : 2;
        break;
      default:  // a narrowed range
        cur_x_start = 1 + int(random.bounded(ni));
        cur_x_end = cur_x_start + int(random.bounded(ni - cur_x_start + 1));
        cur_y_start = 1 + int(random.bounded(nj));
        cur_y_end = cur_y_start + int(random.bounded(nj - cur_y_start + 1));
        break;
    }
    compareWithReference();
    if (QTest::currentTestFailed()) {
      qInfo("round %d: %d x %d nodes, %d levels", round, ni, nj, view.line_num);
      return;
    }
  }
}

QTEST_GUILESS_MAIN(TestGraContourCells)
#include "test_gra_contour_cells.moc"
