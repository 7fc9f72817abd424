#include "batch/follow_core.h"

#include <cmath>
#include <map>
#include <memory>

#include "batch/file_stamp.h"
#include "data/batch_tables.h"
#include "data/host.h"
#include "data/readers.h"
#include "data/tables.h"
#include "platform/messages.h"
#include "platform/namepart.h"
#include "platform/numbers.h"

namespace {
const QString kFollowEnded = QStringLiteral("追尾終了");

// Stamps the files of one list into `ages`; true when every stamp changed.
bool compareAndRecord(const std::array<QString, kProjectFileCount + 1> &names, int count,
                      std::array<std::int32_t, kProjectFileCount + 1> &ages, bool &stillChanged) {
  for (int k = 1; k <= count && k <= kProjectFileCount; ++k) {
    const std::int32_t stamp = DosFileStamp(names[size_t(k)]);
    if (stamp == ages[size_t(k)]) stillChanged = false;
    ages[size_t(k)] = stamp;
  }
  return stillChanged;
}
}  // namespace

void RecordFileAges() {
  for (int k = 1; k <= Vector_File_Number && k <= kProjectFileCount; ++k)
    Vector_File_Age[size_t(k)] = DosFileStamp(Vector_File_Name[size_t(k)]);
  for (int k = 1; k <= Scalar_File_Number && k <= kProjectFileCount; ++k)
    Scalar_File_Age[size_t(k)] = DosFileStamp(Scalar_File_Name[size_t(k)]);
}

bool FilesChanged() {
  // Every stamp is recorded, also after the first unchanged file has decided the answer, so
  // that the next check compares with the stamps of this one.
  bool changed = true;
  compareAndRecord(Vector_File_Name, Vector_File_Number, Vector_File_Age, changed);
  compareAndRecord(Scalar_File_Name, Scalar_File_Number, Scalar_File_Age, changed);
  return changed;
}

double AutoRepeatTimeValue(double timeLimitHours, double repeatNumber) {
  return numbers::Divide(timeLimitHours * 60.0, repeatNumber);
}

int RepeatTimeBound(double timeLimitHours, double repeatNumber) {
  if (repeatNumber <= 0 || timeLimitHours <= 0) return 1;
  const double bound = std::floor(timeLimitHours * 60.0 / repeatNumber);
  return bound < 1 ? 1 : static_cast<int>(std::min(bound, 43200.0));
}

QString RepeatTimeRangeText(double timeLimitHours, double repeatNumber) {
  return QStringLiteral("1 < Repeat Time < ") +
         QString::number(RepeatTimeBound(timeLimitHours, repeatNumber));
}

QString AutoBitmapPrefix(int n) {
  const ViewInfo &info = ViewInfoTable[size_t(n)];
  if (info.FileType == FileType::Vector) return QStringLiteral("Vec");
  switch (info.ScalarViewType) {
    case ScalarViewType::Contour:
      return QStringLiteral("Cnt");
    case ScalarViewType::KEpsilon:
      return QStringLiteral("All");
    case ScalarViewType::Row:
      return QStringLiteral("Row");
    case ScalarViewType::Column:
      return QStringLiteral("Col");
    case ScalarViewType::Detail:
      return QStringLiteral("Det");
    case ScalarViewType::Fill:
      return QStringLiteral("Bet");
  }
  return QStringLiteral("Cnt");
}

QString AutoBitmapName(int n, int round, bool withFileName) {
  QString folder = Path_Sequential_Save;
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  const ViewInfo &entry = ViewInfoTable[size_t(n)];
  QString name = folder + AutoBitmapPrefix(n) + QString::number(entry.Same_number);
  if (withFileName) name += QLatin1Char('_') + entry.Caption + QLatin1Char('_');
  return name + numbers::CFormat("%4.4d", round) + QStringLiteral(".bmp");
}

void LocateFollowSlot(int n) {
  const ViewInfo &info = ViewInfoTable[size_t(n)];
  if (info.FileType == FileType::Vector) {
    for (int s = 1; s <= vector_slot_count; ++s)
      if (NamePart(VectorData[size_t(s)].Name) == info.Caption) {
        data_slot = s;
        break;
      }
  } else if (info.FileType == FileType::Scalar) {
    for (int s = 1; s <= scalar_slot_count; ++s)
      if (NamePart(ScalarData[size_t(s)].Name) == info.Caption) {
        data_slot = s;
        break;
      }
  }
  Host().appendMemo(Memo::Memo3, QStringLiteral("current_file=") + QString::number(data_slot));
}

namespace {
std::function<void(const QString &)> &readProbe() {
  static std::function<void(const QString &)> probe;
  return probe;
}

// The header range of the last file read, put back when a file being written was read.
struct HeaderRange {
  std::int32_t iFirst = file_i_first, iLast = file_i_last, jFirst = file_j_first,
               jLast = file_j_last;
  void restore() const {
    file_i_first = iFirst;
    file_i_last = iLast;
    file_j_first = jFirst;
    file_j_last = jLast;
  }
};

template <typename Slot>
using ValuesReader = bool (*)(const QString &, Slot &, TextEnd *);

// Files whose text ended inside a number, as they looked then. A solver may end its last line
// without a line end: such a file that has not changed by the next check is whole.
std::map<QString, FileLook> &cutFiles() {
  static std::map<QString, FileLook> files;
  return files;
}

// Reads one file into `values`; true when it was being written meanwhile.
template <typename Slot>
bool readBeingWritten(const QString &path, Slot &values, ValuesReader<Slot> read) {
  const FileLook before = LookAtFile(path);
  if (readProbe()) readProbe()(path);
  TextEnd end = TextEnd::Whole;
  read(path, values, &end);
  if (LookAtFile(path) != before) return true;
  if (end != TextEnd::CutNumber) {
    cutFiles().erase(path);
    return end != TextEnd::Whole;
  }
  const auto seen = cutFiles().find(path);
  if (seen != cutFiles().end() && seen->second == before) {
    cutFiles().erase(seen);
    return false;
  }
  cutFiles()[path] = before;
  return true;
}

template <typename Slot>
ReReadResult reReadSlot(Slot &slot, const std::array<QString, kProjectFileCount + 1> &names,
                        int count, std::array<std::int32_t, kProjectFileCount + 1> &ages,
                        ValuesReader<Slot> read) {
  const HeaderRange header;
  auto values = std::make_unique<Slot>(slot);
  bool beingWritten = false;
  for (int k = 1; k <= count && k <= kProjectFileCount; ++k) {
    if (NamePart(names[size_t(k)]) != slot.Name) continue;
    if (readBeingWritten(names[size_t(k)], *values, read)) {
      beingWritten = true;
      ages[size_t(k)] = kUnseenFileStamp;
      Host().appendMemo(Memo::Memo3, QStringLiteral("being written=") + names[size_t(k)]);
    }
  }
  if (beingWritten) {
    header.restore();
    return ReReadResult::BeingWritten;
  }
  slot = *values;
  return ReReadResult::Read;
}
}  // namespace

void SetFollowReadProbe(std::function<void(const QString &path)> probe) {
  readProbe() = std::move(probe);
}

ReReadResult FollowReReadFile(int n) {
  const ViewInfo &info = ViewInfoTable[size_t(n)];
  if (data_slot < 1 || data_slot > kDataSlotCount) return ReReadResult::Read;
  if (info.FileType == FileType::Vector)
    return reReadSlot<VectorSlot>(VectorData[size_t(data_slot)], Vector_File_Name,
                                  Vector_File_Number, Vector_File_Age, &ReadVectorValues);
  if (info.FileType == FileType::Scalar)
    return reReadSlot<ScalarSlot>(ScalarData[size_t(data_slot)], Scalar_File_Name,
                                  Scalar_File_Number, Scalar_File_Age, &ReadScalarValues);
  return ReReadResult::Read;
}

QString BeingWrittenNotice(int n) {
  return QString::fromUtf8(ViewInfoTable[size_t(n)].FileType == FileType::Vector
                               ? kVectorReadWarning
                               : kScalarReadWarning);
}

// A timer counts at most 2^31 - 1 ms (about 24.8 days); a longer interval (up to 720 hours
// with one repetition) checks at that longest interval instead of failing to start.
int FollowController::repeatIntervalMs() const {
  const double ms = Repeat_Time * 60000.0;
  if (ms >= 2147483647.0) return 2147483647;
  return numbers::Round(ms);
}

void FollowController::restartTimers(int intervalMs) {
  ++restarts_;
  checkIntervalMs_ = intervalMs;
  putOff_ = false;
  view_.setTimersRunning(true, intervalMs);
}

void FollowController::start() {
  ++run_;
  finished_ = false;
  putOff_ = false;
  startMs_ = view_.nowMs();
  follow_mode = true;
  view_.setFollowInfoText(QStringLiteral("UpDate Check まで"));
  follow_ticks = 0;
  follow_round = 1;
  view_.forgetWaitingWindows();
  RecordFileAges();
  restartTimers(kFirstCheckMs);
  follow_countdown = checkIntervalMs_ / 1000;
  view_.setWatching(Follow_Watch);
}

void FollowController::finish() {
  finished_ = true;
  view_.setTimersRunning(false, checkIntervalMs_);
  view_.setWatching(false);
  view_.setFollowInfoText(kFollowEnded);
}

// The check timer is set to one second while a check is put off; the first check that runs
// puts back the interval it had.
void FollowController::putOffCheck() {
  if (!putOff_) {
    putOff_ = true;
    view_.setTimersRunning(true, kFirstCheckMs);
  }
}

void FollowController::followTimerTick() {
  if (inCheck_ || OpenMessageBoxes() > 0) {
    putOffCheck();
    return;
  }
  inCheck_ = true;
  check();
  inCheck_ = false;
}

void FollowController::check() {
  const int run = run_;
  const bool wasPutOff = putOff_;
  putOff_ = false;
  follow_ticks = static_cast<std::int32_t>((view_.nowMs() - startMs_) / 1000);
  if (follow_ticks >= Time_Limit * 3600.0) {
    finish();
  } else {
    const bool changed = Read_Forced || FilesChanged();
    if (changed || view_.hasWaitingWindows()) {
      if (!runRound(changed)) return;
    } else if (wasPutOff) {
      restartTimers(checkIntervalMs_);
    }
  }
  if (run == run_) follow_countdown = checkIntervalMs_ / 1000;
}

bool FollowController::runRound(bool allWindows) {
  const int run = run_;
  view_.setTimersRunning(false, checkIntervalMs_);
  if (allWindows)
    view_.refreshAllWindows();
  else
    view_.refreshWaitingWindows();
  // The user may have ended follow mode, or started it again, while the round let the event
  // loop run: that run owns the timers and the counters now.
  if (run != run_ || !follow_mode) return false;
  if (allWindows) follow_round += 1;
  if (follow_round == Repeat_Number) {
    finish();
    return true;
  }
  const QString notice = view_.waitingNotice();
  if (!notice.isEmpty()) view_.setFollowInfoText(notice);
  restartTimers(repeatIntervalMs());
  return true;
}

void FollowController::progressTimerTick() {
  follow_countdown -= 1;
  if (finished_) return;
  const QString notice = view_.waitingNotice();
  view_.setFollowInfoText(notice.isEmpty() ? QStringLiteral("UpDate Check まで") : notice);
  view_.setFollowTimeText(QString::number(follow_countdown) + QStringLiteral(" 秒"));
}

void FollowController::stop() {
  ++run_;
  follow_mode = false;
  putOff_ = false;
  view_.setTimersRunning(false, checkIntervalMs_);
  view_.setWatching(false);
}

bool FollowController::settledCheck() {
  // After the time or round limit (or the end) no check runs any more; the change is dropped.
  if (!follow_mode || finished_) return true;
  if (inCheck_) return false;
  const int run = run_;
  const int restarts = restarts_;
  const std::int32_t countdown = follow_countdown;
  followTimerTick();
  if (run == run_ && restarts == restarts_ && !finished_) follow_countdown = countdown;
  return true;
}

void FollowController::watchSettingChanged() {
  if (follow_mode && !finished_) view_.setWatching(Follow_Watch);
}
