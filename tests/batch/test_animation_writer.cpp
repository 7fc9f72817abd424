// The animation writers: the GIF read back with giflib frame by frame, the MP4 through ffprobe
// (where ffmpeg is installed), and what is left on disk when an animation is stopped, empty or
// fails.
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
QImage noise(int seed) {
  QImage image(320, 240, QImage::Format_RGB32);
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

}  // namespace

class TestAnimationWriter : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;

  QString path(const QString &name) const { return dir_.filePath(name); }
  QStringList leftOver() const {
    return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
  }

 private slots:
  void init() {
    for (const QString &name : leftOver()) QFile::remove(path(name));
  }

  // The target by the name's extension; an MP4 only where ffmpeg is on the search path.
  void targetByExtension_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("ffmpegOnPath");
    QTest::addColumn<AnimationTarget>("target");
    const bool ffmpeg = !FfmpegProgram().isEmpty();
    QTest::newRow("gif") << "a/series.gif" << true << AnimationTarget::Gif;
    QTest::newRow("upper case") << "SERIES.GIF" << true << AnimationTarget::Gif;
    QTest::newRow("gif without ffmpeg") << "series.gif" << false << AnimationTarget::Gif;
    QTest::newRow("mp4") << "series.Mp4" << true
                         << (ffmpeg ? AnimationTarget::Mp4 : AnimationTarget::Mp4WithoutFfmpeg);
    QTest::newRow("mp4 without ffmpeg")
        << "series.mp4" << false << AnimationTarget::Mp4WithoutFfmpeg;
    QTest::newRow("bitmap") << "series.bmp" << true << AnimationTarget::NotAnAnimation;
    QTest::newRow("no extension") << "series" << true << AnimationTarget::NotAnAnimation;
    QTest::newRow("gif inside the name")
        << "series.gif.txt" << true << AnimationTarget::NotAnAnimation;
  }
  void targetByExtension() {
    QFETCH(QString, name);
    QFETCH(bool, ffmpegOnPath);
    QFETCH(AnimationTarget, target);
    const QByteArray path = qgetenv("PATH");
    if (!ffmpegOnPath) qputenv("PATH", QByteArray("/nonexistent"));
    const AnimationTarget found = AnimationTargetOf(name);
    qputenv("PATH", path);
    QCOMPARE(found, target);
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
    auto writer = MakeMp4Writer(path("b.mp4"), 0.5, QStringLiteral("/bin/false"));
    bool written = true;
    for (int n = 0; n < 3 && written; ++n) written = writer->addFrame(blocks(QSize(300, 200), {0}));
    QVERIFY(!(written && writer->finish()));
    QVERIFY(!writer->errorString().isEmpty());
    writer.reset();
    QCOMPARE(contents(path("b.mp4")), QByteArray("old animation"));
    QCOMPARE(leftOver(), QStringList{"b.mp4"});
  }
};

QTEST_GUILESS_MAIN(TestAnimationWriter)
#include "test_animation_writer.moc"
