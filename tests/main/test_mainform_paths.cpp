// The remembered folders: read and written as five registry values, and checked at start.
#include <QtTest>

#include "data/tables.h"
#include "main/registry_paths.h"
#include "platform/settings.h"

namespace {
// Holds addresses, so the tests can set, clear and compare the global paths by index. The order
// must match kRegistryPathNames: entry k here and name k there stand for the same folder.
QString *const kPaths[5] = {&Path_Project_Load, &Path_Project_Save, &Path_Images,
                            &Path_Sequential_Load, &Path_Sequential_Save};

// Stores a null string under each of the five names; the names themselves are not removed.
void clearStore() {
  for (const char *name : kRegistryPathNames) registry::WriteString(QString::fromLatin1(name), {});
}
}  // namespace

class TestMainformPaths : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  // Ends with a slash, and startUpCheck compares whole strings, so a replaced path must carry that
  // slash too.
  QString programDir_;

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    programDir_ = dir_.filePath("program") + "/";
    QDir().mkpath(programDir_);
  }

  void valueNames() {
    const QStringList names = {"Path_Project_Load", "Path_Project_Save", "Path_Images",
                               "Path_Sequential_Load", "Path_Sequential_Save"};
    // Literal names pin both spelling and order; a renamed value would no longer find the folders
    // stored under the old name.
    for (int k = 0; k < 5; ++k) QCOMPARE(QString::fromLatin1(kRegistryPathNames[k]), names[k]);
  }

  void writeThenReadAllFive() {
    // Each path gets its own text, so two swapped entries would show up as a mismatch.
    for (int k = 0; k < 5; ++k) *kPaths[k] = QStringLiteral("/folder/%1/").arg(k);
    WriteRegistryPaths();
    // Without this the comparison below would pass on the values still in memory, even if nothing
    // was read.
    for (QString *p : kPaths) p->clear();
    ReadRegistryPaths();
    for (int k = 0; k < 5; ++k) QCOMPARE(*kPaths[k], QStringLiteral("/folder/%1/").arg(k));
    // Reads the store directly by name: index 2 is Path_Images, hence "/folder/2/".
    QCOMPARE(registry::ReadString("Path_Images"), QStringLiteral("/folder/2/"));
  }

  // Each remembered folder that cannot be made the current folder becomes the program's
  // folder, and the values are written back; usable ones are kept.
  void startUpCheck_data() {
    QTest::addColumn<QStringList>("stored");    // "" empty, "ok" an existing folder, else missing
    QTest::addColumn<QStringList>("expected");  // "prog" the program folder, "ok" kept
    QTest::newRow("first start: nothing stored")
        << QStringList{"", "", "", "", ""} << QStringList{"prog", "prog", "prog", "prog", "prog"};
    QTest::newRow("all usable") << QStringList{"ok", "ok", "ok", "ok", "ok"}
                                << QStringList{"ok", "ok", "ok", "ok", "ok"};
    QTest::newRow("one folder gone") << QStringList{"ok", "gone", "ok", "ok", "ok"}
                                     << QStringList{"ok", "prog", "ok", "ok", "ok"};
    QTest::newRow("a file is no folder") << QStringList{"ok", "ok", "ok", "file", "ok"}
                                         << QStringList{"ok", "ok", "ok", "prog", "ok"};
  }
  // Runs once per row in the same temporary folder; mkpath succeeds on an existing folder and the
  // file is simply reopened.
  void startUpCheck() {
    QFETCH(QStringList, stored);
    QFETCH(QStringList, expected);
    const QString ok = dir_.filePath("usable");
    QDir().mkpath(ok);
    const QString file = dir_.filePath("plainfile");
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    clearStore();
    for (int k = 0; k < 5; ++k) {
      const QString s = stored[k];
      // The "gone" folder is never created, so that path is well formed but leads nowhere.
      registry::WriteString(QString::fromLatin1(kRegistryPathNames[k]),
                            s.isEmpty()   ? QString()
                            : s == "ok"   ? ok
                            : s == "file" ? file
                                          : dir_.filePath("gone"));
    }
    for (QString *p : kPaths) p->clear();
    ReadRegistryPaths();
    const int replaced = CheckRegistryPaths(programDir_);
    // The return value counts replacements: 5 for the first start, 1 for "one folder gone", 0 for
    // "all usable".
    QCOMPARE(replaced, int(expected.count("prog")));
    for (int k = 0; k < 5; ++k) {
      const QString want = expected[k] == "prog" ? programDir_ : ok;
      // Memory and store must agree; a kept folder stays exactly as stored, without an added
      // slash.
      QCOMPARE(*kPaths[k], want);
      QCOMPARE(registry::ReadString(QString::fromLatin1(kRegistryPathNames[k])), want);
    }
    // The last folder checked is the current one.
    QCOMPARE(QDir(QDir::currentPath()).canonicalPath(), QDir(*kPaths[4]).canonicalPath());
  }
};

QTEST_GUILESS_MAIN(TestMainformPaths)
#include "test_mainform_paths.moc"
