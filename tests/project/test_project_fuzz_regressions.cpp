// Project files that once broke the reader, kept from fuzzing: each is read from a folder of
// its own, the file numbers it leaves must stay within what the name tables hold, and what is
// written back must read back the same.
#include <QtTest>

#include "data/tables.h"
#include "project/project.h"

class TestProjectFuzzRegressions : public QObject {
  Q_OBJECT

 private slots:
  void replay_data() {
    QTest::addColumn<QString>("input");
    const QDir folder(QStringLiteral(NAMI_TEST_DIR "/fuzz_regressions"));
    const QStringList names = folder.entryList(QDir::Files, QDir::Name);
    QVERIFY(!names.isEmpty());
    for (const QString &name : names)
      QTest::newRow(qPrintable(name)) << folder.absoluteFilePath(name);
  }
  void replay() {
    QFETCH(QString, input);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString first = dir.filePath(QStringLiteral("A.NMI"));
    QVERIFY(QFile::copy(input, first));
    ReadProjectFile(first);
    // The tables have slots 1..10 and the dialog adds at number + 1.
    QVERIFY2(Vector_File_Number >= 0 && Vector_File_Number <= 10,
             qPrintable(QString::number(Vector_File_Number)));
    QVERIFY2(Scalar_File_Number >= 0 && Scalar_File_Number <= 10,
             qPrintable(QString::number(Scalar_File_Number)));

    const QByteArray written = ProjectFileText();
    const QString second = dir.filePath(QStringLiteral("B.NMI"));
    QFile file(second);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(written);
    file.close();
    ReadProjectFile(second);
    QCOMPARE(ProjectFileText(), written);
  }
};

QTEST_GUILESS_MAIN(TestProjectFuzzRegressions)
#include "test_project_fuzz_regressions.moc"
