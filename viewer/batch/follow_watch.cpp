#include "batch/follow_watch.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <algorithm>
#include <cmath>

int SettleTimeMs(double seconds) {
  const double ms = std::round(seconds * 1000.0);
  if (!(ms >= 1)) return 1;
  return ms > kSettleTimeMax * 1000 ? static_cast<int>(kSettleTimeMax * 1000)
                                    : static_cast<int>(ms);
}

FollowWatch::FollowWatch(std::function<std::int64_t()> clock, std::function<bool()> settled,
                         QObject *parent)
    : QObject(parent), clock_(std::move(clock)), settled_(std::move(settled)) {
  setObjectName(QStringLiteral("FollowWatch"));
  settleTimer_.setSingleShot(true);
  connect(&settleTimer_, &QTimer::timeout, this, &FollowWatch::settleTimerTimeout);
}

FollowWatch::~FollowWatch() = default;

void FollowWatch::watch(const QStringList &files, int settleMs) {
  stopWatching();
  files_ = files;
  files_.removeAll(QString());
  files_.removeDuplicates();
  settleMs_ = std::max(1, settleMs);
  watcher_ = new QFileSystemWatcher(this);
  connect(watcher_, &QFileSystemWatcher::fileChanged, this, &FollowWatch::somethingChanged);
  connect(watcher_, &QFileSystemWatcher::directoryChanged, this, &FollowWatch::somethingChanged);
  for (const QString &file : files_) looks_.insert(file, LookAtFile(file));
  watching_ = true;
  rewatch();
}

void FollowWatch::stopWatching() {
  settleTimer_.stop();
  pending_ = false;
  lastChangeMs_ = -1;
  watching_ = false;
  looks_.clear();
  files_.clear();
  // Signals already queued by the old watcher go with it.
  delete watcher_;
  watcher_ = nullptr;
}

void FollowWatch::setSettleMs(int settleMs) { settleMs_ = std::max(1, settleMs); }

QStringList FollowWatch::watchedPaths() const {
  if (!watcher_) return {};
  return watcher_->files() + watcher_->directories();
}

QStringList FollowWatch::foldersToWatch() const {
  QStringList folders;
  for (const QString &file : files_) {
    QString folder = QFileInfo(file).absolutePath();
    while (!QFileInfo(folder).isDir()) {
      const QString above = QFileInfo(folder).absolutePath();
      if (above == folder) break;
      folder = above;
    }
    if (!folders.contains(folder)) folders << folder;
  }
  return folders;
}

void FollowWatch::rewatch() {
  if (!watcher_) return;
  const QStringList wanted = foldersToWatch();
  const QStringList heldFolders = watcher_->directories();
  for (const QString &folder : heldFolders)
    if (!wanted.contains(folder)) watcher_->removePath(folder);
  for (const QString &folder : wanted)
    if (!heldFolders.contains(folder) && QFileInfo(folder).isDir()) watcher_->addPath(folder);
  const QStringList heldFiles = watcher_->files();
  for (const QString &file : files_)
    if (!heldFiles.contains(file) && QFileInfo::exists(file)) watcher_->addPath(file);
}

bool FollowWatch::looksChanged() {
  bool changed = false;
  for (const QString &file : files_) {
    const FileLook look = LookAtFile(file);
    auto it = looks_.find(file);
    if (it == looks_.end() || *it != look) {
      changed = true;
      looks_.insert(file, look);
    }
  }
  return changed;
}

// A change is a followed file that looks different (size, time, there or not) from when it
// was last looked at: the file system reports one write several times, and the folder also
// changes when other files in it are written (the numbered bitmaps, the solver's other
// output); neither counts twice or at all.
void FollowWatch::somethingChanged() {
  if (!watching_) return;
  rewatch();
  if (looksChanged()) noteChange();
}

// Each change starts the settle time again.
void FollowWatch::noteChange() {
  pending_ = true;
  lastChangeMs_ = clock_();
  settleTimer_.start(settleMs_);
}

void FollowWatch::settleTimerTimeout() {
  if (!watching_ || !pending_) return;
  // A write the file system has not reported yet still counts as a change.
  if (looksChanged()) {
    rewatch();
    noteChange();
    return;
  }
  const std::int64_t quiet = clock_() - lastChangeMs_;
  if (quiet < settleMs_) {
    settleTimer_.start(static_cast<int>(std::max<std::int64_t>(1, settleMs_ - quiet)));
    return;
  }
  pending_ = false;
  if (!settled_()) {
    pending_ = true;
    settleTimer_.start(kRetryMs);
  }
}
