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
const QString kCheckComing = QStringLiteral("UpDate Check まで");

void stampFiles(const std::array<QString, kProjectFileCount + 1> &names, int count,
                std::array<std::int32_t, kProjectFileCount + 1> &ages) {
  for (int k = 1; k <= count && k <= kProjectFileCount; ++k)
    ages[size_t(k)] = DosFileStamp(names[size_t(k)]);
}

bool allChanged(const std::array<std::int32_t, kProjectFileCount + 1> &now,
                const std::array<std::int32_t, kProjectFileCount + 1> &recorded, int count) {
  for (int k = 1; k <= count && k <= kProjectFileCount; ++k)
    if (now[size_t(k)] == recorded[size_t(k)]) return false;
  return true;
}
}  // namespace

FileAges CurrentFileAges() {
  FileAges ages;
  stampFiles(Vector_File_Name, Vector_File_Number, ages.vector);
  stampFiles(Scalar_File_Name, Scalar_File_Number, ages.scalar);
  return ages;
}

void RecordFileAges(const FileAges &ages) {
  Vector_File_Age = ages.vector;
  Scalar_File_Age = ages.scalar;
}

void RecordFileAges() { RecordFileAges(CurrentFileAges()); }

bool FilesChanged(const FileAges &now) {
  return allChanged(now.vector, Vector_File_Age, Vector_File_Number) &&
         allChanged(now.scalar, Scalar_File_Age, Scalar_File_Number);
}

bool FilesChanged() { return FilesChanged(CurrentFileAges()); }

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

int FollowSlotOf(int n) {
  const ViewInfo &info = ViewInfoTable[size_t(n)];
  if (info.FileType == FileType::Vector) {
    for (int s = 1; s <= vector_slot_count && s <= kDataSlotCount; ++s)
      if (NamePart(VectorData[size_t(s)].Name) == info.Caption) return s;
  } else if (info.FileType == FileType::Scalar) {
    for (int s = 1; s <= scalar_slot_count && s <= kDataSlotCount; ++s)
      if (NamePart(ScalarData[size_t(s)].Name) == info.Caption) return s;
  }
  return 0;
}

namespace {
std::function<void(const QString &)> &readProbe() {
  static std::function<void(const QString &)> probe;
  return probe;
}

// The header range of the last file read, put back when a round's files are not used.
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

// How a file's whole versions end after their last number.
enum class LastNumberEnd {
  Unknown,      // no whole version seen yet
  Terminated,   // by a blank, a line end or the end-of-file mark
  AtEndOfText,  // at the last byte: the solver does not end its last line
};

struct FileHistory {
  LastNumberEnd wholeEnd = LastNumberEnd::Unknown;
  // While wholeEnd is Unknown: a version ending inside its last number has been read, and how
  // the file looked then.
  bool cutSeen = false;
  FileLook cutLook;
};

std::map<QString, FileHistory> &fileHistories() {
  static std::map<QString, FileHistory> histories;
  return histories;
}

// Whether a read version ending inside its last number is the whole file, by the file's
// history; notes what the read tells about it.
bool cutVersionIsWhole(const QString &path, const FileLook &look) {
  FileHistory &history = fileHistories()[path];
  switch (history.wholeEnd) {
    case LastNumberEnd::Terminated:
      return false;
    case LastNumberEnd::AtEndOfText:
      return true;
    case LastNumberEnd::Unknown:
      break;
  }
  if (history.cutSeen && history.cutLook == look) {
    history.wholeEnd = LastNumberEnd::AtEndOfText;
    return true;
  }
  history.cutSeen = true;
  history.cutLook = look;
  return false;
}

// Reads one file into `values`; true when what was read is a whole version of the file.
template <typename Slot>
bool readWhole(const QString &path, Slot &values, ValuesReader<Slot> read) {
  const FileLook before = LookAtFile(path);
  if (readProbe()) readProbe()(path);
  TextEnd end = TextEnd::Whole;
  const bool ok = read(path, values, &end);
  if (!ok || LookAtFile(path) != before) return false;
  switch (end) {
    case TextEnd::Whole:
      fileHistories()[path] = FileHistory{LastNumberEnd::Terminated, false, {}};
      return true;
    case TextEnd::Short:
      return false;
    case TextEnd::CutNumber:
      return cutVersionIsWhole(path, before);
  }
  return false;
}

template <typename Slot>
void learnFileEnds(const std::array<QString, kProjectFileCount + 1> &names, int count,
                   ValuesReader<Slot> read) {
  auto scratch = std::make_unique<Slot>();
  for (int k = 1; k <= count && k <= kProjectFileCount; ++k) {
    TextEnd end = TextEnd::Whole;
    if (read(names[size_t(k)], *scratch, &end) && end == TextEnd::Whole)
      fileHistories()[names[size_t(k)]].wholeEnd = LastNumberEnd::Terminated;
  }
}

template <typename Slot>
using SlotCopies = std::map<int, std::unique_ptr<Slot>>;

// Reads the files of one slot into a copy of it, once a round.
template <typename Slot>
ReReadResult readSlot(SlotCopies<Slot> &copies, const Slot &slot, int number,
                      const std::array<QString, kProjectFileCount + 1> &names, int count,
                      ValuesReader<Slot> read, QString &unusable) {
  if (copies.count(number) != 0) return ReReadResult::Read;
  auto values = std::make_unique<Slot>(slot);
  for (int k = 1; k <= count && k <= kProjectFileCount; ++k) {
    if (NamePart(names[size_t(k)]) != slot.Name) continue;
    if (!readWhole(names[size_t(k)], *values, read)) {
      unusable = names[size_t(k)];
      Host().appendMemo(Memo::Memo3, QStringLiteral("being written=") + unusable);
      return ReReadResult::Unusable;
    }
  }
  copies[number] = std::move(values);
  return ReReadResult::Read;
}
}  // namespace

void LearnFileEnds() {
  const HeaderRange header;
  fileHistories().clear();
  learnFileEnds<VectorSlot>(Vector_File_Name, Vector_File_Number, &ReadVectorValues);
  learnFileEnds<ScalarSlot>(Scalar_File_Name, Scalar_File_Number, &ReadScalarValues);
  header.restore();
}

void SetFollowReadProbe(std::function<void(const QString &path)> probe) {
  readProbe() = std::move(probe);
}

struct FollowRoundFiles::Copies {
  HeaderRange header;
  SlotCopies<VectorSlot> vectors;
  SlotCopies<ScalarSlot> scalars;
  bool committed = false;
};

FollowRoundFiles::FollowRoundFiles() : copies_(std::make_unique<Copies>()) {}

FollowRoundFiles::~FollowRoundFiles() {
  if (!copies_->committed) copies_->header.restore();
}

ReReadResult FollowRoundFiles::read(int n) {
  const int slot = FollowSlotOf(n);
  if (slot == 0) return ReReadResult::Read;
  const FileType kind = ViewInfoTable[size_t(n)].FileType;
  QString unusable;
  const ReReadResult result =
      kind == FileType::Vector
          ? readSlot<VectorSlot>(copies_->vectors, VectorData[size_t(slot)], slot, Vector_File_Name,
                                 Vector_File_Number, &ReadVectorValues, unusable)
          : readSlot<ScalarSlot>(copies_->scalars, ScalarData[size_t(slot)], slot, Scalar_File_Name,
                                 Scalar_File_Number, &ReadScalarValues, unusable);
  if (result == ReReadResult::Unusable && notice_.isEmpty()) {
    notice_ = UnusableFileNotice(n, unusable);
    unusableFile_ = unusable;
  }
  return result;
}

void FollowRoundFiles::commit() {
  for (auto &[slot, values] : copies_->vectors) VectorData[size_t(slot)] = *values;
  for (auto &[slot, values] : copies_->scalars) ScalarData[size_t(slot)] = *values;
  copies_->committed = true;
}

ReReadResult FollowReReadFile(int n) {
  FollowRoundFiles files;
  const ReReadResult result = files.read(n);
  if (result == ReReadResult::Read) files.commit();
  return result;
}

QString UnusableFileNotice(int n, const QString &path) {
  return DataFileReadWarning(path, ViewInfoTable[size_t(n)].FileType == FileType::Vector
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

void FollowController::startCountdown(int intervalMs) {
  nextCheckMs_ = view_.nowMs() + intervalMs;
  follow_countdown = static_cast<std::int32_t>((std::int64_t{intervalMs} + 999) / 1000);
}

void FollowController::restartTimers(int intervalMs) {
  checkIntervalMs_ = intervalMs;
  putOff_ = false;
  view_.setTimersRunning(true, intervalMs);
  startCountdown(intervalMs);
}

void FollowController::showInfo() {
  view_.setFollowInfoText(notice_.isEmpty() ? kCheckComing : notice_);
}

void FollowController::start() {
  ++run_;
  finished_ = false;
  putOff_ = false;
  notice_.clear();
  startMs_ = view_.nowMs();
  follow_mode = true;
  showInfo();
  follow_ticks = 0;
  follow_round = 1;
  RecordFileAges();
  LearnFileEnds();
  restartTimers(kFirstCheckMs);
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
  if (putOff_) return;
  putOff_ = true;
  view_.setTimersRunning(true, kFirstCheckMs);
  startCountdown(kFirstCheckMs);
}

void FollowController::followTimerTick() {
  // The timer fires again one interval from now, unless the check starts it anew.
  startCountdown(putOff_ ? kFirstCheckMs : checkIntervalMs_);
  tryCheck();
  if (!finished_ && follow_mode) showCountdown();
}

void FollowController::showCountdown() {
  view_.setFollowTimeText(QString::number(follow_countdown) + QStringLiteral(" 秒"));
}

void FollowController::tryCheck() {
  if (inCheck_ || OpenMessageBoxes() > 0) {
    putOffCheck();
    return;
  }
  inCheck_ = true;
  check();
  inCheck_ = false;
}

void FollowController::check() {
  const bool wasPutOff = putOff_;
  putOff_ = false;
  follow_ticks = static_cast<std::int32_t>((view_.nowMs() - startMs_) / 1000);
  if (follow_ticks >= Time_Limit * 3600.0) {
    finish();
    return;
  }
  const FileAges seen = CurrentFileAges();
  if (Read_Forced || FilesChanged(seen)) {
    runRound(seen);
    return;
  }
  if (wasPutOff) restartTimers(checkIntervalMs_);
}

bool FollowController::runRound(const FileAges &seen) {
  const int run = run_;
  view_.setTimersRunning(false, checkIntervalMs_);
  const RoundResult result = view_.refreshAllWindows();
  // The user may have ended follow mode, or started it again, while the round let the event
  // loop run: that run owns the timers and the counters now.
  if (run != run_ || !follow_mode) return false;
  if (!result.recorded) {
    // Nothing was recorded and no stamp: every file still counts as rewritten, and the round
    // is tried again in a second, when the file may be whole.
    notice_ = result.notice;
    showInfo();
    restartTimers(kFirstCheckMs);
    return true;
  }
  notice_.clear();
  RecordFileAges(seen);
  follow_round += 1;
  if (follow_round == Repeat_Number) {
    finish();
    return true;
  }
  restartTimers(repeatIntervalMs());
  return true;
}

void FollowController::progressTimerTick() {
  if (finished_) return;
  const std::int64_t left = nextCheckMs_ - view_.nowMs();
  follow_countdown = left <= 0 ? 0 : static_cast<std::int32_t>((left + 999) / 1000);
  showInfo();
  showCountdown();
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
  tryCheck();
  return true;
}

void FollowController::watchSettingChanged() {
  if (follow_mode && !finished_) view_.setWatching(Follow_Watch);
}
