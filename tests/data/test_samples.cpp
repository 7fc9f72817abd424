// The bundled sample calculations: every file reads without a warning, the cylinder grid is a
// closed O-type grid, the duct grid starts at the origin, the values are what the flows they
// describe give, and the committed files are exactly what the generator writes.
#include <QtTest>
#include <memory>

#include "data/readers.h"
#include "data/tables.h"
#include "platform/messages.h"
#include "table_reset.h"

namespace {
const QString kSamples = QStringLiteral(NAMI_SOURCE_DIR "/samples");
const QStringList kCalculations{"cylinder", "duct", "series"};

QStringList sampleFiles() {
  QStringList files;
  for (const QString &sub : kCalculations) {
    const QDir dir(kSamples + "/" + sub);
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name)) files << sub + "/" + name;
  }
  return files;
}

// Reads a calculation's grid and opens a window on each of its files, in this order; the
// data slots are then numbered as the files are.
void openCalculation(const QString &base, const QStringList &files) {
  QVERIFY(ReadGridFile(kSamples + "/" + base + ".GRD"));
  for (const QString &suffix : files) {
    info_number_max += 1;
    const QString path = kSamples + "/" + base + suffix;
    const OpenResult result = suffix == ".V" ? ReadVectorFile(path) : ReadScalarFile(path);
    QCOMPARE(result, OpenResult::Opened);
  }
}

int runGenerator(const QStringList &arguments, const QString &folder, QByteArray *out = nullptr) {
  QProcess generator;
  generator.setWorkingDirectory(folder);
  generator.start(QStringLiteral(NAMI_GENERATE_SAMPLES), arguments);
  if (!generator.waitForFinished(60000)) return -1;
  if (out) *out = generator.readAllStandardOutput();
  return generator.exitCode();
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
    const QList<int> cylinder{0, 40, 0, 18}, duct{0, 40, 0, 24}, series{0, 40, 0, 30};
    QTest::newRow("cylinder grid") << "cylinder/CYLINDER.GRD"
                                   << "" << cylinder;
    QTest::newRow("duct grid") << "duct/DUCT.GRD"
                               << "" << duct;
    for (const char *suffix : {".V", ".P", ".K", ".E"}) {
      QTest::newRow(qPrintable(QStringLiteral("CYLINDER") + suffix))
          << QStringLiteral("cylinder/CYLINDER") + suffix << "cylinder/CYLINDER.GRD" << cylinder;
      QTest::newRow(qPrintable(QStringLiteral("DUCT") + suffix))
          << QStringLiteral("duct/DUCT") + suffix << "duct/DUCT.GRD" << duct;
    }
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
    for (int j = 1; j <= 19; ++j) {
      QCOMPARE(grid_x[41][j], grid_x[1][j]);
      QCOMPARE(grid_y[41][j], grid_y[1][j]);
    }
    // The seam is the radial line upstream, on the x axis: it repeats y along j, but closes
    // the grid, so no strip is left out.
    QCOMPARE(grid_y[1][1], 0.0);
    QCOMPARE(grid_y[1][1], grid_y[1][2]);
    QVERIFY(grid_x[1][19] < grid_x[1][1]);
    for (int k = 1; k <= kMaxNodes; ++k) {
      QVERIFY(!grid_i_closed[k]);
      QVERIFY(!grid_j_closed[k]);
    }
    // Three diameters out: the cylinder is a sixth of the picture's width.
    QCOMPARE(QList<double>({x_min, x_max, y_min, y_max}), QList<double>({-6, 6, -6, 6}));
  }

  // Slots: velocity 1; scalars 1 pressure, 2 k, 3 epsilon.
  void cylinderFlowValues() {
    MessageRecorder messages;
    openCalculation("cylinder/CYLINDER", {".P", ".V", ".K", ".E"});
    if (QTest::currentTestFailed()) return;
    const NodeArray &cp = ScalarData[1].S, &k = ScalarData[2].S, &eps = ScalarData[3].S;
    const NodeArray &u = VectorData[1].Vx, &v = VectorData[1].Vy;
    // The pressure coefficient is about 1 at the stagnation point, on the wall upstream, and
    // lowest on the flanks.
    cur_x_start = cur_y_start = 1;
    cur_x_end = 41;
    cur_y_end = 19;
    QVERIFY(qAbs(ArrayMax(cp) - 1.0) < 0.01);
    QCOMPARE(max_j, 1);
    QVERIFY(grid_x[max_i][max_j] < -0.99);
    ArrayMin(cp);
    QCOMPARE(min_j, 1);
    QVERIFY(qAbs(grid_x[min_i][min_j]) < 0.5);
    // The fluid sticks to the wall, the stream is 1 far upstream, and behind the cylinder,
    // on its axis, the flow turns back towards it.
    for (int i = 1; i <= 41; ++i) QVERIFY(u[i][1] == 0.0 && v[i][1] == 0.0);
    QVERIFY(qAbs(u[1][19] - 1.0) < 0.05);
    const int behind = 21;  // the radial line downstream
    QVERIFY(grid_x[behind][1] > 0.99 && qAbs(grid_y[behind][1]) < 1e-9);
    double slowest = 0;
    for (int j = 2; j <= 19; ++j)
      if (grid_x[behind][j] < 2.5) slowest = std::min(slowest, u[behind][j]);
    QVERIFY2(slowest < -0.2, qPrintable(QString::number(slowest)));
    QVERIFY(u[behind][19] > 0.5);
    // The wake lies downstream: k is highest behind the cylinder's flanks, in the shear
    // layers, and stays at the free-stream level upstream, off the thin layer at the wall.
    ArrayMax(k);
    QVERIFY(grid_x[max_i][max_j] > 0 && qAbs(grid_y[max_i][max_j]) > 0.5);
    for (int j = 5; j <= 19; ++j) QVERIFY(k[1][j] < 1e-3);  // off the wall layer
    for (int i = 1; i <= 41; ++i)
      for (int j = 1; j <= 19; ++j) QVERIFY(k[i][j] > 0 && eps[i][j] > 0);
    QVERIFY(messages.empty());
  }

  void ductFlowValues() {
    MessageRecorder messages;
    openCalculation("duct/DUCT", {".P", ".V", ".K", ".E"});
    if (QTest::currentTestFailed()) return;
    const NodeArray &p = ScalarData[1].S, &k = ScalarData[2].S, &eps = ScalarData[3].S;
    const NodeArray &u = VectorData[1].Vx;
    // The grid starts at the origin, runs along the channel in i and across it in j, and
    // its lines crowd towards both walls.
    QCOMPARE(grid_x[1][1], 0.0);
    QCOMPARE(grid_y[1][1], 0.0);
    QCOMPARE(QList<double>({x_min, x_max, y_min, y_max}), QList<double>({0, 8, 0, 3}));
    const double wallCell = grid_y[1][2] - grid_y[1][1], middleCell = grid_y[1][14] - grid_y[1][13];
    QVERIFY(wallCell < 0.5 * middleCell);
    QVERIFY(qAbs(grid_y[1][25] - grid_y[1][24] - wallCell) < 1e-6);
    // The bump: the floor rises to 1 at x = 2 and is flat again from x = 3.5.
    QCOMPARE(grid_x[11][1], 2.0);
    QCOMPARE(grid_y[11][1], 1.0);
    QCOMPARE(grid_y[21][1], 0.0);
    // Behind the bump the flow near the floor runs backwards; far downstream the profile
    // across the channel is full again: 0 at the walls, largest in the middle.
    double reverse = 0;
    for (int i = 13; i <= 28; ++i) reverse = std::min(reverse, u[i][2]);
    QVERIFY2(reverse < -0.1, qPrintable(QString::number(reverse)));
    for (int j = 2; j <= 24; ++j) QVERIFY(u[41][j] > 0);
    QCOMPARE(u[41][1], 0.0);
    QCOMPARE(u[41][25], 0.0);
    QVERIFY(u[41][13] > u[41][3] && u[41][13] > u[41][23]);
    // k is highest in the shear layer over the bubble, away from the walls; epsilon is
    // highest at a wall.
    cur_x_start = cur_y_start = 1;
    cur_x_end = 41;
    cur_y_end = 25;
    ArrayMax(k);
    QVERIFY(grid_x[max_i][max_j] > 2.5 && grid_x[max_i][max_j] < 6.5);
    QVERIFY(max_j > 3 && max_j < 23);
    ArrayMax(eps);
    QVERIFY(max_j == 1 || max_j == 25);
    // The pressure is positive everywhere (the profile views scale by its maximum) and
    // lowest over the crest.
    QVERIFY(ArrayMin(p) > 0);
    QVERIFY(qAbs(grid_x[min_i][min_j] - 2.0) < 0.3);
    QVERIFY(messages.empty());
  }

  // A node where either component is exactly 0 gets no arrow: only the walls may have one.
  void everyNodeOffTheWallsHasAnArrow_data() {
    QTest::addColumn<QString>("base");
    QTest::addColumn<int>("lastJ");
    QTest::newRow("cylinder") << "cylinder/CYLINDER" << 19;
    QTest::newRow("duct") << "duct/DUCT" << 24;  // the roof is a wall too
  }
  void everyNodeOffTheWallsHasAnArrow() {
    QFETCH(QString, base);
    QFETCH(int, lastJ);
    openCalculation(base, {".V"});
    if (QTest::currentTestFailed()) return;
    for (int i = cur_x_start; i <= cur_x_end; ++i)
      for (int j = 2; j <= lastJ; ++j)
        QVERIFY2(VectorData[1].Vx[i][j] != 0 && VectorData[1].Vy[i][j] != 0,
                 qPrintable(QStringLiteral("i=%1 j=%2").arg(i).arg(j)));
  }

  void projectListsTheCalculation_data() {
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("base");
    QTest::newRow("cylinder") << "cylinder/CYLINDER.NMI"
                              << "CYLINDER";
    QTest::newRow("duct") << "duct/DUCT.NMI"
                          << "DUCT";
  }
  void projectListsTheCalculation() {
    QFETCH(QString, project);
    QFETCH(QString, base);
    QFile file(kSamples + "/" + project);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    const QStringList lines{"Grid_File_Name=" + base + ".GRD",
                            "Vector_File_Number=1",
                            "Scalar_File_Number=3",
                            "Vector_File_Name_1=" + base + ".V",
                            "Scalar_File_Name_1=" + base + ".P",
                            "Scalar_File_Name_2=" + base + ".K",
                            "Scalar_File_Name_3=" + base + ".E",
                            "Scalar_File_Name_10="};
    for (const QString &line : lines) QVERIFY2(text.contains(line + "\r\n"), qPrintable(line));
  }

  // The solver mode leaves a project whose files change from step to step: the last of five
  // steps is not the first again.
  void solverModeRewritesResults() {
    QTemporaryDir one, five;
    QCOMPARE(runGenerator({"--solver", one.path(), "1", "0"}, one.path()), 0);
    QCOMPARE(runGenerator({"--solver", five.path(), "5", "0"}, five.path()), 0);
    MessageRecorder messages;
    QVERIFY(ReadGridFile(five.filePath("CYLINDER.GRD")));
    // Slots are large; keep them off the stack.
    auto first = std::make_unique<VectorSlot>(), last = std::make_unique<VectorSlot>();
    auto firstP = std::make_unique<ScalarSlot>(), lastP = std::make_unique<ScalarSlot>();
    QVERIFY(ReadVectorValues(one.filePath("CYLINDER.V"), *first));
    QVERIFY(ReadVectorValues(five.filePath("CYLINDER.V"), *last));
    QVERIFY(ReadScalarValues(one.filePath("CYLINDER.P"), *firstP));
    QVERIFY(ReadScalarValues(five.filePath("CYLINDER.P"), *lastP));
    double change = 0, pressureChange = 0;
    for (int i = 1; i <= 41; ++i)
      for (int j = 1; j <= 19; ++j) {
        change = std::max(
            change, std::hypot(last->Vx[i][j] - first->Vx[i][j], last->Vy[i][j] - first->Vy[i][j]));
        pressureChange = std::max(pressureChange, std::fabs(lastP->S[i][j] - firstP->S[i][j]));
      }
    QVERIFY2(change > 0.3, qPrintable(QString::number(change)));
    QVERIFY2(pressureChange > 0.1, qPrintable(QString::number(pressureChange)));
    QVERIFY(QFile::exists(five.filePath("SOLVER.NMI")));
    QVERIFY(messages.empty());
  }

  // --help prints the usage; an unknown option is refused; neither writes a sample folder.
  void optionsAreNotFolders_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<int>("status");
    QTest::newRow("--help") << "--help" << 0;
    QTest::newRow("unknown") << "--samples" << 2;
  }
  void optionsAreNotFolders() {
    QFETCH(QString, option);
    QFETCH(int, status);
    QTemporaryDir folder;
    QByteArray out;
    QCOMPARE(runGenerator({option}, folder.path(), &out), status);
    QCOMPARE(out.startsWith("usage: generate_samples"), status == 0);
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{});
  }

  void committedFilesAreGeneratorOutput() {
    QTemporaryDir out;
    QCOMPARE(runGenerator({out.path()}, out.path()), 0);
    const QStringList committed = sampleFiles();
    QCOMPARE(committed.size(), 6 + 6 + 13);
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
