/*
 * Keeps slider positions, memo lines and status texts in memory and hands callers the current
 * host. Without an installed host, Host() falls back to a static one built on first use. Progress
 * asks Host() again at each report, so its updates follow a host change.
 */
#include "data/host.h"

// Values stand in TrackBar order, since the enum value is the index.
ViewerHost::ViewerHost() { positions_ = {100, 30, 10, 1, 1, 1, 1, 5, 1, 1}; }

void ViewerHost::setPositionBarRanges(int xMin, int xMax, int yMin, int yMax) {
  (void)xMax;
  (void)yMax;
  setTrackBarPosition(TrackBar::XPos, xMin);
  setTrackBarPosition(TrackBar::YPos, yMin);
}

int ViewerHost::trackBarPosition(TrackBar bar) const {
  // The override array is only pointed to, so it must stay alive until
  // setDrawingPositions(nullptr).
  if (drawingPositions_) return (*drawingPositions_)[static_cast<size_t>(bar)];
  return sliderPosition(bar);
}

int ViewerHost::sliderPosition(TrackBar bar) const { return positions_[static_cast<size_t>(bar)]; }

void ViewerHost::setTrackBarPosition(TrackBar bar, int position) {
  positions_[static_cast<size_t>(bar)] = position;
}

void ViewerHost::appendMemo(Memo memo, const QString &line) {
  QStringList &lines = memos_[static_cast<size_t>(memo)];
  lines << line;
  // Drops the oldest lines: at 5001 lines, the first one goes.
  if (lines.size() > kMemoLineLimit)
    lines.erase(lines.begin(), lines.begin() + (lines.size() - kMemoLineLimit));
}

void ViewerHost::clearMemo(Memo memo) { memos_[static_cast<size_t>(memo)].clear(); }

QStringList ViewerHost::memoLines(Memo memo) const { return memos_[static_cast<size_t>(memo)]; }

void ViewerHost::setStatusText(int edit, const QString &text) {
  if (edit >= 0 && edit < static_cast<int>(statusTexts_.size()))
    statusTexts_[static_cast<size_t>(edit)] = text;
}

QString ViewerHost::statusText(int edit) const {
  if (edit < 0 || edit >= static_cast<int>(statusTexts_.size())) return {};
  return statusTexts_[static_cast<size_t>(edit)];
}

namespace {
ViewerHost &baseHost() {
  static ViewerHost host;
  return host;
}
ViewerHost *current = nullptr;
}  // namespace

ViewerHost &Host() { return current ? *current : baseHost(); }

// Passing the returned pointer back restores the earlier host, nullptr included; ownership stays
// with the caller.
ViewerHost *SetHost(ViewerHost *host) {
  ViewerHost *previous = current;
  current = host;
  return previous;
}

Progress::Progress(int maximum, int step) : maximum_(maximum), step_(step) {
  Host().setProgress(0, maximum_);
}

Progress::~Progress() { Host().setProgress(0, maximum_); }

void Progress::step() {
  position_ += step_;
  // With maximum 10 and step 4 the reports are 4, 8, 10.
  if (position_ > maximum_) position_ = maximum_;
  Host().setProgress(position_, maximum_);
}
