#include "batch/follow_run.h"

#include <QElapsedTimer>
#include <QHash>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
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

void TFollowRun::refreshWindows(const QList<int> &positions, bool catchingUp) {
  const QPointer<TNami_Sub_Form> wasActive = ActivePlotWindow();
  noteClashingNames();
  failedBitmaps_.clear();
  for (auto it = positions.crbegin(); it != positions.crend(); ++it) {
    // A window caught up with saves the bitmap of the round it owes.
    int round = follow_round;
    if (catchingUp) {
      for (const WaitingWindow &waiting : waiting_)
        if (waiting.form == roundWindow(*it)) round = waiting.round;
    }
    refreshWindow(*it, round);
    Host().processEvents();
  }

  // The window that was active before the round is active again, with its working values.
  if (wasActive && ActivePlotWindow() != wasActive.data()) {
    if (QMdiSubWindow *window = wasActive->subWindow()) main_.MdiArea->setActiveSubWindow(window);
    if (ActivePlotWindow() != wasActive.data()) FormActivate(wasActive.data());
  }
  roundWindows.clear();
  reportFailedBitmaps();
}

void TFollowRun::refreshAllWindows() {
  roundWindows.clear();
  QList<int> positions;
  for (TNami_Sub_Form *form : PlotWindows()) {
    positions << static_cast<int>(roundWindows.size());
    roundWindows << form;
  }
  refreshWindows(positions, false);
}

bool TFollowRun::hasWaitingWindows() const {
  for (const WaitingWindow &waiting : waiting_)
    if (waiting.form) return true;
  return false;
}

void TFollowRun::refreshWaitingWindows() {
  roundWindows.clear();
  QList<int> positions;
  for (TNami_Sub_Form *form : PlotWindows()) {
    for (const WaitingWindow &waiting : waiting_)
      if (waiting.form == form) positions << static_cast<int>(roundWindows.size());
    roundWindows << form;
  }
  refreshWindows(positions, true);
}

QString TFollowRun::waitingNotice() const {
  for (const WaitingWindow &waiting : waiting_)
    if (waiting.form) return waiting.notice;
  return QString();
}

void TFollowRun::forgetWaitingWindows() { waiting_.clear(); }

void TFollowRun::setWaiting(TNami_Sub_Form *form, int n, int round) {
  for (auto it = waiting_.begin(); it != waiting_.end();) {
    if (!it->form || it->form == form)
      it = waiting_.erase(it);
    else
      ++it;
  }
  if (n != 0) waiting_.append({form, round, BeingWrittenNotice(n)});
}

void TFollowRun::refreshWindow(int position, int round) {
  TNami_Sub_Form *form = roundWindow(position);
  if (!form) return;
  const int n = FindViewEntry(form);
  if (n == 0) return;

  // The window is drawn as the active one, so that the drawing reads its own range, mapping
  // and slider settings and fits the window itself, not the window that was active.
  if (ActivePlotWindow() != form) {
    if (QMdiSubWindow *window = form->subWindow()) main_.MdiArea->setActiveSubWindow(window);
    if (ActivePlotWindow() != form) FormActivate(form);
  }
  LocateFollowSlot(n);
  current_active_window = n;
  if (savesBitmap(n)) {
    setFollowInfoText(QString::fromUtf8(kFollowReReading));
    if (FollowReReadFile(n) == ReReadResult::BeingWritten) {
      // The picture of the last whole file stays, and nothing is recorded of this one.
      setWaiting(form, n, round);
      setFollowInfoText(BeingWrittenNotice(n));
      return;
    }
  }
  setWaiting(form, 0, round);

  // A half-written file can make a drawing fail; the round goes on with the next window and
  // no box waits for an answer, so an unattended recording is not stalled.
  bool drawn = true;
  try {
    RedrawActiveOrThrow();
  } catch (const ArithmeticError &error) {
    drawn = false;
    Host().appendMemo(Memo::Memo2,
                      QStringLiteral("follow redraw failed: ") + QString::fromUtf8(error.what()));
  }
  if (Auto_Bitmap && drawn && savesBitmap(n) && roundWindow(position))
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
