// Overlays of a scalar window through the one redraw of the plot window: contour lines over the
// colour fill (black, or coloured, which starts a new picture and leaves only the lines and
// their bar), vector arrows over scalar plots, the grid over anything.
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

#include "data/readers.h"
#include "data/tables.h"
#include "golden.h"
#include "main/mainform.h"
#include "main/redraw.h"
#include "main/viewstate.h"
#include "main_window_fixture.h"
#include "platform/messages.h"
#include "plot/frame.h"
#include "view/subform.h"

namespace {

constexpr QRgb kWhite = 0xFFFFFFFFu;
constexpr QRgb kBlack = 0xFF000000u;

constexpr int kNi = 7, kNj = 6;

// A sheared 7 × 6 grid, a saddle-shaped pressure of both signs and a swirling velocity, written
// as the solver writes its files: i outer, j inner, one node per line.
void WriteCalculation(const QString &folder) {
  const auto write = [&](const char *name, const std::function<QString(int, int)> &line) {
    QFile file(folder + QLatin1Char('/') + QLatin1String(name));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Text));
    QTextStream out(&file);
    out << "0 " << kNi - 1 << " 0 " << kNj - 1 << "\n";
    for (int fi = 0; fi < kNi; ++fi)
      for (int fj = 0; fj < kNj; ++fj) out << line(fi, fj) << "\n";
  };
  write("overlay.grd",
        [](int fi, int fj) { return QStringLiteral("%1 %2").arg(fi + 0.3 * fj).arg(0.8 * fj); });
  write("overlay.p", [](int fi, int fj) {
    return QString::number((fi - 3.0) * (fi - 3.0) - 1.5 * (fj - 2.5) * (fj - 2.5) + 0.3 * fi);
  });
  write("zero.p", [](int, int) { return QStringLiteral("0"); });
  write("overlay.v", [](int fi, int fj) {
    return QStringLiteral("%1 %2").arg(0.5 + 0.2 * (fj - 2.5)).arg(0.3 - 0.1 * (fi - 3));
  });
}

struct Overlay {
  ScalarViewType view;
  bool contoursOverFill;
  bool colour;
  bool vectors;
  bool grid;
};

}  // namespace

Q_DECLARE_METATYPE(ScalarViewType)

class TestContourOverlay : public QObject {
  Q_OBJECT

  TNami_Main_Form *main_ = nullptr;
  QTemporaryDir folder_;

  QString path(const char *name) const { return folder_.filePath(QLatin1String(name)); }

  // Opens the vector file (so that its data is loaded for the arrows), then the scalar file,
  // sets the overlays on the scalar window and redraws it.
  QImage Redraw(const Overlay &overlay, QSize *frame, const char *scalarFile = "overlay.p") {
    CloseAllPlotWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ResetProject();
    ClearData();
    Grid_File_Name = path("overlay.grd");
    grid_count = 1;
    Vector_File_Name[1] = path("overlay.v");
    Vector_File_Number = 1;
    Scalar_File_Name[1] = path(scalarFile);
    Scalar_File_Number = 1;
    if (!ReadGridFile(Grid_File_Name)) return {};
    OpenVectorWindow(Vector_File_Name[1]);
    OpenScalarWindow(Scalar_File_Name[1]);
    TNami_Sub_Form *form = ActivePlotWindow();
    if (!form) return {};
    ViewInfo &entry = ViewInfoTable[current_active_window];
    entry.line_num = 6;
    entry.ScalarViewType = overlay.view;
    entry.Cntr_Overlap = overlay.contoursOverFill;
    entry.Color = overlay.colour;
    entry.Vector_Overlap = overlay.vectors;
    entry.show_grid = overlay.grid;
    RedrawActive();
    // The frame of the same view without a colour bar gives the height the bar grows from.
    const ViewInfo drawn = entry;
    entry.ScalarViewType = ScalarViewType::Contour;
    entry.Color = false;
    QImage bare;
    ComputeFrame(bare);
    *frame = bare.size();
    entry = drawn;
    return form->Image1->picture();
  }

 private slots:
  void initTestCase() {
    RegisterFontSubstitutions();
    QVERIFY(folder_.isValid());
    WriteCalculation(folder_.path());
    main_ = ShowMainWindow();
    QVERIFY(main_);
  }
  void cleanupTestCase() { CloseMainWindow(main_); }

  void overlays_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<ScalarViewType>("view");
    QTest::addColumn<bool>("contoursOverFill");
    QTest::addColumn<bool>("colour");
    QTest::addColumn<bool>("vectors");
    QTest::addColumn<bool>("grid");
    QTest::addColumn<double>("growth");      // picture height / frame height
    QTest::addColumn<bool>("fillRemains");   // fill colours in the plot area
    QTest::addColumn<bool>("blackRemains");  // outline, black lines, arrows or grid
    QTest::newRow("contours over fill, contour view")
        << "overlay_contour_fill" << ScalarViewType::Contour << true << false << false << false
        << 1.2 << true << true;
    QTest::newRow("coloured contours over fill")
        << "overlay_colour_contour_fill" << ScalarViewType::Contour << true << true << false
        << false << 1.44 << false << false;
    QTest::newRow("contours over fill, fill view")
        << "overlay_fill_contour" << ScalarViewType::Fill << true << false << false << false << 1.2
        << true << true;
    QTest::newRow("coloured contours over fill, fill view")
        << "overlay_fill_colour_contour" << ScalarViewType::Fill << true << true << false << false
        << 1.44 << false << false;
    QTest::newRow("fill with arrows and grid")
        << "overlay_fill_vectors_grid" << ScalarViewType::Fill << false << false << true << true
        << 1.2 << true << true;
    QTest::newRow("coloured contours with arrows")
        << "overlay_colour_contour_vectors" << ScalarViewType::Contour << false << true << true
        << false << 1.2 << false << true;
  }
  void overlays() {
    QFETCH(QString, name);
    QFETCH(ScalarViewType, view);
    QFETCH(bool, contoursOverFill);
    QFETCH(bool, colour);
    QFETCH(bool, vectors);
    QFETCH(bool, grid);
    QFETCH(double, growth);
    QFETCH(bool, fillRemains);
    QFETCH(bool, blackRemains);
    QSize frame;
    const QImage picture = Redraw({view, contoursOverFill, colour, vectors, grid}, &frame);
    QVERIFY(!picture.isNull());
    const int expectedHeight =
        growth > 1.3 ? qRound(qRound(frame.height() * 1.2) * 1.2) : qRound(frame.height() * 1.2);
    QCOMPARE(picture.size(), QSize(frame.width(), expectedHeight));

    // The plot area lies above the first bar, at 85 % of the frame's extended height.
    const int plotBottom = qRound(frame.height() * 1.2 * 0.85) - 1;
    QSet<QRgb> colours;
    for (int y = 0; y < plotBottom; ++y)
      for (int x = 0; x < picture.width(); ++x) colours.insert(picture.pixel(x, y) | 0xFF000000u);
    // A fill shows the cell of the smallest values in blue shades and large areas of colour;
    // coloured lines alone leave the area mostly white and use at most six ramp entries.
    int colouredPixels = 0;
    for (int y = 0; y < plotBottom; ++y)
      for (int x = 0; x < picture.width(); ++x) {
        const QRgb c = picture.pixel(x, y) | 0xFF000000u;
        if (c != kWhite && c != kBlack) ++colouredPixels;
      }
    const int area = plotBottom * picture.width();
    QCOMPARE(colouredPixels > area / 3, fillRemains);
    QCOMPARE(colours.contains(kBlack), blackRemains);
    NAMI_COMPARE_GOLDEN(picture, name);
  }

  // A field of zeros: the fill has no scale (Smax = Smin), the offset profiles none (Smax = 0),
  // the Detail chart no extent. The redraw stops and the user gets the redraw's warning;
  // contour lines simply have no level to draw.
  void fieldWithoutScaleWarns_data() {
    QTest::addColumn<ScalarViewType>("view");
    QTest::addColumn<bool>("warned");
    QTest::newRow("contour lines") << ScalarViewType::Contour << false;
    QTest::newRow("colour fill") << ScalarViewType::Fill << true;
    QTest::newRow("whole field") << ScalarViewType::KEpsilon << true;
    QTest::newRow("row") << ScalarViewType::Row << true;
    QTest::newRow("column") << ScalarViewType::Column << true;
    QTest::newRow("detail") << ScalarViewType::Detail << true;
  }
  void fieldWithoutScaleWarns() {
    QFETCH(ScalarViewType, view);
    QFETCH(bool, warned);
    MessageRecorder messages;
    QSize frame;
    Redraw({view, false, false, false, false}, &frame, "zero.p");
    const QStringList expected =
        warned ? QStringList{QStringLiteral("2度目のエラーなら再起動してください！"
                                            "ファイルが正常に読み込まれていないかもしれません。")}
               : QStringList{};
    QCOMPARE(messages.texts(), expected);
  }
};

QTEST_MAIN(TestContourOverlay)
#include "test_contour_overlay.moc"
