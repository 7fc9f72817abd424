// The headless export when its output cannot be written: a disk that fills up part-way (the
// program run with a small file-size limit, as a child process) and a target that is a pipe.
// The old file stays byte for byte, no temporary file is left, the reason is printed and the
// exit status is 4.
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
    nami.setChildProcessModifier([limit] {
      // In the child before the program starts: only calls that are safe after a fork.
      if (limit < 0) return;
      ::signal(SIGXFSZ, SIG_IGN);
      rlimit size{};
      ::getrlimit(RLIMIT_FSIZE, &size);
      size.rlim_cur = rlim_t(limit);
      ::setrlimit(RLIMIT_FSIZE, &size);
    });
    nami.start(QStringLiteral(NAMI_EXECUTABLE),
               {"--export", "--project", fixture("square.NMI"), "--open", "square.p", option, out});
    QVERIFY(nami.waitForFinished(60000));
    QCOMPARE(nami.exitStatus(), QProcess::NormalExit);
    QCOMPARE(nami.exitCode(), 4);
    const QString reason = pipe ? QString::fromUtf8(kNotRegularFileReason) : FileTooLargeReason();
    const QString err = QString::fromUtf8(nami.readAllStandardError());
    QVERIFY2(err.contains(reason), qPrintable(err));
    if (!pipe) QCOMPARE(FileBytes(out), QByteArray("old output\r\n"));
    if (pipe) QVERIFY(QFileInfo(out).exists() && !QFileInfo(out).isFile());
    QCOMPARE(FolderEntries(dir.path()), QStringList{"plot.out"});
  }
};

QTEST_GUILESS_MAIN(TestExportFullDisk)
#include "test_export_full_disk.moc"
