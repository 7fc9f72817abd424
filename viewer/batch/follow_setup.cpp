/*
 * Builds the modal dialog in which the user sets up, starts and ends follow mode, and copies its
 * fields to and from shared settings such as Time_Limit, Repeat_Number, Repeat_Time and
 * Settle_Time. FormShow fills the widgets from those settings at each show; Enter in a number
 * field, a step of an up-down or a click on a switch writes them back one at a time. Start reads
 * the fields once more, checks them together, stores them and only then calls the controller,
 * which is handed no values. Calls to FollowRun need an existing main window, so they are made
 * only after a test of Nami_Main_Form.
 */
#include "batch/follow_setup.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

#include "batch/browsedialog.h"
#include "batch/follow_core.h"
#include "batch/follow_run.h"
#include "batch/follow_watch.h"
#include "batch/sequential_run.h"
#include "data/batch_tables.h"
#include "data/tables.h"
#include "main/mainform.h"
#include "main/registry_paths.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/textconvert.h"
#include "platform/updown.h"

// Null until FollowModeSetupWindow builds the dialog, and null again once the dialog is destroyed.
TFollow_Mode_Setup *Follow_Mode_Setup = nullptr;

namespace {
// The main window's two follow-mode fields, hidden while follow mode is off.
void setFollowFieldsVisible(bool visible) {
  // Dereferences Nami_Main_Form without a test, so callers must have made sure that it is not
  // null.
  SetToolBarWidgetVisible(Nami_Main_Form->Follow_Info_Edit, visible);
  SetToolBarWidgetVisible(Nami_Main_Form->Follow_Time_Edit, visible);
}

// Upper limits in hours and in repetitions, both inclusive: 720 is accepted and 720.5 refused. The
// up-downs, the Enter handlers and the check at Start share them, so a change here reaches all
// three; the texts of the range labels are written out separately and must be changed along with
// them.
constexpr int kTimeLimitMax = 720;
constexpr int kRepeatNumberMax = 1000;

QLabel *rangeLabel(const QString &text, const char *name, QWidget *parent) {
  auto *label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  QFont font = label->font();
  font.setItalic(true);
  label->setFont(font);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, Qt::red);
  label->setPalette(palette);
  return label;
}

// Starts at "1", the same value as the first position of the up-down built beside it.
QLineEdit *numberEdit(const char *name, QWidget *parent) {
  auto *edit = new QLineEdit(QStringLiteral("1"), parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setFixedWidth(90);
  return edit;
}

// Steps through whole numbers from 1 to maximum. A fraction such as 0.5 hours can be entered only
// by typing it into the edit.
TUpDown *upDown(const char *name, QLineEdit *edit, int maximum, QWidget *parent) {
  auto *control = new TUpDown(parent);
  control->setObjectName(QString::fromLatin1(name));
  control->setRange(1, maximum);
  control->setPosition(1);
  control->setAssociate(edit);
  return control;
}

QCheckBox *checkBox(const QString &text, const char *name, QWidget *parent) {
  auto *box = new QCheckBox(text, parent);
  box->setObjectName(QString::fromLatin1(name));
  return box;
}

QPushButton *pushButton(const QString &text, const char *name, QWidget *parent) {
  auto *button = new QPushButton(text, parent);
  button->setObjectName(QString::fromLatin1(name));
  // A push button in a QDialog is an auto-default button unless told otherwise, and Enter in the
  // folder field, which has no event filter, would then press one of them.
  button->setAutoDefault(false);
  return button;
}
}  // namespace

// Creates the widgets as children of the dialog, which therefore deletes them, then lays them out,
// connects them and sets their first state. The state comes last because the enable helpers and
// showAlert use the widgets through their member pointers.
TFollow_Mode_Setup::TFollow_Mode_Setup(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Follow_Mode_Setup"));
  setWindowTitle(QStringLiteral("ファイル追尾モードの設定"));
  setModal(true);
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  QFont dialogFont(QStringLiteral("ＭＳ Ｐゴシック"));
  // The size is given in pixels because the window itself has a fixed pixel size; text measured in
  // points could outgrow it on a screen with another font resolution.
  dialogFont.setPixelSize(15);
  setFont(dialogFont);

  TLimit_RadioButton = new QRadioButton(QStringLiteral("追尾モード有効時間 (&H)   [時間]  "), this);
  TLimit_RadioButton->setObjectName(QStringLiteral("TLimit_RadioButton"));
  TLimit_Edit = numberEdit("TLimit_Edit", this);
  TLimit_UpDown = upDown("TLimit_UpDown", TLimit_Edit, kTimeLimitMax, this);
  TLimit_Range = rangeLabel(QStringLiteral("0 < Time Limit < 720"), "TLimit_Range", this);

  RNumber_RadioButton = new QRadioButton(QStringLiteral("保存回数限度 (&N)     [回] "), this);
  RNumber_RadioButton->setObjectName(QStringLiteral("RNumber_RadioButton"));
  RNumber_Edit = numberEdit("RNumber_Edit", this);
  RNumber_UpDown = upDown("RNumber_UpDown", RNumber_Edit, kRepeatNumberMax, this);
  RNumber_Range = rangeLabel(QStringLiteral("1 < Repeat Number < 1000"), "RNumber_Range", this);

  RTime_RadioButton = new QRadioButton(QStringLiteral("変更チェック間隔 (&M)       [分] "), this);
  RTime_RadioButton->setObjectName(QStringLiteral("RTime_RadioButton"));
  RTime_Edit = numberEdit("RTime_Edit", this);
  RTime_UpDown =
      upDown("RTime_UpDown", RTime_Edit, RepeatTimeBound(kTimeLimitMax, kRepeatNumberMax), this);
  RTime_Range =
      rangeLabel(RepeatTimeRangeText(kTimeLimitMax, kRepeatNumberMax), "RTime_Range", this);

  LimitRadioGroup = new QButtonGroup(this);
  LimitRadioGroup->addButton(TLimit_RadioButton);
  LimitRadioGroup->addButton(RNumber_RadioButton);
  LimitRadioGroup->addButton(RTime_RadioButton);

  Auto_RTime_CheckBox =
      checkBox(QStringLiteral("変更チェック間隔の自動設定(&A)"), "Auto_RTime_CheckBox", this);
  Read_Forced_Box =
      checkBox(QStringLiteral("変更チェック時に強制読み込み(&F)"), "Read_Forced_Box", this);
  Follow_Watch_Box = checkBox(QString::fromUtf8(kFollowWatchCaption), "Follow_Watch_Box", this);
  Settle_Edit = numberEdit("Settle_Edit", this);
  Settle_Label = new QLabel(QString::fromUtf8(kFollowSettleCaption), this);
  Settle_Label->setObjectName(QStringLiteral("Settle_Label"));
  Settle_Label->setBuddy(Settle_Edit);
  Settle_Range = rangeLabel(QString::fromUtf8(kFollowSettleRange), "Settle_Range", this);
  Auto_Bitmap_Box =
      checkBox(QStringLiteral("ビットマップ画像の自動生成(&B)"), "Auto_Bitmap_Box", this);
  Follow_DirEdit = new QLineEdit(this);
  Follow_DirEdit->setObjectName(QStringLiteral("Follow_DirEdit"));
  Follow_SaveLabel = new QLabel(QStringLiteral("保存先(&S)"), this);
  Follow_SaveLabel->setObjectName(QStringLiteral("Follow_SaveLabel"));
  Follow_SaveLabel->setBuddy(Follow_DirEdit);
  Forrow_BrowseBtn = pushButton(QStringLiteral("参照(&R)"), "Forrow_BrowseBtn", this);
  Video_Mode_Box =
      checkBox(QStringLiteral("VideoMode [640*480dot固定] (&V)"), "Video_Mode_Box", this);

  Follow_Start = pushButton(QString::fromUtf8(kFollowStartIdle), "Follow_Start", this);
  Follow_End = pushButton(QStringLiteral("追尾中止(&Q)"), "Follow_End", this);
  Follow_Close = pushButton(QStringLiteral("閉じる(&C)"), "Follow_Close", this);

  Follow_Alert_Panel = new QLabel(this);
  Follow_Alert_Panel->setObjectName(QStringLiteral("Follow_Alert_Panel"));
  Follow_Alert_Panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Follow_Alert_Panel->setAlignment(Qt::AlignCenter);
  Follow_Alert_Panel->setMinimumHeight(32);

  BrowseDialog1 = new TBrowseDialog(this);
  BrowseDialog1->setObjectName(QStringLiteral("BrowseDialog1"));

  auto *layout = new QVBoxLayout(this);
  auto *limits = new QGridLayout;
  int row = 0;
  // The first entry spells out its tuple type because the element type of the list is deduced from
  // it; the bare braces after it are then converted to that type.
  for (auto [radio, edit, control, range] :
       {std::tuple<QRadioButton *, QLineEdit *, TUpDown *, QLabel *>{
            TLimit_RadioButton, TLimit_Edit, TLimit_UpDown, TLimit_Range},
        {RNumber_RadioButton, RNumber_Edit, RNumber_UpDown, RNumber_Range},
        {RTime_RadioButton, RTime_Edit, RTime_UpDown, RTime_Range}}) {
    limits->addWidget(radio, row, 0);
    auto *editRow = new QHBoxLayout;
    editRow->setSpacing(0);
    editRow->addWidget(edit);
    editRow->addWidget(control);
    editRow->addStretch();
    limits->addLayout(editRow, row, 1);
    limits->addWidget(range, row, 2);
    ++row;
  }
  layout->addLayout(limits);
  layout->addWidget(Auto_RTime_CheckBox);
  layout->addWidget(Read_Forced_Box);
  layout->addWidget(Follow_Watch_Box);
  auto *settleRow = new QHBoxLayout;
  settleRow->addSpacing(24);
  settleRow->addWidget(Settle_Label);
  settleRow->addWidget(Settle_Edit);
  settleRow->addSpacing(12);
  settleRow->addWidget(Settle_Range);
  settleRow->addStretch();
  layout->addLayout(settleRow);
  layout->addWidget(Auto_Bitmap_Box);
  auto *folderRow = new QHBoxLayout;
  folderRow->addSpacing(24);
  folderRow->addWidget(Follow_SaveLabel);
  folderRow->addWidget(Follow_DirEdit, 1);
  folderRow->addWidget(Forrow_BrowseBtn);
  layout->addLayout(folderRow);
  layout->addWidget(Video_Mode_Box);
  layout->addStretch();
  auto *buttons = new QHBoxLayout;
  buttons->addWidget(Follow_Start);
  buttons->addWidget(Follow_End);
  buttons->addWidget(Follow_Close);
  layout->addLayout(buttons);
  layout->addWidget(Follow_Alert_Panel);
  setFixedSize(587, 408);

  // Enter in these fields is caught by eventFilter and accepts the one value. The folder field is
  // left out, since its text is taken over only at Start.
  for (QLineEdit *edit : {TLimit_Edit, RNumber_Edit, RTime_Edit, Settle_Edit})
    edit->installEventFilter(this);
  connect(TLimit_UpDown, &TUpDown::clicked, this, &TFollow_Mode_Setup::TLimit_UpDownClick);
  connect(RNumber_UpDown, &TUpDown::clicked, this, &TFollow_Mode_Setup::RNumber_UpDownClick);
  connect(RTime_UpDown, &TUpDown::clicked, this, &TFollow_Mode_Setup::RTime_UpDownClick);
  // The check boxes are connected through clicked, which setChecked does not emit. The
  // constructor, FormShow and the handlers can therefore set a box without running its handler;
  // with toggled they would write settings back while loading them.
  connect(Auto_RTime_CheckBox, &QCheckBox::clicked, this,
          &TFollow_Mode_Setup::Auto_RTime_CheckBoxClick);
  connect(Read_Forced_Box, &QCheckBox::clicked, this, &TFollow_Mode_Setup::Read_Forced_BoxClick);
  connect(Follow_Watch_Box, &QCheckBox::clicked, this, &TFollow_Mode_Setup::Follow_Watch_BoxClick);
  connect(Auto_Bitmap_Box, &QCheckBox::clicked, this, &TFollow_Mode_Setup::Auto_Bitmap_BoxClick);
  connect(Video_Mode_Box, &QCheckBox::clicked, this, &TFollow_Mode_Setup::Video_Mode_BoxClick);
  connect(Forrow_BrowseBtn, &QPushButton::clicked, this,
          &TFollow_Mode_Setup::Forrow_BrowseBtnClick);
  connect(Follow_Start, &QPushButton::clicked, this, &TFollow_Mode_Setup::Follow_StartClick);
  connect(Follow_End, &QPushButton::clicked, this, &TFollow_Mode_Setup::Follow_EndClick);
  connect(Follow_Close, &QPushButton::clicked, this, &TFollow_Mode_Setup::Follow_CloseClick);

  // Puts the defaults into the shared settings; the calls below bring the widgets into the
  // matching state: automatic interval on, folder and settle controls off.
  FormCreate();
  // The check interval is set by hand only when the automatic interval is switched off.
  Auto_RTime_CheckBox->setChecked(true);
  enableManualInterval(false);
  enableFolderControls(false);
  enableSettleControls(false);
  showAlert(false);
}

// Runs for every dialog that is constructed, so a dialog built after an earlier one was destroyed
// starts from these defaults again. The time limit, the repeat number, the interval and video_mode
// are left as they are.
void TFollow_Mode_Setup::FormCreate() {
  Auto_RTime = true;
  Read_Forced = false;
  Auto_Bitmap = false;
  Follow_Watch = false;
  Settle_Time = 1.0;
}

// Reloads the widgets at each show, because the dialog is kept between uses; text typed earlier
// but never accepted is dropped.
void TFollow_Mode_Setup::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  FormShow();
}

// Copies the shared settings into the widgets and brings the enabled states in line with them. The
// limit, the interval and the repeat number show their real values only during a run, for example
// an interval of 2.5 as 2.50.
void TFollow_Mode_Setup::FormShow() {
  if (follow_mode) {
    Follow_Start->setText(QString::fromUtf8(kFollowStartRunning));
    RTime_Edit->setText(numbers::FormatFixed(Repeat_Time, 2));
    TLimit_Edit->setText(numbers::FormatFixed(Time_Limit, 2));
    RNumber_Edit->setText(numbers::FormatFixed(Repeat_Number, 0));
  } else {
    // Without a run the three fields go back to 1, while Repeat_Time, Time_Limit and Repeat_Number
    // keep their old values until a handler or Start writes them.
    Follow_Start->setText(QString::fromUtf8(kFollowStartIdle));
    for (QLineEdit *edit : {RTime_Edit, TLimit_Edit, RNumber_Edit})
      edit->setText(QStringLiteral("1"));
  }
  Auto_RTime_CheckBox->setChecked(Auto_RTime);
  Read_Forced_Box->setChecked(Read_Forced);
  Follow_Watch_Box->setChecked(Follow_Watch);
  Settle_Edit->setText(QString::number(Settle_Time));
  enableSettleControls(Follow_Watch);
  Auto_Bitmap_Box->setChecked(Auto_Bitmap);
  // The video mode box shows the mode in force (sequential conversion sets it too).
  Video_Mode_Box->setChecked(video_mode);
  enableManualInterval(!Auto_RTime);
  enableFolderControls(Auto_Bitmap);
  showAlert(Auto_Bitmap);
  // Shows the folder last accepted by Start, not one that was merely typed or browsed to.
  Follow_DirEdit->setText(Path_Sequential_Save);
}

// Esc and the window's close button end up here too, as QDialog routes both through reject, so the
// notice in FormClose does not depend on the Close button.
void TFollow_Mode_Setup::reject() {
  FormClose();
  QDialog::reject();
}

void TFollow_Mode_Setup::FormClose() {
  // Only a notice: closing the dialog does not touch follow_mode, and the run goes on.
  if (follow_mode) informationBox(QString::fromUtf8(kFollowCloseText));
}

// Hands Enter from either key block to the handler of the number field that has the focus; every
// other event takes the normal path.
bool TFollow_Mode_Setup::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (watched == TLimit_Edit)
        TLimit_EditKeyDown(key);
      else if (watched == RNumber_Edit)
        RNumber_EditKeyDown(key);
      else if (watched == RTime_Edit)
        RTime_EditKeyDown(key);
      else if (watched == Settle_Edit)
        Settle_EditKeyDown(key);
      else
        return QDialog::eventFilter(watched, event);
      // Consumed even when the handler refused the value, so that the dialog does not act on the
      // same key press.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// ---- the three values ------------------------------------------------------------------------

double TFollow_Mode_Setup::typedTimeLimit() const {
  // The limit as it stands in the field, even if Enter was not pressed there; text that is not a
  // number gives way to the last accepted value. RTime_EditKeyDown uses it to check an interval
  // against what the user sees.
  double value = 0;
  return numbers::ParseReal(TLimit_Edit->text(), &value) ? value : Time_Limit;
}

double TFollow_Mode_Setup::typedRepeatNumber() const {
  double value = 0;
  return numbers::ParseReal(RNumber_Edit->text(), &value) ? value : Repeat_Number;
}

// Works out the interval from the texts of the limit and repeat fields, not from the shared
// settings, so a value typed without Enter in the other field counts as well. If either text
// cannot be converted, nothing changes.
void TFollow_Mode_Setup::AutoRepeatTime() {
  double hours = 0;
  double repeats = 0;
  if (!ConvertReal(TLimit_Edit->text(), &hours) || !ConvertReal(RNumber_Edit->text(), &repeats))
    return;
  // No interval follows from zero repetitions; the field says so instead of failing.
  if (repeats == 0) {
    // Repeat_Time keeps its previous value. Start reads this field, so the word also keeps a run
    // from starting with an interval that does not belong to the numbers shown.
    RTime_Edit->setText(QStringLiteral("Error"));
    return;
  }
  Repeat_Time = AutoRepeatTimeValue(hours, repeats);
  const int bound = RepeatTimeBound(hours, repeats);
  // The range comes before the position, so that the new position is set against the new bound and
  // not the old one.
  RTime_UpDown->setRange(1, bound);
  const double whole = std::floor(Repeat_Time);
  // Rounds down and then clamps to 1..bound while the value is still a double, so the cast to int
  // gets only a number in range. With a bound of 12, 0.4 gives 1, 7.8 gives 7 and 15.2 gives 12.
  RTime_UpDown->setPosition(whole < 1 ? 1 : whole > bound ? bound : static_cast<int>(whole));
  // Written after the position, which holds whole numbers only, so that the field ends up with the
  // fraction: 7.8 is shown as 7.80.
  RTime_Edit->setText(numbers::FormatFixed(Repeat_Time, 2));
  RTime_Range->setText(RepeatTimeRangeText(hours, repeats));
}

// Accepts fractions above 0 and up to 720. A refused value leaves Time_Limit as it was and the
// typed text in place for correction.
void TFollow_Mode_Setup::TLimit_EditKeyDown(int key) {
  if (key != Qt::Key_Return && key != Qt::Key_Enter) return;
  double value = 0;
  if (!ConvertReal(TLimit_Edit->text(), &value)) return;
  if (value > 0 && value <= kTimeLimitMax) {
    Time_Limit = value;
    if (Auto_RTime) AutoRepeatTime();
  } else {
    errorBox(QString::fromUtf8(kFollowRangeText));
  }
}

// Unlike the limit this must be a whole number, from 1 to 1000; in automatic mode an accepted one
// also changes the interval.
void TFollow_Mode_Setup::RNumber_EditKeyDown(int key) {
  if (key != Qt::Key_Return && key != Qt::Key_Enter) return;
  int value = 0;
  if (!ConvertInt(RNumber_Edit->text(), &value)) return;
  if (value >= 1 && value <= kRepeatNumberMax) {
    Repeat_Number = value;
    if (Auto_RTime) AutoRepeatTime();
  } else {
    errorBox(QString::fromUtf8(kFollowRangeText));
  }
}

// The lower end is anything above 0, not the 1 at which the up-down stops, so half a minute can be
// typed.
void TFollow_Mode_Setup::RTime_EditKeyDown(int key) {
  if (key != Qt::Key_Return && key != Qt::Key_Enter) return;
  double value = 0;
  if (!ConvertReal(RTime_Edit->text(), &value)) return;
  // Accepted up to the interval at which all repetitions still fit into the time limit.
  if (value > 0 && value <= RepeatTimeBound(typedTimeLimit(), typedRepeatNumber())) {
    Repeat_Time = value;
  } else {
    errorBox(QString::fromUtf8(kFollowRangeText));
  }
}

void TFollow_Mode_Setup::Settle_EditKeyDown(int key) {
  if (key != Qt::Key_Return && key != Qt::Key_Enter) return;
  double value = 0;
  if (!ConvertReal(Settle_Edit->text(), &value)) return;
  if (value > 0 && value <= kSettleTimeMax) {
    Settle_Time = value;
    // Passes the new time to a watch already in progress. FollowRun would dereference the main
    // window to create its object, hence the test.
    if (Nami_Main_Form) FollowRun().settleTimeChanged();
  } else {
    errorBox(QString::fromUtf8(kFollowRangeText));
  }
}

void TFollow_Mode_Setup::TLimit_UpDownClick() {
  TLimit_RadioButton->setChecked(true);
  Time_Limit = TLimit_UpDown->Position();
  // AutoRepeatTime reads the text of the edit and not Time_Limit, so it counts on the up-down
  // having updated its associated edit before clicked arrives. The same holds for the repeat
  // number.
  if (Auto_RTime) AutoRepeatTime();
}

void TFollow_Mode_Setup::RNumber_UpDownClick() {
  Repeat_Number = RNumber_UpDown->Position();
  RNumber_RadioButton->setChecked(true);
  if (Auto_RTime) AutoRepeatTime();
}

// Nothing is recalculated here: the interval is the result of the automatic calculation, and this
// control is disabled while that is on.
void TFollow_Mode_Setup::RTime_UpDownClick() {
  Repeat_Time = RTime_UpDown->Position();
  RTime_RadioButton->setChecked(true);
}

// ---- switches --------------------------------------------------------------------------------

namespace {
void enableAll(std::initializer_list<QWidget *> controls, bool on) {
  for (QWidget *control : controls) control->setEnabled(on);
}
}  // namespace

void TFollow_Mode_Setup::enableManualInterval(bool on) {
  enableAll({RTime_Edit, RTime_UpDown, RTime_RadioButton}, on);
}

void TFollow_Mode_Setup::enableFolderControls(bool on) {
  enableAll({Follow_SaveLabel, Follow_DirEdit, Forrow_BrowseBtn}, on);
}

void TFollow_Mode_Setup::enableSettleControls(bool on) {
  enableAll({Settle_Label, Settle_Edit, Settle_Range}, on);
}

// The callers pass Auto_Bitmap, so the panel turns bold and red while bitmaps are to be saved
// automatically. The italic font is set in both cases.
void TFollow_Mode_Setup::showAlert(bool warning) {
  QFont font = Follow_Alert_Panel->font();
  font.setItalic(true);
  font.setBold(warning);
  Follow_Alert_Panel->setFont(font);
  QPalette palette = Follow_Alert_Panel->palette();
  palette.setColor(QPalette::WindowText, warning ? Qt::red : Qt::black);
  Follow_Alert_Panel->setPalette(palette);
  Follow_Alert_Panel->setText(QString::fromUtf8(warning ? kFollowAlertWarning : kFollowAlertPlain));
}

// When clicked arrives the box already has its new state. Switching off only frees the interval
// controls and keeps the current interval; switching on needs a repeat number that is a whole
// number other than 0, because the calculation divides the time among the repetitions.
void TFollow_Mode_Setup::Auto_RTime_CheckBoxClick() {
  if (!Auto_RTime_CheckBox->isChecked()) {
    Auto_RTime = false;
    enableManualInterval(true);
    return;
  }
  int repeats = 0;
  if (numbers::ParseInt(RNumber_Edit->text(), &repeats) && repeats != 0) {
    Auto_RTime = true;
    enableManualInterval(false);
    AutoRepeatTime();
  } else {
    errorBox(QString::fromUtf8(kFollowRepeatNumberMissing));
    RTime_Edit->setText(QStringLiteral("Error"));
    // The box shows the interval as it is: still set by hand.
    Auto_RTime_CheckBox->setChecked(false);
  }
}

void TFollow_Mode_Setup::Read_Forced_BoxClick() { Read_Forced = Read_Forced_Box->isChecked(); }

// Takes effect at once: a running follow mode starts or stops watching its files.
void TFollow_Mode_Setup::Follow_Watch_BoxClick() {
  // Stored before the controller is told, since watchSettingChanged is passed no value.
  Follow_Watch = Follow_Watch_Box->isChecked();
  enableSettleControls(Follow_Watch);
  if (Nami_Main_Form) FollowRun().controller().watchSettingChanged();
}

void TFollow_Mode_Setup::Video_Mode_BoxClick() { video_mode = Video_Mode_Box->isChecked(); }

void TFollow_Mode_Setup::Auto_Bitmap_BoxClick() {
  Auto_Bitmap = Auto_Bitmap_Box->isChecked();
  enableFolderControls(Auto_Bitmap);
  showAlert(Auto_Bitmap);
}

void TFollow_Mode_Setup::Forrow_BrowseBtnClick() {
  BrowseDialog1->Directory = Follow_DirEdit->text();
  // A cancelled dialog leaves the field alone. A chosen folder goes into the field only; Start
  // tests it and stores it.
  if (BrowseDialog1->Execute()) Follow_DirEdit->setText(BrowseDialog1->Directory);
}

// ---- start, end, close -------------------------------------------------------------------------

void TFollow_Mode_Setup::Follow_StartClick() {
  // During a run anything but Ok leaves that run and its settings untouched; without a run no
  // question is asked.
  if (follow_mode && askQuestion(QString::fromUtf8(kFollowRestartText), MessageButtons::OkCancel,
                                 MessageIcon::Information) != MessageResult::Ok)
    return;

  if (Auto_Bitmap_Box->isChecked()) {
    const QString folder = Follow_DirEdit->text();
    // setCurrent both tests that the folder can be entered and makes it the working directory of
    // the whole process. An empty text is refused before that call.
    if (folder.isEmpty() || !QDir::setCurrent(folder)) {
      // Returns to the last accepted folder and shows it in the field, then gives up this start;
      // the user has to press Start again.
      QDir::setCurrent(Path_Sequential_Save);
      Follow_DirEdit->setText(Path_Sequential_Save);
      errorBox(QString::fromUtf8(kFollowSaveFolderText));
      return;
    }
    // Kept and written to the registry before the numbers are checked, so a good folder is
    // remembered even when a number below stops the start.
    Path_Sequential_Save = folder;
    WriteRegistryPaths();
  }

  // The numbers are read into locals first, so a start refused by any check below leaves the
  // shared values as they were.
  double interval = 0;
  double hours = 0;
  int repeats = 0;
  if (!ConvertReal(RTime_Edit->text(), &interval) || !ConvertReal(TLimit_Edit->text(), &hours) ||
      !ConvertInt(RNumber_Edit->text(), &repeats))
    return;
  // The settle time counts only while the files are watched.
  const bool watching = Follow_Watch_Box->isChecked();
  // Begins with the accepted value, so that without watching the checks below do not fail over
  // text in a disabled field.
  double settle = Settle_Time;
  if (watching && !ConvertReal(Settle_Edit->text(), &settle)) return;
  // Zero is reported with its own message before the range check: 0 repetitions end here, -5
  // repetitions get the range message.
  if (interval == 0 || hours == 0 || repeats == 0 || settle == 0) {
    errorBox(QString::fromUtf8(kFollowAllFieldsText));
    return;
  }
  // Values typed without Enter are held to the same ranges as entered ones: a negative
  // interval would never run the timer, a negative limit would end at once.
  if (interval < 0 || hours < 0 || hours > kTimeLimitMax || repeats < 1 ||
      repeats > kRepeatNumberMax || settle < 0 || settle > kSettleTimeMax) {
    errorBox(QString::fromUtf8(kFollowRangeText));
    return;
  }
  // All settings must be in place before start() below, which takes no arguments.
  Repeat_Time = interval;
  Time_Limit = hours;
  Repeat_Number = repeats;
  Follow_Watch = watching;
  Settle_Time = settle;

  Follow_Start->setText(QString::fromUtf8(kFollowStartRunning));
  if (Nami_Main_Form) {
    // Shown before the start, so that the texts the controller writes into these fields through
    // FollowRun are visible from the first one.
    setFollowFieldsVisible(true);
    FollowRun().controller().start();
  }
}

void TFollow_Mode_Setup::Follow_EndClick() {
  if (askQuestion(QString::fromUtf8(kFollowEndText), MessageButtons::OkCancel,
                  MessageIcon::Information) != MessageResult::Ok)
    return;
  // Cleared outside the test for the main window, so the mode ends even when there is no
  // controller to stop.
  follow_mode = false;
  Follow_Start->setText(QString::fromUtf8(kFollowStartIdle));
  if (Nami_Main_Form) {
    FollowRun().controller().stop();
    setFollowFieldsVisible(false);
  }
}

// Only Cancel keeps the dialog open, whereas Start and End go on only after Ok. The run itself is
// not stopped.
void TFollow_Mode_Setup::Follow_CloseClick() {
  if (follow_mode && askQuestion(QString::fromUtf8(kFollowCloseText), MessageButtons::OkCancel,
                                 MessageIcon::Information) == MessageResult::Cancel)
    return;
  reject();
}

// Builds the dialog on first use as a child of the main window, which then owns it. The destroyed
// handler clears the pointer, so a later call makes a new dialog instead of returning a dangling
// one.
TFollow_Mode_Setup *FollowModeSetupWindow() {
  if (!Follow_Mode_Setup) {
    Follow_Mode_Setup = new TFollow_Mode_Setup(Nami_Main_Form);
    QObject::connect(Follow_Mode_Setup, &QObject::destroyed, [] { Follow_Mode_Setup = nullptr; });
  }
  return Follow_Mode_Setup;
}

// Blocks until the dialog is closed. Closing only hides it, so the next call shows the same object
// again.
void ShowFollowModeSetup() { FollowModeSetupWindow()->exec(); }
