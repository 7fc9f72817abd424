// The animation writers: the GIF read back with giflib frame by frame, the MP4 through ffprobe
// (where ffmpeg is installed), and what is left on disk when an animation is stopped, empty or
// fails. Stand-ins for ffmpeg and ffprobe hang, fail, work slowly or exit 0 without a good
// video.
#include <signal.h>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <set>

#include "batch/animation_writer.h"
#include "batch/gif_decode.h"
#include "batch/helper_program.h"
#include "fake_program.h"
#include "file_size_limit.h"

namespace {

using Frames = QList<QImage>;

QImage blocks(QSize size, std::initializer_list<QRgb> colours) {
  QImage image(size, QImage::Format_RGB32);
  const int n = int(colours.size());
  int k = 0;
  for (QRgb colour : colours) {
    QPainter painter(&image);
    painter.fillRect(QRect(k * size.width() / n, 0, size.width(), size.height()), colour);
    ++k;
  }
  return image;
}

// 64 × 64 pixels, every one of another colour: more than a GIF frame can hold.
QImage gradient() {
  QImage image(64, 64, QImage::Format_RGB32);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) image.setPixel(x, y, qRgb(x * 4, y * 4, (x + y) * 2));
  return image;
}

// Pixels of random colours, which no encoder can squeeze much.
QImage noise(int seed, QSize size = QSize(320, 240)) {
  QImage image(size, QImage::Format_RGB32);
  QRandomGenerator random(quint32(seed + 1));
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, random.generate() | 0xff000000u);
  return image;
}

int distance(QRgb a, QRgb b) {
  const int dr = qRed(a) - qRed(b), dg = qGreen(a) - qGreen(b), db = qBlue(a) - qBlue(b);
  return dr * dr + dg * dg + db * db;
}

QByteArray contents(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeOld(const QString &path) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write("old animation");
}

// ffprobe's facts of the first video stream, "key=value" lines.
QString probe(const QString &path) {
  QProcess ffprobe;
  ffprobe.start(
      QStringLiteral("ffprobe"),
      {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"),
       QStringLiteral("-select_streams"), QStringLiteral("v:0"), QStringLiteral("-show_entries"),
       QStringLiteral("stream=codec_name,width,height,pix_fmt,nb_read_frames"),
       QStringLiteral("-of"), QStringLiteral("default=nw=1"), path});
  ffprobe.waitForFinished(60000);
  return QString::fromLatin1(ffprobe.readAllStandardOutput()).trimmed();
}

// Whether the process whose number a stand-in wrote into `pidFile` is gone (ended and reaped).
bool processGone(const QString &pidFile) {
  const pid_t pid = pid_t(contents(pidFile).trimmed().toLong());
  return pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Gone, or ended and waiting to be reaped by whoever took it over when its parent ended.
bool processEnded(const QString &pidFile) {
  if (processGone(pidFile)) return true;
  const QByteArray pid = contents(pidFile).trimmed();
  const QByteArray stat = contents(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(pid)));
  const int afterName = stat.lastIndexOf(')');
  return afterName > 0 && stat.mid(afterName + 2, 1) == "Z";
}

HelperWatch watchWith(int stallMs, int stoppedStallMs, bool stopAsked) {
  HelperWatch watch;
  watch.limits = {stallMs, stoppedStallMs};
  if (stopAsked) watch.stopRequested = [] { return true; };
  return watch;
}

// Writes `frames` pictures of noise (each more than a pipe holds) and finishes; the reason when
// the animation was not written.
bool writeNoise(AnimationWriter &writer, int frames, QString *reason,
                QSize size = QSize(320, 240)) {
  bool written = true;
  for (int n = 0; n < frames && written; ++n) written = writer.addFrame(noise(n, size));
  written = written && writer.finish();
  *reason = writer.errorString();
  return written;
}

}  // namespace

class TestAnimationWriter : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;
  QTemporaryDir programs_;  // the stand-ins, apart from what the writers leave

  QString path(const QString &name) const { return dir_.filePath(name); }
  // A stand-in that first notes its process number in NAME.pid beside itself.
  QString fake(const QString &name, const QByteArray &script) const {
    return WriteFakeProgram(programs_.path(), name, "echo $$ > \"$0.pid\"\n" + script);
  }
  QString pidFile(const QString &name) const { return programs_.filePath(name + ".pid"); }

  // Writes `frames` pictures of noise to failing.mp4 over an old file and finishes; the reason
  // of the failure, empty when the video was written.
  QString writeOverOld(const Mp4Programs &programs, const HelperWatch &watch, int frames) {
    writeOld(path("failing.mp4"));
    auto writer = MakeMp4Writer(path("failing.mp4"), 0.5, programs, watch);
    QString reason;
    return writeNoise(*writer, frames, &reason) ? QString() : reason;
  }
  // The old file byte for byte, and nothing beside it.
  void checkOldFileOnly() {
    QCOMPARE(contents(path("failing.mp4")), QByteArray("old animation"));
    QCOMPARE(leftOver(), QStringList{"failing.mp4"});
  }
  QStringList leftOver() const {
    return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
  }

 private slots:
  void init() {
    for (const QString &name : leftOver()) QFile::remove(path(name));
    for (const QString &name : QDir(programs_.path()).entryList(QDir::Files))
      QFile::remove(programs_.filePath(name));
  }

  // The target by the name's extension; an MP4 only where ffmpeg and ffprobe are on the
  // search path.
  void targetByExtension_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("installed");  // "all", "none" or "ffmpeg only"
    QTest::addColumn<AnimationTarget>("target");
    const bool ffmpeg = !FfmpegProgram().isEmpty() && !FfprobeProgram().isEmpty();
    QTest::newRow("gif") << "a/series.gif"
                         << "all" << AnimationTarget::Gif;
    QTest::newRow("upper case") << "SERIES.GIF"
                                << "all" << AnimationTarget::Gif;
    QTest::newRow("gif without ffmpeg") << "series.gif"
                                        << "none" << AnimationTarget::Gif;
    QTest::newRow("mp4") << "series.Mp4"
                         << "all"
                         << (ffmpeg ? AnimationTarget::Mp4 : AnimationTarget::Mp4WithoutFfmpeg);
    QTest::newRow("mp4 without ffmpeg") << "series.mp4"
                                        << "none" << AnimationTarget::Mp4WithoutFfmpeg;
    QTest::newRow("mp4 without ffprobe") << "series.mp4"
                                         << "ffmpeg only" << AnimationTarget::Mp4WithoutFfmpeg;
    QTest::newRow("bitmap") << "series.bmp"
                            << "all" << AnimationTarget::NotAnAnimation;
    QTest::newRow("no extension") << "series"
                                  << "all" << AnimationTarget::NotAnAnimation;
    QTest::newRow("gif inside the name") << "series.gif.txt"
                                         << "all" << AnimationTarget::NotAnAnimation;
  }
  void targetByExtension() {
    QFETCH(QString, name);
    QFETCH(QString, installed);
    QFETCH(AnimationTarget, target);
    const QByteArray path = qgetenv("PATH");
    QVERIFY(!fake("ffmpeg", "exit 0").isEmpty());
    if (installed == "none") qputenv("PATH", QByteArray("/nonexistent"));
    if (installed == "ffmpeg only") qputenv("PATH", QFile::encodeName(programs_.path()));
    const AnimationTarget found = AnimationTargetOf(name);
    qputenv("PATH", path);
    QCOMPARE(found, target);
  }

  // An MP4 asked for without the programs fails at its first frame with the missing one's
  // name and writes nothing.
  void missingProgramIsNamed() {
    QVERIFY(!fake("ffmpeg", "exit 0").isEmpty());
    QString reason;
    {
      const QByteArray path = qgetenv("PATH");
      qputenv("PATH", QFile::encodeName(programs_.path()));
      auto writer = MakeAnimationWriter(this->path("a.mp4"), 0.5);
      qputenv("PATH", path);
      QVERIFY(!writer->addFrame(blocks(QSize(4, 4), {0})));
      reason = writer->errorString();
    }
    QCOMPARE(reason,
             QStringLiteral("ffprobe がインストールされていません (ffprobe is not installed)"));
    QCOMPARE(leftOver(), QStringList{});
  }

  // Pictures of at most 256 colours come back pixel for pixel; each frame carries the delay
  // and the animation loops.
  void gifKeepsTheColours_data() {
    QTest::addColumn<Frames>("frames");
    QTest::addColumn<double>("delay");
    QTest::addColumn<int>("hundredths");
    const QSize size(40, 30);
    QTest::newRow("three frames, half a second")
        << Frames{blocks(size, {qRgb(255, 255, 255), qRgb(0, 0, 255), qRgb(255, 0, 0)}),
                  blocks(size, {qRgb(0, 255, 255), qRgb(0, 128, 0)}),
                  blocks(size, {qRgb(255, 255, 0), qRgb(1, 2, 3), qRgb(1, 2, 4), qRgb(0, 0, 0)})}
        << 0.5 << 50;
    QTest::newRow("one pixel of one colour")
        << Frames{blocks(QSize(1, 1), {qRgb(9, 8, 7)})} << 1.0 << 100;
    QImage full(16, 16, QImage::Format_RGB32);
    for (int k = 0; k < 256; ++k) full.setPixel(k % 16, k / 16, qRgb(k, 255 - k, (k * 7) % 256));
    QTest::newRow("exactly 256 colours, a quarter second") << Frames{full, full} << 0.25 << 25;
  }
  void gifKeepsTheColours() {
    QFETCH(Frames, frames);
    QFETCH(double, delay);
    QFETCH(int, hundredths);
    auto writer = MakeGifWriter(path("a.gif"), delay);
    for (const QImage &frame : frames) QVERIFY(writer->addFrame(frame));
    QVERIFY2(writer->finish(), qPrintable(writer->errorString()));
    QCOMPARE(writer->frameCount(), frames.size());

    const gifdecode::Animation gif = gifdecode::read(path("a.gif"));
    QVERIFY2(gif.error.isEmpty(), qPrintable(gif.error));
    QCOMPARE(gif.screen, frames.first().size());
    QCOMPARE(gif.frames.size(), frames.size());
    QVERIFY(gif.loopsForEver);
    for (int n = 0; n < frames.size(); ++n) {
      QCOMPARE(gif.frames[n], frames[n].convertToFormat(QImage::Format_RGB32));
      QCOMPARE(gif.delays[n], hundredths);
    }
    QCOMPARE(leftOver(), QStringList{"a.gif"});
  }

  // A picture of more colours gets a palette of 256, and each pixel the nearest colour in it.
  void gifReducesManyColoursToTheNearest() {
    const QImage picture = gradient();
    auto writer = MakeGifWriter(path("many.gif"), 0.5);
    QVERIFY(writer->addFrame(picture));
    QVERIFY(writer->finish());
    const gifdecode::Animation gif = gifdecode::read(path("many.gif"));
    QCOMPARE(gif.frames.size(), 1);
    QCOMPARE(gif.paletteSizes[0], 256);
    std::set<QRgb> used;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) used.insert(gif.frames[0].pixel(x, y));
    QVERIFY(used.size() > 100);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        const QRgb source = picture.pixel(x, y);
        int nearest = 1 << 30;
        for (QRgb colour : used) nearest = std::min(nearest, distance(source, colour));
        QCOMPARE(distance(source, gif.frames[0].pixel(x, y)), nearest);
      }
  }

  // The first frame fixes the size; a smaller picture later sits at the top left on white.
  void laterFrameOfAnotherSize() {
    auto writer = MakeGifWriter(path("sizes.gif"), 0.5);
    QVERIFY(writer->addFrame(blocks(QSize(8, 6), {qRgb(0, 0, 255)})));
    QVERIFY(writer->addFrame(blocks(QSize(4, 3), {qRgb(255, 0, 0)})));
    QVERIFY(writer->finish());
    const gifdecode::Animation gif = gifdecode::read(path("sizes.gif"));
    QCOMPARE(gif.frames.size(), 2);
    QCOMPARE(gif.frames[1].size(), QSize(8, 6));
    QCOMPARE(gif.frames[1].pixel(3, 2), qRgb(255, 0, 0));
    QCOMPARE(gif.frames[1].pixel(4, 2), qRgb(255, 255, 255));
    QCOMPARE(gif.frames[1].pixel(0, 3), qRgb(255, 255, 255));
  }

  // Stopped before the first frame: nothing is written and an old file stays. Given up after
  // some frames: the old file stays byte for byte and no temporary file is left.
  void emptyOrCancelledLeavesTheOldFile_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("frames");
    QTest::addColumn<bool>("finish");
    QTest::newRow("gif without a frame") << "old.gif" << 0 << true;
    QTest::newRow("gif cancelled") << "old.gif" << 2 << false;
    QTest::newRow("mp4 without a frame") << "old.mp4" << 0 << true;
    QTest::newRow("mp4 cancelled") << "old.mp4" << 2 << false;
  }
  void emptyOrCancelledLeavesTheOldFile() {
    QFETCH(QString, name);
    QFETCH(int, frames);
    QFETCH(bool, finish);
    if (name.endsWith(".mp4") && frames > 0 && FfmpegProgram().isEmpty())
      QSKIP("ffmpeg is not installed");
    writeOld(path(name));
    auto writer = MakeAnimationWriter(path(name), 0.5);
    for (int n = 0; n < frames; ++n) QVERIFY(writer->addFrame(blocks(QSize(10, 10), {0xff00ff})));
    if (finish)
      QVERIFY(writer->finish());
    else
      writer->cancel();
    writer.reset();
    QCOMPARE(contents(path(name)), QByteArray("old animation"));
    QCOMPARE(leftOver(), QStringList{name});
  }

  // A target that cannot be written fails at the first frame with the system's reason and
  // leaves nothing behind.
  void unwritableTarget_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("gif in a missing folder") << "missing/a.gif"
                                             << "No such file or directory";
    QTest::newRow("gif onto a folder") << "folder.gif"
                                       << "";
    QTest::newRow("mp4 onto a folder") << "folder.mp4"
                                       << "";
  }
  void unwritableTarget() {
    QFETCH(QString, name);
    QFETCH(QString, reason);
    if (name.endsWith(".mp4") && FfmpegProgram().isEmpty()) QSKIP("ffmpeg is not installed");
    QVERIFY(QDir(dir_.path()).mkpath("folder.gif") && QDir(dir_.path()).mkpath("folder.mp4"));
    auto writer = MakeAnimationWriter(path(name), 0.5);
    QVERIFY(!writer->addFrame(blocks(QSize(10, 10), {0xff00ff})));
    QVERIFY(!writer->errorString().isEmpty());
    if (!reason.isEmpty())
      QVERIFY2(writer->errorString().contains(reason), qPrintable(writer->errorString()));
    QVERIFY(!writer->finish());
    QVERIFY(QFileInfo(path(name)).isDir() || !QFileInfo::exists(path(name)));
    QCOMPARE(leftOver(), QStringList{});
    QDir(path("folder.gif")).removeRecursively();
    QDir(path("folder.mp4")).removeRecursively();
  }

  // A disk that fills up during the animation: the failure carries the system's reason (or
  // ffmpeg's words), the old file stays byte for byte and nothing else is left.
  void fullDisk_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("gif") << "full.gif";
    QTest::newRow("mp4") << "full.mp4";
  }
  void fullDisk() {
    QFETCH(QString, name);
    if (name.endsWith(".mp4") && FfmpegProgram().isEmpty()) QSKIP("ffmpeg is not installed");
    writeOld(path(name));
    bool written = true;
    QString reason;
    {
      FileSizeLimit limit(4000);
      auto writer = MakeAnimationWriter(path(name), 0.5);
      for (int n = 0; n < 4 && written; ++n) written = writer->addFrame(noise(n));
      written = written && writer->finish();
      reason = writer->errorString();
    }
    QVERIFY(!written);
    if (name.endsWith(".gif"))
      QCOMPARE(reason, FileTooLargeReason());
    else
      QVERIFY2(reason.endsWith(path(name) + ": " + FileTooLargeReason()), qPrintable(reason));
    QCOMPARE(contents(path(name)), QByteArray("old animation"));
    QCOMPARE(leftOver(), QStringList{name});
  }

  // ffmpeg makes an H.264 video in yuv420p of the frames given, an odd side rounded up.
  void mp4Frames() {
    if (FfmpegProgram().isEmpty()) QSKIP("ffmpeg is not installed");
    auto writer = MakeAnimationWriter(path("a.mp4"), 0.5);
    for (QRgb colour : {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)})
      QVERIFY2(writer->addFrame(blocks(QSize(33, 21), {colour})),
               qPrintable(writer->errorString()));
    QVERIFY2(writer->finish(), qPrintable(writer->errorString()));
    QCOMPARE(leftOver(), QStringList{"a.mp4"});
    QCOMPARE(probe(path("a.mp4")),
             QStringLiteral("codec_name=h264\nwidth=34\nheight=22\npix_fmt=yuv420p\n"
                            "nb_read_frames=3"));
  }

  // A video program that fails leaves no video and no temporary file, with a reason.
  void mp4ProgramFails() {
    writeOld(path("b.mp4"));
    auto writer =
        MakeMp4Writer(path("b.mp4"), 0.5, {QStringLiteral("/bin/false"), FfprobeProgram()});
    bool written = true;
    for (int n = 0; n < 3 && written; ++n) written = writer->addFrame(blocks(QSize(300, 200), {0}));
    QVERIFY(!(written && writer->finish()));
    QVERIFY(!writer->errorString().isEmpty());
    writer.reset();
    QCOMPARE(contents(path("b.mp4")), QByteArray("old animation"));
    QCOMPARE(leftOver(), QStringList{"b.mp4"});
  }

  // A helper program that makes no progress is ended after the time limit (a short one once a
  // stop is asked): the animation is given up with the reason, the old file stays byte for
  // byte, nothing else is left and the program is gone.
  void hungHelperIsEnded_data() {
    QTest::addColumn<QByteArray>("ffmpeg");
    QTest::addColumn<QByteArray>("ffprobe");
    QTest::addColumn<bool>("stopAsked");
    QTest::addColumn<QString>("hung");
    QTest::addColumn<int>("limitMs");
    const QByteArray hang = "exec sleep 60";
    const QByteArray takeAll = "cat >/dev/null";
    QTest::newRow("ffmpeg takes no frame")
        << hang << QByteArray("exit 1") << false << "ffmpeg" << 1000;
    QTest::newRow("ffmpeg hangs after the last frame")
        << takeAll + "\n" + hang << QByteArray("exit 1") << false << "ffmpeg" << 1000;
    QTest::newRow("ffmpeg closes its input and hangs")
        << "exec 0<&-\n" + hang << QByteArray("exit 1") << false << "ffmpeg" << 1000;
    QTest::newRow("ffprobe hangs") << takeAll << hang << false << "ffprobe" << 1000;
    QTest::newRow("stop asked while ffmpeg takes no frame")
        << hang << QByteArray("exit 1") << true << "ffmpeg" << 300;
    // What the helper started itself is ended with it, so that nothing goes on writing.
    QTest::newRow("ffmpeg hangs with a program it started")
        << "sleep 60 &\necho $! > \"$0.child.pid\"\n" + hang << QByteArray("exit 1") << false
        << "ffmpeg" << 1000;
  }
  void hungHelperIsEnded() {
    QFETCH(QByteArray, ffmpeg);
    QFETCH(QByteArray, ffprobe);
    QFETCH(bool, stopAsked);
    QFETCH(QString, hung);
    QFETCH(int, limitMs);
    // With a stop asked only the shorter limit can end the wait: the other is ten minutes.
    const HelperWatch watch =
        stopAsked ? watchWith(600000, limitMs, true) : watchWith(limitMs, limitMs, false);
    const Mp4Programs programs{fake("ffmpeg", ffmpeg), fake("ffprobe", ffprobe)};
    QCOMPARE(writeOverOld(programs, watch, 2), HelperHungReason(hung, limitMs));
    checkOldFileOnly();
    QVERIFY(processGone(pidFile(hung)));
    const QString startedByHelper = pidFile(hung + ".child");
    if (QFile::exists(startedByHelper))
      QTRY_VERIFY_WITH_TIMEOUT(processEnded(startedByHelper), 30000);
  }

  // A helper that works slowly is not ended, however long it takes in all, as long as it
  // takes its input or its video grows; a stop asked meanwhile lets it finish.
  void slowHelperFinishes_data() {
    QTest::addColumn<QByteArray>("wrapper");
    QTest::addColumn<bool>("stopAsked");
    // 32 KiB every fifth of a second: nearly six seconds for a frame of 640 × 480, in steps
    // far below the limit. The limit is three seconds, not less, so that a loaded machine that
    // holds a process for a second (or starts ffprobe slowly) does not end a working helper.
    const QByteArray slowInput =
        "{ while dd bs=32768 count=1 iflag=fullblock of=\"$here/chunk\" 2>/dev/null &&"
        " [ -s \"$here/chunk\" ]; do cat \"$here/chunk\"; sleep 0.2; done; } | FFMPEG \"$@\"";
    // The finished video rewritten in twenty pieces a fifth of a second apart: four seconds.
    const QByteArray slowOutput =
        "FFMPEG \"$@\" || exit\n"
        "for last; do :; done\n"
        "cp \"$last\" \"$here/whole\"\n"
        ": > \"$last\"\n"
        "size=$(stat -c %s \"$here/whole\"); piece=$((size / 20 + 1)); n=0\n"
        "while [ $((n * piece)) -lt $size ]; do\n"
        "  dd if=\"$here/whole\" of=\"$last\" bs=$piece skip=$n seek=$n count=1 conv=notrunc "
        "2>/dev/null\n"
        "  n=$((n + 1)); sleep 0.2\n"
        "done";
    QTest::newRow("ffmpeg takes its input slowly") << slowInput << false;
    QTest::newRow("ffmpeg writes its video slowly") << slowOutput << false;
    QTest::newRow("stop asked while ffmpeg takes its input slowly") << slowInput << true;
  }
  void slowHelperFinishes() {
    QFETCH(QByteArray, wrapper);
    QFETCH(bool, stopAsked);
    if (FfmpegProgram().isEmpty() || FfprobeProgram().isEmpty()) QSKIP("ffmpeg is not installed");
    const Mp4Programs programs{
        fake("ffmpeg", wrapper.replace("FFMPEG", QFile::encodeName(FfmpegProgram()))),
        FfprobeProgram()};
    QString reason;
    auto writer = MakeMp4Writer(path("slow.mp4"), 0.5, programs, watchWith(3000, 3000, stopAsked));
    QVERIFY2(writeNoise(*writer, 1, &reason, QSize(640, 480)), qPrintable(reason));
    QCOMPARE(leftOver(), QStringList{"slow.mp4"});
    QVERIFY2(probe(path("slow.mp4")).endsWith("nb_read_frames=1"),
             qPrintable(probe(path("slow.mp4"))));
  }

  // ffmpeg that exits 0 without writing an MP4 of every frame does not replace the old file.
  void exitZeroWithoutAGoodVideo_data() {
    QTest::addColumn<QByteArray>("ffmpeg");
    QTest::addColumn<QString>("reason");
    const QString notMp4 = QStringLiteral("ffmpeg の書いたファイルは MP4 ではありません (");
    const QByteArray output = "cat >/dev/null\nfor last; do :; done\n";
    QTest::newRow("nothing written") << QByteArray("cat >/dev/null") << notMp4;
    QTest::newRow("garbage") << output + "echo 'not a video' > \"$last\"" << notMp4;
    QTest::newRow("a GIF") << output + "cp \"$here/one.gif\" \"$last\""
                           << notMp4 + QStringLiteral("format gif)");
    QTest::newRow("a video of one frame")
        << output + "cp \"$here/one.mp4\" \"$last\""
        << QStringLiteral(
               "ffmpeg の書いた MP4 は 1 コマで、3 コマではありません (the video holds 1 frames, "
               "not 3)");
  }
  void exitZeroWithoutAGoodVideo() {
    QFETCH(QByteArray, ffmpeg);
    QFETCH(QString, reason);
    if (FfmpegProgram().isEmpty() || FfprobeProgram().isEmpty()) QSKIP("ffmpeg is not installed");
    for (const QString &name : {QStringLiteral("one.gif"), QStringLiteral("one.mp4")}) {
      auto one = MakeAnimationWriter(programs_.filePath(name), 0.5);
      QVERIFY(one->addFrame(blocks(QSize(32, 24), {qRgb(0, 0, 255)})) && one->finish());
    }
    const QString said =
        writeOverOld({fake("ffmpeg", ffmpeg), FfprobeProgram()}, watchWith(60000, 60000, false), 3);
    QVERIFY2(!said.isEmpty() && said.startsWith(reason), qPrintable(said));
    // The user knows the video by its own name, never by the temporary one.
    QVERIFY2(!said.contains(".tmp"), qPrintable(said));
    checkOldFileOnly();
  }

  // A failing ffmpeg is reported with the line of its report that gives the reason, under the
  // user's name of the video, whether it fails on the first frame or at the end.
  void ffmpegFailureGivesTheReason_data() {
    QTest::addColumn<QByteArray>("ffmpeg");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no room for the header")
        << QByteArray(
               "head -c 1 >/dev/null\n"
               "printf 'Could not write header for output file #0 (incorrect codec "
               "parameters ?): No space left on device\\n' >&2\n"
               "printf 'Error initializing output stream 0:0 -- \\n' >&2\nexit 1")
        << "Could not write header for output file #0 (incorrect codec parameters ?): No space "
           "left on device";
    QTest::newRow("no room for the end")
        << QByteArray(
               "cat >/dev/null\nfor last; do :; done\n"
               "printf 'av_interleaved_write_frame(): No space left on device\\n' >&2\n"
               "printf '    Last message repeated 5 times\\n' >&2\n"
               "printf 'Error writing trailer of %s: No space left on device\\n' "
               "\"$last\" >&2\nexit 1")
        << "Error writing trailer of " + path("failing.mp4") + ": No space left on device";
  }
  void ffmpegFailureGivesTheReason() {
    QFETCH(QByteArray, ffmpeg);
    QFETCH(QString, reason);
    QCOMPARE(writeOverOld({fake("ffmpeg", ffmpeg), fake("ffprobe", "exit 1")},
                          watchWith(60000, 60000, false), 2),
             reason);
    checkOldFileOnly();
  }

  // The line that says why: the last one naming a system error, else the last one that does
  // more than close the failure; a tag's address is left out.
  void reasonLine_data() {
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("line");
    QTest::newRow("system error before the closing line")
        << "Could not write header for output file #0 (incorrect codec parameters ?): No space "
           "left on device\nError initializing output stream 0:0 -- \n"
        << "Could not write header for output file #0 (incorrect codec parameters ?): No space "
           "left on device";
    QTest::newRow("the last of several system errors")
        << "[mp4 @ 0x55d0c5c3a2c0] muxing: Broken pipe\nError writing trailer of v.mp4: File too "
           "large\nConversion failed!"
        << "Error writing trailer of v.mp4: File too large";
    QTest::newRow("no system error")
        << "[libx264 @ 0x5638a2fa8c0] broken option\nError initializing output stream 0:0 -- \n"
           "Conversion failed!\n"
        << "libx264: broken option";
    QTest::newRow("one line") << "Unknown encoder 'libx264'"
                              << "Unknown encoder 'libx264'";
    QTest::newRow("only closing lines") << "Error initializing output stream 0:0 --\n"
                                           "Conversion failed!"
                                        << "Conversion failed!";
    QTest::newRow("nothing said") << "\n  \n"
                                  << "";
  }
  void reasonLine() {
    QFETCH(QString, report);
    QFETCH(QString, line);
    QCOMPARE(HelperReasonLine(report), line);
  }
};

QTEST_GUILESS_MAIN(TestAnimationWriter)
#include "test_animation_writer.moc"
