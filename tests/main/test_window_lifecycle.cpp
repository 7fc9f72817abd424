// Plot windows used as a user would: many windows of every kind, closed in odd orders and
// reopened, the project closed under them, every view item on every kind of window, and
// the largest magnification.
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "data/batch_tables.h"
#include "data/interaction_state.h"
#include "main/controlsets.h"
#include "main/redraw.h"
#include "main_window_fixture.h"
#include "platform/trackbarex.h"
#include "project/project_commands.h"
#include "test_viewstate_fixture.h"

using namespace fixture;

namespace {

// The entries that belong to a window: caption set, not freed.
int entriesInUse() {
  int count = 0;
  for (int n = 1; n <= kViewInfoCount; ++n)
    if (!ViewInfoTable[n].Caption.isEmpty()) ++count;
  return count;
}

// Every open window finds an entry of its own kind, and no two windows share one.
void checkWindowsAgainstEntries() {
  const QList<TNami_Sub_Form *> forms = PlotWindows();
  QCOMPARE(info_number_max, forms.size());
  QCOMPARE(entriesInUse(), forms.size());
  QSet<int> seen;
  for (TNami_Sub_Form *form : forms) {
    const int n = FindViewEntry(form);
    QVERIFY2(n != 0, qPrintable(form->caption()));
    QVERIFY2(!seen.contains(n), qPrintable(form->caption()));
    seen.insert(n);
  }
}

void openByKind(char kind, int index) {
  switch (kind) {
    case 'g':
      OpenGridWindow(Grid_File_Name);
      break;
    case 'v':
      OpenVectorWindow(Vector_File_Name[index]);
      break;
    default:
      OpenScalarWindow(Scalar_File_Name[index]);
      break;
  }
}

}  // namespace

class TestWindowLifecycle : public QObject {
  Q_OBJECT

  TNami_Main_Form *main_ = nullptr;

 private slots:
  void initTestCase() {
    main_ = ShowMainWindow();
    QVERIFY(main_);
  }
  void cleanupTestCase() { CloseMainWindow(main_); }
  void init() { loadSquareProject(); }

  // Ten windows of every kind, closed in the given order (indexes into the order of
  // opening), each close followed by a look at every remaining window.
  void closeInOddOrders_data() {
    QTest::addColumn<QList<int>>("closeOrder");
    QTest::newRow("first to last") << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    QTest::newRow("last to first") << QList<int>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
    QTest::newRow("middle out") << QList<int>{5, 4, 6, 3, 7, 2, 8, 1, 9, 0};
    QTest::newRow("odd then even") << QList<int>{1, 3, 5, 7, 9, 0, 2, 4, 6, 8};
  }
  void closeInOddOrders() {
    QFETCH(QList<int>, closeOrder);
    const char kinds[] = {'g', 'v', 's', 's', 'g', 'v', 's', 's', 'v', 'g'};
    const int index[] = {0, 1, 1, 2, 0, 1, 1, 2, 1, 0};
    QList<QPointer<TNami_Sub_Form>> forms;
    MessageRecorder messages;
    for (int k = 0; k < 10; ++k) {
      openByKind(kinds[k], index[k]);
      forms << ActivePlotWindow();
    }
    QVERIFY(messages.empty());
    checkWindowsAgainstEntries();
    for (int k : closeOrder) {
      QVERIFY(forms[k]);
      forms[k]->subWindow()->close();
      flushDeletes();
      checkWindowsAgainstEntries();
      for (TNami_Sub_Form *form : PlotWindows()) {
        activate(form);
        QCOMPARE(ActivePlotWindow(), form);
        QCOMPARE(current_active_window, FindViewEntry(form));
      }
    }
    QCOMPARE(info_number_max, 0);
    // Reopening after all windows are gone starts from the first entry.
    OpenScalarWindow(Scalar_File_Name[1]);
    QCOMPARE(current_active_window, 1);
    checkWindowsAgainstEntries();
    QVERIFY(messages.empty());
  }

  // Closing the project under open windows, then opening again.
  void closeProjectUnderWindows() {
    MessageRecorder messages;
    OpenGridWindow(Grid_File_Name);
    OpenVectorWindow(Vector_File_Name[1]);
    OpenScalarWindow(Scalar_File_Name[1]);
    OpenScalarWindow(Scalar_File_Name[1]);
    CloseProject();
    flushDeletes();
    QCOMPARE(PlotWindows().size(), 0);
    QCOMPARE(info_number_max, 0);
    QCOMPARE(entriesInUse(), 0);
    QVERIFY(!main_->MagniUpSB->isEnabled());
    QVERIFY(!main_->PrintSB->isEnabled());
    loadSquareProject();
    OpenScalarWindow(Scalar_File_Name[1]);
    QCOMPARE(ActivePlotWindow()->caption(), Scalar_File_Name[1]);
    QCOMPARE(ViewInfoTable[current_active_window].Same_number, 0);
    checkWindowsAgainstEntries();
    QVERIFY(messages.empty());
  }

  // Every item of the view menu on every kind of window, in every view of a scalar window:
  // nothing breaks and the window keeps an entry of its own.
  void everyViewItemOnEveryKind_data() {
    QTest::addColumn<char>("kind");
    QTest::addColumn<int>("view");
    QTest::newRow("grid") << 'g' << 0;
    QTest::newRow("vector") << 'v' << 0;
    for (int view = 0; view <= 5; ++view)
      QTest::newRow(qPrintable(QStringLiteral("scalar view %1").arg(view))) << 's' << view;
  }
  void everyViewItemOnEveryKind() {
    QFETCH(char, kind);
    QFETCH(int, view);
    openByKind(kind, 1);
    TNami_Sub_Form *form = ActivePlotWindow();
    QVERIFY(form);
    const QList<QAction *> views{form->View_Cntr_Switch,        form->View_Cntr_KEpsilon_Switch,
                                 form->View_Cntr_Row_Switch,    form->View_Cntr_Column_Switch,
                                 form->View_Cntr_Detail_Switch, form->View_Cntr_Beta_Switch};
    const QList<int> viewOfItem{0, 1, 2, 3, 4, 5};
    if (kind == 's') views[viewOfItem.indexOf(view)]->trigger();
    const QList<QAction *> items{form->X_Dot_Mode,
                                 form->Y_Dot_Mode,
                                 form->View_Cntr_Color_Switch,
                                 form->View_Cntr_Broken_Switch,
                                 form->Beta_Color_Gray_Switch,
                                 form->Cntr_Overlap_Switch,
                                 form->View_Cntr_SwitchAxis,
                                 form->View_Cntr_Point_Switch,
                                 form->View_Cntr_AutoScale_Switch,
                                 form->View_Cntr_YScale_Switch,
                                 form->View_Cntr_YAxis_Switch,
                                 form->View_Cntr_Neglect_Up,
                                 form->View_Cntr_Neglect_Down,
                                 form->Grid_Overlap_Show,
                                 form->Closed_Grid_Show,
                                 form->Show_All,
                                 form->Cntr_Overlap_Switch,
                                 form->Grid_Overlap_Show};
    MessageRecorder messages;
    for (int k = 0; k < 4; ++k) messages.answerNext(MessageResult::Ok);
    for (QAction *item : items) {
      // Only what the user can reach: an enabled item in an enabled menu.
      if (!item->isEnabled()) continue;
      bool reachable = true;
      for (QObject *w : item->associatedObjects())
        if (auto *menu = qobject_cast<QMenu *>(w)) reachable = reachable && menu->isEnabled();
      if (!reachable) continue;
      item->trigger();
      QVERIFY2(ActivePlotWindow() == form, qPrintable(item->objectName()));
      QCOMPARE(current_active_window, FindViewEntry(form));
    }
    QVERIFY2(messages.empty(), qPrintable(messages.texts().join('|')));
    checkWindowsAgainstEntries();
  }

  // A new window is the active one as soon as it is open: keyboard area selection, switched
  // on in the window before, is off, with its indicator grey, whichever kind is opened.
  void openingEndsKeyboardSelection_data() {
    QTest::addColumn<char>("kind");
    QTest::newRow("grid") << 'g';
    QTest::newRow("vector") << 'v';
    QTest::newRow("scalar") << 's';
  }
  void openingEndsKeyboardSelection() {
    QFETCH(char, kind);
    OpenScalarWindow(Scalar_File_Name[2]);
    ToggleKeyboardAreaSelect();
    QVERIFY(kb_select);
    openByKind(kind, 1);
    QVERIFY(!kb_select);
    QCOMPARE(main_->KBMode_Edit->palette().color(QPalette::Text), QColor(128, 128, 128));
  }

  // The hidden other-index keys belong to the frame: typed into another window of the
  // program (the help window stands beside the frame), they leave the profile alone.
  void otherIndexKeysStayInTheFrame() {
    OpenScalarWindow(Scalar_File_Name[1]);
    TNami_Sub_Form *form = ActivePlotWindow();
    form->View_Cntr_Column_Switch->trigger();
    QTest::keyClick(main_, Qt::Key_K);
    QCOMPARE(fixture::activeEntry().YPos, 2);
    QWidget other;
    other.resize(200, 100);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QTest::keyClick(&other, Qt::Key_K);
    QTest::keyClick(&other, Qt::Key_K);
    QCOMPARE(fixture::activeEntry().YPos, 2);
    main_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main_));
    QTest::keyClick(main_, Qt::Key_J);
    QCOMPARE(fixture::activeEntry().YPos, 1);
  }

  // The largest magnification on every kind of window: the picture is 4000 pixels wide and
  // the window keeps within the frame.
  void largestMagnification_data() {
    QTest::addColumn<char>("kind");
    QTest::addColumn<int>("view");
    QTest::newRow("grid") << 'g' << 0;
    QTest::newRow("vector") << 'v' << 0;
    for (int view = 0; view <= 5; ++view)
      QTest::newRow(qPrintable(QStringLiteral("scalar view %1").arg(view))) << 's' << view;
  }
  void largestMagnification() {
    QFETCH(char, kind);
    QFETCH(int, view);
    openByKind(kind, 1);
    TNami_Sub_Form *form = ActivePlotWindow();
    if (kind == 's') {
      ViewInfoTable[current_active_window].ScalarViewType = static_cast<ScalarViewType>(view);
      ControlSetsForActiveEntry(*main_);
    }
    MessageRecorder messages;
    form->SetRatio(800);
    QVERIFY2(messages.empty(), qPrintable(messages.texts().join('|')));
    QCOMPARE(form->Image1->picture().width(), 4000);
    QVERIFY(form->subWindow()->width() <= main_->MdiArea->width());
  }
};

QTEST_MAIN(TestWindowLifecycle)
#include "test_window_lifecycle.moc"
