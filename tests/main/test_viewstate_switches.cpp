// The plot window's view menu driven through its keys, and the control sets each plot kind
// shows on the main window's control bar and in the plot window's menus.
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>

#include "batch/follow_setup.h"
#include "data/interaction_state.h"
#include "main/controlsets.h"
#include "main/redraw.h"
#include "main_window_fixture.h"
#include "platform/trackbarex.h"
#include "plot/arrow_shape_dialog.h"
#include "plot/linewidth_dialog.h"
#include "plot/maxmin_dialog.h"
#include "plot/ratio_dialog.h"
#include "test_viewstate_fixture.h"

using namespace fixture;

namespace {

// The slider groups of the control bar by name, each as its slider.
QMap<QString, TTrackBarEx *> groups(TNami_Main_Form *main) {
  // The names are the ones the rows of controlSets_data use in their visible column. visibleGroups
  // and the reset at the start of controlSets both run over this map, so a slider without an entry
  // here is neither shown beforehand nor checked afterwards.
  return {{"LineNumber", main->ScalarLineNumberBar},
          {"Band", main->SBDividedNumberBar},
          {"XGridStep", main->XGridStepBar},
          {"YGridStep", main->YGridStepBar},
          {"XDotStep", main->XStepBar},
          {"YDotStep", main->YStepBar},
          {"Length", main->VectorLengthBar},
          {"XPos", main->XPosBar},
          {"YPos", main->YPosBar}};
}

// isVisibleTo asks whether the slider would show if the main window did, so the answer depends on
// the hide and show calls made on the control bar and not on whether the window is on screen at
// that moment.
QStringList visibleGroups(TNami_Main_Form *main) {
  QStringList names;
  // Kept in a local because groups builds a new map on each call: begin and end have to come from
  // the same one.
  const auto all = groups(main);
  for (auto it = all.begin(); it != all.end(); ++it)
    if (it.value()->isVisibleTo(main)) names << it.key();
  // controlSets sorts its expected list in the same way, so a row may name its groups in any
  // order.
  names.sort();
  return names;
}

// The two menus are QMenu members, so the action that stands for them in the menu bar is returned;
// it follows the menu's enabled state. Any other name is looked up as the object name of an
// action. An unknown name gives null, which itemEnabled and itemChecked do not test for, so the
// names in the tables must match exactly.
QObject *menuObject(TNami_Sub_Form *form, const QString &name) {
  if (name == "VectorMenu") return form->VectorMenu->menuAction();
  if (name == "ScalarMenu") return form->ScalarMenu->menuAction();
  return form->findChild<QAction *>(name);
}

bool itemEnabled(TNami_Sub_Form *form, const QString &name) {
  return qobject_cast<QAction *>(menuObject(form, name))->isEnabled();
}

bool itemChecked(TNami_Sub_Form *form, const QString &name) {
  return qobject_cast<QAction *>(menuObject(form, name))->isChecked();
}

// The rows of controlSets_data expect this whole list enabled in the Detail view and disabled in
// the contour, fill and K-e views. The Row and Column views enable only a part of it, so their
// rows name the items singly.
const QStringList kProfileItems = {"View_Cntr_SwitchAxis",       "View_Cntr_Point_Switch",
                                   "View_Cntr_AutoScale_Switch", "View_Cntr_YAxis_Switch",
                                   "View_Cntr_YScale_Switch",    "View_Cntr_Neglect_Up",
                                   "View_Cntr_Neglect_Down"};
// Enabled in the contour row only; the fill, K-e, Row and first Detail rows expect all three
// disabled.
const QStringList kContourItems = {"View_Cntr_Color_Switch", "View_Cntr_Broken_Switch",
                                   "Scalar_Line_Width"};
// Used as a whole only where no bound can be set. The contour and fill rows name the items singly,
// because there the stepping items are enabled while the two defaults wait for a bound that has
// been moved.
const QStringList kBoundItems = {"View_Cntr_MinUp", "View_Cntr_MinDefault", "View_Cntr_MaxDown",
                                 "View_Cntr_MaxDefault"};

}  // namespace

// One main window serves the whole run, while init closes the plot windows and reloads the square
// project before each test and each data row. A test can therefore count on the first window it
// opens taking entry 1, but whatever it sets on the main window itself stays for the next one.
// Most tests press a key, then look at the active entry, the item's check mark and a stamped pixel
// that any redraw would wipe out.
class TestViewStateSwitches : public QObject {
  Q_OBJECT

  TNami_Main_Form *main_ = nullptr;

  // The key goes to the main window and not to the plot form, so it reaches an item only as a
  // shortcut of the menus that the active plot window has put into the frame. A disabled item
  // therefore ignores it, which scalarKeysInGridWindow relies on. The code is a plain int because
  // the data tables carry it as one.
  void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(main_, static_cast<Qt::Key>(k), modifiers);
    QCoreApplication::processEvents();
  }

 private slots:
  void initTestCase() {
    // The window must be the active one, since Qt delivers shortcuts only to the active window;
    // without this the key presses of the tests would do nothing.
    main_ = ShowMainWindow(QSize(1200, 900), /*makeActive=*/true);
    QVERIFY(main_);
  }
  void cleanupTestCase() { CloseMainWindow(main_); }
  void init() { loadSquareProject(); }

  // Each plot kind's sets, applied as activation applies them, starting from every group
  // shown and every item enabled.
  void controlSets_data() {
    // The enums travel through the table as int and are cast back in controlSets, so they need no
    // metatype of their own.
    QTest::addColumn<int>("fileType");
    QTest::addColumn<int>("view");
    // Names of the boolean entry fields to set. controlSets writes nine fields, each true if it is
    // named here and false if not, so an empty list means all nine are off. A name it does not
    // look for has no effect.
    QTest::addColumn<QStringList>("flags");
    // Compared as a complete set: a slider that shows without being listed fails the row. The
    // three columns after it name only the items to look at, and an item in none of them is left
    // open.
    QTest::addColumn<QStringList>("visible");
    QTest::addColumn<QStringList>("enabled");
    QTest::addColumn<QStringList>("disabled");
    QTest::addColumn<QStringList>("checked");

    const int grid = int(FileType::Grid), vector = int(FileType::Vector),
              scalar = int(FileType::Scalar);
    const int contour = int(ScalarViewType::Contour), fill = int(ScalarViewType::Fill);
    // Expected disabled in the K-e, Row and Detail views, which take neither an overlay nor grey
    // bands.
    const QStringList notOverlays =
        QStringList{"Cntr_Overlap_Switch", "Vector_Overlap_Switch", "Beta_Color_Gray_Switch"};

    // The grid set leaves the y-position group as it was.
    QTest::newRow("grid") << grid << contour << QStringList{} << QStringList{"YPos"}
                          << QStringList{}
                          << QStringList{"VectorMenu", "ScalarMenu", "Grid_Overlap_Show"}
                          << QStringList{};
    // Each direction has its own mode: with grid_x_mode set the x slider shown is XGridStep,
    // without it XDotStep, and likewise for y.
    QTest::newRow("vector, grid steps")
        << vector << contour << QStringList{"grid_x_mode", "grid_y_mode"}
        << QStringList{"Length", "XGridStep", "YGridStep"}
        << QStringList{"VectorMenu", "Grid_Overlap_Show"} << QStringList{"ScalarMenu"}
        << QStringList{};
    // No flag means both modes are dot modes. The check marks of X_Dot_Mode and Y_Dot_Mode are
    // thus the inverse of grid_x_mode and grid_y_mode.
    QTest::newRow("vector, dot steps")
        << vector << contour << QStringList{} << QStringList{"Length", "XDotStep", "YDotStep"}
        << QStringList{"VectorMenu"} << QStringList{"ScalarMenu"}
        << QStringList{"X_Dot_Mode", "Y_Dot_Mode"};
    QTest::newRow("contour")
        << scalar << contour << QStringList{} << QStringList{"LineNumber"}
        << QStringList{"ScalarMenu",      "Cntr_Overlap_Switch", "Vector_Overlap_Switch",
                       "View_Cntr_MinUp", "View_Cntr_MaxDown",   "Grid_Overlap_Show"} +
               kContourItems
        << QStringList{"VectorMenu", "Beta_Color_Gray_Switch", "View_Cntr_MinDefault",
                       "View_Cntr_MaxDefault"} +
               kProfileItems
        << QStringList{"View_Cntr_Switch"};
    // A default item is enabled only while its bound is marked as moved, as there is nothing to go
    // back to otherwise; compare the row before, where both are disabled.
    QTest::newRow("contour, bounds moved, colour")
        << scalar << contour << QStringList{"min_changed", "max_changed", "Color"}
        << QStringList{"LineNumber"} << QStringList{"View_Cntr_MinDefault", "View_Cntr_MaxDefault"}
        << QStringList{"VectorMenu"} << QStringList{"View_Cntr_Switch", "View_Cntr_Color_Switch"};
    // The same two sliders as in "fill under contour lines" below: with the overlay on, the
    // picture holds bands and lines whichever of the two views is the main one.
    QTest::newRow("contour over fill")
        << scalar << contour << QStringList{"Cntr_Overlap"} << QStringList{"Band", "LineNumber"}
        << QStringList{} << QStringList{"VectorMenu"} << QStringList{};
    // The modes are mixed on purpose, x by grid and y by dots, so that a set which took both
    // sliders from one field would show the wrong pair. Both menus stay enabled, because the
    // arrows belong to one and the lines to the other.
    QTest::newRow("contour with arrows")
        << scalar << contour << QStringList{"Vector_Overlap", "grid_x_mode"}
        << QStringList{"Length", "LineNumber", "XGridStep", "YDotStep"}
        << QStringList{"VectorMenu", "ScalarMenu"} << QStringList{} << QStringList{"Y_Dot_Mode"};
    QTest::newRow("fill") << scalar << fill << QStringList{} << QStringList{"Band"}
                          << QStringList{"ScalarMenu",          "Beta_Color_Gray_Switch",
                                         "Cntr_Overlap_Switch", "Vector_Overlap_Switch",
                                         "View_Cntr_MinUp",     "View_Cntr_MaxDown",
                                         "Grid_Overlap_Show"}
                          << QStringList{"VectorMenu", "View_Cntr_MinDefault",
                                         "View_Cntr_MaxDefault"} +
                                 kContourItems + kProfileItems
                          << QStringList{"View_Cntr_Beta_Switch"};
    QTest::newRow("fill under contour lines")
        << scalar << fill << QStringList{"Cntr_Overlap"} << QStringList{"Band", "LineNumber"}
        << QStringList{} << QStringList{} << QStringList{"View_Cntr_Beta_Switch"};
    QTest::newRow("K-e") << scalar << int(ScalarViewType::KEpsilon) << QStringList{}
                         << QStringList{"Length", "XGridStep"}
                         << QStringList{"ScalarMenu", "Grid_Overlap_Show"}
                         << QStringList{"VectorMenu"} + kContourItems + kBoundItems + notOverlays +
                                kProfileItems
                         << QStringList{"View_Cntr_KEpsilon_Switch"};
    // The position slider is that of the line being shown: YPos for a row, XPos for a column. The
    // grid overlay is off in these views.
    QTest::newRow("row") << scalar << int(ScalarViewType::Row) << QStringList{}
                         << QStringList{"Length", "YPos"}
                         << QStringList{"View_Cntr_SwitchAxis", "View_Cntr_YAxis_Switch",
                                        "View_Cntr_Neglect_Up", "View_Cntr_Neglect_Down"}
                         << QStringList{"View_Cntr_Point_Switch", "View_Cntr_AutoScale_Switch",
                                        "View_Cntr_YScale_Switch", "Grid_Overlap_Show"} +
                                kContourItems + kBoundItems + notOverlays
                         << QStringList{"View_Cntr_Row_Switch"};
    QTest::newRow("column") << scalar << int(ScalarViewType::Column) << QStringList{"Detail_Axis"}
                            << QStringList{"Length", "XPos"}
                            << QStringList{"View_Cntr_SwitchAxis", "View_Cntr_YAxis_Switch"}
                            << QStringList{"View_Cntr_Point_Switch", "Grid_Overlap_Show"}
                            << QStringList{"View_Cntr_Column_Switch"};
    // In the Detail view Detail_Axis picks the position slider, XPos when it is set and YPos when
    // it is not.
    QTest::newRow("detail along i")
        << scalar << int(ScalarViewType::Detail) << QStringList{"Detail_Axis"}
        << QStringList{"Length", "XPos"} << kProfileItems
        << QStringList{"Grid_Overlap_Show"} + kContourItems + kBoundItems + notOverlays
        << QStringList{"View_Cntr_Detail_Switch"};
    // Length is missing here, unlike in the row above: with Auto_Scale on, the length slider is
    // hidden.
    QTest::newRow("detail along j, each line scaled")
        << scalar << int(ScalarViewType::Detail) << QStringList{"Auto_Scale"} << QStringList{"YPos"}
        << kProfileItems << QStringList{"Grid_Overlap_Show"}
        << QStringList{"View_Cntr_Detail_Switch"};
  }
  void controlSets() {
    QFETCH(int, fileType);
    QFETCH(int, view);
    QFETCH(QStringList, flags);
    QFETCH(QStringList, visible);
    QFETCH(QStringList, enabled);
    QFETCH(QStringList, disabled);
    QFETCH(QStringList, checked);

    // A scalar window is opened for the grid and vector rows too. The kind under test is written
    // into its entry further down, so the result comes from the entry's fields and not from how
    // the window was opened.
    OpenScalarWindow(Scalar_File_Name[1]);
    TNami_Sub_Form *form = ActivePlotWindow();
    // With everything shown and enabled first, a hidden slider or a disabled item can only be the
    // work of the control set under test. An item found enabled shows no more than that the set
    // did not disable it.
    for (TTrackBarEx *bar : groups(main_)) bar->setVisible(true);
    for (QAction *item : form->viewMenu->findChildren<QAction *>()) item->setEnabled(true);
    for (QAction *item : form->findChildren<QAction *>()) item->setEnabled(true);
    form->VectorMenu->setEnabled(true);
    form->ScalarMenu->setEnabled(true);

    // A reference into the global table, so the assignments below are what
    // ControlSetsForActiveEntry reads.
    ViewInfo &v = activeEntry();
    v.FileType = FileType(fileType);
    v.ScalarViewType = ScalarViewType(view);
    v.grid_x_mode = flags.contains("grid_x_mode");
    v.grid_y_mode = flags.contains("grid_y_mode");
    v.min_changed = flags.contains("min_changed");
    v.max_changed = flags.contains("max_changed");
    v.Color = flags.contains("Color");
    v.Cntr_Overlap = flags.contains("Cntr_Overlap");
    v.Vector_Overlap = flags.contains("Vector_Overlap");
    v.Detail_Axis = flags.contains("Detail_Axis");
    v.Auto_Scale = flags.contains("Auto_Scale");

    ControlSetsForActiveEntry(*main_);

    QStringList expectedVisible = visible;
    expectedVisible.sort();
    QCOMPARE(visibleGroups(main_), expectedVisible);
    for (const QString &name : enabled) QVERIFY2(itemEnabled(form, name), qPrintable(name));
    for (const QString &name : disabled) QVERIFY2(!itemEnabled(form, name), qPrintable(name));
    for (const QString &name : checked) QVERIFY2(itemChecked(form, name), qPrintable(name));
    // A shown group shows the entry's value.
    if (visible.contains("LineNumber")) QCOMPARE(main_->ScalarLineNumberBar->value(), v.line_num);
    if (visible.contains("Band")) QCOMPARE(main_->SBDividedNumberBar->value(), v.SB_divided);
    // The length is checked by its text beside the slider: an entry with length 5 has to read "5".
    // Sliders that are hidden are not compared, as their value may be an old one.
    if (visible.contains("Length")) QCOMPARE(main_->Length->text(), QString::number(v.length));
  }

  // A command that changes what a window shows leaves its controls exactly as activating the
  // window shows them, so that switching away and back changes nothing on screen. (Within the
  // Detail view the axis and the display toggles change only the picture; their position group
  // follows at the next activation.)
  void commandsLeaveTheControlsOfActivation_data() {
    QTest::addColumn<bool>("vector");
    // Each word is a key of one of the two maps in the test body, a flag to toggle or a view to
    // switch to. A word found in neither switches the profile axis, which is how "axis" works, so
    // a misspelt word would do the same.
    QTest::addColumn<QStringList>("commands");
    QTest::newRow("vector, x dot mode") << true << QStringList{"GridXMode"};
    QTest::newRow("vector, both dot modes") << true << QStringList{"GridXMode", "GridYMode"};
    QTest::newRow("contour, colour and broken") << false << QStringList{"Color", "Broken"};
    QTest::newRow("contour, vector overlay") << false << QStringList{"VectorOverlap"};
    QTest::newRow("contour, vector overlay in dot mode")
        << false << QStringList{"VectorOverlap", "GridYMode"};
    QTest::newRow("contour, fill overlay") << false << QStringList{"CntrOverlap"};
    QTest::newRow("fill, grey and contour overlay")
        << false << QStringList{"view Fill", "BetaGray", "CntrOverlap"};
    QTest::newRow("K-e") << false << QStringList{"view KEpsilon"};
    QTest::newRow("row, then axis") << false << QStringList{"view Row", "axis"};
    QTest::newRow("column to detail by axis display")
        << false << QStringList{"view Column", "YAxis"};
    QTest::newRow("back to contours") << false << QStringList{"view Row", "view Contour"};
  }
  // The commands are called directly instead of through keys. The state they leave is recorded,
  // another window is activated and then this one again, and the state must be the same as
  // recorded. This ties the commands' own updates of the controls to those of
  // ControlSetsForActiveEntry.
  void commandsLeaveTheControlsOfActivation() {
    QFETCH(bool, vector);
    QFETCH(QStringList, commands);
    const QMap<QString, ViewFlag> flags = {{"GridXMode", ViewFlag::GridXMode},
                                           {"GridYMode", ViewFlag::GridYMode},
                                           {"Color", ViewFlag::Color},
                                           {"Broken", ViewFlag::Broken},
                                           {"BetaGray", ViewFlag::BetaGray},
                                           {"CntrOverlap", ViewFlag::CntrOverlap},
                                           {"VectorOverlap", ViewFlag::VectorOverlap},
                                           {"YAxis", ViewFlag::YAxis}};
    const QMap<QString, ScalarViewType> views = {
        {"view Contour", ScalarViewType::Contour}, {"view KEpsilon", ScalarViewType::KEpsilon},
        {"view Row", ScalarViewType::Row},         {"view Column", ScalarViewType::Column},
        {"view Detail", ScalarViewType::Detail},   {"view Fill", ScalarViewType::Fill}};
    MessageRecorder messages;
    OpenVectorWindow(Vector_File_Name[1]);  // loads the vectors the overlay needs
    TNami_Sub_Form *other = ActivePlotWindow();
    // The window under test is always a second one, so that there is another to switch to. For the
    // vector rows both windows show the same file.
    if (vector)
      OpenVectorWindow(Vector_File_Name[1]);
    else
      OpenScalarWindow(Scalar_File_Name[1]);
    TNami_Sub_Form *form = ActivePlotWindow();
    QVERIFY(form != other);
    for (const QString &command : commands) {
      if (flags.contains(command))
        ToggleViewFlag(flags[command]);
      else if (views.contains(command))
        SwitchViewType(views[command]);
      else
        SwitchProfileAxis();
    }
    // A refused command, such as an overlay without vectors, would show a message and change
    // nothing, and the comparison below would then pass without having tested anything.
    QVERIFY(messages.empty());

    // Everything the control sets touch: the groups' visibility and the menu items' state.
    const auto controls = [&] {
      // Visible sliders come first, then one text per named action with its enabled and checked
      // state, for instance "X_Dot_Mode 1 0" for an item that is enabled but not checked. Actions
      // without an object name are passed over.
      QStringList state = visibleGroups(main_);
      for (QAction *item : form->findChildren<QAction *>())
        if (!item->objectName().isEmpty())
          state << QStringLiteral("%1 %2 %3")
                       .arg(item->objectName())
                       .arg(item->isEnabled())
                       .arg(item->isChecked());
      // Added under their titles, so that the enabled state of the two menus is compared even if
      // their actions carry no object name.
      for (QMenu *menu : {form->VectorMenu, form->ScalarMenu})
        state << QStringLiteral("%1 %2").arg(menu->title()).arg(menu->menuAction()->isEnabled());
      return state;
    };
    // Must be taken before the switch, as activation sets the controls anew.
    const QStringList afterCommands = controls();
    activate(other);
    activate(form);
    // Without this check a failed switch back would compare the controls of the wrong window.
    QCOMPARE(ActivePlotWindow(), form);
    QCOMPARE(controls(), afterCommands);
  }

  // The six view items form one radio group.
  void viewItemsAreRadioItems() {
    OpenScalarWindow(Scalar_File_Name[1]);
    TNami_Sub_Form *form = ActivePlotWindow();
    // A fresh scalar window shows contour lines, so the key has to clear one check mark as well as
    // set another; the count below would be 2 if the old one stayed.
    key(Qt::Key_F7);
    QCOMPARE(activeEntry().ScalarViewType, ScalarViewType::Row);
    int checkedCount = 0;
    for (QAction *item :
         {form->View_Cntr_Switch, form->View_Cntr_KEpsilon_Switch, form->View_Cntr_Column_Switch,
          form->View_Cntr_Row_Switch, form->View_Cntr_Detail_Switch, form->View_Cntr_Beta_Switch})
      checkedCount += item->isChecked() ? 1 : 0;
    QCOMPARE(checkedCount, 1);
    QVERIFY(form->View_Cntr_Row_Switch->isChecked());
  }

  // The view keys of the scalar menu: each switches the view and redraws once; the key of the
  // view already shown redraws nothing.
  void viewKeys_data() {
    QTest::addColumn<int>("keyCode");
    QTest::addColumn<int>("expectedView");
    QTest::addColumn<bool>("redrawn");
    // The window opens in the contour view, so F2 asks for what is already there and must leave
    // the stamp and the memo alone.
    QTest::newRow("F2 on contour lines")
        << int(Qt::Key_F2) << int(ScalarViewType::Contour) << false;
    QTest::newRow("F3 colour fill") << int(Qt::Key_F3) << int(ScalarViewType::Fill) << true;
    QTest::newRow("F5 K-e") << int(Qt::Key_F5) << int(ScalarViewType::KEpsilon) << true;
    QTest::newRow("F6 column") << int(Qt::Key_F6) << int(ScalarViewType::Column) << true;
    QTest::newRow("F7 row") << int(Qt::Key_F7) << int(ScalarViewType::Row) << true;
    QTest::newRow("F8 detail") << int(Qt::Key_F8) << int(ScalarViewType::Detail) << true;
  }
  void viewKeys() {
    QFETCH(int, keyCode);
    QFETCH(int, expectedView);
    QFETCH(bool, redrawn);
    OpenScalarWindow(Scalar_File_Name[1]);
    TNami_Sub_Form *form = ActivePlotWindow();
    // The redraw is looked for in two ways: it wipes out the stamped pixel, and it adds lines to
    // Memo2. The stamp and the line count are both taken after the window has opened, so that its
    // first drawing does not count.
    const QPoint stamp = stampPicture(form);
    const int frames = Host().memoLines(Memo::Memo2).size();
    key(keyCode);
    QCOMPARE(int(activeEntry().ScalarViewType), expectedView);
    QCOMPARE(!stampStillThere(form, stamp), redrawn);
    QCOMPARE(Host().memoLines(Memo::Memo2).size() > frames, redrawn);
  }

  // A grid window's view items are disabled with their menus: their keys do nothing there.
  void scalarKeysInGridWindow() {
    // Loads the vectors first. If Ctrl+V did get through in the grid window, the overlay would
    // then not be refused for want of a file and Vector_Overlap would betray it.
    OpenVectorWindow(Vector_File_Name[1]);
    OpenGridWindow(Grid_File_Name);
    MessageRecorder messages;
    TNami_Sub_Form *form = ActivePlotWindow();
    const QPoint stamp = stampPicture(form);
    key(Qt::Key_F3);
    key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(activeEntry().ScalarViewType, ScalarViewType::Contour);
    QVERIFY(!activeEntry().Vector_Overlap);
    QVERIFY(stampStillThere(form, stamp));
    QVERIFY(messages.empty());
    QVERIFY(form->View_Cntr_Switch->isChecked());
  }

  // Row goes with Detail_Axis false and Column with true, so Z in either view changes both the
  // view and the field, and a second Z brings both back.
  void switchAxis() {
    OpenScalarWindow(Scalar_File_Name[1]);
    TNami_Sub_Form *form = ActivePlotWindow();
    key(Qt::Key_F7);
    QCOMPARE(activeEntry().ScalarViewType, ScalarViewType::Row);
    QVERIFY(!activeEntry().Detail_Axis);
    key(Qt::Key_Z);
    QCOMPARE(activeEntry().ScalarViewType, ScalarViewType::Column);
    QVERIFY(activeEntry().Detail_Axis);
    QVERIFY(main_->XPosBar->isVisibleTo(main_));
    key(Qt::Key_Z);
    QCOMPARE(activeEntry().ScalarViewType, ScalarViewType::Row);
    QVERIFY(!activeEntry().Detail_Axis);

    // In the Detail view only the axis changes; the plot follows at the next redraw.
    key(Qt::Key_F8);
    // Stamped after F8, since the change of view redraws and would have removed an earlier stamp.
    const QPoint stamp = stampPicture(form);
    const bool axis = activeEntry().Detail_Axis;
    key(Qt::Key_Z);
    QCOMPARE(activeEntry().ScalarViewType, ScalarViewType::Detail);
    QCOMPARE(activeEntry().Detail_Axis, !axis);
    QVERIFY(stampStillThere(form, stamp));
  }

  // The axis-display item of the Row view turns the window into the Detail view.
  void axisDisplayFromRowView() {
    OpenScalarWindow(Scalar_File_Name[1]);
    TNami_Sub_Form *form = ActivePlotWindow();
    key(Qt::Key_F7);
    // One key has two effects: it sets Y_Axis and moves the window on to the Detail view, so both
    // check marks have to follow.
    key(Qt::Key_T);
    QVERIFY(activeEntry().Y_Axis);
    QVERIFY(form->View_Cntr_YAxis_Switch->isChecked());
    QCOMPARE(activeEntry().ScalarViewType, ScalarViewType::Detail);
    QVERIFY(form->View_Cntr_Detail_Switch->isChecked());
  }

  // Point, auto-scale and scale items toggle their field and their check mark in the Detail
  // view without a redraw.
  void detailToggles_data() {
    QTest::addColumn<int>("keyCode");
    QTest::addColumn<QString>("item");
    QTest::newRow("O point marks") << int(Qt::Key_O) << "View_Cntr_Point_Switch";
    QTest::newRow("A auto scale") << int(Qt::Key_A) << "View_Cntr_AutoScale_Switch";
    QTest::newRow("U scale marks") << int(Qt::Key_U) << "View_Cntr_YScale_Switch";
  }
  void detailToggles() {
    QFETCH(int, keyCode);
    QFETCH(QString, item);
    OpenScalarWindow(Scalar_File_Name[1]);
    TNami_Sub_Form *form = ActivePlotWindow();
    key(Qt::Key_F8);
    const QPoint stamp = stampPicture(form);
    // A copy, while after is a reference to the same entry; with two references the comparison
    // could never see a change.
    const ViewInfo before = activeEntry();
    key(keyCode);
    const ViewInfo &after = activeEntry();
    // One test serves three fields, so any of them may have changed; the check mark of the row's
    // own item, tested next, ties the key to its item.
    const bool changed = after.Detail_Point != before.Detail_Point ||
                         after.Auto_Scale != before.Auto_Scale || after.Y_Scale != before.Y_Scale;
    QVERIFY(changed);
    QVERIFY(itemChecked(form, item));
    QVERIFY(stampStillThere(form, stamp));
    key(keyCode);
    QVERIFY(!itemChecked(form, item));
  }

  // The arrows laid over a scalar window come from the vector slot with the scalar's slot
  // number; without a vector file there the overlay is refused, and nothing else changes.
  void vectorOverlapNeedsVectorFile_data() {
    QTest::addColumn<bool>("vectorWindow");  // a vector file loaded (into slot 1)
    QTest::addColumn<int>("scalarFile");     // the scalar file shown, in slot 1 or 2
    QTest::newRow("no vector file loaded") << false << 1;
    QTest::newRow("no vector file in the scalar's slot") << true << 2;
  }
  void vectorOverlapNeedsVectorFile() {
    QFETCH(bool, vectorWindow);
    QFETCH(int, scalarFile);
    if (vectorWindow) OpenVectorWindow(Vector_File_Name[1]);
    // Opens the files in order up to the wanted one, which is then the active window: for
    // scalarFile 2, a window on file 1 and then one on file 2.
    for (int k = 1; k <= scalarFile; ++k) OpenScalarWindow(Scalar_File_Name[size_t(k)]);
    TNami_Sub_Form *form = ActivePlotWindow();
    const int windows = int(PlotWindows().size());
    MessageRecorder messages;
    key(Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents();
    QCOMPARE(messages.texts(),
             QStringList{QStringLiteral(
                 "オーバラップ表示したいベクトル線図を表示した直後に再描画して下さい｡")});
    QVERIFY(!activeEntry().Vector_Overlap);
    QVERIFY(!form->Vector_Overlap_Switch->isChecked());
    // The refusal must not go as far as closing windows or resetting the project: the window count
    // is the one from before the key, and Vector_File_Number is still the 1 that loadSquareProject
    // set.
    QCOMPARE(int(PlotWindows().size()), windows);
    QCOMPARE(Vector_File_Number, 1);
  }

  void vectorOverlapWithVectorFile() {
    // The vector window comes first because opening it loads the vectors; without it the overlay
    // is refused, as in the test above.
    OpenVectorWindow(Vector_File_Name[1]);
    OpenScalarWindow(Scalar_File_Name[1]);
    TNami_Sub_Form *form = ActivePlotWindow();
    MessageRecorder messages;
    key(Qt::Key_V, Qt::ControlModifier);
    QVERIFY(messages.empty());
    QVERIFY(activeEntry().Vector_Overlap);
    QVERIFY(form->Vector_Overlap_Switch->isChecked());
    QVERIFY(form->VectorMenu->isEnabled());
    QVERIFY(form->ScalarMenu->isEnabled());
    QVERIFY(main_->VectorLengthBar->isVisibleTo(main_));
    // The dot mode of the overlaid arrows keeps the window a scalar window.
    key(Qt::Key_D, Qt::ControlModifier);
    QVERIFY(!activeEntry().grid_x_mode);
    QVERIFY(form->ScalarMenu->isEnabled());
    QVERIFY(main_->XStepBar->isVisibleTo(main_));
    QVERIFY(main_->ScalarLineNumberBar->isVisibleTo(main_));
  }

  // A vector window starts with both grid modes on, so the first press turns dot mode on and swaps
  // XGridStep for XStep. The two directions are independent: the last Ctrl+D restores x while y
  // stays in dot mode.
  void dotModes() {
    OpenVectorWindow(Vector_File_Name[1]);
    TNami_Sub_Form *form = ActivePlotWindow();
    key(Qt::Key_D, Qt::ControlModifier);
    QVERIFY(!activeEntry().grid_x_mode);
    QVERIFY(form->X_Dot_Mode->isChecked());
    QVERIFY(main_->XStepBar->isVisibleTo(main_));
    QVERIFY(!main_->XGridStepBar->isVisibleTo(main_));
    key(Qt::Key_J, Qt::ControlModifier);
    QVERIFY(!activeEntry().grid_y_mode);
    QVERIFY(form->Y_Dot_Mode->isChecked());
    key(Qt::Key_D, Qt::ControlModifier);
    QVERIFY(activeEntry().grid_x_mode);
    QVERIFY(!form->X_Dot_Mode->isChecked());
  }

  void colourAndOverlapToggles() {
    OpenScalarWindow(Scalar_File_Name[1]);
    TNami_Sub_Form *form = ActivePlotWindow();
    key(Qt::Key_C);
    QVERIFY(activeEntry().Color);
    QVERIFY(form->View_Cntr_Color_Switch->isChecked());
    key(Qt::Key_F2, Qt::ControlModifier);
    QVERIFY(activeEntry().Cntr_Overlap);
    QVERIFY(form->Cntr_Overlap_Switch->isChecked());
    QVERIFY(main_->SBDividedNumberBar->isVisibleTo(main_));
    // The grey item is disabled in the contour view and trigger does nothing on a disabled action,
    // so the fill view has to come first.
    key(Qt::Key_F3);
    form->Beta_Color_Gray_Switch->trigger();
    QVERIFY(activeEntry().Beta_Gray);
  }

  // Turning the grid on draws it over the picture as it is; turning it off redraws.
  void gridOverlay() {
    OpenVectorWindow(Vector_File_Name[1]);
    TNami_Sub_Form *form = ActivePlotWindow();
    const QPoint stamp = stampPicture(form);
    key(Qt::Key_G, Qt::ControlModifier);
    QVERIFY(activeEntry().show_grid);
    QVERIFY(form->Grid_Overlap_Show->isChecked());
    // The lines go into the picture that is already there, so the stamp survives. They cannot be
    // taken out again without drawing the plot anew, which is why the second press wipes it.
    QVERIFY(stampStillThere(form, stamp));
    key(Qt::Key_G, Qt::ControlModifier);
    QVERIFY(!activeEntry().show_grid);
    QVERIFY(!stampStillThere(form, stamp));
  }

  // The grid drawn once more over a grid plot changes nothing: its pen only darkens.
  void gridOverGridIsUnchanged() {
    OpenGridWindow(Grid_File_Name);
    TNami_Sub_Form *form = ActivePlotWindow();
    const QImage plain = form->Image1->picture();
    // Set in the entry directly, because the overlay item is disabled in a grid window and its key
    // would do nothing.
    activeEntry().show_grid = true;
    QVERIFY(RedrawActive());
    QCOMPARE(form->Image1->picture(), plain);
    int grey = 0;
    // Counts the grey pixels along row 250, halfway down the 500-pixel picture. At least one shows
    // that grid lines were there, so that the equality above compares more than blank paper.
    for (int x = 0; x < plain.width(); ++x) grey += plain.pixel(x, 250) == qRgb(192, 192, 192);
    QVERIFY(grey > 0);
  }

  void closedGridItem() {
    OpenGridWindow(Grid_File_Name);
    TNami_Sub_Form *form = ActivePlotWindow();
    const QPoint stamp = stampPicture(form);
    // The flag is a global one and not a field of the entry, so it holds for all windows; pressing
    // the key again puts it back.
    key(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(closed_grid_show);
    QVERIFY(form->Closed_Grid_Show->isChecked());
    QVERIFY(!stampStillThere(form, stamp));
    key(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(!closed_grid_show);
  }

  void showAll() {
    OpenGridWindow(Grid_File_Name);
    TNami_Sub_Form *grid = ActivePlotWindow();
    // The range is kept twice, in the entry and in the working values, and both are set so that
    // they agree as they do after an activation. In a grid window the key must leave the narrowed
    // range alone.
    activeEntry().x_start = cur_x_start = 2;
    const QPoint stamp = stampPicture(grid);
    key(Qt::Key_W, Qt::ControlModifier);
    QVERIFY(stampStillThere(grid, stamp));
    QCOMPARE(activeEntry().x_start, 2);

    OpenScalarWindow(Scalar_File_Name[1]);
    activeEntry().x_start = cur_x_start = 2;
    activeEntry().y_end = cur_y_end = 3;
    key(Qt::Key_W, Qt::ControlModifier);
    QCOMPARE(activeEntry().x_start, 1);
    // The end index goes back to 5, the number of nodes in each direction of the square grid.
    QCOMPARE(activeEntry().y_end, 5);
    QCOMPARE(cur_y_end, 5);
  }

  // The bound items walk through the distinct data values (S = i + 10 j − 20 at file indices
  // i, j) and come back to the data's own bounds.
  void boundSteps() {
    OpenScalarWindow(Scalar_File_Name[1]);
    TNami_Sub_Form *form = ActivePlotWindow();
    // The file indices in the formula run from 0 to 4: the first node gives 0 + 0 − 20 = −20 and
    // the last 4 + 40 − 20 = 24. The messages count nodes from 1, so −19 at file indices (1, 0) is
    // reported at (2,1).
    QCOMPARE(activeEntry().Scalar_min, -20.0);
    MessageRecorder messages;
    // Two steps up, −20 to −19 to −18. The next value in order is the next node along i, as one
    // step in i adds 1 and one in j adds 10.
    key(Qt::Key_U, Qt::ControlModifier);
    key(Qt::Key_U, Qt::ControlModifier);
    QCOMPARE(activeEntry().Scalar_min, -18.0);
    QVERIFY(activeEntry().min_changed);
    QVERIFY(form->View_Cntr_MinDefault->isEnabled());
    key(Qt::Key_M, Qt::ControlModifier);
    QCOMPARE(activeEntry().Scalar_max, 23.0);
    // Q and X put the minimum and the maximum back to the data's own bounds and clear the mark, so
    // the default item is disabled again.
    key(Qt::Key_Q, Qt::ControlModifier);
    QCOMPARE(activeEntry().Scalar_min, -20.0);
    QVERIFY(!activeEntry().min_changed);
    QVERIFY(!form->View_Cntr_MinDefault->isEnabled());
    key(Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(activeEntry().Scalar_max, 24.0);
    QCOMPARE(messages.texts(), (QStringList{"最小値は(2,1)の-19.0000000に設定されました",
                                            "最小値は(3,1)の-18.0000000に設定されました",
                                            "最大値は(4,5)の23.0000000に設定されました",
                                            "最小値は(1,1)の-20.0000000に設定されました",
                                            "最大値は(5,5)の24.0000000に設定されました"}));
    for (const MessageRequest &m : messages.messages()) QCOMPARE(m.icon, MessageIcon::Information);
  }

  // The dot marking the bound is drawn in an inverting pen: after the message the picture
  // is as before (the redraw then follows).
  void boundDotLeavesNoTrace() {
    OpenScalarWindow(Scalar_File_Name[1]);
    TNami_Sub_Form *form = ActivePlotWindow();
    QImage duringMessage;
    const QImage before = form->Image1->picture();
    // The dot is on the picture only while the message is up, so the picture is copied from inside
    // the message handler.
    setMessageBackend([&](const MessageRequest &) {
      duringMessage = form->Image1->picture();
      return MessageResult::Ok;
    });
    ScalarBoundStep(ScalarBound::Min);
    // The handler refers to local variables, so it is taken out before the first check that could
    // leave the function.
    setMessageBackend({});
    // Node (2, 1) of the square grid lies at pixel (137, 475); the dot covers the pixels
    // around it and nothing else.
    int changed = 0;
    for (int y = 0; y < before.height(); ++y)
      for (int x = 0; x < before.width(); ++x)
        if (duringMessage.pixel(x, y) != before.pixel(x, y)) {
          ++changed;
          // A radius of 5 pixels: (140, 479) is 9 + 16 = 25 away in squares and passes, (141, 479)
          // with 16 + 16 = 32 does not.
          QVERIFY2((x - 137) * (x - 137) + (y - 475) * (y - 475) <= 25,
                   qPrintable(QString("%1,%2").arg(x).arg(y)));
        }
    // A full disc of that radius has 81 pixels, so more than 30 asks for a real dot and not a few
    // stray pixels.
    QVERIFY(changed > 30);
  }

  // No data value above the minimum: the bound stays and nothing is shown.
  void boundStepWithoutValue() {
    OpenScalarWindow(Scalar_File_Name[1]);
    // 24 is the largest value in the data, so the search for a greater one finds nothing.
    activeEntry().Scalar_min = 24;
    MessageRecorder messages;
    ScalarBoundStep(ScalarBound::Min);
    QVERIFY(messages.empty());
    QCOMPARE(activeEntry().Scalar_min, 24.0);
    QVERIFY(!activeEntry().min_changed);
  }

  // The other index steps within its slider's range and shows the other axis.
  void otherIndexSteps() {
    OpenScalarWindow(Scalar_File_Name[1]);
    TNami_Sub_Form *form = ActivePlotWindow();
    key(Qt::Key_F6);
    // In the Column view XPos is the index of the line shown, so the other index is YPos; in the
    // Row view below it is the reverse.
    QCOMPARE(activeEntry().YPos, 1);
    const QPoint stamp = stampPicture(form);
    key(Qt::Key_K);
    QCOMPARE(activeEntry().YPos, 2);
    QVERIFY(activeEntry().Y_Axis);
    QVERIFY(form->View_Cntr_YAxis_Switch->isChecked());
    QVERIFY(stampStillThere(form, stamp));
    // Six more steps from 2 would lead to 8, but the index stops at 5, the last node. Seven steps
    // back from there would pass 0, and it stops at 1.
    for (int k = 0; k < 6; ++k) key(Qt::Key_K);
    QCOMPARE(activeEntry().YPos, 5);
    for (int k = 0; k < 7; ++k) key(Qt::Key_J);
    QCOMPARE(activeEntry().YPos, 1);
    // Row view: the other index is XPos.
    key(Qt::Key_F7);
    key(Qt::Key_K);
    QCOMPARE(activeEntry().XPos, 2);
  }

  // Stepping the other index twice there and back leaves the picture as it was: the old mark
  // is removed before the new one is drawn.
  void otherIndexMarkIsErased() {
    OpenScalarWindow(Scalar_File_Name[1]);
    TNami_Sub_Form *form = ActivePlotWindow();
    key(Qt::Key_F6);
    // The first step puts a mark at index 2 to compare with. The next two go to 3 and back to 2; a
    // mark left behind at 3 would make the pictures differ.
    key(Qt::Key_K);
    const QImage withMark = form->Image1->picture();
    key(Qt::Key_K);
    QVERIFY(form->Image1->picture() != withMark);
    key(Qt::Key_J);
    QCOMPARE(form->Image1->picture(), withMark);
  }

  void keyboardAreaSelect() {
    OpenGridWindow(Grid_File_Name);
    TNami_Sub_Form *form = ActivePlotWindow();
    // Two different numbers, so that a cursor with i and j exchanged would be noticed. The cursor
    // starts at the first corner of the range shown.
    cur_x_start = 2;
    cur_y_start = 3;
    key(Qt::Key_R);
    QVERIFY(kb_select);
    QVERIFY(form->KeyBoardAreaSelect->isChecked());
    QCOMPARE(cursor_i, 2);
    QCOMPARE(cursor_j, 3);
    QCOMPARE(main_->KBMode_Edit->palette().color(QPalette::Text), QColor(255, 0, 0));
    key(Qt::Key_R);
    QVERIFY(!kb_select);
    QVERIFY(!form->KeyBoardAreaSelect->isChecked());
    QVERIFY(main_->KBMode_Edit->palette().color(QPalette::Text) != QColor(255, 0, 0));
  }

  // Activation turns keyboard selection off and greys its indicator.
  void activationEndsKeyboardSelection() {
    OpenGridWindow(Grid_File_Name);
    TNami_Sub_Form *first = ActivePlotWindow();
    // The second window takes over as the active one, so that activating the first is a real
    // change of window.
    OpenGridWindow(Grid_File_Name);
    key(Qt::Key_R);
    QVERIFY(kb_select);
    activate(first);
    QVERIFY(!kb_select);
    QVERIFY(marker_gone);
    QCOMPARE(main_->KBMode_Edit->palette().color(QPalette::Text), QColor(128, 128, 128));
  }

  // The dialog items show their dialogs modally, on the active window's entry.
  void dialogItems_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("dialogClass");
    QTest::newRow("ratio") << "Change_Ratio"
                           << "TChangeRatio";
    QTest::newRow("bounds") << "View_Cntr_MaxMinSet"
                            << "TMaxMinSet";
    QTest::newRow("line width") << "Scalar_Line_Width"
                                << "TScalarLineWidth";
    QTest::newRow("arrow head") << "Arrow_Shape"
                                << "TArrow_Shape_Change";
    QTest::newRow("follow mode") << "Follow_Mode_Switch"
                                 << "TFollow_Mode_Setup";
  }
  void dialogItems() {
    QFETCH(QString, item);
    QFETCH(QString, dialogClass);
    // The dialogs are kept in globals and made only once, with the main window as their parent;
    // later rows use the same ones.
    if (!ChangeRatio) ChangeRatio = new TChangeRatio(main_);
    if (!MaxMinSet) MaxMinSet = new TMaxMinSet(main_);
    if (!ScalarLineWidth) ScalarLineWidth = new TScalarLineWidth(main_);
    if (!Arrow_Shape_Change) Arrow_Shape_Change = new TArrow_Shape_Change(main_);
    OpenScalarWindow(Scalar_File_Name[1]);
    TNami_Sub_Form *form = ActivePlotWindow();
    QString shown;
    // Has to be set up before the trigger, which does not return until the modal dialog is closed.
    // The timer fires inside the dialog's own event loop, notes the class name and rejects the
    // dialog. If no dialog came up, shown stays empty and the comparison fails.
    QTimer::singleShot(0, this, [&shown] {
      if (QWidget *modal = QApplication::activeModalWidget()) {
        shown = QString::fromLatin1(modal->metaObject()->className());
        if (auto *dialog = qobject_cast<QDialog *>(modal)) dialog->reject();
      }
    });
    MessageRecorder messages;
    form->findChild<QAction *>(item)->trigger();
    QCOMPARE(shown, dialogClass);
  }

  // Only the active window's menus are in the frame's menu bar.
  void menusMergedOnActivation() {
    OpenGridWindow(Grid_File_Name);
    TNami_Sub_Form *first = ActivePlotWindow();
    OpenScalarWindow(Scalar_File_Name[1]);
    TNami_Sub_Form *second = ActivePlotWindow();
    auto titles = [this] {
      QStringList list;
      // Hidden actions are left out, so the list is what a user sees in the bar, in its order and
      // with the mnemonics in the titles.
      for (QAction *a : main_->menuBar()->actions())
        if (a->isVisible()) list << a->text();
      return list;
    };
    const QStringList expected = {"ファイル(&F)",   "プロジェクト(&P)", "編集(&E)",  "表示(&V)",
                                  "オプション(&O)", "ウインドウ(&W)",   "ヘルプ(&H)"};
    QCOMPARE(titles(), expected);
    // Titles cannot tell whose menu is in the bar, as both forms are of one class, so the actions
    // themselves are looked up, first for the second window and then for the first after the
    // switch.
    QVERIFY(main_->menuBar()->actions().contains(second->viewMenu->menuAction()));
    QVERIFY(!main_->menuBar()->actions().contains(first->viewMenu->menuAction()));
    activate(first);
    QVERIFY(main_->menuBar()->actions().contains(first->viewMenu->menuAction()));
    QVERIFY(!main_->menuBar()->actions().contains(second->viewMenu->menuAction()));
    QVERIFY(main_->menuBar()->actions().contains(first->fileMenu->menuAction()));
  }
};

QTEST_MAIN(TestViewStateSwitches)
#include "test_viewstate_switches.moc"
