// The layers under the installation run: the freedesktop menu that carries out the Program
// Manager commands, and the version-checked copy over the file system.
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "core/freedesktopmenu.h"
#include "core/progman.h"
#include "core/versioncheck.h"
#include "file_size_limit.h"

namespace {
// Parents are made first, so callers can name src/ or dest/ folders that don't exist yet. A
// QVERIFY that fails in here marks the test failed but returns only from this helper; the caller
// still runs on.
void writeFile(const QString &path, const QByteArray &bytes, bool executable = false,
               const QDateTime &modified = {}) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
  file.close();
  // The permissions are set outright, not left to the umask. The owner's execute bit is what makes
  // a file a program for the InstallFile tests; without it the file counts as data.
  QFile::Permissions p = QFile::ReadOwner | QFile::WriteOwner;
  if (executable) p |= QFile::ExeOwner;
  QVERIFY(QFile::setPermissions(path, p));
  // The time is set last, after the bytes are written and the file closed, because a later write
  // would move it to now again. A default QDateTime is invalid, and the file then keeps the time
  // of writing.
  if (modified.isValid()) {
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
  }
}

// A file that can't be opened gives a marker text instead of empty bytes, so a comparison tells a
// missing file from an empty one.
QByteArray readFile(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// A menu over fresh data and config folders.
struct MenuRig {
  // The order of the members matters: menu builds its paths from dir, and client keeps to menu.
  // They are destroyed in reverse, so the folder goes last, after both users of it.
  QTemporaryDir dir;
  FreedesktopMenu menu{dir.path() + "/data", dir.path() + "/config"};
  ProgmanClient client{menu};
  // Lists what is on disk, sorted by file name and not by the order of adding. Files without the
  // .desktop ending are left out.
  QStringList desktopFiles() const {
    return QDir(menu.applicationsFolder()).entryList({"*.desktop"}, QDir::Files);
  }
};
}  // namespace

// Each test makes its own temporary folders, or reads the test program itself, so the slots share
// no state and may run singly or in any order. Slots ending in _data supply the rows for the slot
// of the same name.
class SetupBackendsTest : public QObject {
  Q_OBJECT
 private slots:
  void commandTexts();
  void parseCommands_data();
  void parseCommands();
  void connectStartsTheMenuOnce();
  void unwritableMenuFails();
  void groupIsShownOnceCreated();
  void itemBecomesDesktopEntry();
  void replaceItemRemovesSameTitleOfTheGroupOnly();
  void itemsNeedAGroup();
  void execValue_data();
  void execValue();
  void makeId_data();
  void makeId();

  void installsNewFile();
  void installedCopy_data();
  void installedCopy();
  void unreadableSource();
  void folderInTheWay();
  void versionStamp_data();
  void versionStamp();
  void runningProgramIsInUse();
  void longFolderOverflowsBuffers();
  void fullDiskKeepsTheInstalledFile_data();
  void fullDiskKeepsTheInstalledFile();
  void destinationThatIsNoRegularFile_data();
  void destinationThatIsNoRegularFile();
  void menuEntryOnAFullDisk();
};

// Fixes the exact command texts, since the menu side parses them again. Names stand in quotes
// while the command line of AddItem does not, and its unused arguments are still written out to
// keep the positions: nine in all.
void SetupBackendsTest::commandTexts() {
  QCOMPARE(ProgmanClient::ShowGroupCommand("Nami", 1), QString("[ShowGroup(\"Nami\",1)]"));
  QCOMPARE(ProgmanClient::CreateGroupCommand("ナミ"), QString("[CreateGroup(\"ナミ\")]"));
  QCOMPARE(ProgmanClient::ReplaceItemCommand("Nami"), QString("[ReplaceItem(\"Nami\")]"));
  QCOMPARE(ProgmanClient::AddItemCommand("/home/u/Nami/Nami", "Nami"),
           QString("[AddItem(/home/u/Nami/Nami,\"Nami\",\"\",0,,,\"\",0,0)]"));
}

void SetupBackendsTest::parseCommands_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("ok");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QStringList>("arguments");
  QTest::newRow("show group") << "[ShowGroup(\"My Group\",1)]" << true << "ShowGroup"
                              << QStringList{"My Group", "1"};
  // A comma splits arguments only outside quotes, so "T, x" stays one argument while the blank in
  // /a b/c needs no quotes. Quoted "" and nothing at all between two commas both give an empty
  // string, which makes nine arguments here.
  QTest::newRow("add item") << "[AddItem(/a b/c,\"T, x\",\"\",0,,,\"\",0,0)]" << true << "AddItem"
                            << QStringList{"/a b/c", "T, x", "", "0", "", "", "", "0", "0"};
  // A comma just before the closing bracket still opens one more argument, so (a,) gives two, the
  // second empty.
  QTest::newRow("trailing empty argument") << "[X(a,)]" << true << "X" << QStringList{"a", ""};
  QTest::newRow("no brackets") << "ShowGroup(\"a\",1)" << false << "" << QStringList{};
  // The quote is never closed, so the bracket after it belongs to the quoted text and the command
  // has no end.
  QTest::newRow("open quote") << "[ShowGroup(\"a,1)]" << false << "" << QStringList{};
  QTest::newRow("no closing bracket") << "[ShowGroup(\"a\",1)" << false << "" << QStringList{};
}

void SetupBackendsTest::parseCommands() {
  QFETCH(QString, text);
  QFETCH(bool, ok);
  QFETCH(QString, name);
  QFETCH(QStringList, arguments);
  QList<ProgmanCommand> commands;
  QCOMPARE(ParseProgmanCommands(text, commands), ok);
  // For refused text only the return value is fixed; what the list holds then is left open.
  if (!ok) return;
  QCOMPARE(commands.size(), 1);
  QCOMPARE(commands[0].name, name);
  QCOMPARE(commands[0].arguments, arguments);
}

void SetupBackendsTest::connectStartsTheMenuOnce() {
  MenuRig rig;
  // Connecting to the menu itself fails as long as it hasn't been started. The client's Connect
  // gets past that by starting it, which also makes the three folders.
  QVERIFY(!rig.menu.Connect());
  QVERIFY(rig.client.Connect());
  QVERIFY(rig.client.startedServer());
  QVERIFY(QFileInfo(rig.menu.applicationsFolder()).isDir());
  QVERIFY(QFileInfo(rig.menu.directoriesFolder()).isDir());
  QVERIFY(QFileInfo(rig.menu.mergedMenusFolder()).isDir());
  // A second client finds the menu already running, connects at once and must not claim to have
  // started it.
  ProgmanClient second(rig.menu);
  QVERIFY(second.Connect());
  QVERIFY(!second.startedServer());
}

void SetupBackendsTest::unwritableMenuFails() {
  QTemporaryDir dir;
  // A file where the data folder should be: nothing can be made below it.
  writeFile(dir.path() + "/data", "x");
  FreedesktopMenu menu(dir.path() + "/data", dir.path() + "/config");
  ProgmanClient client(menu);
  QVERIFY(!client.Connect());
  // A command after the failed Connect has to report failure too, not act as if a group were
  // there.
  QVERIFY(!client.ShowGroup("A", 1));
}

void SetupBackendsTest::groupIsShownOnceCreated() {
  MenuRig rig;
  QVERIFY(rig.client.Connect());
  // ShowGroup doubles as the test for existence: false before CreateGroup, true after. It must not
  // create the group by itself.
  QVERIFY(!rig.client.ShowGroup("Nami", 1));
  QVERIFY(rig.client.CreateGroup("Nami"));
  const QString id = FreedesktopMenu::GroupId("Nami");
  QCOMPARE(id, QString("setup-Nami"));
  // Compared whole, so order, line ends and the absence of further keys all count.
  QCOMPARE(readFile(rig.menu.directoriesFolder() + "/setup-Nami.directory"),
           QByteArray("[Desktop Entry]\nType=Directory\nName=Nami\n"));
  const QByteArray menu = readFile(rig.menu.mergedMenusFolder() + "/setup-Nami.menu");
  // The group's menu is merged below Applications, takes its title from the .directory file, and
  // collects entries by category. itemBecomesDesktopEntry checks the other end of that link.
  QVERIFY(menu.contains("<Name>Applications</Name>"));
  QVERIFY(menu.contains("<Directory>setup-Nami.directory</Directory>"));
  QVERIFY(menu.contains("<Category>X-setup-Nami</Category>"));
  // A client that didn't create the group can still show it, so the knowledge lies with the menu
  // and not with the client that made it.
  ProgmanClient later(rig.menu);
  QVERIFY(later.Connect());
  QVERIFY(later.ShowGroup("Nami", 1));
  QVERIFY(!later.ShowGroup("Other", 1));
}

void SetupBackendsTest::itemBecomesDesktopEntry() {
  MenuRig rig;
  QVERIFY(rig.client.Connect());
  QVERIFY(rig.client.CreateGroup("Nami"));
  QVERIFY(rig.client.AddItem("/home/u/Nami/Nami", "Nami ビューア"));
  const QStringList files = rig.desktopFiles();
  QCOMPARE(files.size(), 1);
  // The file name starts with the group's id, then the item's. The title holds a blank and
  // Japanese letters, so its id ends in hash digits, and only the part before them is compared.
  QVERIFY(files[0].startsWith("setup-Nami-Nami-"));
  const QString path = rig.menu.applicationsFolder() + "/" + files[0];
  QCOMPARE(DesktopEntryName(path), QString("Nami ビューア"));
  QCOMPARE(DesktopEntryExec(path), QString("/home/u/Nami/Nami"));
  const QByteArray entry = readFile(path);
  QVERIFY(entry.startsWith("[Desktop Entry]\nType=Application\n"));
  // The entry must carry the very category that the group's .menu file selects; with another
  // spelling it would exist on disk and not appear in the group.
  QVERIFY(entry.contains("\nCategories=X-setup-Nami;\n"));
}

void SetupBackendsTest::replaceItemRemovesSameTitleOfTheGroupOnly() {
  MenuRig rig;
  QVERIFY(rig.client.Connect());
  // Two groups hold an item with the same title, so a ReplaceItem that went by title alone would
  // delete /old/other as well.
  QVERIFY(rig.client.CreateGroup("Other"));
  QVERIFY(rig.client.AddItem("/old/other", "Nami"));
  QVERIFY(rig.client.CreateGroup("Nami"));
  QVERIFY(rig.client.AddItem("/old/nami", "Nami"));
  QVERIFY(rig.client.AddItem("/keep", "Help"));
  QCOMPARE(rig.desktopFiles().size(), 3);

  // ReplaceItem and AddItem name no group: they act on the one last created or shown. ShowGroup is
  // therefore needed first.
  QVERIFY(rig.client.ShowGroup("Nami", 1));
  QVERIFY(rig.client.ReplaceItem("Nami"));
  // ReplaceItem only removes: three entries become two, and the new one comes with the AddItem
  // that follows.
  QCOMPARE(rig.desktopFiles().size(), 2);
  QVERIFY(rig.client.AddItem("/new/nami", "Nami"));
  QStringList execs;
  for (const QString &name : rig.desktopFiles())
    execs << DesktopEntryExec(rig.menu.applicationsFolder() + "/" + name);
  // The files come sorted by name, and the names hold hash digits; sorting the commands makes the
  // comparison independent of those.
  execs.sort();
  QCOMPARE(execs, (QStringList{"/keep", "/new/nami", "/old/other"}));
}

void SetupBackendsTest::itemsNeedAGroup() {
  MenuRig rig;
  QVERIFY(rig.client.Connect());
  // Being connected isn't enough: with no group made or shown there is nothing to put an item
  // into, and both calls must fail without leaving a file.
  QVERIFY(!rig.client.AddItem("/a", "A"));
  QVERIFY(!rig.client.ReplaceItem("A"));
  QVERIFY(rig.desktopFiles().isEmpty());
}

void SetupBackendsTest::execValue_data() {
  QTest::addColumn<QString>("commandLine");
  // Whether the command line exists as a file decides how blanks are read, so the row says if the
  // test has to make it.
  QTest::addColumn<bool>("makeFile");
  QTest::addColumn<QString>("exec");
  QTest::newRow("plain path") << "/home/u/Nami/Nami" << false << "/home/u/Nami/Nami";
  // No file has this whole text as its name, so the blank separates program from argument and
  // nothing is quoted.
  QTest::newRow("program and argument") << "/a/Nami /a/x.NMI" << false << "/a/Nami /a/x.NMI";
  // A single percent sign in an Exec line starts a field code, so a literal one is written twice.
  QTest::newRow("percent doubled") << "/a/100%/Nami" << false << "/a/100%%/Nami";
  QTest::newRow("existing file with blanks is quoted")
      << "<dir>/My Apps/Nami" << true << "\"<dir>/My Apps/Nami\"";
  // The C++ literal stands for two backslashes before the dollar. Reading the entry's value undoes
  // one level of escaping, leaving \$, and reading the quoted argument undoes the next, leaving $.
  QTest::newRow("dollar inside quotes escaped")
      << "<dir>/a $b/Nami" << true << "\"<dir>/a \\\\$b/Nami\"";
}

void SetupBackendsTest::execValue() {
  QFETCH(QString, commandLine);
  QFETCH(bool, makeFile);
  QFETCH(QString, exec);
  QTemporaryDir dir;
  // The temporary folder's name is known only now, so the placeholder is filled in both in the
  // input and in the expected text.
  commandLine.replace("<dir>", dir.path());
  exec.replace("<dir>", dir.path());
  if (makeFile) writeFile(commandLine, "x", true);
  QCOMPARE(FreedesktopMenu::DesktopExecValue(commandLine), exec);
}

void SetupBackendsTest::makeId_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("pattern");
  // Letters, digits, underscore and hyphen pass unchanged, and a name made of these alone gets no
  // digits added.
  QTest::newRow("plain") << "Nami_1-x"
                         << "^Nami_1-x$";
  // The blank is dropped, and since that loses something, a hyphen and eight hex digits are added.
  // If no character is left, as in the next row, the digits stand alone without the hyphen.
  QTest::newRow("blank") << "My Group"
                         << "^MyGroup-[0-9a-f]{8}$";
  QTest::newRow("japanese") << "ナミ"
                            << "^[0-9a-f]{8}$";
}

void SetupBackendsTest::makeId() {
  QFETCH(QString, name);
  QFETCH(QString, pattern);
  QVERIFY2(QRegularExpression(pattern).match(FreedesktopMenu::MakeId(name)).hasMatch(),
           qPrintable(FreedesktopMenu::MakeId(name)));
  // One blank against two: both shrink to MyGroup, so the hex digits alone keep the two ids, and
  // the files named after them, apart.
  QVERIFY(FreedesktopMenu::MakeId("My Group") != FreedesktopMenu::MakeId("My  Group"));
}

void SetupBackendsTest::installsNewFile() {
  QTemporaryDir dir;
  // Three days back, so a copy that simply got the time of installing would be noticed in the
  // check below.
  const QDateTime stamp = QDateTime::currentDateTime().addDays(-3);
  writeFile(dir.path() + "/src/Nami", "program", true, stamp);
  QDir(dir.path()).mkdir("dest");
  FileVersionCheck check;
  const FoundFile found = check.FindFile("Nami", "/win", dir.path() + "/dest");
  QCOMPARE(found.destinationFolder, dir.path() + "/dest");
  // An empty currentFolder means that no copy was found; the proposed destination is still given.
  QVERIFY(found.currentFolder.isEmpty());
  QVERIFY(!found.inUse);
  QVERIFY(!found.buffersTooSmall);
  // The source folder is passed with a closing slash here and without one in installedCopy: both
  // forms have to work.
  QCOMPARE(check.InstallFile(false, "Nami", "Nami", dir.path() + "/src/", found.destinationFolder,
                             found.currentFolder),
           0u);
  const QString installed = dir.path() + "/dest/Nami";
  QCOMPARE(readFile(installed), QByteArray("program"));
  QVERIFY(QFileInfo(installed).isExecutable());
  // Whole seconds are compared, so a file system that keeps coarser fractions doesn't matter.
  QCOMPARE(QFileInfo(installed).lastModified().toSecsSinceEpoch(), stamp.toSecsSinceEpoch());
  // After the install the same search finds the copy, and currentFolder changes from empty to the
  // destination.
  QCOMPARE(check.FindFile("Nami", "/win", dir.path() + "/dest").currentFolder,
           dir.path() + "/dest");
}

void SetupBackendsTest::installedCopy_data() {
  QTest::addColumn<int>("sourceAgeDays");  // days before now
  QTest::addColumn<int>("installedAgeDays");
  QTest::addColumn<bool>("sourceExecutable");
  QTest::addColumn<bool>("installedExecutable");
  QTest::addColumn<bool>("force");
  QTest::addColumn<unsigned>("result");
  QTest::addColumn<bool>("replaced");
  using namespace install_result;
  QTest::newRow("source newer") << 1 << 5 << false << false << false << 0u << true;
  // Equal times are not older, so installing the same file again replaces it without a question.
  QTest::newRow("same time") << 2 << 2 << false << false << false << 0u << true;
  QTest::newRow("source older") << 5 << 1 << false << false << false << unsigned(SourceOlder)
                                << false;
  QTest::newRow("source older, forced") << 5 << 1 << false << false << true << 0u << true;
  // The source is newer, so the type alone stops this copy: one file has the execute bit and the
  // other hasn't.
  QTest::newRow("program over data")
      << 1 << 5 << true << false << false << unsigned(DifferentType) << false;
  // The results are flags, and both reasons are reported at once: the source is five days old
  // against one, and the types differ.
  QTest::newRow("data over program, older too")
      << 5 << 1 << false << true << false << unsigned(DifferentType | SourceOlder) << false;
  QTest::newRow("type differs, forced") << 1 << 5 << true << false << true << 0u << true;
}

void SetupBackendsTest::installedCopy() {
  QFETCH(int, sourceAgeDays);
  QFETCH(int, installedAgeDays);
  QFETCH(bool, sourceExecutable);
  QFETCH(bool, installedExecutable);
  QFETCH(bool, force);
  QFETCH(unsigned, result);
  QFETCH(bool, replaced);
  QTemporaryDir dir;
  // Taken once for both files: two separate readings of the clock could make the "same time" row
  // differ by a little.
  const QDateTime now = QDateTime::currentDateTime();
  writeFile(dir.path() + "/src/f", "new", sourceExecutable, now.addDays(-sourceAgeDays));
  writeFile(dir.path() + "/dest/f", "old", installedExecutable, now.addDays(-installedAgeDays));
  FileVersionCheck check;
  QCOMPARE(check.InstallFile(force, "f", "f", dir.path() + "/src", dir.path() + "/dest",
                             dir.path() + "/dest"),
           result);
  // The content is checked besides the result, since a refused install must leave the old file as
  // it was.
  QCOMPARE(readFile(dir.path() + "/dest/f"), replaced ? QByteArray("new") : QByteArray("old"));
}

void SetupBackendsTest::unreadableSource() {
  QTemporaryDir dir;
  QDir(dir.path()).mkdir("dest");
  QDir(dir.path()).mkpath("src/folder");
  // A pipe is never opened for reading: that would wait for a writer for ever.
  QVERIFY(::mkfifo(QFile::encodeName(dir.path() + "/src/pipe").constData(), 0600) == 0);
  FileVersionCheck check;
  // The three sources give one result: a name that isn't there, a folder, and a pipe. Nothing may
  // appear at the destination for any of them.
  for (const char *source : {"missing", "folder", "pipe"})
    QCOMPARE(check.InstallFile(false, source, "m", dir.path() + "/src/", dir.path() + "/dest", ""),
             unsigned(install_result::CannotReadSource));
  QVERIFY(!QFileInfo::exists(dir.path() + "/dest/m"));
}

void SetupBackendsTest::folderInTheWay() {
  QTemporaryDir dir;
  writeFile(dir.path() + "/src/f", "new");
  QDir(dir.path()).mkpath("dest/f");
  FileVersionCheck check;
  // currentFolder is empty here, as if no copy had been found, yet the folder at the destination
  // is noticed. Force overrides the type difference but can't replace a folder, so the result
  // changes to CannotWrite and the folder stays.
  QCOMPARE(check.InstallFile(false, "f", "f", dir.path() + "/src", dir.path() + "/dest", ""),
           unsigned(install_result::DifferentType));
  QCOMPARE(check.InstallFile(true, "f", "f", dir.path() + "/src", dir.path() + "/dest", ""),
           unsigned(install_result::CannotWrite));
  QVERIFY(QFileInfo(dir.path() + "/dest/f").isDir());
}

void SetupBackendsTest::versionStamp_data() {
  QTest::addColumn<QByteArray>("source");
  QTest::addColumn<QByteArray>("installed");
  QTest::addColumn<bool>("older");
  // The source is written after the installed copy, so by time it is the newer one.
  QTest::newRow("stamp lower") << QByteArray("x\0@(#)Nami 1.9\0y", 16)
                               << QByteArray("@(#)Nami 1.10\n") << true;
  QTest::newRow("stamp higher") << QByteArray("@(#)Nami 2.0") << QByteArray("@(#)Nami 1.10")
                                << false;
  // A missing part counts as zero, so 1.1 equals 1.1.0, and equal is not older.
  QTest::newRow("stamp equal") << QByteArray("@(#)Nami 1.1") << QByteArray("@(#)Nami 1.1.0")
                               << false;
  QTest::newRow("one stamp only: time decides")
      << QByteArray("@(#)Nami 1.0") << QByteArray("plain") << false;
}

void SetupBackendsTest::versionStamp() {
  QFETCH(QByteArray, source);
  QFETCH(QByteArray, installed);
  QFETCH(bool, older);
  QTemporaryDir dir;
  const QDateTime now = QDateTime::currentDateTime();
  // The installed file is two days old and the source one, so by time alone each row would
  // install. Only a lower stamp can bring SourceOlder.
  writeFile(dir.path() + "/dest/f", installed, false, now.addDays(-2));
  writeFile(dir.path() + "/src/f", source, false, now.addDays(-1));
  FileVersionCheck check;
  QCOMPARE(check.InstallFile(false, "f", "f", dir.path() + "/src", dir.path() + "/dest", ""),
           older ? unsigned(install_result::SourceOlder) : 0u);
  // The result is 1 when the first version is higher. The other two checks show that a text
  // without the mark, or with no number after it, has no stamp.
  QCOMPARE(CompareVersions("1.10", "1.9"), 1);
  QCOMPARE(VersionStamp("no stamp"), QString());
  QCOMPARE(VersionStamp("@(#)Nami beta"), QString());
}

void SetupBackendsTest::runningProgramIsInUse() {
  // The test program is itself a running program whose path is known, so nothing has to be started
  // to see one in use.
  const QString self = QCoreApplication::applicationFilePath();
  QVERIFY(IsRunningProgram(self));
  FileVersionCheck check;
  const FoundFile found =
      check.FindFile(QFileInfo(self).fileName(), "/win", QFileInfo(self).path());
  QVERIFY(found.inUse);
  QVERIFY(!found.currentFolder.isEmpty());
  QTemporaryDir dir;
  // This file has the execute bit but nobody runs it: being executable must not be taken for being
  // in use.
  writeFile(dir.path() + "/idle", "x", true);
  QVERIFY(!IsRunningProgram(dir.path() + "/idle"));
}

void SetupBackendsTest::longFolderOverflowsBuffers() {
  FileVersionCheck check;
  // With the slash these are 1024 characters, one too many; the next line has 1023, which still
  // fit. The folder need not exist, since only the length counts.
  QVERIFY(check.FindFile("f", "/win", "/" + QString(1023, 'a')).buffersTooSmall);
  QVERIFY(!check.FindFile("f", "/win", "/" + QString(1022, 'a')).buffersTooSmall);
}

// A help page of 12 000 bytes on a disk that takes 10 000: the copy fails as out of space, the
// installed page stays byte for byte (or no page appears) and no part of the new one is left.
void SetupBackendsTest::fullDiskKeepsTheInstalledFile_data() {
  QTest::addColumn<bool>("installed");
  QTest::newRow("installed copy") << true;
  QTest::newRow("no copy yet") << false;
}

void SetupBackendsTest::fullDiskKeepsTheInstalledFile() {
  QFETCH(bool, installed);
  QTemporaryDir dir;
  const QDateTime now = QDateTime::currentDateTime();
  writeFile(dir.path() + "/src/page.html", QByteArray(12000, 'p'), false, now.addDays(-1));
  QDir(dir.path()).mkdir("dest");
  // The old page is a day older than the source, so the version check lets the copy begin and the
  // failure can come only from the lack of space.
  if (installed) writeFile(dir.path() + "/dest/page.html", "old page", false, now.addDays(-2));
  FileVersionCheck check;
  unsigned result = 0;
  {
    // The limit is set after the test's own files are written, and the block ends it before the
    // results are read. At 10000 bytes the copy has begun when it fails, so there is something to
    // clean up.
    FileSizeLimit full(10000);
    result = check.InstallFile(false, "page.html", "page.html", dir.path() + "/src",
                               dir.path() + "/dest", dir.path() + "/dest");
  }
  QCOMPARE(result, unsigned(install_result::OutOfSpace));
  QCOMPARE(FolderEntries(dir.path() + "/dest"),
           installed ? QStringList{"page.html"} : QStringList());
  if (installed) QCOMPARE(readFile(dir.path() + "/dest/page.html"), QByteArray("old page"));
}

// A pipe or a device where the file belongs is of another type: it is never opened, not
// replaced even by force, and stays what it was.
void SetupBackendsTest::destinationThatIsNoRegularFile_data() {
  QTest::addColumn<bool>("pipe");  // else a device node of our own, where one may be made
  QTest::newRow("pipe") << true;
  QTest::newRow("device") << false;
}

void SetupBackendsTest::destinationThatIsNoRegularFile() {
  QFETCH(bool, pipe);
  QTemporaryDir dir;
  writeFile(dir.path() + "/src/f", "new");
  QDir(dir.path()).mkdir("dest");
  const QString destination = dir.path() + "/dest/f";
  if (pipe) {
    QVERIFY(::mkfifo(QFile::encodeName(destination).constData(), 0600) == 0);
  } else {
    // A device node of our own (the null device's numbers), so that a fault could never touch
    // /dev/null itself.
    const dev_t nullDevice = makedev(1, 3);
    // The row is skipped, not failed, where the system refuses the node; the pipe row still runs.
    if (::mknod(QFile::encodeName(destination).constData(), S_IFCHR | 0600, nullDevice) != 0)
      QSKIP("only the super-user may make a device node");
  }
  FileVersionCheck check;
  const FoundFile found = check.FindFile("f", "/win", dir.path() + "/dest");
  // The search reports whatever stands under the name as the current copy, even a pipe, so
  // InstallFile has to judge the type.
  QCOMPARE(found.currentFolder, dir.path() + "/dest");
  // Plain first, then forced, on the same destination: force changes the reason but not the
  // outcome.
  for (const bool force : {false, true})
    QCOMPARE(
        check.InstallFile(force, "f", "f", dir.path() + "/src", dir.path() + "/dest",
                          found.currentFolder),
        force ? unsigned(install_result::CannotWrite) : unsigned(install_result::DifferentType));
  QCOMPARE(FolderEntries(dir.path() + "/dest"), QStringList{"f"});
  // stat() reads the type without opening the file; opening the pipe could wait for a partner.
  struct stat status {};
  QVERIFY(::stat(QFile::encodeName(destination).constData(), &status) == 0);
  QVERIFY(pipe ? S_ISFIFO(status.st_mode) : S_ISCHR(status.st_mode));
}

// A menu entry that the disk cannot take is not written at all, not cut short.
void SetupBackendsTest::menuEntryOnAFullDisk() {
  MenuRig rig;
  QVERIFY(rig.client.Connect());
  QVERIFY(rig.client.CreateGroup("Nami"));
  {
    // The group is made before the limit, so its files are complete. The entry's first two lines
    // alone take 33 bytes, so 20 cut it off in the middle.
    FileSizeLimit full(20);
    QVERIFY(!rig.client.AddItem("/home/u/Nami/Nami", "Nami"));
  }
  // The whole folder is compared, not desktopFiles(), which would miss a part left under a name
  // without the .desktop ending.
  QCOMPARE(FolderEntries(rig.menu.applicationsFolder()), QStringList());
}

QTEST_GUILESS_MAIN(SetupBackendsTest)
#include "setup_backends_test.moc"
