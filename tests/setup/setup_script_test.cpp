// Reading of setup.ini: keys, comments, fields, sections, limits, encodings and macros.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "core/setupscript.h"

namespace {
// A script folder with the given setup.ini bytes; the install folder starts as "/home/u".
class ScriptFolder {
 public:
  // The bytes are written without the Text flag, so line ends reach the reader exactly as the test
  // gives them. The local QFile closes at the end of the constructor, which puts the data on disk
  // before read() can run. A failed open is not reported here; it leaves the folder without a
  // script.
  explicit ScriptFolder(const QByteArray &bytes, const QString &fileName = "setup.ini") {
    QFile file(dir_.filePath(fileName));
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    script.sourceFolder = dir_.path();
    script.installFolder = QStringLiteral("/home/u");
  }
  // Returns 0 when the script was accepted and 1 when it was refused; the parsed result lands in
  // the public script member, which a test may also fill beforehand.
  int read() { return ReadSetupScript(script); }
  SetupScript script;

 private:
  // Deletes the folder with its contents on destruction, so a ScriptFolder has to outlive its last
  // read().
  QTemporaryDir dir_;
};

// Joins with line feeds, ends the last line too and encodes as UTF-8. Tests about CR LF or
// Shift-JIS pass raw bytes instead.
QByteArray lines(const QStringList &list) { return list.join(QLatin1Char('\n')).toUtf8() + "\n"; }

// Puts the given lines under [Files], after the two sections a script must have. A list may open
// further sections itself, as the limit rows do with [MakeDir] and [ProgMan].
QByteArray minimal(const QStringList &files) {
  return lines(QStringList{"[Setting]", "Title=T", "[Files]"} + files);
}
}  // namespace

// QtTest runs the private slots as tests. A slot with the suffix _data fills the table for the
// slot of the same name, which then runs once per row, so the two names must stay in step.
class SetupScriptTest : public QObject {
  Q_OBJECT
 private slots:
  void trimValue_data();
  void trimValue();
  void matchKey_data();
  void matchKey();
  void splitFields_data();
  void splitFields();
  void readsWholeScript();
  void refusesScript_data();
  void refusesScript();
  void optionalSectionsMayBeMissing();
  void diskFields_data();
  void diskFields();
  void twoDefDirLinesNestTheInstallFolder();
  void commentedFileLineIsNoFile();
  void filesBeforeFirstDiskAreLost();
  void keysAreRecognisedInLaterSections();
  void limits_data();
  void limits();
  void longLineIsCutAndItsRestIgnored();
  void shiftJisScript();
  void crLfLineEnds();
  void capitalisedScriptName();
  void expandMacros_data();
  void expandMacros();
};

void SetupScriptTest::trimValue_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("expected");
  QTest::newRow("comment after blanks") << "Nami Setup   ; the title"
                                        << "Nami Setup";
  // Trimming works on the right end only: the blank and the tab go, the two leading blanks remain.
  QTest::newRow("leading blanks stay") << "  x \t"
                                       << "  x";
  QTest::newRow("line feed ends the value") << "a b\nc"
                                            << "a b";
  QTest::newRow("return removed") << "value\r"
                                  << "value";
  QTest::newRow("only a comment") << ";nothing"
                                  << "";
  // QString::trimmed() would strip U+3000 because Qt counts it as a space, so this row guards
  // against replacing the trimming with that call.
  QTest::newRow("full-width blank is text") << "ナミ\u3000"
                                            << "ナミ\u3000";
}

void SetupScriptTest::trimValue() {
  QFETCH(QString, text);
  QFETCH(QString, expected);
  QCOMPARE(TrimValue(text), expected);
}

void SetupScriptTest::matchKey_data() {
  QTest::addColumn<QString>("line");
  QTest::addColumn<QString>("key");
  QTest::addColumn<bool>("matches");
  QTest::addColumn<QString>("value");
  QTest::newRow("at the start") << "Title=Nami"
                                << "Title=" << true << "Nami";
  // The key is searched for within the line, and the value is what follows it, with the comment
  // and trailing blanks removed.
  QTest::newRow("anywhere in the line") << "  xx Title=Nami ; c"
                                        << "Title=" << true << "Nami";
  QTest::newRow("semicolon before") << ";Title=Nami"
                                    << "Title=" << false << "";
  // A semicolon anywhere before the key turns the match off, even with other text between them.
  QTest::newRow("semicolon further before") << "a ; b File=x,y"
                                            << "File=" << false << "";
  QTest::newRow("semicolon after") << "File=x,y ; c"
                                   << "File=" << true << "x,y";
  QTest::newRow("case matters") << "title=Nami"
                                << "Title=" << false << "";
  // The key is matched as a plain substring, with no check for a word boundary. A new key that
  // ends in the name of an existing one would therefore also be taken for the old one.
  QTest::newRow("inside a longer key") << "ProfFile=a"
                                       << "File=" << true << "a";
  // A key with nothing after it still matches, so the return value tells an empty entry from an
  // absent one.
  QTest::newRow("empty value") << "DefDir="
                               << "DefDir=" << true << "";
}

void SetupScriptTest::matchKey() {
  QFETCH(QString, line);
  QFETCH(QString, key);
  QFETCH(bool, matches);
  QFETCH(QString, value);
  // The marker differs from every expected value, so a match that forgets to set the output fails.
  // On a mismatch the output is not checked.
  QString got = QStringLiteral("untouched");
  QCOMPARE(MatchKey(line, key, got), matches);
  if (matches) QCOMPARE(got, value);
}

// The encoding travels as an int, which spares a meta-type declaration for ScriptEncoding;
// splitFields() casts it back.
void SetupScriptTest::splitFields_data() {
  QTest::addColumn<QString>("value");
  QTest::addColumn<int>("encoding");
  QTest::addColumn<QStringList>("fields");
  const int utf8 = static_cast<int>(ScriptEncoding::Utf8);
  const int sjis = static_cast<int>(ScriptEncoding::ShiftJis);
  QTest::newRow("three") << "1,CHK,Disk 1" << utf8 << QStringList{"1", "CHK", "Disk 1"};
  // Empty fields vanish instead of holding their place, so later fields move forward. The
  // "Disk=2,,LABEL" row in diskFields_data() shows the effect on a whole script.
  QTest::newRow("empty second field skipped") << "1,,LABEL" << utf8 << QStringList{"1", "LABEL"};
  QTest::newRow("leading and trailing commas") << ",a,,b," << utf8 << QStringList{"a", "b"};
  QTest::newRow("blanks are kept") << " a , b" << utf8 << QStringList{" a ", " b"};
  QTest::newRow("nothing") << "" << utf8 << QStringList{};
  // A field holds at most 29 bytes, counted in the encoding of the script and not in characters.
  QTest::newRow("29 bytes kept") << QString(29, 'x') << utf8 << QStringList{QString(29, 'x')};
  // The surplus byte is dropped up to the next comma; it neither forms a field of its own nor
  // disturbs "z".
  QTest::newRow("30 bytes cut") << QString(30, 'y') + ",z" << utf8
                                << QStringList{QString(29, 'y'), "z"};
  // Ten kana take 30 bytes in UTF-8 and 20 in Shift-JIS.
  QTest::newRow("utf-8 cut at a character")
      << QString(10, QChar(0x30CA)) << utf8 << QStringList{QString(9, QChar(0x30CA))};
  // Ten kana at two bytes each make 20 bytes, below the limit of 29, whereas the same text loses a
  // character in UTF-8.
  QTest::newRow("shift-jis counts two bytes")
      << QString(10, QChar(0x30CA)) << sjis << QStringList{QString(10, QChar(0x30CA))};
  // Fourteen kana take 28 bytes and a fifteenth would need 30. The cut falls before it, so no
  // character is split in half.
  QTest::newRow("shift-jis cut at a character")
      << QString(15, QChar(0x30CA)) << sjis << QStringList{QString(14, QChar(0x30CA))};
  // U+FF85 is a single byte in Shift-JIS, so 29 of them just fit; in UTF-8 each would take three.
  QTest::newRow("half-width kana one byte")
      << QString(29, QChar(0xFF85)) << sjis << QStringList{QString(29, QChar(0xFF85))};
  // Of the 32 numbers, 1 to 30 are kept and the last two are dropped.
  QStringList many;
  for (int i = 1; i <= 32; ++i) many << QString::number(i);
  QTest::newRow("thirty fields at most") << many.join(',') << utf8 << many.mid(0, 30);
}

void SetupScriptTest::splitFields() {
  QFETCH(QString, value);
  QFETCH(int, encoding);
  QFETCH(QStringList, fields);
  QCOMPARE(SplitFields(value, static_cast<ScriptEncoding>(encoding)), fields);
}

void SetupScriptTest::readsWholeScript() {
  ScriptFolder folder(lines({
      "; installation script",
      "[Setting]",
      "Title=Nami   ; product",
      "DefDir=NAMI",
      "StartMsg1=ようこそ",
      "StartMsg3=third",
      "[Files]",
      "Disk=1,NAMI.EXE,Nami Disk 1",
      "CopyDir=%AppDir%",
      "File=NAMI.EX_,NAMI.EXE",
      "File=README,README.TXT",
      "CopyDir=%AppDir%/help",
      "File=index.html,index.html",
      "Disk=2,DATA.DAT,Nami Disk 2",
      "File=DATA.DAT,DATA.DAT",
      "[MakeDir]",
      "MakeDir=%AppDir%/help",
      "[ProgMan]",
      "MakeGroup=Nami",
      "MakeItem=Nami,%AppDir%/Nami",
      "MakeItem=Help,%AppDir%/help",
  }));
  QCOMPARE(folder.read(), 0);
  const SetupScript &s = folder.script;
  QCOMPARE(s.title, QString("Nami"));
  QCOMPARE(s.defaultFolder, QString("NAMI"));
  // The DefDir value is appended to the folder that ScriptFolder set beforehand, while
  // defaultFolder keeps the bare value.
  QCOMPARE(s.installFolder, QString("/home/u/NAMI"));
  QCOMPARE(s.startMessages[0], QString("ようこそ"));
  // StartMsg keys count from 1 and the array from 0. The script has no StartMsg2, so index 1 stays
  // empty and StartMsg3 does not move up.
  QCOMPARE(s.startMessages[1], QString());
  QCOMPARE(s.startMessages[2], QString("third"));
  QCOMPARE(s.startMessages[4], QString());
  QCOMPARE(int(s.disks.size()), 2);
  QCOMPARE(s.disks[0].number, 1);
  QCOMPARE(s.disks[0].checkFile, QString("NAMI.EXE"));
  QCOMPARE(s.disks[0].label, QString("Nami Disk 1"));
  // A File line belongs to the latest Disk line before it, and takes the target folder from the
  // latest CopyDir line.
  QCOMPARE(int(s.disks[0].files.size()), 3);
  // Reading leaves macros as written; replacing them is the separate job of ExpandMacros().
  QCOMPARE(s.disks[0].files[0].targetFolder, QString("%AppDir%"));
  QCOMPARE(s.disks[0].files[0].sourceName, QString("NAMI.EX_"));
  QCOMPARE(s.disks[0].files[0].targetName, QString("NAMI.EXE"));
  QCOMPARE(s.disks[0].files[2].targetFolder, QString("%AppDir%/help"));
  // The target folder stays in force across a new disk.
  QCOMPARE(s.disks[1].files[0].targetFolder, QString("%AppDir%/help"));
  QCOMPARE(s.foldersToMake, QStringList{"%AppDir%/help"});
  QCOMPARE(int(s.groups.size()), 1);
  QCOMPARE(s.groups[0].name, QString("Nami"));
  QCOMPARE(int(s.groups[0].items.size()), 2);
  QCOMPARE(s.groups[0].items[0].title, QString("Nami"));
  QCOMPARE(s.groups[0].items[0].commandLine, QString("%AppDir%/Nami"));
}

void SetupScriptTest::refusesScript_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<bool>("writeFile");
  // With writeFile false the data goes to other.ini, so the folder exists but holds no script
  // under the expected name.
  QTest::newRow("no file") << QByteArray() << false;
  QTest::newRow("no [Setting]") << lines({"[Files]", "Disk=1", "File=a,b"}) << true;
  QTest::newRow("no [Files]") << lines({"[Setting]", "Title=T", "[MakeDir]", "MakeDir=x"}) << true;
  // Section names are matched with case: [Files] is present here, and the script is refused for
  // want of [Setting].
  QTest::newRow("section name in other case") << lines({"[setting]", "[Files]"}) << true;
  QTest::newRow("empty file") << QByteArray() << true;
}

void SetupScriptTest::refusesScript() {
  QFETCH(QByteArray, bytes);
  QFETCH(bool, writeFile);
  ScriptFolder folder(bytes, writeFile ? "setup.ini" : "other.ini");
  QCOMPARE(folder.read(), 1);
}

void SetupScriptTest::optionalSectionsMayBeMissing() {
  ScriptFolder folder(minimal({"Disk=1", "File=a,b"}));
  // Leftovers are planted first, because the sections that would refill these lists are absent.
  // The lists must be cleared even when there is nothing to read into them.
  folder.script.groups.push_back({"stale", {}});
  folder.script.foldersToMake << "stale";
  QCOMPARE(folder.read(), 0);
  QCOMPARE(int(folder.script.disks.size()), 1);
  QVERIFY(folder.script.groups.empty());
  QVERIFY(folder.script.foldersToMake.isEmpty());
}

void SetupScriptTest::diskFields_data() {
  QTest::addColumn<QString>("line");
  QTest::addColumn<int>("number");
  QTest::addColumn<QString>("checkFile");
  QTest::addColumn<QString>("label");
  QTest::newRow("number only") << "Disk=3" << 3 << ""
                               << "";
  // The empty field is skipped, so the text meant as label ends up in checkFile and the label
  // stays empty.
  QTest::newRow("empty second field") << "Disk=2,,LABEL" << 2 << "LABEL"
                                      << "";
  QTest::newRow("all three") << "Disk=1,A.EXE,Disk One ; c" << 1 << "A.EXE"
                             << "Disk One";
  QTest::newRow("number not a number") << "Disk=x,A" << 0 << "A"
                                       << "";
  // Leading digits count and the rest is ignored. QString::toInt() would give 0 for "12ab", so it
  // is no drop-in replacement.
  QTest::newRow("number with text after") << "Disk=12ab,A" << 12 << "A"
                                          << "";
}

void SetupScriptTest::diskFields() {
  QFETCH(QString, line);
  QFETCH(int, number);
  QFETCH(QString, checkFile);
  QFETCH(QString, label);
  ScriptFolder folder(minimal({line}));
  QCOMPARE(folder.read(), 0);
  QCOMPARE(int(folder.script.disks.size()), 1);
  QCOMPARE(folder.script.disks[0].number, number);
  QCOMPARE(folder.script.disks[0].checkFile, checkFile);
  QCOMPARE(folder.script.disks[0].label, label);
}

// Each DefDir line extends installFolder, from "/home/u" to "/home/u/Tools" and then
// "/home/u/Tools/Nami", whereas defaultFolder is overwritten and keeps the last value.
void SetupScriptTest::twoDefDirLinesNestTheInstallFolder() {
  ScriptFolder folder(lines({"[Setting]", "DefDir=Tools", "DefDir=Nami", "[Files]"}));
  QCOMPARE(folder.read(), 0);
  QCOMPARE(folder.script.installFolder, QString("/home/u/Tools/Nami"));
  QCOMPARE(folder.script.defaultFolder, QString("Nami"));
}

void SetupScriptTest::commentedFileLineIsNoFile() {
  ScriptFolder folder(minimal({"Disk=1", ";File=a,a", "old ; File=b,b", "File=c,c"}));
  QCOMPARE(folder.read(), 0);
  QCOMPARE(int(folder.script.disks[0].files.size()), 1);
  QCOMPARE(folder.script.disks[0].files[0].sourceName, QString("c"));
}

void SetupScriptTest::filesBeforeFirstDiskAreLost() {
  ScriptFolder folder(minimal({"File=early,early", "Disk=1", "File=late,late"}));
  QCOMPARE(folder.read(), 0);
  QCOMPARE(int(folder.script.disks.size()), 1);
  QCOMPARE(int(folder.script.disks[0].files.size()), 1);
  QCOMPARE(folder.script.disks[0].files[0].sourceName, QString("late"));

  // Without a Disk line the script is still accepted, so a result of 0 does not promise that disks
  // has an entry.
  ScriptFolder noDisk(minimal({"File=a,a"}));
  QCOMPARE(noDisk.read(), 0);
  QVERIFY(noDisk.script.disks.empty());
}

// Every section is read to the end of the file.
void SetupScriptTest::keysAreRecognisedInLaterSections() {
  // The second Title stands under [ProgMan] and still replaces the first. Likewise "File=b,b"
  // under [MakeDir] joins disk 1 and makes its second file.
  ScriptFolder folder(
      lines({"[Setting]", "Title=First", "[Files]", "Disk=1", "File=a,a", "[ProgMan]",
             "MakeGroup=G", "Title=Second", "[MakeDir]", "MakeDir=x", "File=b,b"}));
  QCOMPARE(folder.read(), 0);
  QCOMPARE(folder.script.title, QString("Second"));
  QCOMPARE(int(folder.script.disks[0].files.size()), 2);
  // "[MakeDir]" comes after "[ProgMan]" in the file; both are found from the start.
  QCOMPARE(folder.script.foldersToMake, QStringList{"x"});
  QCOMPARE(int(folder.script.groups.size()), 1);
}

void SetupScriptTest::limits_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<int>("disks");
  QTest::addColumn<int>("filesOnFirstDisk");
  QTest::addColumn<int>("folders");
  QTest::addColumn<int>("groups");
  QTest::addColumn<int>("itemsOfFirstGroup");

  // The 99th Disk line ends the reading of this section, so the File line after it is not taken
  // and that disk stays empty.
  QStringList manyDisks;
  for (int i = 1; i <= 101; ++i) manyDisks << QString("Disk=%1").arg(i) << "File=f,f";
  QTest::newRow("99 disks, the 99th without files") << minimal(manyDisks) << 99 << 1 << 0 << 0 << 0;

  // The 98th file ends the whole section, not just the list of this disk: "Disk=2" further down is
  // lost and the count of disks stays at 1.
  QStringList manyFiles{"Disk=1"};
  for (int i = 1; i <= 100; ++i) manyFiles << QString("File=f%1,f%1").arg(i);
  manyFiles << "Disk=2";
  QTest::newRow("98 files, then the section ends") << minimal(manyFiles) << 1 << 98 << 0 << 0 << 0;

  QStringList manyFolders{"Disk=1", "[MakeDir]"};
  for (int i = 1; i <= 101; ++i) manyFolders << QString("MakeDir=d%1").arg(i);
  QTest::newRow("99 folders") << minimal(manyFolders) << 1 << 0 << 99 << 0 << 0;

  // As with disks, the 99th group is stored but its MakeItem line is no longer read.
  QStringList manyGroups{"[ProgMan]"};
  for (int i = 1; i <= 101; ++i) manyGroups << QString("MakeGroup=g%1").arg(i) << "MakeItem=i,c";
  QTest::newRow("99 groups") << minimal(manyGroups) << 0 << 0 << 0 << 99 << 1;

  // As with files, the 98th item stops the section, so group "h" does not appear.
  QStringList manyItems{"[ProgMan]", "MakeGroup=g"};
  for (int i = 1; i <= 100; ++i) manyItems << QString("MakeItem=i%1,c").arg(i);
  manyItems << "MakeGroup=h";
  QTest::newRow("98 items, then the section ends") << minimal(manyItems) << 0 << 0 << 0 << 1 << 98;
}

void SetupScriptTest::limits() {
  QFETCH(QByteArray, bytes);
  QFETCH(int, disks);
  QFETCH(int, filesOnFirstDisk);
  QFETCH(int, folders);
  QFETCH(int, groups);
  QFETCH(int, itemsOfFirstGroup);
  ScriptFolder folder(bytes);
  QCOMPARE(folder.read(), 0);
  const SetupScript &s = folder.script;
  QCOMPARE(int(s.disks.size()), disks);
  if (disks > 0) QCOMPARE(int(s.disks[0].files.size()), filesOnFirstDisk);
  // Index 98 is the 99th disk, the one whose File line falls behind the limit; the check on groups
  // below follows the same pattern.
  if (disks == 99) QVERIFY(s.disks[98].files.empty());
  QCOMPARE(int(s.foldersToMake.size()), folders);
  QCOMPARE(int(s.groups.size()), groups);
  if (groups > 0) QCOMPARE(int(s.groups[0].items.size()), itemsOfFirstGroup);
  if (groups == 99) QVERIFY(s.groups[98].items.empty());
}

void SetupScriptTest::longLineIsCutAndItsRestIgnored() {
  const QString longValue(2000, QLatin1Char('x'));
  // After the ten characters of "StartMsg2=" and 1100 fillers, "Title=Bad" begins far behind the
  // cut. If the rest of a long line were read as a line of its own, it would overwrite the title.
  const QString hidden = QString(1100, QLatin1Char('y')) + "Title=Bad";
  ScriptFolder folder(lines({"[Setting]", "Title=Good", "StartMsg1=" + longValue,
                             "StartMsg2=" + hidden, "StartMsg3=after", "[Files]"}));
  QCOMPARE(folder.read(), 0);
  // A line keeps 1023 bytes, ten of which are the key "StartMsg1=", leaving 1013 for the value.
  QCOMPARE(folder.script.startMessages[0], QString(1023 - 10, QLatin1Char('x')));
  QCOMPARE(folder.script.title, QString("Good"));
  // Shows that reading resumes properly at the line after an overlong one.
  QCOMPARE(folder.script.startMessages[2], QString("after"));
}

// The test names no encoding, so the reader has to tell it from the bytes: 0x83 cannot begin a
// character in UTF-8.
void SetupScriptTest::shiftJisScript() {
  // "ナミ" and half-width "ﾅﾐ" in CP932.
  const QByteArray bytes =
      "[Setting]\nTitle=\x83\x69\x83\x7e\nStartMsg1=\xc5\xd0\n[Files]\nDisk=1,,\x83\x69\n";
  ScriptFolder folder(bytes);
  QCOMPARE(folder.read(), 0);
  QCOMPARE(folder.script.title, QString::fromUtf8("ナミ"));
  QCOMPARE(folder.script.startMessages[0], QString::fromUtf8("ﾅﾐ"));
  QCOMPARE(folder.script.disks[0].checkFile, QString::fromUtf8("ナ"));
}

// The return character must be removed from values, or the label and target name, being last on
// their lines, would end in "\r".
void SetupScriptTest::crLfLineEnds() {
  ScriptFolder folder("[Setting]\r\nTitle=Nami\r\n[Files]\r\nDisk=1,CHK,Label\r\nFile=a,b\r\n");
  QCOMPARE(folder.read(), 0);
  QCOMPARE(folder.script.title, QString("Nami"));
  QCOMPARE(folder.script.disks[0].label, QString("Label"));
  QCOMPARE(folder.script.disks[0].files[0].targetName, QString("b"));
}

// On a file system that distinguishes case, looking for "setup.ini" alone would miss this file and
// the result would be 1.
void SetupScriptTest::capitalisedScriptName() {
  ScriptFolder folder(minimal({"Disk=1"}), "SETUP.INI");
  QCOMPARE(folder.read(), 0);
}

void SetupScriptTest::expandMacros_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("expected");
  QTest::newRow("app folder") << "%AppDir%/help"
                              << "/home/u/Nami/help";
  // One occurrence per macro is replaced, so a second %AppDir% in the same text survives.
  QTest::newRow("only the first") << "%AppDir%/x %AppDir%/y"
                                  << "/home/u/Nami/x %AppDir%/y";
  // The three macros are handled independently of their order in the text.
  QTest::newRow("all three") << "%SysDir%:%WinDir%:%AppDir%"
                             << "/home/u/.local/lib:/home/u/.local/share:/home/u/Nami";
  QTest::newRow("case matters") << "%appdir%/%APPDIR%"
                                << "%appdir%/%APPDIR%";
  QTest::newRow("nothing to do") << "plain"
                                 << "plain";
}

void SetupScriptTest::expandMacros() {
  QFETCH(QString, text);
  QFETCH(QString, expected);
  SetupScript script;
  script.installFolder = "/home/u/Nami";
  script.windowsFolder = "/home/u/.local/share";
  script.systemFolder = "/home/u/.local/lib";
  // Works in place on the text. The folders are set by hand here, so no script has to be read
  // first.
  ExpandMacros(text, script);
  QCOMPARE(text, expected);
}

// Runs on QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(SetupScriptTest)
#include "setup_script_test.moc"
