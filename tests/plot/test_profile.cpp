// Profiles: the offset profiles of the whole field, one i line and one j line with their
// displacement scale; the Detail chart with its vertical extent, zero line, ticks, point marks
// and end values; the exclusive-or markers; the readouts; the errors of fields without scale.
#include <QtTest>
#include <algorithm>
#include <cmath>

#include "golden.h"
#include "platform/errors.h"
#include "plot/profile_plot.h"
#include "scalar_fixture.h"

namespace {

constexpr QRgb kWhite = 0xFFFFFFFFu;
constexpr QRgb kBlack = 0xFF000000u;
constexpr QRgb kRed = 0xFFFF0000u;
constexpr QRgb kBlue = 0xFF0000FFu;

enum class Kind { All, Column, Row, Detail };

void Draw(Kind kind, Canvas &canvas) {
  switch (kind) {
    case Kind::All:
      DrawAllProfiles(canvas);
      break;
    case Kind::Column:
      DrawColumnProfile(canvas);
      break;
    case Kind::Row:
      DrawRowProfile(canvas);
      break;
    case Kind::Detail:
      DrawDetailProfile(canvas);
      break;
  }
}

QImage Render(Kind kind) {
  return RenderPlot([kind](Canvas &canvas) { Draw(kind, canvas); });
}

// An 8 × 6 grid over [0, 7] × [0, 5] with a wavy field; positive, or of both signs.
ViewInfo &OpenWavyField(bool mixedSigns) {
  LoadRectGrid(8, 6, 0, 7, 0, 5);
  return OpenScalarEntry([mixedSigns](int fi, int fj) {
    const double wave = std::cos(fi * 0.8) * (fj + 1) * 0.5;
    return mixedSigns ? wave : 2.0 + wave;
  });
}

// A 6 × 6 grid over [0, 5]² whose field depends on j only: S(i, j) = values[j - 1].
ViewInfo &OpenColumnValues(const QList<double> &values) {
  LoadRectGrid(6, 6, 0, 5, 0, 5);
  return OpenScalarEntry([values](int, int fj) { return values[fj]; });
}

// Rows of the given column holding the given colour, top to bottom.
QList<int> RowsOfColour(const QImage &image, int column, QRgb colour) {
  QList<int> rows;
  for (int y = 0; y < image.height(); ++y)
    if (PixelAt(image, QPoint(column, y)) == colour) rows << y;
  return rows;
}

bool AnyColour(const QImage &image, QRgb colour, int left, int top, int right, int bottom) {
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x)
      if (x >= 0 && y >= 0 && x < image.width() && y < image.height() &&
          PixelAt(image, QPoint(x, y)) == colour)
        return true;
  return false;
}

QStringList StatusTexts() {
  QStringList texts;
  for (int edit = 1; edit <= 7; ++edit) texts << Host().statusText(edit);
  return texts;
}

}  // namespace

Q_DECLARE_METATYPE(Kind)

class TestProfile : public QObject {
  Q_OBJECT

 private slots:
  // Texts in the plot font the program uses.
  void initTestCase() { RegisterFontSubstitutions(); }

  void goldenPictures_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("mixed");
    QTest::addColumn<bool>("points");
    QTest::addColumn<bool>("autoScale");
    QTest::addColumn<bool>("scale");
    QTest::addColumn<bool>("otherAxis");
    QTest::addColumn<bool>("alongI");
    QTest::newRow("whole field") << "profile_all" << Kind::All << false << false << false << false
                                 << false << true;
    QTest::newRow("column") << "profile_column" << Kind::Column << false << false << false << false
                            << false << true;
    QTest::newRow("column, marker") << "profile_column_marker" << Kind::Column << false << false
                                    << false << false << true << true;
    QTest::newRow("row") << "profile_row" << Kind::Row << true << false << false << false << false
                         << false;
    QTest::newRow("row, marker") << "profile_row_marker" << Kind::Row << true << false << false
                                 << false << true << false;
    QTest::newRow("detail") << "detail" << Kind::Detail << false << false << false << false << false
                            << true;
    QTest::newRow("detail, points")
        << "detail_points" << Kind::Detail << false << true << false << false << false << true;
    QTest::newRow("detail, auto scale")
        << "detail_auto" << Kind::Detail << false << false << true << false << false << true;
    QTest::newRow("detail, scale")
        << "detail_scale" << Kind::Detail << false << false << false << true << false << true;
    QTest::newRow("detail, auto scale and scale")
        << "detail_auto_scale" << Kind::Detail << false << false << true << true << false << true;
    QTest::newRow("detail, mixed, scale")
        << "detail_mixed_scale" << Kind::Detail << true << true << false << true << false << true;
    QTest::newRow("detail, other axis")
        << "detail_marker" << Kind::Detail << false << false << false << false << true << true;
    QTest::newRow("detail along j line")
        << "detail_row" << Kind::Detail << true << true << false << true << false << false;
  }
  void goldenPictures() {
    QFETCH(QString, name);
    QFETCH(Kind, kind);
    QFETCH(bool, mixed);
    QFETCH(bool, points);
    QFETCH(bool, autoScale);
    QFETCH(bool, scale);
    QFETCH(bool, otherAxis);
    QFETCH(bool, alongI);
    PlotTestHost host;
    ViewInfo &entry = OpenWavyField(mixed);
    entry.XPos = 4;
    entry.YPos = 3;
    entry.Detail_Point = points;
    entry.Auto_Scale = autoScale;
    entry.Y_Scale = scale;
    entry.Y_Axis = otherAxis;
    entry.Detail_Axis = alongI;
    entry.length = 20;
    NAMI_COMPARE_GOLDEN(Render(kind), name);
  }

  // The Detail chart stands on the lower-left corner of the shown range, wherever the grid
  // lies about the origin: the same field on the same grid moved by a whole number of pixels
  // gives the picture of the grid whose corner is the origin, pixel for pixel (the chart's
  // height, foot, zero line, ticks, end values, point marks and marker). Before, a grid centred
  // on the origin gave a chart without height and one below y = 0 a chart upside down.
  void detailStandsOnTheRangesCorner_data() {
    QTest::addColumn<QPointF>("corner");
    QTest::addColumn<bool>("alongI");
    QTest::addColumn<bool>("autoScale");
    QTest::addColumn<bool>("mixed");
    QTest::addColumn<QString>("golden");  // the picture of the grid with its corner at 0
    // 6 × 6 nodes over a square of side 5: 90 pixels per unit, so these corners move the
    // picture by whole pixels.
    const std::pair<const char *, QPointF> corners[] = {{"centred on the origin", {-2.5, -2.5}},
                                                        {"below y = 0", {0, -7}},
                                                        {"left of and below the origin", {-9, -6}},
                                                        {"right of and above the origin", {3, 2}}};
    for (const auto &[name, corner] : corners) {
      QTest::addRow("%s, along an i line", name)
          << corner << true << false << false << "detail_corner_i";
      QTest::addRow("%s, along a j line, mixed signs", name)
          << corner << false << false << true << "detail_corner_j_mixed";
      QTest::addRow("%s, auto scale", name)
          << corner << true << true << true << "detail_corner_auto";
    }
  }
  void detailStandsOnTheRangesCorner() {
    QFETCH(QPointF, corner);
    QFETCH(bool, alongI);
    QFETCH(bool, autoScale);
    QFETCH(bool, mixed);
    QFETCH(QString, golden);
    PlotTestHost host;
    const auto render = [&](QPointF origin) {
      LoadRectGrid(6, 6, origin.x(), origin.x() + 5, origin.y(), origin.y() + 5);
      ViewInfo &entry = OpenScalarEntry([mixed](int fi, int fj) {
        const double wave = std::cos(fi * 0.9) * (fj + 1) * 0.5;
        return mixed ? wave : 2.0 + wave;
      });
      entry.XPos = 4;
      entry.YPos = 3;
      entry.Detail_Axis = alongI;
      entry.Auto_Scale = autoScale;
      entry.Detail_Point = true;
      entry.Y_Scale = true;
      entry.Y_Axis = true;
      entry.length = 20;
      const QImage image = Render(Kind::Detail);
      return std::make_pair(image, StatusTexts());
    };
    const auto atOrigin = render({0, 0});
    const auto moved = render(corner);
    QCOMPARE(moved.second, atOrigin.second);
    NAMI_COMPARE_GOLDEN(atOrigin.first, golden);
    QVERIFY(moved.first == atOrigin.first);
  }

  // The whole-field kind draws every (gx + 1)-th i line from the first of the range.
  void wholeFieldLineSpacing_data() {
    QTest::addColumn<int>("gridStep");
    QTest::addColumn<QList<int>>("lines");
    QTest::newRow("gx 5") << 5 << QList<int>{1, 7, 13};
    QTest::newRow("gx 1") << 1 << QList<int>{1, 3, 5, 7, 9, 11, 13};
  }
  void wholeFieldLineSpacing() {
    QFETCH(int, gridStep);
    QFETCH(QList<int>, lines);
    PlotTestHost host;
    LoadRectGrid(14, 3, 0, 13, 0, 2);
    OpenScalarEntry([](int, int) { return 1.0; });
    Host().setTrackBarPosition(TrackBar::XGridStep, gridStep);
    const QImage image = Render(Kind::All);
    const int row = GridPixel(0, 1).y();
    for (int i = 1; i <= 14; ++i) {
      const bool red = PixelAt(image, QPoint(GridPixel(i - 1, 0).x(), row)) == kRed;
      QVERIFY2(red == lines.contains(i), qPrintable(QStringLiteral("i line %1").arg(i)));
    }
  }

  // The node holding the largest value is displaced by c · Lf · differ_max: c = 0.1 for the
  // Column kind, 0.04 for the Row and whole-field kinds; +x for i lines, +y for j lines.
  void displacementOfTheLargestValue_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("lengthFactor");
    QTest::addColumn<QPointF>("shift");
    QTest::newRow("column, Lf 5") << Kind::Column << 5 << QPointF(5, 0);
    QTest::newRow("column, Lf 2") << Kind::Column << 2 << QPointF(2, 0);
    QTest::newRow("row, Lf 5") << Kind::Row << 5 << QPointF(0, 2);
    QTest::newRow("whole field, Lf 5") << Kind::All << 5 << QPointF(2, 0);
  }
  void displacementOfTheLargestValue() {
    QFETCH(Kind, kind);
    QFETCH(int, lengthFactor);
    QFETCH(QPointF, shift);
    PlotTestHost host;
    LoadRectGrid(11, 11, 0, 10, 0, 10);  // differ_max = 10
    ViewInfo &entry =
        OpenScalarEntry([](int fi, int fj) { return fi == 4 && fj == 4 ? 1.0 : 0.0; });
    entry.XPos = 5;
    entry.YPos = 5;
    Host().setTrackBarPosition(TrackBar::VectorLength, lengthFactor);
    Host().setTrackBarPosition(TrackBar::XGridStep, 3);  // whole field: lines 1, 5, 9
    const QImage image = Render(kind);
    QCOMPARE(PixelAt(image, GridPixel(4 + shift.x(), 4 + shift.y())), kBlack);
  }

  // A field whose largest value is 0 gives the offset profiles no scale; a Detail chart of
  // no vertical extent neither.
  void fieldsWithoutScaleFail_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<double>("top");
    QTest::addColumn<double>("rest");
    QTest::addColumn<bool>("autoScale");
    QTest::addColumn<bool>("fails");
    QTest::newRow("whole field, Smax 0") << Kind::All << 0.0 << -1.0 << false << true;
    QTest::newRow("column, Smax 0") << Kind::Column << 0.0 << -1.0 << false << true;
    QTest::newRow("row, Smax 0") << Kind::Row << 0.0 << -1.0 << false << true;
    QTest::newRow("detail, zero field") << Kind::Detail << 0.0 << 0.0 << false << true;
    QTest::newRow("detail, constant field, auto scale")
        << Kind::Detail << 3.0 << 3.0 << true << true;
    QTest::newRow("detail, constant field") << Kind::Detail << 3.0 << 3.0 << false << false;
    QTest::newRow("detail, largest value 0") << Kind::Detail << 0.0 << -1.0 << false << false;
  }
  void fieldsWithoutScaleFail() {
    QFETCH(Kind, kind);
    QFETCH(double, top);
    QFETCH(double, rest);
    QFETCH(bool, autoScale);
    QFETCH(bool, fails);
    PlotTestHost host;
    ViewInfo &entry = OpenColumnValues({rest, rest, top, rest, rest, rest});
    entry.Auto_Scale = autoScale;
    bool failed = false;
    try {
      Render(kind);
    } catch (const ArithmeticError &) {
      failed = true;
    }
    QCOMPARE(failed, fails);
    if (!host.progress.isEmpty()) QVERIFY(host.progress.last().startsWith(QStringLiteral("0/")));
  }

  // Zero line and ticks of the Detail chart. All values positive: the zero line on the
  // bottom row, upper ticks cutting the span to the top into 9 parts, the lower ticks all
  // on the bottom row. Mixed signs: the zero line between, both sets. All negative: the
  // zero line on the top row, lower ticks only. Automatic scale: zero line on the bottom
  // row, upper ticks only.
  void detailZeroLineAndTicks_data() {
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<bool>("autoScale");
    QTest::addColumn<int>("zeroPlace");  // -1 bottom row, 0 between, 1 top row
    QTest::addColumn<int>("ticksAbove");
    QTest::addColumn<int>("ticksBelow");
    QTest::newRow("positive") << QList<double>{1, 2, 3, 4, 3, 2} << false << -1 << 9 << 0;
    QTest::newRow("mixed") << QList<double>{-2, -1, 0.5, 3, 1, 2} << false << 0 << 9 << 10;
    QTest::newRow("negative") << QList<double>{-1, -2, -3, -4, -3, -2} << false << 1 << 0 << 10;
    QTest::newRow("auto, mixed") << QList<double>{-2, -1, 0.5, 3, 1, 2} << true << -1 << 9 << 0;
  }
  void detailZeroLineAndTicks() {
    QFETCH(QList<double>, values);
    QFETCH(bool, autoScale);
    QFETCH(int, zeroPlace);
    QFETCH(int, ticksAbove);
    QFETCH(int, ticksBelow);
    PlotTestHost host;
    ViewInfo &entry = OpenColumnValues(values);
    entry.Auto_Scale = autoScale;
    entry.Y_Scale = true;
    entry.length = 25;  // the extent fills the chart
    const QImage image = Render(Kind::Detail);
    const int bottom = map_offset_y, top = image.height() - map_offset_y;
    const int q = map_offset_x / 8;

    const QList<int> zeroRows = RowsOfColour(image, map_offset_x - 2, kBlue);
    QCOMPARE(zeroRows.size(), 1);
    const int zero = zeroRows.first();
    if (zeroPlace < 0) QCOMPARE(zero, bottom);
    if (zeroPlace > 0) QCOMPARE(zero, top);
    if (zeroPlace == 0) QVERIFY(zero > top && zero < bottom);

    const QList<int> tickRows = RowsOfColour(image, map_offset_x - 4 * q, kBlue);
    QCOMPARE(tickRows, RowsOfColour(image, image.width() - 4 * q, kBlue));
    QVERIFY(tickRows.contains(zero));
    int above = 0, below = 0;
    for (int row : tickRows) {
      QVERIFY(row >= top && row <= bottom);
      if (row < zero) ++above;
      if (row > zero) ++below;
    }
    QCOMPARE(above, ticksAbove);
    QCOMPARE(below, ticksBelow);
    if (ticksAbove > 0) QCOMPARE(tickRows.first(), top);
    if (ticksBelow > 0) QCOMPARE(tickRows.last(), bottom);
    // On each side of the zero row the parts differ by at most one pixel.
    for (const bool upper : {true, false}) {
      QList<int> gaps;
      for (int k = 1; k < tickRows.size(); ++k)
        if (upper ? tickRows[k] <= zero : tickRows[k - 1] >= zero)
          gaps << tickRows[k] - tickRows[k - 1];
      if (gaps.isEmpty()) continue;
      const auto [low, high] = std::minmax_element(gaps.begin(), gaps.end());
      QVERIFY2(*high - *low <= 1, qPrintable(QStringLiteral("uneven ticks %1").arg([&] {
        QStringList t;
        for (int r : tickRows) t << QString::number(r);
        return t.join(' ');
      }())));
    }
  }

  // With the scale shown the bitmap grows by a twentieth.
  void scaleExtendsTheBitmap() {
    PlotTestHost host;
    ViewInfo &entry = OpenColumnValues({1, 2, 3, 4, 3, 2});
    entry.Y_Scale = true;
    const QImage image = Render(Kind::Detail);
    QCOMPARE(image.size(), QSize(500, 525));
    QCOMPARE(host.fits.last(), QSize(500, 525));
  }

  // Point marks: a masked red circle at every node, and a second, larger one at every node
  // holding the largest value of the range.
  void pointMarksCircleEveryMaximum() {
    PlotTestHost host;
    ViewInfo &entry = OpenColumnValues({1, 3, 1, 3, 1, 2});
    entry.Detail_Point = true;
    entry.length = 25;
    const QImage image = Render(Kind::Detail);
    const double v = (2.0 * map_offset_y - image.height()) / 3.0;  // axis 0 .. 3
    for (int j = 1; j <= 6; ++j) {
      const double s = ScalarData[1].S[1][j];
      const int u = qRound(grid_y[1][j] * map_scale_xy) + map_offset_x;
      const int w = map_offset_y - qRound(s * v);
      QVERIFY(AnyColour(image, kRed, u - 4, w - 4, u + 4, w + 4));
      const bool large = AnyColour(image, kRed, u - 2, w - 5, u + 2, w - 4);
      QVERIFY2(large == (s == 3), qPrintable(QStringLiteral("node %1").arg(j)));
      // The larger circle, masked, leaves the smaller one inside it as it was.
      if (large) QVERIFY(AnyColour(image, kRed, u - 1, w - 3, u + 1, w - 3));
    }
  }

  // Drawing a marker twice gives the picture back.
  void markerTwiceRestoresThePicture_data() {
    QTest::addColumn<Kind>("kind");
    QTest::newRow("row marker over a column profile") << Kind::Column;
    QTest::newRow("column marker over a row profile") << Kind::Row;
    QTest::newRow("detail marker") << Kind::Detail;
  }
  void markerTwiceRestoresThePicture() {
    QFETCH(Kind, kind);
    PlotTestHost host;
    ViewInfo &entry = OpenWavyField(false);
    entry.XPos = 4;
    entry.YPos = 3;
    QImage image;
    Canvas canvas(image);
    ClearPlot(canvas);
    ComputeFrame(image);
    Draw(kind, canvas);
    const QImage before = image.copy();
    const auto toggle = [&] {
      if (kind == Kind::Column) ToggleRowMarker(canvas);
      if (kind == Kind::Row) ToggleColumnMarker(canvas);
      if (kind == Kind::Detail) ToggleDetailMarker(canvas);
    };
    toggle();
    QVERIFY(image != before);
    QVERIFY(AnyColour(image, 0xFF3F3F3Fu, 0, 0, image.width() - 1, image.height() - 1));
    toggle();
    QVERIFY(image == before);
  }

  // The readouts in Edit1..Edit7.
  void readouts_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("otherAxis");
    QTest::addColumn<QStringList>("texts");
    const QStringList profile{
        "i=2",          "j=1",           "grid_x=2.0000000", "grid_y=1.0000000",
        "Vx=0.2500000", "Vy=-0.5000000", "S=-2.0000000"};
    QTest::newRow("column") << Kind::Column << false << profile;
    QTest::newRow("row, marker") << Kind::Row << true << profile;
    QTest::newRow("detail") << Kind::Detail << false
                            << QStringList{"i=2",           "j=1",
                                           "縦大0.0000000", "縦小-3.5000000",
                                           "S大-0.5000000", "S小-3.5000000",
                                           "S=-2.0000000"};
    QTest::newRow("detail, marker") << Kind::Detail << true << QStringList{"i=2",
                                                                           "j=1",
                                                                           "軸大=0.0000000",
                                                                           "軸小=-3.5000000",
                                                                           "S大=-0.5000000",
                                                                           "S小-3.5000000",
                                                                           "S=-2.0000000"};
  }
  void readouts() {
    QFETCH(Kind, kind);
    QFETCH(bool, otherAxis);
    QFETCH(QStringList, texts);
    PlotTestHost host;
    LoadRectGrid(4, 3, 0, 3, 0, 2);
    // All negative, from -0.5 at i = 1 to -3.5 at node (4, 3); -2 at node (3, 2).
    ViewInfo &entry =
        OpenScalarEntry([](int fi, int fj) { return -0.5 - 0.25 * fi * fj - 0.5 * fi; });
    entry.XPos = 3;
    entry.YPos = 2;
    entry.Y_Axis = otherAxis;
    vector_slot_count = 1;
    VectorData[1].Vx[3][2] = 0.25;
    VectorData[1].Vy[3][2] = -0.5;
    Render(kind);
    QCOMPARE(StatusTexts(), texts);
  }

  void progressEndsAtZero_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("full");
    QTest::newRow("whole field") << Kind::All << "4/7";  // lines 1, 3, 5, 7
    QTest::newRow("column") << Kind::Column << "6/6";
    QTest::newRow("row") << Kind::Row << "8/8";
    QTest::newRow("detail") << Kind::Detail << "6/6";
  }
  void progressEndsAtZero() {
    QFETCH(Kind, kind);
    QFETCH(QString, full);
    PlotTestHost host;
    OpenWavyField(false);
    Render(kind);
    QVERIFY2(host.progress.contains(full), qPrintable(host.progress.join(' ')));
    QVERIFY(host.progress.last().startsWith(QStringLiteral("0/")));
  }
};

QTEST_MAIN(TestProfile)
#include "test_profile.moc"
