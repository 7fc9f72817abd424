#include "batch/animation_writer.h"

#include <gif_lib.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <unordered_map>
#include <vector>

#include "common/safe_file.h"

namespace {

QString gifReason(int code) {
  const char *text = GifErrorString(code);
  return text ? QString::fromLocal8Bit(text) : QStringLiteral("GIF error %1").arg(code);
}

// A frame as palette indexes and the palette (a power of two in size, as GIF wants it).
struct IndexedFrame {
  std::vector<GifByteType> indexes;
  std::vector<GifColorType> palette;
};

GifColorType colourOf(QRgb rgb) {
  return GifColorType{GifByteType(qRed(rgb)), GifByteType(qGreen(rgb)), GifByteType(qBlue(rgb))};
}

// The frame's own colours when it has at most 256; false when it has more.
bool exactPalette(const QImage &frame, IndexedFrame *out) {
  std::unordered_map<QRgb, GifByteType> index;
  out->indexes.resize(size_t(frame.width()) * size_t(frame.height()));
  out->palette.clear();
  size_t at = 0;
  for (int y = 0; y < frame.height(); ++y) {
    const auto *line = reinterpret_cast<const QRgb *>(frame.constScanLine(y));
    QRgb last = 0;
    GifByteType lastIndex = 0;
    bool haveLast = false;
    for (int x = 0; x < frame.width(); ++x) {
      const QRgb rgb = line[x] & 0xffffffu;
      if (!haveLast || rgb != last) {
        auto found = index.find(rgb);
        if (found == index.end()) {
          if (out->palette.size() == 256) return false;
          found = index.emplace(rgb, GifByteType(out->palette.size())).first;
          out->palette.push_back(colourOf(rgb));
        }
        last = rgb;
        lastIndex = found->second;
        haveLast = true;
      }
      out->indexes[at++] = lastIndex;
    }
  }
  return true;
}

// 256 colours picked by giflib's quantizer; every pixel takes the nearest of them.
bool quantizedPalette(const QImage &frame, IndexedFrame *out) {
  const size_t count = size_t(frame.width()) * size_t(frame.height());
  std::vector<GifByteType> red(count), green(count), blue(count);
  size_t at = 0;
  for (int y = 0; y < frame.height(); ++y) {
    const auto *line = reinterpret_cast<const QRgb *>(frame.constScanLine(y));
    for (int x = 0; x < frame.width(); ++x, ++at) {
      red[at] = GifByteType(qRed(line[x]));
      green[at] = GifByteType(qGreen(line[x]));
      blue[at] = GifByteType(qBlue(line[x]));
    }
  }
  int size = 256;
  out->palette.assign(256, GifColorType{0, 0, 0});
  out->indexes.resize(count);
  if (GifQuantizeBuffer(unsigned(frame.width()), unsigned(frame.height()), &size, red.data(),
                        green.data(), blue.data(), out->indexes.data(),
                        out->palette.data()) == GIF_ERROR)
    return false;
  out->palette.resize(size_t(size));
  // The quantizer gives each pixel its box's colour; the nearest colour of the palette is
  // what the picture should keep.
  std::unordered_map<QRgb, GifByteType> nearest;
  for (size_t k = 0; k < count; ++k) {
    const QRgb rgb = qRgb(red[k], green[k], blue[k]);
    auto found = nearest.find(rgb);
    if (found == nearest.end()) {
      int best = 0;
      long bestDistance = -1;
      for (size_t c = 0; c < out->palette.size(); ++c) {
        const long dr = long(out->palette[c].Red) - red[k];
        const long dg = long(out->palette[c].Green) - green[k];
        const long db = long(out->palette[c].Blue) - blue[k];
        const long distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
          bestDistance = distance;
          best = int(c);
        }
      }
      found = nearest.emplace(rgb, GifByteType(best)).first;
    }
    out->indexes[k] = found->second;
  }
  return true;
}

int paletteBits(size_t colours) {
  int bits = 1;
  while ((size_t(1) << bits) < colours) ++bits;
  return bits;
}

// The end of an animation written through `file`: once only, and nothing is written without a
// frame. `close` ends the stream, false with the reason when it failed; the file takes its
// name only after a clean end.
bool finishFile(bool &done, QString &error, SafeFile &file, bool started,
                const std::function<bool(QString *reason)> &close) {
  if (done) return error.isEmpty();
  if (!error.isEmpty()) return false;
  done = true;
  if (!started) return true;  // no frame: nothing is written
  if (!close(&error)) {
    file.cancel();
    return false;
  }
  if (!file.commit()) {
    error = file.errorString();
    return false;
  }
  return true;
}

class GifWriter final : public AnimationWriter {
 public:
  GifWriter(const QString &path, double delaySeconds)
      : AnimationWriter(path, delaySeconds), file_(path) {}
  ~GifWriter() override { cancel(); }

  bool addFrame(const QImage &picture) override {
    if (!error_.isEmpty() || done_) return false;
    const QImage frame = frameOf(picture, QImage::Format_RGB32);
    if (!gif_ && !start()) return giveUp();
    IndexedFrame indexed;
    if (!exactPalette(frame, &indexed) && !quantizedPalette(frame, &indexed)) {
      error_ = QStringLiteral("減色できません (cannot reduce the picture to 256 colours)");
      return giveUp();
    }
    if (!putFrame(indexed)) return giveUp();
    ++frames_;
    return true;
  }

  bool finish() override {
    return finishFile(done_, error_, file_, gif_ != nullptr, [this](QString *reason) {
      int code = 0;
      const int closed = EGifCloseFile(gif_, &code);
      gif_ = nullptr;
      if (closed != GIF_ERROR) return true;
      *reason = writeError_.isEmpty() ? gifReason(code) : writeError_;
      return false;
    });
  }

  void cancel() override {
    if (gif_) {
      int code = 0;
      EGifCloseFile(gif_, &code);
      gif_ = nullptr;
    }
    if (!done_) file_.cancel();
    done_ = true;
  }

 private:
  static int output(GifFileType *gif, const GifByteType *bytes, int length) {
    auto *self = static_cast<GifWriter *>(gif->UserData);
    QIODevice &device = self->file_.device();
    if (device.write(reinterpret_cast<const char *>(bytes), length) != length) {
      if (self->writeError_.isEmpty()) self->writeError_ = device.errorString();
      return 0;
    }
    return length;
  }

  bool failed(int result) {
    if (result != GIF_ERROR) return false;
    error_ = writeError_.isEmpty() ? gifReason(gif_ ? gif_->Error : 0) : writeError_;
    return true;
  }

  // The file, the screen of the first frame's size and the loop for ever.
  bool start() {
    if (!file_.open()) {
      error_ = file_.errorString();
      return false;
    }
    int code = 0;
    gif_ = EGifOpen(this, output, &code);
    if (!gif_) {
      error_ = gifReason(code);
      return false;
    }
    EGifSetGifVersion(gif_, true);
    if (failed(EGifPutScreenDesc(gif_, size_.width(), size_.height(), 8, 0, nullptr))) return false;
    static const GifByteType loopName[] = "NETSCAPE2.0";
    static const GifByteType loopForEver[] = {1, 0, 0};
    return !failed(EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE)) &&
           !failed(EGifPutExtensionBlock(gif_, 11, loopName)) &&
           !failed(EGifPutExtensionBlock(gif_, 3, loopForEver)) &&
           !failed(EGifPutExtensionTrailer(gif_));
  }

  bool putFrame(IndexedFrame &indexed) {
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = int(std::lround(delaySeconds_ * 100));
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&control, extension);
    if (failed(EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, int(length), extension)))
      return false;

    const int bits = paletteBits(indexed.palette.size());
    indexed.palette.resize(size_t(1) << bits, GifColorType{0, 0, 0});
    ColorMapObject *map = GifMakeMapObject(1 << bits, indexed.palette.data());
    if (!map) {
      error_ = gifReason(E_GIF_ERR_NOT_ENOUGH_MEM);
      return false;
    }
    bool ok = !failed(EGifPutImageDesc(gif_, 0, 0, size_.width(), size_.height(), false, map));
    for (int y = 0; ok && y < size_.height(); ++y)
      ok = !failed(EGifPutLine(gif_, indexed.indexes.data() + size_t(y) * size_t(size_.width()),
                               size_.width()));
    GifFreeMapObject(map);
    return ok;
  }

  bool giveUp() {
    cancel();
    return false;
  }

  SafeFile file_;
  GifFileType *gif_ = nullptr;
  QString writeError_;
  bool done_ = false;
};

class Mp4Writer final : public AnimationWriter {
 public:
  Mp4Writer(const QString &path, double delaySeconds, const QString &program)
      : AnimationWriter(path, delaySeconds), program_(program) {}
  ~Mp4Writer() override { cancel(); }

  bool addFrame(const QImage &picture) override {
    if (!error_.isEmpty() || done_) return false;
    const QImage frame = frameOf(picture, QImage::Format_RGB888);
    if (!started_ && !start()) return giveUp();
    const qint64 rowBytes = qint64(size_.width()) * 3;
    for (int y = 0; y < size_.height(); ++y)
      process_.write(reinterpret_cast<const char *>(frame.constScanLine(y)), rowBytes);
    // The frame goes to ffmpeg before the next is drawn, so that no more than one frame waits
    // in memory.
    while (process_.bytesToWrite() > 0)
      if (!process_.waitForBytesWritten(-1)) {
        error_ = ffmpegFailure();
        return giveUp();
      }
    ++frames_;
    return true;
  }

  bool finish() override {
    return finishFile(done_, error_, file_, started_, [this](QString *reason) {
      process_.closeWriteChannel();
      process_.waitForFinished(-1);
      if (process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0) return true;
      *reason = ffmpegFailure();
      return false;
    });
  }

  void cancel() override {
    if (started_ && process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished(-1);
    }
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
    // ffmpeg gets a process group of its own: Ctrl+C at the terminal (a signal to the whole
    // group) then reaches Nami only, which stops in order and lets ffmpeg end the video,
    // instead of ffmpeg dying with the video unfinished.
    process_.setChildProcessModifier([] { ::setpgid(0, 0); });
    process_.start(program_, arguments);
    if (!process_.waitForStarted(-1)) {
      error_ = process_.errorString();
      return false;
    }
    return true;
  }

  // What ffmpeg said on its standard error, or how it ended.
  QString ffmpegFailure() {
    process_.waitForFinished(5000);
    const QString said = QString::fromLocal8Bit(process_.readAllStandardError()).trimmed();
    // ffmpeg names the temporary file; the user knows the animation by its own name.
    if (!said.isEmpty()) return said.section(QLatin1Char('\n'), -1).replace(temporary_, path_);
    if (process_.exitStatus() == QProcess::CrashExit || process_.state() != QProcess::NotRunning)
      return process_.errorString();
    return QStringLiteral("ffmpeg exit status %1").arg(process_.exitCode());
  }

  bool giveUp() {
    cancel();
    return false;
  }

  QString program_;
  QProcess process_;
  SafeFile file_{path_};
  QString temporary_;
  bool started_ = false;
  bool done_ = false;
};

// An MP4 asked for where ffmpeg is not installed: its first frame fails with the reason.
class MissingProgramWriter final : public AnimationWriter {
 public:
  MissingProgramWriter(const QString &path, double delaySeconds)
      : AnimationWriter(path, delaySeconds) {}
  bool addFrame(const QImage &) override {
    error_ = QStringLiteral("ffmpeg がインストールされていません (ffmpeg is not installed)");
    return false;
  }
  bool finish() override { return error_.isEmpty(); }
  void cancel() override {}
};

}  // namespace

AnimationWriter::AnimationWriter(const QString &path, double delaySeconds)
    : path_(path), delaySeconds_(delaySeconds) {}

QImage AnimationWriter::frameOf(const QImage &picture, QImage::Format format) {
  QImage frame = picture.convertToFormat(format);
  if (size_.isEmpty()) size_ = frame.size();
  if (frame.size() == size_) return frame;
  QImage canvas(size_, format);
  canvas.fill(Qt::white);
  QPainter painter(&canvas);
  painter.drawImage(0, 0, frame);
  return canvas;
}

AnimationTarget AnimationTargetOf(const QString &path) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QLatin1String("gif")) return AnimationTarget::Gif;
  if (suffix != QLatin1String("mp4")) return AnimationTarget::NotAnAnimation;
  return FfmpegProgram().isEmpty() ? AnimationTarget::Mp4WithoutFfmpeg : AnimationTarget::Mp4;
}

QString FfmpegProgram() { return QStandardPaths::findExecutable(QStringLiteral("ffmpeg")); }

std::unique_ptr<AnimationWriter> MakeGifWriter(const QString &path, double delaySeconds) {
  return std::make_unique<GifWriter>(path, delaySeconds);
}

std::unique_ptr<AnimationWriter> MakeMp4Writer(const QString &path, double delaySeconds,
                                               const QString &ffmpegProgram) {
  return std::make_unique<Mp4Writer>(path, delaySeconds, ffmpegProgram);
}

std::unique_ptr<AnimationWriter> MakeAnimationWriter(const QString &path, double delaySeconds) {
  switch (AnimationTargetOf(path)) {
    case AnimationTarget::Mp4:
      return MakeMp4Writer(path, delaySeconds, FfmpegProgram());
    case AnimationTarget::Mp4WithoutFfmpeg:
      return std::make_unique<MissingProgramWriter>(path, delaySeconds);
    case AnimationTarget::Gif:
    case AnimationTarget::NotAnAnimation:
      break;
  }
  return MakeGifWriter(path, delaySeconds);
}

QString AnimationWriteErrorText(const QString &path, const QString &reason) {
  QString text = QStringLiteral("入出力エラー: アニメーションファイルを書き込めません\n") + path;
  if (!reason.isEmpty()) text += QLatin1Char('\n') + reason;
  return text;
}
