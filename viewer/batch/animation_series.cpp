#include "batch/animation_series.h"

#include <QLineEdit>

#include "batch/animation_writer.h"
#include "batch/sequential_core.h"
#include "data/batch_tables.h"
#include "data/host.h"
#include "platform/namiapplication.h"

SeriesAnimation::SeriesAnimation() {
  if (!Sequence_Outputs.animate || Sequence_Outputs.animation.isEmpty()) return;
  // A stop asked while a helper program works is seen by the wait on it: the program gets to
  // finish while it works, and one that does nothing is not waited for long.
  HelperWatch watch;
  watch.limits = Sequence_Outputs.helperLimits;
  watch.stopRequested = [] { return sq_abort; };
  writer_ = MakeAnimationWriter(Sequence_Outputs.animation, Sequence_Outputs.delaySeconds, watch);
}

SeriesAnimation::~SeriesAnimation() = default;

void SeriesAnimation::addFrame(const QImage &picture) {
  if (writer_ && writer_->errorString().isEmpty()) writer_->addFrame(picture);
}

bool SeriesAnimation::finish(QLineEdit *progress) {
  if (!writer_) return true;
  if (progress && writer_->frameCount() > 0) {
    progress->setText(writer_->path());
    Host().processEvents();
  }
  const bool written = writer_->finish();
  wroteFile_ = written && writer_->frameCount() > 0;
  if (!written)
    ReportGeneralError(AnimationWriteErrorText(writer_->path(), writer_->errorString()));
  writer_.reset();
  return written;
}
