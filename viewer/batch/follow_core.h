#pragma once
// The headless part of follow mode: file stamps, the change test, the check interval, the
// numbered bitmap names, the lookup of a window's data slot, the re-read, and the
// timing of the checks. The window side (the set-up window and the main window's timers)
// drives a FollowController and shows what it reports.
#include <QString>
#include <cstdint>
#include <functional>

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
// Path_Sequential_Save + "/" + prefix + Same_number + round as "%4.4d" + ".bmp"; with the
// file name, "_" + the window's caption + "_" before the round.
QString AutoBitmapName(int n, int round, bool withFileName = false);

// data_slot := the slot holding the entry's file; "current_file=" + slot goes to Memo3.
void LocateFollowSlot(int n);

enum class ReReadResult {
  Read,          // the window's data is what its files hold now (grid windows read nothing)
  BeingWritten,  // a file was still being written: the slot and the header range are as before
};
// Reads every project file of the window's kind whose name part is the slot's name into the
// slot again. The files are read into a copy of the slot, which takes the slot's place only
// when no file was being written: one that is shorter than its header says, ends inside its
// last number, or changed size or time while it was read. The recorded stamp of such a file
// is forgotten, so that the next check takes it as changed. A file that cannot be read
// otherwise is not reported: the values read before the error stay.
ReReadResult FollowReReadFile(int n);
// The notice shown in the follow information while a window's file is being written.
QString BeingWrittenNotice(int n);
// Runs in FollowReReadFile between the first look at a file and its read: tests play a solver
// that writes the file just then. Empty: nothing runs.
void SetFollowReadProbe(std::function<void(const QString &path)> probe);

// What the controller needs of the window side.
class FollowView {
 public:
  virtual ~FollowView() = default;
  virtual void setFollowInfoText(const QString &text) = 0;  // Follow_Info_Edit
  virtual void setFollowTimeText(const QString &text) = 0;  // Follow_Time_Edit
  // Starts both timers (Follow_Timer at `followIntervalMs`, Progress_Timer at 1000 ms) or
  // stops them.
  virtual void setTimersRunning(bool running, int followIntervalMs) = 0;
  // One refresh round: refreshWindow for every plot window, last to first.
  virtual void refreshAllWindows() = 0;
  // Whether some window's file was being written at its last refresh: such a window waits to
  // be read again at the next check.
  virtual bool hasWaitingWindows() const = 0;
  // Refreshes only those windows; their bitmaps take the number of the round they missed.
  virtual void refreshWaitingWindows() = 0;
  // The notice of a file being written ("" when no window waits): it stays in the follow
  // information until the file has been read whole.
  virtual QString waitingNotice() const = 0;
  // A new start: no window waits any more.
  virtual void forgetWaitingWindows() = 0;
  // Milliseconds of a monotonic clock; tests inject their own.
  virtual std::int64_t nowMs() const = 0;
  // Starts watching the project's vector and scalar files (Follow_Watch), or stops it: a
  // rewritten file that has settled makes the watch call FollowController::settledCheck.
  virtual void setWatching(bool on) = 0;
};

// Timing of the checks, in one time base: seconds of the view's clock. Until the first refresh
// round the check timer fires every second, so that the first rewrite of the solver is drawn
// at once; after each round it fires every Repeat_Time minutes. The countdown shows the
// seconds to the next check; follow_ticks holds the seconds since the start, and follow mode
// ends after Time_Limit hours.
//
// A check never runs inside another one or while a message box is open: it is put off, and
// tried again every second until the box is gone.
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
  // A watched file has been quiet for the settle time: the check runs now, the same check as
  // a tick of the check timer (put off while a box is open, the same stamps, waiting windows
  // and limits). A check that finds no change leaves the check timer and its countdown as
  // they were; a round starts the interval again. False when a check is running already and
  // this one must be asked for again.
  bool settledCheck();
  // Follow_Watch was switched: watching starts or stops at once while follow mode runs.
  void watchSettingChanged();

  // Repeat_Time in milliseconds, within the longest interval a timer can wait.
  int repeatIntervalMs() const;
  bool finished() const { return finished_; }

  static constexpr int kFirstCheckMs = 1000;  // before the first round, and a check put off

 private:
  void finish();
  void check();
  // A refresh round; false when follow mode was ended or started again meanwhile.
  bool runRound(bool allWindows);
  void putOffCheck();
  void restartTimers(int intervalMs);

  FollowView &view_;
  std::int64_t startMs_ = 0;
  bool finished_ = false;
  bool inCheck_ = false;
  bool putOff_ = false;
  int checkIntervalMs_ = kFirstCheckMs;  // the interval of the check timer now
  int run_ = 0;       // counts the starts, so that a round can tell that it was overtaken
  int restarts_ = 0;  // counts the restarts of the check timer at a new interval
};
