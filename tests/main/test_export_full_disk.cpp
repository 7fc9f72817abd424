// The headless export and conversion when an output cannot be written: a disk that fills up
// part-way (the program run with a small file-size limit, as a child process, as `prlimit
// --fsize` runs it) and a target that is a pipe. The old file stays byte for byte, no temporary
// file is left, the reason is printed and the exit status is 4.
#include <sys/resource.h>
#include <sys/stat.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

#include "common/safe_file.h"
#include "file_size_limit.h"

namespace {

QString fixture(const char *name) {
  return QStringLiteral(NAMI_TEST_DIR "/fixtures/") + QString::fromLatin1(name);
}

const QString kSeries = QStringLiteral(NAMI_SOURCE_DIR "/samples/series");

// Runs Nami with the arguments under a file-size limit of `limit` bytes (none when negative).
// The signal of a write past the limit keeps the system's default action, which kills, as
// under `prlimit --fsize`: the program has to ignore it itself.
void runUnderLimit(QProcess &nami, const QStringList &arguments, int limit) {
  nami.setChildProcessModifier([limit] {
    // In the child before the program starts: only calls that are safe after a fork.
    ::signal(SIGXFSZ, SIG_DFL);
    if (limit < 0) return;
    rlimit size{};
    ::getrlimit(RLIMIT_FSIZE, &size);
    size.rlim_cur = rlim_t(limit);
    ::setrlimit(RLIMIT_FSIZE, &size);
  });
  nami.start(QStringLiteral(NAMI_EXECUTABLE), arguments);
  QVERIFY(nami.waitForFinished(60000));
  QCOMPARE(nami.exitStatus(), QProcess::NormalExit);
  QCOMPARE(nami.exitCode(), 4);
}

}  // namespace

class TestExportFullDisk : public QObject {
  Q_OBJECT

 private slots:
  void outputThatCannotBeWritten_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<bool>("pipe");
    QTest::addColumn<int>("limit");  // file-size limit of the program in bytes
    QTest::newRow("GRA file, disk full") << "--gra" << false << 200;
    QTest::newRow("bitmap, disk full") << "--bmp" << false << 4096;
    QTest::newRow("GRA file onto a pipe") << "--gra" << true << -1;
    QTest::newRow("bitmap onto a pipe") << "--bmp" << true << -1;
  }
  void outputThatCannotBeWritten() {
    QFETCH(QString, option);
    QFETCH(bool, pipe);
    QFETCH(int, limit);
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("plot.out"));
    if (pipe)
      QVERIFY(::mkfifo(QFile::encodeName(out).constData(), 0600) == 0);
    else
      QVERIFY(PutFileBytes(out, "old output\r\n"));

    QProcess nami;
    runUnderLimit(
        nami, {"--export", "--project", fixture("square.NMI"), "--open", "square.p", option, out},
        limit);
    if (QTest::currentTestFailed()) return;
    const QString reason = pipe ? QString::fromUtf8(kNotRegularFileReason) : FileTooLargeReason();
    const QString err = QString::fromUtf8(nami.readAllStandardError());
    QVERIFY2(err.contains(reason), qPrintable(err));
    if (!pipe) QCOMPARE(FileBytes(out), QByteArray("old output\r\n"));
    if (pipe) QVERIFY(QFileInfo(out).exists() && !QFileInfo(out).isFile());
    QCOMPARE(FolderEntries(dir.path()), QStringList{"plot.out"});
  }

  // The conversion on a full disk: the bitmap or animation that was there stays, and the run
  // ends at the first output that cannot be written.
  void conversionThatCannotBeWritten_data() {
    QTest::addColumn<QString>("output");  // the file that was there, in the output folder
    QTest::newRow("bitmap") << "VORTEX01.bmp";
    QTest::newRow("animation") << "vortex.gif";
  }
  void conversionThatCannotBeWritten() {
    QFETCH(QString, output);
    QTemporaryDir dir;
    QVERIFY(PutFileBytes(dir.filePath(output), "old output\r\n"));
    const QStringList target = output.endsWith(".gif")
                                   ? QStringList{"--animate", dir.filePath(output)}
                                   : QStringList{"--bitmaps", dir.path()};
    QProcess nami;
    runUnderLimit(nami,
                  QStringList{"--convert", "--grid", kSeries + "/VORTEX.GRD", "--vector",
                              kSeries + "/VORTEX01.V", "--open", "VORTEX01.V", "--series",
                              kSeries + "/VORTEX01.V", kSeries + "/VORTEX02.V"} +
                      target,
                  4096);
    if (QTest::currentTestFailed()) return;
    const QString err = QString::fromUtf8(nami.readAllStandardError());
    QVERIFY2(err.contains(FileTooLargeReason()), qPrintable(err));
    QCOMPARE(FileBytes(dir.filePath(output)), QByteArray("old output\r\n"));
    QCOMPARE(FolderEntries(dir.path()), QStringList{output});
  }
};

QTEST_GUILESS_MAIN(TestExportFullDisk)
#include "test_export_full_disk.moc"
