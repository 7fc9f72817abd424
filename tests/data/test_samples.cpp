// The bundled sample calculation: every file reads without a warning, the cylinder grid is a
// closed O-type grid, the values are what the flow they describe gives, and the committed
// files are exactly what the generator writes.
#include <QtTest>
#include <memory>

#include "data/readers.h"
#include "data/tables.h"
#include "platform/messages.h"
#include "table_reset.h"

namespace {
const QString kSamples = QStringLiteral(NAMI_SOURCE_DIR "/samples");

QStringList sampleFiles() {
  QStringList files;
  for (const QString &sub : {QStringLiteral("cylinder"), QStringLiteral("series")}) {
    const QDir dir(kSamples + "/" + sub);
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name)) files << sub + "/" + name;
  }
  return files;
}
}  // namespace

class TestSamples : public QObject {
  Q_OBJECT
 private slots:
  void init() { ResetAllTables(); }

  void readsWithoutWarning_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QList<int>>("header");
    const QList<int> cylinder{0, 120, 0, 60}, series{0, 40, 0, 30};
    QTest::newRow("cylinder grid") << "cylinder/CYLINDER.GRD"
                                   << "" << cylinder;
    QTest::newRow("cylinder velocity") << "cylinder/CYLINDER.V"
                                       << "cylinder/CYLINDER.GRD" << cylinder;
    QTest::newRow("pressure coefficient") << "cylinder/CYLINDER.P"
                                          << "cylinder/CYLINDER.GRD" << cylinder;
    QTest::newRow("k") << "cylinder/CYLINDER.K"
                       << "cylinder/CYLINDER.GRD" << cylinder;
    QTest::newRow("epsilon") << "cylinder/CYLINDER.E"
                             << "cylinder/CYLINDER.GRD" << cylinder;
    QTest::newRow("vortex grid") << "series/VORTEX.GRD"
                                 << "" << series;
    for (int k = 1; k <= 12; ++k) {
      const QString name = QStringLiteral("series/VORTEX%1.V").arg(k, 2, 10, QLatin1Char('0'));
      QTest::newRow(qPrintable(name)) << name << "series/VORTEX.GRD" << series;
    }
  }
  void readsWithoutWarning() {
    QFETCH(QString, file);
    QFETCH(QString, grid);
    QFETCH(QList<int>, header);
    MessageRecorder messages;
    const QString path = kSamples + "/" + file;
    QVERIFY2(QFile::exists(path), qPrintable(path));
    if (grid.isEmpty()) {
      QVERIFY(ReadGridFile(path));
    } else {
      QVERIFY(ReadGridFile(kSamples + "/" + grid));
      info_number_max += 1;
      const OpenResult result = file.endsWith(".V") ? ReadVectorFile(path) : ReadScalarFile(path);
      QCOMPARE(result, OpenResult::Opened);
    }
    QCOMPARE(messages.texts(), QStringList{});
    QCOMPARE(QList<int>({file_i_first, file_i_last, file_j_first, file_j_last}), header);
  }

  void cylinderGridIsClosed() {
    QVERIFY(ReadGridFile(kSamples + "/cylinder/CYLINDER.GRD"));
    for (int j = 1; j <= 61; ++j) {
      QCOMPARE(grid_x[121][j], grid_x[1][j]);
      QCOMPARE(grid_y[121][j], grid_y[1][j]);
    }
    // The radial lines on the x axis repeat y along j, but the seam closes the grid: no strip
    // is left out.
    QCOMPARE(grid_y[1][1], grid_y[1][2]);
    for (int k = 1; k <= kMaxNodes; ++k) {
      QVERIFY(!grid_i_closed[k]);
      QVERIFY(!grid_j_closed[k]);
    }
    QCOMPARE(QList<double>({x_min, x_max, y_min, y_max}), QList<double>({-20, 20, -20, 20}));
  }

  void cylinderFlowValues() {
    MessageRecorder messages;
    ReadGridFile(kSamples + "/cylinder/CYLINDER.GRD");
    info_number_max += 1;
    ReadScalarFile(kSamples + "/cylinder/CYLINDER.P");
    // Potential flow: Cp is 1 at the stagnation points and -3 at the shoulders of the cylinder.
    QCOMPARE(ScalarData[1].S[1][1], 1.0);    // theta = 0
    QCOMPARE(ScalarData[1].S[61][1], 1.0);   // theta = pi
    QCOMPARE(ScalarData[1].S[31][1], -3.0);  // theta = pi / 2
    QCOMPARE(ViewInfoTable[1].Scalar_max, 1.0);
    QCOMPARE(ViewInfoTable[1].Scalar_min, -3.0);
    info_number_max += 1;
    ReadVectorFile(kSamples + "/cylinder/CYLINDER.V");
    QCOMPARE(VectorData[1].Vx[1][1], 0.0);                // at rest at the stagnation point
    QVERIFY(qAbs(VectorData[1].Vx[1][61] - 1.0) < 0.01);  // free stream far out
    info_number_max += 1;
    ReadScalarFile(kSamples + "/cylinder/CYLINDER.K");
    info_number_max += 1;
    ReadScalarFile(kSamples + "/cylinder/CYLINDER.E");
    for (int i = 1; i <= 121; ++i)
      for (int j = 1; j <= 61; ++j) QVERIFY(ScalarData[2].S[i][j] > 0 && ScalarData[3].S[i][j] > 0);
    QVERIFY(messages.empty());
  }

  void projectListsTheCalculation() {
    QFile file(kSamples + "/cylinder/CYLINDER.NMI");
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    for (const char *line : {"Grid_File_Name=CYLINDER.GRD", "Vector_File_Number=1",
                             "Scalar_File_Number=3", "Vector_File_Name_1=CYLINDER.V",
                             "Scalar_File_Name_1=CYLINDER.P", "Scalar_File_Name_2=CYLINDER.K",
                             "Scalar_File_Name_3=CYLINDER.E", "Scalar_File_Name_10="}) {
      QVERIFY2(text.contains(QString::fromUtf8(line) + QStringLiteral("\r\n")), line);
    }
  }

  // The solver mode leaves a project whose velocity and pressure change from step to step.
  void solverModeRewritesResults() {
    QTemporaryDir out;
    auto runSolver = [&](const QString &steps) {
      QProcess solver;
      solver.start(QStringLiteral(NAMI_GENERATE_SAMPLES), {"--solver", out.path(), steps, "0"});
      return solver.waitForFinished(60000) && solver.exitCode() == 0;
    };
    QVERIFY(runSolver("1"));
    MessageRecorder messages;
    QVERIFY(ReadGridFile(out.filePath("CYLINDER.GRD")));
    // Slots are large; keep them off the stack.
    auto first = std::make_unique<ScalarSlot>(), last = std::make_unique<ScalarSlot>();
    auto velocity = std::make_unique<VectorSlot>();
    QVERIFY(ReadScalarValues(out.filePath("CYLINDER.P"), *first));
    QVERIFY(runSolver("3"));
    QVERIFY(ReadScalarValues(out.filePath("CYLINDER.P"), *last));
    QVERIFY(ReadVectorValues(out.filePath("CYLINDER.V"), *velocity));
    QVERIFY(first->S[31][1] != last->S[31][1]);
    QVERIFY(QFile::exists(out.filePath("SOLVER.NMI")));
    QVERIFY(messages.empty());
  }

  void committedFilesAreGeneratorOutput() {
    QTemporaryDir out;
    QProcess generator;
    generator.start(QStringLiteral(NAMI_GENERATE_SAMPLES), {out.path()});
    QVERIFY(generator.waitForFinished(60000));
    QCOMPARE(generator.exitCode(), 0);
    const QStringList committed = sampleFiles();
    QCOMPARE(committed.size(), 6 + 13);
    for (const QString &name : committed) {
      QFile a(kSamples + "/" + name), b(out.path() + "/" + name);
      QVERIFY(a.open(QIODevice::ReadOnly));
      QVERIFY2(b.open(QIODevice::ReadOnly), qPrintable(name));
      QVERIFY2(a.readAll() == b.readAll(), qPrintable(name));
    }
  }
};

QTEST_GUILESS_MAIN(TestSamples)
#include "test_samples.moc"
