// --help and --version of both programs answer on standard output without a display and
// without opening a window.
#include <QProcess>
#include <QtTest>

class TestCommandLine : public QObject {
  Q_OBJECT

 private slots:
  void informationOptions_data();
  void informationOptions();
};

void TestCommandLine::informationOptions_data() {
  QTest::addColumn<QString>("program");
  QTest::addColumn<QString>("option");
  QTest::addColumn<QString>("firstLine");
  const QString nami = QStringLiteral(NAMI_EXECUTABLE);
  const QString setup = QStringLiteral(SETUP_EXECUTABLE);
  QTest::newRow("Nami --help") << nami << "--help"
                               << "usage: Nami [PROJECT.NMI]";
  QTest::newRow("Nami -h") << nami << "-h"
                           << "usage: Nami [PROJECT.NMI]";
  QTest::newRow("Nami --version") << nami << "--version"
                                  << "Nami 1.1β5 (1997/10/1)";
  QTest::newRow("setup --help") << setup << "--help"
                                << "usage: setup";
  QTest::newRow("setup --version") << setup << "--version"
                                   << "setup (Nami 1.1β5)";
}

void TestCommandLine::informationOptions() {
  QFETCH(QString, program);
  QFETCH(QString, option);
  QFETCH(QString, firstLine);
  // No display of any kind: creating the application object here would abort.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
    environment.remove(QLatin1String(name));
  QProcess process;
  process.setProcessEnvironment(environment);
  process.start(program, {option});
  QVERIFY(process.waitForFinished(30000));
  const QString out = QString::fromUtf8(process.readAllStandardOutput());
  const QString err = QString::fromUtf8(process.readAllStandardError());
  QCOMPARE(process.exitStatus(), QProcess::NormalExit);
  QVERIFY2(process.exitCode() == 0, qPrintable(err));
  QCOMPARE(out.section(QLatin1Char('\n'), 0, 0), firstLine);
  QCOMPARE(err, QString());
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
