/*
 * Encodes pictures as an animated GIF and chooses the writer that suits a path's extension. In
 * GifWriter each picture goes through frameOf for size and pixel format, then through exactPalette
 * or, when it has too many colours, quantizedPalette, and putFrame streams the result through
 * giflib into a SafeFile. The stream is opened by the first frame, so a run without frames never
 * touches the disk. A failed step leaves its reason in error_ and gives the file up, after which
 * addFrame refuses further pictures. finishFile holds the closing order: end the stream, then
 * commit the file.
 */
#include "batch/animation_writer.h"

#include <gif_lib.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QStandardPaths>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <unordered_map>
#include <vector>

#include "common/safe_file.h"

namespace {

// GifErrorString gives null for a code it doesn't know, 0 among them; the text then carries the
// bare number.
QString gifReason(int code) {
  const char *text = GifErrorString(code);
  return text ? QString::fromLocal8Bit(text) : QStringLiteral("GIF error %1").arg(code);
}

// A frame as palette indexes and the palette (a power of two in size, as GIF wants it).
struct IndexedFrame {
  // One byte per pixel, row after row without padding, so row y starts at y * width.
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
    // Reading the row as QRgb needs 32-bit pixels, which addFrame ensures by converting to
    // Format_RGB32.
    const auto *line = reinterpret_cast<const QRgb *>(frame.constScanLine(y));
    QRgb last = 0;
    GifByteType lastIndex = 0;
    // Needed because `last` starts as 0, which is also black: without the flag, a row that begins
    // black would take index 0 without black being entered in the palette.
    bool haveLast = false;
    for (int x = 0; x < frame.width(); ++x) {
      // The top byte is masked off so that it can't make two entries of one colour.
      const QRgb rgb = line[x] & 0xffffffu;
      if (!haveLast || rgb != last) {
        auto found = index.find(rgb);
        if (found == index.end()) {
          // A 257th colour has no index left in a byte. The half-filled result is of no use then,
          // but quantizedPalette overwrites both vectors.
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
  // Goes in as the number of colours wanted and comes back as the number the quantizer made, to
  // which the palette is then cut.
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
  // The search over the palette runs once for each distinct colour and is remembered in `nearest`,
  // since a picture usually repeats its colours many times.
  for (size_t k = 0; k < count; ++k) {
    const QRgb rgb = qRgb(red[k], green[k], blue[k]);
    auto found = nearest.find(rgb);
    if (found == nearest.end()) {
      int best = 0;
      // No squared distance is negative, so -1 marks that nothing has been measured yet. On a tie
      // the lower index stays, because only a smaller distance replaces it.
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

// The smallest number of bits, at least 1, whose power of two holds all the colours: 1 or 2
// colours give 1, 5 give 3 and 256 give 8.
int paletteBits(size_t colours) {
  int bits = 1;
  while ((size_t(1) << bits) < colours) ++bits;
  return bits;
}

// gif_ is null until the first frame opens the stream and again once it is closed. done_ is set by
// finish() or cancel() and is never taken back, so a writer makes one animation at most.
class GifWriter final : public AnimationWriter {
 public:
  GifWriter(const QString &path, double delaySeconds)
      : AnimationWriter(path, delaySeconds), file_(path) {}
  ~GifWriter() override { cancel(); }

  bool addFrame(const QImage &picture) override {
    if (!error_.isEmpty() || done_) return false;
    // Must come before start(), which writes size_ as the GIF's screen size: the first call of
    // frameOf is what sets it.
    const QImage frame = frameOf(picture, QImage::Format_RGB32);
    if (!gif_ && !start()) return giveUp();
    IndexedFrame indexed;
    // A false from exactPalette only means too many colours, so the quantizer is tried next; the
    // frame fails only when that fails too.
    if (!exactPalette(frame, &indexed) && !quantizedPalette(frame, &indexed)) {
      error_ = QStringLiteral("減色できません (cannot reduce the picture to 256 colours)");
      return giveUp();
    }
    if (!putFrame(indexed)) return giveUp();
    ++frames_;
    return true;
  }

  bool finish() override {
    return finishFile(done_, file_, gif_ != nullptr, [this](QString *reason) {
      int code = 0;
      // Closing frees the handle, so gif_ is cleared whatever the result; otherwise cancel() would
      // close it a second time.
      const int closed = EGifCloseFile(gif_, &code);
      gif_ = nullptr;
      if (closed != GIF_ERROR) return true;
      *reason = writeError_.isEmpty() ? gifReason(code) : writeError_;
      return false;
    });
  }

  // May be called repeatedly. The stream is closed first because giflib still writes its end
  // through output(), which needs the device of file_. A file already finished is left alone, as
  // done_ is set by then.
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
  // giflib's write callback. It finds the writer through UserData, the `this` given to EGifOpen,
  // and must return the number of bytes written; any other count tells giflib that the write
  // failed.
  static int output(GifFileType *gif, const GifByteType *bytes, int length) {
    auto *self = static_cast<GifWriter *>(gif->UserData);
    QIODevice &device = self->file_.device();
    if (device.write(reinterpret_cast<const char *>(bytes), length) != length) {
      // Only the first message is kept, as later writes may fail merely in consequence.
      if (self->writeError_.isEmpty()) self->writeError_ = device.errorString();
      return 0;
    }
    return length;
  }

  // True on failure, so callers negate it to go on. The device's own message is preferred to
  // giflib's code, which says only that a write failed.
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
    // Asks for GIF89a, which the loop and delay extensions belong to. It precedes the screen
    // descriptor because the version stands in the header written along with it.
    EGifSetGifVersion(gif_, true);
    // No global colour map is given, since putFrame writes each frame with its own.
    if (failed(EGifPutScreenDesc(gif_, size_.width(), size_.height(), 8, 0, nullptr))) return false;
    static const GifByteType loopName[] = "NETSCAPE2.0";
    static const GifByteType loopForEver[] = {1, 0, 0};
    // The blocks must follow in this order, and the chain stops at the first failure. The lengths
    // are 11 for the name without its closing null and 3 for the data.
    return !failed(EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE)) &&
           !failed(EGifPutExtensionBlock(gif_, 11, loopName)) &&
           !failed(EGifPutExtensionBlock(gif_, 3, loopForEver)) &&
           !failed(EGifPutExtensionTrailer(gif_));
  }

  bool putFrame(IndexedFrame &indexed) {
    GraphicsControlBlock control{};
    // The old frame can stay, because each new one covers the whole screen and has no transparent
    // colour.
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    // Seconds become whole hundredths, rounded to the nearest: 0.5 gives 50 and 0.125 gives 13.
    control.DelayTime = int(std::lround(delaySeconds_ * 100));
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&control, extension);
    if (failed(EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, int(length), extension)))
      return false;

    const int bits = paletteBits(indexed.palette.size());
    // Filled up with black at the end, so the indexes stay valid: 5 colours need 3 bits and get 3
    // unused entries.
    indexed.palette.resize(size_t(1) << bits, GifColorType{0, 0, 0});
    ColorMapObject *map = GifMakeMapObject(1 << bits, indexed.palette.data());
    if (!map) {
      error_ = gifReason(E_GIF_ERR_NOT_ENOUGH_MEM);
      return false;
    }
    // From here a failure is carried in `ok` instead of returning at once, so that the map is
    // freed on every path.
    bool ok = !failed(EGifPutImageDesc(gif_, 0, 0, size_.width(), size_.height(), false, map));
    for (int y = 0; ok && y < size_.height(); ++y)
      ok = !failed(EGifPutLine(gif_, indexed.indexes.data() + size_t(y) * size_t(size_.width()),
                               size_.width()));
    GifFreeMapObject(map);
    return ok;
  }

  // Leaves error_ as the failed step set it; the fixed false lets addFrame give up and return in
  // one statement.
  bool giveUp() {
    cancel();
    return false;
  }

  SafeFile file_;
  GifFileType *gif_ = nullptr;
  QString writeError_;
  bool done_ = false;
};

// An MP4 asked for where a program of the ffmpeg package is not installed: its first frame
// fails with the reason.
class MissingProgramWriter final : public AnimationWriter {
 public:
  MissingProgramWriter(const QString &path, double delaySeconds, const QString &program)
      : AnimationWriter(path, delaySeconds), program_(program) {}
  bool addFrame(const QImage &) override {
    error_ = QStringLiteral("%1 がインストールされていません (%1 is not installed)").arg(program_);
    return false;
  }
  // True as long as no frame was tried, since a run without pictures has nothing to write.
  bool finish() override { return error_.isEmpty(); }
  void cancel() override {}

 private:
  QString program_;
};

}  // namespace

AnimationWriter::AnimationWriter(const QString &path, double delaySeconds)
    : path_(path), delaySeconds_(delaySeconds) {}

// Once `done` is set, a call only tells whether an error was recorded and touches nothing.
bool AnimationWriter::finishFile(bool &done, SafeFile &file, bool started,
                                 const std::function<bool(QString *reason)> &close) {
  if (done) return error_.isEmpty();
  if (!error_.isEmpty()) return false;
  // Set before closing, so that a later cancel(), such as the one in the destructor, leaves the
  // committed file in place.
  done = true;
  if (!started) return true;  // no frame: nothing is written
  if (!close(&error_)) {
    file.cancel();
    return false;
  }
  if (!file.commit()) {
    error_ = file.errorString();
    return false;
  }
  return true;
}

// Nothing is scaled. After a first frame of 300x200, a picture of 320x180 loses its 20 right
// columns and gets 20 white rows at the bottom.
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
  // ffprobe comes with ffmpeg in one package; without it no video could be checked.
  return FfmpegProgram().isEmpty() || FfprobeProgram().isEmpty() ? AnimationTarget::Mp4WithoutFfmpeg
                                                                 : AnimationTarget::Mp4;
}

// Searched anew at each call, so a change in what is installed is seen by the next one.
QString FfmpegProgram() { return QStandardPaths::findExecutable(QStringLiteral("ffmpeg")); }
QString FfprobeProgram() { return QStandardPaths::findExecutable(QStringLiteral("ffprobe")); }

std::unique_ptr<AnimationWriter> MakeGifWriter(const QString &path, double delaySeconds) {
  return std::make_unique<GifWriter>(path, delaySeconds);
}

std::unique_ptr<AnimationWriter> MakeAnimationWriter(const QString &path, double delaySeconds,
                                                     const HelperWatch &watch) {
  switch (AnimationTargetOf(path)) {
    case AnimationTarget::Mp4:
      return MakeMp4Writer(path, delaySeconds, {FfmpegProgram(), FfprobeProgram()}, watch);
    case AnimationTarget::Mp4WithoutFfmpeg:
      // The target doesn't say which program is missing, so ffmpeg is looked up again; it is the
      // one named when both are.
      return std::make_unique<MissingProgramWriter>(
          path, delaySeconds,
          FfmpegProgram().isEmpty() ? QStringLiteral("ffmpeg") : QStringLiteral("ffprobe"));
    // A name with any other extension also gets a GIF, written under that name unchanged.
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
