// Whole redraws of every plot kind at 100 % and 800 %, on the cylinder sample and on the
// synthetic 150 × 150 O-grid, against a table of picture fingerprints: any change to how a
// picture comes about (its memory, the line and fill routines, the order of drawing) must leave
// every pixel as it was. After a change that is meant to alter the pictures, write the table
// anew with NAMI_WRITE_FINGERPRINTS=1 and look at the pictures before committing it.
#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

#include "main_window_fixture.h"
#include "platform/messages.h"
#include "samples/ogrid_sample.h"
#include "samples/plot_walk.h"

namespace {

const QString kTablePath = QStringLiteral(NAMI_TEST_DIR "/fixtures/redraw_fingerprints.tsv");

// key -> "WIDTHxHEIGHT<TAB>fingerprint"
QMap<QString, QString> readTable() {
  QMap<QString, QString> table;
  QFile file(kTablePath);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return table;
  QTextStream in(&file);
  while (!in.atEnd()) {
    const QString line = in.readLine();
    const qsizetype tab = line.indexOf('\t');
    if (tab > 0) table.insert(line.left(tab), line.mid(tab + 1));
  }
  return table;
}

}  // namespace

class TestRedrawFingerprints : public QObject {
  Q_OBJECT

  TNami_Main_Form *main_ = nullptr;
  QTemporaryDir work_;
  QMap<QString, QString> expected_;
  QMap<QString, QString> drawn_;
  MessageRecorder messages_;

 private slots:
  void initTestCase() {
    QVERIFY(work_.isValid());
    QVERIFY(ogrid_sample::Write(work_.path(), QStringLiteral("OGRID150"), 150));
    expected_ = readTable();
    main_ = ShowMainWindow();
    QVERIFY(main_);
  }

  void cleanupTestCase() {
    CloseMainWindow(main_);
    if (qEnvironmentVariableIntValue("NAMI_WRITE_FINGERPRINTS") == 1) {
      QFile file(kTablePath);
      QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
      QTextStream out(&file);
      for (auto it = drawn_.cbegin(); it != drawn_.cend(); ++it)
        out << it.key() << '\t' << it.value() << '\n';
    }
  }

  void everyPlotKind_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("magni");
    for (const char *name : {"cylinder", "ogrid150"})
      for (int magni : {100, 800})
        QTest::addRow("%s at %d %%", name, magni) << QString::fromLatin1(name) << magni;
  }

  void everyPlotKind() {
    QFETCH(QString, name);
    QFETCH(int, magni);
    const QString cylinder = QStringLiteral(NAMI_SOURCE_DIR "/samples/cylinder/CYLINDER");
    const QString ogrid = work_.path() + "/OGRID150";
    const QString base = name == "cylinder" ? cylinder : ogrid;
    const plot_walk::Case c{name, base + ".GRD", base + ".V", base + ".P"};

    QStringList differing;
    int views = 0;
    plot_walk::walk(c, magni, [&](const QString &key) {
      RedrawActive();
      const QImage &picture = ActivePlotWindow()->Image1->picture();
      const QString row = QStringLiteral("%1x%2\t%3")
                              .arg(picture.width())
                              .arg(picture.height())
                              .arg(QString::fromLatin1(plot_walk::pictureFingerprint(picture)));
      drawn_.insert(key, row);
      ++views;
      if (expected_.value(key) != row) differing << key + ": " + row;
    });
    QCOMPARE(views, 10);
    QVERIFY2(messages_.empty(), qPrintable(messages_.texts().join('\n')));
    if (qEnvironmentVariableIntValue("NAMI_WRITE_FINGERPRINTS") == 1) return;
    QVERIFY2(differing.isEmpty(),
             qPrintable("pictures differ from the table:\n" + differing.join('\n')));
  }
};

QTEST_MAIN(TestRedrawFingerprints)
#include "test_redraw_fingerprints.moc"
