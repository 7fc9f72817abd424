// The headless sequential conversion run in this process: the bitmaps and the animation it
// writes from the bundled vortex series, what a stopped or failing run leaves, and the command
// lines it refuses. As a child process: what it prints while it runs, and its stop by a signal.
#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtTest>
#include <cstdio>

#include "batch/animation_writer.h"
#include "batch/gif_decode.h"
#include "batch/sequential_core.h"
#include "batch/sequential_info.h"
#include "fake_program.h"
#include "file_size_limit.h"
#include "main/headless_convert.h"

namespace {

const QString kSeries = QStringLiteral(NAMI_SOURCE_DIR "/samples/series");

QStringList seriesFiles(int count) {
  QStringList files;
  for (int k = 1; k <= count; ++k)
    files << kSeries + QStringLiteral("/VORTEX%1.V").arg(k, 2, 10, QLatin1Char('0'));
  return files;
}

QStringList gridArguments() {
  return {"--grid",    kSeries + "/VORTEX.GRD", "--vector", kSeries + "/VORTEX01.V", "--open",
          "VORTEX01.V"};
}

QImage rgb(const QImage &image) { return image.convertToFormat(QImage::Format_RGB32); }

QString probe(const QString &path) {
  QProcess ffprobe;
  ffprobe.start(
      QStringLiteral("ffprobe"),
      {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
       "stream=codec_name,width,height,pix_fmt,nb_read_frames", "-of", "default=nw=1", path});
  ffprobe.waitForFinished(60000);
  return QString::fromLatin1(ffprobe.readAllStandardOutput()).trimmed();
}

// Everything a terminal's other side has received so far, with the terminal's line ends made
// plain again.
QString readTerminal(int master) {
  QByteArray bytes;
  char buffer[4096];
  for (ssize_t got; (got = ::read(master, buffer, sizeof buffer)) > 0;) bytes.append(buffer, got);
  return QString::fromUtf8(bytes).remove(QLatin1Char('\r'));
}

// `count` series files of distinct names in `folder`, links to the twelve files of the sample
// series in turn.
QStringList linkedSeries(const QString &folder, int count) {
  QStringList files;
  for (int k = 0; k < count; ++k) {
    const QString link = folder + QStringLiteral("/S%1.V").arg(k + 1, 3, 10, QLatin1Char('0'));
    QFile::link(seriesFiles(12)[k % 12], link);
    files << link;
  }
  return files;
}

}  // namespace

class TestHeadlessConvert : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;

  int run(const QStringList &arguments) {
    HeadlessConvertRequest request;
    QString error;
    if (!ParseHeadlessConvertArguments(arguments, &request, &error)) {
      qWarning("%s", qPrintable(error));
      return -1;
    }
    return RunHeadlessConvertRequest(request);
  }

  // A fresh folder for the bitmaps of one run.
  QString folder(const QString &name) {
    QDir(dir_.path()).mkpath(name);
    return dir_.filePath(name);
  }

 private slots:
  void initTestCase() { QVERIFY(dir_.isValid()); }

  void refusals_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("reason");
    const QStringList grid = gridArguments();
    QTest::newRow("no series") << (grid + QStringList{"--bitmaps", "/tmp"}) << "--series";
    QTest::newRow("series without files")
        << (grid + QStringList{"--series", "--bitmaps", "/tmp"}) << "at least one file";
    QTest::newRow("no output") << (grid + QStringList{"--series", "a.V"}) << "--bitmaps DIR";
    QTest::newRow("animation of another kind")
        << (grid + QStringList{"--series", "a.V", "--animate", "a.avi"}) << ".gif or .mp4";
    QTest::newRow("delay too short")
        << (grid + QStringList{"--series", "a.V", "--animate", "a.gif", "--delay", "0"})
        << "--delay needs seconds";
    QTest::newRow("delay not a number")
        << (grid + QStringList{"--series", "a.V", "--animate", "a.gif", "--delay", "fast"})
        << "--delay needs seconds";
    QTest::newRow("delay without an animation")
        << (grid + QStringList{"--series", "a.V", "--bitmaps", "/tmp", "--delay", "1"})
        << "--delay goes with --animate";
    QTest::newRow("two animations")
        << (grid + QStringList{"--series", "a.V", "--animate", "a.gif", "--animate", "b.gif"})
        << "given twice";
    QTest::newRow("project and vectors")
        << QStringList{"--project", "p.NMI",    "--vector", "a.V",       "--open",
                       "a.V",       "--series", "a.V",      "--bitmaps", "/tmp"}
        << "not with --project";
    QTest::newRow("unknown option")
        << (grid + QStringList{"--series", "a.V", "--bmp", "a.bmp"}) << "unknown option --bmp";
  }
  void refusals() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, reason);
    HeadlessConvertRequest request;
    QString error;
    QVERIFY(!ParseHeadlessConvertArguments(arguments, &request, &error));
    QVERIFY2(error.contains(reason), qPrintable(error));
  }

  void seriesRunsUpToTheNextOption() {
    HeadlessConvertRequest request;
    QString error;
    QVERIFY(ParseHeadlessConvertArguments(
        gridArguments() + QStringList{"--series", "a.V", "b.V", "--set", "length=5", "--series",
                                      "c.V", "--animate", "x.GIF", "--delay", "1.5"},
        &request, &error));
    QCOMPARE(request.series, (QStringList{"a.V", "b.V", "c.V"}));
    QCOMPARE(request.sets, QStringList{"length=5"});
    QCOMPARE(request.delaySeconds, 1.5);
  }

  // The animation of the twelve files has twelve frames, each the bitmap of its file.
  void gifOfTheSampleSeries() {
    const QString bitmaps = folder("gif");
    const QString gifPath = dir_.filePath("vortex.gif");
    QCOMPARE(run(gridArguments() + QStringList{"--series"} + seriesFiles(12) +
                 QStringList{"--bitmaps", bitmaps, "--animate", gifPath}),
             0);
    const gifdecode::Animation gif = gifdecode::read(gifPath);
    QVERIFY2(gif.error.isEmpty(), qPrintable(gif.error));
    QCOMPARE(gif.frames.size(), 12);
    QCOMPARE(gif.screen, QSize(640, 480));
    QVERIFY(gif.loopsForEver);
    for (int k = 0; k < 12; ++k) {
      const QImage bitmap(bitmaps +
                          QStringLiteral("/VORTEX%1.bmp").arg(k + 1, 2, 10, QLatin1Char('0')));
      QCOMPARE(bitmap.size(), QSize(640, 480));
      QCOMPARE(gif.frames[k], rgb(bitmap));
      QCOMPARE(gif.delays[k], 50);
    }
    // The series moves: the frames are not all the first one.
    QVERIFY(gif.frames[0] != gif.frames[11]);
  }

  void mp4OfTheSampleSeries() {
    if (FfmpegProgram().isEmpty()) QSKIP("ffmpeg is not installed");
    const QString mp4 = dir_.filePath("vortex.mp4");
    QCOMPARE(run(gridArguments() + QStringList{"--series"} + seriesFiles(12) +
                 QStringList{"--animate", mp4, "--delay", "0.2"}),
             0);
    QCOMPARE(probe(mp4), QStringLiteral("codec_name=h264\nwidth=640\nheight=480\npix_fmt=yuv420p\n"
                                        "nb_read_frames=12"));
    // Only the animation was asked for.
    QCOMPARE(QDir(dir_.path()).entryList({"*.bmp"}, QDir::Files), QStringList{});
  }

  // ffmpeg that takes no frame is ended after the time limit: the run says so on standard
  // error and ends with the status of a missing output, the old video stays and no temporary
  // file is left.
  void hangingFfmpegIsEnded() {
    if (FfprobeProgram().isEmpty()) QSKIP("ffprobe is not installed");
    QTemporaryDir programs;
    QVERIFY(!WriteFakeProgram(programs.path(), "ffmpeg", "exec sleep 60").isEmpty());
    const SearchPathFirst fakeFirst(programs.path());
    const QString mp4 = dir_.filePath("hung.mp4");
    QVERIFY(PutFileBytes(mp4, "old video"));
    Sequence_Outputs.helperLimits = {300, 300};
    QTemporaryFile err;
    QVERIFY(err.open());
    std::fflush(stderr);
    const int savedStderr = dup(fileno(stderr));
    dup2(err.handle(), fileno(stderr));
    const int status = run(gridArguments() + QStringList{"--series"} + seriesFiles(2) +
                           QStringList{"--animate", mp4});
    std::fflush(stderr);
    dup2(savedStderr, fileno(stderr));
    close(savedStderr);
    Sequence_Outputs.helperLimits = HelperLimits();
    QCOMPARE(status, 4);
    QVERIFY2(FileBytes(err.fileName()).contains(HelperHungReason("ffmpeg", 300).toUtf8()),
             FileBytes(err.fileName()).constData());
    QCOMPARE(FileBytes(mp4), QByteArray("old video"));
    QCOMPARE(QDir(dir_.path()).entryList({".hung.mp4*"}, QDir::Files | QDir::Hidden),
             QStringList{});
  }

  // A project names the grid and the file the window opens on; the pictures are 640 × 480.
  void fromAProject() {
    const QString cylinder = QStringLiteral(NAMI_SOURCE_DIR "/samples/cylinder/");
    const QString gifPath = dir_.filePath("cylinder.gif");
    QCOMPARE(run({"--project", cylinder + "CYLINDER.NMI", "--open", "CYLINDER.V", "--series",
                  cylinder + "CYLINDER.V", cylinder + "CYLINDER.V", "--animate", gifPath}),
             0);
    const gifdecode::Animation gif = gifdecode::read(gifPath);
    QCOMPARE(gif.frames.size(), 2);
    QCOMPARE(gif.screen, QSize(640, 480));
    QCOMPARE(gif.frames[0], gif.frames[1]);
  }

  // --set changes the window before the run: every frame is drawn with it.
  void setAppliesToEveryFrame() {
    const QString plain = dir_.filePath("plain.gif"), longer = dir_.filePath("longer.gif");
    const QStringList series = QStringList{"--series"} + seriesFiles(2);
    QCOMPARE(run(gridArguments() + series + QStringList{"--animate", plain}), 0);
    QCOMPARE(run(gridArguments() + series + QStringList{"--set", "length=60", "--animate", longer}),
             0);
    const gifdecode::Animation a = gifdecode::read(plain), b = gifdecode::read(longer);
    QCOMPARE(a.frames.size(), 2);
    QCOMPARE(b.frames.size(), 2);
    QVERIFY(a.frames[0] != b.frames[0]);
    QVERIFY(a.frames[1] != b.frames[1]);
  }

  // A series file that cannot be opened ends the run there: the animation keeps the frames
  // before it and plays; the exit status says an output is missing.
  void missingFileEndsWithAShorterAnimation() {
    const QString gifPath = dir_.filePath("short.gif");
    QStringList series = seriesFiles(4);
    series[2] = dir_.filePath("NOSUCH.V");
    QCOMPARE(run(gridArguments() + QStringList{"--series"} + series +
                 QStringList{"--animate", gifPath, "--delay", "1"}),
             4);
    const gifdecode::Animation gif = gifdecode::read(gifPath);
    QVERIFY2(gif.error.isEmpty(), qPrintable(gif.error));
    QCOMPARE(gif.frames.size(), 2);
    QCOMPARE(gif.delays[0], 100);
  }

  // A file in a bad format is drawn with what was read: every frame is there, status 3.
  void badFormatStillGivesEveryFrame() {
    const QString bad = dir_.filePath("BAD.V");
    QFile file(bad);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("0 1 0 1\n0.5 x\n");
    file.close();
    const QString gifPath = dir_.filePath("bad.gif");
    QCOMPARE(run(gridArguments() + QStringList{"--series", seriesFiles(1)[0], bad} +
                 QStringList{"--animate", gifPath}),
             3);
    QCOMPARE(gifdecode::read(gifPath).frames.size(), 2);
  }

  void summaryText_data();
  void summaryText();
  void linesWhileItRuns_data();
  void linesWhileItRuns();
  void stopSignalLeavesAShorterAnimation_data();
  void stopSignalLeavesAShorterAnimation();

  // Requests that cannot be used: the program says why on standard error, writes nothing and
  // exits with status 2.
  void unusableRequests_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("err");
    const QString gif = QDir::tempPath() + "/nami-never.gif";
    QTest::newRow("open names no file")
        << QStringList{"--grid",    kSeries + "/VORTEX.GRD",
                       "--vector",  kSeries + "/VORTEX01.V",
                       "--open",    "VORTEX02.V",
                       "--series",  kSeries + "/VORTEX02.V",
                       "--animate", gif}
        << QStringList{"Nami --convert: no vector or scalar file VORTEX02.V to open"};
    QTest::newRow("open names two files")
        << QStringList{"--grid",   kSeries + "/VORTEX.GRD", "--vector",  kSeries + "/VORTEX01.V",
                       "--scalar", kSeries + "/VORTEX01.V", "--open",    "VORTEX01.V",
                       "--series", kSeries + "/VORTEX02.V", "--animate", gif}
        << QStringList{"Nami --convert: VORTEX01.V names more than one file; give its path"};
    QTest::newRow("missing bitmap folder")
        << (gridArguments() +
            QStringList{"--series", kSeries + "/VORTEX02.V", "--bitmaps", "/nonexistent/folder"})
        << QStringList{"Nami --convert: the bitmap folder /nonexistent/folder does not exist"};
    QTest::newRow("unknown field")
        << (gridArguments() +
            QStringList{"--series", kSeries + "/VORTEX02.V", "--set", "colour=1", "--animate", gif})
        << QStringList{"Nami --convert: unknown field colour"};
    QTest::newRow("command line refused, with the usage")
        << (gridArguments() + QStringList{"--series", "a.V", "--bmp", "a.bmp"})
        << QStringList{"Nami --convert: unknown option --bmp",
                       "usage: Nami --convert (--project P.NMI | --grid G [--vector V]... "
                       "[--scalar S]...) --open NAME --series FILE... [--set FIELD=VALUE]... "
                       "[--bitmaps DIR] [--animate OUT.gif|OUT.mp4] [--delay SECONDS]"};
  }
  void unusableRequests() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, err);
    QProcess nami;
    nami.start(QStringLiteral(NAMI_EXECUTABLE), QStringList{"--convert"} + arguments);
    QVERIFY(nami.waitForFinished(60000));
    QCOMPARE(nami.exitStatus(), QProcess::NormalExit);
    QCOMPARE(nami.exitCode(), 2);
    QStringList lines = QString::fromUtf8(nami.readAllStandardError()).split(QLatin1Char('\n'));
    QCOMPARE(lines.takeLast(), QString());  // every line ends with a line break
    QCOMPARE(lines, err);
    QVERIFY(!QFile::exists(QDir::tempPath() + "/nami-never.gif"));
  }
};

// The last line of a run names what was written: only the outputs asked for, and how far a
// stopped run got.
void TestHeadlessConvert::summaryText_data() {
  QTest::addColumn<int>("bitmaps");    // -1: not asked for
  QTest::addColumn<int>("animation");  // -1: not asked for, 0: not written, 1: written
  QTest::addColumn<int>("converted");
  QTest::addColumn<int>("files");  // in the series; more than converted: stopped
  QTest::addColumn<QString>("text");
  QTest::newRow("both") << 12 << 1 << 12 << 12 << "12 bitmaps, 1 animation written";
  QTest::newRow("bitmaps only") << 12 << -1 << 12 << 12 << "12 bitmaps written";
  QTest::newRow("one bitmap") << 1 << -1 << 1 << 1 << "1 bitmap written";
  QTest::newRow("animation not written") << -1 << 0 << 12 << 12 << "0 animations written";
  QTest::newRow("stopped") << 3 << 1 << 3 << 12
                           << "3 bitmaps, 1 animation written (stopped after 3 of 12 files)";
}

void TestHeadlessConvert::summaryText() {
  QFETCH(int, bitmaps);
  QFETCH(int, animation);
  QFETCH(int, converted);
  QFETCH(int, files);
  QFETCH(QString, text);
  SequentialRunSummary run;
  run.seriesFiles = files;
  run.converted = converted;
  run.bitmaps = std::max(bitmaps, 0);
  run.animationAsked = animation >= 0;
  run.animationWritten = animation == 1;
  run.stopped = converted < files;
  QCOMPARE(ConversionSummaryText(run, bitmaps >= 0), text);
}

// On a terminal the run names each file as it is done; anywhere, it ends with the summary.
void TestHeadlessConvert::linesWhileItRuns_data() {
  QTest::addColumn<bool>("terminal");
  QTest::newRow("standard error a terminal") << true;
  QTest::newRow("standard error a pipe") << false;
}

void TestHeadlessConvert::linesWhileItRuns() {
  QFETCH(bool, terminal);
  int master = -1, slave = -1;
  if (terminal) QVERIFY(::openpty(&master, &slave, nullptr, nullptr, nullptr) == 0);
  const QString bitmaps = folder(terminal ? "lines-terminal" : "lines-pipe");
  const QStringList series = seriesFiles(3);
  QProcess nami;
  nami.setChildProcessModifier([slave] {
    if (slave >= 0) ::dup2(slave, STDERR_FILENO);
  });
  nami.start(QStringLiteral(NAMI_EXECUTABLE), QStringList{"--convert"} + gridArguments() +
                                                  QStringList{"--series"} + series +
                                                  QStringList{"--bitmaps", bitmaps});
  QVERIFY(nami.waitForFinished(60000));
  QString err = QString::fromUtf8(nami.readAllStandardError());
  if (terminal) {
    ::close(slave);
    ::fcntl(master, F_SETFL, O_NONBLOCK);
    err = readTerminal(master);
    ::close(master);
  }
  QCOMPARE(nami.exitCode(), 0);
  QStringList expected;
  if (terminal)
    for (int k = 0; k < 3; ++k) expected << QStringLiteral("%1/3 %2").arg(k + 1).arg(series[k]);
  expected << "3 bitmaps written"
           << "";
  QCOMPARE(err.split(QLatin1Char('\n')), expected);
}

// A stop signal ends the run as the conversion window's stop does: the file in progress is
// finished, the animation holds exactly the frames of the bitmaps written, no temporary file
// is left, and the program ends by the signal. Ctrl+C at a terminal signals the whole process
// group, ffmpeg included.
void TestHeadlessConvert::stopSignalLeavesAShorterAnimation_data() {
  QTest::addColumn<QString>("animation");
  QTest::addColumn<int>("signal");
  QTest::addColumn<bool>("wholeGroup");
  QTest::newRow("GIF, SIGTERM") << "series.gif" << SIGTERM << false;
  QTest::newRow("MP4, Ctrl+C at a terminal") << "series.mp4" << SIGINT << true;
}

void TestHeadlessConvert::stopSignalLeavesAShorterAnimation() {
  QFETCH(QString, animation);
  QFETCH(int, signal);
  QFETCH(bool, wholeGroup);
  const bool mp4 = animation.endsWith(".mp4");
  if (mp4 && FfmpegProgram().isEmpty()) QSKIP("ffmpeg is not installed");
  const QString out = folder("stopped-" + animation);
  const QString animationPath = out + "/" + animation;
  const int count = 300;
  const QStringList series = linkedSeries(folder("stopped-series-" + animation), count);
  QProcess nami;
  // A process group of its own, as a terminal gives a command it runs.
  nami.setChildProcessModifier([] { ::setpgid(0, 0); });
  nami.start(QStringLiteral(NAMI_EXECUTABLE),
             QStringList{"--convert", "--grid", kSeries + "/VORTEX.GRD", "--vector", series[0],
                         "--open", "S001.V", "--series"} +
                 series + QStringList{"--bitmaps", out, "--animate", animationPath});
  QVERIFY(nami.waitForStarted(60000));
  // Signalled in the middle of the run, once it has written its second bitmap.
  QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(out + "/S002.bmp"), 60000);
  const pid_t pid = pid_t(nami.processId());
  ::kill(wholeGroup ? -pid : pid, signal);
  QVERIFY(nami.waitForFinished(60000));
  // Qt gives the number of the signal that ended a process as its exit code.
  QCOMPARE(nami.exitStatus(), QProcess::CrashExit);
  QCOMPARE(nami.exitCode(), signal);
  const QStringList bitmapFiles = QDir(out).entryList({"*.bmp"}, QDir::Files, QDir::Name);
  const int written = int(bitmapFiles.size());
  QVERIFY2(written >= 2 && written < count, qPrintable(QString::number(written)));
  QCOMPARE(bitmapFiles.last(), QStringLiteral("S%1.bmp").arg(written, 3, 10, QLatin1Char('0')));
  QStringList entries = FolderEntries(out), expected = bitmapFiles + QStringList{animation};
  entries.sort();
  expected.sort();
  QCOMPARE(entries, expected);
  if (mp4) {
    QVERIFY(probe(animationPath).endsWith(QStringLiteral("nb_read_frames=%1").arg(written)));
  } else {
    const gifdecode::Animation gif = gifdecode::read(animationPath);
    QVERIFY2(gif.error.isEmpty(), qPrintable(gif.error));
    QCOMPARE(int(gif.frames.size()), written);
    QCOMPARE(gif.frames.last(), rgb(QImage(out + "/" + bitmapFiles.last())));
  }
  const QString err = QString::fromUtf8(nami.readAllStandardError());
  QCOMPARE(err, QStringLiteral("%1 bitmaps, 1 animation written (stopped after %1 of %2 files)\n")
                    .arg(written)
                    .arg(count));
}

QTEST_MAIN(TestHeadlessConvert)
#include "test_headless_convert.moc"
