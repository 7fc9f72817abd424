// The main window: its controls as the program starts them, the project commands driven
// through its menus and real file dialogs, the save question, the file lists, the slider groups
// and the keys it passes on to the active plot window.
#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>
#include <functional>

#include "data/interaction_state.h"
#include "data/table_reset.h"
#include "data/tables.h"
#include "main/mainform.h"
#include "main/redraw.h"
#include "main/registry_paths.h"
#include "main/viewstate.h"
#include "platform/canvas.h"
#include "platform/messages.h"
#include "platform/settings.h"
#include "platform/trackbarex.h"
#include "project/project.h"
#include "project/project_commands.h"
#include "project/project_dialog.h"
#include "view/subform.h"

namespace {

// The parent folder is made first, so a fixture may name a folder that does not exist yet. An
// older file of the same name is emptied. If the file cannot be opened, qFatal ends the whole run,
// since no test means anything without its fixtures. The QFile closes when it goes out of scope,
// so the content can be read as soon as this returns.
void writeFile(const QString &path, const QByteArray &content) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("cannot write fixture");
  file.write(content);
}

// A 3 × 3 calculation: grid x = i, y = j; a uniform flow; a scalar rising with i and j.
QByteArray nodeFile(int columns) {
  // The header agrees with the loops below: indices 0 to 2 in both directions, so nine rows
  // follow. Change one and the other must change with it.
  QByteArray text = "0 2 0 2\n";
  // i is the outer loop and j the inner one, so the rows run (0,0), (0,1), (0,2), (1,0) and so on.
  // In the scalar file the node i = 1, j = 2 gets 1 * 3 + 2 = 5, and the nine values are 0 to 8 in
  // file order.
  for (int i = 0; i <= 2; ++i)
    for (int j = 0; j <= 2; ++j) {
      if (columns == 0) text += QByteArray::number(i) + " " + QByteArray::number(j) + "\n";
      if (columns == 1) text += "1.0 0.5\n";
      if (columns == 2) text += QByteArray::number(i * 3 + j) + "\n";
    }
  return text;
}

// Splits at CR LF and at nothing else, so a file saved with bare line feeds comes back as one long
// line and fails the comparison. A file that cannot be opened gives an empty list.
QStringList fileLines(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
  // Text that ends in a line break leaves one empty piece after the last split: "a\r\n" gives "a"
  // and "". That single piece is dropped; blank lines inside the file stay and are compared.
  if (!lines.isEmpty() && lines.constLast().isEmpty()) lines.removeLast();
  return lines;
}

QStringList listItems(QListWidget *box) {
  QStringList items;
  for (int k = 0; k < box->count(); ++k) items << box->item(k)->text();
  return items;
}

// processEvents alone does not carry out deleteLater when it is called from a test function, so
// the DeferredDelete events are sent by hand first. The second call then handles whatever the
// destructors posted.
void flushDeletes() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

// Answers the modal dialogs as they come. File dialogs take the next of `answers`: a path
// selects that file and accepts, an empty string cancels. Project dialogs run the next of
// `projectSteps` (none left: Cancel). Each dialog's title and start folder are written down;
// a dialog nobody expected is cancelled and written down, so the test fails instead of hangs.
class DialogAnswers : public QObject {
 public:
  using ProjectStep = std::function<void(TProject_Dialog *)>;
  // Create this object before the command under test. The command blocks in the modal dialog's own
  // event loop, and the timer started here is what still runs there and answers the dialog. An
  // empty `answers` list expects no file dialog, while a list holding one empty string expects one
  // and cancels it.
  explicit DialogAnswers(QStringList answers, QList<ProjectStep> projectSteps = {},
                         int othersToCancel = 0)
      : answers_(std::move(answers)),
        projectSteps_(std::move(projectSteps)),
        othersToCancel_(othersToCancel) {
    timer_.setInterval(5);
    connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
    timer_.start();
  }
  // In order of appearance, for every kind of modal window, with "unexpected: " in front where the
  // dialog was not planned. Comparing the whole list also catches a dialog too many.
  QStringList titles;
  // Filled for file dialogs alone, so its positions do not match those of `titles` when other
  // dialogs come in between.
  QStringList folders;
  // Planned answers not yet used. Zero after a command means that each planned dialog really
  // appeared; it says nothing about extra ones, which show up in `titles`.
  int remaining() const { return int(answers_.size() + projectSteps_.size()) + othersToCancel_; }

 private:
  // Runs on each timer tick and handles at most one dialog: the active modal window, if it is
  // visible and was not handled just before. What the window is decides which list the answer
  // comes from.
  void poll() {
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible() || modal == last_) return;
    last_ = modal;
    // The same dialog object may be shown again (overwrite refused): look afresh next time.
    QTimer::singleShot(0, this, [this] { last_ = nullptr; });
    // Noted before the dialog is answered, because answering can close it or bring up the next
    // one, and the titles must stay in order of appearance.
    titles << modal->windowTitle();
    if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
      folders << QDir(dialog->directory()).absolutePath();
      // With no answer left the empty string is used, so a further file dialog is cancelled too
      // instead of blocking the run.
      const QString answer = answers_.isEmpty() ? QString() : answers_.takeFirst();
      if (answer.isEmpty()) {
        dialog->reject();
      } else {
        dialog->selectFile(answer);
        // accept() is protected in QFileDialog, but it is a slot, so it can be called by name
        // through the meta-object. Both live in the same thread, so the call runs at once.
        QMetaObject::invokeMethod(dialog, "accept");
      }
      return;
    }
    if (auto *dialog = qobject_cast<TProject_Dialog *>(modal)) {
      if (projectSteps_.isEmpty()) {
        titles.last().prepend(QStringLiteral("unexpected: "));
        dialog->reject();
      } else {
        // The step is taken off the list before it runs, so remaining() is right even inside it.
        // The step has to close the dialog itself: if it leaves it open, a later tick finds the
        // same dialog with no step left, marks it unexpected and cancels it.
        projectSteps_.takeFirst()(dialog);
      }
      return;
    }
    // Any other dialog is cancelled in both cases; the count decides just whether its title is
    // marked as unexpected.
    if (othersToCancel_ > 0)
      --othersToCancel_;
    else
      titles.last().prepend(QStringLiteral("unexpected: "));
    if (auto *dialog = qobject_cast<QDialog *>(modal)) dialog->reject();
  }
  QStringList answers_;
  QList<ProjectStep> projectSteps_;
  int othersToCancel_ = 0;
  QTimer timer_;
  // A QPointer turns null when the dialog is destroyed, so a new dialog that happens to get the
  // same address is not taken for the one already handled.
  QPointer<QWidget> last_;
};

// Adds a file of a folder to the project through the dialog's own controls.
void addThroughDialog(TProject_Dialog *dialog, const QString &path, ProjectFileKind kind) {
  // The folder comes first, because the file list is searched right after it and must already show
  // that folder's files.
  dialog->setDirectory(QFileInfo(path).absolutePath());
  const QList<QListWidgetItem *> items =
      dialog->FileListBox1->findItems(QFileInfo(path).fileName(), Qt::MatchExactly);
  // In a helper QVERIFY returns from the helper and not from the test: the test is marked as
  // failed, but its function runs on.
  QVERIFY(!items.isEmpty());
  dialog->FileListBox1->setCurrentItem(items.first());
  // The row and the kind must both be set before the click, since the button takes no argument and
  // works from what the dialog shows at that moment.
  dialog->setKind(kind);
  QTest::mouseClick(dialog->AddButton, Qt::LeftButton);
}

// The caption the window has when a project was closed or the caption was reset. A freshly built
// window still has its design caption instead.
const QString kNoProject = QStringLiteral("NAMI-プロジェクトを新規作成または読み込んで下さい");

}  // namespace

// Each private slot is a test, and a slot named with "_data" supplies the rows for the test of the
// same name. QtTest calls init() and cleanup() around every row, so each row starts with new
// tables and a new window, while the fixture files in `dir_` are made once and shared by all
// tests.
class TestMainform : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  // Owned by the fixture: made in init() and deleted in cleanup(). A test that needs a window
  // built under other conditions deletes this one and puts its own here, and cleanup() then
  // deletes that.
  TNami_Main_Form *form_ = nullptr;
  // Full paths of the shared fixtures, set once in initTestCase(). Tests that save write to
  // another file name, so that later tests still find these files as they were made.
  QString grid_, vector_, scalar_, project_;

  // Turns a relative name into a path in the temporary folder; it creates nothing. The folder and
  // its content are removed when the test object is destroyed.
  QString file(const QString &name) const { return dir_.filePath(name); }

  // A project file as a Windows machine wrote it: drive letters and "\" separators. The
  // files are found beside it by their name parts.
  void writeProject(const QString &path, int vectors, int scalars) {
    // The two counts go into the [FileNumber] section and do not change the names listed below:
    // slot 1 of each kind is always filled. With vectors = 1 and scalars = 0 the file still names
    // TINY.P, but declares no scalar file.
    QByteArray text =
        "[FileType]\r\nGrid_File_Type=*.GRD\r\nVector_File_Type=*.V\r\n"
        "Scalar_File_Type=*.P\r\n\r\n[FileNumber]\r\n";
    text += "Vector_File_Number=" + QByteArray::number(vectors) + "\r\n";
    text += "Scalar_File_Number=" + QByteArray::number(scalars) + "\r\n\r\n[FileName]\r\n";
    text += "Grid_File_Name=C:\\CALC\\TINY.GRD\r\n";
    // All ten slots are written, 2 to 10 with nothing after the equals sign. A saved project has
    // the same ten keys for each kind.
    for (int k = 1; k <= 10; ++k)
      text += "Vector_File_Name_" + QByteArray::number(k) + "=" +
              (k == 1 ? "C:\\CALC\\TINY.V" : "") + "\r\n";
    for (int k = 1; k <= 10; ++k)
      text += "Scalar_File_Name_" + QByteArray::number(k) + "=" +
              (k == 1 ? "C:\\CALC\\TINY.P" : "") + "\r\n";
    writeFile(path, text);
  }

  // Loads the shared project without menu or dialog. LoadProject() takes its path from the global
  // ProjectFileName, so that has to be set first.
  void loadProject() {
    ProjectFileName = project_;
    LoadProject();
  }

  // Looks the action up by its object name. An unknown name gives null, which the caller has to
  // check.
  QAction *menuItem(const QString &name) const { return form_->findChild<QAction *>(name); }

 private slots:
  void initTestCase() {
    // What the application object does at start for the forms' Japanese font.
    RegisterFontSubstitutions();
    // Without the folder no fixture can be written. A failure in initTestCase() makes QtTest skip
    // all the tests.
    QVERIFY(dir_.isValid());
    grid_ = file("calc/TINY.GRD");
    vector_ = file("calc/TINY.V");
    scalar_ = file("calc/TINY.P");
    project_ = file("calc/TINY.NMI");
    // The argument picks the content: 0 writes the node coordinates, 1 the flow, 2 the scalar.
    writeFile(grid_, nodeFile(0));
    writeFile(vector_, nodeFile(1));
    writeFile(scalar_, nodeFile(2));
    writeProject(project_, 1, 1);
  }

  void init() {
    // The tables are globals that outlive the window, so whatever the last test left, such as a
    // set project_modified, must be gone before the new window is built.
    ResetAllTables();
    // The remembered folders are emptied before the window is made, so each test begins as a first
    // start does and no folder chosen in an earlier test leaks in.
    for (const char *name : kRegistryPathNames)
      registry::WriteString(QString::fromLatin1(name), {});
    form_ = new TNami_Main_Form;
    form_->show();
    // Checks of visibility and geometry need a window that is really on the screen, and show()
    // alone only asks for it.
    QVERIFY(QTest::qWaitForWindowExposed(form_));
  }

  void cleanup() {
    // The order matters: the plot windows sit inside the main window, so they are closed and their
    // pending deletes carried out while it still exists. Then the main window goes, and the second
    // flush handles what its destruction left behind.
    CloseAllPlotWindows();
    flushDeletes();
    delete form_;
    form_ = nullptr;
    flushDeletes();
    // A parameter left over here would make the window of the next test load a project when it is
    // shown.
    SetCommandLine({}, {});
  }

  // ---- the window at start ------------------------------------------------------------

  void startsWithDesignCaptionAndCheckedFolders() {
    // Building and showing the window does not set a project caption. That comes with loading,
    // closing or resetMainCaption().
    QCOMPARE(form_->windowTitle(), QStringLiteral("Nami_Main_Form"));
    QCOMPARE(Nami_Main_Form, form_);
    // The cast turns the form pointer into a pointer to its ViewerHost base. With more than one
    // base class the two addresses can differ, so they are compared as the same type.
    QCOMPARE(&Host(), static_cast<ViewerHost *>(form_));
    // First start: every remembered folder becomes the program's folder and is written.
    const QString programDir = QCoreApplication::applicationDirPath() + "/";
    for (const char *name : kRegistryPathNames)
      QCOMPARE(registry::ReadString(QString::fromLatin1(name)), programDir);
    QCOMPARE(Path_Project_Save, programDir);
  }

  // The state without a project. The names are object names, and "&" in a caption marks the access
  // key. The four rows with `enabled` false are the commands that need an open project.
  void menuItems_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("conversion") << "Sequential_Change_Save"
                                << "Sequeintialフィイルの変換保存(&S)"
                                << "Ctrl+Shift+S" << true;
    QTest::newRow("exit") << "Exit1"
                          << "終了(&X)"
                          << "" << true;
    QTest::newRow("new") << "NewProject1"
                         << "新規作成 (&N)"
                         << "Ctrl+N" << true;
    QTest::newRow("open") << "OpenProject1"
                          << "開く(&O)"
                          << "Ctrl+O" << true;
    QTest::newRow("save") << "SaveProject1"
                          << "上書き保存(&S)"
                          << "Ctrl+S" << false;
    QTest::newRow("save as") << "SaveAsProject1"
                             << "名前を付けて保存(&A)"
                             << "Ctrl+A" << false;
    QTest::newRow("files") << "FileAddDelete1"
                           << "ファイルの削除と追加(&F)"
                           << "" << false;
    QTest::newRow("close") << "CloseProject1"
                           << "閉じる(&C)"
                           << "" << false;
    QTest::newRow("cascade") << "Cascade1"
                             << "重ねて表示(&C)"
                             << "" << true;
    QTest::newRow("tile h") << "TileHorizontal1"
                            << "上下に並べて表示(&T)"
                            << "" << true;
    QTest::newRow("tile v") << "TileVertical1"
                            << "左右に並べて表示(&V)"
                            << "" << true;
    QTest::newRow("icons") << "ArrangeIcons1"
                           << "アイコンの整列(&A)"
                           << "" << true;
    QTest::newRow("contents") << "HelpContents1"
                              << "目次(&I)"
                              << "F1" << true;
    QTest::newRow("search") << "HelpSearch1"
                            << "ﾄﾋﾟｯｸの検索(&H)"
                            << "" << true;
    QTest::newRow("about") << "About1"
                           << "ﾊﾞｰｼﾞｮﾝ情報(&A)"
                           << "" << true;
  }
  void menuItems() {
    QFETCH(QString, name);
    QAction *item = menuItem(name);
    QVERIFY(item);
    // QTEST compares with the named column of the current row, so these columns need no QFETCH of
    // their own.
    QTEST(item->text(), "caption");
    // toString() gives the portable form, such as "Ctrl+Shift+S", whatever the language of the
    // system. An action without a shortcut gives an empty string, as the rows expect.
    QTEST(item->shortcut().toString(), "shortcut");
    QTEST(item->isEnabled(), "enabled");
  }

  void menuBarOrder() {
    QStringList titles;
    // Hidden actions stay in the menu bar's list, so they have to be filtered out to get what the
    // user sees.
    for (QAction *a : form_->menuBar()->actions())
      if (a->isVisible()) titles << a->text();
    QCOMPARE(titles,
             QStringList({"ファイル(&F)", "プロジェクト(&P)", "ウインドウ(&W)", "ヘルプ(&H)"}));
    // The window menu waits for the first plot window.
    QVERIFY(!form_->Window1->isEnabled());
  }

  // `caption` is empty for buttons that show an icon. `enabled` is again the state without a
  // project, and `shown` is false for the conversion button alone.
  void speedButtons_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("shown");
    QTest::newRow("new") << "NewProjectSB"
                         << "ﾌﾟﾛｼﾞｪｸﾄ新規作成"
                         << "" << true << true;
    QTest::newRow("open") << "OpenProjectSB"
                          << "ﾌﾟﾛｼﾞｪｸﾄ開く"
                          << "" << true << true;
    QTest::newRow("seq") << "OpenSequentialSB"
                         << "Sequential変換保存"
                         << "" << true << true;
    QTest::newRow("save") << "SaveOvewriteSB"
                          << "ﾌﾟﾛｼﾞｪｸﾄの保存"
                          << "" << false << true;
    QTest::newRow("print") << "PrintSB"
                           << "印刷"
                           << "" << false << true;
    QTest::newRow("up") << "MagniUpSB"
                        << "20%拡大"
                        << "" << false << true;
    QTest::newRow("down") << "MagniDownSB"
                          << "20%縮小"
                          << "" << false << true;
    QTest::newRow("whole") << "WholeShowSB"
                           << "全体表示(1倍)"
                           << "全" << false << true;
    QTest::newRow("help") << "HelpSB"
                          << "ヘルプ"
                          << "" << true << true;
    QTest::newRow("follow") << "FollowSB"
                            << "ファイル追尾モード"
                            << "追尾" << false << true;
    QTest::newRow("convert") << "Sq_StartSB"
                             << "シーケンシャルファイルの変換保存"
                             << "変換保存ダイアログ(&H)" << false << false;
  }
  void speedButtons() {
    QFETCH(QString, name);
    auto *button = form_->findChild<QToolButton *>(name);
    QVERIFY(button);
    QTEST(button->toolTip(), "hint");
    QTEST(button->text(), "caption");
    QTEST(button->isEnabled(), "enabled");
    QTEST(button->isVisible(), "shown");
    QCOMPARE(button->height(), 35);
    // A button without a caption would be blank if its picture were missing. Buttons with a text,
    // such as "全", are accepted without an icon.
    if (QTest::currentDataTag() != QByteArray("convert") && button->text().isEmpty())
      QVERIFY(!button->icon().isNull());
  }

  void sliders_data() {
    QTest::addColumn<QString>("bar");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QList<int>>("props");  // min, max, start, line, page, tick
    QTest::addColumn<QString>("caption");
    // Magnification is kept in percent: the slider runs from 100 to 800, and its edit shows the
    // factor, so 150 appears as 1.5.
    QTest::newRow("magni") << "MagnificationBar"
                           << "MagniNumber"
                           << "Magnification" << QList<int>{100, 800, 100, 10, 25, 25}
                           << "拡大率(&M)：";
    QTest::newRow("lines") << "ScalarLineNumberBar"
                           << "LineNumber"
                           << "ScalarLineNumber" << QList<int>{1, 100, 30, 1, 10, 5}
                           << "描画本数(&N)：";
    QTest::newRow("band") << "SBDividedNumberBar"
                          << "SBDividedNumber"
                          << "SBDivided" << QList<int>{10, 255, 10, 5, 10, 10}
                          << "ベタ分割数(&B)：";
    QTest::newRow("xgrid") << "XGridStepBar"
                           << "XGridStepNumber"
                           << "XGridStep" << QList<int>{1, 20, 1, 1, 3, 1} << "XGridStep(X)：";
    QTest::newRow("ygrid") << "YGridStepBar"
                           << "YGridStepNumber"
                           << "YGridStep" << QList<int>{1, 20, 1, 1, 3, 1} << "YGridStep(&Y)：";
    QTest::newRow("xdot") << "XStepBar"
                          << "XStepNumber"
                          << "XStep" << QList<int>{1, 40, 1, 1, 3, 2} << "XDotStep(X)：";
    QTest::newRow("ydot") << "YStepBar"
                          << "YStepNumber"
                          << "YStep" << QList<int>{1, 40, 1, 1, 3, 2} << "YDotStep(Y)：";
    QTest::newRow("length") << "VectorLengthBar"
                            << "Length"
                            << "VectorLength" << QList<int>{1, 100, 5, 1, 5, 5}
                            << "矢線の長さ(&L)：";
  }
  void sliders() {
    QFETCH(QString, bar);
    QFETCH(QString, edit);
    QFETCH(QString, label);
    QFETCH(QList<int>, props);
    QFETCH(QString, caption);
    auto *slider = form_->findChild<TTrackBarEx *>(bar);
    QVERIFY(slider);
    // The six values are compared as one list in the order of the `props` column, so a wrong
    // range, start or step fails here together.
    QCOMPARE(QList<int>({slider->minimum(), slider->maximum(), slider->value(),
                         slider->singleStep(), slider->pageStep(), slider->tickInterval()}),
             props);
    QCOMPARE(slider->tickPosition(), QSlider::TicksBelow);
    QCOMPARE(slider->width(), 140);
    // The caption beside a slider is a plain label or a button that can be clicked, so it is
    // looked up as a QWidget and its text read through the class that fits. A row in the data
    // table must name one of these two kinds.
    QWidget *captionWidget = form_->findChild<QWidget *>(label);
    QVERIFY(captionWidget);
    const QString text = qobject_cast<QLabel *>(captionWidget)
                             ? qobject_cast<QLabel *>(captionWidget)->text()
                             : qobject_cast<QPushButton *>(captionWidget)->text();
    QCOMPARE(text, caption);
    QVERIFY(form_->findChild<QLineEdit *>(edit));
    // At start only the magnification group is shown, and it is disabled.
    const bool magnification = bar == "MagnificationBar";
    QCOMPARE(slider->isVisible(), magnification);
    QCOMPARE(captionWidget->isVisible(), magnification);
    if (magnification) QVERIFY(!slider->isEnabled() && !captionWidget->isEnabled());
  }

  void statusBarAndMemos() {
    QLineEdit *edits[] = {form_->Edit1, form_->Edit2, form_->Edit3, form_->Edit4,
                          form_->Edit5, form_->Edit6, form_->Edit7, form_->KBMode_Edit};
    for (QLineEdit *e : edits) QVERIFY(e->isReadOnly() && e->isVisible());
    QCOMPARE(form_->KBMode_Edit->text(), QStringLiteral("KB範囲選択可"));
    QCOMPARE(form_->ProgressBar1->minimum(), 0);
    QCOMPARE(form_->ProgressBar1->maximum(), 100);
    for (QPlainTextEdit *m : {form_->Memo1, form_->Memo2, form_->Memo3}) QVERIFY(!m->isVisible());
    QVERIFY(!form_->Follow_Info_Edit->isVisible() && !form_->Follow_Time_Edit->isVisible());
    // The heights and widths from here on are fixed design values in pixels. A deliberate change
    // of the layout has to be made here as well.
    QCOMPARE(form_->GridListBox->height(), 20);
    QCOMPARE(form_->VectorListBox->height(), 35);
    QCOMPARE(form_->ScalarListBox->height(), 50);
    QCOMPARE(form_->RightStatusBar->width(), 153);
    QCOMPARE(form_->ToolBar->height(), 50);
    QCOMPARE(form_->BottomStatusBar->height(), 30);
  }

  void progressBarKeepsToTheRightEdge_data() {
    QTest::addColumn<int>("width");
    QTest::newRow("narrow") << 700;
    QTest::newRow("wide") << 1100;
  }
  void progressBarKeepsToTheRightEdge() {
    QFETCH(int, width);
    form_->resize(width, 600);
    // The resize has to be handled before the bar's new place can be read.
    QCoreApplication::processEvents();
    const QRect bar = form_->ProgressBar1->geometry();
    // The margin is measured against the width the window really got, which may differ from the
    // one asked for. At 700 the bar ends at 685, at 1100 it ends at 1085.
    QCOMPARE(bar.x() + bar.width(), form_->width() - 15);
  }

  // A drawing's notice is shown whole over the start of the readout, and goes when the
  // readout shows something else; the same readout again leaves it.
  void drawingNoticeStandsUntilTheReadoutChanges() {
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_));
    // The readout is set before the notice, so that the same text further down counts as unchanged
    // and leaves the notice alone.
    Host().setStatusText(1, QStringLiteral(" i=1"));
    Host().setStatusText(kStatusNoticeEdit, QStringLiteral("速度がすべて0です"));
    QLineEdit *notice = form_->DrawingNotice_Edit;
    QVERIFY(notice->isVisible());
    QCOMPARE(notice->geometry().topLeft(), form_->Edit1->geometry().topLeft());
    // The edit is made as wide as its own text needs, so the notice is not cut off where it lies
    // over the readout.
    QCOMPARE(notice->width(), LineEditWidthFor(*notice, notice->text()));
    Host().setStatusText(1, QStringLiteral(" i=1"));
    QCOMPARE(Host().statusText(kStatusNoticeEdit), QStringLiteral("速度がすべて0です"));
    Host().setStatusText(1, QStringLiteral(" i=2"));
    QVERIFY(!notice->isVisible());
    // Once the notice is gone its text is empty too, so asking for it tells whether one is still
    // standing.
    QCOMPARE(Host().statusText(kStatusNoticeEdit), QString());
  }

  void japaneseTextsUseTheGothicFont() {
    // QFontInfo reports the font that was really picked and not the one asked for. The check
    // therefore needs IPAPGothic installed as well as the substitutions registered in
    // initTestCase().
    const QFontInfo info(form_->GridLabel->font());
    QCOMPARE(info.family(), QStringLiteral("IPAPGothic"));
    QCOMPARE(form_->font().pixelSize(), 14);
  }

  // A run of steps reaches the bar at most once every 50 ms (each value set works out the
  // bar's text); the reset to 0 always reaches it, and so does a step after a pause.
  void progressStepsReachTheBarAtMostEvery50ms() {
    int valuesSet = 0;
    // valueChanged comes when the bar's value really changes, so the count is of values that got
    // through and not of calls to setProgress().
    connect(form_->ProgressBar1, &QProgressBar::valueChanged, form_, [&valuesSet] { ++valuesSet; });
    QElapsedTimer run;
    run.start();
    Host().setProgress(0, 1000);
    for (int step = 1; step <= 1000; ++step) Host().setProgress(step, 1000);
    const qint64 elapsed = run.elapsed();
    // The limit grows with the time the loop took, so a slow machine does not fail: 30 ms allow 2
    // values, 120 ms allow 2 + 2 = 4. Without the throttle there would be close to 1000.
    QVERIFY2(valuesSet <= 2 + elapsed / 50,
             qPrintable(QStringLiteral("%1 values in %2 ms").arg(valuesSet).arg(elapsed)));
    // This reset follows directly on the run of steps, well within the 50 ms, and must get through
    // all the same.
    Host().setProgress(0, 1000);
    QCOMPARE(form_->ProgressBar1->value(), 0);
    // 60 ms is longer than the 50 ms interval, so the next step is let through at once.
    QTest::qWait(60);
    Host().setProgress(700, 1000);
    QCOMPARE(form_->ProgressBar1->value(), 700);
    Host().setProgress(0, 1000);
    QCOMPARE(form_->ProgressBar1->value(), 0);
  }

  void hostRoutesToTheControls() {
    Host().setProgress(30, 60);
    QCOMPARE(form_->ProgressBar1->maximum(), 60);
    QCOMPARE(form_->ProgressBar1->value(), 30);
    Host().setProgress(0, 60);
    Host().appendMemo(Memo::Memo2, "a");
    Host().appendMemo(Memo::Memo2, "b");
    QCOMPARE(Host().memoLines(Memo::Memo2), QStringList({"a", "b"}));
    // A memo widget shows its lines once it is shown.
    form_->Memo2->show();
    QCOMPARE(form_->Memo2->toPlainText(), QStringLiteral("a\nb"));
    form_->Memo2->hide();
    Host().clearMemo(Memo::Memo2);
    QCOMPARE(Host().memoLines(Memo::Memo2), QStringList());
    Host().setStatusText(3, "grid_x=1");
    QCOMPARE(form_->Edit3->text(), QStringLiteral("grid_x=1"));
    // The arguments are the lowest and highest x position, then the same for y.
    Host().setPositionBarRanges(1, 3, 2, 9);
    QCOMPARE(form_->XPosBar->minimum(), 1);
    QCOMPARE(form_->XPosBar->maximum(), 3);
    QCOMPARE(form_->YPosBar->minimum(), 2);
    QCOMPARE(form_->YPosBar->maximum(), 9);
    // Setting a slider through the host also has to bring its edit up to date, as a drag by the
    // user would.
    Host().setTrackBarPosition(TrackBar::VectorLength, 40);
    QCOMPARE(Host().trackBarPosition(TrackBar::VectorLength), 40);
    QCOMPARE(form_->Length->text(), QStringLiteral("40"));
    // The host takes the percentage; the slider keeps 150 and the edit shows 150 / 100 = 1.5.
    Host().showMagnification(150);
    QCOMPARE(form_->MagnificationBar->value(), 150);
    QCOMPARE(form_->MagniNumber->text(), QStringLiteral("1.5"));
    Host().resetMainCaption();
    QCOMPARE(form_->windowTitle(), kNoProject);
  }

  // ---- project commands ------------------------------------------------------------------

  void openProjectThroughTheMenu() {
    MessageRecorder messages;
    // The open dialog starts in this folder, which is checked below through the recorded start
    // folder.
    Path_Project_Save = file("calc/");
    // Has to stand before trigger(), which returns only when the dialog has been closed.
    DialogAnswers dialogs({project_});
    form_->OpenProject1->trigger();
    QCOMPARE(dialogs.remaining(), 0);
    QCOMPARE(dialogs.folders, QStringList({QDir(file("calc")).absolutePath()}));
    QVERIFY2(messages.empty(), qPrintable(messages.texts().join('\n')));
    QCOMPARE(ProjectFileName, project_);
    QCOMPARE(form_->windowTitle(), QStringLiteral("NAMI - ") + project_);
    // Opening a project remembers its folder, with the separator at the end.
    QCOMPARE(registry::ReadString("Path_Project_Save"), file("calc/"));
    QCOMPARE(listItems(form_->GridListBox), QStringList({"TINY.GRD"}));
    QCOMPARE(listItems(form_->VectorListBox), QStringList({"TINY.V"}));
    QCOMPARE(listItems(form_->ScalarListBox), QStringList({"TINY.P"}));
    // The names written on Windows were found beside the project file.
    QCOMPARE(Grid_File_Name, grid_);
    // The file name tables count from 1, as the numbers in the keys of the project file do.
    QCOMPARE(Vector_File_Name[1], vector_);
    // The last i index of the fixture grid, whose indices run from 0 to 2.
    QCOMPARE(file_i_last, 2);
    for (QAction *a :
         {form_->SaveProject1, form_->SaveAsProject1, form_->FileAddDelete1, form_->CloseProject1})
      QVERIFY(a->isEnabled());
    QVERIFY(!form_->Sq_StartSB->isEnabled() && !form_->Sq_StartSB->isVisible());
    QVERIFY(!project_modified);
  }

  void openCancelledChangesNothing() {
    loadProject();
    // One empty answer: the dialog is expected to come and is then cancelled.
    DialogAnswers dialogs({QString()});
    form_->OpenProjectSB->click();
    QCOMPARE(dialogs.remaining(), 0);
    QCOMPARE(ProjectFileName, project_);
    QCOMPARE(listItems(form_->VectorListBox), QStringList({"TINY.V"}));
  }

  // A FIFO or a file far too large for a project is refused with the cannot-read message
  // before anything is closed; the FIFO is never opened for reading, so nothing waits.
  void openRefusesWhatIsNoProjectFile_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("FIFO") << "PIPE.NMI";
    QTest::newRow("over 16 MB") << "HUGE.NMI";
  }
  void openRefusesWhatIsNoProjectFile() {
    QFETCH(QString, name);
    loadProject();
    const QString path = file("calc/" + name);
    // mkfifo fails if the name is already taken, so anything left over is removed first.
    QFile::remove(path);
    if (name == "PIPE.NMI") {
      QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else {
      writeFile(path, "[FileName]\r\n");
      // One byte over 16 MB: 16 * 1024 * 1024 + 1 = 16777217. The file begins like a project, so
      // its size is what has to get it refused.
      QVERIFY(QFile(path).resize(16 * 1024 * 1024 + 1));
    }
    MessageRecorder messages;
    DialogAnswers dialogs({path});
    form_->OpenProject1->trigger();
    // Removed before the checks, because a failed check returns at once and would leave the FIFO
    // or the large file in the shared folder.
    QFile::remove(path);
    QCOMPARE(dialogs.remaining(), 0);
    QCOMPARE(messages.texts().size(), 1);
    // Just the beginning is compared: the reason for the refusal follows after the line break and
    // differs between the two rows.
    QVERIFY2(messages.texts()[0].startsWith(
                 QStringLiteral("プロジェクトファイル %1 を読み込めません。\n").arg(path)),
             qPrintable(messages.texts()[0]));
    QCOMPARE(messages.messages()[0].icon, MessageIcon::Error);
    // The project loaded before is still open, name and lists alike, because the refusal comes
    // before anything is closed.
    QCOMPARE(ProjectFileName, project_);
    QCOMPARE(listItems(form_->VectorListBox), QStringList({"TINY.V"}));
  }

  void saveWritesTheProjectFile() {
    // Saving rewrites the file, so the test works on a copy and the shared project stays as it was
    // written.
    const QString copy = file("calc/COPY.NMI");
    QFile::remove(copy);
    QVERIFY(QFile::copy(project_, copy));
    ProjectFileName = copy;
    LoadProject();
    project_modified = true;
    form_->SaveProject1->trigger();
    QVERIFY(!project_modified);
    // The saved file holds the paths found at loading: C:\CALC\TINY.GRD went in, the full path in
    // the temporary folder comes out. With the empty slots 2 to 10 of both kinds the file has 31
    // lines.
    QStringList expected = {"[FileType]",
                            "Grid_File_Type=*.GRD",
                            "Vector_File_Type=*.V",
                            "Scalar_File_Type=*.P",
                            "",
                            "[FileNumber]",
                            "Vector_File_Number=1",
                            "Scalar_File_Number=1",
                            "",
                            "[FileName]",
                            "Grid_File_Name=" + grid_,
                            "Vector_File_Name_1=" + vector_};
    for (int k = 2; k <= 10; ++k) expected << QStringLiteral("Vector_File_Name_%1=").arg(k);
    expected << "Scalar_File_Name_1=" + scalar_;
    for (int k = 2; k <= 10; ++k) expected << QStringLiteral("Scalar_File_Name_%1=").arg(k);
    QCOMPARE(fileLines(copy), expected);
  }

  void saveAsAsksBeforeOverwriting() {
    loadProject();
    const QString target = file("calc/OTHER.NMI");
    writeFile(target, "old");
    Path_Project_Save = file("calc/");
    MessageRecorder messages;
    // The prepared answers are used in the order they are given here.
    messages.answerNext(MessageResult::No);   // not over OTHER.NMI: the dialog comes back
    messages.answerNext(MessageResult::Yes);  // then yes
    // The target is given twice, because the refused overwrite brings the file dialog back and it
    // needs an answer again.
    DialogAnswers dialogs({target, target});
    form_->SaveAsProject1->trigger();
    QCOMPARE(dialogs.remaining(), 0);
    QCOMPARE(dialogs.titles.value(0), QStringLiteral("プロジェクト - 名前を付けて保存"));
    QCOMPARE(messages.texts(), QStringList({target + " は既に存在します。\n上書きしますか?",
                                            target + " は既に存在します。\n上書きしますか?"}));
    QCOMPARE(ProjectFileName, target);
    // Saved over: the file's own lines stay and the project's sections follow them.
    QCOMPARE(fileLines(target).mid(0, 3), QStringList({"old", "", "[FileType]"}));
    // The caption stays the loaded project's.
    QCOMPARE(form_->windowTitle(), QStringLiteral("NAMI - ") + project_);
  }

  void saveOfAnUntitledProjectGoesThroughSaveAs() {
    loadProject();
    // The placeholder name marks a project that has no file yet; with it Save has to ask for a
    // name.
    ProjectFileName = kUntitledProjectName;
    const QString target = file("calc/NEW.NMI");
    // With no file of that name there is no overwrite question, so the file dialog is the only one
    // to answer.
    QFile::remove(target);
    DialogAnswers dialogs({target});
    form_->SaveProject1->trigger();
    QCOMPARE(dialogs.titles, QStringList({"プロジェクト - 名前を付けて保存"}));
    QCOMPARE(ProjectFileName, target);
    QVERIFY(QFileInfo::exists(target));
    QCOMPARE(Path_Project_Save, file("calc/"));
  }

  void aProjectThatCannotBeWrittenIsReported() {
    loadProject();
    const QString folderInTheWay = file("calc/BLOCKED.NMI");
    // A folder under the project's own name makes the write fail for any user. Taking away write
    // permission would not stop a run as root.
    QDir().mkpath(folderInTheWay);
    ProjectFileName = folderInTheWay;
    project_modified = true;
    MessageRecorder messages;
    form_->SaveProject1->trigger();
    QCOMPARE(messages.messages().size(), size_t(1));
    QCOMPARE(messages.messages()[0].icon, MessageIcon::Error);
    QVERIFY(messages.texts()[0].startsWith("プロジェクトファイル " + folderInTheWay +
                                           " を保存できません。"));
    // The flag stays set after a failed save, so the save question still comes before the changes
    // could be lost.
    QVERIFY(project_modified);
  }

  // The save question before New, Open and closing the window. Yes with Save as cancelled
  // ends the command, so that the changes are not lost unasked.
  void saveQuestion_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("answer");        // MessageResult
    QTest::addColumn<bool>("saveAsGiven");  // for Yes on an untitled project
    QTest::addColumn<bool>("goesOn");
    // Three commands with four outcomes each give twelve rows. `saveAsGiven` has a meaning for Yes
    // alone, and `goesOn` is false for Cancel and for Yes with Save as cancelled.
    for (const char *command : {"new", "open", "close"}) {
      // The row names are joined as QByteArray, since two plain C strings cannot be added.
      const QByteArray c(command);
      QTest::newRow(c + " cancel") << command << int(MessageResult::Cancel) << false << false;
      QTest::newRow(c + " no") << command << int(MessageResult::No) << false << true;
      QTest::newRow(c + " yes, save as cancelled")
          << command << int(MessageResult::Yes) << false << false;
      QTest::newRow(c + " yes, saved") << command << int(MessageResult::Yes) << true << true;
    }
  }
  void saveQuestion() {
    QFETCH(QString, command);
    QFETCH(int, answer);
    QFETCH(bool, saveAsGiven);
    QFETCH(bool, goesOn);
    loadProject();
    // An untitled, changed project: it raises the question, and Yes then has to go through Save
    // as, where the row's file name or its cancel is given.
    ProjectFileName = kUntitledProjectName;
    project_modified = true;
    const QString saved = file("calc/SAVED.NMI");
    QFile::remove(saved);
    MessageRecorder messages;
    messages.answerNext(MessageResult(answer));
    QStringList answers;
    // The answers must match exactly the dialogs this row brings up, or remaining() is not 0 at
    // the end. For "open yes, saved" these are two: the path for Save as, then an empty string for
    // the open dialog.
    if (answer == int(MessageResult::Yes)) answers << (saveAsGiven ? saved : QString());
    if (command == "open" && goesOn) answers << QString();  // then cancel the open dialog
    QList<DialogAnswers::ProjectStep> steps;
    // If New goes on it shows the project dialog, which is cancelled here. If it stops, no step is
    // queued and the dialog would be recorded as unexpected.
    if (command == "new" && goesOn) steps << [](TProject_Dialog *d) { d->reject(); };
    DialogAnswers dialogs(answers, steps);
    bool closed = false;
    if (command == "new") {
      form_->NewProject1->trigger();
    } else if (command == "open") {
      form_->OpenProject1->trigger();
    } else {
      // close() returns false when the window refuses the close event, as it must after Cancel.
      closed = form_->close();
    }
    QCOMPARE(dialogs.remaining(), 0);
    QCOMPARE(messages.messages().size(), size_t(1));
    QCOMPARE(messages.messages()[0].icon, MessageIcon::Warning);
    QCOMPARE(messages.messages()[0].buttons, MessageButtons::YesNoCancel);
    QCOMPARE(messages.texts()[0], QStringLiteral("プロジェクト (無題).NMI を保存しますか?"));
    // The file is there in the "yes, saved" rows and in no others: neither No nor a cancelled Save
    // as may write anything.
    QCOMPARE(QFileInfo::exists(saved), saveAsGiven);
    if (command == "new") {
      // New closes the project and starts an untitled one; stopped, the project stays.
      QCOMPARE(form_->VectorListBox->count(), goesOn ? 0 : 1);
    } else if (command == "open") {
      QCOMPARE(form_->VectorListBox->count(), 1);  // the open dialog was cancelled anyway
    } else {
      QCOMPARE(closed, goesOn);
      QCOMPARE(form_->isVisible(), !goesOn);
    }
  }

  // New project: the project dialog builds the list; OK shows it in the frame's lists and
  // opens the project's commands; the untitled project is then saved through Save as.
  void newProjectThroughTheDialog() {
    Path_Project_Load = file("calc/");
    Path_Project_Save = file("calc/");
    const QString saved = file("calc/BUILT.NMI");
    QFile::remove(saved);
    MessageRecorder messages;
    // The file answer is for the save at the end of the test; the step is for the project dialog,
    // which comes first.
    DialogAnswers dialogs({saved}, {[this](TProject_Dialog *d) {
                            addThroughDialog(d, grid_, ProjectFileKind::Grid);
                            addThroughDialog(d, scalar_, ProjectFileKind::Scalar);
                            QTest::mouseClick(d->OkButton, Qt::LeftButton);
                          }});
    QTest::mouseClick(form_->NewProjectSB, Qt::LeftButton);
    // The project dialog used its step, and the path for Save as is still waiting: 2 - 1 = 1.
    QCOMPARE(dialogs.remaining(), 1);
    QCOMPARE(dialogs.titles, QStringList({"ファイルの追加と削除 - プロジェクト[(無題).NMI]"}));
    QVERIFY2(messages.empty(), qPrintable(messages.texts().join('\n')));
    QCOMPARE(ProjectFileName, kUntitledProjectName);
    QVERIFY(project_modified);
    QCOMPARE(form_->windowTitle(), kNoProject);  // New leaves the caption as Close left it
    QCOMPARE(listItems(form_->GridListBox), QStringList({"TINY.GRD"}));
    QCOMPARE(listItems(form_->ScalarListBox), QStringList({"TINY.P"}));
    QCOMPARE(form_->VectorListBox->count(), 0);
    QVERIFY(form_->SaveProject1->isEnabled() && form_->CloseProject1->isEnabled());
    // The tables count from 1 while the grid's indices start at 0, so [3][3] holds the node i = 2,
    // j = 2, whose x is 2.
    QCOMPARE(grid_x[3][3], 2.0);  // the grid was read

    form_->SaveProject1->trigger();
    QCOMPARE(dialogs.remaining(), 0);
    QCOMPARE(ProjectFileName, saved);
    QVERIFY(!project_modified);
    const QStringList lines = fileLines(saved);
    // A new project starts with the wider default pattern, not with the "*.GRD" of the fixture
    // project.
    QCOMPARE(lines.value(1), QStringLiteral("Grid_File_Type=*.DAT;*.D;*.GRD"));
    QCOMPARE(lines.value(6), QStringLiteral("Vector_File_Number=0"));
    QCOMPARE(lines.value(7), QStringLiteral("Scalar_File_Number=1"));
    QCOMPARE(lines.value(10), "Grid_File_Name=" + grid_);
    // Index 21 follows from the layout: ten lines up to and including [FileName], the grid at 10,
    // the ten vector slots at 11 to 20, then the first scalar slot.
    QCOMPARE(lines.value(21), "Scalar_File_Name_1=" + scalar_);
    QCOMPARE(lines.size(), 31);
  }

  // File add/delete: Cancel puts the list back as it was, in the dialog and the frame.
  void fileAddDeleteCancelled() {
    loadProject();
    // A row is really deleted in the dialog before Cancel, so the checks below would find a file
    // missing if the list were not put back.
    DialogAnswers dialogs({}, {[](TProject_Dialog *d) {
                            d->ProjectFileList->setCurrentRow(1);
                            QTest::mouseClick(d->DeleteButton, Qt::LeftButton);
                            QTest::mouseClick(d->CancelButton, Qt::LeftButton);
                          }});
    form_->FileAddDelete1->trigger();
    QCOMPARE(dialogs.remaining(), 0);
    QCOMPARE(Vector_File_Number, 1);
    QCOMPARE(listItems(form_->GridListBox), QStringList({"TINY.GRD"}));
    QCOMPARE(listItems(form_->VectorListBox), QStringList({"TINY.V"}));
    QCOMPARE(listItems(form_->ScalarListBox), QStringList({"TINY.P"}));
    QVERIFY(!project_modified);
  }

  void noQuestionWithoutChanges() {
    loadProject();
    MessageRecorder messages;
    QVERIFY(form_->close());
    QVERIFY(messages.empty());
  }

  void closeProject() {
    loadProject();
    // A plot window is opened so that closing the project has something to close besides the
    // lists.
    OpenGridWindow(Grid_File_Name);
    QCOMPARE(form_->MdiArea->subWindowList().size(), 1);
    form_->CloseProject1->trigger();
    // Pending deletes are carried out before the windows are counted.
    flushDeletes();
    QCOMPARE(form_->MdiArea->subWindowList().size(), 0);
    QCOMPARE(info_number_max, 0);
    QCOMPARE(form_->windowTitle(), kNoProject);
    QCOMPARE(ProjectFileName, QString());
    QCOMPARE(form_->GridListBox->count(), 0);
    QCOMPARE(form_->VectorListBox->count(), 0);
    QCOMPARE(form_->ScalarListBox->count(), 0);
    QVERIFY(!form_->SaveProject1->isEnabled() && !form_->CloseProject1->isEnabled());
    QVERIFY(!form_->MagnificationBar->isEnabled());
    // With the grid loaded, [2][2] holds the node i = 1, whose x is 1, so 0 shows that the table
    // was cleared.
    QCOMPARE(grid_x[2][2], 0.0);
    // The save button stays enabled after the close, but with no project it saves nothing.
    MessageRecorder messages;
    QVERIFY(form_->SaveOvewriteSB->isEnabled());
    form_->SaveOvewriteSB->click();
    QVERIFY(messages.empty());
  }

  void commandLineProjectLoadsWhenShown() {
    // The window made by init() has already been shown with an empty command line, so a new one is
    // built after the parameters are set.
    delete form_;
    ResetAllTables();
    // A path with a blank, split into two parameters, relative to the start folder.
    const QString spaced = file("with blank/MY CALC.NMI");
    // The project declares no scalar file, so only the grid and the vector file are copied beside
    // it.
    writeProject(spaced, 1, 0);
    for (const QString &name : {QStringLiteral("TINY.GRD"), QStringLiteral("TINY.V")})
      QFile::copy(file("calc/" + name), file("with blank/" + name));
    // The three parameters have to be joined with blanks again, giving "with blank/MY CALC.NMI",
    // and then taken relative to the folder in the second argument.
    SetCommandLine({"with", "blank/MY", "CALC.NMI"}, dir_.path());
    form_ = new TNami_Main_Form;
    // Building the window does not load the project yet; this check stands before show() to pin
    // that down.
    QCOMPARE(form_->windowTitle(), QStringLiteral("Nami_Main_Form"));
    form_->show();
    // Loading happens some time after show(), from the event loop, so the test waits for it.
    QTRY_COMPARE(ProjectFileName, spaced);
    QCOMPARE(form_->windowTitle(), QStringLiteral("NAMI - ") + spaced);
    QCOMPARE(listItems(form_->VectorListBox), QStringList({"TINY.V"}));
  }

  // A FIFO, a device or a folder named on the command line as the project is refused at start
  // with the message the open dialog gives for it; nothing waits on the FIFO.
  void commandLineRefusesWhatIsNoProjectFile_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("FIFO") << "PIPE.NMI";
    QTest::newRow("device") << "DEVICE.NMI";
    QTest::newRow("folder") << "FOLDER.NMI";
  }
  void commandLineRefusesWhatIsNoProjectFile() {
    QFETCH(QString, name);
    delete form_;
    ResetAllTables();
    QDir(dir_.path()).mkpath("start");
    const QString path = file("start/" + name);
    if (name == "PIPE.NMI")
      QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (name == "DEVICE.NMI")
      QVERIFY(QFile::link(QStringLiteral("/dev/null"), path));  // the link, in our folder
    else
      QVERIFY(QDir().mkpath(path));
    SetCommandLine({"start/" + name}, dir_.path());
    // The recorder has to be in place before the window is shown, because the message comes while
    // the window starts up.
    MessageRecorder messages;
    form_ = new TNami_Main_Form;
    form_->show();
    // As with a good project, the command line is dealt with after show(), so the message is
    // waited for.
    QTRY_COMPARE(messages.texts().size(), 1);
    QCOMPARE(
        messages.texts()[0],
        QStringLiteral("プロジェクトファイル %1 を読み込めません。\nNot a regular file").arg(path));
    QCOMPARE(messages.messages()[0].icon, MessageIcon::Error);
    QCOMPARE(ProjectFileName, QString());
    QCOMPARE(form_->windowTitle(), QStringLiteral("Nami_Main_Form"));
    SetCommandLine({}, {});
  }

  void sequentialCommandClosesTheProject() {
    loadProject();
    // The series selection is neither a file dialog nor the project dialog, so it is announced as
    // one other dialog to cancel.
    DialogAnswers dialogs({}, {}, 1);
    form_->Sequential_Change_Save->trigger();
    QCOMPARE(dialogs.titles, QStringList({"連番ファイルの選択"}));
    // The selection was cancelled, yet the project is closed and the caption is that of the
    // conversion: both happen whatever the dialog's outcome.
    QCOMPARE(form_->windowTitle(), QStringLiteral("NAMI - シーケンシャルファイルの変換保存"));
    QCOMPARE(form_->VectorListBox->count(), 0);
    // The patterns are back at those of a new project, no longer the "*.GRD" and "*.P" read from
    // the fixture.
    QCOMPARE(Grid_File_Type, kNewGridFileType);
    QCOMPARE(Scalar_File_Type, kNewScalarFileType);
  }

  // While a plot window is active its File menu stands in for the frame's: the conversion's
  // key still opens the series selection.
  void sequentialKeyWhileAPlotWindowIsActive() {
    loadProject();
    OpenGridWindow(Grid_File_Name);
    TNami_Sub_Form *plot = ActivePlotWindow();
    QVERIFY(plot);
    QVERIFY(!form_->File1->menuAction()->isVisible());
    form_->activateWindow();
    // Shortcuts work in the active window alone, so the key is not sent before the frame has
    // become active.
    QVERIFY(QTest::qWaitForWindowActive(form_));
    plot->setFocus();
    DialogAnswers dialogs({}, {}, 1);
    QTest::keyClick(plot, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(dialogs.titles, QStringList({"連番ファイルの選択"}));
  }

  void followButtonShowsTheSetupWindow() {
    loadProject();
    OpenGridWindow(Grid_File_Name);
    // Disabled at start, the button becomes usable once a plot window is open.
    QVERIFY(form_->FollowSB->isEnabled());
    DialogAnswers dialogs({}, {}, 1);
    QTest::mouseClick(form_->FollowSB, Qt::LeftButton);
    QCOMPARE(dialogs.titles, QStringList({"ファイル追尾モードの設定"}));
  }

  // ---- file lists ------------------------------------------------------------------------

  void listsOpenWindows_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<bool>("byEnter");
    QTest::addColumn<int>("fileType");
    // Two ways of opening for each of the three lists, so six rows.
    for (bool enter : {false, true}) {
      const QByteArray how = enter ? " enter" : " double click";
      QTest::newRow("grid" + how) << "GridListBox" << enter << int(FileType::Grid);
      QTest::newRow("vector" + how) << "VectorListBox" << enter << int(FileType::Vector);
      QTest::newRow("scalar" + how) << "ScalarListBox" << enter << int(FileType::Scalar);
    }
  }
  void listsOpenWindows() {
    QFETCH(QString, list);
    QFETCH(bool, byEnter);
    QFETCH(int, fileType);
    loadProject();
    auto *box = form_->findChild<QListWidget *>(list);
    // Enter acts on the current row, so one has to be chosen before the key is sent.
    box->setCurrentRow(0);
    if (byEnter) {
      box->setFocus();
      QTest::keyClick(box, Qt::Key_Return);
    } else {
      // visualItemRect() is given in the coordinates of the viewport, so the mouse events go to
      // the viewport and not to the list itself.
      const QRect r = box->visualItemRect(box->item(0));
      // A real double click begins with a single click, and the list gets the same sequence here.
      QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, r.center());
      QTest::mouseDClick(box->viewport(), Qt::LeftButton, {}, r.center());
    }
    QCOMPARE(form_->MdiArea->subWindowList().size(), 1);
    QCOMPARE(info_number_max, 1);
    QCOMPARE(int(ViewInfoTable[current_active_window].FileType), fileType);
    QVERIFY(form_->Window1->isEnabled());
    QVERIFY(form_->PrintSB->isEnabled() && form_->MagniUpSB->isEnabled());
    QVERIFY(form_->MagnificationBar->isEnabled());
  }

  // The plot window's menus take the frame's File menu place and sit between the Project
  // and the Window menus while it is active.
  void menusMergeWhileAPlotWindowIsActive() {
    loadProject();
    OpenVectorWindow(Vector_File_Name[1]);
    TNami_Sub_Form *plot = ActivePlotWindow();
    QVERIFY(plot);
    QList<QAction *> shown;
    for (QAction *a : form_->menuBar()->actions())
      if (a->isVisible()) shown << a;
    QCOMPARE(shown, QList<QAction *>({plot->fileMenu->menuAction(), form_->Project1->menuAction(),
                                      plot->editMenu->menuAction(), plot->viewMenu->menuAction(),
                                      plot->optionMenu->menuAction(), form_->Window1->menuAction(),
                                      form_->Help1->menuAction()}));
    CloseAllPlotWindows();
    // The closed window's menus have to be out of the menu bar before it is read again.
    flushDeletes();
    shown.clear();
    for (QAction *a : form_->menuBar()->actions())
      if (a->isVisible()) shown << a;
    QCOMPARE(shown, QList<QAction *>({form_->File1->menuAction(), form_->Project1->menuAction(),
                                      form_->Window1->menuAction(), form_->Help1->menuAction()}));
    QVERIFY(!form_->Window1->isEnabled());
  }

  void windowMenuListsAndTiles() {
    loadProject();
    OpenGridWindow(Grid_File_Name);
    OpenScalarWindow(Scalar_File_Name[1]);
    // The list of windows is brought up to date when the menu is about to open. Sending the signal
    // does that without a popup that would block the test.
    emit form_->Window1->aboutToShow();
    QStringList listed;
    for (QAction *a : form_->Window1->actions())
      if (a->isCheckable()) listed << a->text();
    QCOMPARE(listed, QStringList({"&1 " + grid_, "&2 " + scalar_}));
    form_->TileHorizontal1->trigger();
    // Creation order is asked for by name, so index 0 is the grid window and index 1 the scalar
    // window whatever is in front.
    const QList<QMdiSubWindow *> windows = form_->MdiArea->subWindowList(QMdiArea::CreationOrder);
    QCOMPARE(windows[0]->width(), windows[1]->width());
    QCOMPARE(windows[0]->x(), windows[1]->x());
    // "Horizontal" here puts the windows one below the other at equal width; "vertical" puts them
    // side by side at equal height.
    QVERIFY(windows[1]->y() >= windows[0]->y() + windows[0]->height());
    form_->TileVertical1->trigger();
    QCOMPARE(windows[0]->height(), windows[1]->height());
    QVERIFY(windows[1]->x() >= windows[0]->x() + windows[0]->width());
  }

  // A plot window takes its bitmap's size where the frame has room for it; a larger bitmap
  // leaves the window as it is, and it scrolls.
  void plotWindowFitsWhereThereIsRoom() {
    // The menu bar's height is added so that the room left for plot windows does not depend on the
    // font or style. It has to hold a 500 × 500 picture with its frame.
    form_->resize(920, 657 + form_->menuBar()->height());
    QCoreApplication::processEvents();
    loadProject();
    OpenGridWindow(Grid_File_Name);
    TNami_Sub_Form *plot = ActivePlotWindow();
    QMdiSubWindow *window = plot->subWindow();
    const QMargins frame = window->contentsMargins();
    const QSize border(frame.left() + frame.right(), frame.top() + frame.bottom());
    QCOMPARE(window->size() - border, QSize(500, 500));
    // A size unlike any the picture would ask for, so a window wrongly fitted to the bitmap would
    // be noticed.
    plot->setClientSize(300, 200);
    Host().showMagnification(250);
    // The redraw works from the table entry, so the value is set there as well as on the slider.
    // At 250 the 500 pixel picture becomes 500 * 2.5 = 1250.
    ViewInfoTable[current_active_window].magni = 250;
    RedrawActive();
    QCOMPARE(plot->Image1->picture().size(), QSize(1250, 1250));
    QCOMPARE(window->size() - border, QSize(300, 200));
  }

  // ---- slider groups ------------------------------------------------------------------------

  // A step slider writes the active window's entry and its edit while it moves; the redraw
  // waits for the release.
  void stepSliderAppliesOnRelease_data() {
    QTest::addColumn<QString>("bar");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<int>("value");
    QTest::newRow("x grid step") << "XGridStepBar"
                                 << "XGridStepNumber" << 3;
    QTest::newRow("length") << "VectorLengthBar"
                            << "Length" << 40;
  }
  void stepSliderAppliesOnRelease() {
    QFETCH(QString, bar);
    QFETCH(QString, edit);
    QFETCH(int, value);
    loadProject();
    OpenVectorWindow(Vector_File_Name[1]);
    TNami_Sub_Form *plot = ActivePlotWindow();
    auto *slider = form_->findChild<TTrackBarEx *>(bar);
    QVERIFY(slider->isVisible());
    QImage &picture = plot->Image1->picture();
    // The picture is filled with a colour that a drawing does not leave in the corner. As long as
    // pixel (0, 0) keeps it, nothing has been redrawn.
    picture.fill(qRgb(1, 2, 3));
    slider->setValue(value);  // as a drag would
    const ViewInfo &entry = ViewInfoTable[current_active_window];
    QCOMPARE(bar == "XGridStepBar" ? entry.x_grid_step : entry.length, value);
    QCOMPARE(form_->findChild<QLineEdit *>(edit)->text(), QString::number(value));
    QCOMPARE(picture.pixel(0, 0), qRgb(1, 2, 3));
    // A release without a press before it is enough, since the slider's release is what starts the
    // redraw.
    QTest::mouseRelease(slider, Qt::LeftButton);
    QVERIFY(plot->Image1->picture().pixel(0, 0) != qRgb(1, 2, 3));
  }

  void enterKeyUpRedrawsAStepSlider() {
    loadProject();
    OpenVectorWindow(Vector_File_Name[1]);
    TNami_Sub_Form *plot = ActivePlotWindow();
    plot->Image1->picture().fill(qRgb(1, 2, 3));
    form_->YGridStepBar->setValue(2);
    // Releasing some other key must not redraw; Home is tried first, while the marker colour is
    // still there.
    QTest::keyRelease(form_->YGridStepBar, Qt::Key_Home);
    QCOMPARE(plot->Image1->picture().pixel(0, 0), qRgb(1, 2, 3));
    QTest::keyRelease(form_->YGridStepBar, Qt::Key_Return);
    QVERIFY(plot->Image1->picture().pixel(0, 0) != qRgb(1, 2, 3));
  }

  // Moving the magnification changes nothing until the button, showing "再描画", is clicked.
  void magnificationWaitsForItsButton() {
    loadProject();
    OpenGridWindow(Grid_File_Name);
    ViewInfo &entry = ViewInfoTable[current_active_window];
    QCOMPARE(entry.magni, 100);
    form_->MagnificationBar->setValue(250);
    QCOMPARE(form_->Magnification->text(), QStringLiteral("再描画"));
    QCOMPARE(form_->MagniNumber->text(), QStringLiteral("2.5"));
    QCOMPARE(entry.magni, 100);
    QTest::mouseClick(form_->Magnification, Qt::LeftButton);
    QCOMPARE(entry.magni, 250);
    // After the click both buttons get a short caption without "&" and colon, so it differs from
    // the design caption checked in sliders().
    QCOMPARE(form_->Magnification->text(), QStringLiteral("拡大率(M)"));
    QCOMPARE(form_->ScalarLineNumber->text(), QStringLiteral("描画本数(N)"));
    QCOMPARE(ActivePlotWindow()->Image1->picture().width(), 1250);
    // Clicked again without a change: nothing to apply.
    entry.magni = 100;
    // The entry is put back to 100 by hand while the slider stays at 250. Were the click to apply
    // the slider again, the entry would become 250.
    QTest::mouseClick(form_->Magnification, Qt::LeftButton);
    QCOMPARE(entry.magni, 100);
  }

  void magnificationButtons_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    // Up multiplies by 1.2 and down by 0.8, kept within 100 to 800: 200 gives 240, 750 would give
    // 900 and stops at 800, 500 gives 400, and 100 would give 80 and stays at 100.
    QTest::newRow("up") << "MagniUpSB" << 200 << 240;
    QTest::newRow("up to the maximum") << "MagniUpSB" << 750 << 800;
    QTest::newRow("down") << "MagniDownSB" << 500 << 400;
    QTest::newRow("down at the minimum") << "MagniDownSB" << 100 << 100;
    QTest::newRow("whole view reduces too") << "WholeShowSB" << 300 << 240;
  }
  void magnificationButtons() {
    QFETCH(QString, button);
    QFETCH(int, from);
    QFETCH(int, to);
    loadProject();
    OpenGridWindow(Grid_File_Name);
    // The starting value is put on the slider, and the button works from there.
    Host().showMagnification(from);
    form_->findChild<QToolButton *>(button)->click();
    QCOMPARE(form_->MagnificationBar->value(), to);
    QCOMPARE(ViewInfoTable[current_active_window].magni, to);
    QCOMPARE(form_->MagniNumber->text(), QString::number(to / 100.0, 'f', 1));
    // The picture is 500 pixels wide at 100, so 5 pixels for each percent: 240 gives 1200.
    QCOMPARE(ActivePlotWindow()->Image1->picture().width(), qRound(to * 5.0));
  }

  void lineNumberAppliesToContourViewsOnly_data() {
    QTest::addColumn<int>("view");
    QTest::addColumn<int>("expected");
    QTest::newRow("contour") << int(ScalarViewType::Contour) << 12;
    // -1 stands for "as before", since the number a new window starts with is read in the test and
    // not fixed here.
    QTest::newRow("fill") << int(ScalarViewType::Fill) << -1;  // unchanged
  }
  void lineNumberAppliesToContourViewsOnly() {
    QFETCH(int, view);
    QFETCH(int, expected);
    loadProject();
    OpenScalarWindow(Scalar_File_Name[1]);
    ViewInfo &entry = ViewInfoTable[current_active_window];
    entry.ScalarViewType = ScalarViewType(view);
    const int before = entry.line_num;
    form_->ScalarLineNumberBar->setValue(12);
    // The caption asks for a redraw in both views; whether the number is then taken over is
    // decided when Enter is pressed.
    QCOMPARE(form_->ScalarLineNumber->text(), QStringLiteral("再描画"));
    QCOMPARE(form_->LineNumber->text(), QStringLiteral("12"));
    QCOMPARE(entry.line_num, before);
    QTest::keyClick(form_->ScalarLineNumberBar, Qt::Key_Return);
    QCOMPARE(entry.line_num, expected < 0 ? before : expected);
    QCOMPARE(form_->ScalarLineNumber->text(), QStringLiteral("描画本数(N)"));
  }

  void positionSliderShowsIndexFromZero() {
    loadProject();
    OpenScalarWindow(Scalar_File_Name[1]);
    ViewInfo &entry = ViewInfoTable[current_active_window];
    // The slider and the entry count positions from 1, while the edit shows the grid's own index,
    // which starts at 0: position 3 is index 2.
    form_->XPosBar->setValue(3);
    QCOMPARE(entry.XPos, 3);
    QCOMPARE(form_->XPosEdit->text(), QStringLiteral("2"));
  }

  // ---- keys ------------------------------------------------------------------------------

  // Keys pressed on the frame's own controls reach the plot window's key handler: its focus
  // shortcuts move the focus within the frame.
  void keysArePassedToThePlotWindow_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("focused");
    QTest::newRow("V") << int(Qt::Key_V) << "VectorListBox";
    QTest::newRow("S") << int(Qt::Key_S) << "ScalarListBox";
    QTest::newRow("L") << int(Qt::Key_L) << "VectorLengthBar";
  }
  void keysArePassedToThePlotWindow() {
    QFETCH(int, key);
    QFETCH(QString, focused);
    loadProject();
    OpenVectorWindow(Vector_File_Name[1]);
    form_->activateWindow();
    form_->GridListBox->setFocus();
    // The key must start from a control that has the focus, and the focus arrives only after the
    // window has become active, so it is waited for.
    QTRY_VERIFY(form_->GridListBox->hasFocus());
    QTest::keyClick(form_->GridListBox, Qt::Key(key));
    QCOMPARE(QApplication::focusWidget(), form_->findChild<QWidget *>(focused));
  }

  // With keyboard area selection on, no control of the frame has the focus: the keys the
  // frame itself receives move the plot window's cursor.
  void keysWithoutAFocusedControlMoveTheCursor() {
    loadProject();
    OpenVectorWindow(Vector_File_Name[1]);
    TNami_Sub_Form *plot = ActivePlotWindow();
    plot->KeyBoardAreaSelect->trigger();
    QVERIFY(kb_select);
    // The cursor starts at the beginning of the current area, so the steps below are counted from
    // there.
    QCOMPARE(cursor_i, cur_x_start);
    QTest::keyClick(form_, Qt::Key_Right);
    QCOMPARE(cursor_i, cur_x_start + 1);
    // With the keypad modifier 8 counts as "up", which raises j by one, as the right arrow raises
    // i.
    QTest::keyClick(form_, Qt::Key_8, Qt::KeypadModifier);
    QCOMPARE(cursor_j, cur_y_start + 1);
  }
};

// Builds a QApplication and runs the slots in the order they are declared. The class with Q_OBJECT
// stands in this source file and not in a header, so its moc output has to be included below.
QTEST_MAIN(TestMainform)
#include "test_mainform.moc"
