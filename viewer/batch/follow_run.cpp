#include "batch/follow_run.h"

#include <QElapsedTimer>
#include <QHash>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include "batch/sequential_run.h"
#include "data/batch_tables.h"
#include "data/host.h"
#include "data/tables.h"
#include "main/mainform.h"
#include "main/redraw.h"
#include "main/viewstate.h"
#include "platform/errors.h"
#include "platform/namiapplication.h"
#include "view/bitmap_file.h"
#include "view/subform.h"

namespace {
QPointer<TFollowRun> followRun;

std::int64_t monotonicMs() {
  static QElapsedTimer clock;
  if (!clock.isValid()) clock.start();
  return clock.elapsed();
}

// The windows of the round in progress, by position in the frame's order.
QList<QPointer<TNami_Sub_Form>> roundWindows;

TNami_Sub_Form *roundWindow(int position) {
  if (position < 0 || position >= roundWindows.size()) return nullptr;
  return roundWindows[position].data();
}

bool savesBitmap(int n) {
  if (n < 1 || n > kViewInfoCount) return false;
  const FileType kind = ViewInfoTable[size_t(n)].FileType;
  return kind == FileType::Vector || kind == FileType::Scalar;
}

// The key under which two windows' plain bitmap names would clash: everything but the round.
QString clashKey(int n) {
  return AutoBitmapPrefix(n) + QString::number(ViewInfoTable[size_t(n)].Same_number);
}
}  // namespace

TFollowRun::TFollowRun(TNami_Main_Form &main)
    : QObject(&main),
      main_(main),
      controller_(std::make_unique<FollowController>(*this)),
      watch_(std::make_unique<FollowWatch>([this] { return nowMs(); },
                                           [this] { return controller_->settledCheck(); })) {
  setObjectName(QStringLiteral("FollowRun"));
  connect(main_.Follow_Timer, &QTimer::timeout, this, &TFollowRun::Follow_TimerTimer);
  connect(main_.Progress_Timer, &QTimer::timeout, this, &TFollowRun::Progress_TimerTimer);
}

TFollowRun::~TFollowRun() = default;

void TFollowRun::setFollowInfoText(const QString &text) { main_.Follow_Info_Edit->setText(text); }

void TFollowRun::setFollowTimeText(const QString &text) { main_.Follow_Time_Edit->setText(text); }

void TFollowRun::setTimersRunning(bool running, int followIntervalMs) {
  if (running) {
    main_.Follow_Timer->setInterval(followIntervalMs);
    main_.Progress_Timer->setInterval(1000);
    main_.Follow_Timer->start();
    main_.Progress_Timer->start();
  } else {
    main_.Follow_Timer->stop();
    main_.Progress_Timer->stop();
  }
}

std::int64_t TFollowRun::nowMs() const { return Clock ? Clock() : monotonicMs(); }

void TFollowRun::setWatching(bool on) {
  if (!on) {
    watch_->stopWatching();
    return;
  }
  QStringList files;
  for (int k = 1; k <= Vector_File_Number && k <= kProjectFileCount; ++k)
    files << Vector_File_Name[size_t(k)];
  for (int k = 1; k <= Scalar_File_Number && k <= kProjectFileCount; ++k)
    files << Scalar_File_Name[size_t(k)];
  watch_->watch(files, SettleTimeMs(Settle_Time));
}

void TFollowRun::settleTimeChanged() { watch_->setSettleMs(SettleTimeMs(Settle_Time)); }

void TFollowRun::Follow_TimerTimer() { controller_->followTimerTick(); }

void TFollowRun::Progress_TimerTimer() { controller_->progressTimerTick(); }

void TFollowRun::noteClashingNames() {
  clashingNames_.clear();
  QHash<QString, int> uses;
  for (const QPointer<TNami_Sub_Form> &form : roundWindows) {
    const int n = FindViewEntry(form.data());
    if (n != 0 && savesBitmap(n)) uses[clashKey(n)] += 1;
  }
  for (auto it = uses.cbegin(); it != uses.cend(); ++it)
    if (it.value() > 1) clashingNames_.insert(it.key());
}

bool TFollowRun::readRoundFiles(FollowRoundFiles &files, RoundResult &result) {
  // Every file is read, also after one that cannot be used, so that each one's history
  // learns from this round.
  bool usable = true;
  for (int position = int(roundWindows.size()) - 1; position >= 0; --position) {
    const int n = FindViewEntry(roundWindow(position));
    if (!savesBitmap(n)) continue;
    setFollowInfoText(QString::fromUtf8(kFollowReReading));
    if (files.read(n) == ReReadResult::Unusable) usable = false;
  }
  if (!usable) {
    // The pictures of the last whole files stay, and nothing is recorded of this round.
    result = {false, files.notice()};
    main_.Follow_Info_Edit->setToolTip(files.unusableFile());
  }
  return usable;
}

RoundResult TFollowRun::refreshAllWindows() {
  roundWindows.clear();
  for (TNami_Sub_Form *form : PlotWindows()) roundWindows << form;
  RoundResult result;
  {
    FollowRoundFiles files;
    if (!readRoundFiles(files, result)) {
      roundWindows.clear();
      return result;
    }
    files.commit();
  }
  main_.Follow_Info_Edit->setToolTip(QString());
  noteClashingNames();
  failedBitmaps_.clear();
  // Last window first; the event loop runs between two windows.
  for (int position = int(roundWindows.size()) - 1; position >= 0; --position) {
    refreshWindow(position, follow_round);
    Host().processEvents();
  }
  roundWindows.clear();
  reportFailedBitmaps();
  return result;
}

void TFollowRun::refreshWindow(int position, int round) {
  TNami_Sub_Form *form = roundWindow(position);
  if (!form) return;
  const int n = FindViewEntry(form);
  if (n == 0) return;
  Host().appendMemo(Memo::Memo3,
                    QStringLiteral("current_file=") + QString::number(FollowSlotOf(n)));
  // A drawing that stops on an arithmetic error leaves the picture as far as it got, as on
  // the screen; it is recorded all the same, so that every window has a bitmap of every
  // recorded round, and no box waits for an answer in an unattended recording.
  try {
    RedrawPlotWindowOrThrow(*form);
  } catch (const ArithmeticError &error) {
    Host().appendMemo(Memo::Memo2,
                      QStringLiteral("follow redraw failed: ") + QString::fromUtf8(error.what()));
  }
  if (Auto_Bitmap && savesBitmap(n) && roundWindow(position))
    autoSaveBitmap(*roundWindow(position), n, round);
}

QString TFollowRun::RoundBitmapName(int n, int round) const {
  return AutoBitmapName(n, round, clashingNames_.contains(clashKey(n)));
}

void TFollowRun::autoSaveBitmap(TNami_Sub_Form &form, int n, int round) {
  const QString name = RoundBitmapName(n, round);
  // The name is shown, not asked about: recording goes on without anyone at the screen.
  setFollowInfoText(name);
  main_.Follow_Info_Edit->setToolTip(name);
  Host().appendMemo(Memo::Memo3, QStringLiteral("bitmap=") + name);
  QString reason;
  if (!SavePictureAsBitmap(form.Image1->picture(), name, &reason))
    failedBitmaps_ << (reason.isEmpty() ? name : name + QLatin1Char('\n') + reason);
}

// One box for the round, however many windows failed: the next round waits until it is
// answered.
void TFollowRun::reportFailedBitmaps() {
  if (failedBitmaps_.isEmpty()) return;
  const QStringList failed = failedBitmaps_;
  failedBitmaps_.clear();
  ReportGeneralError(BitmapWriteErrorText(failed.join(QLatin1Char('\n')), QString()));
}

TFollowRun &FollowRun() {
  if (!followRun) followRun = new TFollowRun(*Nami_Main_Form);
  return *followRun;
}
