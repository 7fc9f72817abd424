// The one redraw entry: which plots each entry draws and in which order, as the picture shows
// it, and the frame's size and the window's fit on the main window.
#include <QScrollArea>
#include <QScrollBar>

#include "main/redraw.h"
#include "main_window_fixture.h"
#include "platform/trackbarex.h"
#include "test_viewstate_fixture.h"

using namespace fixture;

namespace {

constexpr QRgb kWhite = 0xFFFFFFFFu;
constexpr QRgb kBlack = 0xFF000000u;
constexpr QRgb kGridGrey = 0xFFC0C0C0u;

int count(const QImage &image, QRgb colour) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == colour;
  return n;
}

// Whether the outline of the whole square range (3 pixels wide, centred on row 475 and
// column 25) is there: its lower left corner lies at pixel (25, 475).
bool outlineDrawn(const QImage &image) {
  return image.valid(25, 475) && image.pixel(25, 475) == kBlack && image.pixel(250, 475) == kBlack;
}

}  // namespace

class TestRedraw : public QObject {
  Q_OBJECT

  TNami_Main_Form *main_ = nullptr;

 private slots:
  void initTestCase() {
    main_ = ShowMainWindow();
    QVERIFY(main_);
  }
  void cleanupTestCase() { CloseMainWindow(main_); }
  void init() {
    loadSquareProject();
    video_mode = false;
    main_->MagnificationBar->setValue(100);
  }

  // What the redraw draws for each entry, told by the picture: its height (each colour bar
  // makes it 1.2 times as high), the outline of the range and the grid's grey.
  void decisionTable_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("view");
    QTest::addColumn<QStringList>("flags");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("outline");
    QTest::addColumn<bool>("grey");

    const int contour = int(ScalarViewType::Contour), fill = int(ScalarViewType::Fill);
    QTest::newRow("grid") << "grid" << contour << QStringList{} << 500 << true << true;
    QTest::newRow("vector arrows") << "vector" << contour << QStringList{} << 500 << true << false;
    QTest::newRow("vector arrows, grid over them")
        << "vector" << contour << QStringList{"show_grid"} << 500 << true << true;
    QTest::newRow("contour lines") << "scalar" << contour << QStringList{} << 500 << true << false;
    QTest::newRow("coloured contour lines")
        << "scalar" << contour << QStringList{"Color"} << 600 << true << false;
    // The fill starts a new picture after the outline; the black contour lines follow.
    QTest::newRow("contour lines over the fill")
        << "scalar" << contour << QStringList{"Cntr_Overlap"} << 600 << false << false;
    QTest::newRow("coloured contour lines over the fill")
        << "scalar" << contour << QStringList{"Cntr_Overlap", "Color"} << 720 << false << false;
    QTest::newRow("colour fill") << "scalar" << fill << QStringList{} << 600 << true << false;
    QTest::newRow("colour fill, coloured lines over it")
        << "scalar" << fill << QStringList{"Cntr_Overlap", "Color"} << 720 << false << false;
    QTest::newRow("K-e profiles") << "scalar" << int(ScalarViewType::KEpsilon) << QStringList{}
                                  << 500 << true << false;
    QTest::newRow("row profile") << "scalar" << int(ScalarViewType::Row) << QStringList{} << 500
                                 << true << false;
    QTest::newRow("detail profile without outline")
        << "scalar" << int(ScalarViewType::Detail) << QStringList{} << 500 << false << false;
    QTest::newRow("freed entry draws nothing but the outline")
        << "freed" << contour << QStringList{} << 500 << true << false;
  }
  void decisionTable() {
    QFETCH(QString, file);
    QFETCH(int, view);
    QFETCH(QStringList, flags);
    QFETCH(int, height);
    QFETCH(bool, outline);
    QFETCH(bool, grey);

    if (file == "grid") OpenGridWindow(Grid_File_Name);
    if (file == "vector") OpenVectorWindow(Vector_File_Name[1]);
    if (file == "scalar" || file == "freed") OpenScalarWindow(Scalar_File_Name[1]);
    TNami_Sub_Form *form = ActivePlotWindow();
    ViewInfo &v = activeEntry();
    if (file == "freed") v.FileType = FileType::Freed;
    v.ScalarViewType = ScalarViewType(view);
    v.Color = flags.contains("Color");
    v.Cntr_Overlap = flags.contains("Cntr_Overlap");
    v.show_grid = flags.contains("show_grid");

    QVERIFY(RedrawActive());
    const QImage &picture = form->Image1->picture();
    QCOMPARE(picture.size(), QSize(500, height));
    QCOMPARE(form->Image1->size(), picture.size());
    QCOMPARE(outlineDrawn(picture), outline);
    QCOMPARE(count(picture, kGridGrey) > 0, grey);
    QCOMPARE(Host().memoLines(Memo::Memo1).value(0),
             QStringLiteral("active=%1").arg(current_active_window));
  }

  // Arrows drawn over a scalar plot: the overlay adds ink to the contour picture.
  void vectorOverlay() {
    OpenVectorWindow(Vector_File_Name[1]);
    OpenScalarWindow(Scalar_File_Name[1]);
    TNami_Sub_Form *form = ActivePlotWindow();
    const int plain = count(form->Image1->picture(), kWhite);
    activeEntry().Vector_Overlap = true;
    QVERIFY(RedrawActive());
    QVERIFY(count(form->Image1->picture(), kWhite) < plain);
    // In a profile view the overlay is not drawn.
    activeEntry().ScalarViewType = ScalarViewType::Row;
    QVERIFY(RedrawActive());
    const QImage withFlag = form->Image1->picture();
    activeEntry().Vector_Overlap = false;
    QVERIFY(RedrawActive());
    QCOMPARE(form->Image1->picture(), withFlag);
  }

  // The frame's size: 500 pixels wide per 100 %, the height by the ratio; the window takes the
  // picture's size where the main window has room and scrolls otherwise.
  void frameAndWindowFit() {
    OpenGridWindow(Grid_File_Name);
    TNami_Sub_Form *form = ActivePlotWindow();
    QCoreApplication::processEvents();
    QCOMPARE(form->clientSize(), QSize(500, 500));
    QCOMPARE(form->ScrollBox->horizontalScrollBar()->maximum(), 0);

    activeEntry().magni = 800;
    main_->MagnificationBar->setValue(800);
    QVERIFY(RedrawActive());
    QCOMPARE(form->Image1->picture().size(), QSize(4000, 4000));
    QVERIFY(form->clientSize().width() < 1200);
    QVERIFY(form->ScrollBox->horizontalScrollBar()->maximum() > 0);
    QCOMPARE(form->ScrollBox->horizontalScrollBar()->singleStep(), 50);
    QCOMPARE(form->ScrollBox->verticalScrollBar()->singleStep(), 50);

    main_->MagnificationBar->setValue(100);
    activeEntry().ratio_set = true;
    activeEntry().ratio = 2;
    QVERIFY(RedrawActive());
    QCOMPARE(form->Image1->picture().size(), QSize(500, 1000));
    QCOMPARE(map_scale_y, 2 * map_scale_x);
  }

  // Video mode: always 640 × 480, whatever the magnification and the ratio.
  void videoMode() {
    OpenGridWindow(Grid_File_Name);
    TNami_Sub_Form *form = ActivePlotWindow();
    video_mode = true;
    main_->MagnificationBar->setValue(300);
    activeEntry().ratio_set = true;
    activeEntry().ratio = 2;
    QVERIFY(RedrawActive());
    QCOMPARE(form->Image1->picture().size(), QSize(640, 480));
    QCOMPARE(activeEntry().ratio, 2.0);
    video_mode = false;
  }

  // After an arithmetic error the picture keeps what was drawn; the entry is unchanged.
  void arithmeticErrorKeepsEntry() {
    loadSquareProject("line.grd");
    MessageRecorder messages;
    OpenGridWindow(Grid_File_Name);
    const ViewInfo before = activeEntry();
    messages.clear();
    QVERIFY(!RedrawActive());
    QCOMPARE(messages.texts(), QStringList{QString::fromUtf8(kRedrawArithmeticWarning)});
    QCOMPARE(messages.messages().front().icon, MessageIcon::Warning);
    QCOMPARE(activeEntry().x_start, before.x_start);
    QCOMPARE(activeEntry().magni, before.magni);
  }
};

QTEST_MAIN(TestRedraw)
#include "test_redraw.moc"
