#pragma once
// The animation of a sequential run: each picture the run saves becomes a frame, and the end
// of the run, or its stop, finishes the animation with the frames it has.
#include <QImage>
#include <memory>

class AnimationWriter;
class QLineEdit;

class SeriesAnimation {
 public:
  // Starts the animation that Sequence_Outputs asks for; without one, every call does nothing.
  SeriesAnimation();
  ~SeriesAnimation();  // an animation not finished is given up
  SeriesAnimation(const SeriesAnimation &) = delete;
  SeriesAnimation &operator=(const SeriesAnimation &) = delete;

  // Adds the picture as the next frame. After a failed frame the animation is given up and
  // the failure is reported when the run ends.
  void addFrame(const QImage &picture);
  // Finishes the animation, showing its name in `progress` while it is completed, and reports
  // a failure as an input/output error. False when an animation was asked for and not written.
  bool finish(QLineEdit *progress);
  // Whether finish() put an animation file in place (one with at least one frame).
  bool wroteFile() const { return wroteFile_; }

 private:
  std::unique_ptr<AnimationWriter> writer_;
  bool wroteFile_ = false;
};
