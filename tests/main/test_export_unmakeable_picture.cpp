// The headless export when the drawing stops on an error that the general error report shows
// (not an arithmetic one): the message goes to standard error like every other, the picture is
// left out and the export ends with its status instead of aborting the program.
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestExportUnmakeablePicture : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;

 private slots:
  void initTestCase() { QVERIFY(dir_.isValid()); }

  void unmakeablePictureStopsTheRedraw_data() {
    QTest::addColumn<QString>("open");
    QTest::addColumn<QStringList>("sets");
    QTest::addColumn<QString>("size");
    QTest::newRow("grid window") << "square.grd"
                                 << QStringList{"ratio_set=1", "ratio=1000", "magni=800"}
                                 << "4000 × 4000000";
    // The colour fill's picture is made at once with the height of its colour bar.
    QTest::newRow("colour fill") << "square.p"
                                 << QStringList{"ScalarViewType=5", "ratio_set=1", "ratio=1000",
                                                "magni=800"}
                                 << "4000 × 4800000";
  }
  void unmakeablePictureStopsTheRedraw() {
    QFETCH(QString, open);
    QFETCH(QStringList, sets);
    QFETCH(QString, size);
    const QString out = dir_.filePath(QStringLiteral("picture.bmp"));
    QStringList arguments{"--export", "--project",
                          QStringLiteral(NAMI_TEST_DIR "/fixtures/square.NMI"), "--open", open};
    for (const QString &set : sets) arguments << "--set" << set;
    arguments << "--bmp" << out;
    QProcess nami;
    nami.start(QStringLiteral(NAMI_EXECUTABLE), arguments);
    QVERIFY(nami.waitForFinished(60000));
    QCOMPARE(nami.exitStatus(), QProcess::NormalExit);
    const QStringList err =
        QString::fromUtf8(nami.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(err.value(0), QStringLiteral("図のビットマップ（%1 ドット）を作れません。"
                                          "縦横比か拡大率を小さくしてください。")
                               .arg(size));
    QCOMPARE(err.value(1), QStringLiteral("Nami --export: the redraw stopped on an error"));
    // No picture was made, so none can be written.
    QCOMPARE(nami.exitCode(), 4);
    QVERIFY(!QFile::exists(out));
  }
};

QTEST_MAIN(TestExportUnmakeablePicture)
#include "test_export_unmakeable_picture.moc"
