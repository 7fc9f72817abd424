// The end of a program by a signal: SIGINT, SIGTERM and SIGHUP remove the temporary files of
// the writes in progress and end the program by the same signal, or stop a run in order; a
// file-size limit fails a write instead of killing the program; and the temporary file that a
// killed writer left is removed by the next write to its target, while a living writer's file
// stays. The writers run in a child program of the tests with the programs' signal handling.
#include <sys/stat.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

#include "common/safe_file.h"
#include "file_size_limit.h"

namespace {

const QByteArray kOld = "old contents, kept byte for byte\r\n";
const QByteArray kNew(4096, 'n');  // what the child writes

// Reads the child's standard output until `line` has come; false after a generous limit.
bool waitForLine(QProcess &child, const QByteArray &line, QByteArray *output) {
  QDeadlineTimer deadline(60000);
  while (!output->split('\n').contains(line)) {
    if (deadline.hasExpired() || child.state() != QProcess::Running) return false;
    child.waitForReadyRead(int(deadline.remainingTime()));
    *output += child.readAllStandardOutput();
  }
  return true;
}

// Qt gives the number of the signal that ended a process as its exit code.
bool endedBySignal(const QProcess &child, int signal) {
  return child.exitStatus() == QProcess::CrashExit && child.exitCode() == signal;
}

}  // namespace

class TestStopSignals : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  QString at(const QString &name) const { return dir_.filePath(name); }

  // Starts the child and waits until its writes are open.
  bool startChild(QProcess &child, const QStringList &arguments, QByteArray *output,
                  std::function<void()> beforeStart = {}) {
    if (beforeStart) child.setChildProcessModifier(beforeStart);
    child.start(QStringLiteral(STOP_SIGNAL_CHILD), arguments);
    return child.waitForStarted(60000) && waitForLine(child, "ready", output);
  }

  // The temporary files in the folder: hidden entries other than the fixtures.
  QStringList temporaryFiles() const {
    QStringList found;
    for (const QString &name : FolderEntries(dir_.path()))
      if (name.startsWith(QLatin1Char('.'))) found << name;
    return found;
  }

 private slots:
  void init() {
    QVERIFY(dir_.isValid());
    for (const QString &name : FolderEntries(dir_.path())) QVERIFY(QFile::remove(at(name)));
  }

  // Every open write loses its temporary file; a file that was there keeps its old bytes, a
  // new one never appears. A signal the program was started with ignored (nohup) stays ignored.
  void stopSignalRemovesTemporaryFiles_data() {
    QTest::addColumn<int>("sent");
    QTest::addColumn<int>("ignoredAtStart");  // 0: none
    QTest::addColumn<int>("ending");          // the signal that ends the program
    QTest::newRow("SIGINT") << SIGINT << 0 << SIGINT;
    QTest::newRow("SIGTERM") << SIGTERM << 0 << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP << 0 << SIGHUP;
    QTest::newRow("SIGHUP ignored at start, then SIGTERM") << SIGHUP << SIGHUP << SIGTERM;
  }
  void stopSignalRemovesTemporaryFiles() {
    QFETCH(int, sent);
    QFETCH(int, ignoredAtStart);
    QFETCH(int, ending);
    QVERIFY(PutFileBytes(at("old.dat"), kOld));
    QProcess child;
    QByteArray output;
    QVERIFY(startChild(child, {"hold", at("old.dat"), at("new.dat")}, &output, [ignoredAtStart] {
      if (ignoredAtStart != 0) ::signal(ignoredAtStart, SIG_IGN);
    }));
    QCOMPARE(temporaryFiles().size(), 2);
    ::kill(pid_t(child.processId()), sent);
    if (sent != ending) ::kill(pid_t(child.processId()), ending);
    QVERIFY(child.waitForFinished(60000));
    QVERIFY2(endedBySignal(child, ending), qPrintable(QString::number(child.exitCode())));
    QCOMPARE(FolderEntries(dir_.path()), QStringList{"old.dat"});
    QCOMPARE(FileBytes(at("old.dat")), kOld);
  }

  // A run under an OrderlyStop finishes what it does when the first signal comes, and the
  // program then ends by that signal. A run that does not finish ends at the second signal,
  // with its temporary file removed.
  void orderlyStop_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("sent");
    QTest::addColumn<QByteArray>("target");  // the bytes of the target afterwards
    QTest::newRow("finishes") << "orderly" << 1 << kNew;
    QTest::newRow("does not finish: the second signal ends it") << "stuck" << 2 << kOld;
  }
  void orderlyStop() {
    QFETCH(QString, mode);
    QFETCH(int, sent);
    QFETCH(QByteArray, target);
    QVERIFY(PutFileBytes(at("out.dat"), kOld));
    QProcess child;
    QByteArray output;
    QVERIFY(startChild(child, {mode, at("out.dat")}, &output));
    ::kill(pid_t(child.processId()), SIGINT);
    QVERIFY(waitForLine(child, "stopping", &output));
    if (sent == 2) ::kill(pid_t(child.processId()), SIGINT);
    QVERIFY(child.waitForFinished(60000));
    QVERIFY(endedBySignal(child, SIGINT));
    QCOMPARE(FolderEntries(dir_.path()), QStringList{"out.dat"});
    QCOMPARE(FileBytes(at("out.dat")), target);
  }

  // Under `prlimit --fsize` the signal of a write past the limit is the system's default,
  // which kills; the program ignores it, so the write fails with its reason instead.
  void fileSizeLimitFailsTheWrite() {
    QVERIFY(PutFileBytes(at("out.dat"), kOld));
    QProcess child;
    child.setChildProcessModifier([] { ::signal(SIGXFSZ, SIG_DFL); });
    child.start(QStringLiteral(STOP_SIGNAL_CHILD), {"limit", at("out.dat"), "10000"});
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(QString::fromLocal8Bit(child.readAllStandardOutput()).trimmed(), FileTooLargeReason());
    QCOMPARE(FolderEntries(dir_.path()), QStringList{"out.dat"});
    QCOMPARE(FileBytes(at("out.dat")), kOld);
  }

  // The temporary file of a writer that was killed outright (kill -9) is removed by the next
  // write to the same target; the file of a writer still at work is not.
  void staleTemporaryFiles_data() {
    QTest::addColumn<bool>("writerKilled");
    QTest::newRow("writer killed") << true;
    QTest::newRow("writer at work") << false;
  }
  void staleTemporaryFiles() {
    QFETCH(bool, writerKilled);
    QVERIFY(PutFileBytes(at("out.dat"), kOld));
    QProcess child;
    QByteArray output;
    QVERIFY(startChild(child, {"hold", at("out.dat")}, &output));
    const QStringList writersFile = temporaryFiles();
    QCOMPARE(writersFile.size(), 1);
    if (writerKilled) {
      ::kill(pid_t(child.processId()), SIGKILL);
      QVERIFY(child.waitForFinished(60000));
      QCOMPARE(temporaryFiles(), writersFile);
    }
    QVERIFY(WriteFileSafely(at("out.dat"), "next", nullptr));
    QCOMPARE(FileBytes(at("out.dat")), QByteArray("next"));
    QCOMPARE(temporaryFiles(), writerKilled ? QStringList() : writersFile);
    if (!writerKilled) {
      ::kill(pid_t(child.processId()), SIGTERM);
      QVERIFY(child.waitForFinished(60000));
      QCOMPARE(temporaryFiles(), QStringList());
    }
  }

  // Files that only look like a stale temporary file of the target stay: those of another
  // target, other names, and what is not a regular file (which is never opened to be read).
  void otherFilesStay_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("fifo");
    QTest::newRow("another target's") << ".out.dat.x.k3v9.tmp" << false;
    QTest::newRow("not hidden") << "out.dat.k3v9.tmp" << false;
    QTest::newRow("capital letters") << ".out.dat.K3V9.tmp" << false;
    QTest::newRow("another ending") << ".out.dat.k3v9.tmp~" << false;
    QTest::newRow("a pipe by the name") << ".out.dat.k3v9.tmp" << true;
  }
  void otherFilesStay() {
    QFETCH(QString, name);
    QFETCH(bool, fifo);
    if (fifo)
      QVERIFY(::mkfifo(QFile::encodeName(at(name)).constData(), 0600) == 0);
    else
      QVERIFY(PutFileBytes(at(name), "not ours"));
    QVERIFY(WriteFileSafely(at("out.dat"), "new", nullptr));
    QStringList expected{name, "out.dat"};
    expected.sort();
    QCOMPARE(FolderEntries(dir_.path()), expected);
  }
};

QTEST_GUILESS_MAIN(TestStopSignals)
#include "test_stop_signals.moc"
