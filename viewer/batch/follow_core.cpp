#include "batch/follow_core.h"

#include "batch/file_stamp.h"
#include "data/batch_tables.h"
#include "data/host.h"
#include "data/readers.h"
#include "data/tables.h"
#include "platform/namepart.h"
#include "platform/numbers.h"

#include <cmath>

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
  return pas::Divide(timeLimitHours * 60.0, repeatNumber);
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
    case ScalarViewType::Contour: return QStringLiteral("Cnt");
    case ScalarViewType::KEpsilon: return QStringLiteral("All");
    case ScalarViewType::Row: return QStringLiteral("Row");
    case ScalarViewType::Column: return QStringLiteral("Col");
    case ScalarViewType::Detail: return QStringLiteral("Det");
    case ScalarViewType::Fill: return QStringLiteral("Bet");
  }
  return QStringLiteral("Cnt");
}

QString AutoBitmapName(int n) {
  QString folder = Path_Sequential_Save;
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder + AutoBitmapPrefix(n) + QString::number(ViewInfoTable[size_t(n)].Same_number) +
         pas::CFormat("%4.4d", follow_round) + QStringLiteral(".bmp");
}

int FindWindowNumber(const QString &title) {
  const QString name = NamePart(title);
  for (int n = 1; n <= kViewInfoCount; ++n) {
    const ViewInfo &info = ViewInfoTable[size_t(n)];
    if (info.Caption.isEmpty()) continue;
    if (info.Caption == name ||
        info.Caption + QStringLiteral(" (") + QString::number(info.Same_number) + QLatin1Char(')') == name)
      return n;
  }
  return 0;
}

void LocateFollowSlot(int n) {
  const ViewInfo &info = ViewInfoTable[size_t(n)];
  if (info.FileType == FileType::Vector) {
    for (int s = 1; s <= vector_slot_count; ++s)
      if (NamePart(VectorData[size_t(s)].Name) == info.Caption) { data_slot = s; break; }
  } else if (info.FileType == FileType::Scalar) {
    for (int s = 1; s <= scalar_slot_count; ++s)
      if (NamePart(ScalarData[size_t(s)].Name) == info.Caption) { data_slot = s; break; }
  }
  Host().appendMemo(Memo::Memo3, QStringLiteral("current_file=") + QString::number(data_slot));
}

void FollowReReadFile(int n) {
  const ViewInfo &info = ViewInfoTable[size_t(n)];
  if (data_slot < 1 || data_slot > kDataSlotCount) return;
  if (info.FileType == FileType::Vector) {
    VectorSlot &slot = VectorData[size_t(data_slot)];
    for (int k = 1; k <= Vector_File_Number && k <= kProjectFileCount; ++k)
      if (NamePart(Vector_File_Name[size_t(k)]) == slot.Name) ReadVectorValues(Vector_File_Name[size_t(k)], slot);
  } else if (info.FileType == FileType::Scalar) {
    ScalarSlot &slot = ScalarData[size_t(data_slot)];
    for (int k = 1; k <= Scalar_File_Number && k <= kProjectFileCount; ++k)
      if (NamePart(Scalar_File_Name[size_t(k)]) == slot.Name) ReadScalarValues(Scalar_File_Name[size_t(k)], slot);
  }
}

// A timer counts at most 2^31 - 1 ms (about 24.8 days); a longer interval (up to 720 hours
// with one repetition) checks at that longest interval instead of failing to start.
int FollowController::followIntervalMs() const {
  const double ms = Repeat_Time * 60000.0;
  if (ms >= 2147483647.0) return 2147483647;
  return pas::Round(ms);
}

void FollowController::start() {
  finished_ = false;
  startMs_ = view_.nowMs();
  follow_mode = true;
  view_.setFollowInfoText(QStringLiteral("UpDate Check まで"));
  follow_countdown = pas::Round(Repeat_Time * 60.0);
  follow_ticks = 0;
  follow_round = 1;
  RecordFileAges();
  view_.setTimersRunning(true, followIntervalMs());
}

void FollowController::finish() {
  finished_ = true;
  view_.setTimersRunning(false, followIntervalMs());
  view_.setFollowInfoText(kFollowEnded);
}

void FollowController::followTimerTick() {
  follow_ticks = static_cast<std::int32_t>((view_.nowMs() - startMs_) / 1000);
  if (follow_ticks >= Time_Limit * 3600.0) {
    finish();
  } else if (Read_Forced || FilesChanged()) {
    view_.setTimersRunning(false, followIntervalMs());
    view_.refreshAllWindows();
    follow_round += 1;
    if (follow_round == Repeat_Number)
      finish();
    else
      view_.setTimersRunning(true, followIntervalMs());
  }
  follow_countdown = pas::Round(Repeat_Time * 60.0);
}

void FollowController::progressTimerTick() {
  follow_countdown -= 1;
  if (finished_) return;
  view_.setFollowInfoText(QStringLiteral("UpDate Check まで"));
  view_.setFollowTimeText(QString::number(follow_countdown) + QStringLiteral(" 秒"));
}

void FollowController::stop() {
  follow_mode = false;
  view_.setTimersRunning(false, followIntervalMs());
}
