#pragma once
// The headless part of follow mode: file stamps, the change test, the check interval, the
// numbered bitmap names, the lookup of a window's data slot, the reading of a round's files,
// and the timing of the checks. The window side (the set-up window and the main window's
// timers) drives a FollowController and shows what it reports.
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "data/tables.h"

// The last-write stamps of every project vector and scalar file at one moment.
struct FileAges {
  std::array<std::int32_t, kProjectFileCount + 1> vector{};
  std::array<std::int32_t, kProjectFileCount + 1> scalar{};
};
FileAges CurrentFileAges();

// Vector_File_Age / Scalar_File_Age := the given stamps (the current ones without argument).
// They are the stamps of the last recorded round, or of the start.
void RecordFileAges(const FileAges &ages);
void RecordFileAges();
// True when every project vector file and every scalar file has a stamp different from the
// recorded one: the solver has rewritten all of them since the last recorded round. Records
// nothing, so that files rewritten some time apart are all seen changed at a later check. A
// project without vector and scalar files gives true.
bool FilesChanged(const FileAges &now);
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

// The slot holding entry n's file among the slots of its kind (0 for a grid window or when
// no slot holds it).
int FollowSlotOf(int n);

// How each project file's text ends when it is whole, learnt from the versions read whole.
// Most solvers end the last line with a line end: a version of such a file that ends inside
// its last number is still being written, however long it stays so. A solver that never ends
// its last line is followed all the same: a file whose whole versions never had a line end
// after the last number is taken as it stands. Until a whole version has been seen, a file
// ending inside its last number is taken when it has not changed by the next read.
// Forgets what was learnt and learns it again from the files as they are now.
void LearnFileEnds();

enum class ReReadResult {
  Read,      // the window's data is what its files hold now (grid windows read nothing)
  Unusable,  // a file is missing, is no regular file, holds a bad number, or is still being
             // written: shorter than its header says, ending inside its last number, or
             // changed while it was read
};

// The files of one refresh round. Every window's files are read into copies of their slots
// first; only when every file was read whole do the copies take the slots' places, so that a
// round redraws and records every window or none, and no picture shows a file being written.
class FollowRoundFiles {
 public:
  FollowRoundFiles();
  ~FollowRoundFiles();
  FollowRoundFiles(const FollowRoundFiles &) = delete;
  FollowRoundFiles &operator=(const FollowRoundFiles &) = delete;

  // Reads every project file of the window's kind whose name part is entry n's slot's name,
  // unless another window on the same slot had it read this round. Grid windows read nothing.
  // A slot whose file could not be used is read again by the next window on it.
  ReReadResult read(int n);
  // Every slot read takes the values read; without it (a file could not be used) the slots
  // and the header range stay as they were.
  void commit();
  // The notice of the first window whose files could not be used ("" when none).
  QString notice() const { return notice_; }
  // The path of that file.
  QString unusableFile() const { return unusableFile_; }

 private:
  struct Copies;
  std::unique_ptr<Copies> copies_;
  QString notice_;
  QString unusableFile_;
};

// Reads entry n's files as a round of one window does, and puts them in its slot when every
// one was read whole.
ReReadResult FollowReReadFile(int n);
// The notice shown in the follow information while entry n's file at `path` cannot be used:
// the reader's warning of the window's kind ("計算出力結果書き込み中"), or the one that says the
// file is too large to be read.
QString UnusableFileNotice(int n, const QString &path);
// Runs in the reading of a round between the first look at a file and its read: tests play a
// solver that writes the file just then. Empty: nothing runs.
void SetFollowReadProbe(std::function<void(const QString &path)> probe);

// What a refresh round did.
struct RoundResult {
  bool recorded = true;  // every window was redrawn (and its bitmap saved) from whole files
  QString notice;        // when not recorded: what the follow information shows instead
};

// What the controller needs of the window side.
class FollowView {
 public:
  virtual ~FollowView() = default;
  virtual void setFollowInfoText(const QString &text) = 0;  // Follow_Info_Edit
  virtual void setFollowTimeText(const QString &text) = 0;  // Follow_Time_Edit
  // Starts both timers (Follow_Timer at `followIntervalMs`, Progress_Timer at 1000 ms) or
  // stops them.
  virtual void setTimersRunning(bool running, int followIntervalMs) = 0;
  // One refresh round: every plot window's files read, then, when every file could be used,
  // every window redrawn and with Auto_Bitmap its bitmap of round follow_round saved.
  virtual RoundResult refreshAllWindows() = 0;
  // Milliseconds of a monotonic clock; tests inject their own.
  virtual std::int64_t nowMs() const = 0;
  // Starts watching the project's vector and scalar files (Follow_Watch), or stops it: a
  // rewritten file that has settled makes the watch call FollowController::settledCheck.
  virtual void setWatching(bool on) = 0;
};

// Timing of the checks, in one time base: milliseconds of the view's clock. Until the first
// recorded round the check timer fires every second, so that the first rewrite of the solver
// is drawn at once; after each recorded round it fires every Repeat_Time minutes, and after a
// round that could not be recorded (a file was being written) every second until one is. The
// countdown shows the seconds to the next tick of the check timer; follow_ticks holds the
// seconds since the start, and follow mode ends after Time_Limit hours.
//
// follow_round counts the recorded rounds (plus one): it numbers the bitmaps, and the round
// limit counts only rounds that were recorded.
//
// A check never runs inside another one or while a message box is open: it is put off, and
// tried again every second until the box is gone.
class FollowController {
 public:
  explicit FollowController(FollowView &view) : view_(view) {}

  // Start with the settings in Repeat_Time, Time_Limit, Repeat_Number (already checked).
  void start();
  // Follow_Timer tick: the countdown starts again, and the check runs.
  void followTimerTick();
  // Progress_Timer tick: the countdown.
  void progressTimerTick();
  // Stops the timers (follow mode ended by the user).
  void stop();
  // A watched file has been quiet for the settle time: the check runs now, the same check as
  // a tick of the check timer (put off while a box is open, the same stamps and limits). A
  // check that runs no round leaves the check timer and its countdown as they were; a round
  // starts the timer again. False when a check is running already and this one must be asked
  // for again.
  bool settledCheck();
  // Follow_Watch was switched: watching starts or stops at once while follow mode runs.
  void watchSettingChanged();

  // Repeat_Time in milliseconds, within the longest interval a timer can wait.
  int repeatIntervalMs() const;
  bool finished() const { return finished_; }
  // The clock time at which the check timer fires next.
  std::int64_t nextCheckMs() const { return nextCheckMs_; }

  static constexpr int kFirstCheckMs = 1000;  // before the first round, a retry, a put-off check

 private:
  void finish();
  void tryCheck();
  void check();
  // A refresh round; false when follow mode was ended or started again meanwhile.
  bool runRound(const FileAges &seen);
  void putOffCheck();
  // Starts the check timer at `intervalMs`, the interval it returns to after a put-off check.
  void restartTimers(int intervalMs);
  void startCountdown(int intervalMs);
  void showCountdown();
  void showInfo();

  FollowView &view_;
  std::int64_t startMs_ = 0;
  std::int64_t nextCheckMs_ = 0;
  bool finished_ = false;
  bool inCheck_ = false;
  bool putOff_ = false;
  int checkIntervalMs_ = kFirstCheckMs;  // the interval of the check timer, put-offs aside
  int run_ = 0;     // counts the starts, so that a round can tell that it was overtaken
  QString notice_;  // why the last round could not be recorded; "" after a recorded one
};
