// Every view of every file of the bundled sample calculations, at the defaults a window
// opens with, drawn by the program's headless export: no message (a file that reads badly, a
// redraw stopped by an arithmetic error) and a picture with the plot in it.
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kSamples = QStringLiteral(NAMI_SOURCE_DIR "/samples");

// Pixels that are neither white nor the black of the outline and the texts.
int colouredPixels(const QImage &image) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y) & 0xFFFFFFu;
      if (pixel != 0xFFFFFFu && pixel != 0) ++count;
    }
  return count;
}

int inkedPixels(const QImage &image) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFFu) != 0xFFFFFFu) ++count;
  return count;
}

}  // namespace

class TestSampleViews : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;

 private slots:
  void initTestCase() { QVERIFY(dir_.isValid()); }

  void drawsAtDefaults_data() {
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("viewType");  // -1: the window's only view
    for (const QString base : {"CYLINDER", "DUCT"}) {
      const QString project = base.toLower() + "/" + base + ".NMI";
      QTest::newRow(qPrintable(base + ".GRD")) << project << base + ".GRD" << -1;
      QTest::newRow(qPrintable(base + ".V")) << project << base + ".V" << -1;
      for (const char *suffix : {".P", ".K", ".E"})
        for (int type = 0; type <= 5; ++type)
          QTest::newRow(qPrintable(QStringLiteral("%1%2 view %3").arg(base).arg(suffix).arg(type)))
              << project << base + suffix << type;
    }
  }
  void drawsAtDefaults() {
    QFETCH(QString, project);
    QFETCH(QString, file);
    QFETCH(int, viewType);
    const QString out = dir_.filePath(QStringLiteral("view.bmp"));
    QFile::remove(out);
    QStringList arguments{"--project", kSamples + "/" + project, "--open", file, "--bmp", out};
    if (viewType >= 0) arguments << "--set" << QStringLiteral("ScalarViewType=%1").arg(viewType);
    QProcess nami;
    nami.setProcessEnvironment([] {
      QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
      environment.insert("QT_QPA_PLATFORM", "offscreen");
      return environment;
    }());
    nami.start(QStringLiteral(NAMI_EXECUTABLE), QStringList{"--export"} + arguments);
    QVERIFY(nami.waitForFinished(60000));
    // Every message the program would show in a box is written to standard error.
    QCOMPARE(QString::fromUtf8(nami.readAllStandardError()), QString());
    QCOMPARE(nami.exitCode(), 0);
    const QImage picture(out, "BMP");
    QVERIFY(!picture.isNull());
    // The area views fill the picture with more than the outline (some 3 000 pixels of a
    // 500-pixel frame); the profiles along one line (views 2 to 4) may draw little more.
    if (viewType < 2 || viewType == 5)
      QVERIFY2(inkedPixels(picture) > 6000, qPrintable(QString::number(inkedPixels(picture))));
    if (viewType == 5) QVERIFY(colouredPixels(picture) > picture.width() * picture.height() / 4);
  }
};

QTEST_GUILESS_MAIN(TestSampleViews)
#include "test_sample_views.moc"
