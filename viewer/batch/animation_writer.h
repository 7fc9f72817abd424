#pragma once
// The animation of a series: every picture of a sequential conversion becomes one frame of an
// animated GIF or of an MP4 video, in the order the pictures come.
//
// Nothing half-made is ever left under the animation's name. The GIF is streamed into a
// SafeFile and takes its name when finish() has written its end; the MP4 is written by the
// ffmpeg program into a temporary file beside the target, which is renamed only when ffmpeg
// exited without an error and ffprobe found in it a video of every frame. finish() after a
// stopped run gives a shorter animation that plays; an animation without a frame is not
// written at all.
#include <QImage>
#include <QString>
#include <functional>
#include <memory>

#include "batch/helper_program.h"

class SafeFile;

// What an animation file name asks for: the format of its extension (".gif" or ".mp4", in any
// case), an MP4 that cannot be written because the ffmpeg package (its programs ffmpeg and
// ffprobe) is not installed, or no animation at all (any other name).
enum class AnimationTarget { Gif, Mp4, Mp4WithoutFfmpeg, NotAnAnimation };
AnimationTarget AnimationTargetOf(const QString &path);

// The programs on the search path, empty when they are not installed.
QString FfmpegProgram();
QString FfprobeProgram();

// The frame delay a user may set, in seconds, and the one the animation starts with.
inline constexpr double kAnimationDelayMin = 0.01;
inline constexpr double kAnimationDelayMax = 60.0;
inline constexpr double kAnimationDelayDefault = 0.5;

class AnimationWriter {
 public:
  virtual ~AnimationWriter() = default;  // an animation not finished is removed

  // Adds a picture as the next frame. The first frame fixes the animation's size; a later
  // picture of another size is placed at the top left of a white frame of that size. False
  // when the frame could not be written; the animation is then given up and errorString()
  // says why.
  virtual bool addFrame(const QImage &picture) = 0;
  // Ends the animation with the frames added so far and puts it in place. True also when no
  // frame was added, in which case no file is written and any old file stays.
  virtual bool finish() = 0;
  // Gives the animation up: no file is written, an old one stays as it was.
  virtual void cancel() = 0;

  int frameCount() const { return frames_; }
  // The reason of the first failure, as the system or ffmpeg gave it.
  QString errorString() const { return error_; }
  QString path() const { return path_; }

 protected:
  AnimationWriter(const QString &path, double delaySeconds);
  // The picture brought to the animation's size (fixed by the first frame) in `format`.
  QImage frameOf(const QImage &picture, QImage::Format format);
  // The end of an animation written through `file`: once only, and nothing is written without
  // a frame. `close` ends the stream, false with the reason when it failed; the file takes its
  // name only after a clean end.
  bool finishFile(bool &done, SafeFile &file, bool started,
                  const std::function<bool(QString *reason)> &close);

  QString path_;
  double delaySeconds_;
  int frames_ = 0;
  QString error_;
  QSize size_;
};

// An animated GIF that loops for ever, each frame shown `delaySeconds` (in hundredths of a
// second, as the format keeps it). A frame of at most 256 colours keeps its own colours
// exactly; one of more gets the 256 colours that giflib's quantizer picks, each pixel the
// nearest of them.
std::unique_ptr<AnimationWriter> MakeGifWriter(const QString &path, double delaySeconds);

// The programs an MP4 is made with: ffmpeg encodes it, ffprobe checks what ffmpeg wrote.
struct Mp4Programs {
  QString ffmpeg;
  QString ffprobe;
};

// An MP4 video (H.264, yuv420p, frame size rounded up to even numbers with white), one frame
// every `delaySeconds`, written by ffmpeg from raw RGB frames on its standard input. Before
// the video replaces an old file, ffprobe must find in it an MP4 with a video of as many
// frames as were added. Each wait on either program runs under `watch`: one that hangs is
// ended, and the animation is given up with the reason.
std::unique_ptr<AnimationWriter> MakeMp4Writer(const QString &path, double delaySeconds,
                                               const Mp4Programs &programs,
                                               const HelperWatch &watch = {});

// The writer for the format of the path's extension (an MP4 with the installed programs,
// under `watch`); for an MP4 without them, a writer whose first frame fails with the reason.
std::unique_ptr<AnimationWriter> MakeAnimationWriter(const QString &path, double delaySeconds,
                                                     const HelperWatch &watch = {});

// The error reported for an animation that could not be written: what failed, its path, and
// the reason.
QString AnimationWriteErrorText(const QString &path, const QString &reason);
