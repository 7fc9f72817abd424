// The follow-mode set-up window: its start state, the three values with their ranges and
// messages, the switches, and Start, End and Close with their questions.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

#include "batch/follow_run.h"
#include "batch/follow_setup.h"
#include "data/readers.h"
#include "main_window_fixture.h"
#include "platform/messages.h"
#include "platform/updown.h"
#include "test_sequential_fixture.h"

using namespace batchfixture;

namespace {
// Puts the whole string in at once with setText, so text such as "2h" arrives unfiltered by key
// input. The edit is then waiting with unconfirmed text, and the Return that follows is what asks
// the window to take it. Tests that call setText alone rely on that difference.
void typeAndEnter(QLineEdit *edit, const QString &text) {
  edit->setFocus();
  edit->selectAll();
  edit->setText(text);
  QTest::keyClick(edit, Qt::Key_Return);
}

// A click on the box's indicator (its middle may lie beyond its text).
void clickBox(QCheckBox *box) {
  // Six pixels from the left edge at half height lies on the indicator, so the click toggles the
  // box however wide the layout has made it.
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

// Asks whether the widget would be visible if its window were, so the answer depends on the widget
// and its parents inside the window and not on the state of the window itself.
bool shown(QWidget *widget) { return widget->isVisibleTo(widget->window()); }
}  // namespace

// Drives a real set-up window on top of a real main window, one fresh set-up window for each test
// and each data row. The settings in force are globals such as Time_Limit, Repeat_Number and
// Repeat_Time, while the edits hold text that may not have been taken yet. Many tests make the two
// differ on purpose and then check both, which shows when a value is taken and what it is computed
// from. MessageRecorder collects the questions and errors and supplies the answers.
class TestFollowSetup : public QObject {
  Q_OBJECT

  TNami_Main_Form *main_ = nullptr;
  // Built with main_ as its argument, so it has to be released before main_ is deleted.
  std::unique_ptr<TFollow_Mode_Setup> setup_;
  // One folder serves the whole run and keeps what earlier tests wrote. No test may create
  // "missing" in it, because a refusal row needs that folder to be absent.
  QTemporaryDir dir_;

 private slots:
  void initTestCase() {
    main_ = ShowMainWindow(QSize(1100, 800));
    QVERIFY(main_);
  }
  void cleanupTestCase() {
    // The set-up window goes first, while the form it was built with still exists. Deleting main_
    // first would leave setup_ owning a window tied to a dead form.
    setup_.reset();
    resetAll();
    delete main_;
  }
  // Runs before each test and each data row. The globals are set before the window is built and
  // shown, because the window fills its controls from them: the save folder, for one, is expected
  // in Follow_DirEdit. The zeros also serve as a mark, since a refused start must leave
  // Repeat_Time at 0.
  void init() {
    resetAll();
    main_->Follow_Timer->stop();
    main_->Progress_Timer->stop();
    Time_Limit = 0;
    Repeat_Number = 0;
    Repeat_Time = 0;
    Path_Sequential_Save = dir_.path();
    setup_ = std::make_unique<TFollow_Mode_Setup>(main_);
    setup_->show();
    QVERIFY(QTest::qWaitForWindowExposed(setup_.get()));
  }
  // Also runs when a check has failed and left its test early. The flag is cleared here because
  // closing the window does not end follow mode, so a test may finish with it still set.
  void cleanup() {
    follow_mode = false;
    setup_.reset();
  }

  void startState() {
    QCOMPARE(setup_->windowTitle(), QStringLiteral("ファイル追尾モードの設定"));
    QCOMPARE(setup_->size(), QSize(587, 408));
    QCOMPARE(setup_->Follow_Start->text(), QStringLiteral("追尾開始(&S)"));
    // The three settings in force are 0 after init, yet the edits show 1: settings that have not
    // been made yet are not shown as zeros.
    for (QLineEdit *edit : {setup_->TLimit_Edit, setup_->RNumber_Edit, setup_->RTime_Edit})
      QCOMPARE(edit->text(), QStringLiteral("1"));
    QCOMPARE(setup_->TLimit_Range->text(), QStringLiteral("0 < Time Limit < 720"));
    QCOMPARE(setup_->RNumber_Range->text(), QStringLiteral("1 < Repeat Number < 1000"));
    QCOMPARE(setup_->RTime_Range->text(), QStringLiteral("1 < Repeat Time < 43"));
    // 43 matches the interval for the largest limit and count, 720 h * 60 / 1000 = 43.2 minutes,
    // as a whole number. It is not worked out from the edits, whose 1 and 1 would give 60.
    QCOMPARE(setup_->RTime_UpDown->Max(), 43);
    QVERIFY(setup_->Auto_RTime_CheckBox->isChecked());
    // The interval's three controls are off because the automatic box starts checked;
    // automaticIntervalSwitch checks that they come on when it is cleared.
    QVERIFY(!setup_->RTime_Edit->isEnabled());
    QVERIFY(!setup_->RTime_UpDown->isEnabled());
    QVERIFY(!setup_->RTime_RadioButton->isEnabled());
    QVERIFY(!setup_->Read_Forced_Box->isChecked());
    QVERIFY(!setup_->Auto_Bitmap_Box->isChecked());
    QVERIFY(!setup_->Follow_DirEdit->isEnabled());
    QVERIFY(!setup_->Forrow_BrowseBtn->isEnabled());
    QCOMPARE(setup_->Follow_DirEdit->text(), dir_.path());
    QCOMPARE(setup_->Follow_Alert_Panel->text(),
             QStringLiteral("保存する場合は、ディスク空き容量に注意してください。"));
    QVERIFY(Auto_RTime);
    QVERIFY(!Read_Forced);
    QVERIFY(!Auto_Bitmap);
    // Watching the files is off at first, its settle time one second.
    QCOMPARE(setup_->Follow_Watch_Box->text(),
             QStringLiteral("ファイル書き込み監視による即時読み込み(&W)"));
    QVERIFY(!setup_->Follow_Watch_Box->isChecked());
    QCOMPARE(setup_->Settle_Label->text(), QStringLiteral("書き込み完了待ち時間 (&T)   [秒] "));
    QCOMPARE(setup_->Settle_Label->buddy(), setup_->Settle_Edit);
    QCOMPARE(setup_->Settle_Edit->text(), QStringLiteral("1"));
    QCOMPARE(setup_->Settle_Range->text(), QStringLiteral("0 < Settle Time < 60"));
    for (QWidget *control :
         {static_cast<QWidget *>(setup_->Settle_Label), static_cast<QWidget *>(setup_->Settle_Edit),
          static_cast<QWidget *>(setup_->Settle_Range)})
      QVERIFY(!control->isEnabled());
    QVERIFY(!Follow_Watch);
    QCOMPARE(Settle_Time, 1.0);
  }

  // Enter in an edit takes its value when it lies in range; the interval follows the time
  // limit and the number of repetitions while it is set automatically.
  void enteredValues_data() {
    // The last four columns are the state expected after Enter. A refused row expects the settings
    // 5, 10 and 7 unchanged and the interval edit still at its first text "1", unless the interval
    // edit itself was typed into.
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<QString>("message");
    QTest::addColumn<double>("timeLimit");
    QTest::addColumn<int>("repeatNumber");
    QTest::addColumn<double>("repeatTime");
    QTest::addColumn<QString>("intervalText");
    const QString range = QStringLiteral("範囲内の数値を入力してください。");
    const QString none;
    // The other edits hold a time limit of 2 hours and 4 repetitions; the settings in force
    // are 5 hours, 10 repetitions and 7 minutes.
    QTest::newRow("time limit") << "TLimit"
                                << "2" << true << none << 2.0 << 10 << 30.0 << "30.00";
    // The automatic interval is the limit in minutes divided by the repetitions in the other edit,
    // not by the 10 in force: 720 * 60 / 4 = 10800. The limit 720 is itself accepted, and 721
    // below is the first whole number refused.
    QTest::newRow("time limit 720")
        << "TLimit"
        << "720" << true << none << 720.0 << 10 << 10800.0 << "10800.00";
    QTest::newRow("time limit fraction") << "TLimit"
                                         << "0.5" << true << none << 0.5 << 10 << 7.5 << "7.50";
    QTest::newRow("time limit 0") << "TLimit"
                                  << "0" << true << range << 5.0 << 10 << 7.0 << "1";
    QTest::newRow("time limit 721") << "TLimit"
                                    << "721" << true << range << 5.0 << 10 << 7.0 << "1";
    QTest::newRow("time limit not a number")
        << "TLimit"
        << "2h" << true << "'2h' は正しい数値ではありません" << 5.0 << 10 << 7.0 << "1";
    // With the automatic switch off, a new time limit is taken but neither Repeat_Time nor the
    // interval's text moves.
    QTest::newRow("time limit by hand interval") << "TLimit"
                                                 << "2" << false << none << 2.0 << 10 << 7.0 << "1";
    QTest::newRow("repetitions") << "RNumber"
                                 << "4" << true << none << 5.0 << 4 << 30.0 << "30.00";
    // 2 h * 60 / 1000 = 0.12 minutes. A computed interval may fall far below one minute and is
    // still taken.
    QTest::newRow("repetitions 1000") << "RNumber"
                                      << "1000" << true << none << 5.0 << 1000 << 0.12 << "0.12";
    QTest::newRow("repetitions 0") << "RNumber"
                                   << "0" << true << range << 5.0 << 10 << 7.0 << "1";
    QTest::newRow("repetitions 1001") << "RNumber"
                                      << "1001" << true << range << 5.0 << 10 << 7.0 << "1";
    // The count is read as a whole number, so "2.5" fails as text and gets the number message, not
    // the range message that 0 and 1001 get.
    QTest::newRow("repetitions not whole")
        << "RNumber"
        << "2.5" << true << "'2.5' は正しい数値ではありません" << 5.0 << 10 << 7.0 << "1";
    // By hand the interval may reach the one at which all repetitions fit: 2 h / 4 = 30 min.
    QTest::newRow("interval at the bound") << "RTime"
                                           << "30" << false << none << 5.0 << 10 << 30.0 << "30";
    // Entered by hand, an interval only has to be above 0 and no higher than the bound, so half a
    // minute passes.
    QTest::newRow("interval below a minute") << "RTime"
                                             << "0.5" << false << none << 5.0 << 10 << 0.5 << "0.5";
    // Half a minute over the bound of 30 is refused. The edit keeps the text as typed, while
    // Repeat_Time stays at 7.
    QTest::newRow("interval beyond the bound")
        << "RTime"
        << "30.5" << false << range << 5.0 << 10 << 7.0 << "30.5";
    QTest::newRow("interval 0") << "RTime"
                                << "0" << false << range << 5.0 << 10 << 7.0 << "0";
  }
  void enteredValues() {
    QFETCH(QString, edit);
    QFETCH(QString, text);
    QFETCH(bool, automatic);
    QFETCH(QString, message);
    QFETCH(double, timeLimit);
    QFETCH(int, repeatNumber);
    QFETCH(double, repeatTime);
    QFETCH(QString, intervalText);
    // The settings differ from the edit texts set below, so a result shows its source: 30 minutes
    // can only come from the edits (2 * 60 / 4), as the settings would give 5 * 60 / 10, also 30,
    // only when both are used, and a mix of the two gives 12 or 75.
    Time_Limit = 5;
    Repeat_Number = 10;
    Repeat_Time = 7;
    setup_->TLimit_Edit->setText(QStringLiteral("2"));
    setup_->RNumber_Edit->setText(QStringLiteral("4"));
    // The box starts checked, so one click turns the automatic interval off. This also enables the
    // interval edit, which could not take the Return key while disabled.
    if (!automatic) clickBox(setup_->Auto_RTime_CheckBox);
    QCOMPARE(Auto_RTime, automatic);
    QLineEdit *target = edit == "TLimit"    ? setup_->TLimit_Edit
                        : edit == "RNumber" ? setup_->RNumber_Edit
                                            : setup_->RTime_Edit;
    MessageRecorder messages;
    typeAndEnter(target, text);
    QCOMPARE(messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    // front() needs at least one message; the comparison above has already left the test if the
    // list does not match.
    if (!message.isEmpty()) QCOMPARE(messages.messages().front().icon, MessageIcon::Error);
    QCOMPARE(Time_Limit, timeLimit);
    QCOMPARE(Repeat_Number, repeatNumber);
    QCOMPARE(Repeat_Time, repeatTime);
    QCOMPARE(setup_->RTime_Edit->text(), intervalText);
  }

  void automaticIntervalShowsItsBound() {
    // With the limit still at 1, this first gives 60 / 4 = 15 minutes; the next entry raises it to
    // 2 * 60 / 4 = 30. Each entry also moves the range text and the arrows' maximum.
    typeAndEnter(setup_->RNumber_Edit, QStringLiteral("4"));
    typeAndEnter(setup_->TLimit_Edit, QStringLiteral("2"));
    QCOMPARE(setup_->RTime_Edit->text(), QStringLiteral("30.00"));
    QCOMPARE(setup_->RTime_Range->text(), QStringLiteral("1 < Repeat Time < 30"));
    QCOMPARE(setup_->RTime_UpDown->Max(), 30);
    typeAndEnter(setup_->TLimit_Edit, QStringLiteral("720"));
    typeAndEnter(setup_->RNumber_Edit, QStringLiteral("1000"));
    // 720 * 60 / 1000 = 43.2 minutes, shown in the range as a whole 43.
    QCOMPARE(setup_->RTime_Range->text(), QStringLiteral("1 < Repeat Time < 43"));
  }

  // The arrows set their value and mark their radio button; the first two recompute the
  // interval while it is automatic.
  void upDowns() {
    setup_->TLimit_UpDown->step(TUpDown::btNext);
    QCOMPARE(Time_Limit, 2.0);
    QVERIFY(setup_->TLimit_RadioButton->isChecked());
    // The limit went from 1 to 2 hours with one repetition in the edit, so 2 * 60 / 1 = 120
    // minutes.
    QCOMPARE(setup_->RTime_Edit->text(), QStringLiteral("120.00"));
    setup_->RNumber_UpDown->step(TUpDown::btNext);
    setup_->RNumber_UpDown->step(TUpDown::btNext);
    setup_->RNumber_UpDown->step(TUpDown::btNext);
    // Three steps from 1 reach 4, and the interval falls from 120 through 60 and 40 to 30 minutes.
    QCOMPARE(Repeat_Number, 4);
    QVERIFY(setup_->RNumber_RadioButton->isChecked());
    // The radio buttons exclude each other, so marking one value clears the mark of the value
    // changed before it.
    QVERIFY(!setup_->TLimit_RadioButton->isChecked());
    QCOMPARE(Repeat_Time, 30.0);
    clickBox(setup_->Auto_RTime_CheckBox);
    // The interval's arrows start from the interval shown and stay within its bound.
    QTest::mouseClick(setup_->RTime_UpDown->upButton(), Qt::LeftButton);
    // 30 is already the bound for 2 hours and 4 repetitions, so the up arrow changes nothing. The
    // down arrow then gives 29, which shows that counting starts from the "30.00" in the edit.
    QCOMPARE(Repeat_Time, 30.0);
    QTest::mouseClick(setup_->RTime_UpDown->downButton(), Qt::LeftButton);
    QCOMPARE(Repeat_Time, 29.0);
    QVERIFY(setup_->RTime_RadioButton->isChecked());
  }

  void automaticIntervalSwitch() {
    clickBox(setup_->Auto_RTime_CheckBox);
    QVERIFY(!Auto_RTime);
    QVERIFY(setup_->RTime_Edit->isEnabled());
    QVERIFY(setup_->RTime_UpDown->isEnabled());
    QVERIFY(setup_->RTime_RadioButton->isEnabled());

    // On again needs a repetition number.
    setup_->RNumber_Edit->setText(QStringLiteral("0"));
    // Created before the click, because switching on with 0 repetitions raises the message at
    // once; the interval would have to be divided by that 0.
    MessageRecorder messages;
    clickBox(setup_->Auto_RTime_CheckBox);
    QCOMPARE(messages.texts(), QStringList{"読み込み回数限度を入力してください｡"});
    QCOMPARE(setup_->RTime_Edit->text(), QStringLiteral("Error"));
    QVERIFY(!Auto_RTime);
    // A refused switch is undone in full: the setting stays off and the box loses the check mark
    // the click gave it. "Error" remains in the interval edit until a valid value replaces it.
    QVERIFY(!setup_->Auto_RTime_CheckBox->isChecked());

    // Neither edit gets an Enter, so the switch has to read their texts itself: 2 * 60 / 4 = 30
    // minutes.
    setup_->RNumber_Edit->setText(QStringLiteral("4"));
    setup_->TLimit_Edit->setText(QStringLiteral("2"));
    clickBox(setup_->Auto_RTime_CheckBox);
    QVERIFY(Auto_RTime);
    QVERIFY(!setup_->RTime_Edit->isEnabled());
    QCOMPARE(setup_->RTime_Edit->text(), QStringLiteral("30.00"));
  }

  void switches() {
    clickBox(setup_->Read_Forced_Box);
    QVERIFY(Read_Forced);
    clickBox(setup_->Video_Mode_Box);
    QVERIFY(video_mode);
    clickBox(setup_->Video_Mode_Box);
    QVERIFY(!video_mode);

    clickBox(setup_->Auto_Bitmap_Box);
    QVERIFY(Auto_Bitmap);
    QVERIFY(setup_->Follow_DirEdit->isEnabled());
    QVERIFY(setup_->Forrow_BrowseBtn->isEnabled());
    QVERIFY(setup_->Follow_SaveLabel->isEnabled());
    QCOMPARE(setup_->Follow_Alert_Panel->text(),
             QStringLiteral("<<警告>> ディスク空き容量に十分注意してください。"));
    // A label draws its text in the WindowText colour, so this is the colour the user sees.
    QCOMPARE(setup_->Follow_Alert_Panel->palette().color(QPalette::WindowText), QColor(Qt::red));
    QVERIFY(setup_->Follow_Alert_Panel->font().bold());
    QVERIFY(setup_->Follow_Alert_Panel->font().italic());
    clickBox(setup_->Auto_Bitmap_Box);
    QVERIFY(!Auto_Bitmap);
    QVERIFY(!setup_->Follow_DirEdit->isEnabled());
    QCOMPARE(setup_->Follow_Alert_Panel->palette().color(QPalette::WindowText), QColor(Qt::black));
    QVERIFY(!setup_->Follow_Alert_Panel->font().bold());
    // Switching the bitmaps off takes back the red and the bold, but the panel stays italic.
    QVERIFY(setup_->Follow_Alert_Panel->font().italic());
  }

  // The watch box switches the settle time's controls with it; Enter in the settle time takes
  // a value in range.
  void watchSwitchAndSettleTime_data() {
    // Refused rows expect 1.0, the settle time the window starts with. The range is above 0 up to
    // and including 60.
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("settle");
    QTest::addColumn<bool>("refused");
    QTest::newRow("half a second") << "0.5" << 0.5 << false;
    QTest::newRow("a minute") << "60" << 60.0 << false;
    QTest::newRow("zero") << "0" << 1.0 << true;
    QTest::newRow("over a minute") << "61" << 1.0 << true;
    QTest::newRow("negative") << "-2" << 1.0 << true;
  }
  void watchSwitchAndSettleTime() {
    QFETCH(QString, text);
    QFETCH(double, settle);
    QFETCH(bool, refused);
    // The settle time edit is disabled until the watch is on, and a disabled edit would ignore the
    // Return sent below.
    clickBox(setup_->Follow_Watch_Box);
    QVERIFY(Follow_Watch);
    QVERIFY(setup_->Settle_Edit->isEnabled());
    QVERIFY(setup_->Settle_Label->isEnabled());
    MessageRecorder messages;
    typeAndEnter(setup_->Settle_Edit, text);
    QCOMPARE(messages.texts(),
             refused ? QStringList{"範囲内の数値を入力してください。"} : QStringList());
    QCOMPARE(Settle_Time, settle);
    clickBox(setup_->Follow_Watch_Box);
    QVERIFY(!Follow_Watch);
    QVERIFY(!setup_->Settle_Edit->isEnabled());
    // Shown again, the window shows the settings in force.
    setup_->hide();
    setup_->show();
    QVERIFY(!setup_->Follow_Watch_Box->isChecked());
    // For a refused row the edit still held the bad text before hiding, such as "61", so seeing
    // "1" here shows that it is filled again from Settle_Time.
    QCOMPARE(setup_->Settle_Edit->text(), QString::number(settle));
  }

  // Start takes the watch and a settle time typed without Enter, and holds that time to its
  // range; without the watch the settle time is not looked at.
  void startWithTheWatch_data() {
    QTest::addColumn<bool>("watch");
    QTest::addColumn<QString>("settle");
    QTest::addColumn<QString>("message");  // empty: follow mode starts
    QTest::newRow("watched") << true << "2"
                             << "";
    // "abc" would fail as a number if it were read, so a start without any message shows that the
    // settle time is skipped.
    QTest::newRow("not watched, settle time ignored") << false << "abc"
                                                      << "";
    // Zero counts as an item not filled in and gets that message, whereas 90 is a number outside
    // the range and gets the range message.
    QTest::newRow("zero settle time") << true << "0"
                                      << "全ての項目を入力してください｡";
    QTest::newRow("settle time over a minute") << true << "90"
                                               << "範囲内の数値を入力してください。";
  }
  void startWithTheWatch() {
    QFETCH(bool, watch);
    QFETCH(QString, settle);
    QFETCH(QString, message);
    if (watch) clickBox(setup_->Follow_Watch_Box);
    // No Enter follows, so Settle_Time can only change through Start. setText also works on the
    // disabled edit of the row without the watch.
    setup_->Settle_Edit->setText(settle);
    MessageRecorder messages;
    QTest::mouseClick(setup_->Follow_Start, Qt::LeftButton);
    QCOMPARE(messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(follow_mode, message.isEmpty());
    QCOMPARE(FollowRun().watch().watching(), message.isEmpty() && watch);
    if (message.isEmpty() && watch) {
      QCOMPARE(Settle_Time, 2.0);
      // The setting is in seconds and the watch counts in milliseconds: 2 s becomes 2000.
      QCOMPARE(FollowRun().watch().settleMs(), 2000);
    } else {
      // Covers both the refused starts and the start without the watch; in each the settle time in
      // force stays as it was.
      QCOMPARE(Settle_Time, 1.0);
    }
    // The run is reached through FollowRun() and not through the window, so it is stopped here
    // explicitly before the next row begins.
    FollowRun().controller().stop();
  }

  // While following, the watch box starts and stops the watch at once, and a settle time
  // entered applies to the watch in progress.
  void watchSwitchedWhileFollowing() {
    MessageRecorder messages;
    QTest::mouseClick(setup_->Follow_Start, Qt::LeftButton);
    QVERIFY(follow_mode);
    QVERIFY(!FollowRun().watch().watching());
    clickBox(setup_->Follow_Watch_Box);
    QVERIFY(FollowRun().watch().watching());
    typeAndEnter(setup_->Settle_Edit, QStringLiteral("0.25"));
    // 0.25 s reaches the running watch as 250 ms, without a new start.
    QCOMPARE(FollowRun().watch().settleMs(), 250);
    clickBox(setup_->Follow_Watch_Box);
    QVERIFY(!FollowRun().watch().watching());
    QVERIFY(messages.empty());
    // Ended, follow mode watches nothing.
    clickBox(setup_->Follow_Watch_Box);
    // The watch is switched on again so that the last check means something: it has to be End that
    // stops it.
    QVERIFY(FollowRun().watch().watching());
    QTest::mouseClick(setup_->Follow_End, Qt::LeftButton);
    QVERIFY(!follow_mode);
    QVERIFY(!FollowRun().watch().watching());
  }

  // Start refuses what it cannot run with, and changes nothing then.
  void startRefusals_data() {
    // Each row spoils one value and keeps the others valid. With a limit and a count of 1 the
    // bound is 60 minutes, so an interval of 1 passes.
    QTest::addColumn<QString>("interval");
    QTest::addColumn<QString>("limit");
    QTest::addColumn<QString>("repeats");
    QTest::addColumn<QString>("folder");  // empty: no bitmaps
    QTest::addColumn<QString>("message");
    QTest::newRow("zero interval") << "0"
                                   << "1"
                                   << "1"
                                   << ""
                                   << "全ての項目を入力してください｡";
    QTest::newRow("zero repetitions") << "1"
                                      << "1"
                                      << "0"
                                      << ""
                                      << "全ての項目を入力してください｡";
    // "Error" is the text a refused automatic switch leaves in the interval edit, so Start has to
    // cope with it.
    QTest::newRow("interval not a number") << "Error"
                                           << "1"
                                           << "1"
                                           << ""
                                           << "'Error' は正しい数値ではありません";
    QTest::newRow("negative interval") << "-1"
                                       << "1"
                                       << "1"
                                       << ""
                                       << "範囲内の数値を入力してください。";
    QTest::newRow("limit beyond 720") << "1"
                                      << "800"
                                      << "1"
                                      << ""
                                      << "範囲内の数値を入力してください。";
    QTest::newRow("bitmap folder missing") << "1"
                                           << "1"
                                           << "1"
                                           << "missing"
                                           << "連番画像ファイル保存先が正しくありません";
  }
  void startRefusals() {
    QFETCH(QString, interval);
    QFETCH(QString, limit);
    QFETCH(QString, repeats);
    QFETCH(QString, folder);
    QFETCH(QString, message);
    // Turns the automatic interval off, so that the text under test is used and not a computed
    // one.
    clickBox(setup_->Auto_RTime_CheckBox);
    setup_->RTime_Edit->setText(interval);
    setup_->TLimit_Edit->setText(limit);
    setup_->RNumber_Edit->setText(repeats);
    if (!folder.isEmpty()) {
      clickBox(setup_->Auto_Bitmap_Box);
      setup_->Follow_DirEdit->setText(dir_.filePath(folder));
    }
    MessageRecorder messages;
    QTest::mouseClick(setup_->Follow_Start, Qt::LeftButton);
    QCOMPARE(messages.texts(), QStringList{message});
    QVERIFY(!follow_mode);
    QVERIFY(!main_->Follow_Timer->isActive());
    QCOMPARE(setup_->Follow_Start->text(), QStringLiteral("追尾開始(&S)"));
    // Still the 0 set by init, even in rows whose interval is valid: one bad item keeps the others
    // from being taken too.
    QCOMPARE(Repeat_Time, 0.0);
    if (!folder.isEmpty()) {
      // The rejected folder is also removed from the edit, which returns to the folder in force.
      QCOMPARE(setup_->Follow_DirEdit->text(), dir_.path());
      QCOMPARE(Path_Sequential_Save, dir_.path());
    }
  }

  void startRestartEnd() {
    const QString folder = dir_.filePath(QStringLiteral("pictures"));
    // The folder has to exist before Start, which refuses bitmaps for a missing one.
    QVERIFY(QDir().mkpath(folder));
    typeAndEnter(setup_->RNumber_Edit, QStringLiteral("4"));
    typeAndEnter(setup_->TLimit_Edit, QStringLiteral("2"));
    clickBox(setup_->Auto_Bitmap_Box);
    setup_->Follow_DirEdit->setText(folder);
    MessageRecorder messages;
    QTest::mouseClick(setup_->Follow_Start, Qt::LeftButton);
    QVERIFY(messages.empty());
    QVERIFY(follow_mode);
    QCOMPARE(Path_Sequential_Save, folder);
    QCOMPARE(Repeat_Time, 30.0);
    QCOMPARE(Time_Limit, 2.0);
    QCOMPARE(Repeat_Number, 4);
    QCOMPARE(follow_round, 1);
    QCOMPARE(follow_countdown, 1);  // the first check comes after one second
    QCOMPARE(setup_->Follow_Start->text(), QStringLiteral("追尾中"));
    QVERIFY(shown(main_->Follow_Info_Edit));
    QVERIFY(shown(main_->Follow_Time_Edit));
    QCOMPARE(main_->Follow_Info_Edit->text(), QStringLiteral("UpDate Check まで"));
    QVERIFY(main_->Follow_Timer->isActive());
    QVERIFY(main_->Progress_Timer->isActive());
    // Both timers tick once a second whatever the interval; the 30 minutes are not the timer's
    // period.
    QCOMPARE(main_->Follow_Timer->interval(), 1000);
    QCOMPARE(main_->Progress_Timer->interval(), 1000);

    // A second start asks first; Cancel leaves the run as it is.
    follow_round = 3;
    messages.answerNext(MessageResult::Cancel);
    QTest::mouseClick(setup_->Follow_Start, Qt::LeftButton);
    QCOMPARE(messages.texts(), QStringList{"もう一度追尾しなおすの?リセットされちゃうよ!"});
    QCOMPARE(messages.messages().front().icon, MessageIcon::Information);
    QCOMPARE(follow_round, 3);
    messages.clear();
    // No answer is queued this time and the restart goes through, so the recorder's own reply
    // counts as consent. The same holds for the second click on End below.
    QTest::mouseClick(setup_->Follow_Start, Qt::LeftButton);
    QCOMPARE(follow_round, 1);

    // The window shows the settings in force when it is shown again.
    setup_->hide();
    setup_->show();
    QCOMPARE(setup_->RTime_Edit->text(), QStringLiteral("30.00"));
    // "2" was typed but "2.00" is shown, so the text comes from the setting and not from what was
    // left in the edit.
    QCOMPARE(setup_->TLimit_Edit->text(), QStringLiteral("2.00"));
    QCOMPARE(setup_->RNumber_Edit->text(), QStringLiteral("4"));
    QCOMPARE(setup_->Follow_Start->text(), QStringLiteral("追尾中"));

    // End asks; Cancel goes on, OK stops.
    messages.clear();
    messages.answerNext(MessageResult::Cancel);
    QTest::mouseClick(setup_->Follow_End, Qt::LeftButton);
    QCOMPARE(messages.texts(), QStringList{"ほんとに?"});
    QVERIFY(follow_mode);
    QVERIFY(main_->Follow_Timer->isActive());
    QTest::mouseClick(setup_->Follow_End, Qt::LeftButton);
    QVERIFY(!follow_mode);
    QVERIFY(!main_->Follow_Timer->isActive());
    QVERIFY(!main_->Progress_Timer->isActive());
    QVERIFY(!shown(main_->Follow_Info_Edit));
    QVERIFY(!shown(main_->Follow_Time_Edit));
    QCOMPARE(setup_->Follow_Start->text(), QStringLiteral("追尾開始(&S)"));
  }

  // Closing while following warns; the close button asks first.
  void closing_data() {
    // The answer travels as an int and is cast back to MessageResult in the test. "open" tells
    // whether the window is still visible after the click.
    QTest::addColumn<bool>("following");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("open");
    const QString warn =
        QStringLiteral("追尾中に画面表示を変えると，台無しになるかもしれません｡ご注意を！！");
    QTest::newRow("idle") << false << int(MessageResult::Ok) << QStringList() << false;
    QTest::newRow("following, cancel")
        << true << int(MessageResult::Cancel) << QStringList{warn} << true;
    // Two warnings: one from the close button's question and, once that is accepted, one from the
    // closing itself. With Cancel the second is never reached. Only the first answer is queued.
    QTest::newRow("following, ok")
        << true << int(MessageResult::Ok) << QStringList{warn, warn} << false;
  }
  void closing() {
    QFETCH(bool, following);
    QFETCH(int, answer);
    QFETCH(QStringList, texts);
    QFETCH(bool, open);
    // The flag is set directly, without Start, so no follow run has to be set up or stopped for
    // this test.
    follow_mode = following;
    MessageRecorder messages;
    messages.answerNext(MessageResult(answer));
    QTest::mouseClick(setup_->Follow_Close, Qt::LeftButton);
    QCOMPARE(messages.texts(), texts);
    QCOMPARE(setup_->isVisible(), open);
    // Closing the window does not end follow mode.
    QCOMPARE(follow_mode, following);
  }

  // The main window's follow button and the plot window's menu item open this window.
  void openedFromTheFollowButtonAndMenu_data() {
    QTest::addColumn<bool>("fromMenu");
    QTest::newRow("follow button") << false;
    QTest::newRow("plot window menu") << true;
  }
  void openedFromTheFollowButtonAndMenu() {
    QFETCH(bool, fromMenu);
    // The fixture's own window is removed so that the window found below can only be the one just
    // opened. The later reset in cleanup then has nothing to release.
    setup_.reset();
    const QString grid = dir_.filePath(QStringLiteral("CASE.GRD"));
    // The menu item belongs to a plot window, so a grid has to be written, read and opened first.
    writeGrid(grid);
    Grid_File_Name = grid;
    grid_count = 1;
    ReadGridFile(grid);
    OpenGridWindow(grid);
    QVERIFY(ActivePlotWindow());
    bool opened = false;
    // Queued before the window is opened, because a modal window runs its own event loop and the
    // click or trigger does not return until it closes. This callback runs inside that loop, notes
    // what it found and rejects the window, which lets the test go on. If no such window is
    // active, the cast gives null and opened stays false.
    QTimer::singleShot(0, [&] {
      auto *window = qobject_cast<TFollow_Mode_Setup *>(QApplication::activeModalWidget());
      opened = window != nullptr && window->isVisible();
      if (window) window->reject();
    });
    if (fromMenu) {
      ActivePlotWindow()->Follow_Mode_Switch->trigger();
    } else {
      QVERIFY(main_->FollowSB->isEnabled());
      QTest::mouseClick(main_->FollowSB, Qt::LeftButton);
    }
    QVERIFY(opened);
  }
};

// The Q_OBJECT class is defined in this source, so its moc code has to be included after it;
// without that include the test would not link.
QTEST_MAIN(TestFollowSetup)
#include "test_follow_setup.moc"
