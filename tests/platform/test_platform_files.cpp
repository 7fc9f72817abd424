// The INI module, the text decoder, the name-part helper, the settings store and the
// message layer.
#include <sys/stat.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "common/regularfile.h"
#include "platform/inifile.h"
#include "platform/messages.h"
#include "platform/namepart.h"
#include "platform/settings.h"
#include "platform/textcodec.h"

// Tests that need files make them in a QTemporaryDir, which removes them when the test ends. INI
// texts are compared whole through serialize(), so line ends, blank lines and the spelling of
// names are checked along with the values.
class TestPlatformFiles : public QObject {
  Q_OBJECT
 private slots:
  void namePart_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("folder");
    // Takes plain literals and makes the QStrings that the columns need; a literal streamed in
    // directly would not have the type of a QString column.
    const auto row = [](const char *tag, const char *path, const char *name, const char *folder) {
      QTest::newRow(tag) << QString(path) << QString(name) << QString(folder);
    };
    row("unix", "/a/b/RESULT.V", "RESULT.V", "/a/b/");
    row("windows", "C:\\CALC\\RUN1\\GRID.DAT", "GRID.DAT", "C:\\CALC\\RUN1\\");
    // The path is split after its last slash, and the backslash further left stays in the folder
    // as it is. In each row, folder and name joined give the path again, so the folder keeps its
    // closing separator.
    row("mixed", "/home/u\\x/P.K", "P.K", "/home/u\\x/");
    row("bare", "NAME.E", "NAME.E", "");
    row("colon is ordinary", "/data/a:b.V", "a:b.V", "/data/");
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
    // A key that is not there gives the default passed in, here -1.
    QCOMPARE(ini.readInt("FileNumber", "Scalar", -1), -1);
    ini.writeString("FileNumber", "Scalar", "");
    // The section and key are found whatever their case, and only the value is replaced: the file
    // keeps its own spelling, [FileType] and grid.
    ini.writeString("FILETYPE", "Grid", "*.DAT");
    QCOMPARE(QString::fromUtf8(ini.serialize()),
             QStringLiteral("[FileType]\r\ngrid=*.DAT\r\n[FileNumber]\r\nVector=2\r\nScalar=\r\n"));
  }

  // What a value line reads as: blanks around it and one pair of matching quotes go.
  void iniReadsValues_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("value");
    const auto row = [](const char *tag, const char *line, const char *value) {
      QTest::newRow(tag) << QString(line) << QString(value);
    };
    row("plain", "k=C:\\DATA\\X.GRD", "C:\\DATA\\X.GRD");
    row("double quotes", "k=\"C:\\DATA\\X.GRD\"", "C:\\DATA\\X.GRD");
    row("single quotes", "k='a b'", "a b");
    // Blanks outside the quotes go first, then the quotes, and nothing is trimmed after that, so
    // the blanks inside them survive.
    row("blanks outside quotes", "k = \" a \" ", " a ");
    row("only one pair", "k=\"\"a\"\"", "\"a\"");
    row("quotes that differ", "k=\"a'", "\"a'");
    // A single quote character is both first and last in the value but is no pair, so it stays.
    row("a lone quote", "k=\"", "\"");
    row("empty quotes", "k=\"\"", "");
    // The value ends with a quote but does not begin with one, so nothing is taken off.
    row("quote inside", "k=a\"b\"", "a\"b\"");
  }
  void iniReadsValues() {
    QFETCH(QString, line);
    QFETCH(QString, value);
    IniFile ini;
    ini.parse("[S]\r\n" + line + "\r\n");
    QTEST(ini.readString("S", "k"), "value");
  }

  // Every value written reads back as itself, quotes and outer blanks included.
  void iniWrittenValuesReadBack_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("line");
    const auto row = [](const char *tag, const char *value, const char *line) {
      QTest::newRow(tag) << QString(value) << QString(line);
    };
    row("plain", "/calc/G.GRD", "k=/calc/G.GRD");
    row("empty", "", "k=");
    // Reading trims outer blanks, so a value that begins or ends with one is written inside
    // quotes.
    row("leading blank", " a", "k=\" a\"");
    row("trailing tab", "a\t", "k=\"a\t\"");
    // The value has quotes of its own, which reading would strip. An extra pair is put around it,
    // and reading removes just that one.
    row("in quotes", "\"a\"", "k=\"\"a\"\"");
    row("in single quotes", "'a'", "k=\"'a'\"");
    // Quotes that do not enclose the value are left alone by reading, so no extra pair is needed.
    row("quote inside", "a\"b", "k=a\"b");
  }
  void iniWrittenValuesReadBack() {
    QFETCH(QString, value);
    QFETCH(QString, line);
    IniFile ini;
    ini.writeString("S", "k", value);
    QCOMPARE(QString::fromUtf8(ini.serialize()), "[S]\r\n" + line + "\r\n");
    IniFile back;
    back.parse(QString::fromUtf8(ini.serialize()));
    QCOMPARE(back.readString("S", "k"), value);
  }

  // A section written twice is one section: the first value of a key wins and is the one
  // written over; a new key goes to the end of the section's first part, before its blank
  // lines; lines before the first section stay.
  void iniWritesIntoTheFileAsItIs() {
    IniFile ini;
    // [A] and [a] are two parts of one section. Below, K replaces the first k and leaves k=2
    // alone, n is new and goes in after k before the blank line, and m is changed in the second
    // part, where it stands. C is a new section and goes to the end after a blank line. Lines
    // ending in \n are written back with \r\n.
    ini.parse("top\n[A]\nk=1\n\n[B]\nx=1\n[a]\nk=2\nm=3\n");
    QCOMPARE(ini.readString("A", "k"), QStringLiteral("1"));
    QCOMPARE(ini.readString("A", "M"), QStringLiteral("3"));
    QCOMPARE(ini.keys("a"), QStringList({"k", "m"}));
    ini.writeString("a", "K", "9");
    ini.writeString("A", "n", "4");
    ini.writeString("A", "m", "5");
    ini.writeString("C", "z", "");
    QCOMPARE(QString::fromUtf8(ini.serialize()),
             QStringLiteral("top\r\n[A]\r\nk=9\r\nn=4\r\n\r\n[B]\r\nx=1\r\n[a]\r\nk=2\r\nm=5\r\n"
                            "\r\n[C]\r\nz=\r\n"));
  }

  // An empty file gains its first section without a blank line before it.
  void iniWritesIntoAnEmptyFile() {
    IniFile ini;
    ini.parse(QString());
    ini.writeString("A", "k", "1");
    QCOMPARE(QString::fromUtf8(ini.serialize()), QStringLiteral("[A]\r\nk=1\r\n"));
  }

  // Editors on Windows put a byte-order mark before UTF-8 text; the first section is still
  // found, and the mark is not written back.
  void iniLoadsUtf8WithByteOrderMark() {
    QTemporaryDir dir;
    const QString path = dir.filePath("bom.NMI");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A hex escape in a C++ literal runs on for as long as hex digits follow. Here "[" and "." end
    // the escapes, so a changed text must not put a letter from A to F or a digit straight after
    // one.
    file.write("\xEF\xBB\xBF[FileName]\r\nGrid=\xE8\xA8\x88.GRD\r\n");
    file.close();
    IniFile ini;
    QVERIFY(ini.load(path));
    QCOMPARE(ini.readString("FileName", "Grid"), QStringLiteral("計.GRD"));
    QVERIFY(ini.serialize().startsWith("[FileName]\r\n"));
  }

  // Only a regular file within the limit is read; nothing else is even opened for reading.
  void regularFilesOnly_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("read");
    QTest::newRow("regular file") << "file" << true;
    QTest::newRow("empty file") << "empty" << true;
    QTest::newRow("exactly at the limit") << "limit" << true;
    QTest::newRow("one byte beyond the limit") << "beyond" << false;
    QTest::newRow("missing") << "missing" << false;
    QTest::newRow("empty name") << "" << false;
    QTest::newRow("folder") << "folder" << false;
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here, so it has
    // to be refused by its type before it is opened.
    QTest::newRow("FIFO") << "fifo" << false;
    QTest::newRow("device that ends at once") << "/dev/null" << false;
    // Reading this device to its end would never finish, and its reported size says nothing about
    // that.
    QTest::newRow("device without end") << "/dev/zero" << false;
  }
  void regularFilesOnly() {
    QFETCH(QString, what);
    QFETCH(bool, read);
    constexpr qint64 limit = 10;
    QTemporaryDir dir;
    // With a limit of 10, "limit" gets 10 bytes and "beyond" 11, on either side of the boundary;
    // "file" has 8. The other rows hold no content.
    const QByteArray content = what == "limit"    ? QByteArray(limit, 'x')
                               : what == "beyond" ? QByteArray(limit + 1, 'x')
                               : what == "file"   ? QByteArray("0 0 0 0\n")
                                                  : QByteArray();
    // Names starting with a slash and the empty name are used as they are; the others are placed
    // in the temporary folder.
    QString path = what.startsWith('/') || what.isEmpty() ? what : dir.filePath(what);
    if (what == "folder") {
      QVERIFY(QDir(dir.path()).mkdir(what));
    } else if (what == "fifo") {
      QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (what != "missing" && !what.startsWith('/') && !what.isEmpty()) {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(content);
    }
    QString error;
    QCOMPARE(CheckRegularFile(path, limit, &error), read);
    // An error text is set exactly when the file is refused.
    QCOMPARE(error.isEmpty(), read);
    // The old content shows that the buffer is replaced on success, not added to, and emptied on
    // failure.
    QByteArray bytes("stale");
    error.clear();
    QCOMPARE(ReadRegularFile(path, limit, bytes, &error), read);
    QCOMPARE(error.isEmpty(), read);
    QCOMPARE(bytes, read ? content : QByteArray());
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
    // The byte 0x8c cannot begin a character in UTF-8, so the text is not valid UTF-8 and has to
    // be read as Shift-JIS.
    QVERIFY(ini.load(path));
    QCOMPARE(ini.readString("FileName", "Grid"), QStringLiteral("C:\\計算\\G.DAT"));
  }

  void iniSaveFailureKeepsOldFile() {
    QTemporaryDir dir;
    IniFile ini;
    ini.writeString("A", "k", "v");
    QString error;
    // Saving does not create missing folders; it returns false and sets the error text.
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
    // Set before the first registry call, so that the settings go to the temporary folder and not
    // to the user's own, and KeyExists() starts out false.
    qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
    QVERIFY(!registry::KeyExists());
    QVERIFY(registry::WriteString("Path_Images", "/tmp/images"));
    QVERIFY(registry::KeyExists());
    QCOMPARE(registry::ReadString("Path_Images"), QStringLiteral("/tmp/images"));
    QCOMPARE(registry::ReadString("Path_Other", "x"), QStringLiteral("x"));
  }

  void recorderRecordsAndAnswers() {
    // While a recorder exists, messages go to it instead of to the screen, which this program
    // without a GUI application needs.
    MessageRecorder recorder;
    warningBox(QStringLiteral("計算出力結果書き込み中"));
    recorder.answerNext(MessageResult::No);
    QCOMPARE(askQuestion("q", MessageButtons::YesNoCancel), MessageResult::No);
    // The answer given to answerNext() was used up by the first question, so this one gets the
    // recorder's usual answer to a Yes/No question.
    QCOMPARE(askQuestion("q2", MessageButtons::YesNo), MessageResult::Yes);
    QCOMPARE(recorder.texts(), QStringList({QStringLiteral("計算出力結果書き込み中"), "q", "q2"}));
    QCOMPARE(recorder.messages()[0].icon, MessageIcon::Warning);
    {
      // Recorders nest: the newest one takes the messages, and when it goes out of scope the one
      // before it takes over again, as "after" shows.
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
