// The whole GRA file: the worked example byte for byte, which writers a window's settings
// call and in which order, and the file itself (written whole or not at all).
#include <sys/stat.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "common/safe_file.h"
#include "file_size_limit.h"
#include "gra/gra_fixture.h"
#include "view/gra_export.h"
#include "view/gra_writers.h"

using namespace gra_fixture;

namespace {

QByteArray readAll(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

QByteArray exported() {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  WriteGra(buffer);
  return buffer.data();
}

// A 3 × 3 grid with a positive, varying scalar field and non-zero vectors everywhere, so
// every writer has something to write.
void setUpEveryKind() {
  SetUpGrid({0, 0.5, 1}, {0, 0.5, 1});
  SetScalar({{1, 2, 3}, {2, 3, 4}, {3, 4, 6}});
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) {
      VectorData[1].Vx[i][j] = i;
      VectorData[1].Vy[i][j] = j;
    }
  ActiveView().line_num = 3;
  ActiveView().Color = true;
  ActiveView().SB_divided = 10;
}

using Writer = std::function<void(GraStream &, GraValues &, const ViewInfo &)>;

Writer writerNamed(const QString &name) {
  if (name == "Grid") return [](GraStream &g, GraValues &v, const ViewInfo &) { GraGrid(g, v); };
  if (name == "Outline")
    return [](GraStream &g, GraValues &v, const ViewInfo &) { GraOutline(g, v); };
  if (name == "Vectors") return GraVectors;
  if (name == "Contours") return GraContours;
  if (name == "Fill") return GraFill;
  if (name == "KEpsilon") return GraKEpsilon;
  if (name == "Row") return GraRow;
  if (name == "Column") return GraColumn;
  if (name == "Detail") return GraDetail;
  return {};
}

}  // namespace

class TestGraExport : public QObject {
  Q_OBJECT

 private slots:
  void workedExample();
  void writerOrder_data();
  void writerOrder();
  void plotKeepsItsProportions_data();
  void plotKeepsItsProportions();
  void fileWritten();
  void failedExportLeavesNoFile_data();
  void failedExportLeavesNoFile();
  void failedExportKeepsExistingFile();
  void fileThatCannotBeCreated();
  void writeCutShortKeepsExistingFile_data();
  void writeCutShortKeepsExistingFile();
  void targetThatIsNoFileIsRefused();
};

void TestGraExport::workedExample() {
  // A grid window on 2 × 2 nodes of the unit square in a 500 × 500 picture.
  SetUpGrid({0, 1}, {0, 1});
  const QByteArray expected = readAll(QStringLiteral(NAMI_TEST_DIR "/gra/worked_example.gra"));
  QVERIFY(!expected.isEmpty());
  const QByteArray actual = exported();
  COMPARE_LINES(Lines(actual), Lines(expected));
  QCOMPARE(actual, expected);
}

void TestGraExport::writerOrder_data() {
  QTest::addColumn<int>("fileType");
  QTest::addColumn<int>("viewType");
  QTest::addColumn<bool>("contourOverlap");
  QTest::addColumn<bool>("vectorOverlap");
  QTest::addColumn<bool>("showGrid");
  QTest::addColumn<QStringList>("writers");
  QTest::addColumn<QList<double>>("growth");  // of the page box, by the colour bars
  const QList<double> none, bar{1.2}, twoBars{1.2, 1.2};
  const int grid = int(FileType::Grid), vector = int(FileType::Vector),
            scalar = int(FileType::Scalar);
  const int contour = int(ScalarViewType::Contour), fill = int(ScalarViewType::Fill);
  QTest::newRow("grid") << grid << contour << false << false << false
                        << QStringList{"Grid", "Outline"} << none;
  QTest::newRow("vectors with the grid") << vector << contour << false << false << true
                                         << QStringList{"Vectors", "Grid", "Outline"} << none;
  QTest::newRow("contours") << scalar << contour << false << false << false
                            << QStringList{"Contours", "Outline"} << bar;
  QTest::newRow("contours over the fill") << scalar << contour << true << false << false
                                          << QStringList{"Fill", "Contours", "Outline"} << twoBars;
  QTest::newRow("contours over the fill, arrows and grid")
      << scalar << contour << true << true << true
      << QStringList{"Fill", "Contours", "Vectors", "Grid", "Outline"} << twoBars;
  QTest::newRow("fill") << scalar << fill << false << false << false
                        << QStringList{"Fill", "Outline"} << bar;
  QTest::newRow("fill under contours") << scalar << fill << true << false << false
                                       << QStringList{"Fill", "Contours", "Outline"} << twoBars;
  QTest::newRow("fill with arrows") << scalar << fill << false << true << false
                                    << QStringList{"Fill", "Vectors", "Outline"} << bar;
  QTest::newRow("K-e: no arrow overlay")
      << scalar << int(ScalarViewType::KEpsilon) << false << true << true
      << QStringList{"KEpsilon", "Grid", "Outline"} << none;
  QTest::newRow("Row") << scalar << int(ScalarViewType::Row) << false << false << false
                       << QStringList{"Row", "Outline"} << none;
  QTest::newRow("Column") << scalar << int(ScalarViewType::Column) << false << false << false
                          << QStringList{"Column", "Outline"} << none;
  QTest::newRow("Detail: neither grid nor outline")
      << scalar << int(ScalarViewType::Detail) << false << false << true << QStringList{"Detail"}
      << none;
}

void TestGraExport::writerOrder() {
  QFETCH(int, fileType);
  QFETCH(int, viewType);
  QFETCH(bool, contourOverlap);
  QFETCH(bool, vectorOverlap);
  QFETCH(bool, showGrid);
  QFETCH(QStringList, writers);
  QFETCH(QList<double>, growth);
  setUpEveryKind();
  ViewInfo &view = ActiveView();
  view.FileType = static_cast<FileType>(fileType);
  view.ScalarViewType = static_cast<ScalarViewType>(viewType);
  view.Cntr_Overlap = contourOverlap;
  view.Vector_Overlap = vectorOverlap;
  view.show_grid = showGrid;

  // The writers in the expected order, sharing one set of export values as the export does
  // (colour bars enlarge the box for what follows); the page box has room for the bars.
  GraValues values = ComputeGraValues(1.0, GraGrowth(growth.begin(), growth.end()));
  const QStringList expected = Written([&](GraStream &gra) {
    GraHeader(gra);
    for (const QString &name : writers) writerNamed(name)(gra, values, view);
    GraTrailer(gra);
  });
  COMPARE_LINES(Lines(exported()), expected);
}

// The page box is laid out from the plot area alone, whatever the colour bars add: a
// square range drawn true to scale comes out square, a range stretched by the ratio dialog
// stretched alike, and the bars below the plot stay on the A4 page.
void TestGraExport::plotKeepsItsProportions_data() {
  QTest::addColumn<int>("viewType");
  QTest::addColumn<bool>("contourOverlap");
  QTest::addColumn<bool>("colour");
  QTest::addColumn<double>("stretch");  // of y on the screen, by the ratio dialog
  QTest::addColumn<int>("side");        // width of the outline on the page
  const int contour = int(ScalarViewType::Contour), fill = int(ScalarViewType::Fill);
  QTest::newRow("contour lines") << contour << false << false << 1.0 << 18900;
  QTest::newRow("coloured contour lines") << contour << false << true << 1.0 << 18900;
  QTest::newRow("fill") << fill << false << false << 1.0 << 18900;
  QTest::newRow("coloured contour lines over the fill") << contour << true << true << 1.0 << 18562;
  QTest::newRow("fill, stretched twice in y") << fill << false << false << 2.0 << 11138;
}

void TestGraExport::plotKeepsItsProportions() {
  QFETCH(int, viewType);
  QFETCH(bool, contourOverlap);
  QFETCH(bool, colour);
  QFETCH(double, stretch);
  QFETCH(int, side);
  setUpEveryKind();
  map_scale_y *= stretch;
  ViewInfo &view = ActiveView();
  view.FileType = FileType::Scalar;
  view.ScalarViewType = static_cast<ScalarViewType>(viewType);
  view.Cntr_Overlap = contourOverlap;
  view.Color = colour;
  const QStringList lines = Lines(exported());

  // The outline is the last block: along j = 1 (the bottom), then i = 3 (the right side).
  const int outline = lines.lastIndexOf("A,5,0,48,0,0,1000");
  QVERIFY(outline > 0);
  const auto point = [&](int k) {
    const QStringList n = lines[outline + k].split(',');
    return QPoint(n[2].toInt(), n[3].toInt());
  };
  const QPoint lowerLeft = point(2), lowerRight = point(4), upperRight = point(7);
  QCOMPARE(lowerRight.x() - lowerLeft.x(), side);
  QCOMPARE(lowerRight.y(), lowerLeft.y());
  QVERIFY(qAbs(lowerRight.y() - upperRight.y() - side * stretch) <= 1);  // rounding apart

  // Nothing below the page's foot: every row of a drawing command inside 0 .. 29700. (The
  // bar's last cell reaches past the right margin when there are few cells, as on the screen.)
  for (const QString &line : lines) {
    if (!QRegularExpression("^[MTLBD],").match(line).hasMatch()) continue;
    const QStringList n = line.split(',');
    const int first = line.startsWith('D') ? 4 : 2;
    const int last = line.startsWith('B') ? 5 : int(n.size()) - 1;
    for (int k = first + 1; k <= last; k += 2) {
      const int y = n[k].toInt();
      QVERIFY2(y >= 0 && y <= 29700, qPrintable(line));
    }
  }
}

void TestGraExport::fileWritten() {
  QTemporaryDir dir;
  const QString path = dir.filePath("plot.gra");
  SetUpGrid({0, 1}, {0, 1});
  QString error = "stale";
  QVERIFY(ExportGraToFile(path, &error));
  QCOMPARE(error, QString());
  QCOMPARE(readAll(path), readAll(QStringLiteral(NAMI_TEST_DIR "/gra/worked_example.gra")));
}

void TestGraExport::failedExportLeavesNoFile_data() {
  QTest::addColumn<int>("fileType");
  QTest::addColumn<int>("viewType");
  QTest::addColumn<double>("value");  // every node's scalar and vector component
  QTest::addColumn<bool>("flat");     // all nodes on one horizontal line
  QTest::addColumn<QString>("reason");
  const int scalar = int(FileType::Scalar);
  QTest::newRow("range without extent")
      << int(FileType::Grid) << 0 << 1.0 << true << "表示範囲の幅または高さが0です。";
  QTest::newRow("all vectors zero")
      << int(FileType::Vector) << 0 << 0.0 << false << "ベクトルの大きさがすべて0です。";
  QTest::newRow("K-e, Smax 0") << scalar << int(ScalarViewType::KEpsilon) << 0.0 << false
                               << "スカラーの最大値が0です。";
  QTest::newRow("fill, Smax = Smin") << scalar << int(ScalarViewType::Fill) << 2.0 << false
                                     << "スカラーの最大値と最小値が等しいです。";
  QTest::newRow("constant Detail line") << scalar << int(ScalarViewType::Detail) << 2.0 << false
                                        << "縦軸の最大値と最小値が等しいです。";
}

void TestGraExport::failedExportLeavesNoFile() {
  QFETCH(int, fileType);
  QFETCH(int, viewType);
  QFETCH(double, value);
  QFETCH(bool, flat);
  QFETCH(QString, reason);
  SetUpGrid({0, 1}, flat ? std::vector<double>{0, 0} : std::vector<double>{0, 1});
  SetScalar({{value, value}, {value, value}});
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 2; ++j) VectorData[1].Vx[i][j] = VectorData[1].Vy[i][j] = value;
  ActiveView().FileType = static_cast<FileType>(fileType);
  ActiveView().ScalarViewType = static_cast<ScalarViewType>(viewType);
  ActiveView().Auto_Scale = true;

  QTemporaryDir dir;
  const QString path = dir.filePath("plot.gra");
  QString error;
  QVERIFY(!ExportGraToFile(path, &error));
  QVERIFY2(error.contains(reason), qPrintable(error));
  QVERIFY(!QFile::exists(path));
  QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestGraExport::failedExportKeepsExistingFile() {
  QTemporaryDir dir;
  const QString path = dir.filePath("plot.gra");
  {
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("earlier export\r\n");
  }
  SetUpGrid({0, 1}, {0, 1});
  ActiveView().FileType = FileType::Vector;  // every vector zero
  QString error;
  QVERIFY(!ExportGraToFile(path, &error));
  QCOMPARE(readAll(path), QByteArray("earlier export\r\n"));
}

void TestGraExport::fileThatCannotBeCreated() {
  QTemporaryDir dir;
  const QString path = dir.filePath("no such folder/plot.gra");
  SetUpGrid({0, 1}, {0, 1});
  QString error;
  QVERIFY(!ExportGraToFile(path, &error));
  QVERIFY2(error.startsWith(QStringLiteral("GRAファイル「%1」を作成できません。").arg(path)),
           qPrintable(error));
}

// A small file (the worked example is under 500 bytes) that the disk cannot take whole: the
// failure shows only when the file is complete, and the old file must still be there.
void TestGraExport::writeCutShortKeepsExistingFile_data() {
  QTest::addColumn<int>("limit");
  QTest::newRow("nothing fits") << 0;
  QTest::newRow("cut after 100 bytes") << 100;
}

void TestGraExport::writeCutShortKeepsExistingFile() {
  QFETCH(int, limit);
  QTemporaryDir dir;
  const QString path = dir.filePath("plot.gra");
  QVERIFY(PutFileBytes(path, "earlier export\r\n"));
  SetUpGrid({0, 1}, {0, 1});
  QString error;
  bool written = true;
  {
    FileSizeLimit full(rlim_t(limit) + 0);
    written = ExportGraToFile(path, &error);
  }
  QVERIFY(!written);
  QCOMPARE(
      error,
      QStringLiteral("GRAファイル「%1」に書き込めません。\n%2").arg(path, FileTooLargeReason()));
  QCOMPARE(FileBytes(path), QByteArray("earlier export\r\n"));
  QCOMPARE(FolderEntries(dir.path()), QStringList{"plot.gra"});
}

void TestGraExport::targetThatIsNoFileIsRefused() {
  QTemporaryDir dir;
  const QString path = dir.filePath("plot.gra");
  QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
  SetUpGrid({0, 1}, {0, 1});
  QString error;
  QVERIFY(!ExportGraToFile(path, &error));
  QCOMPARE(error, QStringLiteral("GRAファイル「%1」を作成できません。\n%2")
                      .arg(path, QString::fromUtf8(kNotRegularFileReason)));
  QVERIFY(QFileInfo(path).exists() && !QFileInfo(path).isFile());
  QCOMPARE(FolderEntries(dir.path()), QStringList{"plot.gra"});
}

QTEST_GUILESS_MAIN(TestGraExport)
#include "test_gra_export.moc"
