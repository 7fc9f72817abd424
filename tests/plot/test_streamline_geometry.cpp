// Streamlines traced in the grid's index space, against fields whose streamlines are known:
// uniform flow (straight lines) and solid-body rotation (circles that close), both blended
// exactly by any cell, on square, stretched, skewed and O-grids, across the O-grid's seam;
// potential flow round a cylinder (every line keeps its stream function value, mirror seeds
// give mirror lines); the rules that end a line; the even spacing, the user's lines and the
// arrows; and the sample calculations' recirculation bubble and wake.
#include <QtTest>
#include <algorithm>
#include <cmath>

#include "plot/stream_field.h"
#include "plot/streamline_geometry.h"
#include "plot/streamline_tracer.h"
#include "stream_fixtures.h"

Q_DECLARE_METATYPE(NodeFunction)
Q_DECLARE_METATYPE(VelocityFunction)
Q_DECLARE_METATYPE(LineEnd)

namespace {

constexpr double kPicture = 500;  // pixels across the fields' extent

QPointF Uniform(double, double) { return QPointF(std::cos(0.5), std::sin(0.5)); }
QPointF Rotation(double x, double y) { return QPointF(-y, x); }
QPointF Hyperbolic(double x, double y) { return QPointF(x, -y); }

// The rules of tracing for `store` drawn kPicture pixels across, separation 10 pixels.
TraceSettings TraceFor(const StreamField &field, const FieldStore &store) {
  StreamlineSettings s = SettingsFor(store, kPicture);
  s.separation = 10;
  return StreamlineTraceSettings(field, s);
}

// The line through grid point `seed`, or an empty line (and a failure) when there is none.
TracedLine TraceFrom(const StreamField &field, const TraceSettings &settings, GridPoint seed) {
  IndexPoint at{};
  TracedLine line;
  if (!field.locate(seed, at) || !TraceStreamline(field, at, settings, nullptr, line))
    QTest::qFail("no line through the seed", __FILE__, __LINE__);
  return line;
}

std::vector<GridPoint> Points(const TracedLine &line) {
  std::vector<GridPoint> points;
  for (const TraceVertex &v : line.vertices) points.push_back(v.at);
  return points;
}

double Distance(GridPoint a, GridPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }
double Radius(GridPoint p) { return std::hypot(p.x, p.y); }

// The largest distance from a point of `a` to the nearest point of `b`.
double FarthestFrom(const std::vector<GridPoint> &a, const std::vector<GridPoint> &b) {
  double worst = 0;
  for (const GridPoint &p : a) {
    double nearest = INFINITY;
    for (const GridPoint &q : b) nearest = std::min(nearest, Distance(p, q));
    worst = std::max(worst, nearest);
  }
  return worst;
}

// `points` mirrored at the line through the origin at `angle` radians.
std::vector<GridPoint> Mirrored(const std::vector<GridPoint> &points, double angle) {
  const double c = std::cos(2 * angle), s = std::sin(2 * angle);
  std::vector<GridPoint> out;
  for (const GridPoint &p : points) out.push_back({c * p.x + s * p.y, s * p.x - c * p.y});
  return out;
}

bool OnBoundary(const StreamField &field, IndexPoint p) {
  const auto at = [](double v, int n) {
    return std::fabs(v) < 1e-9 || std::fabs(v - (n - 1)) < 1e-9;
  };
  return (!field.periodicI() && at(p.xi, field.nodesI())) ||
         (!field.periodicJ() && at(p.eta, field.nodesJ()));
}

// The total turning of a line's direction, radians.
double Turning(const std::vector<GridPoint> &points) {
  double total = 0;
  for (std::size_t k = 2; k < points.size(); ++k) {
    const double before =
        std::atan2(points[k - 1].y - points[k - 2].y, points[k - 1].x - points[k - 2].x);
    const double after = std::atan2(points[k].y - points[k - 1].y, points[k].x - points[k - 1].x);
    total += std::remainder(after - before, 2 * M_PI);
  }
  return total;
}

}  // namespace

class TestStreamlineGeometry : public QObject {
  Q_OBJECT

 private slots:
  void uniformFlowIsStraight_data();
  void uniformFlowIsStraight();
  void rotationCloses_data();
  void rotationCloses();
  void seamIsFoundOnlyWhereLinesCoincide();
  void lineEnds_data();
  void lineEnds();
  void seedsWithoutLine();
  void cylinderLinesKeepTheirStreamFunction();
  void mirrorSeedsGiveMirrorLines();
  void evenSpacingOfParallelLines();
  void evenSpacingKeepsDistanceAndCovers();
  void userLinesComeFirstAndWhole();
  void arrowsPointDownstreamOnTheLines();
  void fieldWithoutFlowHasNoLines();
  void shownFieldFollowsTheRange();
  void ductBubbleAndReattachment_data();
  void ductBubbleAndReattachment();
  void cylinderWakeLeavesTheFlanks();
};

void TestStreamlineGeometry::uniformFlowIsStraight_data() {
  QTest::addColumn<NodeFunction>("grid");
  QTest::addColumn<int>("ni");
  QTest::addColumn<int>("nj");
  QTest::addColumn<QList<QPointF>>("seeds");
  const QList<QPointF> square{{0, 0}, {0.3, -0.4}, {-0.5, 0.6}};
  QTest::newRow("square") << SquareGrid(21) << 21 << 21 << square;
  QTest::newRow("stretched and sheared") << StretchedShearedGrid(31) << 31 << 31 << square;
  QTest::newRow("wavy") << WavyGrid(25) << 25 << 25 << square;
  // Below the body, heading up and to the right: through the seam on to the body.
  QTest::newRow("O-grid, through the seam")
      << CircleOGrid(49, 17, 4.0) << 49 << 17 << QList<QPointF>{{-3.5, -0.5}, {-2.5, -0.8}};
}

// A uniform flow is blended exactly in any cell: every line is straight, and runs from
// boundary to boundary (the O-grid's body is its inner boundary).
void TestStreamlineGeometry::uniformFlowIsStraight() {
  QFETCH(NodeFunction, grid);
  QFETCH(int, ni);
  QFETCH(int, nj);
  QFETCH(QList<QPointF>, seeds);
  const FieldStore store = MakeField(ni, nj, grid, Uniform);
  const StreamField field(store.view());
  const TraceSettings settings = TraceFor(field, store);
  const double c = std::cos(0.5), s = std::sin(0.5);
  const double pixel = 1 / settings.scale.x;
  for (const QPointF &seed : seeds) {
    const TracedLine line = TraceFrom(field, settings, {seed.x(), seed.y()});
    QCOMPARE(line.upstreamEnd, LineEnd::Boundary);
    QCOMPARE(line.downstreamEnd, LineEnd::Boundary);
    QVERIFY(OnBoundary(field, line.vertices.front().index));
    QVERIFY(OnBoundary(field, line.vertices.back().index));
    double offLine = 0;
    for (const TraceVertex &v : line.vertices)
      offLine = std::max(offLine, std::fabs(-(v.at.x - seed.x()) * s + (v.at.y - seed.y()) * c));
    QVERIFY2(offLine < 0.25 * pixel, qPrintable(QString::number(offLine / pixel)));
  }
}

void TestStreamlineGeometry::rotationCloses_data() {
  QTest::addColumn<NodeFunction>("grid");
  QTest::addColumn<int>("ni");
  QTest::addColumn<int>("nj");
  QTest::addColumn<QList<double>>("radii");
  QTest::newRow("square") << SquareGrid(21) << 21 << 21 << QList<double>{0.1, 0.45, 0.9};
  QTest::newRow("stretched and sheared")
      << StretchedShearedGrid(31) << 31 << 31 << QList<double>{0.1, 0.3, 0.5};
  QTest::newRow("wavy") << WavyGrid(25) << 25 << 25 << QList<double>{0.1, 0.45, 0.9};
  // Round the O-grid, across its seam every time.
  QTest::newRow("O-grid") << CircleOGrid(49, 17, 4.0) << 49 << 17 << QList<double>{1.05, 2.0, 3.8};
}

// Solid-body rotation is blended exactly too: every line is a circle round the origin that
// closes on itself, once round, within 0.5 % of its radius.
void TestStreamlineGeometry::rotationCloses() {
  QFETCH(NodeFunction, grid);
  QFETCH(int, ni);
  QFETCH(int, nj);
  QFETCH(QList<double>, radii);
  const FieldStore store = MakeField(ni, nj, grid, Rotation);
  const StreamField field(store.view());
  const TraceSettings settings = TraceFor(field, store);
  for (const double radius : radii) {
    const GridPoint seed{radius * std::cos(1.0), radius * std::sin(1.0)};
    const TracedLine line = TraceFrom(field, settings, seed);
    QVERIFY2(line.closed(), qPrintable(QStringLiteral("radius %1").arg(radius)));
    QCOMPARE(line.upstreamEnd, LineEnd::Closed);
    QCOMPARE(line.seed, std::size_t{0});
    double worst = 0;
    for (const TraceVertex &v : line.vertices)
      worst = std::max(worst, std::fabs(Radius(v.at) - radius));
    QVERIFY2(worst < 0.005 * radius, qPrintable(QString::number(worst / radius)));
    QVERIFY(Distance(line.vertices.back().at, seed) < 0.005 * radius);
    QVERIFY(std::fabs(Turning(Points(line)) - 2 * M_PI) < 0.1);
  }
}

// Only a grid whose first and last i lines lie on each other node for node is closed; a line
// is continuous across the seam (the O-grid rows above).
void TestStreamlineGeometry::seamIsFoundOnlyWhereLinesCoincide() {
  const FieldStore closed = MakeField(49, 17, CircleOGrid(49, 17, 4.0), Uniform);
  QVERIFY(StreamField(closed.view()).periodicI());
  QVERIFY(!StreamField(closed.view()).periodicJ());
  // The last line a thousandth of a turn short of the first: open.
  const NodeFunction almost = [](int i, int j) {
    const double angle = M_PI - 2 * M_PI * (i - 0.001 * (i == 48)) / 48;
    const double r = 1 + j * 0.2;
    return QPointF(r * std::cos(angle), r * std::sin(angle));
  };
  QVERIFY(!StreamField(MakeField(49, 17, almost, Uniform).view()).periodicI());

  const StreamField field(closed.view());
  const TraceSettings settings = TraceFor(field, closed);
  const TracedLine line = TraceFrom(field, settings, {-3.5, -0.5});
  // A vertex every pixel at least, steps of at most 2.5 pixels (a quarter of the separation).
  const double longestStep = 3.5 / settings.scale.x;
  bool below = false, above = false;
  for (std::size_t k = 1; k < line.vertices.size(); ++k) {
    QVERIFY(Distance(line.vertices[k].at, line.vertices[k - 1].at) < longestStep);
    below = below || line.vertices[k].at.y < -0.1;
    above = above || line.vertices[k].at.y > 0.1;
  }
  QVERIFY(below && above);
}

void TestStreamlineGeometry::lineEnds_data() {
  QTest::addColumn<NodeFunction>("grid");
  QTest::addColumn<VelocityFunction>("velocity");
  QTest::addColumn<QPointF>("seed");
  QTest::addColumn<double>("maxLength");  // 0: the drawing's
  QTest::addColumn<LineEnd>("upstream");
  QTest::addColumn<LineEnd>("downstream");
  const VelocityFunction uniform = Uniform, rotation = Rotation, hyperbolic = Hyperbolic;
  QTest::newRow("boundary") << SquareGrid(21) << uniform << QPointF(0, 0) << 0.0
                            << LineEnd::Boundary << LineEnd::Boundary;
  QTest::newRow("stagnation point") << SquareGrid(21) << hyperbolic << QPointF(0, 0.9) << 0.0
                                    << LineEnd::Boundary << LineEnd::Stagnation;
  QTest::newRow("longest length") << SquareGrid(21) << uniform << QPointF(0, 0) << 0.5
                                  << LineEnd::MaxLength << LineEnd::MaxLength;
  QTest::newRow("closed") << SquareGrid(21) << rotation << QPointF(0.5, 0) << 0.0 << LineEnd::Closed
                          << LineEnd::Closed;
  // The i lines 10 and 11 lie on each other: the cells between them have no width.
  const NodeFunction collapsed = [](int i, int j) {
    return QPointF(-1 + 0.1 * (i <= 10 ? i : i - 1), -1 + 0.1 * j);
  };
  QTest::newRow("collapsed cells")
      << collapsed << uniform << QPointF(-0.5, 0) << 0.0 << LineEnd::Boundary << LineEnd::Singular;
}

void TestStreamlineGeometry::lineEnds() {
  QFETCH(NodeFunction, grid);
  QFETCH(VelocityFunction, velocity);
  QFETCH(QPointF, seed);
  QFETCH(double, maxLength);
  QFETCH(LineEnd, upstream);
  QFETCH(LineEnd, downstream);
  const FieldStore store = MakeField(21, 21, grid, velocity);
  const StreamField field(store.view());
  TraceSettings settings = TraceFor(field, store);
  if (maxLength > 0) settings.maxLength = maxLength;
  const TracedLine line = TraceFrom(field, settings, {seed.x(), seed.y()});
  QCOMPARE(line.upstreamEnd, upstream);
  QCOMPARE(line.downstreamEnd, downstream);
  const TraceVertex &last = line.vertices.back();
  if (downstream == LineEnd::Stagnation) {
    QVERIFY(last.speed < settings.stagnationSpeed);
    QVERIFY(Radius(last.at) < 0.01);
  }
  if (downstream == LineEnd::MaxLength) {
    QVERIFY(std::fabs(Distance(last.at, {seed.x(), seed.y()}) - maxLength) < 1e-9);
    QVERIFY(std::fabs(Distance(line.vertices.front().at, {seed.x(), seed.y()}) - maxLength) < 1e-9);
  }
  if (downstream == LineEnd::Singular) QVERIFY(std::fabs(last.at.x) < 0.05);
}

// A seed outside the grid, at a node where the flow stands still, or where it is slower than
// the stagnation speed starts no line.
void TestStreamlineGeometry::seedsWithoutLine() {
  const FieldStore store = MakeField(21, 21, SquareGrid(21), Hyperbolic);
  const StreamField field(store.view());
  const TraceSettings settings = TraceFor(field, store);
  IndexPoint at{};
  QVERIFY(!field.locate({1.5, 0}, at));
  TracedLine line;
  QVERIFY(!TraceStreamline(field, {10, 10}, settings, nullptr, line));  // the origin
  QVERIFY(line.vertices.empty());
  QVERIFY(field.locate({1e-4, 1e-4}, at));
  QVERIFY(!TraceStreamline(field, at, settings, nullptr, line));
  QVERIFY(!TraceStreamline(field, {25, 3}, settings, nullptr, line));
  QVERIFY(field.locate({0.5, 0.5}, at));
  QVERIFY(TraceStreamline(field, at, settings, nullptr, line));
}

// Potential flow round a cylinder on an O-grid: every evenly spaced line stays on its stream
// function value to 1 % of the stream function's range.
void TestStreamlineGeometry::cylinderLinesKeepTheirStreamFunction() {
  const int ni = 73, nj = 33;
  const double outer = 5;
  const FieldStore store = MakeField(ni, nj, CircleOGrid(ni, nj, outer), CylinderFlow);
  StreamlineSettings settings = SettingsFor(store, kPicture);
  settings.separation = 12;
  const StreamlineSet set = BuildStreamlines(store.view(), settings);
  QVERIFY(set.lines.size() > 30);
  const double range = 2 * (outer - 1 / outer);
  for (const Streamline &line : set.lines) {
    const double psi = CylinderStream(line.points[0].x, line.points[0].y);
    double worst = 0;
    for (const GridPoint &p : line.points)
      worst = std::max(worst, std::fabs(CylinderStream(p.x, p.y) - psi));
    QVERIFY2(worst < 0.01 * range, qPrintable(QString::number(worst / range)));
  }

  // A locator of the grid kept from before gives the same lines.
  const CellLocator kept(store.view().grid);
  const StreamlineSet again = BuildStreamlines(store.view(), settings, &kept);
  QCOMPARE(again.lines.size(), set.lines.size());
  for (std::size_t k = 0; k < set.lines.size(); ++k) {
    QCOMPARE(again.lines[k].points.size(), set.lines[k].points.size());
    QCOMPARE(again.lines[k].points.back().x, set.lines[k].points.back().x);
  }
}

// The grid and the flow are symmetric about the x axis: seeds mirrored at it give lines
// mirrored at it, to a small part of a cell.
void TestStreamlineGeometry::mirrorSeedsGiveMirrorLines() {
  const FieldStore store = MakeField(73, 33, CircleOGrid(73, 33, 5), CylinderFlow);
  const StreamField field(store.view());
  const TraceSettings settings = TraceFor(field, store);
  for (const double y : {0.05, 0.3, 1.2, 2.5}) {
    const std::vector<GridPoint> upper = Points(TraceFrom(field, settings, {-4, y}));
    const std::vector<GridPoint> lower = Points(TraceFrom(field, settings, {-4, -y}));
    // The smallest cells, at the body, are 2π / 72 ≈ 0.087 wide and 0.05 high.
    const double apart =
        std::max(FarthestFrom(upper, Mirrored(lower, 0)), FarthestFrom(Mirrored(lower, 0), upper));
    QVERIFY2(apart < 0.05, qPrintable(QString::number(apart)));
    QVERIFY(upper.back().x > 4);
  }
}

// In a uniform flow the evenly spaced lines are parallel, one separation apart.
void TestStreamlineGeometry::evenSpacingOfParallelLines() {
  const FieldStore store =
      MakeField(21, 21, SquareGrid(21), [](double, double) { return QPointF(1, 0); });
  StreamlineSettings settings = SettingsFor(store, kPicture);
  settings.separation = 20;
  const StreamlineSet set = BuildStreamlines(store.view(), settings);
  std::vector<double> rows;
  for (const Streamline &line : set.lines) {
    QCOMPARE(line.upstreamEnd, LineEnd::Boundary);
    QCOMPARE(line.downstreamEnd, LineEnd::Boundary);
    rows.push_back(line.points[0].y * settings.scale.y);
  }
  std::sort(rows.begin(), rows.end());
  QCOMPARE(int(rows.size()), 25);  // 500 pixels high
  for (std::size_t k = 1; k < rows.size(); ++k)
    QVERIFY(std::fabs(rows[k] - rows[k - 1] - 20) < 1e-6);
  QVERIFY(rows.front() - (-1) * settings.scale.y < 20);
  QVERIFY(1 * settings.scale.y - rows.back() < 20);

  // No separation is taken below the least, which keeps a drawing from millions of lines.
  settings.separation = kMinSeparation / 4;
  const StreamlineSet densest = BuildStreamlines(store.view(), settings);
  settings.separation = kMinSeparation;
  QCOMPARE(densest.lines.size(), BuildStreamlines(store.view(), settings).lines.size());
  QCOMPARE(int(densest.lines.size()), 250);
}

// No point of an evenly spaced line comes closer than half the separation to another line
// (up to the pixel a vertex may lie short of where the line was stopped), and no place of the
// field with room for a line is left without one.
void TestStreamlineGeometry::evenSpacingKeepsDistanceAndCovers() {
  const FieldStore store = MakeField(73, 33, CircleOGrid(73, 33, 5), CylinderFlow);
  StreamlineSettings settings = SettingsFor(store, kPicture);
  settings.separation = 16;
  const StreamlineSet set = BuildStreamlines(store.view(), settings);
  const double pixel = 1 / settings.scale.x;
  const double test = settings.separation * kTestFraction * pixel;
  std::vector<std::pair<GridPoint, std::size_t>> points;
  for (std::size_t k = 0; k < set.lines.size(); ++k)
    for (const GridPoint &p : set.lines[k].points) points.push_back({p, k});
  for (const auto &[p, line] : points)
    for (const auto &[q, other] : points)
      if (line != other) QVERIFY(Distance(p, q) > test - pixel);
  for (double x = -3.5; x <= 3.5; x += 0.25)
    for (double y = -3.5; y <= 3.5; y += 0.25) {
      if (Radius({x, y}) < 1.3 || Radius({x, y}) > 4.7) continue;
      double nearest = INFINITY;
      for (const auto &point : points) nearest = std::min(nearest, Distance({x, y}, point.first));
      QVERIFY2(nearest < 2 * settings.separation * pixel,
               qPrintable(QStringLiteral("%1, %2").arg(x).arg(y)));
    }
}

// The user's lines come first, in the order of their seeds, run through their seeds however
// close they lie to each other, and the evenly spaced lines keep their distance from them.
void TestStreamlineGeometry::userLinesComeFirstAndWhole() {
  const FieldStore store = MakeField(21, 21, SquareGrid(21), Rotation);
  StreamlineSettings settings = SettingsFor(store, kPicture);
  settings.separation = 30;
  settings.userSeeds = {{0.5, 0}, {0.52, 0}, {3, 3}, {0, -0.8}};
  const StreamlineSet set = BuildStreamlines(store.view(), settings);
  QVERIFY(set.lines.size() > 3);
  const double expected[3] = {0.5, 0.52, 0.8};
  for (int k = 0; k < 3; ++k) {
    const Streamline &line = set.lines[size_t(k)];
    QVERIFY(line.user);
    QVERIFY(line.closed());
    QVERIFY(std::fabs(Radius(line.points[0]) - expected[k]) < 1e-9);
  }
  const double test = settings.separation * kTestFraction / settings.scale.x;
  for (std::size_t k = 3; k < set.lines.size(); ++k) {
    QVERIFY(!set.lines[k].user);
    for (const GridPoint &p : set.lines[k].points)
      for (int u = 0; u < 3; ++u)
        QVERIFY(std::fabs(Radius(p) - expected[u]) > test - 1 / settings.scale.x);
  }
}

// Each arrow lies on its line and points the way the line runs; a line gets one arrow every
// arrow spacing, one in the middle when it is shorter, none when it is shorter than the
// separation.
void TestStreamlineGeometry::arrowsPointDownstreamOnTheLines() {
  StreamlineSettings settings;
  settings.scale = {250, 250};
  settings.separation = 20;
  settings.evenlySpaced = false;
  settings.arrowSpacing = 100;
  // A flow to the left through a strip `width` wide: one line across it, 250 · width pixels.
  for (const auto &[width, count] :
       std::vector<std::pair<double, int>>{{2.0, 5}, {0.3, 1}, {0.06, 0}}) {
    const FieldStore store = MakeField(
        11, 11, [width = width](int i, int j) { return QPointF(width * i / 10, 0.1 * j); },
        [](double, double) { return QPointF(-1, 0); });
    settings.userSeeds = {{width / 3, 0.5}};
    const StreamlineSet set = BuildStreamlines(store.view(), settings);
    QCOMPARE(int(set.lines.size()), 1);
    QCOMPARE(int(set.arrows.size()), count);
    for (const StreamArrow &arrow : set.arrows) {
      QCOMPARE(arrow.direction.x, -1.0);
      QCOMPARE(arrow.direction.y, 0.0);
      QCOMPARE(arrow.at.y, 0.5);
      QCOMPARE(arrow.speed, 1.0);
    }
    // The first line's arrows start a quarter spacing from its upstream end.
    for (int k = 0; k < count && count > 1; ++k)
      QVERIFY(std::fabs(set.arrows[size_t(k)].at.x - (width - (25 + 100 * k) / 250.0)) < 1e-9);
    if (count == 1) QVERIFY(std::fabs(set.arrows[0].at.x - width / 2) < 1e-9);
  }
}

// A field that stands still, or a grid without cells, has no lines.
void TestStreamlineGeometry::fieldWithoutFlowHasNoLines() {
  const FieldStore still =
      MakeField(11, 11, SquareGrid(11), [](double, double) { return QPointF(0, 0); });
  StreamlineSettings settings = SettingsFor(still, kPicture);
  settings.userSeeds = {{0, 0}};
  QVERIFY(BuildStreamlines(still.view(), settings).lines.empty());
  const FieldStore row = MakeField(11, 1, SquareGrid(11), Uniform);
  QVERIFY(BuildStreamlines(row.view(), settings).lines.empty());
}

// The view of the tables starts at the first node of the shown range.
void TestStreamlineGeometry::shownFieldFollowsTheRange() {
  ResetAllTables();
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 5; ++j) {
      grid_x[i][j] = i;
      grid_y[i][j] = 10 * j;
      VectorData[2].Vx[i][j] = 100 * i + j;
      VectorData[2].Vy[i][j] = -(100 * i + j);
    }
  cur_x_start = 2;
  cur_x_end = 6;
  cur_y_start = 3;
  cur_y_end = 4;
  const NodeField field = ShownVectorField(VectorData[2]);
  QCOMPARE(field.grid.ni, 5);
  QCOMPARE(field.grid.nj, 2);
  QCOMPARE(field.grid.x(1, 1), 3.0);
  QCOMPARE(field.grid.y(1, 1), 40.0);
  QCOMPARE(field.vx(4, 0), 603.0);
  QCOMPARE(field.vy(0, 1), -204.0);
  cur_x_end = kMaxNodes + 5;  // beyond the tables: cut to them
  QCOMPARE(ShownGrid().ni, kMaxNodes - 1);
  cur_y_start = 5;  // nothing left
  QCOMPARE(ShownGrid().nj, 0);
}

void TestStreamlineGeometry::ductBubbleAndReattachment_data() {
  QTest::addColumn<double>("pictureWidth");
  QTest::addColumn<double>("separation");
  QTest::newRow("200 %, separation 10") << 900.0 << 10.0;
  QTest::newRow("300 %, separation 6") << 1350.0 << 6.0;
}

// The duct's recirculation bubble shows as closed or spiralling lines, and where the lines
// along the floor turn forward again lies within two cells of where the velocity beside the
// floor does.
void TestStreamlineGeometry::ductBubbleAndReattachment() {
  QFETCH(double, pictureWidth);
  QFETCH(double, separation);
  QVERIFY(LoadSample(QStringLiteral("DUCT")));
  const NodeField field = ShownVectorField(VectorData[1]);
  constexpr double kCell = 0.2;  // the duct's cells are 0.2 long
  // Behind the bump, the velocity in the first row of nodes above the floor turns forward.
  double wallReattachment = 0;
  for (int i = 0; i + 1 < field.grid.ni; ++i) {
    const double u0 = field.vx(i, 1), u1 = field.vx(i + 1, 1);
    if (field.grid.x(i, 1) > 2.5 && u0 < 0 && u1 >= 0)
      wallReattachment = field.grid.x(i, 1) + kCell * -u0 / (u1 - u0);
  }
  QVERIFY(wallReattachment > 4);
  const auto floorAt = [&](double x) {
    const int i = std::clamp(int(x / kCell), 0, field.grid.ni - 2);
    const double f = (x - field.grid.x(i, 0)) / kCell;
    return field.grid.y(i, 0) * (1 - f) + field.grid.y(i + 1, 0) * f;
  };

  StreamlineSettings settings;
  settings.scale = {pictureWidth / 8, pictureWidth / 8};
  settings.separation = separation;
  const StreamlineSet set = BuildStreamlines(field, settings);
  int loops = 0;
  double lastBackward = 0;  // along the floor behind the bump
  for (const Streamline &line : set.lines) {
    bool inBubble = true;
    for (const GridPoint &p : line.points) inBubble = inBubble && p.x > 2 && p.y < 1.2;
    if (inBubble && (line.closed() || std::fabs(Turning(line.points)) > 2 * M_PI)) ++loops;
    for (std::size_t k = 1; k < line.points.size(); ++k) {
      const GridPoint p = line.points[k];
      if (p.x > 2.5 && p.y - floorAt(p.x) < 0.1 && p.x < line.points[k - 1].x)
        lastBackward = std::max(lastBackward, p.x);
    }
  }
  QVERIFY(loops >= 1);
  QVERIFY2(std::fabs(lastBackward - wallReattachment) < 2 * kCell,
           qPrintable(QStringLiteral("%1 %2").arg(lastBackward).arg(wallReattachment)));
}

// The cylinder sample's stream comes in 1° above the x axis. The lines from just behind the
// flanks start on the wall there, where the flow leaves it, and run downstream to the outer
// boundary round the wake, mirror images of each other about the stream's axis to within a
// cell.
void TestStreamlineGeometry::cylinderWakeLeavesTheFlanks() {
  QVERIFY(LoadSample(QStringLiteral("CYLINDER")));
  const NodeField nodes = ShownVectorField(VectorData[1]);
  const StreamField field(nodes);
  StreamlineSettings s;
  s.scale = {450 / 12.0, 450 / 12.0};
  const TraceSettings settings = StreamlineTraceSettings(field, s);
  const double axis = M_PI / 180;
  std::vector<GridPoint> lines[2];
  for (int side = 0; side < 2; ++side) {
    const double angle = axis + (side == 0 ? 1 : -1) * 65 * M_PI / 180;
    const TracedLine line =
        TraceFrom(field, settings, {1.03 * std::cos(angle), 1.03 * std::sin(angle)});
    QCOMPARE(line.upstreamEnd, LineEnd::Stagnation);
    QCOMPARE(line.downstreamEnd, LineEnd::Boundary);
    lines[side] = Points(line);
    const GridPoint start = lines[side].front(), end = lines[side].back();
    QVERIFY(Radius(start) < 1.05 && std::fabs(start.y) > 0.8);  // on the flank
    QVERIFY(end.x > 5.5);
    for (const GridPoint &p : lines[side]) QVERIFY(Radius(p) > 0.99);
  }
  // The first cells, at the wall, are 0.12 high and 0.16 wide.
  const double apart = std::max(FarthestFrom(lines[0], Mirrored(lines[1], axis)),
                                FarthestFrom(Mirrored(lines[1], axis), lines[0]));
  QVERIFY2(apart < 0.12, qPrintable(QString::number(apart)));
}

QTEST_APPLESS_MAIN(TestStreamlineGeometry)
#include "test_streamline_geometry.moc"
