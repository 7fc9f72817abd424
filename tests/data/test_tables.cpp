/*
 * Checks the global tables behind the windows: the extreme-value scans over node arrays, the
 * window entries, the names opened so far, the data slots that windows share by name, and the
 * resets. The tests act as the window side would: they raise info_number_max, let FindViewSlot
 * take an entry, and then let FindDataSlot choose where the file's values go. Both calls also
 * report through globals such as new_file and data_slot, which the next call overwrites, so the
 * tests read these at once. All of this state outlives a test, so the tables are reset before each
 * one. The limits are tested from both sides, with the last opening that fits and the first that
 * does not.
 */
#include <QRandomGenerator>
#include <QtTest>
#include <cmath>
#include <limits>

#include "data/tables.h"
#include "data/viewinfo.h"
#include "platform/namepart.h"
#include "recording_host.h"
#include "table_reset.h"

namespace {

// What the window side does when a window opens on a file: count it, take its entry.
int openWindowOn(const QString &path, FileType kind) {
  // The window is counted before the search, so FindViewSlot sees a total that already includes
  // the new one. The tests that call FindViewSlot directly keep the same order.
  info_number_max += 1;
  const int n = FindViewSlot(path);
  // 0 means that no entry was taken, so there is nothing to label.
  if (n != 0) {
    ViewInfoTable[n].Caption = NamePart(path);
    // The kind is stored only after the search. FindViewSlot gets the path alone, so a name counts
    // as known whatever kind of file it was opened as.
    ViewInfoTable[n].FileType = kind;
  }
  return n;
}

// Frees the entry but leaves the opened names and the data slots alone: a later window on the same
// file still gets the next Same_number.
void closeWindow(int n) {
  ResetViewInfo(n);
  info_number_max -= 1;
}

// Fills positions 1..3 x 1..2 from a list in scan order (j outer, i inner) and puts decoys
// just outside that range, which the scans must not see.
void fillRange(NodeArray &array, const QList<double> &values) {
  // List index k lands on i = k % 3 + 1, j = k / 3 + 1. In the row {1, 2, 3, 4, -6, 5} the value
  // -6 has index 4 and so sits at (2, 2). The list needs at least six values.
  int k = 0;
  for (int j = 1; j <= 2; ++j)
    for (int i = 1; i <= 3; ++i) array[i][j] = values[k++];
  // One decoy lies past the end of i, one past the end of j and one before both starts. A scan
  // that runs one node too far would return 1e30 or -1e30 instead of a listed value.
  array[4][1] = 1e30;
  array[1][3] = -1e30;
  array[0][0] = -1e30;
  cur_x_start = 1;
  cur_x_end = 3;
  cur_y_start = 1;
  cur_y_end = 2;
}

// Everything an opening may touch, to check that a refused one touched nothing.
struct TableState {
  QStringList captions;
  QList<int> sameNumbers;
  QStringList openedNames;
  QList<int> openedCounts;
  QStringList vectorNames;
  QStringList scalarNames;
  int vectorCount, scalarCount, slot, active, windows;
  bool newFile;

  // Copies the values out of the globals, so a snapshot stays as it was while the tables change.
  // The loops run over whole arrays, entry 0 included.
  static TableState take() {
    TableState s;
    for (const ViewInfo &v : ViewInfoTable) {
      s.captions << v.Caption;
      s.sameNumbers << v.Same_number;
    }
    for (const OpenedFileEntry &e : OpenedFile) {
      s.openedNames << e.Name;
      s.openedCounts << e.Count;
    }
    for (const VectorSlot &v : VectorData) s.vectorNames << v.Name;
    for (const ScalarSlot &v : ScalarData) s.scalarNames << v.Name;
    s.vectorCount = vector_slot_count;
    s.scalarCount = scalar_slot_count;
    s.slot = data_slot;
    s.active = current_active_window;
    s.windows = info_number_max;
    s.newFile = new_file;
    return s;
  }
  // A field added to the struct has to be filled in take() and compared here as well, or a change
  // to it goes unnoticed.
  bool operator==(const TableState &o) const {
    return captions == o.captions && sameNumbers == o.sameNumbers && openedNames == o.openedNames &&
           openedCounts == o.openedCounts && vectorNames == o.vectorNames &&
           scalarNames == o.scalarNames && vectorCount == o.vectorCount &&
           scalarCount == o.scalarCount && slot == o.slot && active == o.active &&
           windows == o.windows && newFile == o.newFile;
  }
};

}  // namespace

class TestTables : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test calls init before each test function and again before each data row, so no row sees
  // the windows, names or slots of the one before.
  void init() { ResetAllTables(); }

  // Positions are written as QPoint(i, j), and the values are listed in the scan order of
  // fillRange.
  void arrayExtremes_data() {
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<QPoint>("maxAt");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<QPoint>("minAt");
    QTest::newRow("mixed") << QList<double>{1, 2, 3, 4, -6, 5} << 5.0 << QPoint(3, 2) << -6.0
                           << QPoint(2, 2);
    // With no value above zero, a maximum search that started from 0 would find nothing here.
    QTest::newRow("all negative") << QList<double>{-5, -3, -4, -9, -3.5, -7} << -3.0 << QPoint(2, 1)
                                  << -9.0 << QPoint(1, 2);
    QTest::newRow("all equal") << QList<double>{2, 2, 2, 2, 2, 2} << 2.0 << QPoint(1, 1) << 2.0
                               << QPoint(1, 1);
    // Ties go to the first node in scan order: lowest j, then lowest i.
    QTest::newRow("ties") << QList<double>{1, 0, 4, 4, 0, 3} << 4.0 << QPoint(3, 1) << 0.0
                          << QPoint(2, 1);
    // Ties whose first node in storage order (i outer) is not the first in scan order.
    QTest::newRow("ties across rows")
        << QList<double>{0, 5, 0, 5, 0, 5} << 5.0 << QPoint(2, 1) << 0.0 << QPoint(1, 1);
    // The rows are 7, 7, 9 and 9, 7, 9. The scan meets the first 9 at (3, 1), while a walk with i
    // outer would meet the one at (1, 2) first and report the wrong node.
    QTest::newRow("ties in the last row")
        << QList<double>{7, 7, 9, 9, 7, 9} << 9.0 << QPoint(3, 1) << 7.0 << QPoint(1, 1);
    // Comparisons with NaN are false, so a NaN neither wins nor blocks a later value. Both NaN
    // rows start with one, which would spoil a search that takes its first node as the starting
    // value.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("NaN never wins")
        << QList<double>{nan, 1, nan, 5, nan, -2} << 5.0 << QPoint(1, 2) << -2.0 << QPoint(3, 2);
    QTest::newRow("NaN before a tie")
        << QList<double>{nan, 3, 3, 3, nan, 3} << 3.0 << QPoint(2, 1) << 3.0 << QPoint(2, 1);
  }
  void arrayExtremes() {
    QFETCH(QList<double>, values);
    QFETCH(double, maximum);
    QFETCH(QPoint, maxAt);
    QFETCH(double, minimum);
    QFETCH(QPoint, minAt);
    NodeArray &array = ScalarData[1].S;
    fillRange(array, values);
    // The scan returns the value and leaves its node in max_i and max_j; ArrayMin does the same
    // with min_i and min_j.
    QCOMPARE(ArrayMax(array), maximum);
    QCOMPARE(QPoint(max_i, max_j), maxAt);
    QCOMPARE(ArrayMin(array), minimum);
    QCOMPARE(QPoint(min_i, min_j), minAt);
  }

  void arrayExtremesOfEmptyRange_data() {
    QTest::addColumn<int>("xStart");
    QTest::addColumn<int>("xEnd");
    QTest::addColumn<int>("yStart");
    QTest::addColumn<int>("yEnd");
    // A start beyond its end leaves no node to visit, even though the other direction still has
    // two or three.
    QTest::newRow("i reversed") << 3 << 1 << 1 << 2;
    QTest::newRow("j reversed") << 1 << 3 << 2 << 1;
  }
  void arrayExtremesOfEmptyRange() {
    QFETCH(int, xStart);
    QFETCH(int, xEnd);
    QFETCH(int, yStart);
    QFETCH(int, yEnd);
    // fillRange sets the current range too, so the reversed limits have to be stored after it.
    fillRange(grid_x, {1, 2, 3, 4, 5, 6});
    cur_x_start = xStart;
    cur_x_end = xEnd;
    cur_y_start = yStart;
    cur_y_end = yEnd;
    // 7 lies outside the filled nodes, so finding it unchanged afterwards shows that the scans
    // wrote no position.
    max_i = max_j = min_i = min_j = 7;
    QCOMPARE(ArrayMax(grid_x), -1.7e38);
    QCOMPARE(ArrayMin(grid_x), 1.7e38);
    QCOMPARE(QPoint(max_i, max_j), QPoint(7, 7));
    QCOMPARE(QPoint(min_i, min_j), QPoint(7, 7));
  }

  // Ranges of many lengths and offsets over values with many ties and some NaN: the value
  // and the node are those of the plain walk, j outer and i inner, the first node winning.
  void arrayExtremesAsThePlainWalk() {
    // The fixed seed gives the same sequence on each run, so a failing round can be repeated.
    QRandomGenerator random(5);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (int round = 0; round < 400; ++round) {
      NodeArray &array = ScalarData[1].S;
      // The values run from -2 up to spread - 3. A spread of 1 makes all numbers equal to -2, and
      // about one node in ten is NaN.
      const int spread = 1 + random.bounded(6);  // few distinct values: many ties
      for (NodeRow &row : array)
        for (double &value : row)
          value = random.bounded(10) == 0 ? nan : double(random.bounded(spread)) - 2;
      // Starts are 1 to 20 and ends lie 0 to 11 further on, so a range has 1 to 12 nodes each way
      // and reaches index 31 at most.
      cur_x_start = 1 + random.bounded(20);
      cur_x_end = cur_x_start + random.bounded(12);
      cur_y_start = 1 + random.bounded(20);
      cur_y_end = cur_y_start + random.bounded(12);
      // These are the values the scans return when nothing wins, so the plain walk agrees with
      // them even on a range that holds only NaN.
      double largest = -1.7e38, smallest = 1.7e38;
      QPoint largestAt(-1, -1), smallestAt(-1, -1);
      for (int j = cur_y_start; j <= cur_y_end; ++j)
        for (int i = cur_x_start; i <= cur_x_end; ++i) {
          // The strict comparison keeps the first of equal values and is false for NaN.
          if (array[i][j] > largest) {
            largest = array[i][j];
            largestAt = QPoint(i, j);
          }
          if (array[i][j] < smallest) {
            smallest = array[i][j];
            smallestAt = QPoint(i, j);
          }
        }
      // Matches the (-1, -1) the plain walk starts from: if no node wins, both sides still show
      // the same position.
      max_i = max_j = min_i = min_j = -1;
      QCOMPARE(ArrayMax(array), largest);
      QCOMPARE(QPoint(max_i, max_j), largestAt);
      QCOMPARE(ArrayMin(array), smallest);
      QCOMPARE(QPoint(min_i, min_j), smallestAt);
    }
  }

  // A range of NaN only finds nothing: the limits come back and the positions stay.
  void arrayExtremesOfNaNOnly() {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    fillRange(grid_x, {nan, nan, nan, nan, nan, nan});
    max_i = max_j = min_i = min_j = 7;
    QCOMPARE(ArrayMax(grid_x), -1.7e38);
    QCOMPARE(ArrayMin(grid_x), 1.7e38);
    QCOMPARE(QPoint(max_i, max_j), QPoint(7, 7));
    QCOMPARE(QPoint(min_i, min_j), QPoint(7, 7));
  }

  // Equal zeros of both signs: the value returned is the one at the first node in scan order.
  void arrayExtremesKeepTheSignOfTheFirstZero() {
    // -0.0 is at (2, 1) and 0.0 at (1, 2). The two compare equal, so only the sign bit tells which
    // node's value came back.
    fillRange(grid_x, {1, -0.0, 1, 0.0, 1, 1});
    QVERIFY(std::signbit(ArrayMin(grid_x)));
    QCOMPARE(QPoint(min_i, min_j), QPoint(2, 1));
    fillRange(grid_x, {-1, 0.0, -1, -0.0, -1, -1});
    QVERIFY(!std::signbit(ArrayMax(grid_x)));
    QCOMPARE(QPoint(max_i, max_j), QPoint(2, 1));
  }

  // A freed entry is used before one that was never taken: D gets 2, and E, with no gap left, gets
  // 4.
  void closedWindowEntryIsTakenAgain() {
    QCOMPARE(openWindowOn("/d/A.V", FileType::Vector), 1);
    QCOMPARE(openWindowOn("/d/B.V", FileType::Vector), 2);
    QCOMPARE(openWindowOn("/d/C.V", FileType::Vector), 3);
    closeWindow(2);
    QCOMPARE(ViewInfoTable[2].FileType, FileType::Freed);
    QCOMPARE(openWindowOn("/d/D.V", FileType::Vector), 2);
    QCOMPARE(openWindowOn("/d/E.V", FileType::Vector), 4);
  }

  // The key is the part after the last separator, whether slash or backslash; the folder plays no
  // part. The last row goes through the scalar slots, the others through the vector slots.
  void sameNameSharesSlot_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("isVector");
    QTest::newRow("same path") << "/calc/U.V"
                               << "/calc/U.V" << true;
    QTest::newRow("same name, two folders") << "/calc/run1/U.V"
                                            << "/calc/run2/U.V" << true;
    QTest::newRow("windows folder") << "C:\\calc\\P.P"
                                    << "/calc/P.P" << false;
  }
  void sameNameSharesSlot() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, isVector);
    const FileType kind = isVector ? FileType::Vector : FileType::Scalar;
    // Uses up slot 1 first, so the shared file has to land in slot 2 and an index left at 0 or 1
    // cannot pass as correct.
    openWindowOn("/calc/OTHER.DAT", kind);
    QCOMPARE(FindDataSlot("/calc/OTHER.DAT", isVector), DataSlotResult::Taken);

    const int n1 = openWindowOn(first, kind);
    QVERIFY(new_file);
    QCOMPARE(ViewInfoTable[n1].Same_number, 0);
    // Taken means the name was given a new slot, whose values still have to be read. Loaded, for
    // the second window, means the slot already belongs to that name, and the slot count stays at
    // 2.
    QCOMPARE(FindDataSlot(first, isVector), DataSlotResult::Taken);
    QCOMPARE(data_slot, 2);

    const int n2 = openWindowOn(second, kind);
    QVERIFY(!new_file);
    QCOMPARE(ViewInfoTable[n2].Same_number, 1);
    QCOMPARE(FindDataSlot(second, isVector), DataSlotResult::Loaded);
    QCOMPARE(data_slot, 2);
    QCOMPARE(isVector ? vector_slot_count : scalar_slot_count, 2);

    // Later windows keep counting up, even after earlier ones were closed.
    closeWindow(n2);
    // The entry number is used again but the Same_number is not: the third opening gets 2,
    // although only one other window on this name is still open.
    const int n3 = openWindowOn(second, kind);
    QCOMPARE(n3, n2);
    QCOMPARE(ViewInfoTable[n3].Same_number, 2);
  }

  // A vector file whose name was first shown in a grid window has no vector slot yet.
  void nameOpenedAsAnotherKindTakesItsOwnSlot() {
    // new_file tells only whether the name was seen before, not whether its values are in a slot.
    // That is why FindDataSlot has to answer Taken here although new_file is false.
    openWindowOn("/calc/CASE.DAT", FileType::Grid);
    openWindowOn("/calc/v/CASE.DAT", FileType::Vector);
    QVERIFY(!new_file);
    QCOMPARE(FindDataSlot("/calc/v/CASE.DAT", true), DataSlotResult::Taken);
    QCOMPARE(data_slot, 1);
    QCOMPARE(VectorData[1].Name, QString("CASE.DAT"));
  }

  // Slot names of a closed project stay behind the slot count; they must not be found.
  void slotNamesOfEarlierProjectAreNotFound() {
    // The name is planted while vector_slot_count is still 0. Only slots up to the count may
    // match, so the search has to take slot 1 afresh and raise the count to 1.
    VectorData[1].Name = "U.V";
    VectorData[1].Vx[1][1] = 99;
    openWindowOn("/calc/U.V", FileType::Scalar);  // the name is known, as a scalar
    openWindowOn("/calc/U.V", FileType::Vector);
    QVERIFY(!new_file);
    QCOMPARE(FindDataSlot("/calc/U.V", true), DataSlotResult::Taken);
    QCOMPARE(vector_slot_count, 1);
  }

  // Each field first gets a value that differs from its opening value, so one that InitViewInfo
  // skips shows up below.
  void initViewInfoSetsOpeningValues() {
    RecordingHost host;
    ViewInfo &v = ViewInfoTable[4];
    v.Caption = "K.K";
    v.Same_number = 3;
    v.FileType = FileType::Scalar;
    v.ScalarViewType = ScalarViewType::Fill;
    v.Color = v.Broken = v.Beta_Gray = v.Cntr_Overlap = v.Vector_Overlap = true;
    v.show_grid = v.Detail_Point = v.Auto_Scale = v.Y_Scale = v.Y_Axis = true;
    v.ratio_set = v.min_changed = v.max_changed = true;
    v.grid_x_mode = v.grid_y_mode = v.Detail_Axis = false;
    v.map_scale_x = 1.5;
    v.map_scale_xy = 2.5;
    v.map_scale_y = 3.5;
    v.map_offset_x = 11;
    v.map_offset_y = 12;
    v.ratio = 0.75;
    v.Scalar_max = 8;
    v.Scalar_min = -8;
    v.magni = 300;
    v.Detail_Axis_Location = 4;
    // File indices are one lower than node indices: 2..40 and 3..20 in the file become nodes 3..41
    // and 4..21.
    file_i_first = 2;
    file_i_last = 40;
    file_j_first = 3;
    file_j_last = 20;

    InitViewInfo(4);

    // The caption, the number among windows of the same name and the kind belong to the opening of
    // the file and have to survive the initialisation.
    QCOMPARE(v.Caption, QString("K.K"));
    QCOMPARE(v.Same_number, 3);
    QCOMPARE(v.FileType, FileType::Scalar);
    QCOMPARE(v.ScalarViewType, ScalarViewType::Contour);
    QVERIFY(!v.Color && !v.Broken && !v.Beta_Gray && !v.Cntr_Overlap && !v.Vector_Overlap);
    QVERIFY(!v.show_grid && !v.Detail_Point && !v.Auto_Scale && !v.Y_Scale && !v.Y_Axis);
    QVERIFY(!v.ratio_set && !v.min_changed && !v.max_changed);
    QVERIFY(v.grid_x_mode && v.grid_y_mode && v.Detail_Axis);
    QCOMPARE(QList<int>({v.x_start, v.y_start, v.x_end, v.y_end}), QList<int>({3, 4, 41, 21}));
    QCOMPARE(QList<int>({v.pre_x_start, v.pre_y_start, v.pre_x_end, v.pre_y_end}),
             QList<int>({3, 4, 41, 21}));
    // The current range is set along with the entry, so the array scans cover the whole grid of
    // the file straight away.
    QCOMPARE(QList<int>({cur_x_start, cur_y_start, cur_x_end, cur_y_end}),
             QList<int>({3, 4, 41, 21}));
    // XPos and YPos start at the first node of the range, here 3 and 4, rather than at a fixed
    // value.
    QCOMPARE(QList<int>({v.magni, v.x_grid_step, v.y_grid_step, v.x_dot_step, v.y_dot_step,
                         v.length, v.line_num, v.line_width, v.SB_divided, v.XPos, v.YPos}),
             QList<int>({100, 1, 1, 1, 1, 5, 20, 1, 255, 3, 4}));
    QCOMPARE(v.arrow_width, 0.15);
    QCOMPARE(v.arrow_span, 0.25);
    QCOMPARE(v.Detail_Axis_Location, 0.0);
    // Left as they were: the drawing sets them before reading them.
    QCOMPARE(QList<double>({v.map_scale_x, v.map_scale_xy, v.map_scale_y, v.ratio, v.Scalar_max,
                            v.Scalar_min}),
             QList<double>({1.5, 2.5, 3.5, 0.75, 8, -8}));
    QCOMPARE(QList<int>({v.map_offset_x, v.map_offset_y}), QList<int>({11, 12}));
    QCOMPARE(host.calls, QStringList{"magni 100"});
  }

  // Goes further than InitViewInfo: caption, number and kind are cleared too, and the ranges and
  // positions become 0 instead of following the file's grid.
  void resetViewInfoFreesEntry() {
    ViewInfo &v = ViewInfoTable[2];
    v.Caption = "U.V";
    v.Same_number = 2;
    v.FileType = FileType::Vector;
    v.ScalarViewType = ScalarViewType::Detail;
    v.Color = v.show_grid = v.ratio_set = v.max_changed = true;
    v.grid_x_mode = v.grid_y_mode = v.Detail_Axis = false;
    v.map_scale_x = v.map_scale_y = 4;
    v.map_scale_xy = 6;
    v.map_offset_x = v.map_offset_y = 9;
    v.x_start = v.y_end = v.pre_x_end = v.XPos = v.YPos = 9;
    v.Detail_Axis_Location = v.ratio = v.Scalar_max = v.Scalar_min = 9;
    v.magni = 400;
    v.length = 50;
    v.line_num = 3;
    v.SB_divided = 20;
    v.arrow_width = 1;

    ResetViewInfo(2);

    QVERIFY(v.Caption.isEmpty());
    QCOMPARE(v.Same_number, 0);
    QCOMPARE(v.FileType, FileType::Freed);
    QCOMPARE(v.ScalarViewType, ScalarViewType::Contour);
    QVERIFY(!v.Color && !v.show_grid && !v.ratio_set && !v.max_changed);
    QVERIFY(v.grid_x_mode && v.grid_y_mode && v.Detail_Axis);
    QCOMPARE(QList<double>({v.map_scale_x, v.map_scale_y, v.Detail_Axis_Location, v.ratio,
                            v.Scalar_max, v.Scalar_min}),
             QList<double>({0, 0, 0, 0, 0, 0}));
    // Unlike map_scale_x and map_scale_y, this scale keeps its value through the reset.
    QCOMPARE(v.map_scale_xy, 6.0);
    QCOMPARE(QList<int>(
                 {v.map_offset_x, v.map_offset_y, v.x_start, v.y_end, v.pre_x_end, v.XPos, v.YPos}),
             QList<int>({0, 0, 0, 0, 0, 0, 0}));
    QCOMPARE(QList<int>({v.magni, v.x_grid_step, v.y_dot_step, v.length, v.line_num, v.line_width,
                         v.SB_divided}),
             QList<int>({100, 1, 1, 5, 20, 1, 255}));
    QCOMPARE(v.arrow_width, 0.15);
    QCOMPARE(v.arrow_span, 0.25);
  }

  // Fills both the project's values and their Copy_ twins, because ResetProject has to clear the
  // two sets together.
  void resetProjectForgetsTheProject() {
    RecordingHost host;
    openWindowOn("/calc/U.V", FileType::Vector);
    FindDataSlot("/calc/U.V", true);
    openWindowOn("/calc/P.P", FileType::Scalar);
    FindDataSlot("/calc/P.P", false);
    current_active_window = 2;
    ProjectFileName = "/calc/C.NMI";
    Grid_File_Type = Vector_File_Type = Scalar_File_Type = "*.*";
    grid_count = 1;
    Grid_File_Name = Copy_Grid_File_Name = "/calc/C.GRD";
    Vector_File_Number = Scalar_File_Number = 1;
    Copy_grid_count = Copy_Vector_File_Number = Copy_Scalar_File_Number = 1;
    Vector_File_Name[1] = Copy_Vector_File_Name[1] = "/calc/U.V";
    // Index 10 is the last of the ten file names, so a loop that stops one short would leave it
    // behind.
    Scalar_File_Name[10] = Copy_Scalar_File_Name[10] = "/calc/P.P";
    Vector_File_Age[1] = Scalar_File_Age[10] = 1234;
    project_modified = sequential_mode = video_mode = true;
    follow_ticks = follow_countdown = follow_round = 5;

    ResetProject();

    // With the names gone, the first window of the next project counts as a new file again.
    for (const OpenedFileEntry &e : OpenedFile) {
      QVERIFY(e.Name.isEmpty());
      QCOMPARE(e.Count, 0);
    }
    QCOMPARE(current_active_window, 0);
    QCOMPARE(data_slot, 0);
    // Comparing the whole list also shows that the reset makes no other call to the host.
    QCOMPARE(host.calls, QStringList{"main caption"});
    QVERIFY(ProjectFileName.isEmpty() && Grid_File_Name.isEmpty() && Copy_Grid_File_Name.isEmpty());
    QVERIFY(Grid_File_Type.isEmpty() && Vector_File_Type.isEmpty() && Scalar_File_Type.isEmpty());
    QVERIFY(Vector_File_Name[1].isEmpty() && Copy_Vector_File_Name[1].isEmpty());
    QVERIFY(Scalar_File_Name[10].isEmpty() && Copy_Scalar_File_Name[10].isEmpty());
    QCOMPARE(Vector_File_Age[1], 0);
    QCOMPARE(Scalar_File_Age[10], 0);
    // The 11 is the number of counters in this list and has to grow with it.
    QCOMPARE(QList<int>({vector_slot_count, scalar_slot_count, grid_count, Vector_File_Number,
                         Scalar_File_Number, Copy_grid_count, Copy_Vector_File_Number,
                         Copy_Scalar_File_Number, follow_ticks, follow_countdown, follow_round}),
             QList<int>(11, 0));
    QVERIFY(!project_modified && !sequential_mode && !video_mode);
    // Slot names stay; the next file loaded takes slot 1 and overwrites it.
    QCOMPARE(VectorData[1].Name, QString("U.V"));
    QCOMPARE(ScalarData[1].Name, QString("P.P"));
  }

  // The marked nodes and slots are spread from 1 to 150 and from 1 to 10, so a clear that ends
  // early or misses one of the tables is noticed.
  void clearDataZeroesNodeTables() {
    grid_x[1][1] = grid_y[150][150] = 1;
    VectorData[10].Vx[3][4] = VectorData[1].Vy[150][1] = 2;
    ScalarData[5].S[7][7] = 3;
    ScalarData[5].Name = "S.P";
    grid_i_closed[150] = grid_j_closed[1] = true;
    ClearData();
    QCOMPARE(grid_x[1][1], 0.0);
    QCOMPARE(grid_y[150][150], 0.0);
    QCOMPARE(VectorData[10].Vx[3][4], 0.0);
    QCOMPARE(VectorData[1].Vy[150][1], 0.0);
    QCOMPARE(ScalarData[5].S[7][7], 0.0);
    QVERIFY(!grid_i_closed[150] && !grid_j_closed[1]);
    // Only node values and closed flags are cleared; the slot keeps its name.
    QCOMPARE(ScalarData[5].Name, QString("S.P"));
  }

  // Each full table refuses an opening that needs a new entry in it, and only that one.
  void fullTablesRefuseOpening_data() {
    QTest::addColumn<int>("windows");  // windows already open, on names N1.V, N2.V...
    QTest::addColumn<int>("vectorSlots");
    QTest::addColumn<int>("scalarSlots");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("refusal");
    const QString none;
    const QString windows = QString::fromUtf8(kTooManyWindowsText);
    const QString names = QString::fromUtf8(kTooManyFileNamesText);
    const QString vectors = QString::fromUtf8(kTooManyVectorFilesText);
    const QString scalars = QString::fromUtf8(kTooManyScalarFilesText);
    // The kinds travel through the table as int and are turned back into FileType where
    // CanOpenWindow is called.
    const int vector = int(FileType::Vector), scalar = int(FileType::Scalar),
              grid = int(FileType::Grid);
    // The path repeats a known name, so neither the names nor the slots can be the reason for a
    // refusal: only the number of windows decides.
    QTest::newRow("100th window") << 99 << 0 << 0 << "/c/N1.V" << vector << none;
    QTest::newRow("101st window") << 100 << 0 << 0 << "/c/N1.V" << vector << windows;
    QTest::newRow("101st grid window") << 100 << 0 << 0 << "/c/N1.V" << grid << windows;
    // A project names up to 21 files (a grid, ten vector and ten scalar files): each of them
    // can be shown.
    QTest::newRow("21st name") << 20 << 0 << 0 << "/c/NEW.V" << vector << none;
    QTest::newRow("22nd name") << 21 << 0 << 0 << "/c/NEW.V" << vector << names;
    QTest::newRow("22nd name, grid") << 21 << 0 << 0 << "/c/NEW.GRD" << grid << names;
    // The folder differs, but N3.V is already in the list, so no new name is needed and the full
    // table does not matter.
    QTest::newRow("known name, names full") << 21 << 0 << 0 << "/x/N3.V" << vector << none;
    QTest::newRow("11th vector") << 10 << 10 << 0 << "/c/NEW.V" << vector << vectors;
    QTest::newRow("11th scalar") << 10 << 0 << 10 << "/c/NEW.P" << scalar << scalars;
    // Vector and scalar files have separate slots, so ten vectors do not stand in the way of a
    // scalar.
    QTest::newRow("scalar, vectors full") << 10 << 10 << 0 << "/c/NEW.P" << scalar << none;
    // N4.V already has one of the ten slots and shares it, so nothing new is taken.
    QTest::newRow("loaded vector, slots full") << 10 << 10 << 0 << "/c/N4.V" << vector << none;
    // Nothing follows the last slash, so there is no name to look up. This refusal has its own
    // text, apart from the four limits.
    QTest::newRow("no name part") << 0 << 0 << 0 << "/c/" << vector
                                  << QString::fromUtf8("計算出力結果書き込み中");
  }
  void fullTablesRefuseOpening() {
    QFETCH(int, windows);
    QFETCH(int, vectorSlots);
    QFETCH(int, scalarSlots);
    QFETCH(QString, path);
    QFETCH(int, kind);
    QFETCH(QString, refusal);
    for (int w = 1; w <= windows; ++w) {
      // Names repeat after 21, so 100 windows use 21 names.
      const QString name = QStringLiteral("/c/N%1.V").arg((w - 1) % kOpenedFileCount + 1);
      // With no window closed in between, the entries are handed out in order: window w gets entry
      // w.
      QVERIFY(openWindowOn(name, FileType::Vector) == w);
      // The second argument alone picks the slot table, so the same .V names can fill the scalar
      // slots too.
      if (w <= vectorSlots) FindDataSlot(name, true);
      if (w <= scalarSlots) FindDataSlot(name, false);
    }
    // Asked before info_number_max is raised: CanOpenWindow judges the window still to come.
    QCOMPARE(CanOpenWindow(path, FileType(kind)), refusal);

    // FindViewSlot itself never writes beyond a table.
    const TableState before = TableState::take();
    info_number_max += 1;
    const int n = FindViewSlot(path);
    // Only these two refusals concern tables that FindViewSlot writes to. A file refused for want
    // of a data slot still gets a window entry from it, so that case belongs to the other branch.
    if (refusal == QString::fromUtf8(kTooManyWindowsText) ||
        refusal == QString::fromUtf8(kTooManyFileNamesText)) {
      QCOMPARE(n, 0);
      // The count is part of the snapshot, so the raise made for this attempt has to be taken back
      // before comparing.
      info_number_max -= 1;
      QVERIFY(TableState::take() == before);
    } else {
      QVERIFY(n >= 1 && n <= kViewInfoCount);
    }
  }

  // No window is opened for S11.P, so any difference in the snapshot comes from FindDataSlot
  // itself. That includes data_slot, which has to keep pointing at the last slot taken.
  void fullSlotsRefuseWithoutChange() {
    for (int k = 1; k <= kDataSlotCount; ++k) {
      openWindowOn(QStringLiteral("/c/S%1.P").arg(k), FileType::Scalar);
      QCOMPARE(FindDataSlot(QStringLiteral("/c/S%1.P").arg(k), false), DataSlotResult::Taken);
    }
    // Gives the flag a known value, so a refused call that cleared it would fail the comparison.
    new_file = true;
    const TableState before = TableState::take();
    QCOMPARE(FindDataSlot("/c/S11.P", false), DataSlotResult::Full);
    QVERIFY(TableState::take() == before);
  }

  // Valid numbers run from 1 to kViewInfoCount. InitViewInfo normally reports the magnification to
  // the host, so an empty call list shows that it returned before doing its work.
  void entryNumbersOutsideTableAreIgnored() {
    RecordingHost host;
    InitViewInfo(0);
    InitViewInfo(kViewInfoCount + 1);
    ResetViewInfo(kViewInfoCount + 1);
    QVERIFY(host.calls.isEmpty());
  }
};

// Runs the tests without a GUI application. The class with Q_OBJECT is defined in this source
// file, so the generated moc code has to be included after it.
QTEST_GUILESS_MAIN(TestTables)
#include "test_tables.moc"
