#pragma once
// Watching the followed files between two checks: the file system reports every write to a
// followed file (and every file created, renamed or removed in its folder), and once the
// followed files have been quiet for the settle time the watch asks for a check at once,
// instead of leaving the rewrite to the next timed check.
//
// Solvers often write a new file and rename it over the old one; the watcher then loses the
// replaced file, so every change puts the followed files that exist back into the watch, and
// their folders are watched as well to see a file come back. Some remove their output folder
// and create it again: a folder that is gone is stood in for by the nearest folder above it
// that exists, so that the new folder and its files are watched as soon as they appear.
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <cstdint>
#include <functional>

#include "batch/file_stamp.h"

class QFileSystemWatcher;

// The settle time accepted in the set-up window, in seconds: 0 < value <= kSettleTimeMax.
inline constexpr double kSettleTimeMax = 60;
// Settle_Time in milliseconds (at least 1).
int SettleTimeMs(double seconds);

class FollowWatch : public QObject {
  Q_OBJECT
 public:
  // `clock` gives milliseconds of a monotonic clock; `settled` runs the check and answers
  // false when it cannot run now (a check is already running), so that it is asked again.
  FollowWatch(std::function<std::int64_t()> clock, std::function<bool()> settled,
              QObject *parent = nullptr);
  ~FollowWatch() override;

  // Starts watching these files (any earlier watch ends); no change is pending then.
  void watch(const QStringList &files, int settleMs);
  void stopWatching();
  bool watching() const { return watching_; }
  void setSettleMs(int settleMs);
  int settleMs() const { return settleMs_; }

  // Whether a change waits for its settle time, and the clock time of the last change seen.
  bool changePending() const { return pending_; }
  std::int64_t lastChangeMs() const { return lastChangeMs_; }
  // Files and folders the file system watcher holds now.
  QStringList watchedPaths() const;

  // How long the watch waits before it asks again for a check that could not run.
  static constexpr int kRetryMs = 250;

 public slots:
  // The settle timer ran out: the check runs when the files have been quiet long enough by the
  // clock, otherwise the timer waits for the rest.
  void settleTimerTimeout();

 private:
  // A followed file or its folder was reported changed.
  void somethingChanged();
  void noteChange();
  // Puts the followed files that exist and their folders (back) into the watcher.
  void rewatch();
  // The folder of every followed file, or the nearest existing folder above one that is gone.
  QStringList foldersToWatch() const;
  // True when a followed file looks different from when it was last looked at.
  bool looksChanged();

  std::function<std::int64_t()> clock_;
  std::function<bool()> settled_;
  QFileSystemWatcher *watcher_ = nullptr;
  QTimer settleTimer_;
  QStringList files_;
  QHash<QString, FileLook> looks_;
  int settleMs_ = 1000;
  bool watching_ = false;
  bool pending_ = false;
  std::int64_t lastChangeMs_ = -1;
};
