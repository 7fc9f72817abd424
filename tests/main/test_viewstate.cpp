// Opening, activating and closing plot windows: the entry each window finds, the working
// values restored on activation, the last-window rules and the state dump.
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "data/batch_tables.h"
#include "data/interaction_state.h"
#include "main/controlsets.h"
#include "main/redraw.h"
#include "main_window_fixture.h"
#include "platform/trackbarex.h"
#include "test_viewstate_fixture.h"

using namespace fixture;

class TestViewState : public QObject {
  Q_OBJECT

  TNami_Main_Form *main_ = nullptr;

 private slots:
  void initTestCase() {
    main_ = ShowMainWindow();
    QVERIFY(main_);
  }
  void cleanupTestCase() { CloseMainWindow(main_); }
  void init() { loadSquareProject(); }

  void gridWindowOpens() {
    MessageRecorder messages;
    OpenGridWindow(Grid_File_Name);
    QVERIFY(messages.empty());
    QCOMPARE(info_number_max, 1);
    TNami_Sub_Form *form = ActivePlotWindow();
    QVERIFY(form);
    QCOMPARE(form->caption(), Grid_File_Name);
    QCOMPARE(current_active_window, 1);
    QCOMPARE(ViewInfoTable[1].Caption, QStringLiteral("square.grd"));
    QCOMPARE(ViewInfoTable[1].FileType, FileType::Grid);
    QCOMPARE(form->Image1->picture().size(), QSize(500, 500));
    QCOMPARE(form->Image1->size(), QSize(500, 500));
    // A grid window has no vector or scalar views and no grid overlay.
    QVERIFY(!form->VectorMenu->isEnabled());
    QVERIFY(!form->ScalarMenu->isEnabled());
    QVERIFY(!form->Grid_Overlap_Show->isEnabled());
    QCOMPARE(Host().memoLines(Memo::Memo1).value(0), QStringLiteral("active=1"));
  }

  // Two windows on one file: the second is titled " (1)" and each activation finds the
  // window's own entry, not the first window's.
  void secondWindowOnSameFile() {
    OpenScalarWindow(Scalar_File_Name[1]);
    TNami_Sub_Form *first = ActivePlotWindow();
    OpenScalarWindow(Scalar_File_Name[1]);
    TNami_Sub_Form *second = ActivePlotWindow();
    QVERIFY(first != second);
    QCOMPARE(second->caption(), Scalar_File_Name[1] + QStringLiteral(" (1)"));
    QCOMPARE(ViewInfoTable[2].Same_number, 1);

    ViewInfoTable[2].line_num = 7;
    activate(first);
    QCOMPARE(ActivePlotWindow(), first);
    QCOMPARE(current_active_window, 1);
    activate(second);
    QCOMPARE(current_active_window, 2);
    QCOMPARE(main_->ScalarLineNumberBar->value(), 7);
    QCOMPARE(data_slot, 1);
  }

  // Activation puts the window's range and mapping back into the working values, shows its
  // magnification, and does not redraw.
  void activationRestoresWithoutRedraw() {
    OpenGridWindow(Grid_File_Name);
    TNami_Sub_Form *grid = ActivePlotWindow();
    OpenVectorWindow(Vector_File_Name[1]);
    TNami_Sub_Form *vector = ActivePlotWindow();
    QCOMPARE(current_active_window, 2);

    ViewInfo &gridEntry = ViewInfoTable[1];
    gridEntry.x_start = 2;
    gridEntry.y_end = 4;
    gridEntry.magni = 250;
    gridEntry.map_scale_x = 12.5;
    gridEntry.map_offset_y = 321;
    const QPoint stamp = stampPicture(grid);
    const int memo2Lines = Host().memoLines(Memo::Memo2).size();

    activate(grid);
    QCOMPARE(current_active_window, 1);
    QCOMPARE(cur_x_start, 2);
    QCOMPARE(cur_y_end, 4);
    QCOMPARE(map_scale_x, 12.5);
    QCOMPARE(map_offset_y, 321);
    QCOMPARE(main_->MagnificationBar->value(), 250);
    QCOMPARE(main_->MagniNumber->text(), QStringLiteral("2.5"));
    QVERIFY(stampStillThere(grid, stamp));
    // Only the dump's three lines reach the diagnostic memo: no frame was computed.
    QCOMPARE(Host().memoLines(Memo::Memo2).size(), memo2Lines + 3);

    activate(vector);
    QCOMPARE(current_active_window, 2);
    QCOMPARE(cur_x_start, 1);
  }

  // After windows were closed, an open window's entry can lie beyond the number of windows
  // open; activation still finds it.
  void activationFindsEntryBeyondWindowCount() {
    OpenScalarWindow(Scalar_File_Name[1]);
    TNami_Sub_Form *a = ActivePlotWindow();
    OpenScalarWindow(Scalar_File_Name[2]);
    TNami_Sub_Form *b = ActivePlotWindow();
    OpenVectorWindow(Vector_File_Name[1]);
    TNami_Sub_Form *c = ActivePlotWindow();
    a->subWindow()->close();
    b->subWindow()->close();
    flushDeletes();
    QCOMPARE(info_number_max, 1);
    activate(c);
    QCOMPARE(current_active_window, 3);
    QCOMPARE(activeEntry().FileType, FileType::Vector);
    // The next window takes the first free entry again.
    OpenGridWindow(Grid_File_Name);
    QCOMPARE(current_active_window, 1);
  }

  void lastWindowClose() {
    OpenGridWindow(Grid_File_Name);
    OpenScalarWindow(Scalar_File_Name[1]);
    TNami_Sub_Form *scalar = ActivePlotWindow();
    QVERIFY(main_->MagniUpSB->isEnabled());
    QVERIFY(main_->PrintSB->isEnabled());
    QVERIFY(main_->ScalarLineNumberBar->isVisibleTo(main_));

    scalar->subWindow()->close();
    flushDeletes();
    QCOMPARE(info_number_max, 1);
    QVERIFY(ViewInfoTable[2].Caption.isEmpty());
    QCOMPARE(ViewInfoTable[2].FileType, FileType::Freed);
    QVERIFY(main_->MagniUpSB->isEnabled());

    CloseAllPlotWindows();
    flushDeletes();
    QCOMPARE(info_number_max, 0);
    QVERIFY(ViewInfoTable[1].Caption.isEmpty());
    for (QWidget *w :
         {static_cast<QWidget *>(main_->PrintSB), static_cast<QWidget *>(main_->MagniUpSB),
          static_cast<QWidget *>(main_->MagniDownSB), static_cast<QWidget *>(main_->WholeShowSB),
          static_cast<QWidget *>(main_->FollowSB)})
      QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
    QVERIFY(!main_->Window1->isEnabled());
    QVERIFY(!main_->ScalarLineNumberBar->isVisibleTo(main_));
    QVERIFY(!main_->MagnificationBar->isEnabled());
    QVERIFY(!ActivePlotWindow());
  }

  void dumpLines() {
    OpenScalarWindow(Scalar_File_Name[1]);
    ViewInfo &v = activeEntry();
    v.ScalarViewType = ScalarViewType::Row;
    v.Detail_Axis_Location = 2.5;
    v.Scalar_min = -0.5;
    v.Scalar_max = 1.5e-5;
    v.show_grid = true;
    v.Color = true;
    v.grid_y_mode = false;
    v.Detail_Point = true;
    v.ratio = 1;
    DumpState();
    const QStringList expected = {"active=1",
                                  "Caption=square.p",
                                  "Same_number=0",
                                  "x_start=1",
                                  "y_start=1",
                                  "x_end=5",
                                  "y_end=5",
                                  "magni=100",
                                  "x_grid_step=1",
                                  "y_grid_step=1",
                                  "x_dot_step=1",
                                  "y_dot_step=1",
                                  "length=5",
                                  "line num=20",
                                  "XPos=1",
                                  "YPos=1",
                                  "Detail_Axis_Location=2",
                                  "Scalar_min=-0.5",
                                  "Scalar_max=1.5E-5",
                                  "show_grid=True",
                                  "FileType=Scalar",
                                  "ScalarViewType=Row",
                                  "Color=True",
                                  "Broken=False",
                                  "grid_x_step",
                                  "dot_y_step",
                                  "Detail = Line + Point"};
    QCOMPARE(Host().memoLines(Memo::Memo1), expected);
    const QStringList memo3 = Host().memoLines(Memo::Memo3);
    QCOMPARE(memo3.mid(memo3.size() - 2),
             (QStringList{"current_active_window=1", "info_number_max=1"}));
    const QStringList memo2 = Host().memoLines(Memo::Memo2);
    QCOMPARE(memo2.mid(memo2.size() - 3), (QStringList{"min=-0.5", "max=1.5E-5", "ratio=1"}));
  }

  // A view type without its own line (contour lines, colour fill) and a freed entry's file
  // type print nothing.
  void dumpLeavesOutUnnamedTypes() {
    ViewInfo &v = ViewInfoTable[5];
    v = ViewInfo();
    v.FileType = FileType::Freed;
    v.ScalarViewType = ScalarViewType::Fill;
    const QStringList lines = StateDumpLines(5);
    for (const QString &line : lines) {
      QVERIFY(!line.startsWith(QStringLiteral("FileType=")));
      QVERIFY(!line.startsWith(QStringLiteral("ScalarViewType=")));
    }
    QVERIFY(lines.contains(QStringLiteral("show_grid=False")));
    v = ViewInfo();
  }

  // An activation delivered while the reader's warning is up does not take the opener's
  // window or entry away: the new window is drawn on its own entry.
  void activationDuringReaderWarning() {
    OpenGridWindow(Grid_File_Name);
    TNami_Sub_Form *grid = ActivePlotWindow();
    Scalar_File_Name[1] = path("bad.p");
    int warnings = 0;
    setMessageBackend([&](const MessageRequest &) {
      ++warnings;
      activate(grid);
      return MessageResult::Ok;
    });
    OpenScalarWindow(Scalar_File_Name[1]);
    setMessageBackend({});
    QCOMPARE(warnings, 1);
    QCOMPARE(current_active_window, 2);
    TNami_Sub_Form *scalar = formOf(main_->MdiArea->subWindowList(QMdiArea::CreationOrder).last());
    QCOMPARE(ActivePlotWindow(), scalar);
    QCOMPARE(scalar->Image1->picture().size(), QSize(500, 500));
    QCOMPARE(grid->Image1->picture().size(), QSize(500, 500));
    QCOMPARE(ViewInfoTable[1].FileType, FileType::Grid);
    QCOMPARE(Host().memoLines(Memo::Memo1).value(1), QStringLiteral("Caption=bad.p"));
  }

  // A long session cannot grow the hidden memos without end: they keep their last lines.
  void memosAreBounded() {
    OpenGridWindow(Grid_File_Name);
    for (int k = 0; k < kMemoLineLimit / 2 + 10; ++k) DumpState();
    for (Memo memo : {Memo::Memo2, Memo::Memo3}) {
      const QStringList lines = Host().memoLines(memo);
      QVERIFY(lines.size() <= kMemoLineLimit);
      QVERIFY(lines.size() > kMemoLineLimit / 2);
    }
    QCOMPARE(Host().memoLines(Memo::Memo3).last(), QStringLiteral("info_number_max=1"));
    // Memo1 is emptied before each dump: a grid window's dump has 26 lines.
    QCOMPARE(Host().memoLines(Memo::Memo1).size(), 26);
  }

  // While a sequential conversion runs, activation leaves the conversion's working values.
  void activationIgnoredDuringConversion() {
    OpenGridWindow(Grid_File_Name);
    TNami_Sub_Form *first = ActivePlotWindow();
    OpenScalarWindow(Scalar_File_Name[1]);
    sq_running = true;
    activate(first);
    sq_running = false;
    QCOMPARE(current_active_window, 2);
    activate(ActivePlotWindow());
  }

  // A refused opening (the view table full) creates no window.
  void hundredAndFirstWindowRefused() {
    for (int k = 0; k < kViewInfoCount; ++k) OpenGridWindow(Grid_File_Name);
    QCOMPARE(info_number_max, kViewInfoCount);
    MessageRecorder messages;
    const int before = Nami_Main_Form->MdiArea->subWindowList().size();
    OpenScalarWindow(Scalar_File_Name[1]);
    QCOMPARE(messages.texts(), QStringList{QString::fromUtf8(kTooManyWindowsText)});
    QCOMPARE(Nami_Main_Form->MdiArea->subWindowList().size(), before);
    QCOMPARE(info_number_max, kViewInfoCount);
  }

  // A grid without extent cannot be framed: the grid window's opener warns with its text.
  void gridOpenerWarnsOnArithmeticError() {
    loadSquareProject("line.grd");
    MessageRecorder messages;
    OpenGridWindow(Grid_File_Name);
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("2度目のエラーなら再起動して下さい！")});
    QCOMPARE(info_number_max, 1);
    messages.clear();
    QVERIFY(!RedrawActive());
    QCOMPARE(messages.texts(), QStringList{QString::fromUtf8(kRedrawArithmeticWarning)});
  }
};

QTEST_MAIN(TestViewState)
#include "test_viewstate.moc"
