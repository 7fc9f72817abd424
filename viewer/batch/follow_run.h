#pragma once
// The running side of follow mode: the main window's two timers and their handlers, the
// refresh of every plot window after a check, and the numbered bitmaps. TFollowRun is a small
// object that the main window owns; it drives the FollowController with the main window's
// timers and fields as the controller's view.
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

#include "batch/follow_core.h"
#include "batch/follow_watch.h"

class TNami_Main_Form;
class TNami_Sub_Form;

inline constexpr char kFollowReReading[] = "再読み込み中";

class TFollowRun : public QObject, public FollowView {
  Q_OBJECT
 public:
  explicit TFollowRun(TNami_Main_Form &main);
  ~TFollowRun() override;

  FollowController &controller() { return *controller_; }
  // The watch of the project's files while follow mode runs with Follow_Watch.
  FollowWatch &watch() { return *watch_; }

  // The clock of the checks in milliseconds; tests put in their own.
  std::function<std::int64_t()> Clock;

  // --- FollowView ------------------------------------------------------------------------
  void setFollowInfoText(const QString &text) override;
  void setFollowTimeText(const QString &text) override;
  void setTimersRunning(bool running, int followIntervalMs) override;
  RoundResult refreshAllWindows() override;
  std::int64_t nowMs() const override;
  void setWatching(bool on) override;
  // Settle_Time was changed: a watch in progress waits that long from now on.
  void settleTimeChanged();

  // The numbered name of the bitmap of entry n in the given round. Windows of the last round
  // whose plain names would be the same (two files shown in the same plot kind) carry their
  // file name as well, so that no window overwrites another's bitmap.
  QString RoundBitmapName(int n, int round) const;

 public slots:
  void Follow_TimerTimer();
  void Progress_TimerTimer();

 private:
  // Reads the files of every window of the round; true when all could be used.
  bool readRoundFiles(FollowRoundFiles &files, RoundResult &result);
  // Redraws the plot window at `position` of the round without activating it and, with
  // Auto_Bitmap, saves its picture as the bitmap of `round`.
  void refreshWindow(int position, int round);
  // Saves the window's picture, of entry n, under its numbered name. A failed write is
  // reported once for the whole round, when the round is over.
  void autoSaveBitmap(TNami_Sub_Form &form, int n, int round);
  // Shows the bitmaps of this round that could not be written, each with the system's
  // reason, in one box; nothing when every bitmap was written.
  void reportFailedBitmaps();
  void noteClashingNames();

  TNami_Main_Form &main_;
  std::unique_ptr<FollowController> controller_;
  std::unique_ptr<FollowWatch> watch_;
  // Prefix and number that more than one window of the current round would use.
  QSet<QString> clashingNames_;
  QStringList failedBitmaps_;
};

// The main window's follow-mode object, created on first use.
TFollowRun &FollowRun();
