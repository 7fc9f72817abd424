// A plot bitmap that cannot be made: an aspect ratio typed into the ratio dialog can ask for a
// picture of billions of pixels. The drawing stops with a report instead of
// leaving an empty window without a word or taking all of the machine's memory.
#include <QtTest>

#include "platform/errors.h"
#include "plot/frame.h"
#include "plot_fixtures.h"

class TestFrameBitmapLimit : public QObject {
  Q_OBJECT

 private slots:
  void unmakeableFrame_data() {
    QTest::addColumn<int>("magni");
    QTest::addColumn<double>("ratio");
    QTest::newRow("too high at 800 %") << 800 << 100.0;
    QTest::newRow("beyond any bitmap") << 800 << 1000.0;
  }
  void unmakeableFrame() {
    QFETCH(int, magni);
    QFETCH(double, ratio);
    PlotTestHost host;
    LoadRectGrid(3, 3, 0.0, 1.0, 0.0, 1.0);
    ViewInfo &entry = OpenTestEntry(FileType::Grid);
    entry.ratio_set = true;
    entry.ratio = ratio;
    host.setTrackBarPosition(TrackBar::Magnification, magni);
    QImage image;
    QVERIFY_THROWS_EXCEPTION(PlatformError, ComputeFrame(image));
    QVERIFY(image.isNull());
  }

  // The colour bar's taller picture is refused in the same way.
  void unmakeableColourBar() {
    PlotTestHost host;
    // 500 × 450000 one-bit pixels are small; 1.2 times as high in full colour is not.
    QImage image(500, 450000, QImage::Format_Mono);
    QVERIFY(!image.isNull());
    Canvas canvas(image);
    QVERIFY_THROWS_EXCEPTION(PlatformError, StartColourBar(canvas, 10, [](int k) { return k; }));
  }
};

QTEST_MAIN(TestFrameBitmapLimit)
#include "test_frame_bitmap_limit.moc"
