#pragma once
// The headless part of follow mode: file stamps, the change test, the check interval, the
// numbered bitmap names, the lookup of a window's entry and data slot, the re-read, and the
// timing of the checks. The window side (the set-up window and the main window's timers)
// drives a FollowController and shows what it reports.
#include <QString>
#include <cstdint>

// Stamps of every project vector and scalar file into Vector_File_Age / Scalar_File_Age.
void RecordFileAges();
// True when every project vector file and then every scalar file has a stamp different from
// the recorded one (the first unchanged file decides false); the current stamps are recorded
// whatever the result. A project without vector and scalar files gives true.
bool FilesChanged();

// Check interval in minutes that spreads the repetitions over the time limit.
double AutoRepeatTimeValue(double timeLimitHours, double repeatNumber);
// The largest check interval accepted by hand, in whole minutes (at least 1): the interval at
// which all repetitions fit into the time limit.
int RepeatTimeBound(double timeLimitHours, double repeatNumber);
QString RepeatTimeRangeText(double timeLimitHours, double repeatNumber);

// File-name prefix of a window's numbered bitmaps: "Vec" for vectors, by view type for scalars.
QString AutoBitmapPrefix(int n);
// Path_Sequential_Save + "/" + prefix + Same_number + follow_round as "%4.4d" + ".bmp".
QString AutoBitmapName(int n);

// The entry of a plot window from its title: the entry in use whose Caption, or Caption +
// " (" + Same_number + ")", equals the title's name part; 0 when none does.
int FindWindowNumber(const QString &title);
// data_slot := the slot holding the entry's file; "current_file=" + slot goes to Memo3.
void LocateFollowSlot(int n);
// Reads every project file of the window's kind whose name part is the slot's name into the
// slot again. Grid windows are not re-read; a file that cannot be read is not reported.
void FollowReReadFile(int n);

// What the controller needs of the window side.
class FollowView {
 public:
  virtual ~FollowView() = default;
  virtual void setFollowInfoText(const QString &text) = 0;  // Follow_Info_Edit
  virtual void setFollowTimeText(const QString &text) = 0;  // Follow_Time_Edit
  // Starts both timers (Follow_Timer at `followIntervalMs`, Progress_Timer at 1000 ms) or
  // stops them.
  virtual void setTimersRunning(bool running, int followIntervalMs) = 0;
  // One refresh round: FollowRefreshWindow for every plot window, last to first.
  virtual void refreshAllWindows() = 0;
  // Milliseconds of a monotonic clock; tests inject their own.
  virtual std::int64_t nowMs() const = 0;
};

// Timing of the checks, in one time base: seconds of the view's clock. The check timer fires
// every Repeat_Time minutes from the start; the countdown shows the seconds to the next check;
// follow_ticks holds the seconds since the start, and follow mode ends after Time_Limit hours.
class FollowController {
 public:
  explicit FollowController(FollowView &view) : view_(view) {}

  // Start with the settings in Repeat_Time, Time_Limit, Repeat_Number (already checked).
  void start();
  // Follow_Timer tick: the check.
  void followTimerTick();
  // Progress_Timer tick: the countdown.
  void progressTimerTick();
  // Stops the timers (follow mode ended by the user).
  void stop();

  int followIntervalMs() const;
  bool finished() const { return finished_; }

 private:
  void finish();
  FollowView &view_;
  std::int64_t startMs_ = 0;
  bool finished_ = false;
};
