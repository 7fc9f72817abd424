// Area selection: two clicks, the second corner in the anchor's row or column, cancelling
// with the right button, the pop-up menu's previous range, whole grid and magnification
// presets, keyboard area selection with its steps, scrolling, Enter and Esc, the focus letters
// that end keyboard mode, and deactivation.
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

#include "interact/interact_fixture.h"
#include "main_window_fixture.h"
#include "platform/canvas.h"
#include "platform/trackbarex.h"
#include "view/readout.h"

using namespace interact;

namespace {

struct Range {
  int xStart, yStart, xEnd, yEnd;
  bool operator==(const Range &o) const {
    return xStart == o.xStart && yStart == o.yStart && xEnd == o.xEnd && yEnd == o.yEnd;
  }
};

char *toString(const Range &r) {
  return QTest::toString(
      QString("(%1,%2)-(%3,%4)").arg(r.xStart).arg(r.yStart).arg(r.xEnd).arg(r.yEnd));
}

Range shownRange() {
  const ViewInfo &e = activeEntry();
  // The working copy and the entry always agree after a change made here.
  if (cur_x_start != e.x_start || cur_y_start != e.y_start || cur_x_end != e.x_end ||
      cur_y_end != e.y_end)
    return {-1, -1, -1, -1};
  return {e.x_start, e.y_start, e.x_end, e.y_end};
}

Range previousRange() {
  const ViewInfo &e = activeEntry();
  return {e.pre_x_start, e.pre_y_start, e.pre_x_end, e.pre_y_end};
}

const Range kWhole{1, 1, 5, 4};

QColor indicatorColour() { return Nami_Main_Form->KBMode_Edit->palette().color(QPalette::Text); }

// A square grid of n × n nodes at x = i − 1, y = j − 1, written into `dir`.
QString writeSquareGrid(const QTemporaryDir &dir, int n) {
  const QString name = dir.filePath(QStringLiteral("wide.grd"));
  QFile file(name);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) return {};
  QTextStream out(&file);
  out << "0 " << n - 1 << " 0 " << n - 1 << "\n";
  for (int a = 0; a < n; ++a)
    for (int b = 0; b < n; ++b) out << a << ' ' << b << "\n";
  return name;
}

}  // namespace

Q_DECLARE_METATYPE(Range)

class TestAreaSelect : public QObject {
  Q_OBJECT

  TNami_Main_Form *main_ = nullptr;

  void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(main_, static_cast<Qt::Key>(k), modifiers);
    QCoreApplication::processEvents();
  }

  // Selects by two clicks: on the node of the first cell point, then on the second.
  void clickCorners(TNami_Sub_Form *form, QPoint first, QPoint second) {
    moveMouse(form, first);
    pressMouse(form, Qt::LeftButton, first);
    moveMouse(form, second);
    pressMouse(form, Qt::LeftButton, second);
  }

 private slots:
  void initTestCase() {
    main_ = ShowMainWindow(QSize(1200, 900), /*makeActive=*/true);
    QVERIFY(main_);
  }
  void cleanupTestCase() { CloseMainWindow(main_); }
  void init() { loadRectProject(); }

  // ---- mouse -----------------------------------------------------------------------------

  // Two clicks in either order: the rectangle between the two nodes, the old range kept as
  // the previous one, and a redraw.
  void twoClicks_data() {
    QTest::addColumn<QPoint>("firstCell");
    QTest::addColumn<QPointF>("firstAt");
    QTest::addColumn<QPoint>("secondCell");
    QTest::addColumn<QPointF>("secondAt");
    QTest::addColumn<Range>("range");
    QTest::newRow("lower left, then upper right")
        << QPoint(2, 2) << QPointF(0.25, 0.25) << QPoint(3, 2) << QPointF(0.75, 0.75)
        << Range{2, 2, 4, 3};
    QTest::newRow("upper right, then lower left")
        << QPoint(4, 3) << QPointF(0.75, 0.75) << QPoint(1, 1) << QPointF(0.25, 0.25)
        << Range{1, 1, 5, 4};
    QTest::newRow("upper left, then lower right")
        << QPoint(1, 3) << QPointF(0.25, 0.25) << QPoint(3, 1) << QPointF(0.75, 0.75)
        << Range{1, 2, 4, 3};
  }
  void twoClicks() {
    QFETCH(QPoint, firstCell);
    QFETCH(QPointF, firstAt);
    QFETCH(QPoint, secondCell);
    QFETCH(QPointF, secondAt);
    QFETCH(Range, range);
    TNami_Sub_Form *form = openScalarAfterVector();
    const QPoint stamp = stampPicture(form);
    const QPoint first = cellPoint(firstCell.x(), firstCell.y(), firstAt.x(), firstAt.y());
    const QPoint second = cellPoint(secondCell.x(), secondCell.y(), secondAt.x(), secondAt.y());
    moveMouse(form, first);
    pressMouse(form, Qt::LeftButton, first);
    QVERIFY(selecting);
    QCOMPARE(QPoint(anchor_i, anchor_j), cursorNode());
    QVERIFY2(stampStillThere(form, stamp), "the first corner does not redraw");
    QCOMPARE(shownRange(), kWhole);

    moveMouse(form, second);
    pressMouse(form, Qt::LeftButton, second);
    QVERIFY(!selecting);
    QCOMPARE(shownRange(), range);
    QCOMPARE(previousRange(), kWhole);
    QVERIFY2(!stampStillThere(form, stamp), "the selected range is drawn");
  }

  // On a closed grid the mouse answers all over the picture: a selection started and finished
  // in the lower half of the cylinder sample, where x falls as i grows. Each corner is the
  // node nearest to the mouse (cells there are about 0.26 units across).
  void selectionOnAClosedGrid() {
    Grid_File_Name = QStringLiteral(NAMI_SOURCE_DIR "/samples/cylinder/CYLINDER.GRD");
    QVERIFY(ReadGridFile(Grid_File_Name));
    TNami_Sub_Form *form = openGrid();
    const QPointF firstAt(-3.0, -4.0), secondAt(4.0, -2.0);
    auto nodeNear = [](QPointF at) {
      return IsTableNode(cursor_i, cursor_j) &&
             std::hypot(grid_x[cursor_i][cursor_j] - at.x(), grid_y[cursor_i][cursor_j] - at.y()) <
                 0.2;
    };
    moveMouse(form, GridPixel(firstAt.x(), firstAt.y()));
    QVERIFY(nodeNear(firstAt));
    const QPoint anchor = cursorNode();
    pressMouse(form, Qt::LeftButton, GridPixel(firstAt.x(), firstAt.y()));
    QVERIFY(selecting);
    moveMouse(form, GridPixel(secondAt.x(), secondAt.y()));
    QVERIFY(nodeNear(secondAt));
    QCOMPARE(QPoint(band_i, band_j), cursorNode());
    const QPoint corner = cursorNode();
    pressMouse(form, Qt::LeftButton, GridPixel(secondAt.x(), secondAt.y()));
    QVERIFY(!selecting);
    QCOMPARE(shownRange(),
             (Range{std::min(anchor.x(), corner.x()), std::min(anchor.y(), corner.y()),
                    std::max(anchor.x(), corner.x()), std::max(anchor.y(), corner.y())}));
  }

  // A second corner in the anchor's row or column does nothing; the band stays and the
  // selection can be finished elsewhere.
  void secondCornerInTheAnchorsLine_data() {
    QTest::addColumn<QPointF>("sameLine");  // grid point of a node sharing i or j with (2, 2)
    QTest::newRow("same i") << QPointF(0.8, 4.5);  // upper right of cell (1, 3): node (2, 4)
    QTest::newRow("same j") << QPointF(4.2, 2.2);  // lower left of cell (4, 2): node (4, 2)
  }
  void secondCornerInTheAnchorsLine() {
    QFETCH(QPointF, sameLine);
    TNami_Sub_Form *form = openScalarAfterVector();
    const QPoint anchor = cellPoint(2, 2, 0.25, 0.25);
    moveMouse(form, anchor);
    pressMouse(form, Qt::LeftButton, anchor);
    const QPoint p = GridPixel(sameLine.x(), sameLine.y());
    moveMouse(form, p);
    QVERIFY(cursorNode() == QPoint(2, 4) || cursorNode() == QPoint(4, 2));
    const QPoint stamp = stampPicture(form);
    const QImage withBand = form->Image1->picture().copy();
    pressMouse(form, Qt::LeftButton, p);
    QVERIFY(selecting);
    QCOMPARE(shownRange(), kWhole);
    QCOMPARE(form->Image1->picture(), withBand);
    QVERIFY(stampStillThere(form, stamp));

    const QPoint elsewhere = cellPoint(3, 2, 0.75, 0.75);  // node (4, 3)
    moveMouse(form, elsewhere);
    pressMouse(form, Qt::LeftButton, elsewhere);
    QVERIFY(!selecting);
    QCOMPARE(shownRange(), (Range{2, 2, 4, 3}));
  }

  // The right button cancels: marker, anchor mark and band are drawn once more, which gives
  // back the picture as the last redraw left it.
  void rightButtonCancels() {
    TNami_Sub_Form *form = openScalarAfterVector();
    const QImage drawn = form->Image1->picture().copy();
    const QPoint first = cellPoint(1, 1, 0.25, 0.25);
    moveMouse(form, first);
    pressMouse(form, Qt::LeftButton, first);
    moveMouse(form, cellPoint(2, 2, 0.25, 0.25));
    moveMouse(form, cellPoint(3, 2, 0.75, 0.75));
    QVERIFY(form->Image1->picture() != drawn);
    pressMouse(form, Qt::RightButton, cellPoint(3, 2, 0.75, 0.75));
    QVERIFY(!selecting);
    QCOMPARE(form->Image1->picture(), drawn);
    QCOMPARE(shownRange(), kWhole);
  }

  // Without a selection the right button removes the marker and draws a dot at the anchor
  // node of the last selection.
  void rightButtonWithoutSelection() {
    TNami_Sub_Form *form = openScalarAfterVector();
    anchor_i = 4;
    anchor_j = 3;
    const QImage drawn = form->Image1->picture().copy();
    const QPoint p = cellPoint(1, 1, 0.25, 0.25);
    moveMouse(form, p);
    pressMouse(form, Qt::RightButton, p);
    QCOMPARE(sorted(changedPixels(drawn, form->Image1->picture())),
             sorted(dotPixels(NodePixel(4, 3))));
    QVERIFY(marker_gone);
  }

  // ---- pop-up menu -----------------------------------------------------------------------

  void popupItems_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::newRow("Pre_Area") << "Pre_Area"
                              << "一つ前の範囲(&P)";
    QTest::newRow("All_Area") << "All_Area"
                              << "全体表示(&W)";
    QTest::newRow("Ratio_100") << "Ratio_100"
                               << "  1倍 (&a)";
    QTest::newRow("Ratio_150") << "Ratio_150"
                               << "1.5倍 (&b)";
    QTest::newRow("Ratio_200") << "Ratio_200"
                               << "  2倍 (&c)";
    QTest::newRow("Ratio_300") << "Ratio_300"
                               << "  3倍 (&d)";
    QTest::newRow("Ratio_500") << "Ratio_500"
                               << "  5倍 (&e)";
    QTest::newRow("Ratio_800") << "Ratio_800"
                               << "  8倍 (&f)";
  }
  void popupItems() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    TNami_Sub_Form *form = openGrid();
    QAction *item = form->findChild<QAction *>(name);
    QVERIFY(item);
    QVERIFY(form->popupMenu->actions().contains(item));
    QCOMPARE(item->text(), caption);
    QVERIFY(item->isEnabled());
  }

  // The previous range and the shown range change places; twice gives the first state back.
  void previousRangeSwaps() {
    TNami_Sub_Form *form = openScalarAfterVector();
    clickCorners(form, cellPoint(2, 2, 0.25, 0.25), cellPoint(3, 2, 0.75, 0.75));
    const Range selected{2, 2, 4, 3};
    QCOMPARE(shownRange(), selected);
    const QPoint stamp = stampPicture(form);
    form->Pre_Area->trigger();
    QCOMPARE(shownRange(), kWhole);
    QCOMPARE(previousRange(), selected);
    QVERIFY(!stampStillThere(form, stamp));
    form->Pre_Area->trigger();
    QCOMPARE(shownRange(), selected);
    QCOMPARE(previousRange(), kWhole);
  }

  // The whole grid, in any kind of window; the previous range stays.
  void wholeGrid_data() {
    QTest::addColumn<bool>("gridWindow");
    QTest::newRow("scalar window") << false;
    QTest::newRow("grid window") << true;
  }
  void wholeGrid() {
    QFETCH(bool, gridWindow);
    TNami_Sub_Form *form = gridWindow ? openGrid() : openScalarAfterVector();
    clickCorners(form, cellPoint(2, 2, 0.25, 0.25), cellPoint(3, 2, 0.75, 0.75));
    clickCorners(form, cellPoint(2, 2, 0.25, 0.25), cellPoint(2, 2, 0.75, 0.75));
    QCOMPARE(shownRange(), (Range{2, 2, 3, 3}));
    QCOMPARE(previousRange(), (Range{2, 2, 4, 3}));
    form->All_Area->trigger();
    QCOMPARE(shownRange(), kWhole);
    QCOMPARE(previousRange(), (Range{2, 2, 4, 3}));
    QCOMPARE(form->Image1->picture().width(), 500);
  }

  // The presets set the window's magnification, the slider, the button's caption, and redraw.
  void magnificationPresets_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("percent");
    QTest::addColumn<QString>("factor");
    QTest::newRow("1.5") << "Ratio_150" << 150 << "1.5";
    QTest::newRow("2") << "Ratio_200" << 200 << "2.0";
    QTest::newRow("3") << "Ratio_300" << 300 << "3.0";
    QTest::newRow("5") << "Ratio_500" << 500 << "5.0";
    QTest::newRow("8") << "Ratio_800" << 800 << "8.0";
    QTest::newRow("back to 1") << "Ratio_100" << 100 << "1.0";
  }
  void magnificationPresets() {
    QFETCH(QString, item);
    QFETCH(int, percent);
    QFETCH(QString, factor);
    TNami_Sub_Form *form = openScalarAfterVector();
    if (percent == 100) form->Ratio_300->trigger();
    main_->Magnification->setText(QStringLiteral("再描画"));
    form->findChild<QAction *>(item)->trigger();
    QCOMPARE(activeEntry().magni, percent);
    QCOMPARE(main_->MagnificationBar->value(), percent);
    QCOMPARE(main_->MagniNumber->text(), factor);
    QCOMPARE(main_->Magnification->text(), QStringLiteral("拡大率(M)"));
    QCOMPARE(form->Image1->picture().width(), 5 * percent);
  }

  // Any other percentage keeps the magnification but still shows it and redraws.
  void otherRatioKeepsTheMagnification() {
    TNami_Sub_Form *form = openScalarAfterVector();
    form->Ratio_200->trigger();
    const QPoint stamp = stampPicture(form);
    form->SetRatio(250);
    QCOMPARE(activeEntry().magni, 200);
    QCOMPARE(main_->MagnificationBar->value(), 200);
    QVERIFY(!stampStillThere(form, stamp));
  }

  // ---- keyboard --------------------------------------------------------------------------

  // R turns keyboard mode on (cursor on the range's first node, indicator red); the arrow
  // keys move the cursor node with its marker and readout; Enter sets the first corner and
  // finishes the selection, after which the cursor node is the new range's first node.
  void keyboardSelection() {
    TNami_Sub_Form *form = openScalarAfterVector();
    key(Qt::Key_R);
    QVERIFY(kb_select);
    QVERIFY(form->KeyBoardAreaSelect->isChecked());
    QCOMPARE(indicatorColour(), QColor(255, 0, 0));
    QCOMPARE(cursorNode(), QPoint(1, 1));

    const QImage drawn = form->Image1->picture().copy();
    key(Qt::Key_Right);
    key(Qt::Key_Up);
    QCOMPARE(cursorNode(), QPoint(2, 2));
    QCOMPARE(readout().mid(0, 2), (QStringList{" i=1", " j= 1"}));
    QCOMPARE(sorted(changedPixels(drawn, form->Image1->picture())),
             sorted(dotPixels(NodePixel(2, 2))));

    key(Qt::Key_Return);
    QVERIFY(selecting);
    QCOMPARE(QPoint(anchor_i, anchor_j), QPoint(2, 2));
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    key(Qt::Key_Up);
    QCOMPARE(QPoint(band_i, band_j), QPoint(4, 3));
    // On the picture: the marker at (4, 3) and the band; the dot at the anchor was removed
    // by the first step after Enter.
    QImage expected = drawn.copy();
    {
      Canvas canvas(expected);
      DrawNodeDot(canvas, 4, 3);
      DrawRubberBand(canvas, 2, 2, 4, 3);
    }
    QCOMPARE(form->Image1->picture(), expected);

    key(Qt::Key_Return);
    QVERIFY(!selecting);
    QCOMPARE(shownRange(), (Range{2, 2, 4, 3}));
    QCOMPARE(previousRange(), kWhole);
    QCOMPARE(cursorNode(), QPoint(2, 2));
  }

  // A click on the picture gives the plot window the focus: the keys then reach it instead of
  // the main window, and keyboard mode goes on answering them. Here the click sets the first
  // corner at node (3, 2) and the keys move to (4, 4) and finish the selection.
  void keyboardModeAnswersAfterAClick() {
    TNami_Sub_Form *form = openScalarAfterVector();
    key(Qt::Key_R);
    QVERIFY(kb_select);
    const QPoint corner = cellPoint(3, 2, 0.2, 0.2);
    moveMouse(form, corner);
    pressMouse(form, Qt::LeftButton, corner);
    QVERIFY(selecting);
    QWidget *focused = QApplication::focusWidget();
    QVERIFY(focused && form->subWindow()->isAncestorOf(focused));
    for (Qt::Key k : {Qt::Key_Right, Qt::Key_Up, Qt::Key_Up}) {
      QTest::keyClick(QApplication::focusWidget(), k);
      QCoreApplication::processEvents();
    }
    QCOMPARE(cursorNode(), QPoint(4, 4));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    QVERIFY(!selecting);
    QCOMPARE(shownRange(), (Range{3, 2, 4, 4}));
    QVERIFY(kb_select);
    QCOMPARE(indicatorColour(), QColor(255, 0, 0));
  }

  // Enter on a node in the anchor's row or column does nothing.
  void enterInTheAnchorsLine() {
    openScalarAfterVector();
    key(Qt::Key_R);
    key(Qt::Key_Return);
    key(Qt::Key_Right);
    key(Qt::Key_Return);
    QVERIFY(selecting);
    QCOMPARE(shownRange(), kWhole);
  }

  // Steps of 1, 5 and 10 nodes by the shift state; a step that would leave the shown range
  // is not taken at all; keypad digits step like the arrows; Shift and Shift+Alt scroll
  // instead. The grid is 12 × 12 nodes.
  void keyboardSteps_data() {
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QPoint>("end");
    const int none = Qt::NoModifier, ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier,
              alt = Qt::AltModifier, keypad = Qt::KeypadModifier;
    QTest::newRow("right") << QPoint(1, 1) << int(Qt::Key_Right) << none << QPoint(2, 1);
    QTest::newRow("ctrl+right") << QPoint(1, 1) << int(Qt::Key_Right) << ctrl << QPoint(6, 1);
    QTest::newRow("shift+ctrl+right")
        << QPoint(1, 1) << int(Qt::Key_Right) << (shift | ctrl) << QPoint(11, 1);
    QTest::newRow("shift+ctrl+right past the end")
        << QPoint(3, 1) << int(Qt::Key_Right) << (shift | ctrl) << QPoint(3, 1);
    QTest::newRow("ctrl+right four from the end")
        << QPoint(8, 1) << int(Qt::Key_Right) << ctrl << QPoint(8, 1);
    QTest::newRow("right four from the end")
        << QPoint(8, 1) << int(Qt::Key_Right) << none << QPoint(9, 1);
    QTest::newRow("right at the end")
        << QPoint(12, 1) << int(Qt::Key_Right) << none << QPoint(12, 1);
    QTest::newRow("left at the start") << QPoint(1, 4) << int(Qt::Key_Left) << none << QPoint(1, 4);
    QTest::newRow("ctrl+left") << QPoint(7, 4) << int(Qt::Key_Left) << ctrl << QPoint(2, 4);
    QTest::newRow("up") << QPoint(3, 3) << int(Qt::Key_Up) << none << QPoint(3, 4);
    QTest::newRow("ctrl+down") << QPoint(3, 6) << int(Qt::Key_Down) << ctrl << QPoint(3, 1);
    QTest::newRow("ctrl+down past the start")
        << QPoint(3, 5) << int(Qt::Key_Down) << ctrl << QPoint(3, 5);
    QTest::newRow("alt+right steps one")
        << QPoint(1, 1) << int(Qt::Key_Right) << alt << QPoint(2, 1);
    QTest::newRow("keypad 6") << QPoint(1, 1) << int(Qt::Key_6) << keypad << QPoint(2, 1);
    QTest::newRow("keypad 8") << QPoint(1, 1) << int(Qt::Key_8) << keypad << QPoint(1, 2);
    QTest::newRow("keypad 4") << QPoint(5, 5) << int(Qt::Key_4) << keypad << QPoint(4, 5);
    QTest::newRow("keypad 2 with ctrl")
        << QPoint(5, 6) << int(Qt::Key_2) << (keypad | ctrl) << QPoint(5, 1);
    QTest::newRow("digit 6 of the main keys")
        << QPoint(1, 1) << int(Qt::Key_6) << none << QPoint(1, 1);
    QTest::newRow("shift+right scrolls")
        << QPoint(1, 1) << int(Qt::Key_Right) << shift << QPoint(1, 1);
    QTest::newRow("shift+alt+up scrolls")
        << QPoint(1, 1) << int(Qt::Key_Up) << (shift | alt) << QPoint(1, 1);
  }
  void keyboardSteps() {
    QFETCH(QPoint, start);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QPoint, end);
    QTemporaryDir dir;
    Grid_File_Name = writeSquareGrid(dir, 12);
    QVERIFY(ReadGridFile(Grid_File_Name));
    openGrid();
    this->key(Qt::Key_R);
    QVERIFY(kb_select);
    cursor_i = start.x();
    cursor_j = start.y();
    this->key(key, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(cursorNode(), end);
  }

  // Shift+arrows scroll the window by 100 pixels, Shift+Alt+arrows by 200; the keypad digits
  // do not scroll.
  void keyboardScrolling_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QPoint>("scroll");  // from (300, 300)
    const int shift = Qt::ShiftModifier, alt = Qt::AltModifier, keypad = Qt::KeypadModifier;
    QTest::newRow("shift+right") << int(Qt::Key_Right) << shift << QPoint(400, 300);
    QTest::newRow("shift+left") << int(Qt::Key_Left) << shift << QPoint(200, 300);
    QTest::newRow("shift+down") << int(Qt::Key_Down) << shift << QPoint(300, 400);
    QTest::newRow("shift+up") << int(Qt::Key_Up) << shift << QPoint(300, 200);
    QTest::newRow("shift+alt+right") << int(Qt::Key_Right) << (shift | alt) << QPoint(500, 300);
    QTest::newRow("shift+alt+up") << int(Qt::Key_Up) << (shift | alt) << QPoint(300, 100);
    QTest::newRow("shift+keypad 6") << int(Qt::Key_6) << (shift | keypad) << QPoint(300, 300);
    QTest::newRow("right does not scroll")
        << int(Qt::Key_Right) << int(Qt::NoModifier) << QPoint(300, 300);
  }
  void keyboardScrolling() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QPoint, scroll);
    TNami_Sub_Form *form = openScalarAfterVector();
    form->Ratio_500->trigger();  // a 2500-pixel picture: the window scrolls
    QScrollBar *h = form->ScrollBox->horizontalScrollBar();
    QScrollBar *v = form->ScrollBox->verticalScrollBar();
    QVERIFY(h->maximum() > 600 && v->maximum() > 600);
    h->setValue(300);
    v->setValue(300);
    this->key(Qt::Key_R);
    this->key(key, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(QPoint(h->value(), v->value()), scroll);
  }

  // Esc during a selection removes the band and ends the selection; the marker and the
  // cursor node stay. Esc without a selection shows the whole grid and puts the cursor node
  // on its first node.
  void escape() {
    TNami_Sub_Form *form = openScalarAfterVector();
    clickCorners(form, cellPoint(2, 2, 0.25, 0.25), cellPoint(3, 2, 0.75, 0.75));
    const Range selected{2, 2, 4, 3};
    QCOMPARE(shownRange(), selected);
    key(Qt::Key_R);
    const QImage drawn = form->Image1->picture().copy();
    key(Qt::Key_Right);  // cursor (3, 2)
    key(Qt::Key_Return);
    key(Qt::Key_Up);     // cursor (3, 3), band (3, 2)-(3, 3)
    key(Qt::Key_Right);  // cursor (4, 3)
    QVERIFY(selecting);
    key(Qt::Key_Escape);
    QVERIFY(!selecting);
    QCOMPARE(cursorNode(), QPoint(4, 3));
    QCOMPARE(sorted(changedPixels(drawn, form->Image1->picture())),
             sorted(dotPixels(NodePixel(4, 3))));
    QCOMPARE(shownRange(), selected);

    key(Qt::Key_Escape);
    QCOMPARE(shownRange(), kWhole);
    QCOMPARE(previousRange(), kWhole);  // the selection had made the whole grid the previous
    QCOMPARE(cursorNode(), QPoint(1, 1));
  }

  // In the profile views the arrows do not move the cursor node.
  void noStepsInProfileViews() {
    TNami_Sub_Form *form = openScalarAfterVector();
    form->View_Cntr_Row_Switch->trigger();
    key(Qt::Key_R);
    QVERIFY(kb_select);
    key(Qt::Key_Right);
    key(Qt::Key_Up);
    QCOMPARE(cursorNode(), QPoint(1, 1));
  }

  // A focus letter moves the focus to its control and ends keyboard mode (indicator grey);
  // R turns the mode on again.
  void focusLetterEndsKeyboardMode() {
    TNami_Sub_Form *form = openScalarAfterVector();
    activate(PlotWindows().value(0));  // the vector window
    QCOMPARE(activeEntry().FileType, FileType::Vector);
    key(Qt::Key_R);
    QVERIFY(kb_select);
    key(Qt::Key_X);
    QVERIFY(!kb_select);
    QCOMPARE(indicatorColour(), QColor(128, 128, 128));
    QWidget *focused = QApplication::focusWidget();
    QVERIFY(focused == main_->XGridStepBar || focused == main_->XStepBar);
    key(Qt::Key_Right);  // goes to the slider, not to the selection
    QCOMPARE(cursorNode(), QPoint(1, 1));

    main_->setFocus();
    key(Qt::Key_R);
    QVERIFY(kb_select);
    QCOMPARE(indicatorColour(), QColor(255, 0, 0));
    Q_UNUSED(form);
  }

  // ---- deactivation ----------------------------------------------------------------------

  // Leaving a window removes its marker and ends a selection; a window redrawn since its last
  // marker gets no stray dot.
  void deactivation_data() {
    QTest::addColumn<bool>("redrawnSinceMove");
    QTest::newRow("marker on the picture") << false;
    QTest::newRow("redrawn since") << true;
  }
  void deactivation() {
    QFETCH(bool, redrawnSinceMove);
    TNami_Sub_Form *form = openScalarAfterVector();
    TNami_Sub_Form *other = PlotWindows().value(0);
    const QImage drawn = form->Image1->picture().copy();
    const QPoint p = cellPoint(2, 2, 0.25, 0.25);
    moveMouse(form, p);
    QVERIFY(form->Image1->picture() != drawn);
    if (redrawnSinceMove) {
      form->All_Area->trigger();
    } else {
      pressMouse(form, Qt::LeftButton, p);
      moveMouse(form, cellPoint(1, 1, 0.25, 0.25));
    }
    const QImage before = form->Image1->picture().copy();
    activate(other);
    QVERIFY(!selecting);
    if (redrawnSinceMove) {
      QCOMPARE(form->Image1->picture(), before);
    } else {
      // The marker at (1, 1) is gone; the anchor's mark at (2, 2) stays like the band.
      QImage expected = before.copy();
      Canvas canvas(expected);
      DrawNodeDot(canvas, 1, 1);
      QCOMPARE(form->Image1->picture(), expected);
    }
  }
};

QTEST_MAIN(TestAreaSelect)
#include "test_area_select.moc"
