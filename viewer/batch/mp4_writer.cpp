// The MP4 animation: ffmpeg encodes the frames it reads on its standard input into a temporary
// file beside the target, and ffprobe checks that file before it takes the target's name.
#include <unistd.h>

#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QStringList>
#include <cmath>
#include <csignal>

#include "batch/animation_writer.h"
#include "common/safe_file.h"

namespace {

// How long a program that was killed may take to be gone.
constexpr int kKilledProgramWaitMs = 5000;

// The size and time of a file that a program writes: growing or being rewritten in place (as
// ffmpeg does when it moves the video's index to the front) is progress.
ProgressMark fileMark(const QString &path) {
  const QFileInfo file(path);
  return {file.size(), file.lastModified().toMSecsSinceEpoch()};
}

// A helper program gets a process group of its own: Ctrl+C at the terminal (a signal to the
// whole group) then reaches Nami only, which stops in order and lets ffmpeg end the video and
// ffprobe check it, instead of a helper dying in the middle of its work.
void keepFromTerminalSignals(QProcess &program) {
  program.setChildProcessModifier([] { ::setpgid(0, 0); });
}

// Ends the program and whatever it started: its whole process group, so that no program of
// its own (a wrapper's pipeline) goes on writing the video after it.
void endProgram(QProcess &program) {
  if (program.state() == QProcess::NotRunning) return;
  ::kill(-static_cast<pid_t>(program.processId()), SIGKILL);
  program.kill();
  program.waitForFinished(kKilledProgramWaitMs);
}

// Waits until the program has ended, letting the event loop run; a program that hangs is
// ended. False with the reason when it hung.
bool waitUntilEnded(QProcess &program, const HelperWatch &watch, const QString &name,
                    const std::function<ProgressMark()> &progress, QString *reason) {
  const HelperWait end = WaitOnHelper(
      program, watch, [&program] { return program.state() == QProcess::NotRunning; },
      [&program](int ms) { program.waitForFinished(ms); }, progress);
  if (end != HelperWait::Hung) return true;
  *reason = HelperHungReason(name, watch.stallLimitMs());
  endProgram(program);
  return false;
}

class Mp4Writer final : public AnimationWriter {
 public:
  Mp4Writer(const QString &path, double delaySeconds, const Mp4Programs &programs,
            const HelperWatch &watch)
      : AnimationWriter(path, delaySeconds), programs_(programs), watch_(watch) {}
  ~Mp4Writer() override { cancel(); }

  bool addFrame(const QImage &picture) override {
    if (!error_.isEmpty() || done_) return false;
    const QImage frame = frameOf(picture, QImage::Format_RGB888);
    if (!started_ && !start()) return giveUp();
    const qint64 rowBytes = qint64(size_.width()) * 3;
    for (int y = 0; y < size_.height(); ++y)
      process_.write(reinterpret_cast<const char *>(frame.constScanLine(y)), rowBytes);
    queued_ += rowBytes * size_.height();
    // The frame goes to ffmpeg before the next is drawn, so that no more than one frame waits
    // in memory.
    const HelperWait end = WaitOnHelper(
        process_, watch_, [this] { return process_.bytesToWrite() == 0 || inputClosed(); },
        [this](int ms) { process_.waitForBytesWritten(ms); }, [this] { return ffmpegMark(); });
    // ffmpeg that closed its input or ended has failed: it takes frames until the end.
    if (end == HelperWait::Reached && !inputClosed() && process_.state() == QProcess::Running) {
      ++frames_;
      return true;
    }
    error_ = end == HelperWait::Hung
                 ? HelperHungReason(QStringLiteral("ffmpeg"), watch_.stallLimitMs())
                 : ffmpegFailure();
    return giveUp();
  }

  bool finish() override {
    return finishFile(done_, file_, started_, [this](QString *reason) {
      process_.closeWriteChannel();
      if (!waitUntilEnded(
              process_, watch_, QStringLiteral("ffmpeg"), [this] { return ffmpegMark(); }, reason))
        return false;
      if (process_.exitStatus() != QProcess::NormalExit || process_.exitCode() != 0) {
        *reason = ffmpegFailure();
        return false;
      }
      // ffmpeg has been seen to exit 0 after it wrote an empty or broken file.
      return checkVideo(reason);
    });
  }

  void cancel() override {
    endProgram(process_);
    if (!done_) {
      done_ = true;
      file_.cancel();
    }
  }

 private:
  // The temporary file beside the target and ffmpeg reading raw frames of the first frame's
  // size.
  bool start() {
    started_ = true;
    // The checked writer makes the temporary file and checks the target; ffmpeg fills the
    // file, and the writer flushes it and puts it in place when ffmpeg has succeeded.
    if (!file_.open()) {
      error_ = file_.errorString();
      return false;
    }
    temporary_ = file_.temporaryPath();

    const long milliseconds = std::max(1L, std::lround(delaySeconds_ * 1000));
    const QStringList arguments = {
        // -xerror: without it ffmpeg exits 0 even when the disk refused the video's end.
        QStringLiteral("-hide_banner"), QStringLiteral("-xerror"), QStringLiteral("-loglevel"),
        QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
        QStringLiteral("rawvideo"), QStringLiteral("-pix_fmt"), QStringLiteral("rgb24"),
        QStringLiteral("-video_size"),
        QStringLiteral("%1x%2").arg(size_.width()).arg(size_.height()),
        QStringLiteral("-framerate"), QStringLiteral("1000/%1").arg(milliseconds),
        QStringLiteral("-i"), QStringLiteral("pipe:0"), QStringLiteral("-an"),
        // H.264 in yuv420p wants even sides: an odd one gets a white line more.
        QStringLiteral("-vf"), QStringLiteral("pad=ceil(iw/2)*2:ceil(ih/2)*2:color=white"),
        QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-pix_fmt"),
        QStringLiteral("yuv420p"), QStringLiteral("-movflags"), QStringLiteral("+faststart"),
        QStringLiteral("-f"), QStringLiteral("mp4"), temporary_};
    process_.setStandardOutputFile(QProcess::nullDevice());
    keepFromTerminalSignals(process_);
    process_.start(programs_.ffmpeg, arguments);
    if (!process_.waitForStarted(-1)) {
      error_ = process_.errorString();
      return false;
    }
    return true;
  }

  bool inputClosed() const { return process_.error() == QProcess::WriteError; }

  // ffmpeg works while it takes frames and while its video grows.
  ProgressMark ffmpegMark() const {
    return ProgressMark{queued_ - process_.bytesToWrite()} + fileMark(temporary_);
  }

  // Why ffmpeg failed: the line of its report that gives the reason, or how it ended.
  QString ffmpegFailure() {
    QString waited;
    if (!waitUntilEnded(
            process_, watch_, QStringLiteral("ffmpeg"), [this] { return ffmpegMark(); }, &waited))
      return waited;
    const QString said = HelperReasonLine(QString::fromLocal8Bit(process_.readAllStandardError()));
    // ffmpeg names the temporary file; the user knows the animation by its own name.
    if (!said.isEmpty()) return QString(said).replace(temporary_, path_);
    if (process_.exitStatus() == QProcess::CrashExit) return process_.errorString();
    return QStringLiteral("ffmpeg exit status %1").arg(process_.exitCode());
  }

  // ffprobe reads the video ffmpeg wrote: it must be an MP4 whose video has every frame.
  bool checkVideo(QString *reason) {
    QProcess probe;
    keepFromTerminalSignals(probe);
    probe.start(
        programs_.ffprobe,
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"),
         QStringLiteral("v:0"), QStringLiteral("-count_packets"), QStringLiteral("-show_entries"),
         QStringLiteral("stream=nb_read_packets:format=format_name"), QStringLiteral("-of"),
         QStringLiteral("default=noprint_wrappers=1"), temporary_});
    if (!probe.waitForStarted(-1)) {
      *reason = QStringLiteral("ffprobe: ") + probe.errorString();
      return false;
    }
    probe.closeWriteChannel();
    if (!waitUntilEnded(
            probe, watch_, QStringLiteral("ffprobe"),
            [&probe] { return ProgressMark{probe.bytesAvailable()}; }, reason))
      return false;
    if (probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0) {
      const QString said = HelperReasonLine(QString::fromLocal8Bit(probe.readAllStandardError()));
      *reason = notAnMp4(said.isEmpty() ? probe.errorString() : said);
      return false;
    }
    const QHash<QString, QString> facts = probeFacts(probe.readAllStandardOutput());
    const QString formats = facts.value(QStringLiteral("format_name"));
    if (!formats.split(QLatin1Char(',')).contains(QLatin1String("mp4"))) {
      *reason = notAnMp4(QStringLiteral("format %1").arg(formats));
      return false;
    }
    const int frames = facts.value(QStringLiteral("nb_read_packets")).toInt();
    if (frames != frames_) {
      *reason = QStringLiteral(
                    "ffmpeg の書いた MP4 は %1 コマで、%2 コマではありません (the video holds %1 "
                    "frames, not %2)")
                    .arg(frames)
                    .arg(frames_);
      return false;
    }
    return true;
  }

  // ffprobe's "key=value" lines.
  static QHash<QString, QString> probeFacts(const QByteArray &output) {
    QHash<QString, QString> facts;
    for (const QString &line : QString::fromUtf8(output).split(QLatin1Char('\n'))) {
      const int equals = line.indexOf(QLatin1Char('='));
      if (equals > 0) facts.insert(line.left(equals), line.mid(equals + 1).trimmed());
    }
    return facts;
  }

  QString notAnMp4(const QString &why) const {
    return QStringLiteral("ffmpeg の書いたファイルは MP4 ではありません (%1)")
        .arg(QString(why).replace(temporary_, path_));
  }

  bool giveUp() {
    cancel();
    return false;
  }

  Mp4Programs programs_;
  HelperWatch watch_;
  QProcess process_;
  SafeFile file_{path_};
  QString temporary_;
  qint64 queued_ = 0;  // bytes of every frame handed to ffmpeg
  bool started_ = false;
  bool done_ = false;
};

}  // namespace

std::unique_ptr<AnimationWriter> MakeMp4Writer(const QString &path, double delaySeconds,
                                               const Mp4Programs &programs,
                                               const HelperWatch &watch) {
  return std::make_unique<Mp4Writer>(path, delaySeconds, programs, watch);
}
