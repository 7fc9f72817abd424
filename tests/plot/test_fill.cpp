// Colour fill: the division index of a value, cell colours from the first corner, the grey
// variant, the bar of n + 1 cells and its place, the end values, the video-mode rule, closed
// strips, and the error of a scale without extent.
#include <QRandomGenerator>
#include <QtTest>

#include "golden.h"
#include "platform/errors.h"
#include "platform/numbers.h"
#include "plot/colour_ramp.h"
#include "plot/fill_plot.h"
#include "plot/scalar_common.h"
#include "scalar_fixture.h"

namespace {

constexpr QRgb kWhite = 0xFFFFFFFFu;
constexpr QRgb kBlack = 0xFF000000u;

QRgb Ramp(RampKind kind, int k) { return ColourRamp(kind)[static_cast<size_t>(k)] | 0xFF000000u; }

// A 3 × 3 grid over [0, 2]²: the minimum 0 at node (1, 1), the maximum 10 at node (2, 2), 5
// elsewhere. Cell (i, j) has its centre at (i - 0.5, j - 0.5).
ViewInfo &OpenCornerField() {
  LoadRectGrid(3, 3, 0, 2, 0, 2);
  return OpenScalarEntry([](int fi, int fj) {
    if (fi == 0 && fj == 0) return 0.0;
    if (fi == 1 && fj == 1) return 10.0;
    return 5.0;
  });
}

QRgb CellColour(const QImage &image, int i, int j) {
  return PixelAt(image, GridPixel(i - 0.5, j - 0.5));
}

QImage RenderFill() {
  return RenderPlot([](Canvas &canvas) { DrawColourFill(canvas); });
}

QImage RenderVideoFill() {
  video_mode = true;
  QImage image;
  Canvas canvas(image);
  ClearPlot(canvas);
  ComputeVideoFrame(image);
  DrawColourFill(canvas);
  video_mode = false;
  return image;
}

}  // namespace

class TestFill : public QObject {
  Q_OBJECT

 private slots:
  // Texts in the plot font the program uses.
  void initTestCase() { RegisterFontSubstitutions(); }

  void cleanup() { video_mode = false; }

  // The division of a value: Trunc(((s - Smin) / (Smax - Smin)) · 255 / (255 / n)); values
  // outside the scale get the nearest end division.
  void colourIndex_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<int>("divisions");
    QTest::addColumn<int>("index");
    QTest::newRow("minimum") << 0.0 << 0.0 << 10.0 << 255 << 0;
    QTest::newRow("maximum") << 10.0 << 0.0 << 10.0 << 255 << 255;
    QTest::newRow("middle of 255") << 5.0 << 0.0 << 10.0 << 255 << 127;
    QTest::newRow("middle of 10") << 5.0 << 0.0 << 10.0 << 10 << 5;
    QTest::newRow("just below a division") << 2.9999 << 0.0 << 10.0 << 10 << 2;
    QTest::newRow("negative scale") << -7.5 << -10.0 << -5.0 << 10 << 5;
    QTest::newRow("below a raised minimum") << -3.0 << 0.0 << 10.0 << 10 << 0;
    QTest::newRow("above a lowered maximum") << 30.0 << 0.0 << 10.0 << 10 << 10;
    QTest::newRow("far above a narrow scale") << 1.0e38 << 0.0 << 1.0e-30 << 255 << 255;
    QTest::newRow("far below a narrow scale") << -1.0e38 << 0.0 << 1.0e-30 << 255 << 0;
  }
  void colourIndex() {
    QFETCH(double, value);
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(int, divisions);
    QFETCH(int, index);
    QCOMPARE(FillColourIndex(value, low, high, divisions, 255.0 / divisions), index);
  }

  // Cells filled in one run with one painter come out pixel for pixel as the canvas fills
  // each polygon on its own: sheared, folded, degenerate and partly outside cells, in colours
  // that change from cell to cell or stay.
  void cellPainterMatchesTheCanvas() {
    QImage each(120, 90, QImage::Format_RGB32), batched(120, 90, QImage::Format_RGB32);
    each.fill(kWhite);
    batched.fill(kWhite);
    Canvas single(each), batch(batched);
    for (Canvas *canvas : {&single, &batch}) {
      canvas->setPalette(ColourRamp(RampKind::Colour));
      canvas->setPenWidth(0);
      canvas->setBrushStyle(BrushStyle::Solid);
    }
    QRandomGenerator random(1234);
    const auto corner = [&] { return QPoint(random.bounded(-20, 140), random.bounded(-20, 110)); };
    {
      scalar::CellPainter cells(batch);
      for (int n = 0; n < 400; ++n) {
        QPoint corners[4] = {corner(), corner(), corner(), corner()};
        if (n % 7 == 0) corners[2] = corners[1];
        if (n % 11 == 0) corners[3] = corners[0] + QPoint(1, 0);
        const int index = n % 5 == 0 ? 3 : random.bounded(256);
        single.setPenIndex(index);
        single.setBrushIndex(index);
        single.polygon(QVector<QPoint>{corners[0], corners[1], corners[2], corners[3]});
        batch.setPenIndex(index);
        batch.setBrushIndex(index);
        cells.fill(corners);
      }
    }
    QVERIFY(each == batched);
    QVERIFY(CountColour(each, kWhite) < each.width() * each.height());
  }

  void colourIndexWithoutExtentFails() {
    QVERIFY_THROWS_EXCEPTION(ArithmeticError, FillColourIndex(1.0, 1.0, 1.0, 255, 1.0));
  }

  void goldenPictures_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("grey");
    QTest::addColumn<int>("divisions");
    QTest::addColumn<int>("magni");
    QTest::addColumn<bool>("video");
    QTest::newRow("colour") << "fill_colour" << false << 255 << 100 << false;
    QTest::newRow("grey") << "fill_grey" << true << 255 << 100 << false;
    QTest::newRow("10 divisions") << "fill_n10" << false << 10 << 100 << false;
    QTest::newRow("200 %") << "fill_200" << false << 255 << 200 << false;
    QTest::newRow("video") << "fill_video" << false << 255 << 100 << true;
  }
  void goldenPictures() {
    QFETCH(QString, name);
    QFETCH(bool, grey);
    QFETCH(int, divisions);
    QFETCH(int, magni);
    QFETCH(bool, video);
    PlotTestHost host;
    ViewInfo &entry = OpenSaddleField();
    entry.Beta_Gray = grey;
    entry.SB_divided = divisions;
    Host().setTrackBarPosition(TrackBar::Magnification, magni);
    NAMI_COMPARE_GOLDEN(video ? RenderVideoFill() : RenderFill(), name);
  }

  // The colour of a cell is that of the value at its first corner: the cell of the minimum is
  // pure blue (black in grey), the cell whose first corner holds the maximum pure red (white).
  void cellColourFromFirstCorner_data() {
    QTest::addColumn<bool>("grey");
    QTest::addColumn<QRgb>("minimumCell");
    QTest::addColumn<QRgb>("maximumCell");
    QTest::addColumn<QRgb>("middleCell");
    QTest::newRow("colour") << false << QRgb(0xFF0000FFu) << QRgb(0xFFFF0000u)
                            << Ramp(RampKind::Colour, 127);
    QTest::newRow("grey") << true << kBlack << kWhite << QRgb(0xFF7F7F7Fu);
  }
  void cellColourFromFirstCorner() {
    QFETCH(bool, grey);
    QFETCH(QRgb, minimumCell);
    QFETCH(QRgb, maximumCell);
    QFETCH(QRgb, middleCell);
    PlotTestHost host;
    ViewInfo &entry = OpenCornerField();
    entry.Beta_Gray = grey;
    const QImage image = RenderFill();
    QCOMPARE(CellColour(image, 1, 1), minimumCell);
    QCOMPARE(CellColour(image, 2, 2), maximumCell);
    QCOMPARE(CellColour(image, 2, 1), middleCell);
    QCOMPARE(CellColour(image, 1, 2), middleCell);
  }

  // With n = 10 the bar shows 11 cells in the first 11 ramp entries, and the plot uses only
  // those colours.
  void tenDivisionsUseTheFirstElevenEntries() {
    PlotTestHost host;
    ViewInfo &entry = OpenSaddleField();
    entry.SB_divided = 10;
    const QImage image = RenderFill();
    const int W = image.width(), H = image.height();
    const int barRow = (qRound(H * 0.85) + qRound(H * 0.9)) / 2;
    const double cell = W * 0.9 / 10;
    for (int k = 0; k <= 10; ++k) {
      const int x = qRound(W * 0.05 + cell * k) + 2;
      if (x < W) QCOMPARE(PixelAt(image, QPoint(x, barRow)), Ramp(RampKind::Colour, k));
    }
    QSet<QRgb> allowed{kWhite};
    for (int k = 0; k <= 10; ++k) allowed.insert(Ramp(RampKind::Colour, k));
    QSet<QRgb> used;
    for (int y = 0; y < qRound(H * 0.85); ++y)
      for (int x = 0; x < W; ++x) {
        const QRgb c = PixelAt(image, QPoint(x, y));
        QVERIFY2(allowed.contains(c),
                 qPrintable(QStringLiteral("colour %1 at (%2, %3)").arg(c, 8, 16).arg(x).arg(y)));
        used.insert(c);
      }
    QVERIFY(used.size() > 5);
  }

  // The bitmap grows to 1.2 times the frame's height and the bar fills the rows from 85 % to
  // 90 % of the new height; in video mode the picture stays 640 × 480.
  void barPlace_data() {
    QTest::addColumn<bool>("video");
    QTest::newRow("normal") << false;
    QTest::newRow("video") << true;
  }
  void barPlace() {
    QFETCH(bool, video);
    PlotTestHost host;
    OpenCornerField();
    const QImage image = video ? RenderVideoFill() : RenderFill();
    const QSize frame = video ? QSize(640, 480) : QSize(500, 500);
    const int H = video ? 480 : qRound(frame.height() * 1.2);
    QCOMPARE(image.size(), QSize(frame.width(), H));
    const int x = qRound(image.width() * 0.05) + 1;
    const int top = qRound(H * 0.85), bottom = qRound(H * 0.9);
    QCOMPARE(PixelAt(image, QPoint(x, top)), QRgb(0xFF0000FFu));
    QCOMPARE(PixelAt(image, QPoint(x, bottom - 1)), QRgb(0xFF0000FFu));
    if (!video) {
      QCOMPARE(PixelAt(image, QPoint(x, top - 1)), kWhite);
      QCOMPARE(PixelAt(image, QPoint(x, bottom)), kWhite);
    }
  }

  // The end values in "0.0000000", their top-left corners at (5 %, 92 %) and (85 %, 92 %) of
  // the extended bitmap, in the plot font of 6 points per 100 % of magnification.
  void endValues_data() {
    QTest::addColumn<int>("magni");
    QTest::addColumn<int>("points");
    QTest::newRow("100 %") << 100 << 6;
    QTest::newRow("200 %") << 200 << 12;
  }
  void endValues() {
    QFETCH(int, magni);
    QFETCH(int, points);
    PlotTestHost host;
    LoadRectGrid(3, 3, 0, 2, 0, 2);
    OpenScalarEntry([](int fi, int fj) { return fi * 0.625 - fj * 1.875; });  // -3.75 .. 1.25
    Host().setTrackBarPosition(TrackBar::Magnification, magni);
    const QImage image = RenderFill();
    const int W = image.width(), H = image.height();

    // The texts alone, drawn on white in the expected font at the expected places.
    QImage expected(image.size(), QImage::Format_RGB32);
    expected.fill(kWhite);
    Canvas canvas(expected);
    canvas.setFont(PlotFont(points));
    canvas.textOut(qRound(W * 0.05), qRound(H * 0.92), QStringLiteral("-3.7500000"));
    canvas.textOut(qRound(W * 0.85), qRound(H * 0.92), QStringLiteral("1.2500000"));
    const int firstRow = qRound(H * 0.9);
    QVERIFY(AnyInk(expected, 0, firstRow, W - 1, H - 1));
    for (int y = firstRow; y < H; ++y)
      for (int x = 0; x < W; ++x)
        QCOMPARE(PixelAt(image, QPoint(x, y)), PixelAt(expected, QPoint(x, y)));
  }

  // Smax = Smin: the division fails after the bar and the end values are drawn.
  void scaleWithoutExtentFailsAfterTheBar() {
    PlotTestHost host;
    LoadRectGrid(3, 3, 0, 2, 0, 2);
    OpenScalarEntry([](int, int) { return 4.0; });
    QImage image;
    Canvas canvas(image);
    ClearPlot(canvas);
    ComputeFrame(image);
    QVERIFY_THROWS_EXCEPTION(ArithmeticError, DrawColourFill(canvas));
    const int H = image.height();
    QCOMPARE(H, 600);
    QCOMPARE(PixelAt(image, QPoint(qRound(image.width() * 0.05) + 1, qRound(H * 0.87))),
             QRgb(0xFF0000FFu));
    QVERIFY(AnyInk(image, 0, qRound(H * 0.92), image.width() - 1, H - 1));
    QVERIFY(!AnyInk(image, 0, 0, image.width() - 1, qRound(H * 0.84)));
    QCOMPARE(host.progress.last(), QStringLiteral("0/2"));
  }

  // Bounds narrowed by the user: cells below the scale take the first colour, cells above it
  // the last colour of the divisions.
  void narrowedBoundsClampToEndColours_data() {
    QTest::addColumn<int>("divisions");
    QTest::newRow("255") << 255;
    QTest::newRow("10") << 10;
  }
  void narrowedBoundsClampToEndColours() {
    QFETCH(int, divisions);
    PlotTestHost host;
    ViewInfo &entry = OpenCornerField();
    entry.SB_divided = divisions;
    entry.min_changed = true;
    entry.Scalar_min = 6;
    entry.max_changed = true;
    entry.Scalar_max = 8;
    const QImage image = RenderFill();
    QCOMPARE(CellColour(image, 1, 1), Ramp(RampKind::Colour, 0));          // 0, below
    QCOMPARE(CellColour(image, 2, 1), Ramp(RampKind::Colour, 0));          // 5, below
    QCOMPARE(CellColour(image, 2, 2), Ramp(RampKind::Colour, divisions));  // 10, above
  }

  void closedStripCells_data() {
    QTest::addColumn<bool>("showClosed");
    QTest::newRow("hidden") << false;
    QTest::newRow("shown") << true;
  }
  void closedStripCells() {
    QFETCH(bool, showClosed);
    PlotTestHost host;
    OpenCornerField();
    grid_j_closed[2] = true;
    closed_grid_show = showClosed;
    const QImage image = RenderFill();
    QCOMPARE(CellColour(image, 1, 1), QRgb(0xFF0000FFu));
    QCOMPARE(CellColour(image, 2, 2), showClosed ? QRgb(0xFFFF0000u) : kWhite);
    QCOMPARE(CellColour(image, 1, 2), showClosed ? Ramp(RampKind::Colour, 127) : kWhite);
  }

  // One progress step per row of cells, up to cur_y_end - 1, and back to 0.
  void progressEndsAtZero() {
    PlotTestHost host;
    OpenSaddleField();
    RenderFill();
    QVERIFY(host.progress.contains(QStringLiteral("5/5")));
    QCOMPARE(host.progress.last(), QStringLiteral("0/5"));
  }
};

QTEST_MAIN(TestFill)
#include "test_fill.moc"
