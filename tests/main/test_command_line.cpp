// --help and --version of both programs answer on standard output without a display and
// without opening a window. Started for real, both programs ignore the signal of a file-size
// limit and end by a stop signal through their own handler.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

namespace {
// A signal mask line of /proc/PID/status ("SigIgn:", "SigCgt:"), as a number; 0 when the
// process has gone.
quint64 signalMask(qint64 pid, const QByteArray &field) {
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray &line : status.readAll().split('\n'))
    if (line.startsWith(field)) return line.mid(field.size()).trimmed().toULongLong(nullptr, 16);
  return 0;
}

quint64 bit(int signal) { return quint64(1) << (signal - 1); }
}  // namespace

class TestCommandLine : public QObject {
  Q_OBJECT

 private slots:
  void informationOptions_data();
  void informationOptions();
  void signalsAtStart_data();
  void signalsAtStart();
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

void TestCommandLine::signalsAtStart_data() {
  QTest::addColumn<QString>("program");
  QTest::newRow("Nami") << QStringLiteral(NAMI_EXECUTABLE);
  // Without a setup.ini beside it, setup waits in its message box.
  QTest::newRow("setup") << QStringLiteral(SETUP_EXECUTABLE);
}

void TestCommandLine::signalsAtStart() {
  QFETCH(QString, program);
  QTemporaryDir home;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  environment.insert("HOME", home.path());
  environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
  environment.insert("XDG_DATA_HOME", home.filePath("data"));
  QProcess process;
  process.setProcessEnvironment(environment);
  process.setWorkingDirectory(home.path());
  process.start(program, {});
  QVERIFY(process.waitForStarted(30000));
  const qint64 pid = process.processId();
  const quint64 stops = bit(SIGINT) | bit(SIGTERM) | bit(SIGHUP);
  // The program sets its handling up as it starts: wait for it, then look.
  QTRY_VERIFY_WITH_TIMEOUT((signalMask(pid, "SigCgt:") & stops) == stops, 30000);
  QVERIFY(signalMask(pid, "SigIgn:") & bit(SIGXFSZ));
  process.terminate();
  QVERIFY(process.waitForFinished(30000));
  // Qt gives the number of the signal that ended a process as its exit code.
  QCOMPARE(process.exitStatus(), QProcess::CrashExit);
  QCOMPARE(process.exitCode(), SIGTERM);
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
