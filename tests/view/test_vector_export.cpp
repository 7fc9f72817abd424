// The PNG, SVG and PDF of a plot window. For each plot kind on the small fixture grid the SVG
// is parsed back by Qt's SVG renderer and the PDF by poppler (pdftoppm, pdfinfo, pdftotext);
// rendered at one picture pixel per pixel, each must match the window's bitmap: nearly every
// non-white pixel of the bitmap lies within one pixel of ink in the rendering and the other
// way round. The export leaves the window's picture (marker included) as it was.
#include <QPainter>
#include <QProcess>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtTest>

#include "interact/interact_fixture.h"
#include "main/redraw.h"
#include "main_window_fixture.h"
#include "platform/vector_sink.h"
#include "view/vector_export.h"

using namespace interact;

namespace {

// Antialiased edges of the rendering are light; ink is what is clearly not white.
bool ink(QRgb p) { return qRed(p) < 0xE0 || qGreen(p) < 0xE0 || qBlue(p) < 0xE0; }

// The share of the ink pixels of `from` that have ink within one pixel in `in`.
double inkNear(const QImage &from, const QImage &in) {
  qint64 total = 0, near = 0;
  for (int y = 0; y < from.height(); ++y) {
    for (int x = 0; x < from.width(); ++x) {
      if (!ink(from.pixel(x, y))) continue;
      ++total;
      bool found = false;
      for (int dy = -1; dy <= 1 && !found; ++dy)
        for (int dx = -1; dx <= 1 && !found; ++dx)
          found = in.valid(x + dx, y + dy) && ink(in.pixel(x + dx, y + dy));
      near += found;
    }
  }
  return total == 0 ? 1.0 : double(near) / double(total);
}

QImage renderSvg(const QByteArray &svg, QSize size) {
  QSvgRenderer renderer(svg);
  if (!renderer.isValid()) return {};
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
  return image;
}

// Runs a poppler tool; false when it failed. Its standard output goes to `out`.
bool run(const QString &program, const QStringList &arguments, QString *out = nullptr) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
      process.exitCode() != 0)
    return false;
  if (out) *out = QString::fromUtf8(process.readAllStandardOutput());
  return true;
}

// The page rendered by poppler at 72 dots an inch: one picture pixel per pixel.
QImage renderPdf(const QString &pdf, const QString &stem) {
  if (!run(QStringLiteral("pdftoppm"), {"-r", "72", "-png", "-singlefile", pdf, stem})) return {};
  return QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

struct ViewSettings {
  ScalarViewType view = ScalarViewType::Contour;
  bool colour = false, broken = false, overlap = false, vectors = false, grid = false;
  bool points = false, scale = false, axis = false;
};

}  // namespace

Q_DECLARE_METATYPE(ViewSettings)

class TestVectorExport : public QObject {
  Q_OBJECT

  TNami_Main_Form *main_ = nullptr;
  QTemporaryDir dir_;

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    main_ = ShowMainWindow(QSize(1200, 900), /*makeActive=*/true);
    QVERIFY(main_);
  }
  void cleanupTestCase() { CloseMainWindow(main_); }
  void init() { loadRectProject(); }

  void matchesTheBitmap_data() {
    QTest::addColumn<int>("fileType");
    QTest::addColumn<ViewSettings>("settings");
    QTest::addColumn<QStringList>("texts");  // the texts of the plot, in their order
    const int scalar = int(FileType::Scalar);
    auto view = [](ScalarViewType type) {
      ViewSettings s;
      s.view = type;
      return s;
    };
    ViewSettings s;
    QTest::newRow("grid") << int(FileType::Grid) << s << QStringList{};
    QTest::newRow("arrows") << int(FileType::Vector) << s << QStringList{};
    QTest::newRow("contour lines") << scalar << s << QStringList{};
    s.broken = true;
    QTest::newRow("dashed contour lines") << scalar << s << QStringList{};
    s = {};
    s.colour = true;
    QTest::newRow("coloured contour lines") << scalar << s << QStringList{};
    // The fill and its bar are replaced by the coloured contour lines' picture and bar.
    s.overlap = true;
    QTest::newRow("fill under coloured contour lines") << scalar << s << QStringList{};
    s = view(ScalarViewType::Fill);
    s.vectors = s.grid = true;
    QTest::newRow("fill, arrows and grid")
        << scalar << s << QStringList{"-12.2500000", "-0.2500000"};
    s = view(ScalarViewType::Detail);
    s.points = s.scale = true;
    QTest::newRow("detail profile with points and scale")
        << scalar << s << QStringList{"-12.2500000", "0.0000000"};
    s = view(ScalarViewType::Row);
    s.axis = true;
    QTest::newRow("row profile with its marker") << scalar << s << QStringList{};
    QTest::newRow("k-epsilon profiles")
        << scalar << view(ScalarViewType::KEpsilon) << QStringList{};
  }
  void matchesTheBitmap() {
    QFETCH(int, fileType);
    QFETCH(ViewSettings, settings);
    QFETCH(QStringList, texts);
    TNami_Sub_Form *form = nullptr;
    if (FileType(fileType) == FileType::Grid)
      form = openGrid();
    else if (FileType(fileType) == FileType::Vector) {
      OpenVectorWindow(Vector_File_Name[1]);
      QCoreApplication::processEvents();
      form = active();
    } else
      form = openScalarAfterVector();
    QVERIFY(form);
    ViewInfo &entry = activeEntry();
    if (FileType(fileType) == FileType::Scalar) {
      entry.ScalarViewType = settings.view;
      entry.Color = settings.colour;
      entry.Broken = settings.broken;
      entry.Cntr_Overlap = settings.overlap;
      entry.Vector_Overlap = settings.vectors;
      entry.Detail_Point = settings.points;
      entry.Y_Scale = settings.scale;
      entry.Y_Axis = settings.axis;
    }
    entry.show_grid = settings.grid;
    QVERIFY(RedrawActive());
    const QImage bitmap = form->Image1->picture().copy();

    VectorDrawing drawing;
    QSize size;
    QVERIFY(RecordActivePlot(&drawing, &size));
    QCOMPARE(size, bitmap.size());
    QCOMPARE(form->Image1->picture(), bitmap);
    QStringList recorded;
    for (const auto &item : drawing.items())
      if (item.kind == VectorDrawing::Kind::Text) recorded << item.text;
    QVERIFY2(recorded == texts, qPrintable(recorded.join(" | ")));

    const QByteArray svg = SvgDocument(drawing, size, QStringLiteral("plot"));
    const QImage svgPixels = renderSvg(svg, size);
    QVERIFY2(!svgPixels.isNull(), "the SVG renderer did not take the file");
    QVERIFY2(inkNear(bitmap, svgPixels) >= 0.95,
             qPrintable(QString::number(inkNear(bitmap, svgPixels))));
    QVERIFY2(inkNear(svgPixels, bitmap) >= 0.95,
             qPrintable(QString::number(inkNear(svgPixels, bitmap))));
    for (const QString &text : texts) QVERIFY(svg.contains(">" + text.toUtf8() + "<"));

    const QString pdf = dir_.filePath(QStringLiteral("%1.pdf").arg(QTest::currentDataTag()));
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(PdfDocument(drawing, size, QStringLiteral("plot")));
    file.close();
    // The page has the picture's size: a picture pixel is one point.
    QString info;
    QVERIFY(run(QStringLiteral("pdfinfo"), {pdf}, &info));
    QVERIFY2(
        info.contains(
            QStringLiteral("Page size:       %1 x %2 pts").arg(size.width()).arg(size.height())),
        qPrintable(info));
    const QImage pdfPixels = renderPdf(pdf, dir_.filePath(QTest::currentDataTag()));
    QCOMPARE(pdfPixels.size(), size);
    QVERIFY2(inkNear(bitmap, pdfPixels) >= 0.95,
             qPrintable(QString::number(inkNear(bitmap, pdfPixels))));
    QVERIFY2(inkNear(pdfPixels, bitmap) >= 0.95,
             qPrintable(QString::number(inkNear(pdfPixels, bitmap))));
    // Texts stay texts: poppler reads them back.
    QString pageText;
    QVERIFY(run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}, &pageText));
    for (const QString &text : texts) QVERIFY2(pageText.contains(text), qPrintable(pageText));
  }

  // The marker on the screen is no part of the plot: the export leaves it on the screen and
  // out of the drawing.
  void markerStaysOnTheScreenOnly() {
    TNami_Sub_Form *form = openScalarAfterVector();
    QVERIFY(RedrawActive());
    const QImage plain = form->Image1->picture().copy();
    moveMouse(form, cellPoint(2, 2, 0.25, 0.25));
    const QImage marked = form->Image1->picture().copy();
    QVERIFY(marked != plain);
    VectorDrawing drawing;
    QSize size;
    QVERIFY(RecordActivePlot(&drawing, &size));
    QCOMPARE(form->Image1->picture(), marked);
    const QImage svgPixels = renderSvg(SvgDocument(drawing, size, {}), size);
    const QImage markerOnly = [&] {
      QImage diff(plain.size(), QImage::Format_RGB32);
      diff.fill(Qt::white);
      for (const QPoint &p : changedPixels(plain, marked)) diff.setPixel(p, qRgb(0, 0, 0));
      return diff;
    }();
    // Hardly any marker pixel finds ink of the drawing there: the contour lines cross it.
    QVERIFY(inkNear(markerOnly, svgPixels) < 0.5);
  }

  // The PNG holds the window's picture pixel for pixel, marker included.
  void pngIsThePicture() {
    TNami_Sub_Form *form = openScalarAfterVector();
    moveMouse(form, cellPoint(1, 1, 0.5, 0.5));
    QImage png;
    QVERIFY(png.loadFromData(PngDocument(form->Image1->picture()), "PNG"));
    QCOMPARE(png.convertToFormat(QImage::Format_RGB32), form->Image1->picture());
    QVERIFY(PngDocument(QImage()).isEmpty());
  }
};

QTEST_MAIN(TestVectorExport)
#include "test_vector_export.moc"
