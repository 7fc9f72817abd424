// Whole GRA files of every plot kind on four grids, byte for byte against reference files:
// the two sample calculations (the cylinder, 41 × 19, a closed O-grid; the duct, 41 × 25,
// starting at the origin), the 150 × 150 O-grid of the benchmarks and a small closed O-grid.
// The small grid's files are kept whole in tests/view/gra/files so that a difference shows as
// a line; the large grids' files run to megabytes and are kept as their size and SHA-256
// (files/digests.tsv).
//
// Also: every number of a command written as Qt writes it.
//
// NAMI_WRITE_GRA_FILES=DIR writes the files and the digest table of this build into DIR
// instead of comparing, for when the export is meant to change.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>
#include <cmath>
#include <cstdio>
#include <functional>

#include "data/host.h"
#include "data/readers.h"
#include "data/tables.h"
#include "data/viewinfo.h"
#include "gra/gra_fixture.h"
#include "plot/frame.h"
#include "samples/ogrid_sample.h"
#include "view/gra_export.h"

using namespace gra_fixture;

namespace {

const QString kFiles = QStringLiteral(NAMI_TEST_DIR "/gra/files");

// ---- grids -------------------------------------------------------------------------------

// Reads grid, velocity and scalar (files BASE.GRD, BASE.V, BASE.P) into slot 1 and sets up
// window 1 over the whole grid.
bool loadGrid(const QString &base) {
  ClearData();
  SetHost(nullptr);
  if (!ReadGridFile(base + ".GRD")) return false;
  if (!ReadVectorValues(base + ".V", VectorData[1])) return false;
  if (!ReadScalarValues(base + ".P", ScalarData[1])) return false;

  ResetViewInfo(1);
  ViewInfo &view = ViewInfoTable[1];
  view.Caption = QStringLiteral("FILES.DAT");
  view.x_start = cur_x_start;
  view.y_start = cur_y_start;
  view.x_end = cur_x_end;
  view.y_end = cur_y_end;
  view.XPos = (cur_x_start + cur_x_end) / 2;
  view.YPos = (cur_y_start + cur_y_end) / 2;
  view.Scalar_max = ArrayMax(ScalarData[1].S);
  view.Scalar_min = ArrayMin(ScalarData[1].S);
  current_active_window = 1;
  info_number_max = 1;
  data_slot = 1;
  vector_slot_count = 1;
  scalar_slot_count = 1;
  const int starts[] = {100, 30, 10, 1, 1, 1, 1, 5};
  for (int k = 0; k < 8; ++k) Host().setTrackBarPosition(static_cast<TrackBar>(k), starts[k]);
  return true;
}

// ---- plot kinds --------------------------------------------------------------------------

using Kind = std::function<void(ViewInfo &)>;

Kind contours(int levels, bool colour) {
  return [=](ViewInfo &v) {
    v.FileType = FileType::Scalar;
    v.ScalarViewType = ScalarViewType::Contour;
    v.line_num = levels;
    v.Color = colour;
  };
}

Kind profile(ScalarViewType type) {
  return [=](ViewInfo &v) {
    v.FileType = FileType::Scalar;
    v.ScalarViewType = type;
    v.Auto_Scale = true;
  };
}

const std::vector<std::pair<QString, Kind>> &kinds() {
  static const std::vector<std::pair<QString, Kind>> table = {
      {"grid", [](ViewInfo &v) { v.FileType = FileType::Grid; }},
      {"arrows", [](ViewInfo &v) { v.FileType = FileType::Vector; }},
      {"arrows-dot",
       [](ViewInfo &v) {
         v.FileType = FileType::Vector;
         v.grid_x_mode = v.grid_y_mode = false;
         v.x_dot_step = v.y_dot_step = 10;
         Host().setTrackBarPosition(TrackBar::XStep, 10);
         Host().setTrackBarPosition(TrackBar::YStep, 10);
       }},
      {"contour100", contours(100, false)},
      // The closed strip stays out of the file even when the screen shows it.
      {"contour20colour",
       [](ViewInfo &v) {
         contours(20, true)(v);
         closed_grid_show = true;
       }},
      // Part of the grid: the cells of the shown range only.
      {"contour100-part",
       [](ViewInfo &v) {
         contours(100, false)(v);
         cur_x_start = v.x_start = (2 * cur_x_start + cur_x_end) / 3;
         cur_y_start = v.y_start = (2 * cur_y_start + cur_y_end) / 3;
         cur_x_end = v.x_end = cur_x_end - 1;
       }},
      // Ends moved inside the data: levels reach only part of the field.
      {"contour-moved-scale",
       [](ViewInfo &v) {
         contours(30, false)(v);
         v.min_changed = v.max_changed = true;
         const double low = v.Scalar_min, high = v.Scalar_max;
         v.Scalar_min = low + 0.3 * (high - low);
         v.Scalar_max = low + 0.6 * (high - low);
       }},
      // Ends set the wrong way round: the levels fall with their number.
      {"contour-reversed-scale",
       [](ViewInfo &v) {
         contours(25, true)(v);
         v.min_changed = v.max_changed = true;
         std::swap(v.Scalar_min, v.Scalar_max);
       }},
      // Values in steps of a quarter of the range: the levels meet nodes and flat regions.
      {"contour-plateaus",
       [](ViewInfo &v) {
         contours(3, false)(v);
         NodeArray &S = ScalarData[1].S;
         const double low = v.Scalar_min, step = (v.Scalar_max - v.Scalar_min) / 4;
         for (int i = cur_x_start; i <= cur_x_end; ++i)
           for (int j = cur_y_start; j <= cur_y_end; ++j)
             S[i][j] = low + step * std::round((S[i][j] - low) / step);
       }},
      {"fill255",
       [](ViewInfo &v) {
         v.FileType = FileType::Scalar;
         v.ScalarViewType = ScalarViewType::Fill;
         v.SB_divided = 255;
         v.Color = true;
       }},
      {"fill-grey",
       [](ViewInfo &v) {
         v.FileType = FileType::Scalar;
         v.ScalarViewType = ScalarViewType::Fill;
         v.SB_divided = 40;
       }},
      {"overlays",
       [](ViewInfo &v) {
         contours(10, true)(v);
         v.Cntr_Overlap = v.Vector_Overlap = v.show_grid = true;
         v.SB_divided = 30;
       }},
      {"profile-ke", profile(ScalarViewType::KEpsilon)},
      {"profile-column", profile(ScalarViewType::Column)},
      {"profile-row", profile(ScalarViewType::Row)},
      {"profile-detail", profile(ScalarViewType::Detail)},
  };
  return table;
}

QByteArray readAll(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// "name<TAB>size<TAB>sha256" for every file of the table.
QMap<QString, QString> readDigests() {
  QMap<QString, QString> digests;
  for (const QByteArray &line : readAll(kFiles + "/digests.tsv").split('\n')) {
    const int tab = line.indexOf('\t');
    if (tab > 0) digests[QString::fromUtf8(line.left(tab))] = QString::fromUtf8(line.mid(tab + 1));
  }
  return digests;
}

QString digestOf(const QByteArray &bytes) {
  return QString::number(bytes.size()) + "\t" +
         QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

}  // namespace

class TestGraFiles : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void cleanupTestCase();
  void wholeFile_data();
  void wholeFile();
  void numbers_data();
  void numbers();

 private:
  QTemporaryDir dir_;
  QString writeTo_;  // NAMI_WRITE_GRA_FILES
  QStringList written_;
};

void TestGraFiles::initTestCase() {
  QVERIFY(dir_.isValid());
  QVERIFY(ogrid_sample::Write(dir_.path(), "OGRID150", 150));
  QVERIFY(ogrid_sample::Write(dir_.path(), "SMALL", 9));
  writeTo_ = qEnvironmentVariable("NAMI_WRITE_GRA_FILES");
}

void TestGraFiles::cleanupTestCase() {
  if (writeTo_.isEmpty()) return;
  QFile table(writeTo_ + "/digests.tsv");
  QVERIFY(table.open(QIODevice::WriteOnly));
  table.write((written_.join('\n') + '\n').toUtf8());
}

void TestGraFiles::wholeFile_data() {
  QTest::addColumn<QString>("grid");  // files GRID.GRD, .V, .P
  QTest::addColumn<int>("kind");      // index into kinds()
  const QString cylinder = QStringLiteral(NAMI_SOURCE_DIR "/samples/cylinder/CYLINDER");
  const QString duct = QStringLiteral(NAMI_SOURCE_DIR "/samples/duct/DUCT");
  const std::pair<QString, QString> grids[] = {{"small", dir_.filePath("SMALL")},
                                               {"cylinder", cylinder},
                                               {"duct", duct},
                                               {"ogrid150", dir_.filePath("OGRID150")}};
  for (const auto &[name, base] : grids)
    for (size_t k = 0; k < kinds().size(); ++k)
      QTest::newRow(qPrintable(name + "/" + kinds()[k].first)) << base << int(k);
}

void TestGraFiles::wholeFile() {
  QFETCH(QString, grid);
  QFETCH(int, kind);
  QVERIFY(loadGrid(grid));
  kinds()[size_t(kind)].second(ActiveView());
  // The frame of the screen redraw at 100 %: extents, picture and mapping, true to scale.
  QImage picture;
  ComputeFrame(picture);
  QBuffer buffer;
  QVERIFY(buffer.open(QIODevice::WriteOnly));
  WriteGra(buffer);
  const QByteArray actual = buffer.data();
  QVERIFY(actual.size() > 200);  // more than header, outline and trailer

  const QString row = QString::fromUtf8(QTest::currentDataTag());
  const bool small = row.startsWith("small/");
  const QString fileName = QString(row).replace('/', '-') + ".gra";
  if (!writeTo_.isEmpty()) {
    written_ << row + "\t" + digestOf(actual);
    if (small) {
      QFile file(writeTo_ + "/" + fileName);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(actual);
    }
    QSKIP("written, not compared");
  }
  if (small) {
    const QByteArray expected = readAll(kFiles + "/" + fileName);
    QVERIFY2(!expected.isEmpty(), qPrintable("no reference file " + fileName));
    COMPARE_LINES(Lines(actual), Lines(expected));
    QCOMPARE(actual, expected);
  }
  const QMap<QString, QString> digests = readDigests();
  QVERIFY2(digests.contains(row), qPrintable("no digest for " + row));
  QCOMPARE(digestOf(actual), digests[row]);
}

// Every number of a command as QByteArray::number writes it: the edges of each length, of
// the sign and of the 32-bit range, then random numbers of every length (fixed seed).
void TestGraFiles::numbers_data() {
  QTest::addColumn<QList<qint64>>("values");
  QList<qint64> edges{0, 1, -1, 2147483647, -2147483647 - 1LL, 2147483646, -2147483647};
  for (qint64 power = 10; power <= 1000000000; power *= 10)
    edges << power - 1 << power << power + 1 << -(power - 1) << -power << -(power + 1);
  QTest::newRow("edges") << edges;
  QRandomGenerator random(1217);
  for (int digits = 1; digits <= 10; ++digits) {
    QList<qint64> values;
    for (int k = 0; k < 500; ++k) {
      qint64 value = qint64(random.generate()) % 10;
      for (int d = 1; d < digits; ++d) value = value * 10 + qint64(random.generate() % 10);
      value = std::min<qint64>(value, 2147483647);
      values << (random.bounded(2) ? -value : value);
    }
    QTest::newRow(qPrintable(QStringLiteral("%1 digits").arg(digits))) << values;
  }
}

void TestGraFiles::numbers() {
  QFETCH(QList<qint64>, values);
  QBuffer buffer;
  QVERIFY(buffer.open(QIODevice::WriteOnly));
  GraStream gra(buffer);
  QByteArray expected;
  for (int k = 0; k + 1 < values.size(); k += 2) {
    gra.command('X', {values[k], values[k + 1]});
    gra.moveTo({values[k], values[k + 1]});
    expected +=
        "X,2," + QByteArray::number(values[k]) + "," + QByteArray::number(values[k + 1]) + "\r\n";
    expected +=
        "M,2," + QByteArray::number(values[k]) + "," + QByteArray::number(values[k + 1]) + "\r\n";
  }
  for (qint64 value : values) {  // a point's text, as contour lines write their ends
    const GraPointText point({value, -value / 2});
    gra.line(point, point);
    const QByteArray text = QByteArray::number(value) + "," + QByteArray::number(-value / 2);
    expected += "L,4," + text + "," + text + "\r\n";
  }
  gra.flush();
  COMPARE_LINES(Lines(buffer.data()), Lines(expected));
  QCOMPARE(buffer.data(), expected);
}

QTEST_GUILESS_MAIN(TestGraFiles)
#include "test_gra_files.moc"
