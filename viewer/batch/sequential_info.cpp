/*
 * Converts the series file by file: reads each into the plot window, saves the picture as a bitmap
 * and adds it to the animation, showing name, position and time. The run takes place inside the
 * Start click on the GUI thread and processes messages between steps, which keeps the timer and
 * the buttons working. While sq_running is set, Quit, Esc and the close box just set sq_abort,
 * which the loop reads before the next file. LastRun collects the outcome.
 */
#include "batch/sequential_info.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "batch/animation_series.h"
#include "batch/sequential_core.h"
#include "batch/sequential_run.h"
#include "data/batch_tables.h"
#include "data/host.h"
#include "data/tables.h"
#include "main/mainform.h"
#include "main/viewstate.h"
#include "platform/messages.h"
#include "platform/namiapplication.h"
#include "view/bitmap_file.h"
#include "view/subform.h"

// Null until SequentialInfoWindow creates the window, and null again once it is destroyed.
TSequential_Info *Sequential_Info = nullptr;

namespace {
// Milliseconds since the first call, as a 32-bit tick count that wraps like the system's.
std::uint32_t systemTickCount() {
  static QElapsedTimer clock;
  if (!clock.isValid()) clock.start();
  // The cast keeps the low 32 bits, so the count starts again from 0 after about 49.7 days.
  return static_cast<std::uint32_t>(clock.elapsed());
}
}  // namespace

TSequential_Info::TSequential_Info(QWidget *parent) : QDialog(parent), TickCount(systemTickCount) {
  setObjectName(QStringLiteral("Sequential_Info"));
  setWindowTitle(QStringLiteral("Sequential_Info"));
  setModal(true);
  QFont dialogFont(QStringLiteral("ＭＳ Ｐゴシック"));
  dialogFont.setPixelSize(15);
  setFont(dialogFont);

  Sq_FileName_Edit = new QLineEdit(this);
  Sq_FileName_Edit->setObjectName(QStringLiteral("Sq_FileName_Edit"));
  Sq_FileName_Edit->setReadOnly(true);
  Sq_Info_FileName_Label = new QLabel(QStringLiteral("書き込み中ファイル名："), this);
  Sq_Info_FileName_Label->setObjectName(QStringLiteral("Sq_Info_FileName_Label"));
  Sq_FileCount_Label = new QLabel(this);
  Sq_FileCount_Label->setObjectName(QStringLiteral("Sq_FileCount_Label"));
  Sq_Time_Edit = new QLineEdit(this);
  Sq_Time_Edit->setObjectName(QStringLiteral("Sq_Time_Edit"));
  Sq_Time_Edit->setReadOnly(true);
  Sq_Info_TIme_Label = new QLabel(QStringLiteral("経 過 時 間："), this);
  Sq_Info_TIme_Label->setObjectName(QStringLiteral("Sq_Info_TIme_Label"));
  Sq_Start = new QPushButton(QString::fromUtf8(kSqStartIdle), this);
  Sq_Start->setObjectName(QStringLiteral("Sq_Start"));
  Sq_Quit_Close = new QPushButton(QString::fromUtf8(kSqCloseIdle), this);
  Sq_Quit_Close->setObjectName(QStringLiteral("Sq_Quit_Close"));
  // QDialog makes its push buttons auto-default, so without this Enter could press Start or Quit.
  for (QPushButton *button : {Sq_Start, Sq_Quit_Close}) button->setAutoDefault(false);

  Sq_Info_Timer = new QTimer(this);
  Sq_Info_Timer->setObjectName(QStringLiteral("Sq_Info_Timer"));
  // Ticks once a second during a run, but a tick is handled only when the run processes messages.
  Sq_Info_Timer->setInterval(1000);

  auto *layout = new QGridLayout(this);
  layout->setVerticalSpacing(8);
  layout->addWidget(Sq_Info_FileName_Label, 0, 0, 1, 2);
  auto *fileRow = new QHBoxLayout;
  fileRow->addWidget(Sq_FileName_Edit, 1);
  fileRow->addWidget(Sq_FileCount_Label);
  layout->addLayout(fileRow, 1, 0, 1, 2);
  layout->addWidget(Sq_Info_TIme_Label, 2, 0);
  layout->addWidget(Sq_Time_Edit, 2, 1);
  layout->setRowStretch(3, 1);
  auto *buttons = new QHBoxLayout;
  buttons->addWidget(Sq_Start);
  buttons->addWidget(Sq_Quit_Close);
  layout->addLayout(buttons, 4, 0, 1, 2);
  setFixedSize(399, 202);

  connect(Sq_Start, &QPushButton::clicked, this, &TSequential_Info::Sq_StartClick);
  connect(Sq_Quit_Close, &QPushButton::clicked, this, &TSequential_Info::Sq_Quit_CloseClick);
  connect(Sq_Info_Timer, &QTimer::timeout, this, &TSequential_Info::Sq_Info_TimerTimer);
}

void TSequential_Info::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  FormShow();
}

void TSequential_Info::FormShow() {
  // The window is reused between openings; a stop request still set would end the next run before
  // its first file.
  sq_abort = false;
  Sq_Start->setText(QString::fromUtf8(kSqStartIdle));
}

void TSequential_Info::Sq_StartClick() {
  // A click that the run's own message processing lets through starts nothing twice.
  if (sq_running) return;
  TNami_Sub_Form *form = ActivePlotWindow();
  if (!form) {
    errorBox(QString::fromUtf8(kSqNoWindow));
    return;
  }
  // The run works on the converted window's entry, whatever was activated since the set-up.
  if (FindViewEntry(form) != current_active_window) FormActivate(form);

  Sq_Start->setText(QString::fromUtf8(kSqStartRunning));
  Sq_Quit_Close->setText(QString::fromUtf8(kSqCloseRunning));
  Sq_Info_Timer->start();
  // Set before the run first processes messages, so that from here on closing the window becomes a
  // stop request.
  sq_running = true;
  sq_start_tick = TickCount();
  Sq_Time_Edit->setText(ElapsedTimeText(0));

  // The run works on its own copy of the names, so later changes to the Sequence_* entries do not
  // reach it.
  QStringList series;
  for (int k = 1; k <= Sequence_File_Number && k <= kSequenceFileLimit; ++k)
    series << Sequence_File_Name[size_t(k)];
  // A fresh summary, as convertSeries counts upwards in it.
  LastRun = SequentialRunSummary{};
  LastRun.seriesFiles = static_cast<int>(series.size());
  LastRun.animationAsked = Sequence_Outputs.animate && !Sequence_Outputs.animation.isEmpty();
  convertSeries(series);
  // Stopped before the final text is set, since a late tick would replace it with the running
  // time.
  Sq_Info_Timer->stop();
  // Also a run shorter than the timer's second shows how long it took.
  Sq_Time_Edit->setText(FinishedTimeText(TickCount() - sq_start_tick));
  sq_running = false;
  sq_abort = false;
  Sq_Start->setText(QString::fromUtf8(kSqStartIdle));
  Sq_Quit_Close->setText(QString::fromUtf8(kSqCloseIdle));
}

void TSequential_Info::convertSeries(const QStringList &series) {
  // All names are made before the loop because a bitmap's name depends on the other entries of the
  // series.
  const QStringList bitmaps = SeriesBitmapNames(series, Path_Sequential_Save);
  // Each bitmap is written before the next file is read; the first one that cannot be
  // written ends the run with the window still showing its file.
  SeriesAnimation animation;
  for (int k = 0; k < series.size() && !sq_abort; ++k) {
    Sq_FileName_Edit->setText(bitmaps[k]);
    Sq_FileCount_Label->setText(SeriesPositionText(k + 1, int(series.size())));
    Host().processEvents();
    // Just NotOpened ends the run; after any other result the window's picture is still saved.
    if (ReadSeriesFile(series[k]) == SeriesReadResult::NotOpened) {
      ReportGeneralError(SeriesOpenErrorText(series[k]));
      break;
    }
    Host().processEvents();
    // The window may have gone while messages were processed.
    TNami_Sub_Form *converted = ActivePlotWindow();
    QString reason;
    // With bitmaps switched off the save is skipped, and a missing window is the one failure left.
    // In that case the reason stays empty.
    if (!converted || (Sequence_Outputs.bitmaps &&
                       !SavePictureAsBitmap(converted->Image1->picture(), bitmaps[k], &reason))) {
      ReportGeneralError(BitmapWriteErrorText(bitmaps[k], reason));
      break;
    }
    if (Sequence_Outputs.bitmaps) ++LastRun.bitmaps;
    // Reached after the bitmap was saved, so a file that failed adds no frame and is not counted.
    animation.addFrame(converted->Image1->picture());
    ++LastRun.converted;
    emit fileConverted(k + 1, static_cast<int>(series.size()), series[k]);
    Host().processEvents();
  }
  // A stop during file 3 of 5 gives 3 < 5 and counts as stopped; one during file 5 does not, as
  // nothing was left out.
  LastRun.stopped = sq_abort && LastRun.converted < series.size();
  // finish is called after a stop or an error too, with the frames gathered so far.
  LastRun.animationWritten = animation.finish(Sq_FileName_Edit) && animation.wroteFile();
}

void TSequential_Info::Sq_Quit_CloseClick() {
  // During a run the button asks nothing and the file in hand is still completed; when idle, it
  // closes after the user confirms.
  if (sq_running) {
    sq_abort = true;
    return;
  }
  if (askQuestion(QStringLiteral("ほんとに？"), MessageButtons::OkCancel,
                  MessageIcon::Information) == MessageResult::Ok)
    QDialog::accept();
}

void TSequential_Info::Sq_Info_TimerTimer() {
  // Unsigned subtraction stays right when the tick count wraps: from 4294967000 to 704 is 1000 ms,
  // shown as 1.00.
  Sq_Time_Edit->setText(ElapsedTimeText(TickCount() - sq_start_tick));
}

// Esc ends up here. When idle it closes the window without the button's question.
void TSequential_Info::reject() {
  if (sq_running) {
    sq_abort = true;
    return;
  }
  QDialog::reject();
}

void TSequential_Info::closeEvent(QCloseEvent *event) {
  if (sq_running) {
    sq_abort = true;
    // Ignoring the event keeps the window open until the run has ended.
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

TSequential_Info *SequentialInfoWindow() {
  if (!Sequential_Info) {
    Sequential_Info = new TSequential_Info(Nami_Main_Form);
    // The main form owns the window; clearing the pointer on destruction makes the next call
    // create a new one instead of using a dead object.
    QObject::connect(Sequential_Info, &QObject::destroyed, [] { Sequential_Info = nullptr; });
  }
  return Sequential_Info;
}

void ShowSequentialInfo() { SequentialInfoWindow()->exec(); }
