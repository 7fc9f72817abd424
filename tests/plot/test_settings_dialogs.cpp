// The four display settings dialogs of a plot window, driven through their real controls.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include "data/dialog_values.h"
#include "data/host.h"
#include "data/tables.h"
#include "platform/messages.h"
#include "platform/textconvert.h"
#include "platform/trackbarex.h"
#include "platform/updown.h"
#include "plot/arrow_shape_dialog.h"
#include "plot/linewidth_dialog.h"
#include "plot/maxmin_dialog.h"
#include "plot/ratio_dialog.h"

namespace {
// Counts the redraws the dialogs ask for.
class RedrawCounter : public ViewerHost {
 public:
  // Counting instead of drawing lets a test assert exactly how many redraws an action asked for:
  // one after OK, none after a refusal or Cancel.
  void redrawActive() override { ++redraws; }
  int redraws = 0;
};

// The line width test also uses the entry after this one, so both must be valid indexes of
// ViewInfoTable.
constexpr int kWindow = 3;  // the active window's entry in these tests

// Returns a reference into the live table, so tests set up and check the very entry the dialogs
// work on. It stays on kWindow even when a test moves current_active_window elsewhere.
ViewInfo &entry() { return ViewInfoTable[kWindow]; }

// A 3 x 3 scalar field in slot 1 whose values run from -2 to 3, shown whole.
void loadMinusTwoToThree() {
  // Emptying the field first removes values left by an earlier test outside the 3 x 3 block.
  ScalarData[1].S = {};
  const double values[3][3] = {{-2, -1, 0}, {0.5, 1, 1.5}, {2, 2.5, 3}};
  // The field is indexed from 1 while the literal table is indexed from 0, hence the shift:
  // S[1][1] gets -2 and S[3][3] gets 3.
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) ScalarData[1].S[i][j] = values[i - 1][j - 1];
  data_slot = 1;
  // The inclusive range 1 to 3 on both axes covers exactly the cells filled above, so the extremes
  // found in the shown part are -2 and 3.
  cur_x_start = 1;
  cur_y_start = 1;
  cur_x_end = 3;
  cur_y_end = 3;
  // The window's bounds equal the data's extremes and both flags are clear, which is the state of
  // a field whose bounds nobody has edited. Tests that use other data must set these bounds again.
  entry().Scalar_max = 3;
  entry().Scalar_min = -2;
  entry().max_changed = false;
  entry().min_changed = false;
}

// The key goes to the edit itself, which is how a typed bound is taken; setText alone leaves the
// bound as it was.
void pressEnter(QWidget *widget) { QTest::keyClick(widget, Qt::Key_Return); }
}  // namespace

// Each slot drives one dialog through its widgets, then checks the window's table entry, the
// dialog's texts and the redraw count. A slot ending in _data supplies the rows for the slot of
// the same name. The dialogs also work through globals such as differ_x, new_max and data_slot,
// which are not reset between tests, so a test must set those it depends on.
class TestSettingsDialogs : public QObject {
  Q_OBJECT
  RedrawCounter host_;

 private slots:
  // Qt Test calls this before each test function and again before each data row, so no row sees
  // the redraws or the window settings of the one before.
  void init() {
    SetHost(&host_);
    host_.redraws = 0;
    current_active_window = kWindow;
    // Tests rely on the defaults restored here; several expect ratio_set to be false without
    // setting it.
    entry() = ViewInfo{};
  }
  // Runs after each row, even a failed one, so the global host pointer is not left on host_ once
  // the test object is gone.
  void cleanup() { SetHost(nullptr); }

  // ---- aspect ratio ----------------------------------------------------------------

  void ratioStepsStoreAtOnce_data() {
    QTest::addColumn<int>("ups");
    QTest::addColumn<int>("downs");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<double>("stored");
    // Natural ratio 0.5 (differ_y 1, differ_x 2); the up-down starts at 100 %.
    QTest::newRow("one up: 150 %") << 1 << 0 << "0.750" << 0.75;
    // The position cannot go below 100, yet the click still stores: the window's 0.25 becomes the
    // natural 0.5.
    QTest::newRow("down at the minimum stays 100 %") << 0 << 1 << "0.500" << 0.5;
    // The position runs 100, 150, 200, 250 and back to 200, and 0.5 * 200 / 100 = 1.0.
    QTest::newRow("three up one down: 200 %") << 3 << 1 << "1.000" << 1.0;
    // Twenty-five steps of 50 would reach 1350; the position stops at 1000, giving 0.5 * 10 = 5.0.
    QTest::newRow("past the maximum stays 1000 %") << 25 << 0 << "5.000" << 5.0;
  }
  void ratioStepsStoreAtOnce() {
    QFETCH(int, ups);
    QFETCH(int, downs);
    QFETCH(QString, shown);
    QFETCH(double, stored);
    differ_x = 2;
    differ_y = 1;
    // A ratio unlike the natural 0.5 shows that the edit is first filled from the window, and that
    // a stored 0.5 really came from a click.
    entry().ratio = 0.25;
    TChangeRatio dialog;
    dialog.show();
    QCOMPARE(dialog.C_Ratio_Edit->text(), QString("0.250"));
    for (int k = 0; k < ups; ++k)
      QTest::mouseClick(dialog.C_Ratio_UpDown->upButton(), Qt::LeftButton);
    for (int k = 0; k < downs; ++k)
      QTest::mouseClick(dialog.C_Ratio_UpDown->downButton(), Qt::LeftButton);
    QCOMPARE(dialog.C_Ratio_Edit->text(), shown);
    QCOMPARE(entry().ratio, stored);
    // The arrows change the ratio at once but neither fix it nor ask for a redraw; both are left
    // to OK.
    QCOMPARE(entry().ratio_set, false);
    QCOMPARE(host_.redraws, 0);
  }

  // OK compares the typed number with the natural ratio, here 1 / 2. Typing exactly that clears
  // ratio_set, and any other accepted number sets it.
  void ratioOkFixesRatioUnlessNatural_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<bool>("ratioSet");
    QTest::newRow("natural ratio typed") << "0.5" << 0.5 << false;
    QTest::newRow("natural ratio with blanks") << " 0.50 " << 0.5 << false;
    QTest::newRow("other ratio") << "0.75" << 0.75 << true;
    QTest::newRow("exponent form") << "1E0" << 1.0 << true;
  }
  void ratioOkFixesRatioUnlessNatural() {
    QFETCH(QString, typed);
    QFETCH(double, ratio);
    QFETCH(bool, ratioSet);
    differ_x = 2;
    differ_y = 1;
    // Starting from the opposite of the expected flag makes OK write it in both directions; a flag
    // merely left alone would fail.
    entry().ratio_set = !ratioSet;
    TChangeRatio dialog;
    dialog.show();
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    dialog.C_Ratio_Edit->setText(typed);
    QTest::mouseClick(dialog.C_Ratio_OK, Qt::LeftButton);
    QCOMPARE(entry().ratio, ratio);
    QCOMPARE(entry().ratio_set, ratioSet);
    QCOMPARE(host_.redraws, 1);
    QCOMPARE(accepted.count(), 1);
  }

  // The natural ratio is 2 / 4 = 0.5, so one step gives 0.75. OK must still compare with 0.5 and
  // not with the 0.75 that the arrow has already stored in the window.
  void ratioOneUpThenOkFixesRatio() {
    differ_x = 4;
    differ_y = 2;
    TChangeRatio dialog;
    dialog.show();
    QTest::mouseClick(dialog.C_Ratio_UpDown->upButton(), Qt::LeftButton);
    QTest::mouseClick(dialog.C_Ratio_OK, Qt::LeftButton);
    QCOMPARE(entry().ratio, 0.75);
    QVERIFY(entry().ratio_set);
  }

  // The edit shows an exact half rounded away from zero, and OK stores what it shows: 1.5
  // times a natural ratio of 0.375 is 0.5625, shown and stored as 0.563 (a 500-pixel-wide
  // picture 282 rows high, not the 281 of 0.562).
  void ratioHalfShownAndStoredRoundedUp() {
    // 3 / 8 and 0.5625 are exact in binary, so this is a true tie at the third decimal. Formatting
    // that rounds ties to even would show 0.562.
    differ_x = 8;
    differ_y = 3;
    TChangeRatio dialog;
    dialog.show();
    QTest::mouseClick(dialog.C_Ratio_UpDown->upButton(), Qt::LeftButton);
    // The arrow stores the unrounded product; it is OK that later replaces it with the number read
    // back from the edit.
    QCOMPARE(entry().ratio, 0.5625);
    QCOMPARE(dialog.C_Ratio_Edit->text(), QString("0.563"));
    QTest::mouseClick(dialog.C_Ratio_OK, Qt::LeftButton);
    QCOMPARE(entry().ratio, 0.563);
    QVERIFY(entry().ratio_set);
  }

  // A text that is no number, and a ratio that leaves the picture no height, are refused
  // alike: the conversion error, nothing stored, no redraw, the dialog stays open.
  void ratioRefusedAndNothingStored_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("not a number") << "1,5";
    QTest::newRow("zero") << "0";
    QTest::newRow("zero with blanks") << " 0.000 ";
    QTest::newRow("negative") << "-0.5";
    // The exponent is beyond the range of a double, so the text looks like a number but gives no
    // finite ratio.
    QTest::newRow("infinite") << "1e999";
  }
  void ratioRefusedAndNothingStored() {
    QFETCH(QString, typed);
    differ_x = 2;
    differ_y = 1;
    entry().ratio = 0.5;
    TChangeRatio dialog;
    dialog.show();
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    // The recorder has to exist before the click, so that the message is collected for the checks
    // below.
    MessageRecorder recorder;
    dialog.C_Ratio_Edit->setText(typed);
    QTest::mouseClick(dialog.C_Ratio_OK, Qt::LeftButton);
    // The message quotes the text as typed, blanks included, even where a number could be read
    // from it.
    QCOMPARE(recorder.texts(), QStringList{ConversionErrorText(typed)});
    QCOMPARE(recorder.messages().front().icon, MessageIcon::Error);
    QCOMPARE(entry().ratio, 0.5);
    QCOMPARE(entry().ratio_set, false);
    QCOMPARE(host_.redraws, 0);
    QCOMPARE(accepted.count(), 0);
    QVERIFY(dialog.isVisible());
  }

  // The up-down's position belongs to the dialog object and survives closing, while the edit is
  // loaded from the window at each show. The two can therefore disagree until the next step.
  void ratioUpDownKeepsPositionBetweenShowsAndTakesFocus() {
    differ_x = 1;
    differ_y = 1;
    TChangeRatio dialog;
    dialog.show();
    // Keyboard focus exists only in an active window, so the dialog is activated and waited for
    // before the focus is checked.
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QCOMPARE(QApplication::focusWidget(), dialog.C_Ratio_UpDown);
    QTest::keyClick(dialog.C_Ratio_UpDown, Qt::Key_Up);  // the arrow keys step it too
    QCOMPARE(dialog.C_Ratio_UpDown->Position(), 150);
    dialog.close();
    entry().ratio = 2;
    dialog.show();
    QCOMPARE(dialog.C_Ratio_Edit->text(), QString("2.000"));
    // The step goes from the kept 150 to 200, giving 1 * 2.0. Had the position gone back to 100 on
    // show, the result would be 1.5.
    QTest::mouseClick(dialog.C_Ratio_UpDown->upButton(), Qt::LeftButton);
    QCOMPARE(entry().ratio, 2.0);
  }

  // ---- scalar bounds ---------------------------------------------------------------

  void boundsShownForUntouchedField() {
    loadMinusTwoToThree();
    TMaxMinSet dialog;
    dialog.show();
    // Showing the dialog finds the extremes of the shown field and leaves them in these globals,
    // which the bar positions and range labels are based on.
    QCOMPARE(data_max, 3.0);
    QCOMPARE(data_min, -2.0);
    QVERIFY(dialog.Max_TrackBarEx->isEnabled());
    QVERIFY(dialog.Min_TrackBarEX->isEnabled());
    // The maximum's place is (3 - -2) / (3 - -2) of the way up from the current minimum, hence
    // 100.
    QCOMPARE(dialog.Max_TrackBarEx->value(), 100);
    QCOMPARE(dialog.Min_TrackBarEX->value(), 1);  // 0 kept within the bar's range
    QCOMPARE(dialog.Max_Edit->text(), QString("3.00000000"));
    QCOMPARE(dialog.Min_Edit->text(), QString("-2.00000000"));
    QCOMPARE(dialog.Max_Definition->text(), QString("Max:定義範囲: -2.00000000 < 3.00000000"));
    QCOMPARE(dialog.Min_Definition->text(), QString("Min:定義範囲: -2.00000000 < 3.00000000"));
    QCOMPARE(dialog.Max_TrackBarEx->minimum(), 1);
    QCOMPARE(dialog.Max_TrackBarEx->maximum(), 100);
    QCOMPARE(dialog.Max_TrackBarEx->singleStep(), 2);
    QCOMPARE(dialog.Max_TrackBarEx->pageStep(), 10);
  }

  void typedMaximum_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("newMax");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("barEnabled");
    QTest::addColumn<int>("barPosition");
    QTest::addColumn<QString>("definition");
    const QString refused = QStringLiteral("現在の最小値以下の値は設定できません");
    // A maximum above the data is accepted, but no bar position can express it, so the bar is
    // disabled and the label switches to its out-of-range form. The position in this row is not
    // checked.
    QTest::newRow("above the data") << "5" << 5.0 << "5" << QStringList{} << false << 100
                                    << "Max:定義域外: 3.00000000以上→ (5.00000000)";
    // The bar follows the typed value: (1 - -2) * 100 / (3 - -2) = 60.
    QTest::newRow("inside the data") << "1" << 1.0 << "1" << QStringList{} << true << 60
                                     << "Max:定義範囲: -2.00000000 < 3.00000000";
    // Equality is refused too, since the bounds must stay apart. The edit goes back to the old
    // maximum, written as plain 3 and not with eight decimals.
    QTest::newRow("equal to the minimum") << "-2" << 3.0 << "3" << QStringList{refused} << true
                                          << 100 << "Max:定義範囲: -2.00000000 < 3.00000000";
    QTest::newRow("below the minimum") << "-7.5" << 3.0 << "3" << QStringList{refused} << true
                                       << 100 << "Max:定義範囲: -2.00000000 < 3.00000000";
    // Unlike a refused bound, a text that cannot be converted stays in the edit, while the bound
    // and the bar keep their values.
    QTest::newRow("not a number") << "x1" << 3.0 << "x1" << QStringList{ConversionErrorText("x1")}
                                  << true << 100 << "Max:定義範囲: -2.00000000 < 3.00000000";
  }
  void typedMaximum() {
    QFETCH(QString, typed);
    QFETCH(double, newMax);
    QFETCH(QString, shown);
    QFETCH(QStringList, messages);
    QFETCH(bool, barEnabled);
    QFETCH(int, barPosition);
    QFETCH(QString, definition);
    loadMinusTwoToThree();
    TMaxMinSet dialog;
    dialog.show();
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    MessageRecorder recorder;
    dialog.Max_Edit->setText(typed);
    pressEnter(dialog.Max_Edit);
    QCOMPARE(recorder.texts(), messages);
    QCOMPARE(new_max, newMax);
    QCOMPARE(new_min, -2.0);
    QCOMPARE(dialog.Max_Edit->text(), shown);
    QCOMPARE(dialog.Max_TrackBarEx->isEnabled(), barEnabled);
    // A disabled bar's position carries no meaning here, so it is compared only while the bar can
    // be used.
    if (barEnabled) QCOMPARE(dialog.Max_TrackBarEx->value(), barPosition);
    QCOMPARE(dialog.Max_Definition->text(), definition);
    QCOMPARE(accepted.count(), 0);  // Enter takes the bound; it does not close the dialog
    // Only the refusal text starts this way; the conversion error row is left out of the warning
    // icon check.
    if (!messages.isEmpty() && messages.front().startsWith(QStringLiteral("現在")))
      QCOMPARE(recorder.messages().front().icon, MessageIcon::Warning);
  }

  // Mirrors the maximum's cases: a minimum below the data disables its bar, and one equal to the
  // current maximum is refused.
  void typedMinimum_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("newMin");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("barEnabled");
    QTest::addColumn<int>("barPosition");
    QTest::addColumn<QString>("definition");
    const QString refused = QStringLiteral("現在の最大値以上の値は設定できません");
    QTest::newRow("below the data") << "-3" << -3.0 << "-3" << QStringList{} << false << 1
                                    << "Min:定義域外: -2.00000000以下→ (-3.00000000)";
    // The minimum is measured down from the maximum: 100 - (3 - 0) * 100 / (3 - -2) = 40.
    QTest::newRow("inside the data") << "0" << 0.0 << "0" << QStringList{} << true << 40
                                     << "Min:定義範囲: -2.00000000 < 3.00000000";
    // The restored minimum of -2 belongs at position 0, which the bar's range raises to 1.
    QTest::newRow("equal to the maximum") << "3" << -2.0 << "-2" << QStringList{refused} << true
                                          << 1 << "Min:定義範囲: -2.00000000 < 3.00000000";
    QTest::newRow("not a number") << "" << -2.0 << "" << QStringList{ConversionErrorText("")}
                                  << true << 1 << "Min:定義範囲: -2.00000000 < 3.00000000";
  }
  void typedMinimum() {
    QFETCH(QString, typed);
    QFETCH(double, newMin);
    QFETCH(QString, shown);
    QFETCH(QStringList, messages);
    QFETCH(bool, barEnabled);
    QFETCH(int, barPosition);
    QFETCH(QString, definition);
    loadMinusTwoToThree();
    TMaxMinSet dialog;
    dialog.show();
    MessageRecorder recorder;
    dialog.Min_Edit->setText(typed);
    pressEnter(dialog.Min_Edit);
    QCOMPARE(recorder.texts(), messages);
    QCOMPARE(new_min, newMin);
    QCOMPARE(new_max, 3.0);
    QCOMPARE(dialog.Min_Edit->text(), shown);
    QCOMPARE(dialog.Min_TrackBarEX->isEnabled(), barEnabled);
    if (barEnabled) QCOMPARE(dialog.Min_TrackBarEX->value(), barPosition);
    QCOMPARE(dialog.Min_Definition->text(), definition);
  }

  void barsMoveTheBounds_data() {
    QTest::addColumn<bool>("maxBar");
    QTest::addColumn<int>("key");
    QTest::addColumn<double>("newMax");
    QTest::addColumn<double>("newMin");
    QTest::addColumn<QString>("edit");
    // Maximum bar from 100: new_max = new_min + (data_max - new_min) * position / 100.
    QTest::newRow("max bar line step") << true << int(Qt::Key_Left) << 2.9 << -2.0 << "2.90000000";
    QTest::newRow("max bar page step")
        << true << int(Qt::Key_PageDown) << 2.5 << -2.0 << "2.50000000";
    // Minimum bar from 1: new_min = new_max - (new_max - data_min) * (100 - position) / 100.
    QTest::newRow("min bar line step")
        << false << int(Qt::Key_Right) << 3.0 << -1.85 << "-1.85000000";
    // At position 100 the minimum meets the maximum. The bar may reach this equality, although
    // typing the same value is refused.
    QTest::newRow("min bar to the end") << false << int(Qt::Key_End) << 3.0 << 3.0 << "3.00000000";
  }
  void barsMoveTheBounds() {
    QFETCH(bool, maxBar);
    QFETCH(int, key);
    QFETCH(double, newMax);
    QFETCH(double, newMin);
    QFETCH(QString, edit);
    loadMinusTwoToThree();
    TMaxMinSet dialog;
    dialog.show();
    TTrackBarEx *bar = maxBar ? dialog.Max_TrackBarEx : dialog.Min_TrackBarEX;
    QTest::keyClick(bar, Qt::Key(key));
    // The bounds come from floating-point products, so they are compared within a tolerance, while
    // the edit's rounded text is compared exactly.
    QVERIFY(qAbs(new_max - newMax) < 1e-12);
    QVERIFY(qAbs(new_min - newMin) < 1e-12);
    QCOMPARE((maxBar ? dialog.Max_Edit : dialog.Min_Edit)->text(), edit);
    // The left end of the maximum's label is the current minimum, not the data's, so the expected
    // text is built from the other edit.
    const QString maxLabel = "Max:定義範囲: " + dialog.Min_Edit->text() + " < 3.00000000";
    if (maxBar) QCOMPARE(dialog.Max_Definition->text(), maxLabel);
    if (!maxBar) QCOMPARE(dialog.Min_Definition->text(), "Min:定義範囲: -2.00000000 < 3.00000000");
  }

  // OK marks both bounds as changed even though neither was touched and the stored values are the
  // same as before.
  void boundsOkStoresBothAndMarksBothChanged() {
    loadMinusTwoToThree();
    TMaxMinSet dialog;
    dialog.show();
    QTest::mouseClick(dialog.MaxMIn_OK, Qt::LeftButton);
    QCOMPARE(entry().Scalar_max, 3.0);
    QCOMPARE(entry().Scalar_min, -2.0);
    QVERIFY(entry().max_changed);
    QVERIFY(entry().min_changed);
    QCOMPARE(host_.redraws, 1);
  }

  // The maximum is typed but not confirmed, and Enter in the other edit takes the minimum alone.
  // OK stores the bounds last taken, not the texts on show, so the pending 1 is dropped.
  void boundsTypedWithoutEnterAreNotTaken() {
    loadMinusTwoToThree();
    TMaxMinSet dialog;
    dialog.show();
    dialog.Max_Edit->clear();
    QTest::keyClicks(dialog.Max_Edit, QStringLiteral("1"));
    dialog.Min_Edit->clear();
    QTest::keyClicks(dialog.Min_Edit, QStringLiteral("0"));
    pressEnter(dialog.Min_Edit);
    QTest::mouseClick(dialog.MaxMIn_OK, Qt::LeftButton);
    QCOMPARE(entry().Scalar_max, 3.0);
    QCOMPARE(entry().Scalar_min, 0.0);
  }

  void boundsCancelStoresNothing() {
    loadMinusTwoToThree();
    TMaxMinSet dialog;
    dialog.show();
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    // Enter makes 2 the dialog's working maximum; Cancel must keep it from reaching the window's
    // entry.
    dialog.Max_Edit->setText(QStringLiteral("2"));
    pressEnter(dialog.Max_Edit);
    QTest::mouseClick(dialog.MaxMIn_Cancel, Qt::LeftButton);
    QCOMPARE(rejected.count(), 1);
    QCOMPARE(entry().Scalar_max, 3.0);
    QVERIFY(!entry().max_changed);
    QCOMPARE(host_.redraws, 0);
  }

  // With every cell 4, the span that the bar positions are divided by is zero. The dialog must
  // still open without a message and put the maximum bar at its end.
  void boundsOfConstantFieldOpenWithoutError() {
    loadMinusTwoToThree();
    ScalarData[1].S = {};
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j) ScalarData[1].S[i][j] = 4;
    entry().Scalar_max = 4;
    entry().Scalar_min = 4;
    // Created before the dialog so that a message raised during construction or show would be
    // caught as well.
    MessageRecorder recorder;
    TMaxMinSet dialog;
    dialog.show();
    QVERIFY(recorder.empty());
    QCOMPARE(dialog.Max_TrackBarEx->value(), 100);
    QCOMPARE(dialog.Max_Definition->text(), QString("Max:定義範囲: 4.00000000 < 4.00000000"));
  }

  // ---- contour line width ----------------------------------------------------------

  void lineWidthStoredOnlyByTheArrows() {
    // A width unlike the dialog's own starting value of 1 shows that opening neither reads nor
    // overwrites the window's width.
    entry().line_width = 7;
    TScalarLineWidth dialog;
    dialog.show();
    QCOMPARE(dialog.SLWidth_Edit->text(), QString("1"));  // not loaded from the window
    QCOMPARE(entry().line_width, 7);
    QTest::mouseClick(dialog.SLWidth_UpDown->upButton(), Qt::LeftButton);
    QTest::mouseClick(dialog.SLWidth_UpDown->upButton(), Qt::LeftButton);
    // Two steps up from the dialog's 1 give 3; steps counted from the window's 7 would have given
    // 9.
    QCOMPARE(entry().line_width, 3);
    QCOMPARE(dialog.SLWidth_Edit->text(), QString("3"));
    QTest::mouseClick(dialog.SLWidth_OK, Qt::LeftButton);
    QCOMPARE(host_.redraws, 1);

    // The next use starts where this one ended, on whichever window is active then.
    current_active_window = kWindow + 1;
    ViewInfoTable[kWindow + 1] = ViewInfo{};
    ViewInfoTable[kWindow + 1].line_width = 1;
    dialog.show();
    QCOMPARE(dialog.SLWidth_Edit->text(), QString("3"));
    // Showing the kept 3 must not write it to the newly active window; that takes a click on an
    // arrow.
    QCOMPARE(ViewInfoTable[kWindow + 1].line_width, 1);
  }

  // An arrow steps from the number typed in the edit, not from its own last position, and the
  // result is kept within 1 to 30.
  void lineWidthRange_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("up");
    QTest::addColumn<int>("width");
    QTest::newRow("typed then up") << "7" << true << 8;
    QTest::newRow("typed then down") << "7" << false << 6;
    QTest::newRow("at the top") << "30" << true << 30;
    // The typed 45 is first brought down to 30 and then stepped, giving 29 and not 44.
    QTest::newRow("beyond the top") << "45" << false << 29;
    QTest::newRow("at the bottom") << "1" << false << 1;
  }
  void lineWidthRange() {
    QFETCH(QString, typed);
    QFETCH(bool, up);
    QFETCH(int, width);
    TScalarLineWidth dialog;
    dialog.show();
    dialog.SLWidth_Edit->setText(typed);
    QTest::mouseClick(up ? dialog.SLWidth_UpDown->upButton() : dialog.SLWidth_UpDown->downButton(),
                      Qt::LeftButton);
    QCOMPARE(entry().line_width, width);
    QCOMPARE(dialog.SLWidth_Edit->text(), QString::number(width));
  }

  // ---- arrow head ------------------------------------------------------------------

  void arrowShownFromTheWindow_data() {
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("span");
    QTest::addColumn<int>("widthPosition");
    QTest::addColumn<int>("spanPosition");
    QTest::addColumn<QString>("widthText");
    QTest::addColumn<QString>("spanText");
    QTest::newRow("new window") << 0.15 << 0.25 << 150 << 250 << "0.15"
                                << "0.25";
    // The bar takes thousandths with the rest cut off, so 0.1239 gives 123, while the text is
    // rounded to two decimals, so 0.9999 reads 1.00 beside position 999.
    QTest::newRow("truncated") << 0.1239 << 0.9999 << 123 << 999 << "0.12"
                               << "1.00";
    // Values the bars cannot reach rest at the nearest end, 100 or 1000, while the edits show the
    // true numbers.
    QTest::newRow("outside the bars") << 0.0 << 2.0 << 100 << 1000 << "0.00"
                                      << "2.00";
  }
  void arrowShownFromTheWindow() {
    QFETCH(double, width);
    QFETCH(double, span);
    QFETCH(int, widthPosition);
    QFETCH(int, spanPosition);
    QFETCH(QString, widthText);
    QFETCH(QString, spanText);
    entry().arrow_width = width;
    entry().arrow_span = span;
    TArrow_Shape_Change dialog;
    dialog.show();
    QCOMPARE(dialog.Arrow_Width_TBEx->value(), widthPosition);
    QCOMPARE(dialog.Arrow_Span_TBEx->value(), spanPosition);
    QCOMPARE(dialog.Arrow_Width_Edit->text(), widthText);
    QCOMPARE(dialog.Arrow_Span_Edit->text(), spanText);
    // The working values keep the window's exact numbers even where the bar was truncated or
    // clamped. Taking them from the bar would turn 0.1239 into 0.123 as soon as OK is pressed.
    QCOMPARE(new_width, width);
    QCOMPARE(new_span, span);
    // OK without touching the bars keeps the shape exactly.
    QTest::mouseClick(dialog.Arrow_OK, Qt::LeftButton);
    QCOMPARE(entry().arrow_width, width);
    QCOMPARE(entry().arrow_span, span);
    QCOMPARE(host_.redraws, 1);
  }

  // A moved bar gives position / 1000: a line step takes the width from 150 to 180, so 0.18, and a
  // page step takes the span from 250 to 350, so 0.35.
  void arrowBarsEditTheShape_data() {
    QTest::addColumn<bool>("widthBar");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("span");
    QTest::addColumn<QString>("shown");
    QTest::newRow("width line step, OK")
        << true << int(Qt::Key_Right) << true << 0.18 << 0.25 << "0.18";
    QTest::newRow("span page step, OK")
        << false << int(Qt::Key_PageUp) << true << 0.15 << 0.35 << "0.35";
    QTest::newRow("span to the end, OK")
        << false << int(Qt::Key_End) << true << 0.15 << 1.0 << "1.00";
    // The edit follows the bar to 0.18 at once, but the window keeps 0.15 because Cancel drops the
    // working value.
    QTest::newRow("width step, Cancel")
        << true << int(Qt::Key_Right) << false << 0.15 << 0.25 << "0.18";
  }
  void arrowBarsEditTheShape() {
    QFETCH(bool, widthBar);
    QFETCH(int, key);
    QFETCH(bool, ok);
    QFETCH(double, width);
    QFETCH(double, span);
    QFETCH(QString, shown);
    entry().arrow_width = 0.15;
    entry().arrow_span = 0.25;
    TArrow_Shape_Change dialog;
    dialog.show();
    QTest::keyClick(widthBar ? dialog.Arrow_Width_TBEx : dialog.Arrow_Span_TBEx, Qt::Key(key));
    QCOMPARE((widthBar ? dialog.Arrow_Width_Edit : dialog.Arrow_Span_Edit)->text(), shown);
    QTest::mouseClick(ok ? dialog.Arrow_OK : dialog.Arrow_Cancel, Qt::LeftButton);
    QVERIFY(qAbs(entry().arrow_width - width) < 1e-12);
    QVERIFY(qAbs(entry().arrow_span - span) < 1e-12);
    QCOMPARE(host_.redraws, ok ? 1 : 0);
  }

  // The dialogs are built but not shown, so captions and ranges must already be in place after
  // construction.
  void captionsAndRanges() {
    TChangeRatio ratio;
    TMaxMinSet bounds;
    TScalarLineWidth width;
    TArrow_Shape_Change arrow;
    QCOMPARE(ratio.windowTitle(), QString("縦横比の変更"));
    QCOMPARE(bounds.windowTitle(), QString("最大値と最小値の設定"));
    QCOMPARE(width.windowTitle(), QString("線の太さ"));
    QCOMPARE(arrow.windowTitle(), QString("鏃の形状"));
    QCOMPARE(ratio.C_Ratio_UpDown->Min(), 100);
    QCOMPARE(ratio.C_Ratio_UpDown->Max(), 1000);
    QCOMPARE(ratio.C_Ratio_UpDown->Increment(), 50);
    QCOMPARE(width.SLWidth_UpDown->Min(), 1);
    QCOMPARE(width.SLWidth_UpDown->Max(), 30);
    // Both arrow bars share one scale in thousandths, so their ends stand for 0.1 and 1.0.
    for (TTrackBarEx *bar : {arrow.Arrow_Width_TBEx, arrow.Arrow_Span_TBEx}) {
      QCOMPARE(bar->minimum(), 100);
      QCOMPARE(bar->maximum(), 1000);
      QCOMPARE(bar->singleStep(), 30);
      QCOMPARE(bar->pageStep(), 100);
    }
    // title() returns the text with its ampersand, which marks the shortcut key and is not drawn.
    QCOMPARE(bounds.Max_GroupBox->title(), QString("最大値(&J)"));
    QCOMPARE(bounds.Min_GroupBox->title(), QString("最小値(&K)"));
    QCOMPARE(arrow.Arrow_Width_Label->text(), QString("鏃の開き："));
    QCOMPARE(arrow.Arrow_Span_Label->text(), QString("鏃の長さ："));
  }
};

QTEST_MAIN(TestSettingsDialogs)
#include "test_settings_dialogs.moc"
