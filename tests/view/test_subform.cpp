// The plot window form: its picture in a scroll area, its menus item by item, the pop-up
// menu, and the key handler's focus shortcuts.
#include <QAction>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

#include "data/interaction_state.h"
#include "data/readers.h"
#include "data/tables.h"
#include "main/mainform.h"
#include "main/viewstate.h"
#include "main_window_fixture.h"
#include "platform/trackbarex.h"
#include "view/subform.h"

namespace {
// Checks the plot window form in two settings: built alone on the stack, where its sizes,
// captions, shortcuts and menu order are read directly, and opened through the main window, where
// it is reached as the active plot window and driven by calls to its key handler. One main window
// serves the whole run, while init() rebuilds the project state before every test function and
// every data row. The tests also share global state, namely the file name tables, the view table
// and kb_select, so a test has to set whatever it relies on.
QString fixture(const char *name) {
  return QStringLiteral(NAMI_SOURCE_DIR "/tests/main/fixtures/") + QString::fromLatin1(name);
}

// The menu path of an item: its menu titles and its own caption.
QStringList menuPath(QAction *item) {
  QStringList path{item->text()};
  for (QObject *w : item->associatedObjects()) {
    if (auto *menu = qobject_cast<QMenu *>(w)) {
      // Climbs from the innermost menu outwards, because a submenu's own menuAction() is an item
      // of its parent. X_Dot_Mode starts as its caption, then gets "ベクトル線図(&V)" and then "表示(&V)"
      // put in front. The cast gives null for a holder that is not a menu, such as a menu bar, and
      // value(0) gives null for an empty list, so either one ends the climb.
      for (QMenu *m = menu; m;
           m = qobject_cast<QMenu *>(m->menuAction()->associatedObjects().value(0)))
        path.prepend(m->title());
      // One menu is enough: going on to a second menu holding the same item would prepend its
      // titles to the same path.
      break;
    }
  }
  return path;
}
}  // namespace

class TestSubForm : public QObject {
  Q_OBJECT

  TNami_Main_Form *main_ = nullptr;

 private slots:
  void initTestCase() {
    main_ = ShowMainWindow();
    QVERIFY(main_);
  }
  void cleanupTestCase() { CloseMainWindow(main_); }
  void init() {
    CloseAllPlotWindows();
    // Runs pending deleteLater() calls now, so that a window scheduled for deletion is gone before
    // the project state is reset and not at some point inside the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ResetProject();
    ClearData();
    Grid_File_Name = fixture("square.grd");
    Scalar_File_Name[1] = fixture("square.p");
    // The count matches the one name stored in slot 1, the slot the tests open their scalar
    // windows from.
    Scalar_File_Number = 1;
    ReadGridFile(Grid_File_Name);
  }

  void freshForm() {
    TNami_Sub_Form form;
    QCOMPARE(form.size(), QSize(539, 448));
    QCOMPARE(form.Image1->size(), QSize(530, 400));
    QCOMPARE(form.ScrollBox->widget(), form.Image1);
    QCOMPARE(form.ScrollBox->horizontalScrollBar()->singleStep(), 50);
    QCOMPARE(form.ScrollBox->verticalScrollBar()->singleStep(), 50);
    QVERIFY(form.ScrollBox->horizontalScrollBar()->hasTracking());
    // pixelSize() is -1 for a font set in points, so this also proves that the size is given in
    // pixels.
    QCOMPARE(form.font().pixelSize(), 13);
    QCOMPARE(form.fileMenu->title(), QStringLiteral("ファイル(&F)"));
    QCOMPARE(form.editMenu->title(), QStringLiteral("編集(&E)"));
    QCOMPARE(form.viewMenu->title(), QStringLiteral("表示(&V)"));
    QCOMPARE(form.optionMenu->title(), QStringLiteral("オプション(&O)"));
    QVERIFY(form.View_Cntr_Switch->isChecked());
  }

  // Every item of the view menu: where it sits, its caption, its key and whether it carries
  // a check mark.
  void viewMenuItems_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<bool>("checkable");
    const QString v = "表示(&V)", vec = "ベクトル線図(&V)", sc = "スカラー線図(&S)",
                  g = "グリッド(&G)";
    // The order of the values streamed here has to follow the order of the columns above. The path
    // runs from the outermost menu to the item's caption, as menuPath() builds it, and the name
    // serves both as row tag and as the object name looked up by the test.
    auto row = [](const char *name, QStringList path, const char *key, bool check) {
      QTest::newRow(name) << QString::fromLatin1(name) << path << QString::fromLatin1(key) << check;
    };
    row("X_Dot_Mode", {v, vec, "X Dot Mode(&A)"}, "Ctrl+D", true);
    row("Y_Dot_Mode", {v, vec, "Y Dot Mode(&D)"}, "Ctrl+J", true);
    row("Arrow_Shape", {v, vec, "鏃の形状(&A)"}, "", false);
    row("View_Cntr_Switch", {v, sc, "等値線(&C)"}, "F2", true);
    row("View_Cntr_Color_Switch", {v, sc, "等値線カラー表示(&C)"}, "C", true);
    row("View_Cntr_Broken_Switch", {v, sc, "負の値を破線表示(&N)"}, "", true);
    row("Scalar_Line_Width", {v, sc, "線の太さの変更(&W)"}, "W", false);
    row("View_Cntr_Beta_Switch", {v, sc, "べた塗り(&B)"}, "F3", true);
    row("Beta_Color_Gray_Switch", {v, sc, "Color/GrayScaleの切り替え(&G)"}, "Alt+G", false);
    row("Cntr_Overlap_Switch", {v, sc, "等値線／べた塗りのオーバラップ表示(&C)"}, "Ctrl+F2", true);
    row("Vector_Overlap_Switch", {v, sc, "ベクトル線図のオーバラップ表示(&V)"}, "Ctrl+V", true);
    row("View_Cntr_KEpsilon_Switch", {v, sc, "ベクトル全体表示(&K)"}, "F5", true);
    row("View_Cntr_Column_Switch", {v, sc, "ベクトル表示 縦 <1本ずつ> (&V)"}, "F6", true);
    row("View_Cntr_Row_Switch", {v, sc, "ベクトル表示 横 <1本ずつ> (&H)"}, "F7", true);
    row("View_Cntr_Detail_Switch", {v, sc, "ベクトル表示 詳細 <1本ずつ> (&P)"}, "F8", true);
    row("View_Cntr_SwitchAxis", {v, sc, "X,Yの切り替え(&S)"}, "Z", false);
    row("View_Cntr_Point_Switch", {v, sc, "折れ線ポイント表示 (&O)"}, "O", true);
    row("View_Cntr_AutoScale_Switch", {v, sc, "線1本ごとに自動スケール (&A)"}, "A", true);
    row("View_Cntr_YScale_Switch", {v, sc, "目盛りの表示(&U)"}, "U", true);
    row("View_Cntr_YAxis_Switch", {v, sc, "注目していない方の軸の表示(&T)"}, "T", true);
    // The ｐ in this caption is a full-width letter after a plain U. Captions are compared
    // character by character, so a retyped look-alike fails the row.
    row("View_Cntr_MinUp", {v, sc, "最小値のUｐ(&U)"}, "Ctrl+U", false);
    row("View_Cntr_MinDefault", {v, sc, "最小値を元に戻す(&Q)"}, "Ctrl+Q", false);
    row("View_Cntr_MaxDown", {v, sc, "最大値のDown(&D)"}, "Ctrl+M", false);
    row("View_Cntr_MaxDefault", {v, sc, "最大値を元に戻す(&X)"}, "Ctrl+X", false);
    row("View_Cntr_MaxMinSet", {v, sc, "最大値･最小値の指定(&I)"}, "Ctrl+I", false);
    row("Grid_Overlap_Show", {v, g, "グリッドの表示・非表示(&G)"}, "Ctrl+G", true);
    row("Closed_Grid_Show", {v, g, "閉じたグリッドの表示(&C)"}, "Ctrl+Shift+C", true);
    row("KeyBoardAreaSelect", {v, "キーボードで範囲選択(&K)"}, "R", true);
    row("Show_All", {v, "全体表示(&W)"}, "Ctrl+W", false);
    row("Change_Ratio", {v, "縦横比の変更(&R)"}, "Ctrl+R", false);
    row("Follow_Mode_Switch", {v, "ファイル追尾モード(&F)"}, "Ctrl+Shift+F", false);
  }
  void viewMenuItems() {
    QFETCH(QString, name);
    QFETCH(QStringList, path);
    QFETCH(QString, shortcut);
    QFETCH(bool, checkable);
    TNami_Sub_Form form;
    auto *item = form.findChild<QAction *>(name);
    // findChild() gives null when no descendant action has this object name; stopping here keeps
    // the checks below from dereferencing it.
    QVERIFY(item);
    QCOMPARE(menuPath(item), path);
    // Comparing key sequences makes the spelling of the shortcut irrelevant. An empty string gives
    // an empty sequence, which is what an item without a shortcut has, as for Arrow_Shape.
    QCOMPARE(item->shortcut(), QKeySequence(shortcut));
    QCOMPARE(item->isCheckable(), checkable);
  }

  // The order of the items within the view menu and its submenus.
  void viewMenuOrder() {
    TNami_Sub_Form form;
    auto names = [](QMenu *menu) {
      QStringList list;
      // A submenu is listed by its title and a plain item by its object name. A separator would
      // add an entry of its own, so the full lists below also show that none sits between the
      // items.
      for (QAction *a : menu->actions()) list << (a->menu() ? a->menu()->title() : a->objectName());
      return list;
    };
    QCOMPARE(names(form.viewMenu),
             (QStringList{"ベクトル線図(&V)", "スカラー線図(&S)", "グリッド(&G)",
                          "KeyBoardAreaSelect", "Show_All", "Change_Ratio", "Follow_Mode_Switch"}));
    QCOMPARE(names(form.VectorMenu), (QStringList{"X_Dot_Mode", "Y_Dot_Mode", "Arrow_Shape"}));
    QCOMPARE(names(form.GridMenu), (QStringList{"Grid_Overlap_Show", "Closed_Grid_Show"}));
    const QStringList scalar = names(form.ScalarMenu);
    QCOMPARE(scalar.first(), QStringLiteral("View_Cntr_Switch"));
    QCOMPARE(scalar.last(), QStringLiteral("View_Cntr_MaxMinSet"));
    // The minimum item must come directly after the axis switch. A missing name cannot slip
    // through: indexOf() would give -1, and -1 + 1 = 0 is the place already taken by
    // View_Cntr_Switch.
    QCOMPARE(scalar.indexOf("View_Cntr_YAxis_Switch") + 1, scalar.indexOf("View_Cntr_MinUp"));
  }

  // The two other-index items are not shown in the menu but exist with their captions.
  void hiddenItems() {
    TNami_Sub_Form form;
    // actions() does not descend into submenus, so the scalar menu and the view menu are each
    // asked.
    for (QAction *item : {form.View_Cntr_Neglect_Up, form.View_Cntr_Neglect_Down}) {
      QVERIFY(!form.ScalarMenu->actions().contains(item));
      QVERIFY(!form.viewMenu->actions().contains(item));
    }
    QCOMPARE(form.View_Cntr_Neglect_Up->text(),
             QStringLiteral("注目していない方のx,yを増やす(&K)"));
    QCOMPARE(form.View_Cntr_Neglect_Down->text(),
             QStringLiteral("注目していない方のx,yを減らす(&J)"));
  }

  void popupMenu() {
    TNami_Sub_Form form;
    QStringList captions;
    for (QAction *a : form.popupMenu->actions())
      if (!a->isSeparator()) captions << a->text();
    QCOMPARE(captions, (QStringList{"一つ前の範囲(&P)", "全体表示(&W)", "  1倍 (&a)", "1.5倍 (&b)",
                                    "  2倍 (&c)", "  3倍 (&d)", "  5倍 (&e)", "  8倍 (&f)"}));
    QCOMPARE(form.Image1->contextMenuPolicy(), Qt::CustomContextMenu);
  }

  // The client area follows the size asked for, whatever the sub-window's frame; a negative
  // value keeps that side.
  void clientSize() {
    OpenGridWindow(Grid_File_Name);
    TNami_Sub_Form *form = ActivePlotWindow();
    form->setClientSize(300, 200);
    // Lets pending resize and layout events run before the size is read.
    QCoreApplication::processEvents();
    QCOMPARE(form->size(), QSize(300, 200));
    // The width of -1 keeps the 300 set before, so only the height changes, from 200 to 250.
    form->setClientSize(-1, 250);
    QCoreApplication::processEvents();
    QCOMPARE(form->size(), QSize(300, 250));
  }

  // The caption is the path, with " (n)" for a further window on the same file name.
  void captions() {
    OpenScalarWindow(Scalar_File_Name[1]);
    OpenScalarWindow(Scalar_File_Name[1]);
    OpenScalarWindow(Scalar_File_Name[1]);
    QStringList titles;
    // Creation order keeps the expected titles independent of which window is active or on top.
    for (QMdiSubWindow *w : main_->MdiArea->subWindowList(QMdiArea::CreationOrder))
      titles << w->windowTitle();
    QCOMPARE(titles, (QStringList{Scalar_File_Name[1], Scalar_File_Name[1] + " (1)",
                                  Scalar_File_Name[1] + " (2)"}));
    QCOMPARE(PlotWindowCaption("/a/b.p", 0), QStringLiteral("/a/b.p"));
    QCOMPARE(PlotWindowCaption("/a/b.p", 12), QStringLiteral("/a/b.p (12)"));
  }

  // Letters move the focus to the main window's control of the setting; conditions come from
  // the active entry.
  void focusShortcuts_data() {
    QTest::addColumn<int>("view");
    // Each flag named in a row is switched on in the view entry; the ones left out are switched
    // off.
    QTest::addColumn<QStringList>("flags");
    QTest::addColumn<int>("keyCode");
    QTest::addColumn<QString>("control");
    const int contour = int(ScalarViewType::Contour);
    QTest::newRow("V") << contour << QStringList{} << int(Qt::Key_V) << "VectorListBox";
    QTest::newRow("S") << contour << QStringList{} << int(Qt::Key_S) << "ScalarListBox";
    QTest::newRow("G") << contour << QStringList{} << int(Qt::Key_G) << "GridListBox";
    QTest::newRow("M") << contour << QStringList{} << int(Qt::Key_M) << "MagnificationBar";
    QTest::newRow("N on contour lines")
        << contour << QStringList{} << int(Qt::Key_N) << "ScalarLineNumberBar";
    QTest::newRow("B under contour lines")
        << contour << QStringList{"Cntr_Overlap"} << int(Qt::Key_B) << "SBDividedNumberBar";
    QTest::newRow("X with arrows in dots")
        << contour << QStringList{"Vector_Overlap"} << int(Qt::Key_X) << "XStepBar";
    QTest::newRow("X with arrows in lines")
        << contour << QStringList{"Vector_Overlap", "grid_x_mode"} << int(Qt::Key_X)
        << "XGridStepBar";
    QTest::newRow("X in K-e") << int(ScalarViewType::KEpsilon) << QStringList{} << int(Qt::Key_X)
                              << "XGridStepBar";
    QTest::newRow("L in a row profile")
        << int(ScalarViewType::Row) << QStringList{} << int(Qt::Key_L) << "VectorLengthBar";
    QTest::newRow("P in a column profile")
        << int(ScalarViewType::Column) << QStringList{} << int(Qt::Key_P) << "XPosBar";
    // For a detail profile the target of P depends on Detail_Axis: YPosBar while it is off,
    // XPosBar in the next row where it is on.
    QTest::newRow("P in a detail along j")
        << int(ScalarViewType::Detail) << QStringList{} << int(Qt::Key_P) << "YPosBar";
    QTest::newRow("P in a detail along i")
        << int(ScalarViewType::Detail) << QStringList{"Detail_Axis"} << int(Qt::Key_P) << "XPosBar";
  }
  void focusShortcuts() {
    QFETCH(int, view);
    QFETCH(QStringList, flags);
    QFETCH(int, keyCode);
    QFETCH(QString, control);
    main_->activateWindow();
    OpenScalarWindow(Scalar_File_Name[1]);
    // A reference, so the assignments below change the table entry itself before the key arrives.
    ViewInfo &v = ViewInfoTable[current_active_window];
    v.ScalarViewType = ScalarViewType(view);
    v.Cntr_Overlap = flags.contains("Cntr_Overlap");
    v.Vector_Overlap = flags.contains("Vector_Overlap");
    v.grid_x_mode = flags.contains("grid_x_mode");
    v.Detail_Axis = flags.contains("Detail_Axis");
    // A hidden or disabled widget cannot take the keyboard focus, so the control is made ready
    // whatever state the main window left it in.
    main_->findChild<QWidget *>(control)->setVisible(true);
    main_->findChild<QWidget *>(control)->setEnabled(true);
    // Switched on first so that the last check proves the shortcut itself ends keyboard selection.
    kb_select = true;
    int key = keyCode;
    ActivePlotWindow()->FormKeyDown(key, Qt::NoModifier);
    // With no focus widget the comparison runs against an empty name and fails with a readable
    // message, where calling objectName() on null would crash.
    QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(),
             control);
    QVERIFY(!kb_select);
  }

  // In keyboard selection mode, with no control focused, other keys go to the area selection.
  void keysForAreaSelection() {
    OpenGridWindow(Grid_File_Name);
    TNami_Sub_Form *form = ActivePlotWindow();
    QList<int> received;
    connect(form, &TNami_Sub_Form::areaSelectKey, this,
            [&](int key, Qt::KeyboardModifiers) { received << key; });
    kb_select = true;
    if (QWidget *f = main_->focusWidget()) f->clearFocus();
    int key = Qt::Key_Left;
    form->FormKeyDown(key, Qt::NoModifier);
    // The same handler is called again with the mode off. Only the left key may be in the list,
    // which shows that the signal depends on kb_select.
    kb_select = false;
    key = Qt::Key_Right;
    form->FormKeyDown(key, Qt::NoModifier);
    QCOMPARE(received, QList<int>{Qt::Key_Left});
  }
};

// Supplies main() with an application object and runs the private slots. The moc include below is
// needed because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestSubForm)
#include "test_subform.moc"
