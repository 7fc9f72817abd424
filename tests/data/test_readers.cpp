/*
 * Writes small grid, vector and scalar files into a temporary folder, runs the readers on them and
 * compares what they leave in the global tables. The readers hand their results over in globals:
 * the header range, the node arrays, the window entries and the data slots. The tables are
 * therefore reset before each test, and a test inspects them right after the call. Recorders for
 * messages and window calls check what the user would see. The later tests cover further windows
 * on a loaded name, full tables, and plain re-reads that bypass the window entries.
 */
#include <sys/stat.h>

#include <QtTest>

#include "data/readers.h"
#include "data/tables.h"
#include "data/viewinfo.h"
#include "platform/messages.h"
#include "recording_host.h"
#include "table_reset.h"

namespace {

// The warning texts are UTF-8 bytes; they are decoded once here so that they compare directly with
// the recorded messages.
const QString kGridWarning = QString::fromUtf8(kGridReadWarning);
const QString kVectorWarning = QString::fromUtf8(kVectorReadWarning);
const QString kScalarWarning = QString::fromUtf8(kScalarReadWarning);

using Node = QList<double>;  // i, j (positions), then the expected value(s)

// Gathers the four header globals in file order, so that one comparison shows which of them a read
// replaced and which kept their earlier values.
QList<int> header() { return {file_i_first, file_i_last, file_j_first, file_j_last}; }

// A file of the common format: the header, then `values` per node in file order.
QByteArray nodeFile(int iFirst, int iLast, int jFirst, int jLast, int columns, double base) {
  // Column c of node (a, b) holds base + a * 1000 + b + c * 0.5, so a value tells which node it
  // belongs to. With base 0, node (149, 149) gives 149149 and 149149.5, which fit the 12 digits
  // printed.
  QByteArray text = QByteArray::number(iFirst) + ' ' + QByteArray::number(iLast) + ' ' +
                    QByteArray::number(jFirst) + ' ' + QByteArray::number(jLast) + "\n";
  // The i index is the outer loop and j the inner one, because the readers expect j to run
  // fastest.
  for (int a = iFirst; a <= iLast; ++a)
    for (int b = jFirst; b <= jLast; ++b) {
      for (int c = 0; c < columns; ++c)
        text += QByteArray::number(base + a * 1000 + b + c * 0.5, 'g', 12) + ' ';
      text += "\n";
    }
  return text;
}

// What the window side does before a reader opens a window's data.
void countNewWindow() { info_number_max += 1; }

}  // namespace

// The temporary folder lives as long as the test object, so files written by one row are still
// there for the next. Tests may reuse a name because writing replaces the old content.
class TestReaders : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;

  // The name may contain a subfolder, such as "other/U.V", which is created on the way. The local
  // QFile closes when the function returns, so the content is on disk before a reader opens the
  // path.
  QString write(const QString &name, const QByteArray &content) {
    const QString path = dir_.filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("cannot write fixture");
    file.write(content);
    return path;
  }

  // The count goes up before the read because the reader looks for an entry for a window that has
  // already been counted. Calling ReadVectorFile without this step would not match what the window
  // side does.
  OpenResult openVector(const QString &path) {
    countNewWindow();
    return ReadVectorFile(path);
  }
  OpenResult openScalar(const QString &path) {
    countNewWindow();
    return ReadScalarFile(path);
  }

 private slots:
  // Qt Test runs this before each test function and again before each data row, so no row sees the
  // tables of the one before.
  void init() {
    ResetAllTables();
    // As if an earlier file had the header 5 6 7 8.
    file_i_first = 5;
    file_i_last = 6;
    file_j_first = 7;
    file_j_last = 8;
  }

  // ---- Grid ----

  void gridFile_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("warned");
    // The expected header holds the numbers as they stand in the file, counted from 0, while the
    // nodes column holds table positions, counted from 1. File node (2, 1) is therefore found at
    // grid_x[3][2].
    QTest::addColumn<QList<int>>("expectedHeader");
    QTest::addColumn<QList<Node>>("nodes");  // i, j, x, y
    // Three i lines of two nodes each: the sixth pair, 6 60, belongs to i = 2, j = 1 and lands at
    // [3][2]. The positions [4][1] and [1][3] lie just outside the range and must stay 0.
    QTest::newRow("header 0 2 0 1")
        << QByteArray("0 2 0 1\n1 10\n2 20\n3 30\n4 40\n5 50\n6 60\n") << false
        << QList<int>{0, 2, 0, 1} << QList<Node>{{1, 1, 1, 10}, {1, 2, 2, 20}, {2, 1, 3, 30},
                                                 {3, 2, 6, 60}, {4, 1, 0, 0},  {1, 3, 0, 0}};
    QTest::newRow("offset header")
        << QByteArray("2 3 1 1\n1 2\n3 4\n") << false << QList<int>{2, 3, 1, 1}
        << QList<Node>{{3, 2, 1, 2}, {4, 2, 3, 4}, {1, 1, 0, 0}};
    // Whatever follows the needed numbers on a line is skipped, both after the header and after a
    // node's two values.
    QTest::newRow("extra columns")
        << QByteArray("0 0 0 1 header comment\n0.5 1.25 7 word\n2 3 4\n") << false
        << QList<int>{0, 0, 0, 1} << QList<Node>{{1, 1, 0.5, 1.25}, {1, 2, 2, 3}};
    // A line end separates numbers just as a blank does, so the header may spread over several
    // lines, and x and y may stand on different ones.
    QTest::newRow("tabs and line ends between numbers")
        << QByteArray("1\t1\r\n0\r\n0\r\n\t 2.5\r\n-1.5E+01 junk\r\n") << false
        << QList<int>{1, 1, 0, 0} << QList<Node>{{2, 1, 2.5, -15}};
    // Text that simply ends is no error: the second node reads as 0 0 and no warning appears.
    QTest::newRow("truncated file")
        << QByteArray("0 1 0 0\n7 8\n") << false << QList<int>{0, 1, 0, 0}
        << QList<Node>{{1, 1, 7, 8}, {2, 1, 0, 0}};
    // The byte 0x1a ends the text even with more bytes behind it, so the 4 is not read and y
    // becomes 0.
    QTest::newRow("end-of-file mark")
        << QByteArray("0 0 0 1\n1 2\n3\x1a 4\n") << false << QList<int>{0, 0, 0, 1}
        << QList<Node>{{1, 1, 1, 2}, {1, 2, 3, 0}};
    // With no text at all the header numbers read as 0 too. They replace 5 6 7 8 and leave a range
    // of one node.
    QTest::newRow("empty file") << QByteArray() << false << QList<int>{0, 0, 0, 0}
                                << QList<Node>{{1, 1, 0, 0}};
    // A malformed number, unlike missing text, stops the read with a warning. The 4 after it is
    // not stored either, so both values of the second node stay 0.
    QTest::newRow("bad token") << QByteArray("0 1 0 0\n1 2\n1.2.3 4\n") << true
                               << QList<int>{0, 1, 0, 0} << QList<Node>{{1, 1, 1, 2}, {2, 1, 0, 0}};
    // The x value is stored before y is read, so it survives the failure of its own partner.
    QTest::newRow("y bad, x kept") << QByteArray("0 0 0 0\n1 y\n") << true << QList<int>{0, 0, 0, 0}
                                   << QList<Node>{{1, 1, 1, 0}};
    QTest::newRow("value beyond the held range")
        << QByteArray("0 0 0 0\n1.8E38 1\n") << true << QList<int>{0, 0, 0, 0}
        << QList<Node>{{1, 1, 0, 0}};
    // Header values read before a bad one stay; the rest keep the last file's values.
    QTest::newRow("header index 150") << QByteArray("0 150 0 0\n1 2\n") << true
                                      << QList<int>{0, 6, 7, 8} << QList<Node>{{1, 1, 0, 0}};
    // The very first number is refused, so nothing of the earlier header is replaced.
    QTest::newRow("negative header index") << QByteArray("-1 2 0 0\n1 2\n") << true
                                           << QList<int>{5, 6, 7, 8} << QList<Node>{{1, 1, 0, 0}};
    // Header numbers must be integers: 1.0 is refused although its value is whole, and the last
    // index keeps its 8.
    QTest::newRow("header real") << QByteArray("0 0 0 1.0\n1 2\n") << true << QList<int>{0, 0, 0, 8}
                                 << QList<Node>{{1, 1, 0, 0}};
    // Index 149 is the highest a header may name and goes to table position 150. The j range
    // starts at 148, so position [150][148], one column before it, must stay 0.
    QTest::newRow("largest grid") << nodeFile(0, 149, 148, 149, 2, 0) << false
                                  << QList<int>{0, 149, 148, 149}
                                  << QList<Node>{{1, 149, 148, 148.5},
                                                 {150, 150, 149149, 149149.5},
                                                 {150, 148, 0, 0}};
  }
  void gridFile() {
    QFETCH(QByteArray, content);
    QFETCH(bool, warned);
    QFETCH(QList<int>, expectedHeader);
    QFETCH(QList<Node>, nodes);
    MessageRecorder messages;
    RecordingHost host;
    grid_x[1][1] = grid_y[1][1] = 99;  // from an earlier grid: cleared before the read
    grid_i_closed[149] = grid_j_closed[149] = true;
    closed_grid_show = true;

    // The result is false exactly in the rows that expect a warning; the checks below hold for
    // both outcomes.
    QCOMPARE(ReadGridFile(write("G.GRD", content)), !warned);

    QCOMPARE(messages.texts(), warned ? QStringList{kGridWarning} : QStringList{});
    QCOMPARE(header(), expectedHeader);
    for (const Node &n : nodes) {
      QCOMPARE(grid_x[int(n[0])][int(n[1])], n[2]);
      QCOMPARE(grid_y[int(n[0])][int(n[1])], n[3]);
    }
    // The current range follows the header globals even after a failed read. For the header 0 150
    // 0 0 these are 0 6 7 8, which gives 1..7 and 8..9.
    const QList<int> h = expectedHeader;
    QCOMPARE(QList<int>({cur_x_start, cur_x_end, cur_y_start, cur_y_end}),
             QList<int>({h[0] + 1, h[1] + 1, h[2] + 1, h[3] + 1}));
    QCOMPARE(host.calls, QStringList{QStringLiteral("bars %1..%2 %3..%4")
                                         .arg(h[0] + 1)
                                         .arg(h[1] + 1)
                                         .arg(h[2] + 1)
                                         .arg(h[3] + 1)});
    // The closed-grid state of the earlier grid must go even when the new file cannot be read to
    // its end.
    QVERIFY(!closed_grid_show);
    QVERIFY(!grid_i_closed[149] && !grid_j_closed[149]);
  }

  void gridExtents() {
    // x runs 1..6, y runs 10..60; the extremes are taken x then y, max before min.
    ReadGridFile(write("G.GRD", "0 2 0 1\n1 10\n2 20\n3 30\n4 40\n5 -50\n6 60\n"));
    QCOMPARE(QList<double>({x_min, x_max, y_min, y_max}), QList<double>({1, 6, -50, 60}));
    // The positions kept are those of y, not x. The smallest x is 1 at (1, 1), but the smallest y
    // is -50, the fifth pair, at (3, 1). Both maxima lie at (3, 2).
    QCOMPARE(QPoint(max_i, max_j), QPoint(3, 2));  // maximum of grid_y
    QCOMPARE(QPoint(min_i, min_j), QPoint(3, 1));  // minimum of grid_y
  }

  // A first index above the last one gives a range without nodes, which is accepted without a
  // warning. The extremes then keep their starting values, with the maximum below the minimum, and
  // the bars receive the reversed range 3..1 as it stands.
  void gridWithFirstAfterLast() {
    MessageRecorder messages;
    RecordingHost host;
    QVERIFY(ReadGridFile(write("G.GRD", "2 0 0 1\n1 2\n")));
    QVERIFY(messages.empty());
    QCOMPARE(grid_x[3][1], 0.0);
    QCOMPARE(x_max, -1.7e38);
    QCOMPARE(x_min, 1.7e38);
    QCOMPARE(host.calls, QStringList{"bars 3..1 1..2"});
  }

  void missingGridFile_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("no such file") << "NOPE.GRD";
    QTest::newRow("empty path") << "";
    QTest::newRow("a folder") << "folder";
  }
  void missingGridFile() {
    QFETCH(QString, name);
    // Writing a file inside it is what creates the folder, so that the third row names an existing
    // directory.
    write("folder/inside.txt", "x");
    MessageRecorder messages;
    RecordingHost host;
    // For an empty name filePath would return the temporary folder itself, which would repeat the
    // folder row, so an empty string is passed instead.
    const QString path = name.isEmpty() ? QString() : dir_.filePath(name);
    QVERIFY(!ReadGridFile(path));
    QCOMPARE(messages.texts(), QStringList{kGridWarning});
    // Nothing was read, so the earlier header stays, and the bars are still set from it: 5 6 7 8
    // becomes 6..7 and 8..9.
    QCOMPARE(header(), QList<int>({5, 6, 7, 8}));
    QCOMPARE(host.calls, QStringList{"bars 6..7 8..9"});
  }

  // Only a regular file within the size limit is read. A FIFO (which would wait for a writer)
  // and a device (which may never end) get the kind's warning without being loaded, a file
  // beyond the limit the warning of its size; a file exactly at the limit is read. The large
  // files are sparse: a valid file followed by zero bytes up to the size.
  void onlyRegularFilesAreRead_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("read");
    const QList<QPair<const char *, FileType>> kinds = {
        {"grid", FileType::Grid}, {"vector", FileType::Vector}, {"scalar", FileType::Scalar}};
    // Three kinds of file times three unreadable sources give nine rows; the row after the loop is
    // the one that must succeed.
    for (const auto &[label, kind] : kinds) {
      for (const char *what : {"fifo", "/dev/zero", "beyond the limit"})
        QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(label, what)))
            << QString(what) << int(kind) << false;
    }
    QTest::newRow("grid at the limit") << "at the limit" << int(FileType::Grid) << true;
  }
  void onlyRegularFilesAreRead() {
    QFETCH(QString, what);
    QFETCH(int, kind);
    QFETCH(bool, read);
    const FileType type = FileType(kind);
    // The label serves as the path for the device row; the other rows replace it below.
    QString path = what;
    if (what == "fifo") {
      path = dir_.filePath("PIPE.DAT");
      // mkfifo fails when the path exists, and a row that failed earlier returns before the
      // removal at its end.
      QFile::remove(path);
      QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (!what.startsWith('/')) {
      // The first number after the header is 3 for each kind, so one expected value serves them
      // all below.
      path = write("LARGE.DAT", type == FileType::Scalar ? "0 0 0 0\n3\n" : "0 0 0 0\n3 4\n");
      QFile file(path);
      // Growing the file fills it with zero bytes without writing them. One byte over the limit is
      // enough for the refusal.
      QVERIFY(file.resize(kDataFileSizeLimit + (what == "at the limit" ? 0 : 1)));
    }
    MessageRecorder messages;
    RecordingHost host;
    // A file beyond the limit is whole: the warning says so instead of blaming a solver that
    // is still writing it.
    const QString tooLarge =
        QStringLiteral("ファイル %1 は 67108864 バイトより大きいため読み込めません。").arg(path);
    const QString warning = what == "beyond the limit" ? tooLarge
                            : type == FileType::Grid   ? kGridWarning
                            : type == FileType::Vector ? kVectorWarning
                                                       : kScalarWarning;
    double value = 0;
    if (type == FileType::Grid) {
      QCOMPARE(ReadGridFile(path), read);
      value = grid_x[1][1];
    } else {
      // The vector and scalar openers return Opened even when the file was not read, because the
      // window still opens, with zeros in it. Only the message and the stored value tell the two
      // cases apart.
      const bool isVector = type == FileType::Vector;
      QCOMPARE(isVector ? openVector(path) : openScalar(path), OpenResult::Opened);
      value = isVector ? VectorData[1].Vx[1][1] : ScalarData[1].S[1][1];
    }
    QCOMPARE(messages.texts(), read ? QStringList{} : QStringList{warning});
    QCOMPARE(value, read ? 3.0 : 0.0);
    // Only what this test made goes: the device rows name a path of the system's.
    if (path.startsWith(dir_.path() + '/')) QFile::remove(path);
  }

  void coincidentNodeFlags_data() {
    QTest::addColumn<QByteArray>("content");
    // Flag k stands for the strip between positions k and k + 1, so a list holding 1 names the
    // strip from 1 to 2.
    QTest::addColumn<QList<int>>("iFlags");
    QTest::addColumn<QList<int>>("jFlags");
    // A closed O-type grid: four sectors and a fifth i line on the first. The radial line at
    // y = 0 would flag the j strip, but the first and last i lines meet, so it stays drawn.
    QTest::newRow("closed O grid")
        << QByteArray("0 4 0 1\n1 0\n2 0\n0 1\n0 2\n-1 0\n-2 0\n0 -1\n0 -2\n1 0\n2 0\n")
        << QList<int>{} << QList<int>{};
    // Nodes repeating x along i: the strip from i = 1 to 2 is flagged.
    QTest::newRow("repeated x along i")
        << QByteArray("0 2 0 1\n0 0\n0 1\n0 5\n1 6\n2 0\n2 1\n") << QList<int>{1} << QList<int>{};
    // Nodes repeating y along j on an open grid.
    QTest::newRow("repeated y along j")
        << QByteArray("0 1 0 1\n0 0\n1 0\n5 3\n6 4\n") << QList<int>{} << QList<int>{1};
    // Only strips inside the range count: equal values in the last j column are not compared
    // along i.
    QTest::newRow("last column ignored")
        << QByteArray("0 1 0 1\n0 0\n7 1\n1 2\n7 3\n") << QList<int>{} << QList<int>{};
    // Here x repeats along j and y repeats along i, as in any grid of upright lines. Neither may
    // be flagged: the i flags look for repeated x along i, the j flags for repeated y along j.
    QTest::newRow("rectangular") << QByteArray("0 1 0 1\n0 0\n0 1\n1 0\n1 1\n") << QList<int>{}
                                 << QList<int>{};
  }
  void coincidentNodeFlags() {
    QFETCH(QByteArray, content);
    QFETCH(QList<int>, iFlags);
    QFETCH(QList<int>, jFlags);
    ReadGridFile(write("O.GRD", content));
    QList<int> iSet, jSet;
    // The whole flag arrays are scanned, including index 0, so a flag set at an unexpected
    // position fails the test as well.
    for (int k = 0; k <= kMaxNodes; ++k) {
      if (grid_i_closed[k]) iSet << k;
      if (grid_j_closed[k]) jSet << k;
    }
    QCOMPARE(iSet, iFlags);
    QCOMPARE(jSet, jFlags);
  }

  // ---- Vector and scalar files: first window on a file ----

  void dataFile_data() {
    QTest::addColumn<bool>("isVector");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QList<Node>>("nodes");  // i, j, then Vx, Vy or S
    QTest::newRow("vector") << true << QByteArray("0 1 0 0\n1 -2\n3 4 extra\n") << QString()
                            << QList<Node>{{1, 1, 1, -2}, {2, 1, 3, 4}};
    // The range has three i lines of two nodes. The fourth pair is the last one present and fills
    // [2][2]; the two nodes of the third line read as 0 without a warning.
    QTest::newRow("vector cut after the fourth of six nodes")
        << true << QByteArray("0 2 0 1\n1 1\n2 2\n3 3\n4 4\n") << QString()
        << QList<Node>{{2, 2, 4, 4}, {3, 1, 0, 0}, {3, 2, 0, 0}};
    QTest::newRow("vector with a bad token")
        << true << QByteArray("0 1 0 0\n1 2\nx 4\n") << kVectorWarning
        << QList<Node>{{1, 1, 1, 2}, {2, 1, 0, 0}};
    // Both components are checked against the held range one by one: Vx = 1 is stored, -1E39 is
    // refused and Vy stays 0.
    QTest::newRow("vector beyond the range")
        << true << QByteArray("0 0 0 0\n1 -1E39\n") << kVectorWarning << QList<Node>{{1, 1, 1, 0}};
    // A bad header ends the read before the first node, so the 1 and 2 are not taken as values.
    QTest::newRow("vector header beyond the table")
        << true << QByteArray("0 0 0 200\n1 2\n") << kVectorWarning << QList<Node>{{1, 1, 0, 0}};
    QTest::newRow("scalar") << false << QByteArray("0 0 0 2\n1.5\n-2.5 # note\n3E1\n") << QString()
                            << QList<Node>{{1, 1, 1.5}, {1, 2, -2.5}, {1, 3, 30}};
    // The valid 3 behind the bad token is not read, so the third node stays 0 like the second.
    QTest::newRow("scalar with 1.2.3")
        << false << QByteArray("0 0 0 2\n1\n1.2.3\n3\n") << kScalarWarning
        << QList<Node>{{1, 1, 1}, {1, 2, 0}, {1, 3, 0}};
    QTest::newRow("scalar truncated")
        << false << QByteArray("0 0 0 2\n5\n") << QString() << QList<Node>{{1, 1, 5}, {1, 2, 0}};
  }
  void dataFile() {
    QFETCH(bool, isVector);
    QFETCH(QByteArray, content);
    QFETCH(QString, warning);
    QFETCH(QList<Node>, nodes);
    // A slot used by an earlier project: its old values must not show through.
    VectorData[1].Vx[2][1] = ScalarData[1].S[1][2] = 77;
    MessageRecorder messages;
    RecordingHost host;
    const QString path = write(isVector ? "U.V" : "P.P", content);

    // A warning about the content does not change the result: the window keeps its entry and its
    // slot.
    QCOMPARE(isVector ? openVector(path) : openScalar(path), OpenResult::Opened);

    QCOMPARE(messages.texts(), warning.isEmpty() ? QStringList{} : QStringList{warning});
    // On fresh tables the first file name takes slot 1 and the first window takes entry 1.
    QCOMPARE(data_slot, 1);
    QCOMPARE(current_active_window, 1);
    for (const Node &n : nodes) {
      if (isVector) {
        QCOMPARE(VectorData[1].Vx[int(n[0])][int(n[1])], n[2]);
        QCOMPARE(VectorData[1].Vy[int(n[0])][int(n[1])], n[3]);
      } else {
        QCOMPARE(ScalarData[1].S[int(n[0])][int(n[1])], n[2]);
      }
    }
    const ViewInfo &entry = ViewInfoTable[1];
    QCOMPARE(entry.Caption, isVector ? QString("U.V") : QString("P.P"));
    QCOMPARE(entry.FileType, isVector ? FileType::Vector : FileType::Scalar);
    QCOMPARE(entry.Same_number, 0);
    // The entry's range comes from the header globals after the read. For the header 0 0 0 200 the
    // last j index is still the earlier 8, so y_end is 9.
    QCOMPARE(QList<int>({entry.x_start, entry.x_end, entry.y_start, entry.y_end}),
             QList<int>({file_i_first + 1, file_i_last + 1, file_j_first + 1, file_j_last + 1}));
    // The reader shows the new entry's magnification; naming, showing and drawing the window
    // are the opener's.
    QCOMPARE(host.calls, QStringList{"magni 100"});
  }

  void scalarRangeComesFromData_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("minimum");
    QTest::newRow("mixed") << QByteArray("0 1 0 1\n1\n-4\n9\n2\n") << 9.0 << -4.0;
    QTest::newRow("all negative") << QByteArray("0 1 0 0\n-3\n-1\n") << -1.0 << -3.0;
    // The range covers the nodes the read did not reach, which hold 0, so the minimum is 0
    // although the only value read is 5.
    QTest::newRow("partly read") << QByteArray("0 1 0 0\n5\nbad\n") << 5.0 << 0.0;
    // No node lies in the range from 1 to 0, so the maximum and minimum keep their starting
    // values.
    QTest::newRow("empty range") << QByteArray("1 0 0 0\n") << -1.7e38 << 1.7e38;
  }
  void scalarRangeComesFromData() {
    QFETCH(QByteArray, content);
    QFETCH(double, maximum);
    QFETCH(double, minimum);
    MessageRecorder messages;
    openScalar(write("K.K", content));
    QCOMPARE(ViewInfoTable[1].Scalar_max, maximum);
    QCOMPARE(ViewInfoTable[1].Scalar_min, minimum);
  }

  void missingDataFile_data() {
    QTest::addColumn<bool>("isVector");
    QTest::newRow("vector") << true;
    QTest::newRow("scalar") << false;
  }
  void missingDataFile() {
    QFETCH(bool, isVector);
    MessageRecorder messages;
    RecordingHost host;
    const QString path = dir_.filePath(isVector ? "GONE.V" : "GONE.P");
    QCOMPARE(isVector ? openVector(path) : openScalar(path), OpenResult::Opened);
    QCOMPARE(messages.texts(), QStringList{isVector ? kVectorWarning : kScalarWarning});
    // The slot stays assigned: a later window on the name reads nothing and warns of nothing.
    write(isVector ? "GONE.V" : "GONE.P", "0 0 0 0\n1 1\n");
    messages.clear();
    QCOMPARE(isVector ? openVector(path) : openScalar(path), OpenResult::Opened);
    QVERIFY(messages.empty());
    QCOMPARE(isVector ? VectorData[1].Vx[1][1] : ScalarData[1].S[1][1], 0.0);
    // The count is still 1 after two openings, which shows that the second window found the slot
    // by its name instead of taking a new one.
    QCOMPARE(isVector ? vector_slot_count : scalar_slot_count, 1);
    QCOMPARE(isVector ? VectorData[1].Name : ScalarData[1].Name,
             QString(isVector ? "GONE.V" : "GONE.P"));
  }

  // ---- Further windows on a loaded name ----

  void secondWindowReadsNothing_data() {
    QTest::addColumn<bool>("isVector");
    QTest::addColumn<QString>("secondFolder");
    QTest::newRow("same vector file") << true << "";
    // Slots are looked up by file name without the folder, so a file of that name in another
    // folder shows the data already loaded.
    QTest::newRow("vector of the same name elsewhere") << true << "other/";
    QTest::newRow("same scalar file") << false << "";
    QTest::newRow("scalar of the same name elsewhere") << false << "other/";
  }
  void secondWindowReadsNothing() {
    QFETCH(bool, isVector);
    QFETCH(QString, secondFolder);
    const QString name = isVector ? "U.V" : "P.P";
    const QByteArray first = isVector ? "0 1 0 0\n1 2\n3 4\n" : "0 1 0 0\n1\n3\n";
    // The changed file differs in header and values, so reading it would show at once as a 9 in
    // the first node or as the header 0 3 0 3.
    const QByteArray changed = isVector ? "0 3 0 3\n9 9\n" : "0 3 0 3\n9\n";
    const QString path1 = write(name, first);
    QCOMPARE(isVector ? openVector(path1) : openScalar(path1), OpenResult::Opened);
    // The first file changes on disk; the other folder's file differs. Neither is read.
    write(name, changed);
    const QString path2 = write(secondFolder + name, changed);

    MessageRecorder messages;
    RecordingHost host;
    QCOMPARE(isVector ? openVector(path2) : openScalar(path2), OpenResult::Opened);
    QVERIFY(messages.empty());
    QCOMPARE(current_active_window, 2);
    // The second window on a name is told apart by this number; the first one has 0.
    QCOMPARE(ViewInfoTable[2].Same_number, 1);
    QCOMPARE(ViewInfoTable[2].Caption, name);
    QCOMPARE(data_slot, 1);
    QCOMPARE(isVector ? VectorData[1].Vx[1][1] : ScalarData[1].S[1][1], 1.0);
    QCOMPARE(header(), QList<int>({0, 1, 0, 0}));
    QCOMPARE(host.calls, QStringList{"magni 100"});
  }

  // A further window gets the header range of whatever file was read last.
  void secondWindowTakesLastHeader() {
    MessageRecorder messages;
    const QString path = write("U.V", "0 1 0 0\n1 2\n3 4\n");
    openVector(path);
    ReadGridFile(write("G.GRD", nodeFile(0, 4, 0, 3, 2, 0)));
    openVector(path);
    // The grid file left the header 0 4 0 3, so the second vector window ends at 5 and 4, although
    // its data covers two nodes. The first window keeps the 2 and 1 it was given when it opened.
    QCOMPARE(QList<int>({ViewInfoTable[2].x_end, ViewInfoTable[2].y_end}), QList<int>({5, 4}));
    QCOMPARE(QList<int>({ViewInfoTable[1].x_end, ViewInfoTable[1].y_end}), QList<int>({2, 1}));
  }

  void closedWindowEntryIsReused() {
    MessageRecorder messages;
    openScalar(write("A.P", "0 0 0 0\n1\n"));
    openScalar(write("B.P", "0 0 0 0\n2\n"));
    openScalar(write("C.P", "0 0 0 0\n3\n"));
    // Closing takes two steps, clearing the entry and lowering the count. The next opening must
    // then take the gap at 2 and not the entry after the third window.
    ResetViewInfo(2);
    info_number_max -= 1;
    openVector(write("D.V", "0 0 0 0\n4 4\n"));
    QCOMPARE(current_active_window, 2);
    QCOMPARE(ViewInfoTable[2].Caption, QString("D.V"));
    QCOMPARE(ViewInfoTable[2].FileType, FileType::Vector);
  }

  // ---- Full tables ----

  // The largest project the project dialog allows: a grid, ten vector and ten scalar files.
  // A window opens on every one of them.
  void fullProjectShowsEveryFile() {
    MessageRecorder messages;
    RecordingHost host;
    countNewWindow();
    // An empty text means that the window may open; otherwise the text is the reason for the
    // refusal.
    QCOMPARE(CanOpenWindow(write("G.GRD", "0 0 0 0\n0 0\n"), FileType::Grid, true), QString());
    const int gridWindow = FindViewSlot(dir_.filePath("G.GRD"));
    QCOMPARE(gridWindow, 1);
    // No data reader runs for a grid window, so the test takes the entry and names it itself.
    ViewInfoTable[gridWindow].Caption = QStringLiteral("G.GRD");
    for (int k = 1; k <= kProjectFileCount; ++k) {
      QCOMPARE(openVector(write(QStringLiteral("V%1.V").arg(k), "0 0 0 0\n1 1\n")),
               OpenResult::Opened);
      QCOMPARE(openScalar(write(QStringLiteral("S%1.P").arg(k), "0 0 0 0\n1\n")),
               OpenResult::Opened);
    }
    QVERIFY(messages.empty());
    QCOMPARE(info_number_max, 21);
    // The grid holds entry 1, and vector and scalar files follow in turn, so the k-th scalar file
    // gets entry 2k + 1. The tenth ends at 21, which fills the table of file names exactly.
    QCOMPARE(ViewInfoTable[21].Caption, QStringLiteral("S10.P"));
    QCOMPARE(OpenedFile[21].Name, QStringLiteral("S10.P"));
  }

  void fullTablesRefuseReader_data() {
    QTest::addColumn<int>("windows");
    QTest::addColumn<bool>("isVector");
    QTest::addColumn<QString>("refusal");
    // With 100 windows the file names and the vector slots are used up too, and with 21 windows
    // the scalar slots are. The expected texts thus also fix the order of the checks: windows
    // first, then file names, then slots.
    QTest::newRow("101st window") << 100 << true << QString::fromUtf8(kTooManyWindowsText);
    QTest::newRow("22nd file name") << 21 << false << QString::fromUtf8(kTooManyFileNamesText);
    QTest::newRow("11th vector name") << 10 << true << QString::fromUtf8(kTooManyVectorFilesText);
    QTest::newRow("11th scalar name") << 10 << false << QString::fromUtf8(kTooManyScalarFilesText);
  }
  void fullTablesRefuseReader() {
    QFETCH(int, windows);
    QFETCH(bool, isVector);
    QFETCH(QString, refusal);
    {
      // This recorder lives only inside the block, so messages from filling the tables do not mix
      // with the one checked below.
      MessageRecorder quiet;
      for (int w = 1; w <= windows; ++w) {
        // Up to ten names of the kind, then grid-window names, then repeats.
        const int k = (w - 1) % kOpenedFileCount + 1;
        // The number k runs from 1 to 21 and starts again: window 11 gets a grid name, and window
        // 22 has k = 1 and opens the first file once more, using no new name.
        if (k <= kDataSlotCount) {
          const QString name = QStringLiteral("F%1").arg(k) + (isVector ? ".V" : ".P");
          const QString path = write(name, isVector ? "0 0 0 0\n1 1\n" : "0 0 0 0\n1\n");
          QCOMPARE(isVector ? openVector(path) : openScalar(path), OpenResult::Opened);
        } else {
          countNewWindow();
          const int n = FindViewSlot(QStringLiteral("/c/G%1.GRD").arg(k));
          ViewInfoTable[n].Caption = QStringLiteral("G%1.GRD").arg(k);
        }
      }
    }
    const QString path =
        write(isVector ? "NEW.V" : "NEW.P", isVector ? "0 0 0 0\n5 5\n" : "0 0 0 0\n5\n");
    // Asking beforehand must give the same reason that the opener shows afterwards.
    QCOMPARE(CanOpenWindow(path, isVector ? FileType::Vector : FileType::Scalar), refusal);

    const int activeBefore = current_active_window;
    const int slotBefore = data_slot;
    const int countBefore = isVector ? vector_slot_count : scalar_slot_count;
    // This is the entry a further window would take, 11 after ten windows. The limit keeps the
    // index inside the table when no entry is left.
    const int entries = std::min(windows + 1, kViewInfoCount);
    const QString lastCaption = ViewInfoTable[entries].Caption;
    MessageRecorder messages;
    RecordingHost host;
    // A refused opening must leave no trace: one message, no call to the window side, and the
    // active window, slot, count and next entry as before.
    QCOMPARE(isVector ? openVector(path) : openScalar(path), OpenResult::Refused);
    QCOMPARE(messages.texts(), QStringList{refusal});
    QVERIFY(host.calls.isEmpty());
    QCOMPARE(current_active_window, activeBefore);
    QCOMPARE(data_slot, slotBefore);
    QCOMPARE(isVector ? vector_slot_count : scalar_slot_count, countBefore);
    QCOMPARE(ViewInfoTable[entries].Caption, lastCaption);
    // A name left behind here would use up one of the places for file names without any window
    // showing it.
    for (const OpenedFileEntry &e : OpenedFile) QVERIFY(e.Name != (isVector ? "NEW.V" : "NEW.P"));
  }

  // ---- Plain re-reads (follow mode) ----

  void rereadKeepsValuesWhereFileHasNone() {
    // The slot is filled directly, with no window or name attached, because a re-read works on the
    // values alone and does not clear them first.
    ScalarSlot &slot = ScalarData[3];
    slot.S[1][1] = slot.S[1][2] = 7;
    QVERIFY(ReadScalarValues(write("R.P", "0 0 0 1\n2\n"), slot));
    QCOMPARE(slot.S[1][1], 2.0);
    QCOMPARE(slot.S[1][2], 0.0);  // cut short: reads as 0
    slot.S[1][3] = 7;
    // A bad token stops the read where it stands: the 4 is stored, and the old 7 at the third node
    // stays. Text that merely ends writes zeros over the old values instead.
    QVERIFY(!ReadScalarValues(write("R.P", "0 0 0 2\n4\nbad\n"), slot));
    QCOMPARE(slot.S[1][1], 4.0);
    QCOMPARE(slot.S[1][3], 7.0);
    VectorSlot &vectors = VectorData[2];
    QVERIFY(!ReadVectorValues(dir_.filePath("NONE.V"), vectors));
  }

  // How the text of a file ended, which tells a file the solver is still writing. The values
  // are read as always: a missing value is 0, a cut number counts as it stands.
  void textEnd_data() {
    QTest::addColumn<bool>("vector");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("end");      // TextEnd
    QTest::addColumn<double>("last");  // the value stored for the last node's last column
    const int whole = int(TextEnd::Whole), cut = int(TextEnd::CutNumber),
              shortText = int(TextEnd::Short);
    QTest::newRow("line end after the last value")
        << false << QByteArray("0 0 0 1\n1.5\n6.38273E-01\n") << true << whole << 0.638273;
    // Only the columns that are needed count. The blank proves the 2 complete, so the cut word
    // after it does not matter.
    QTest::newRow("blank after the last value, more columns cut")
        << true << QByteArray("0 0 0 0\n1 2 fl") << true << whole << 2.0;
    QTest::newRow("end mark after the last value")
        << false << QByteArray("0 0 0 0\n2.5\x1a") << true << whole << 2.5;
    // The text stops right behind a digit, so the number may be unfinished. Here 6.38273E-01 lost
    // its exponent and reads ten times too large, yet the read succeeds; only the end state gives
    // a hint.
    QTest::newRow("last number cut")
        << false << QByteArray("0 0 0 1\n1.5\n6.38273") << true << cut << 6.38273;
    // A cut can also leave an invalid number. The read then fails, but the end state still says
    // that the number was cut.
    QTest::newRow("last number cut in its exponent")
        << false << QByteArray("0 0 0 1\n1.5\n6.38273E-") << false << cut << 0.0;
    QTest::newRow("half the node lines")
        << false << QByteArray("0 1 0 1\n1\n2\n") << true << shortText << 0.0;
    QTest::newRow("blank lines where nodes should be")
        << false << QByteArray("0 0 0 1\n1\n  \n\n") << true << shortText << 0.0;
    QTest::newRow("second column missing")
        << true << QByteArray("0 0 0 0\n1.5 ") << true << shortText << 0.0;
    QTest::newRow("header alone") << false << QByteArray("0 0 0 0\n") << true << shortText << 0.0;
    QTest::newRow("empty file") << false << QByteArray() << true << shortText << 0.0;
    // The failure comes from the content and not from a missing end, so the state is Whole. A
    // caller needs both the result and the state to judge a file.
    QTest::newRow("bad token inside")
        << false << QByteArray("0 0 0 1\nbad\n2\n") << false << whole << 0.0;
  }
  void textEnd() {
    QFETCH(bool, vector);
    QFETCH(QByteArray, text);
    QFETCH(bool, ok);
    QFETCH(int, end);
    QFETCH(double, last);
    const QString path = write(vector ? "E.V" : "E.P", text);
    TextEnd found = TextEnd::Whole;
    bool read = false;
    double value = -1;
    if (vector) {
      VectorSlot &slot = VectorData[4];
      // Rows share this slot, and a failed read leaves the values it did not reach, so a number
      // from an earlier row could pass for a result.
      slot.Vy[1][1] = 0;
      read = ReadVectorValues(path, slot, &found);
      value = slot.Vy[1][1];
    } else {
      ScalarSlot &slot = ScalarData[4];
      // The last node's position changes with each header, so the whole slot is cleared and not
      // just one value.
      for (NodeRow &row : slot.S) row.fill(0.0);
      read = ReadScalarValues(path, slot, &found);
      // The header just read gives the last node: for 0 1 0 1 it is S[2][2].
      value = slot.S[file_i_last + 1][file_j_last + 1];
    }
    QCOMPARE(read, ok);
    QCOMPARE(int(found), end);
    QCOMPARE(value, last);
  }
};

// The readers need no windows, so the test runs with a plain core application and no display.
QTEST_GUILESS_MAIN(TestReaders)
#include "test_readers.moc"
