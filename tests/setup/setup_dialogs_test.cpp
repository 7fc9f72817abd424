// The installer's windows: each dialog's texts, buttons, results and focus, the background
// picture, and the whole dialog sequence driven through the real dialogs.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <deque>
#include <functional>
#include <memory>

#include "core/messages.h"
#include "core/sequence.h"
#include "setup_fakes.h"
#include "ui/backgroundwindow.h"
#include "ui/qtsetupui.h"
#include "ui/setupdialogs.h"

namespace {
using DialogFactory = std::function<QDialog *()>;

// The texts come in the order of the child lists, normally the order of creation. Adding or
// raising a label in a dialog therefore shifts the expected lists in texts_data.
QStringList labelTexts(QWidget *dialog) {
  QStringList texts;
  for (QLabel *label : dialog->findChildren<QLabel *>()) texts << label->text();
  return texts;
}

// Object name and caption are joined, so one comparison covers the id, the text and the order of
// the buttons.
QStringList buttonCaptions(QWidget *dialog) {
  QStringList captions;
  for (QPushButton *button : dialog->findChildren<QPushButton *>())
    captions << button->objectName() + "=" + button->text();
  return captions;
}

// Names the missing control in the test log before the null pointer goes back. Callers that use
// the result directly count on the control being there.
template <typename T>
T *child(QWidget *parent, const QString &name) {
  T *found = parent->findChild<T *>(name);
  if (!found) qWarning("no control %s in %s", qPrintable(name), qPrintable(parent->objectName()));
  return found;
}

// The dialog has no parent, so the caller owns it; the tests put it in a unique_ptr. A name that
// isn't listed ends in the menu wait dialog, which is how "138" gets its own.
QDialog *makeDialog(const QString &name) {
  if (name == "129") return new WelcomeDialog({"m1", "m2", "", "m4", "m5"});
  if (name == "130") return new FolderDialog("/home/u/Nami");
  if (name == "131") return new ConfirmationDialog("/w", "/s", "/home/u/Nami");
  if (name == "132") return new CopyingDialog;
  if (name == "133") return new DiskDialog("'Disk 1'", "/media/cd/");
  if (name == "134") return new CancelDialog;
  if (name == "136") {
    ProblemReport report;
    report.lines = {"l1", "l2", "", "", "l5"};
    return new ProblemDialog(report);
  }
  return new MenuWaitDialog;
}

// Acts on each modal dialog as it comes up, one step per dialog, and notes their names.
class DialogDriver : public QObject {
 public:
  // Taken from the front, one for each dialog in the order they come up; fill it before the code
  // that opens the dialogs runs.
  std::deque<std::function<void(QDialog *)>> steps;
  QStringList seen;
  // Set when a dialog comes up with no step left, so a test can tell an unexpected dialog from a
  // planned end.
  bool ranOut = false;

  DialogDriver() {
    connect(&timer_, &QTimer::timeout, this, &DialogDriver::poll);
    // The timer keeps firing inside the event loop of a dialog's exec(). That is how the driver
    // gets to act while the call that opened the dialog is still blocked.
    timer_.start(5);
  }

 private:
  void poll() {
    auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    // A dialog stays up for several polls, and without this check each would use up another step.
    if (!dialog || dialog == last_) return;
    last_ = dialog;
    seen << dialog->objectName();
    if (steps.empty()) {
      ranOut = true;
      // End the installer: "終了" in the cancel confirmation, Cancel elsewhere.
      if (dialog->objectName() == "IDD_134")
        dialog->done(int(DialogResult::Ok));
      else
        dialog->reject();
      return;
    }
    // The step is copied before it is popped, since popping destroys the stored function.
    auto step = steps.front();
    steps.pop_front();
    step(dialog);
  }

  QTimer timer_;
  // Empties itself when the dialog is deleted, so a later dialog that happens to get the same
  // address still counts as new.
  QPointer<QDialog> last_;
};

// Makes a step that presses the button with a real mouse click, so a hidden or disabled button
// isn't passed over as a direct accept() would do. If the button is missing, the dialog stays open
// after the warning.
std::function<void(QDialog *)> click(const QString &button) {
  return [button](QDialog *dialog) {
    QPushButton *b = child<QPushButton>(dialog, button);
    if (b) QTest::mouseClick(b, Qt::LeftButton);
  };
}
}  // namespace

class SetupDialogsTest : public QObject {
  Q_OBJECT
 private slots:
  void texts_data();
  void texts();
  void buttons_data();
  void buttons();
  void escapeCancels_data();
  void escapeCancels();
  void problemButtonsEnabled_data();
  void problemButtonsEnabled();
  void editsHandBackTheirText();
  void backgroundBands();
  void backgroundTexts();
  void waitCursorGivesWayToDialogs();
  void wholeSequenceThroughTheDialogs();
};

// The rows match the arguments in makeDialog, and empty lines count as labels too. An empty focus
// means that the dialog has nothing to focus and the check is left out.
void SetupDialogsTest::texts_data() {
  QTest::addColumn<QString>("dialog");
  QTest::addColumn<QStringList>("labels");
  QTest::addColumn<QString>("focus");
  QTest::newRow("129 welcome") << "129" << QStringList{"m1", "m2", "", "m4", "m5"} << "IDOK";
  QTest::newRow("130 folder") << "130"
                              << QStringList{"ｱﾌﾟﾘｹｰｼｮﾝをｲﾝｽﾄｰﾙするﾃﾞｨﾚｸﾄﾘ名を", "入力して下さい。",
                                             "ｲﾝｽﾄｰﾙ先:",
                                             "ｲﾝｽﾄｰﾙを中止する場合は、中止ﾎﾞﾀﾝを押して下さい。"}
                              << "IDC_1003";
  QTest::newRow("131 confirmation") << "131"
                                    << QStringList{"次のﾃﾞｨﾚｸﾄﾘにｲﾝｽﾄｰﾙを行います。",
                                                   "これでよければ、開始ﾎﾞﾀﾝを押して下さい。",
                                                   "Windowsﾃﾞｨﾚｸﾄﾘ /",
                                                   "/w",
                                                   "System ﾃﾞｨﾚｸﾄﾘ /",
                                                   "/s",
                                                   "ｲﾝｽﾄｰﾙﾃﾞｨﾚｸﾄﾘ:",
                                                   "/home/u/Nami",
                                                   "ｲﾝｽﾄｰﾙを中止するには、中止ﾎﾞﾀﾝ",
                                                   "ｲﾝｽﾄｰﾙ先ﾃﾞｨﾚｸﾄﾘを変更するには、戻るﾎﾞﾀﾝを",
                                                   "押して下さい。"}
                                    << "IDOK";
  // The two empty texts are the source and target names, which have no value until a copy begins.
  QTest::newRow("132 copying") << "132" << QStringList{"しばらくお待ち下さい。",
                                                       "ﾌｧｲﾙをｺﾋﾟｰしています。",
                                                       "転送元：",
                                                       "",
                                                       "転送先：",
                                                       ""}
                               << "";
  QTest::newRow("133 disk") << "133"
                            << QStringList{"以下のﾗﾍﾞﾙの付いたﾌﾛｯﾋﾟｰﾃﾞｨｽｸを挿入", "して下さい。",
                                           "ﾗﾍﾞﾙ", "'Disk 1'", "ﾄﾞﾗｲﾌﾞ"}
                            << "IDC_1011";
  QTest::newRow("134 cancel") << "134"
                              << QStringList{"セットアップを中止します。",
                                             "よろしければ、終了ﾎﾞﾀﾝを押して",
                                             "下さい。",
                                             "現時点で中止すると正常にセット",
                                             "アップが行われていません。",
                                             "セットアップをやり直して下さい。",
                                             "戻るﾎﾞﾀﾝを押すと、セットアップ",
                                             "を継続できます。"}
                              << "IDOK";
  QTest::newRow("136 problem") << "136" << QStringList{"l1", "l2", "", "", "l5"} << "IDC_1013";
  QTest::newRow("138 menu wait") << "138"
                                 << QStringList{"しばらくお待ち下さい。",
                                                "フォルダとアイテムの作成を要求しています。"}
                                 << "";
}

void SetupDialogsTest::texts() {
  QFETCH(QString, dialog);
  QFETCH(QStringList, labels);
  QFETCH(QString, focus);
  // The dialog isn't shown: focusWidget() tells which child would get the focus, so no active
  // window is needed.
  std::unique_ptr<QDialog> d(makeDialog(dialog));
  QCOMPARE(d->objectName(), "IDD_" + dialog);
  QCOMPARE(d->windowTitle(), QString("Setup"));
  QCOMPARE(labelTexts(d.get()), labels);
  if (!focus.isEmpty()) {
    QVERIFY(d->focusWidget());
    QCOMPARE(d->focusWidget()->objectName(), focus);
  }
}

void SetupDialogsTest::buttons_data() {
  QTest::addColumn<QString>("dialog");
  QTest::addColumn<QStringList>("captions");
  QTest::addColumn<QList<int>>("results");  // result of clicking each button in turn
  // These two are the usual results. The others belong to single buttons: 101 goes back from the
  // confirmation, and 102, 4 and 3 are skip, force and stop in the problem dialog.
  const int ok = 1, cancel = 2;
  QTest::newRow("129") << "129" << QStringList{"IDOK=継続", "IDCANCEL=中止"}
                       << QList<int>{ok, cancel};
  QTest::newRow("130") << "130" << QStringList{"IDOK=継続", "IDCANCEL=中止"}
                       << QList<int>{ok, cancel};
  QTest::newRow("131") << "131" << QStringList{"IDOK=ｲﾝｽﾄｰﾙ開始", "IDC_1004=戻る", "IDCANCEL=中止"}
                       << QList<int>{ok, 101, cancel};
  // Without buttons the click loop in buttons() has nothing to do, and the row just makes sure
  // that none has appeared.
  QTest::newRow("132") << "132" << QStringList{} << QList<int>{};
  QTest::newRow("133") << "133" << QStringList{"IDOK=継続", "IDCANCEL=中止"}
                       << QList<int>{ok, cancel};
  // Here OK is the button that ends the setup and Cancel the one that goes back to it, so
  // accepting this dialog means giving up.
  QTest::newRow("134") << "134" << QStringList{"IDOK=終了", "IDCANCEL=戻る"}
                       << QList<int>{ok, cancel};
  QTest::newRow("136") << "136" << QStringList{"IDC_1013=ｽｷｯﾌﾟ", "IDC_1014=強行", "IDC_1015=中止"}
                       << QList<int>{102, 4, 3};
  QTest::newRow("138") << "138" << QStringList{} << QList<int>{};
}

void SetupDialogsTest::buttons() {
  QFETCH(QString, dialog);
  QFETCH(QStringList, captions);
  QFETCH(QList<int>, results);
  std::unique_ptr<QDialog> probe(makeDialog(dialog));
  QCOMPARE(buttonCaptions(probe.get()), captions);
  for (int i = 0; i < captions.size(); ++i) {
    // A click closes the dialog, so each button gets a fresh one. The index fits because both
    // dialogs build their buttons in the same order.
    std::unique_ptr<QDialog> d(makeDialog(dialog));
    d->show();
    QPushButton *button = d->findChildren<QPushButton *>()[i];
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(d->result(), results[i]);
    QVERIFY(!d->isVisible());
  }
}

void SetupDialogsTest::escapeCancels_data() {
  QTest::addColumn<QString>("dialog");
  // The copying and menu wait dialogs are left out: they have no buttons, so there is no cancel to
  // compare with.
  for (const char *name : {"129", "130", "131", "133", "134", "136"}) QTest::newRow(name) << name;
}

void SetupDialogsTest::escapeCancels() {
  QFETCH(QString, dialog);
  std::unique_ptr<QDialog> d(makeDialog(dialog));
  int result = -1;
  // exec() blocks, so the key press is queued beforehand and delivered once the dialog's own loop
  // runs.
  QTimer::singleShot(0, d.get(),
                     [&] { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape); });
  result = d->exec();
  // In the problem dialog too Escape gives Cancel, which is 2, and not the 3 of its stop button.
  // Code that handles that dialog has to expect both.
  QCOMPARE(result, int(DialogResult::Cancel));
}

void SetupDialogsTest::problemButtonsEnabled_data() {
  QTest::addColumn<bool>("skip");
  QTest::addColumn<bool>("force");
  QTest::addColumn<bool>("stop");
  QTest::addColumn<QString>("focus");
  QTest::newRow("all") << true << true << true << "IDC_1013";
  QTest::newRow("no force") << true << false << true << "IDC_1013";
  // With skip and force disabled the focus moves on to stop; left on a disabled button, the
  // keyboard would have nothing to press.
  QTest::newRow("stop only") << false << false << true << "IDC_1015";
}

void SetupDialogsTest::problemButtonsEnabled() {
  QFETCH(bool, skip);
  QFETCH(bool, force);
  QFETCH(bool, stop);
  QFETCH(QString, focus);
  ProblemReport report;
  report.skipEnabled = skip;
  report.forceEnabled = force;
  report.stopEnabled = stop;
  ProblemDialog d(report);
  QCOMPARE(child<QPushButton>(&d, "IDC_1013")->isEnabled(), skip);
  QCOMPARE(child<QPushButton>(&d, "IDC_1014")->isEnabled(), force);
  QCOMPARE(child<QPushButton>(&d, "IDC_1015")->isEnabled(), stop);
  QCOMPARE(d.focusWidget()->objectName(), focus);
}

void SetupDialogsTest::editsHandBackTheirText() {
  QtSetupUi ui(nullptr);
  QString drive = "/media/cd/";
  // Queued before the call, since DiskPrompt returns only once the dialog is closed.
  QTimer::singleShot(0, [] {
    QWidget *d = QApplication::activeModalWidget();
    QCOMPARE(child<QLineEdit>(d, "IDC_1011")->text(), QString("/media/cd/"));
    child<QLineEdit>(d, "IDC_1011")->setText("/media/other");
    QTest::mouseClick(child<QPushButton>(d, "IDCANCEL"), Qt::LeftButton);
  });
  QCOMPARE(ui.DiskPrompt("'L'", drive), DialogResult::Cancel);
  // The typed text comes back even though the dialog was cancelled, so the result has to be looked
  // at before the text is used.
  QCOMPARE(drive, QString("/media/other"));

  QString folder = "/home/u/Nami";
  QTimer::singleShot(0, [] {
    QWidget *d = QApplication::activeModalWidget();
    child<QLineEdit>(d, "IDC_1003")->setText("/opt/nami/");
    // Return inside the edit field must act as the OK button. The text is handed back just as
    // typed, with its closing slash; the installer drops that later.
    QTest::keyClick(child<QLineEdit>(d, "IDC_1003"), Qt::Key_Return);
  });
  QCOMPARE(ui.InstallFolder(folder), DialogResult::Ok);
  QCOMPARE(folder, QString("/opt/nami/"));
}

void SetupDialogsTest::backgroundBands() {
  QImage image(1024, 480, QImage::Format_RGB32);
  // Filled with red, which the background doesn't use, so a row that is left unpainted can't pass
  // for a band.
  image.fill(Qt::red);
  QPainter painter(&image);
  BackgroundWindow::Paint(painter, image.rect(), "Nami");
  painter.end();
  // 480 / 29 = 16 rows a band; 30 bands fill the picture exactly. The right edge carries no text
  // above the version line.
  for (int s = 1; s <= 30; ++s) {
    // The first and last row of each band are checked, where an error of one row would show. Band
    // 1 covers rows 0 to 15 in blue 210, band 2 rows 16 to 31 in 203.
    const int top = (s - 1) * 16;
    for (int y : {top, top + 15}) {
      // The version text begins 40 rows above the bottom, at 440, and could reach the right edge.
      // Band 27 is thus checked at row 416 but not at 431.
      if (y >= 430) continue;
      QCOMPARE(image.pixel(1023, y), qRgb(0, 0, 217 - 7 * s));
    }
  }
  // The last row, skipped in the loop, shows that band 30 reaches the bottom: 217 - 7 * 30 = 7.
  QCOMPARE(image.pixel(1023, 479), qRgb(0, 0, 7));
  QCOMPARE(image.pixel(1023, 0), qRgb(0, 0, 210));

  // 290 rows make bands of 10: the 30th band lies wholly below the picture.
  QImage tall(100, 290, QImage::Format_RGB32);
  tall.fill(Qt::red);
  QPainter p2(&tall);
  BackgroundWindow::Paint(p2, tall.rect(), "");
  p2.end();
  // Row 289 lies in band 29, which covers rows 280 to 289, so the blue is 217 - 203 = 14. The
  // darkest colour doesn't appear in this picture.
  QCOMPARE(tall.pixel(99, 289), qRgb(0, 0, 217 - 7 * 29));
  QCOMPARE(tall.pixel(99, 0), qRgb(0, 0, 210));
}

void SetupDialogsTest::backgroundTexts() {
  QImage image(800, 600, QImage::Format_RGB32);
  QPainter painter(&image);
  BackgroundWindow::Paint(painter, image.rect(), "Nami");
  painter.end();
  // Counts the pixels of exactly this colour; softened edges of letters don't count. bottom() and
  // right() are the last row and column inside the area, hence the <=.
  const auto count = [&image](const QRect &area, QRgb colour) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x) n += image.pixel(x, y) == colour;
    return n;
  };
  const QRgb white = qRgb(255, 255, 255), black = qRgb(0, 0, 0);
  // The title in white with its black shadow ten pixels right and below; black only comes
  // from the shadow, which lies outside the white text's top-left corner strip.
  QVERIFY(count(QRect(20, 20, 700, 120), white) > 500);
  QVERIFY(count(QRect(30, 30, 700, 120), black) > 100);
  // The shadow starts ten pixels lower than the title, so the top 30 rows hold none of it.
  QCOMPARE(count(QRect(0, 0, 800, 30), black), 0);
  // The version at (right - 260, bottom - 40) and the platform at (left + 5, bottom - 20).
  QVERIFY(count(QRect(540, 560, 260, 20), white) > 20);
  // In 800 by 600 the version starts at x = 540 and y = 560, so the same rows left of 530 must be
  // free of white. Lower bounds are used where text is expected, since its pixels vary with the
  // font.
  QCOMPARE(count(QRect(0, 560, 530, 20), white), 0);
  QVERIFY(count(QRect(5, 580, 200, 20), white) > 20);
  // The strip between the title and the two bottom lines must stay empty.
  QCOMPARE(count(QRect(0, 440, 800, 110), white), 0);
}

void SetupDialogsTest::waitCursorGivesWayToDialogs() {
  QtSetupUi ui(nullptr);
  // Begin is called twice on purpose: the calls nest, and the cursor may go back only after as
  // many ends.
  ui.BeginWaitCursor();
  ui.BeginWaitCursor();
  QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  // Starts as a shape that neither check expects, so the comparison fails if the queued function
  // didn't run.
  Qt::CursorShape during = Qt::BlankCursor;
  QTimer::singleShot(0, [&during] {
    during = QGuiApplication::overrideCursor()->shape();
    // Closing the dialog lets CancelConfirmation return; without it the test would hang there.
    QApplication::activeModalWidget()->close();
  });
  ui.CancelConfirmation();
  QCOMPARE(during, Qt::ArrowCursor);
  // Once the dialog is gone the wait cursor is back, without another Begin.
  QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  ui.EndWaitCursor();
  // One of the two calls is still open, so an override cursor must remain.
  QVERIFY(QGuiApplication::overrideCursor());
  ui.EndWaitCursor();
  QVERIFY(!QGuiApplication::overrideCursor());
}

void SetupDialogsTest::wholeSequenceThroughTheDialogs() {
  QTemporaryDir dir;
  const QString root = dir.path();
  QDir(root).mkpath("src");
  QDir(root).mkpath("disk1");
  // Empty files are enough, since the copying is done by a fake. CHK is the file by which the disk
  // is recognised; it lies in disk1 and not in src, which is what brings up the disk dialog.
  for (const char *name : {"disk1/CHK", "disk1/a"}) {
    QFile f(root + "/" + QString::fromUtf8(name));
    QVERIFY(f.open(QIODevice::WriteOnly));
  }
  SetupScript script;
  script.sourceFolder = root + "/src";
  script.installFolder = root + "/inst";
  script.windowsFolder = root + "/win";
  script.systemFolder = root + "/sys";
  script.startMessages = {"ようこそ", "", "", "", "最後"};
  script.disks.push_back({1, "CHK", "Disk 1", {{"%AppDir%", "a", "a"}}});
  script.groups.push_back({"G", {{"Item", "%AppDir%/a"}}});

  BackgroundWindow background("Nami");
  QtSetupUi ui(&background);
  FakeVersionCheck versions;
  // The first result is for the plain install and opens the problem dialog; the second, 0, lets
  // the forced one succeed.
  versions.results["a"] = {install_result::DifferentType, 0};
  FakeProgman menu;
  SetupMessageRecorder messages;
  Installer installer(script, ui, versions, menu);

  // The driver has to be running before RunInstallation, which returns only after the last dialog.
  // From there on the steps do all the input.
  DialogDriver driver;
  const QString typed = root + "/typed";
  // The steps only note what they see, and the comparison follows after the run. A failed check
  // inside a step would return from that step and leave its dialog open.
  QStringList notes;
  driver.steps = {
      [&](QDialog *d) {
        notes << child<QLabel>(d, "IDC_1000")->text() + "|" + child<QLabel>(d, "IDC_1004")->text();
        click("IDCANCEL")(d);
      },
      click("IDCANCEL"),  // 134: 戻る
      click("IDOK"),      // 129 again
      [&](QDialog *d) {   // 130
        notes << child<QLineEdit>(d, "IDC_1003")->text();
        // Typed with a closing slash; the confirmation and the second folder dialog must show it
        // without.
        child<QLineEdit>(d, "IDC_1003")->setText(typed + "/");
        click("IDOK")(d);
      },
      [&](QDialog *d) {  // 131
        notes << child<QLabel>(d, "IDC_1006")->text();
        click("IDC_1004")(d);
      },
      [&](QDialog *d) {  // 130 again
        // After going back, the field must hold the folder typed before and not the script's
        // default.
        notes << child<QLineEdit>(d, "IDC_1003")->text();
        click("IDOK")(d);
      },
      click("IDOK"),     // 131: start
      [&](QDialog *d) {  // 133: the disk is elsewhere
        notes << child<QLabel>(d, "IDC_1010")->text() + "|" +
                     child<QLineEdit>(d, "IDC_1011")->text();
        // The copying window isn't the active modal one while the disk is asked for, so it is
        // searched for among the top-level windows. It has to stay open behind the question.
        QWidget *copying = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
          if (w->objectName() == "IDD_132" && w->isVisible()) copying = w;
        notes << (copying ? "copy window open" : "no copy window");
        // Given without the closing slash that the field showed at first, and it must be accepted
        // all the same.
        child<QLineEdit>(d, "IDC_1011")->setText(root + "/disk1");
        click("IDOK")(d);
      },
      [&](QDialog *d) {  // 136: the file type differs
        notes << child<QLabel>(d, "IDC_1000")->text() + "|" + child<QLabel>(d, "IDC_1004")->text();
        // Force leads to the second InstallFile call, recorded as "force:a" below.
        click("IDC_1014")(d);
      },
  };
  const RunOutcome outcome = RunInstallation(installer);
  QCOMPARE(outcome, RunOutcome::Finished);
  // Checked before the list of dialogs: if the steps ran out, the driver cancelled its way to the
  // end and the later comparisons say little.
  QVERIFY(!driver.ranOut);
  QCOMPARE(driver.seen, (QStringList{"IDD_129", "IDD_134", "IDD_129", "IDD_130", "IDD_131",
                                     "IDD_130", "IDD_131", "IDD_133", "IDD_136"}));
  // The notes in the order of the steps: first and last welcome line, default folder, the typed
  // folder twice, disk label with the source folder, copying window, and the problem with the full
  // target path.
  QCOMPARE(notes, (QStringList{"ようこそ|最後", root + "/inst", typed, typed,
                               "'Disk 1'|" + root + "/src/", "copy window open",
                               "ｲﾝｽﾄｰﾙするﾌｧｲﾙは、既に存在するﾌｧｲﾙと|" + typed + "/a"}));
  QCOMPARE(versions.calls, (QStringList{"find:a", "install:a", "force:a"}));
  QCOMPARE(messages.texts(), QStringList{setup_text::kFinished});
  QCOMPARE(menu.commands.size(), 3);
  // The wait cursor and the two windows without buttons have to be taken down by the run itself,
  // since the user has no means to close them.
  QVERIFY(!QGuiApplication::overrideCursor());
  for (QWidget *w : QApplication::topLevelWidgets())
    QVERIFY2(!(w->isVisible() && (w->objectName() == "IDD_132" || w->objectName() == "IDD_138")),
             qPrintable(w->objectName()));
}

// Widgets need a QApplication, which this macro creates; the guiless one used for the setup layers
// would not do.
QTEST_MAIN(SetupDialogsTest)
#include "setup_dialogs_test.moc"
