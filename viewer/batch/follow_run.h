#pragma once
// The running side of follow mode: the main window's two timers and their handlers, the
// refresh of every plot window after a check, and the numbered bitmaps. TFollowRun is a small
// object that the main window owns; it drives the FollowController with the main window's
// timers and fields as the controller's view.
#include <QObject>
#include <QSet>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "batch/follow_core.h"

class TNami_Main_Form;
class TNami_Sub_Form;

inline constexpr char kFollowReReading[] = "再読み込み中";

class TFollowRun : public QObject, public FollowView {
  Q_OBJECT
 public:
  explicit TFollowRun(TNami_Main_Form &main);
  ~TFollowRun() override;

  FollowController &controller() { return *controller_; }

  // The clock of the checks in milliseconds; tests put in their own.
  std::function<std::int64_t()> Clock;

  // --- FollowView ------------------------------------------------------------------------
  void setFollowInfoText(const QString &text) override;
  void setFollowTimeText(const QString &text) override;
  void setTimersRunning(bool running, int followIntervalMs) override;
  void refreshAllWindows() override;
  std::int64_t nowMs() const override;

  // Refreshes the plot window at `position` among the main window's plot windows (in the
  // frame's order): its entry and slot found again, its file re-read, the window redrawn and,
  // with Auto_Bitmap, its picture saved. Returns false when nothing was refreshed.
  bool FollowRefreshWindow(int position);
  // Saves the picture of the window at `position`, of entry n, under its numbered name.
  void AutoSaveBitmap(int n, int position);

  // The numbered name of entry n in this round. Windows whose plain names would be the same
  // (two files shown in the same plot kind) carry their file name as well, so that no window
  // overwrites another's bitmap.
  QString RoundBitmapName(int n) const;

 public slots:
  void Follow_TimerTimer();
  void Progress_TimerTimer();

 private:
  TNami_Main_Form &main_;
  std::unique_ptr<FollowController> controller_;
  // Plain bitmap names that more than one window of the current round would use.
  QSet<QString> clashingNames_;
};

// The main window's follow-mode object, created on first use.
TFollowRun &FollowRun();
