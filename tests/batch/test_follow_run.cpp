// Follow mode running over open plot windows, with the clock of the checks in the test's hand:
// which checks refresh, what a refresh re-reads and redraws, the numbered bitmaps, the round
// and time limits, and the main window's timers driving it all.
#include <sys/stat.h>

#include <QCheckBox>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <filesystem>

#include "batch/file_stamp.h"
#include "batch/follow_core.h"
#include "batch/follow_run.h"
#include "batch/follow_setup.h"
#include "data/host.h"
#include "data/interaction_state.h"
#include "data/readers.h"
#include "main/redraw.h"
#include "main_window_fixture.h"
#include "platform/canvas.h"
#include "platform/messages.h"
#include "test_sequential_fixture.h"
#include "view/readout.h"

using namespace batchfixture;

namespace {
// The pictures of the open plot windows, by window.
QList<QImage> pictures() {
  QList<QImage> images;
  for (TNami_Sub_Form *form : PlotWindows()) images << rgb(form->Image1->picture());
  return images;
}

void activate(TNami_Sub_Form *form) {
  Nami_Main_Form->MdiArea->setActiveSubWindow(form->subWindow());
  QCoreApplication::processEvents();
}
}  // namespace

class TestFollowRun : public QObject {
  Q_OBJECT

  TNami_Main_Form *main_ = nullptr;
  std::unique_ptr<QTemporaryDir> dir_;
  std::int64_t clock_ = 0;
  QDateTime base_;
  int step_ = 0;

  QString path(const char *name) const { return dir_->filePath(QString::fromLatin1(name)); }

  // Rewrites a file as the solver would, with a stamp of its own.
  void rewrite(const QString &name) {
    ++step_;
    const QString file = dir_->filePath(name);
    if (name.endsWith(QLatin1String(".V")))
      writeVectors(file, 0.4 * step_);
    else if (name.endsWith(QLatin1String(".GRD")))
      writeNodeFile(file, 6, 5,
                    [](int i, int j) { return QStringLiteral("%1 %2").arg(2 * i).arg(j); });
    else
      writeScalars(file, 0.1 * step_);
    setStamp(file, base_.addSecs(10 * step_));
  }

  static void setStamp(const QString &file, const QDateTime &time) {
    QFile handle(file);
    QVERIFY(handle.open(QIODevice::ReadWrite));
    QVERIFY(handle.setFileTime(time, QFileDevice::FileModificationTime));
  }

  // A project with a grid, a vector and two scalar files, and a window on each.
  void openProject() {
    writeGrid(path("CASE.GRD"));
    writeVectors(path("FLOW.V"), 0.0);
    writeScalars(path("PRES.P"), 0.0);
    writeScalars(path("TEMP.K"), 1.0);
    for (const char *name : {"CASE.GRD", "FLOW.V", "PRES.P", "TEMP.K"}) setStamp(path(name), base_);
    Grid_File_Name = path("CASE.GRD");
    grid_count = 1;
    Vector_File_Number = 1;
    Vector_File_Name[1] = path("FLOW.V");
    Scalar_File_Number = 2;
    Scalar_File_Name[1] = path("PRES.P");
    Scalar_File_Name[2] = path("TEMP.K");
    ReadGridFile(Grid_File_Name);
    OpenGridWindow(Grid_File_Name);
    OpenVectorWindow(Vector_File_Name[1]);
    OpenScalarWindow(Scalar_File_Name[1]);
    OpenScalarWindow(Scalar_File_Name[2]);
    QCOMPARE(PlotWindows().size(), 4);
  }

  void startFollowing(double minutes, double hours, int repeats, bool forced) {
    Repeat_Time = minutes;
    Time_Limit = hours;
    Repeat_Number = repeats;
    Read_Forced = forced;
    clock_ = 0;
    FollowRun().controller().start();
  }

  // The next check, one interval after the last.
  void check() {
    clock_ += static_cast<std::int64_t>(Repeat_Time * 60000.0);
    FollowRun().Follow_TimerTimer();
  }

  int entryOf(int window) const { return FindViewEntry(PlotWindows()[window]); }

  // TEMP.K shown as a fill ("Bet"), so that PRES.P alone is "Cnt"; numbered bitmaps go to
  // the returned folder.
  QString followPressureWithBitmaps() {
    activate(PlotWindows()[3]);
    SwitchViewType(ScalarViewType::Fill);
    Auto_Bitmap = true;
    const QString out = dir_->filePath(QStringLiteral("pictures"));
    QDir().mkpath(out);
    Path_Sequential_Save = out;
    return out;
  }

 private slots:
  void initTestCase() {
    main_ = ShowMainWindow(QSize(1400, 1000));
    QVERIFY(main_);
    FollowRun().Clock = [this] { return clock_; };
  }
  void cleanupTestCase() {
    resetAll();
    delete main_;
  }
  void init() {
    resetAll();
    dir_ = std::make_unique<QTemporaryDir>();
    Path_Sequential_Save = dir_->path();
    base_ = QDateTime::currentDateTime().addSecs(-3600);
    step_ = 0;
    openProject();
  }
  void cleanup() {
    FollowRun().controller().stop();
    follow_mode = false;
    Follow_Watch = false;
    Settle_Time = 1.0;
  }

  // A check refreshes only when every project file has a new stamp (or when reading is
  // forced); each check compares with the stamps of the last round, so files rewritten at
  // different times are refreshed once the last of them has been.
  void whichChecksRefresh_data() {
    QTest::addColumn<bool>("forced");
    QTest::addColumn<QList<QStringList>>("changes");  // files rewritten before each check
    QTest::addColumn<QList<int>>("rounds");           // follow_round after each check
    QTest::newRow("unchanged") << false << QList<QStringList>{{}, {}} << QList<int>{1, 1};
    QTest::newRow("all changed") << false << QList<QStringList>{{"FLOW.V", "PRES.P", "TEMP.K"}, {}}
                                 << QList<int>{2, 2};
    QTest::newRow("partly changed")
        << false
        << QList<QStringList>{{"FLOW.V"}, {"PRES.P", "TEMP.K"}, {"FLOW.V", "PRES.P"}, {"TEMP.K"}}
        << QList<int>{1, 2, 2, 3};
    QTest::newRow("forced") << true << QList<QStringList>{{}, {"PRES.P"}, {}}
                            << QList<int>{2, 3, 4};
    QTest::newRow("grid file alone does not count")
        << false << QList<QStringList>{{"CASE.GRD"}} << QList<int>{1};
  }
  void whichChecksRefresh() {
    QFETCH(bool, forced);
    QFETCH(QList<QStringList>, changes);
    QFETCH(QList<int>, rounds);
    startFollowing(1, 10, 100, forced);
    for (int k = 0; k < changes.size(); ++k) {
      for (const QString &name : changes[k]) rewrite(name);
      check();
      QCOMPARE(follow_round, rounds[k]);
      QVERIFY(main_->Follow_Timer->isActive());
      // Checks come every second until the first round, then every minute.
      QCOMPARE(follow_countdown, follow_round > 1 ? 60 : 1);
      QCOMPARE(main_->Follow_Timer->interval(), follow_round > 1 ? 60000 : 1000);
    }
  }

  // A refresh re-reads the data of every data window, redraws every window (the grid
  // window too, without re-reading the grid) and leaves the active window as it was.
  void refreshReReadsAndRedraws() {
    TNami_Sub_Form *active = PlotWindows()[1];
    activate(active);
    const int activeEntry = current_active_window;
    const QList<QImage> before = pictures();
    const NodeArray gridBefore = grid_x;
    startFollowing(1, 10, 100, false);
    for (const char *name : {"FLOW.V", "PRES.P", "TEMP.K", "CASE.GRD"})
      rewrite(QString::fromLatin1(name));
    Host().clearMemo(Memo::Memo3);
    check();
    QCOMPARE(follow_round, 2);

    // The data now in the slots is the rewritten files'.
    const double turned = 0.4 * 1;  // FLOW.V was the first rewrite
    QCOMPARE(VectorData[1].Vx[1][1], QString::number(std::cos(turned)).toDouble());
    QCOMPARE(ScalarData[1].S[6][1], 0.1 * 2 * 5);
    QCOMPARE(ScalarData[2].S[6][1], 0.1 * 3 * 5);
    QCOMPARE(grid_x, gridBefore);
    const QList<QImage> after = pictures();
    QCOMPARE(after[0], before[0]);  // the grid window: same grid, same picture
    for (int k = 1; k < 4; ++k) QVERIFY2(after[k] != before[k], qPrintable(QString::number(k)));
    // Every data window found its slot, last window first.
    QStringList slotLines;
    for (const QString &line : Host().memoLines(Memo::Memo3))
      if (line.startsWith(QLatin1String("current_file="))) slotLines << line;
    QCOMPARE(slotLines,
             (QStringList{"current_file=2", "current_file=1", "current_file=1", "current_file=0"}));
    QCOMPARE(ActivePlotWindow(), active);
    QCOMPARE(current_active_window, activeEntry);
    QCOMPARE(main_->Follow_Info_Edit->text(), QStringLiteral("再読み込み中"));
  }

  // Each window is redrawn with its own range and magnification, not the active window's.
  void eachWindowKeepsItsOwnView() {
    // Zoom the vector window into a corner and magnify the first scalar window.
    TNami_Sub_Form *vectors = PlotWindows()[1];
    activate(vectors);
    ViewInfo &entry = ViewInfoTable[size_t(current_active_window)];
    entry.x_start = cur_x_start = 2;
    entry.x_end = cur_x_end = 4;
    entry.y_start = cur_y_start = 2;
    entry.y_end = cur_y_end = 4;
    RedrawActive();
    TNami_Sub_Form *pressure = PlotWindows()[2];
    activate(pressure);
    ViewInfoTable[size_t(current_active_window)].magni = 150;
    Host().setTrackBarPosition(TrackBar::Magnification, 150);
    RedrawActive();
    activate(PlotWindows()[3]);
    const QList<QImage> before = pictures();
    startFollowing(1, 10, 100, true);
    check();
    QCOMPARE(follow_round, 2);
    const QList<QImage> after = pictures();
    for (int k = 0; k < 4; ++k) QVERIFY2(after[k] == before[k], qPrintable(QString::number(k)));
  }

  // A round redraws every window without activating any: the active window stays active with
  // its keyboard area selection on, and its marker and the band of the selection in progress
  // are drawn again on its new picture, once.
  void roundKeepsTheActiveWindowAndItsSelection() {
    TNami_Sub_Form *pressure = PlotWindows()[2];
    activate(pressure);
    ToggleKeyboardAreaSelect();
    pressure->KBAreaSelectKey(Qt::Key_Right, Qt::NoModifier);   // the marker
    pressure->KBAreaSelectKey(Qt::Key_Return, Qt::NoModifier);  // the first corner
    pressure->KBAreaSelectKey(Qt::Key_Up, Qt::NoModifier);      // the band
    QVERIFY(kb_select && selecting && !marker_gone);
    startFollowing(1, 10, 100, true);
    check();
    QCOMPARE(follow_round, 2);
    QCOMPARE(ActivePlotWindow(), pressure);
    QVERIFY(kb_select && selecting && !marker_gone);
    QVERIFY(pressure->KeyBoardAreaSelect->isChecked());
    const QImage round = rgb(pressure->Image1->picture());
    QImage unmarked = pressure->Image1->picture().copy();
    {
      Canvas canvas(unmarked);
      DrawNodeDot(canvas, marker_i, marker_j);
      DrawRubberBand(canvas, anchor_i, anchor_j, band_i, band_j);
    }
    RedrawActive();
    QCOMPARE(rgb(unmarked), rgb(pressure->Image1->picture()));
    QVERIFY(round != rgb(unmarked));
    selecting = false;
    ToggleKeyboardAreaSelect();
  }

  // Numbered bitmaps of every data window, one per round; no bitmap of the grid window.
  void numberedBitmaps() {
    activate(PlotWindows()[3]);
    SwitchViewType(ScalarViewType::Fill);
    QCOMPARE(ViewInfoTable[size_t(entryOf(3))].ScalarViewType, ScalarViewType::Fill);
    Auto_Bitmap = true;
    const QString out = dir_->filePath(QStringLiteral("pictures"));
    QVERIFY(QDir().mkpath(out));
    Path_Sequential_Save = out;
    MessageRecorder messages;
    startFollowing(1, 10, 100, true);
    check();
    QCOMPARE(QDir(out).entryList(QDir::Files, QDir::Name),
             (QStringList{"Bet00001.bmp", "Cnt00001.bmp", "Vec00001.bmp"}));
    QCOMPARE(QImage(out + "/Vec00001.bmp").convertToFormat(QImage::Format_RGB32),
             rgb(PlotWindows()[1]->Image1->picture()));
    QCOMPARE(QImage(out + "/Bet00001.bmp").convertToFormat(QImage::Format_RGB32),
             rgb(PlotWindows()[3]->Image1->picture()));
    // The name is shown, no box waits for an answer.
    QVERIFY(messages.empty());
    QCOMPARE(main_->Follow_Info_Edit->text(), out + QStringLiteral("/Vec00001.bmp"));
    check();
    QCOMPARE(QDir(out).entryList(QDir::Files, QDir::Name),
             (QStringList{"Bet00001.bmp", "Bet00002.bmp", "Cnt00001.bmp", "Cnt00002.bmp",
                          "Vec00001.bmp", "Vec00002.bmp"}));
  }

  // A drawing that stops on an arithmetic error (a K-e profile of a field that is 0 all over)
  // is recorded as far as it got, as the window shows it, with no box: every window has its
  // bitmap of the round.
  void failedDrawingIsRecordedAsShown() {
    activate(PlotWindows()[3]);
    SwitchViewType(ScalarViewType::KEpsilon);
    Auto_Bitmap = true;
    MessageRecorder messages;
    startFollowing(1, 10, 100, false);
    Host().clearMemo(Memo::Memo2);
    rewrite(QStringLiteral("FLOW.V"));
    rewrite(QStringLiteral("PRES.P"));
    writeNodeFile(path("TEMP.K"), 6, 5, [](int, int) { return QStringLiteral("0"); });
    setStamp(path("TEMP.K"), base_.addSecs(10 * ++step_));
    check();
    QCOMPARE(follow_round, 2);
    QVERIFY(messages.empty());
    QCOMPARE(QDir(dir_->path()).entryList({"*.bmp"}, QDir::Files, QDir::Name),
             (QStringList{"All00001.bmp", "Cnt00001.bmp", "Vec00001.bmp"}));
    QCOMPARE(QImage(dir_->filePath("All00001.bmp")).convertToFormat(QImage::Format_RGB32),
             rgb(PlotWindows()[3]->Image1->picture()));
    QCOMPARE(Host().memoLines(Memo::Memo2).filter("follow redraw failed: ").size(), 1);
  }

  // Two windows of one plot kind on different files would share a name: both carry their
  // file's name. Two windows on one file are told apart by their number as they are.
  void bitmapsOfWindowsSharingAName() {
    OpenScalarWindow(Scalar_File_Name[1]);
    Auto_Bitmap = true;
    startFollowing(1, 10, 100, true);
    check();
    QCOMPARE(QDir(dir_->path()).entryList({"*.bmp"}, QDir::Files, QDir::Name),
             (QStringList{"Cnt0_PRES.P_0001.bmp", "Cnt0_TEMP.K_0001.bmp", "Cnt10001.bmp",
                          "Vec00001.bmp"}));
  }

  // The repetition limit is reached after Repeat_Number - 1 rounds.
  void roundLimit() {
    startFollowing(1, 10, 3, true);
    check();
    QVERIFY(main_->Follow_Timer->isActive());
    check();
    QCOMPARE(follow_round, 3);
    QVERIFY(!main_->Follow_Timer->isActive());
    QVERIFY(!main_->Progress_Timer->isActive());
    QCOMPARE(main_->Follow_Info_Edit->text(), QStringLiteral("追尾終了"));
    QVERIFY(follow_mode);
  }

  // The time limit ends follow mode at the first check on or after it, without a refresh.
  void timeLimit() {
    startFollowing(30, 1, 100, true);
    check();
    QCOMPARE(follow_round, 2);
    const QList<QImage> before = pictures();
    check();
    QCOMPARE(follow_round, 2);
    QCOMPARE(follow_ticks, 3600);
    QVERIFY(!main_->Follow_Timer->isActive());
    QCOMPARE(main_->Follow_Info_Edit->text(), QStringLiteral("追尾終了"));
    QCOMPARE(pictures(), before);
  }

  void countdown() {
    startFollowing(2, 10, 100, true);
    QCOMPARE(main_->Follow_Timer->interval(), 1000);
    check();
    QCOMPARE(main_->Follow_Timer->interval(), 120000);
    for (int s = 0; s < 2; ++s) {
      clock_ += 1000;
      FollowRun().Progress_TimerTimer();
    }
    QCOMPARE(main_->Follow_Info_Edit->text(), QStringLiteral("UpDate Check まで"));
    QCOMPARE(main_->Follow_Time_Edit->text(), QStringLiteral("118 秒"));
    check();
    QCOMPARE(follow_countdown, 120);
  }

  // The follow information is as wide as its text, so that the notices and a bitmap's full
  // name are shown whole; a text longer than the tool bar has room for keeps the time field on
  // the tool bar.
  void followInfoIsAsWideAsItsText() {
    main_->setFollowFieldsVisible(true);
    QLineEdit *info = main_->Follow_Info_Edit;
    QLayout *toolBar = main_->ToolBar->layout();
    for (const QString &text :
         {QStringLiteral("計算出力結果書き込み中!"), dir_->filePath("follow_bmp/Vec00062.bmp"),
          QStringLiteral("UpDate Check まで")}) {
      info->setText(text);
      toolBar->activate();
      const int wanted = LineEditWidthFor(*info, text);
      QVERIFY2(info->width() >= wanted, qPrintable(text));
      QCOMPARE(info->width(), std::max(150, wanted));
      QVERIFY(main_->Follow_Time_Edit->geometry().left() > info->geometry().right());
    }
    info->setText(QString(400, QLatin1Char('x')));
    toolBar->activate();
    QVERIFY(main_->Follow_Time_Edit->geometry().right() < main_->ToolBar->width());
    main_->setFollowFieldsVisible(false);
  }

  // The longest setting (720 hours, one repetition) checks at a timer's longest interval.
  void longestIntervalStillRuns() {
    startFollowing(43200, 720, 1, true);
    clock_ = 1000;
    FollowRun().Follow_TimerTimer();
    QVERIFY(main_->Follow_Timer->isActive());
    QCOMPARE(main_->Follow_Timer->interval(), 2147483647);
    QCOMPARE(follow_countdown, 2147484);
  }

  // A file the solver is still writing is not drawn and not recorded, and neither is any other
  // window of that round: every window keeps the picture and the data of the last whole files,
  // no stamp is recorded, the notice stays until a round is recorded, and the round is tried
  // again a second later. The round that reads the whole file records every window with the
  // next number.
  void fileBeingWrittenIsNotRecorded_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("half the node lines") << QStringLiteral("short");
    QTest::newRow("last number cut") << QStringLiteral("cut");
    QTest::newRow("changed during the read") << QStringLiteral("changed");
    QTest::newRow("removed") << QStringLiteral("removed");
    QTest::newRow("a pipe in its place") << QStringLiteral("fifo");
    QTest::newRow("too large to be read") << QStringLiteral("large");
  }
  void fileBeingWrittenIsNotRecorded() {
    QFETCH(QString, kind);
    const QString out = followPressureWithBitmaps();
    QVERIFY(QFileInfo(out).isDir());
    MessageRecorder messages;
    startFollowing(1, 10, 100, false);

    const QList<QImage> picturesBefore = pictures();
    const NodeArray valuesBefore = ScalarData[1].S;
    const std::array<std::int32_t, 4> headerBefore{file_i_first, file_i_last, file_j_first,
                                                   file_j_last};
    const auto agesBefore = Scalar_File_Age;
    for (const char *name : {"FLOW.V", "PRES.P", "TEMP.K"}) rewrite(QString::fromLatin1(name));
    const QString pres = path("PRES.P");
    QFile file(pres);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    file.close();
    QVERIFY(whole.endsWith("\n"));
    if (kind == QLatin1String("short")) {
      writeText(pres, whole.left(whole.indexOf('\n', whole.size() / 2) + 1));
    } else if (kind == QLatin1String("cut")) {
      writeText(pres, whole.left(whole.size() - 3));  // "3.4" of "3.45"
    } else if (kind == QLatin1String("changed")) {
      SetFollowReadProbe([&](const QString &read) {
        if (read == pres) setStamp(pres, base_.addSecs(500));
      });
    } else if (kind == QLatin1String("large")) {
      QVERIFY(file.resize(kDataFileSizeLimit + 1));  // sparse: no disk space taken
    } else {
      QVERIFY(QFile::remove(pres));
      if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(pres).constData(), 0600), 0);
    }
    check();
    SetFollowReadProbe(nullptr);
    QCOMPARE(follow_round, 1);
    QCOMPARE(pictures(), picturesBefore);
    QCOMPARE(ScalarData[1].S, valuesBefore);
    QCOMPARE((std::array<std::int32_t, 4>{file_i_first, file_i_last, file_j_first, file_j_last}),
             headerBefore);
    QCOMPARE(QDir(out).entryList(QDir::Files), QStringList());
    const QString notice = kind == QLatin1String("large")
                               ? DataFileTooLargeWarning(pres)
                               : QStringLiteral("計算出力結果書き込み中!");
    QCOMPARE(main_->Follow_Info_Edit->text(), notice);
    QCOMPARE(main_->Follow_Info_Edit->toolTip(), pres);
    QCOMPARE(Scalar_File_Age, agesBefore);
    QCOMPARE(main_->Follow_Timer->interval(), 1000);
    clock_ += 1000;
    FollowRun().Progress_TimerTimer();
    QCOMPARE(main_->Follow_Info_Edit->text(), notice);
    QVERIFY(messages.empty());

    // The solver finishes the file; no other file changes before the next check.
    QFile::remove(pres);
    writeText(pres, whole);
    setStamp(pres, base_.addSecs(600));
    clock_ += 1000;
    FollowRun().Follow_TimerTimer();
    QCOMPARE(follow_round, 2);
    QCOMPARE(QDir(out).entryList(QDir::Files, QDir::Name),
             (QStringList{"Bet00001.bmp", "Cnt00001.bmp", "Vec00001.bmp"}));
    QCOMPARE(main_->Follow_Info_Edit->toolTip(), out + QStringLiteral("/Vec00001.bmp"));
    TNami_Sub_Form *pressure = PlotWindows()[2];
    QVERIFY(rgb(pressure->Image1->picture()) != picturesBefore[2]);
    QCOMPARE(QImage(out + "/Cnt00001.bmp").convertToFormat(QImage::Format_RGB32),
             rgb(pressure->Image1->picture()));
    QCOMPARE(ScalarData[1].S[6][1], 0.1 * 2 * 5);
    FollowRun().Progress_TimerTimer();
    QCOMPARE(main_->Follow_Info_Edit->text(), QStringLiteral("UpDate Check まで"));
    QCOMPARE(main_->Follow_Timer->interval(), 60000);
    // Nothing is rewritten: the check after records nothing.
    check();
    QCOMPARE(QDir(out).entryList(QDir::Files).size(), 3);
  }

  // A solver that never ends its last line with a line end: its files look cut at the first
  // check, are taken whole at the next one when they have not changed meanwhile, and from then
  // on as they stand.
  void filesWithoutFinalLineEndAreFollowed() {
    TNami_Sub_Form *pressure = PlotWindows()[2];
    const QString out = followPressureWithBitmaps();
    QVERIFY(QFileInfo(out).isDir());
    auto chopLineEnds = [this] {
      for (const char *name : {"FLOW.V", "PRES.P", "TEMP.K"}) {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray whole = file.readAll();
        file.close();
        writeText(path(name), whole.chopped(1));
        setStamp(path(name), base_.addSecs(10 * ++step_));
      }
    };
    chopLineEnds();
    MessageRecorder messages;
    startFollowing(1, 10, 100, false);
    const QImage pictureBefore = rgb(pressure->Image1->picture());

    for (const char *name : {"FLOW.V", "PRES.P", "TEMP.K"}) rewrite(QString::fromLatin1(name));
    chopLineEnds();
    check();
    QCOMPARE(rgb(pressure->Image1->picture()), pictureBefore);
    QCOMPARE(main_->Follow_Info_Edit->text(), QStringLiteral("計算出力結果書き込み中!"));

    check();  // nothing written since: the files are whole
    QVERIFY(rgb(pressure->Image1->picture()) != pictureBefore);
    QVERIFY(QFileInfo::exists(out + "/Cnt00001.bmp"));
    QCOMPARE(ScalarData[1].S[6][1], 0.1 * 5 * 5);

    // The next step is taken at its first check.
    for (const char *name : {"FLOW.V", "PRES.P", "TEMP.K"}) rewrite(QString::fromLatin1(name));
    chopLineEnds();
    check();
    QVERIFY(QFileInfo::exists(out + "/Cnt00002.bmp"));
    QCOMPARE(ScalarData[1].S[6][1], 0.1 * 11 * 5);
    QVERIFY(messages.empty());
  }

  // Watched, the solver's rewrite is drawn within two seconds of its last write, long before
  // the next timed check (ten minutes on). The solver writes FLOW.V in place, writes TEMP.K
  // anew and renames it over the old one, and writes PRES.P in two parts with a pause between;
  // a pause longer than the settle time lets a round read PRES.P half written, which records
  // nothing: no picture of a half-written file is drawn or saved. The
  // clock is the test's, in steps of 100 ms, and the settle timer's expiry is played at each
  // step; every write is seen by the watch before the clock goes on.
  void watchedRewriteIsDrawnAtOnce_data() {
    QTest::addColumn<int>("pauseMs");
    QTest::addColumn<bool>("halfRead");  // the round came in the pause
    QTest::newRow("written at one go") << 300 << false;
    QTest::newRow("pause longer than the settle time") << 1500 << true;
  }
  void watchedRewriteIsDrawnAtOnce() {
    QFETCH(int, pauseMs);
    QFETCH(bool, halfRead);
    activate(PlotWindows()[3]);
    SwitchViewType(ScalarViewType::Fill);  // TEMP.K: "Bet", so that PRES.P alone is "Cnt"
    TNami_Sub_Form *pressure = PlotWindows()[2];
    Auto_Bitmap = true;
    const QString out = dir_->filePath(QStringLiteral("pictures"));
    QVERIFY(QDir().mkpath(out));
    Path_Sequential_Save = out;
    Follow_Watch = true;
    Settle_Time = 1;
    MessageRecorder messages;
    startFollowing(10, 10, 100, false);
    QVERIFY(FollowRun().watch().watching());
    for (const char *name : {"FLOW.V", "PRES.P", "TEMP.K"}) rewrite(QString::fromLatin1(name));
    check();  // the first round comes at a timed check
    QCOMPARE(follow_round, 2);
    QCOMPARE(main_->Follow_Timer->interval(), 600000);

    QTemporaryDir scratch;
    const QString pres = path("PRES.P");
    const double tilt = 0.7;
    writeScalars(scratch.filePath(QStringLiteral("PRES.P")), tilt);
    QFile source(scratch.filePath(QStringLiteral("PRES.P")));
    QVERIFY(source.open(QIODevice::ReadOnly));
    const QByteArray whole = source.readAll();
    const QImage before = rgb(pressure->Image1->picture());
    FollowWatch &watch = FollowRun().watch();
    QList<QImage> seen;         // the pressure window's picture at every step
    std::int64_t drawnAt = -1;  // when the pressure window showed the new file
    auto advance = [&](std::int64_t ms) {
      for (std::int64_t t = 0; t < ms; t += 100) {
        clock_ += 100;
        watch.settleTimerTimeout();
        seen << rgb(pressure->Image1->picture());
        if (drawnAt < 0 && seen.last() != before) drawnAt = clock_;
      }
    };
    auto seenByTheWatch = [&] { QTRY_COMPARE(watch.lastChangeMs(), clock_); };

    Host().clearMemo(Memo::Memo3);
    rewrite(QStringLiteral("FLOW.V"));
    seenByTheWatch();
    advance(100);
    const QString fresh = path("TEMP.K.new");
    writeScalars(fresh, 0.9);
    setStamp(fresh, base_.addSecs(10 * ++step_));
    std::filesystem::rename(fresh.toStdString(), path("TEMP.K").toStdString());
    seenByTheWatch();
    advance(100);
    writeText(pres, whole.left(whole.indexOf('\n', whole.size() / 2) + 1));
    setStamp(pres, base_.addSecs(10 * ++step_));
    seenByTheWatch();
    advance(pauseMs);
    writeText(pres, whole);
    setStamp(pres, base_.addSecs(10 * ++step_));
    seenByTheWatch();
    const std::int64_t lastWrite = clock_;
    advance(5000);

    QVERIFY2(drawnAt > 0, "the rewrite was not drawn");
    QVERIFY2(drawnAt - lastWrite <= 2000, qPrintable(QString::number(drawnAt - lastWrite)));
    QCOMPARE(halfRead, Host().memoLines(Memo::Memo3).contains("being written=" + pres));
    QCOMPARE(follow_round, 3);  // one recorded round
    QCOMPARE(ScalarData[1].S[6][1], tilt * 5);
    const QImage drawn = rgb(pressure->Image1->picture());
    for (const QImage &picture : seen) QVERIFY(picture == before || picture == drawn);
    QCOMPARE(QDir(out).entryList(QDir::Files, QDir::Name),
             (QStringList{"Bet00001.bmp", "Bet00002.bmp", "Cnt00001.bmp", "Cnt00002.bmp",
                          "Vec00001.bmp", "Vec00002.bmp"}));
    QCOMPARE(QImage(out + "/Cnt00002.bmp").convertToFormat(QImage::Format_RGB32), drawn);
    QVERIFY(messages.empty());
    // The timed checks go on: the round started their interval again.
    QVERIFY(main_->Follow_Timer->isActive());
    QCOMPARE(main_->Follow_Timer->interval(), 600000);
    QCOMPARE(follow_countdown, 600);
    // The numbered bitmaps written beside the files are no change: nothing waits.
    QVERIFY(!watch.changePending());
  }

  // Without the watch (the default) a rewrite waits for the timed check.
  void unwatchedRewriteWaitsForTheCheck() {
    startFollowing(10, 10, 100, true);
    check();  // the first round: the next timed check is ten minutes on
    Read_Forced = false;
    QVERIFY(!FollowRun().watch().watching());
    QVERIFY(FollowRun().watch().watchedPaths().isEmpty());
    for (const char *name : {"FLOW.V", "PRES.P", "TEMP.K"}) rewrite(QString::fromLatin1(name));
    for (int step = 0; step < 50; ++step) {
      clock_ += 100;
      FollowRun().watch().settleTimerTimeout();
      QCoreApplication::processEvents();
    }
    QCOMPARE(follow_round, 2);
    check();
    QCOMPARE(follow_round, 3);
  }

  // Two windows on one file keep their own entries after another window closed before the
  // second opened: the second takes the closed window's entry, not the first one's.
  void windowsOnOneFileKeepTheirOwnEntries() {
    TNami_Sub_Form *vectors = PlotWindows()[1];
    TNami_Sub_Form *first = PlotWindows()[2];
    activate(PlotWindows()[3]);
    SwitchViewType(ScalarViewType::Fill);  // TEMP.K: "Bet0"
    const int firstEntry = FindViewEntry(first);
    const int freed = FindViewEntry(vectors);
    vectors->subWindow()->close();
    flushDeletes();
    OpenScalarWindow(Scalar_File_Name[1]);
    TNami_Sub_Form *second = ActivePlotWindow();
    QCOMPARE(second->caption(), Scalar_File_Name[1] + QStringLiteral(" (1)"));
    QCOMPARE(FindViewEntry(second), freed);
    QVERIFY(freed < firstEntry);
    SwitchViewType(ScalarViewType::Fill);

    activate(first);
    QCOMPARE(current_active_window, firstEntry);
    QCOMPARE(ViewInfoTable[size_t(firstEntry)].ScalarViewType, ScalarViewType::Contour);
    QVERIFY(first->View_Cntr_Switch->isChecked());
    activate(second);
    QCOMPARE(current_active_window, freed);
    QCOMPARE(ViewInfoTable[size_t(freed)].ScalarViewType, ScalarViewType::Fill);
    QVERIFY(second->View_Cntr_Beta_Switch->isChecked());

    Auto_Bitmap = true;
    startFollowing(1, 10, 100, true);
    check();
    QCOMPARE(QDir(dir_->path()).entryList({"*.bmp"}, QDir::Files, QDir::Name),
             (QStringList{"Bet00001.bmp", "Bet10001.bmp", "Cnt00001.bmp"}));
    QCOMPARE(QImage(dir_->filePath("Cnt00001.bmp")).convertToFormat(QImage::Format_RGB32),
             rgb(first->Image1->picture()));
    QCOMPARE(QImage(dir_->filePath("Bet10001.bmp")).convertToFormat(QImage::Format_RGB32),
             rgb(second->Image1->picture()));
    QVERIFY(rgb(first->Image1->picture()) != rgb(second->Image1->picture()));

    // Closing the first window frees its own entry; the second keeps its view.
    first->subWindow()->close();
    flushDeletes();
    QVERIFY(ViewInfoTable[size_t(firstEntry)].Caption.isEmpty());
    QCOMPARE(ViewInfoTable[size_t(freed)].Caption, QStringLiteral("PRES.P"));
    QCOMPARE(ViewInfoTable[size_t(freed)].ScalarViewType, ScalarViewType::Fill);
  }

  // Bitmaps that cannot be written are reported in one box for the whole round, and a check
  // that comes while that box is open waits until it has been answered.
  void failedBitmapsOneBoxPerRound() {
    Auto_Bitmap = true;
    Path_Sequential_Save = dir_->filePath(QStringLiteral("no/such/folder"));
    MessageRecorder messages;
    int roundsWhileOpen = -1;
    messages.whileOpen([&](const MessageRequest &) {
      clock_ += 60000;
      FollowRun().Follow_TimerTimer();
      roundsWhileOpen = follow_round;
      QCOMPARE(main_->Follow_Timer->interval(), 1000);
    });
    startFollowing(1, 10, 100, true);
    check();
    QCOMPARE(messages.messages().size(), std::size_t(1));
    QCOMPARE(messages.messages().front().icon, MessageIcon::Error);
    const QString text = messages.texts().front();
    for (const char *name : {"Vec00001.bmp", "Cnt0_PRES.P_0001.bmp", "Cnt0_TEMP.K_0001.bmp"})
      QVERIFY2(text.contains(QString::fromLatin1(name)), qPrintable(text));
    QCOMPARE(roundsWhileOpen, 1);
    QCOMPARE(follow_round, 2);
    QCOMPARE(main_->Follow_Timer->interval(), 60000);
  }

  // While the stop question is open a check waits; answered with Cancel, the check runs.
  void noRoundWhileTheStopQuestionIsOpen() {
    TFollow_Mode_Setup setup(main_);
    startFollowing(1, 10, 100, true);
    check();
    QCOMPARE(main_->Follow_Timer->interval(), 60000);
    MessageRecorder messages;
    messages.answerNext(MessageResult::Cancel);
    messages.whileOpen([&](const MessageRequest &) {
      clock_ += 1000;
      FollowRun().Follow_TimerTimer();
    });
    setup.Follow_EndClick();
    QCOMPARE(messages.texts(), QStringList{"ほんとに?"});
    QCOMPARE(follow_round, 2);
    QVERIFY(follow_mode);
    QVERIFY(main_->Follow_Timer->isActive());
    QCOMPARE(main_->Follow_Timer->interval(), 1000);  // tried again every second
    clock_ += 1000;
    FollowRun().Follow_TimerTimer();
    QCOMPARE(follow_round, 3);
    QCOMPARE(main_->Follow_Timer->interval(), 60000);
  }

  // Started from the set-up window, the main window's own timers run the checks.
  void timersRunTheChecks() {
    FollowRun().Clock = nullptr;
    TFollow_Mode_Setup setup(main_);
    setup.show();
    QVERIFY(QTest::qWaitForWindowExposed(&setup));
    QTest::mouseClick(setup.Auto_RTime_CheckBox, Qt::LeftButton, {},
                      QPoint(6, setup.Auto_RTime_CheckBox->height() / 2));
    QTest::mouseClick(setup.Read_Forced_Box, Qt::LeftButton, {},
                      QPoint(6, setup.Read_Forced_Box->height() / 2));
    setup.RTime_Edit->setText(QStringLiteral("0.002"));  // 120 ms
    setup.TLimit_Edit->setText(QStringLiteral("1"));
    setup.RNumber_Edit->setText(QStringLiteral("3"));
    QTest::mouseClick(setup.Follow_Start, Qt::LeftButton);
    QVERIFY(follow_mode);
    QTRY_COMPARE_WITH_TIMEOUT(main_->Follow_Info_Edit->text(), QStringLiteral("追尾終了"), 10000);
    QCOMPARE(follow_round, 3);
    QVERIFY(!main_->Follow_Timer->isActive());
    FollowRun().Clock = [this] { return clock_; };
  }
};

QTEST_MAIN(TestFollowRun)
#include "test_follow_run.moc"
