// The cursor readout: the node under the mouse for every quarter of a cell, the highest row
// winning where curved cells overlap, the marker dot and the rubber band drawn so that drawing
// them again gives the picture back, the seven readout texts, and the guards that keep the
// mouse away from profile views, conversions and inactive windows.
#include <QtTest>

#include "data/batch_tables.h"
#include "interact/interact_fixture.h"
#include "main_window_fixture.h"
#include "platform/canvas.h"
#include "view/readout.h"

using namespace interact;

Q_DECLARE_METATYPE(QList<QPoint>)

namespace {

// Writes node coordinates into the grid tables, positions from 1: rows[j - 1][i - 1].
void setNodes(const QList<QList<QPointF>> &rows) {
  for (int j = 1; j <= rows.size(); ++j)
    for (int i = 1; i <= rows[j - 1].size(); ++i) {
      grid_x[i][j] = rows[j - 1][i - 1].x();
      grid_y[i][j] = rows[j - 1][i - 1].y();
    }
  cur_x_start = cur_y_start = 1;
  cur_x_end = rows[0].size();
  cur_y_end = rows.size();
}

// A picture with something in every pixel, so that not-xor drawing shows everywhere.
QImage patternPicture(int width, int height) {
  QImage picture(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      picture.setPixel(x, y, qRgb(x * 7 % 256, y * 5 % 256, (x + y) % 256));
  return picture;
}

// A mapping of one pixel per 1/10 grid unit with the grid origin at pixel (20, 180).
void setTestMapping() {
  map_scale_x = map_scale_y = 10;
  map_offset_x = 20;
  map_offset_y = 180;
}

}  // namespace

class TestReadout : public QObject {
  Q_OBJECT

  TNami_Main_Form *main_ = nullptr;

 private slots:
  void initTestCase() {
    main_ = ShowMainWindow();
    QVERIFY(main_);
  }
  void cleanupTestCase() { CloseMainWindow(main_); }
  void init() {
    loadRectProject();
    sq_running = false;
  }

  // ---- the search, on grid coordinates --------------------------------------------------

  // Cell (2, 2) of the fixture spans x 1..3 and y 2..3: its quarters meet at (2, 2.5).
  void quarterRules_data() {
    QTest::addColumn<double>("gx");
    QTest::addColumn<double>("gy");
    QTest::addColumn<bool>("hit");
    QTest::addColumn<QPoint>("node");
    QTest::newRow("lower-left quarter") << 1.5 << 2.2 << true << QPoint(2, 2);
    QTest::newRow("lower-left corner itself") << 1.0 << 2.0 << true << QPoint(2, 2);
    QTest::newRow("upper-right quarter") << 2.5 << 2.8 << true << QPoint(3, 3);
    QTest::newRow("the midpoint belongs to the upper right") << 2.0 << 2.5 << true << QPoint(3, 3);
    QTest::newRow("upper-left quarter") << 1.5 << 2.8 << false << QPoint();
    QTest::newRow("lower-right quarter") << 2.5 << 2.2 << false << QPoint();
    QTest::newRow("x midline in the lower half") << 2.0 << 2.2 << false << QPoint();
    QTest::newRow("next cell's lower-left") << 3.0 << 2.0 << true << QPoint(3, 2);
    QTest::newRow("upper-right of the last cell") << 5.5 << 4.5 << true << QPoint(5, 4);
    QTest::newRow("right of the grid") << 6.5 << 1.0 << false << QPoint();
    QTest::newRow("below the grid") << 0.5 << -0.5 << false << QPoint();
    QTest::newRow("the last node itself is no cell's") << 6.0 << 5.0 << false << QPoint();
  }
  void quarterRules() {
    QFETCH(double, gx);
    QFETCH(double, gy);
    QFETCH(bool, hit);
    QFETCH(QPoint, node);
    int i = -7, j = -7;
    QCOMPARE(FindNodeAt(gx, gy, i, j), hit);
    QCOMPARE(QPoint(i, j), hit ? node : QPoint(-7, -7));
  }

  // Only the cells of the shown range are searched.
  void shownRangeOnly() {
    cur_x_start = 2;
    cur_y_start = 2;
    int i = 0, j = 0;
    QVERIFY(!FindNodeAt(0.5, 0.5, i, j));  // cell (1, 1), outside the range
    QVERIFY(FindNodeAt(1.5, 2.2, i, j));
    QCOMPARE(QPoint(i, j), QPoint(2, 2));
    cur_x_end = 3;  // the range's last cell in i is now (2, j)
    QVERIFY(!FindNodeAt(3.5, 2.2, i, j));
  }

  // Curved cells may overlap: the hit in the highest row wins, within a row the lowest i.
  void overlappingCells_data() {
    QTest::addColumn<QList<QList<QPointF>>>("rows");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<QPoint>("node");
    // Cell (2, 1) and cell (1, 2) both cover (0.5, 0.5) in their lower-left quarters.
    const QList<QList<QPointF>> crossing{
        {{-10, 0}, {0, 0}, {2, 0}}, {{0, 0}, {2, 2}, {4, 2}}, {{0, 2}, {2, 4}, {4, 4}}};
    QTest::newRow("higher row wins") << crossing << QPointF(0.5, 0.5) << QPoint(1, 2);
    // Row 2 alone: cells (1, 2) and (2, 2) both cover (2.5, 2.5); (1, 2) by its upper-right
    // quarter, (2, 2) by its lower-left quarter.
    const QList<QList<QPointF>> sideBySide{
        {{0, -10}, {1, -10}, {2, -10}}, {{0, 0}, {3, 2}, {5, 2}}, {{0, 3}, {3, 4}, {5, 4}}};
    QTest::newRow("lowest i within a row") << sideBySide << QPointF(2.5, 2.5) << QPoint(2, 3);
  }
  void overlappingCells() {
    QFETCH(QList<QList<QPointF>>, rows);
    QFETCH(QPointF, point);
    QFETCH(QPoint, node);
    setNodes(rows);
    int i = 0, j = 0;
    QVERIFY(FindNodeAt(point.x(), point.y(), i, j));
    QCOMPARE(QPoint(i, j), node);
  }

  // ---- marker and band on a canvas -------------------------------------------------------

  void dotAndBandTwiceGiveThePictureBack_data() {
    QTest::addColumn<QList<QList<QPointF>>>("rows");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<bool>("bandShows");
    const QList<QList<QPointF>> straight{{{0, 0}, {3, 0}, {6, 0}, {9, 0}},
                                         {{0, 3}, {3, 3}, {6, 3}, {9, 3}},
                                         {{0, 6}, {3, 6}, {6, 6}, {9, 6}}};
    const QList<QList<QPointF>> curved{{{0, 0}, {3, 1}, {6, 3}, {9, 6}},
                                       {{0, 4}, {3, 5}, {6, 7}, {9, 10}},
                                       {{1, 8}, {4, 9}, {7, 11}, {10, 14}}};
    QTest::newRow("straight lines") << straight << QPoint(1, 1) << QPoint(4, 3) << true;
    QTest::newRow("curved lines, corners reversed")
        << curved << QPoint(4, 3) << QPoint(2, 1) << true;
    // In one column the two j lines of the band coincide and cancel each other out.
    QTest::newRow("one column") << curved << QPoint(2, 1) << QPoint(2, 3) << false;
  }
  void dotAndBandTwiceGiveThePictureBack() {
    QFETCH(QList<QList<QPointF>>, rows);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(bool, bandShows);
    setNodes(rows);
    setTestMapping();
    QImage picture = patternPicture(200, 200);
    const QImage original = picture.copy();
    Canvas canvas(picture);

    DrawNodeDot(canvas, from.x(), from.y());
    QCOMPARE(sorted(changedPixels(original, picture)),
             sorted(dotPixels(NodePixel(from.x(), from.y()))));
    for (QPoint p : dotPixels(NodePixel(from.x(), from.y())))
      QCOMPARE(picture.pixel(p), ~(0xFF0000u ^ original.pixel(p)) | 0xFF000000u);
    DrawNodeDot(canvas, from.x(), from.y());
    QCOMPARE(picture, original);

    DrawRubberBand(canvas, from.x(), from.y(), to.x(), to.y());
    QCOMPARE(picture != original, bandShows);
    DrawRubberBand(canvas, from.x(), from.y(), to.x(), to.y());
    QCOMPARE(picture, original);
  }

  // The band runs along the grid lines through the boundary nodes' pixels, curved or not.
  // Its lines are drawn as the canvas draws polylines: each leaves out its last pixel, so the
  // first corner, where two lines start, is drawn twice and shows nothing, and the far
  // corner, where two lines end, is not drawn.
  void bandFollowsTheGridLines() {
    const QList<QList<QPointF>> curved{{{0, 0}, {3, 1}, {6, 3}, {9, 6}},
                                       {{0, 4}, {3, 5}, {6, 7}, {9, 10}},
                                       {{1, 8}, {4, 9}, {7, 11}, {10, 14}}};
    setNodes(curved);
    setTestMapping();
    QImage picture = patternPicture(200, 200);
    const QImage original = picture.copy();
    Canvas canvas(picture);
    DrawRubberBand(canvas, 1, 1, 4, 3);
    auto changed = [&](int i, int j) {
      const QPoint p = NodePixel(i, j);
      return picture.pixel(p) != original.pixel(p);
    };
    for (QPoint node : {QPoint(2, 1), QPoint(3, 1), QPoint(4, 1), QPoint(2, 3), QPoint(3, 3),
                        QPoint(1, 2), QPoint(1, 3), QPoint(4, 2)})
      QVERIFY2(changed(node.x(), node.y()),
               qPrintable(QString("node %1,%2").arg(node.x()).arg(node.y())));
    QVERIFY(!changed(1, 1));
    QVERIFY(!changed(4, 3));
    QVERIFY(!changed(2, 2));  // inside the band
    QVERIFY(!changed(3, 2));
  }

  // No dot for the node (0, 0) that the interaction state starts at.
  void nothingOutsideTheTables() {
    setTestMapping();
    QImage picture = patternPicture(200, 200);
    const QImage original = picture.copy();
    Canvas canvas(picture);
    DrawNodeDot(canvas, 0, 0);
    DrawRubberBand(canvas, 0, 0, 2, 2);
    QCOMPARE(picture, original);
  }

  // ---- the mouse over a plot window ------------------------------------------------------

  // The fixture's cells are 75 pixels or more wide and high at 100 %: a quarter's centre is
  // well inside it after rounding to pixels. The mouse first rests on node (1, 1).
  void mouseQuarters_data() {
    QTest::addColumn<QPoint>("cell");
    QTest::addColumn<QPointF>("fraction");
    QTest::addColumn<QPoint>("node");  // (1, 1): did not change
    QTest::newRow("lower left") << QPoint(2, 2) << QPointF(0.25, 0.25) << QPoint(2, 2);
    QTest::newRow("upper right") << QPoint(2, 2) << QPointF(0.75, 0.75) << QPoint(3, 3);
    QTest::newRow("upper left") << QPoint(2, 2) << QPointF(0.25, 0.75) << QPoint(1, 1);
    QTest::newRow("lower right") << QPoint(2, 2) << QPointF(0.75, 0.25) << QPoint(1, 1);
    QTest::newRow("last cell, upper right") << QPoint(4, 3) << QPointF(0.75, 0.75) << QPoint(5, 4);
    QTest::newRow("outside the grid") << QPoint(4, 3) << QPointF(1.3, 0.5) << QPoint(1, 1);
  }
  void mouseQuarters() {
    QFETCH(QPoint, cell);
    QFETCH(QPointF, fraction);
    QFETCH(QPoint, node);
    TNami_Sub_Form *form = openScalarAfterVector();
    moveMouse(form, cellPoint(1, 1, 0.25, 0.25));
    QCOMPARE(cursorNode(), QPoint(1, 1));
    const QStringList restingReadout = readout();
    QCOMPARE(restingReadout.value(0), QString(" i=0"));

    const QPoint stamp = stampPicture(form);
    moveMouse(form, cellPoint(cell.x(), cell.y(), fraction.x(), fraction.y()));
    QCOMPARE(cursorNode(), node);
    QCOMPARE(QPoint(marker_i, marker_j), node);
    QCOMPARE(readout().value(0), QString(" i=%1").arg(node.x() - 1));
    QCOMPARE(readout().value(1), QString(" j= %1").arg(node.y() - 1));
    if (node == QPoint(1, 1)) QCOMPARE(readout(), restingReadout);
    QVERIFY2(stampStillThere(form, stamp), "a mouse move never redraws the picture");
  }

  // All seven texts, with the values formatted to seven decimals, in any kind of window.
  void readoutTexts_data() {
    QTest::addColumn<bool>("scalarWindow");
    QTest::addColumn<QPoint>("cell");
    QTest::addColumn<QPointF>("fraction");
    QTest::addColumn<QStringList>("texts");
    const QStringList first{" i=0",         " j= 0",        "grid_x=0.0000000", "grid_y=0.0000000",
                            "Vx=0.5000000", "Vy=0.7500000", "S=-12.2500000"};
    const QStringList inner{
        " i=3",          " j= 2",         "grid_x=4.0000000", "grid_y=3.0000000",
        "Vx=32.5000000", "Vy=-2.7500000", "S=-6.2500000"};
    QTest::newRow("node (1, 1), scalar window")
        << true << QPoint(1, 1) << QPointF(0.1, 0.1) << first;
    QTest::newRow("node (4, 3), scalar window")
        << true << QPoint(3, 2) << QPointF(0.9, 0.9) << inner;
    QTest::newRow("node (4, 3), grid window")
        << false << QPoint(3, 2) << QPointF(0.9, 0.9) << inner;
  }
  void readoutTexts() {
    QFETCH(bool, scalarWindow);
    QFETCH(QPoint, cell);
    QFETCH(QPointF, fraction);
    QFETCH(QStringList, texts);
    TNami_Sub_Form *form = openScalarAfterVector();
    if (!scalarWindow) form = openGrid();
    moveMouse(form, cellPoint(cell.x(), cell.y(), fraction.x(), fraction.y()));
    QCOMPARE(readout(), texts);
    QCOMPARE(main_->Edit7->text(), texts.value(6));
  }

  // The marker is a not-xor dot on the cursor node; the next move removes it and draws the
  // new one, and a move without a hit leaves the picture as it is.
  void markerFollowsTheCursor() {
    TNami_Sub_Form *form = openScalarAfterVector();
    const QImage drawn = form->Image1->picture().copy();
    QVERIFY(marker_gone);  // the redraw left no dot

    moveMouse(form, cellPoint(2, 2, 0.25, 0.25));
    QCOMPARE(sorted(changedPixels(drawn, form->Image1->picture())),
             sorted(dotPixels(NodePixel(2, 2))));
    moveMouse(form, cellPoint(2, 2, 0.75, 0.75));
    QCOMPARE(sorted(changedPixels(drawn, form->Image1->picture())),
             sorted(dotPixels(NodePixel(3, 3))));
    const QImage withMarker = form->Image1->picture().copy();
    moveMouse(form, cellPoint(2, 2, 0.25, 0.75));  // no hit
    QCOMPARE(form->Image1->picture(), withMarker);
  }

  // While an area is selected, the band follows every move with a hit.
  void bandFollowsTheMouse() {
    TNami_Sub_Form *form = openScalarAfterVector();
    const QImage drawn = form->Image1->picture().copy();
    moveMouse(form, cellPoint(1, 1, 0.25, 0.25));
    pressMouse(form, Qt::LeftButton, cellPoint(1, 1, 0.25, 0.25));
    QVERIFY(selecting);
    moveMouse(form, cellPoint(3, 2, 0.75, 0.75));  // node (4, 3)
    QCOMPARE(QPoint(band_i, band_j), QPoint(4, 3));

    // What is on the picture now: the anchor's dot, the marker at (4, 3) and the band.
    QImage expected = drawn.copy();
    {
      Canvas canvas(expected);
      DrawNodeDot(canvas, 1, 1);
      DrawNodeDot(canvas, 4, 3);
      DrawRubberBand(canvas, 1, 1, 4, 3);
    }
    QCOMPARE(form->Image1->picture(), expected);

    moveMouse(form, cellPoint(1, 1, 0.25, 0.75));  // no hit: the band stays
    QCOMPARE(form->Image1->picture(), expected);
    moveMouse(form, cellPoint(1, 2, 0.75, 0.75));  // node (2, 3)
    {
      Canvas canvas(expected);
      DrawNodeDot(canvas, 4, 3);
      DrawNodeDot(canvas, 2, 3);
      DrawRubberBand(canvas, 1, 1, 4, 3);
      DrawRubberBand(canvas, 1, 1, 2, 3);
    }
    QCOMPARE(form->Image1->picture(), expected);
  }

  // The mouse does nothing in the profile views, during a conversion, or over a window that
  // is not the active one.
  void guards_data() {
    QTest::addColumn<QString>("situation");
    QTest::newRow("row profile") << "Row";
    QTest::newRow("column profile") << "Column";
    QTest::newRow("detail profile") << "Detail";
    QTest::newRow("sequential conversion running") << "running";
    QTest::newRow("inactive window") << "inactive";
  }
  void guards() {
    QFETCH(QString, situation);
    TNami_Sub_Form *form = openScalarAfterVector();
    TNami_Sub_Form *target = form;
    if (situation == "Row") form->View_Cntr_Row_Switch->trigger();
    if (situation == "Column") form->View_Cntr_Column_Switch->trigger();
    if (situation == "Detail") form->View_Cntr_Detail_Switch->trigger();
    if (situation == "running") sq_running = true;
    if (situation == "inactive") {
      target = PlotWindows().value(0);  // the vector window, behind the scalar window
      QVERIFY(target != form);
      target->Image1->picture() = form->Image1->picture().copy();
    }
    const QImage before = target->Image1->picture().copy();
    const QStringList texts = readout();  // a profile view shows its own readout
    const QPoint node = cellPoint(2, 2, 0.25, 0.25);
    target->Image1MouseMove({}, node.x(), node.y());
    target->Image1MouseDown(Qt::LeftButton, {}, node.x(), node.y());
    sq_running = false;
    QCOMPARE(cursorNode(), QPoint(0, 0));
    QVERIFY(!selecting);
    QCOMPARE(readout(), texts);
    QCOMPARE(target->Image1->picture(), before);
  }
};

QTEST_MAIN(TestReadout)
#include "test_readout.moc"
