// The INI module, the text decoder, the name-part helper, the settings store and the
// message layer.
#include "platform/inifile.h"
#include "platform/messages.h"
#include "platform/namepart.h"
#include "platform/settings.h"
#include "platform/textcodec.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestPlatformFiles : public QObject {
  Q_OBJECT
 private slots:
  void namePart_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("folder");
    QTest::newRow("unix") << "/a/b/RESULT.V" << "RESULT.V" << "/a/b/";
    QTest::newRow("windows") << "C:\\CALC\\RUN1\\GRID.DAT" << "GRID.DAT" << "C:\\CALC\\RUN1\\";
    QTest::newRow("mixed") << "/home/u\\x/P.K" << "P.K" << "/home/u\\x/";
    QTest::newRow("bare") << "NAME.E" << "NAME.E" << "";
    QTest::newRow("colon is ordinary") << "/data/a:b.V" << "a:b.V" << "/data/";
  }
  void namePart() {
    QFETCH(QString, path);
    QFETCH(QString, name);
    QFETCH(QString, folder);
    QCOMPARE(NamePart(path), name);
    QCOMPARE(FolderPart(path), folder);
  }

  void iniKeysMatchWithoutCaseAndKeepOrder() {
    IniFile ini;
    ini.parse(QStringLiteral("[FileType]\r\ngrid=*.GRD\r\n[FileNumber]\r\nVector=2\r\n"));
    QCOMPARE(ini.readString("filetype", "GRID"), QStringLiteral("*.GRD"));
    QCOMPARE(ini.readInt("FILENUMBER", "vector", -1), 2);
    QCOMPARE(ini.readInt("FileNumber", "Scalar", -1), -1);
    ini.writeString("FileNumber", "Scalar", "");
    ini.writeString("FILETYPE", "Grid", "*.DAT");
    QCOMPARE(QString::fromUtf8(ini.serialize()),
             QStringLiteral("[FileType]\r\ngrid=*.DAT\r\n\r\n[FileNumber]\r\nVector=2\r\nScalar=\r\n"));
  }

  void iniReadsShiftJis() {
    QTemporaryDir dir;
    const QString path = dir.filePath("p.NMI");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // "[FileName]\r\nGrid=C:\計算\G.DAT" in Shift-JIS
    file.write("[FileName]\r\nGrid=C:\\\x8c\x76\x8e\x5a\\G.DAT\r\n");
    file.close();
    IniFile ini;
    QVERIFY(ini.load(path));
    QCOMPARE(ini.readString("FileName", "Grid"), QStringLiteral("C:\\計算\\G.DAT"));
  }

  void iniSaveFailureKeepsOldFile() {
    QTemporaryDir dir;
    IniFile ini;
    ini.writeString("A", "k", "v");
    QString error;
    QVERIFY(!ini.save(dir.filePath("missing/folder/x.NMI"), &error));
    QVERIFY(!error.isEmpty());
    const QString path = dir.filePath("x.NMI");
    QVERIFY(ini.save(path));
    IniFile back;
    QVERIFY(back.load(path));
    QCOMPARE(back.readString("a", "K"), QStringLiteral("v"));
  }

  void utf8Detection() {
    QVERIFY(IsValidUtf8(QByteArray("plain ascii")));
    QVERIFY(IsValidUtf8(QStringLiteral("計算").toUtf8()));
    QVERIFY(!IsValidUtf8(QByteArray("\x8c\x76\x8e\x5a")));
  }

  void settingsRoundTrip() {
    QTemporaryDir dir;
    qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
    QVERIFY(!registry::KeyExists());
    QVERIFY(registry::WriteString("Path_Images", "/tmp/images"));
    QVERIFY(registry::KeyExists());
    QCOMPARE(registry::ReadString("Path_Images"), QStringLiteral("/tmp/images"));
    QCOMPARE(registry::ReadString("Path_Other", "x"), QStringLiteral("x"));
  }

  void recorderRecordsAndAnswers() {
    MessageRecorder recorder;
    warningBox(QStringLiteral("計算出力結果書き込み中"));
    recorder.answerNext(MessageResult::No);
    QCOMPARE(askQuestion("q", MessageButtons::YesNoCancel), MessageResult::No);
    QCOMPARE(askQuestion("q2", MessageButtons::YesNo), MessageResult::Yes);
    QCOMPARE(recorder.texts(), QStringList({QStringLiteral("計算出力結果書き込み中"), "q", "q2"}));
    QCOMPARE(recorder.messages()[0].icon, MessageIcon::Warning);
    {
      MessageRecorder inner;
      errorBox("inner");
      QCOMPARE(inner.texts(), QStringList({"inner"}));
    }
    errorBox("after");
    QCOMPARE(recorder.texts().last(), QStringLiteral("after"));
  }
};

QTEST_GUILESS_MAIN(TestPlatformFiles)
#include "test_platform_files.moc"
