// The installation run through scripted windows, version check and Program Manager: folders,
// disk prompts, every version-check result, menu entries and the dialog sequence.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "core/install.h"
#include "core/messages.h"
#include "core/sequence.h"
#include "file_size_limit.h"
#include "setup_fakes.h"

namespace {
using namespace install_result;

// One run's world: a source folder "<root>/src", install folder "<root>/inst", and fakes that
// log into one list. Paths in the log are written with "<root>" for the temporary folder.
struct Rig {
  // The order of the fields matters. The root needs the temporary folder, and the installer is
  // built from the script and the three fakes, so it comes last. It sees later changes to the
  // script, which is why tests may fill in disks, groups and folders after the Rig exists.
  QTemporaryDir dir;
  QString root = dir.path();
  SetupScript script;
  FakeUi ui;
  FakeVersionCheck versions;
  FakeProgman menu;
  // Messages go into the same list as the window calls, so a test can check that a beep came
  // before its message.
  SetupMessageRecorder messages{[this](const QString &text) { ui.log << "msg:" + text; }};
  Installer installer{script, ui, versions, menu};

  // Only "src" is created. "inst" is left out on purpose: InstallAll makes it, while tests that
  // call CopyFiles directly have to create it themselves.
  Rig() {
    QDir(root).mkdir("src");
    script.sourceFolder = root + "/src";
    script.installFolder = root + "/inst";
    script.windowsFolder = root + "/win";
    script.systemFolder = root + "/sys";
    versions.log = &ui.log;
    menu.log = &ui.log;
  }
  // The file's content is its own name. Another folder, such as "disk", gives a test a second
  // place to install from.
  void addSource(const QString &name, const QString &folder = "src") {
    QDir(root).mkpath(folder);
    QFile file(root + "/" + folder + "/" + name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(name.toUtf8());
  }
  // Disks are numbered from 1 in the order they are added. The returned reference points into
  // script.disks, so use it before adding another disk.
  DiskEntry &addDisk(const QString &checkFile = {}, const QString &label = {}) {
    script.disks.push_back({int(script.disks.size()) + 1, checkFile, label, {}});
    return script.disks.back();
  }
  // Source and target name are the same here; tests that need a renamed file push their own entry.
  static void addFile(DiskEntry &disk, const QString &name, const QString &folder = "%AppDir%") {
    disk.files.push_back({folder, name, name});
  }
  QStringList log() const {
    QStringList out = ui.log;
    out.replaceInStrings(root, "<root>");
    return out;
  }
  // The log entries that start with one of the prefixes.
  QStringList logOf(const QStringList &prefixes) const {
    QStringList out;
    for (const QString &entry : log())
      for (const QString &prefix : prefixes)
        if (entry.startsWith(prefix)) {
          out << entry;
          // One match is enough; without the break an entry matching two prefixes would be listed
          // twice.
          break;
        }
    return out;
  }
};

// What the user sees or hears in the course of the dialogs. Copy window, wait cursor, redraw and
// menu entries are left out, so the expected lists stay free of the copying details.
const QStringList kDialogs{"129", "130", "131", "133", "134", "136", "beep", "msg:"};
}  // namespace

class SetupInstallTest : public QObject {
  Q_OBJECT
 private slots:
  void makeDirectory_data();
  void makeDirectory();
  void checkDisk();
  void diskWithoutCheckFileIsNeverPrompted();
  void diskPrompt_data();
  void diskPrompt();
  void copyWindowShowsBothPaths();
  void versionResults_data();
  void versionResults();
  void missingTargetParentStopsTheRun();
  void makeDirCreatesTheParentFirst();
  void installFolderThatCannotBeMadeSendsBack();
  void namesOutsideTheInstallFolder_data();
  void namesOutsideTheInstallFolder();
  void stoppedCopyEndsWithoutEndMessage();
  void menuCommands();
  void menuGroupShownOrCreated_data();
  void menuGroupShownOrCreated();
  void menuItemFailureIsReportedPerItem();
  void noProgramManagerStillFinishes();
  void startedServerIsClosed();
  void noGroupsNoConversation();
  void sequence_data();
  void sequence();
  void initFolders();
};

void SetupInstallTest::makeDirectory_data() {
  QTest::addColumn<QString>("path");  // below the temporary folder; "<none>" for ""
  QTest::addColumn<int>("result");
  QTest::addColumn<bool>("existsAfter");
  // A folder that is already there counts as success, so installing a second time is no error.
  QTest::newRow("existing") << "have" << 0 << true;
  QTest::newRow("new, one level") << "new" << 0 << true;
  QTest::newRow("trailing separator") << "new/" << 0 << true;
  // Only the last level is made: "no" is missing, so "no/such" fails and "no" is not created for
  // it.
  QTest::newRow("missing parent") << "no/such" << 1 << false;
  // The path exists afterwards, but as a file; the check uses isDir(), hence false.
  QTest::newRow("a file in the way") << "file" << 1 << false;
  QTest::newRow("empty name") << "<none>" << 1 << false;
}

void SetupInstallTest::makeDirectory() {
  QFETCH(QString, path);
  QFETCH(int, result);
  QFETCH(bool, existsAfter);
  QTemporaryDir dir;
  QDir(dir.path()).mkdir("have");
  QFile file(dir.filePath("file"));
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.close();
  // The empty name needs a marker of its own, because an empty path below the temporary folder
  // would mean that folder itself, which exists.
  const QString full = path == "<none>" ? QString() : dir.path() + "/" + path;
  QCOMPARE(MakeDirectory(full), result);
  if (!full.isEmpty()) QCOMPARE(QFileInfo(full).isDir(), existsAfter);
}

void SetupInstallTest::checkDisk() {
  Rig rig;
  rig.addSource("CHK");
  // An empty check name passes without looking for a file; otherwise 0 means found and 1 means
  // missing.
  QCOMPARE(rig.installer.CheckDisk(""), 0);
  // Both forms of the source folder must work, with and without the final separator, since the
  // disk prompt leaves one with it.
  rig.script.sourceFolder += "/";
  QCOMPARE(rig.installer.CheckDisk("CHK"), 0);
  QCOMPARE(rig.installer.CheckDisk("NONE"), 1);
}

void SetupInstallTest::diskWithoutCheckFileIsNeverPrompted() {
  Rig rig;
  rig.addSource("a");
  Rig::addFile(rig.addDisk("", "no check"), "a");
  // CopyFiles does not get as far as InstallAll's folder step, so the install folder is made by
  // hand.
  QDir(rig.root).mkdir("inst");
  QCOMPARE(rig.installer.CopyFiles(), 0);
  QVERIFY(rig.logOf({"133", "asterisk"}).isEmpty());
  // The full order for one file: the version check looks for the target, the paths are shown, and
  // then the file is installed. The copy window closes before the wait cursor ends.
  QCOMPARE(rig.log(), (QStringList{"132open", "wait+", "find:a", "132:<root>/src/a|<root>/inst/a",
                                   "install:a", "132close", "wait-"}));
}

void SetupInstallTest::diskPrompt_data() {
  // Answers: a result, optionally with a folder typed into the drive field ("" = untouched).
  QTest::addColumn<QList<int>>("results");
  QTest::addColumn<QStringList>("typed");
  QTest::addColumn<int>("copyResult");
  QTest::addColumn<QStringList>("expected");
  QTest::addColumn<QString>("sourceAfter");
  const int ok = int(DialogResult::Ok), cancel = int(DialogResult::Cancel);
  // The Rig sets the source folder without a final separator; the prompt shows it with one.
  const QString prompt = "133:'Disk 1'|<root>/src/";
  // A folder typed without a separator is taken over with one added, as the last column shows.
  QTest::newRow("continue with the disk's folder")
      << QList<int>{ok} << QStringList{"<root>/disk"} << 0
      << QStringList{"asterisk", prompt, "find:a", "install:a"} << "<root>/disk/";
  // Leaving the field alone keeps "src", where the check file is missing, so the beep and the
  // prompt come again. The second answer names the right folder and the copy goes on.
  QTest::newRow("continue unchanged asks again")
      << QList<int>{ok, ok} << QStringList{"", "<root>/disk/"} << 0
      << QStringList{"asterisk", prompt, "asterisk", prompt, "find:a", "install:a"}
      << "<root>/disk/";
  // Ok in window 134 confirms the end: CopyFiles returns 1 before any file is looked up, and the
  // source folder stays as it was.
  QTest::newRow("cancel and end") << QList<int>{cancel, ok} << QStringList{"", ""} << 1
                                  << QStringList{"asterisk", prompt, "beep", "134"}
                                  << "<root>/src/";
  // The second Cancel answers window 134 and means going back. The folder typed before the first
  // Cancel is already in force, so the check now succeeds and no second prompt appears. The
  // install folder dialog differs: it drops text typed before a cancel.
  QTest::newRow("cancel, back, the typed folder counts")
      << QList<int>{cancel, cancel} << QStringList{"<root>/disk", ""} << 0
      << QStringList{"asterisk", prompt, "beep", "134", "find:a", "install:a"} << "<root>/disk/";
}

void SetupInstallTest::diskPrompt() {
  QFETCH(QList<int>, results);
  QFETCH(QStringList, typed);
  QFETCH(int, copyResult);
  QFETCH(QStringList, expected);
  QFETCH(QString, sourceAfter);
  Rig rig;
  // The check file and the file to copy both lie in "disk" only, so the run cannot get past the
  // prompt until that folder is given.
  rig.addSource("CHK", "disk");
  rig.addSource("a", "disk");
  QDir(rig.root).mkdir("inst");
  Rig::addFile(rig.addDisk("CHK", "Disk 1"), "a");
  for (int i = 0; i < results.size(); ++i) {
    QString text = typed[i];
    text.replace("<root>", rig.root);
    // No text means the drive field is not touched, which is different from clearing it.
    if (text.isEmpty())
      rig.ui.answer(DialogResult(results[i]));
    else
      rig.ui.answerTyping(DialogResult(results[i]), text);
  }
  QCOMPARE(rig.installer.CopyFiles(), copyResult);
  QCOMPARE(rig.logOf({"asterisk", "133", "beep", "134", "find", "install"}), expected);
  QCOMPARE(QString(rig.script.sourceFolder).replace(rig.root, "<root>"), sourceAfter);
  QVERIFY(!rig.ui.ranOut);
  // Each begun wait cursor must be ended, on the cancelled path as well, and ending it is the last
  // thing logged.
  QCOMPARE(rig.ui.waitDepth, 0);
  QCOMPARE(rig.log().last(), QString("wait-"));
}

void SetupInstallTest::copyWindowShowsBothPaths() {
  Rig rig;
  rig.addSource("a");
  DiskEntry &disk = rig.addDisk();
  // Different source and target names show that the left path uses the first and the right path
  // the second.
  disk.files.push_back({"%AppDir%/sub", "a", "renamed"});
  QDir(rig.root).mkpath("inst/sub");
  QCOMPARE(rig.installer.CopyFiles(), 0);
  QVERIFY(rig.log().contains("132:<root>/src/a|<root>/inst/sub/renamed"));
  QVERIFY(QFileInfo::exists(rig.root + "/inst/sub/renamed"));
}

void SetupInstallTest::versionResults_data() {
  // Each install or force call for "one" takes the next result; once the list is used up the call
  // gives 0, which is success.
  QTest::addColumn<QList<unsigned>>("results");  // install results for the file "one"
  QTest::addColumn<int>("found");                // 1: in use, 2: buffers too small
  QTest::addColumn<QList<int>>("answers");       // problem dialog answers
  QTest::addColumn<QStringList>("calls");
  QTest::addColumn<QStringList>("problems");
  QTest::addColumn<int>("copyResult");

  using R = QList<unsigned>;
  const int skip = int(DialogResult::Skip), force = int(DialogResult::Force),
            stop = int(DialogResult::Stop), close = int(DialogResult::Cancel);
  // The calls when "one" is installed or passed over and the run goes on to "two". A list without
  // "two" means that the run ended.
  const QStringList bothInstalled{"find:one", "install:one", "find:two", "install:two"};
  const QString dest = "<root>/inst/one";
  // Each expected entry is the five lines of the dialog followed by three digits for skip, force
  // and stop. Here 111 offers all three.
  const QString codePage =
      "136:ｲﾝｽﾄｰﾙするﾌｧｲﾙは、現在実行中のWindows|"
      "では、正常に表示できないと思われます。|強行するとWindowsの動作に影響が|"
      "でる可能性があります。|" +
      dest + "|111";
  const QString type =
      "136:ｲﾝｽﾄｰﾙするﾌｧｲﾙは、既に存在するﾌｧｲﾙと|内部種別が違っています。|"
      "強行するとWindowsの動作に影響が|でる可能性があります。|" +
      dest + "|111";
  // The bars in a row are empty lines. With 001 only stopping is offered, and closing the dialog
  // ends the run as well.
  const QString space =
      "136:ｲﾝｽﾄｰﾙ先のﾄﾞﾗｲﾌﾞの空き容量が不足|しています。|"
      "ｾｯﾄｱｯﾌﾟを継続することはできません。|||001";
  const QString memory = "136:ﾒﾓﾘが不足しています。|ｾｯﾄｱｯﾌﾟを継続することはできません。||||001";
  // With 101 forcing is not offered. This dialog names the source path, while the write and in-use
  // dialogs name the destination.
  const QString source =
      "136:転送元のﾌｧｲﾙが読み込めないか|または、下記のﾌｧｲﾙが見つかりません。|||"
      "<root>/src/one|101";
  const QString write =
      "136:ｲﾝｽﾄｰﾙ先のﾌｧｲﾙに書き込めません。|書き込みの権限を確かめて下さい。|||" + dest + "|101";
  const QString inUse =
      "136:ｲﾝｽﾄｰﾙを行うﾌｧｲﾙが使用されています。|全てのｱﾌﾟﾘｹｰｼｮﾝを終了して下さい。|||" + dest +
      "|101";
  const QString buffers = "136:この環境ではｾｯﾄｱｯﾌﾟを継続|できません。||||001";

  QTest::newRow("installed") << R{} << 0 << QList<int>{} << bothInstalled << QStringList{} << 0;
  // A newer installed copy is kept without a question, and the run goes on.
  QTest::newRow("installed copy newer is kept")
      << R{SourceOlder} << 0 << QList<int>{} << bothInstalled << QStringList{} << 0;
  // Results are bits that can be combined. The older source is decisive, so the type difference
  // set beside it raises no dialog.
  QTest::newRow("older wins over a type difference")
      << R{SourceOlder | DifferentType} << 0 << QList<int>{} << bothInstalled << QStringList{} << 0;
  // A different language alone is not put to the user: the file is installed again with force at
  // once.
  QTest::newRow("language forced without asking")
      << R{DifferentLanguage, 0} << 0 << QList<int>{}
      << QStringList{"find:one", "install:one", "force:one", "find:two", "install:two"}
      << QStringList{} << 0;
  // The forced call reporting the same difference again is not a reason for a third call or a
  // dialog.
  QTest::newRow("language differs twice, next file")
      << R{DifferentLanguage, DifferentLanguage} << 0 << QList<int>{}
      << QStringList{"find:one", "install:one", "force:one", "find:two", "install:two"}
      << QStringList{} << 0;
  QTest::newRow("code page, force")
      << R{DifferentCodePage, 0} << 0 << QList<int>{force}
      << QStringList{"find:one", "install:one", "force:one", "find:two", "install:two"}
      << QStringList{codePage} << 0;
  QTest::newRow("code page, skip") << R{DifferentCodePage} << 0 << QList<int>{skip} << bothInstalled
                                   << QStringList{codePage} << 0;
  // Closing this dialog counts as skipping, not as stopping, so "two" is still installed.
  QTest::newRow("code page, closed") << R{DifferentCodePage} << 0 << QList<int>{close}
                                     << bothInstalled << QStringList{codePage} << 0;
  QTest::newRow("code page, stop")
      << R{DifferentCodePage} << 0 << QList<int>{stop} << QStringList{"find:one", "install:one"}
      << QStringList{codePage} << 1;
  // The user has already agreed to force, so the same difference on the second call is passed
  // over.
  QTest::newRow("type, forced, differs again: no second question")
      << R{DifferentType, DifferentType} << 0 << QList<int>{force}
      << QStringList{"find:one", "install:one", "force:one", "find:two", "install:two"}
      << QStringList{type} << 0;
  QTest::newRow("out of space") << R{OutOfSpace} << 0 << QList<int>{stop}
                                << QStringList{"find:one", "install:one"} << QStringList{space}
                                << 1;
  // Only the differences are passed over after forcing; a hard error such as a full drive is still
  // reported and ends the run.
  QTest::newRow("out of space on the forced call")
      << R{DifferentLanguage, OutOfSpace} << 0 << QList<int>{close}
      << QStringList{"find:one", "install:one", "force:one"} << QStringList{space} << 1;
  QTest::newRow("out of memory") << R{OutOfMemory} << 0 << QList<int>{close}
                                 << QStringList{"find:one", "install:one"} << QStringList{memory}
                                 << 1;
  QTest::newRow("source unreadable, skip")
      << R{CannotReadSource} << 0 << QList<int>{skip} << bothInstalled << QStringList{source} << 0;
  QTest::newRow("source unreadable, closed")
      << R{CannotReadSource} << 0 << QList<int>{close} << bothInstalled << QStringList{source} << 0;
  QTest::newRow("source unreadable, stop")
      << R{CannotReadSource} << 0 << QList<int>{stop} << QStringList{"find:one", "install:one"}
      << QStringList{source} << 1;
  QTest::newRow("cannot write, closed")
      << R{CannotWrite} << 0 << QList<int>{close} << bothInstalled << QStringList{write} << 0;
  QTest::newRow("cannot write, stop")
      << R{CannotWrite} << 0 << QList<int>{stop} << QStringList{"find:one", "install:one"}
      << QStringList{write} << 1;
  // The file in use is noticed by the find step, so skipping means that its install call is never
  // made.
  QTest::newRow("in use, skip") << R{} << 1 << QList<int>{skip}
                                << QStringList{"find:one", "find:two", "install:two"}
                                << QStringList{inUse} << 0;
  // The one dialog here where closing and skipping part ways: skip leaves the file out, while
  // closing goes ahead with the install.
  QTest::newRow("in use, closed: installs anyway")
      << R{} << 1 << QList<int>{close} << bothInstalled << QStringList{inUse} << 0;
  QTest::newRow("in use, stop") << R{} << 1 << QList<int>{stop} << QStringList{"find:one"}
                                << QStringList{inUse} << 1;
  // Also reported by the find step, and the run ends before any install call.
  QTest::newRow("buffers too small")
      << R{} << 2 << QList<int>{close} << QStringList{"find:one"} << QStringList{buffers} << 1;
}

void SetupInstallTest::versionResults() {
  QFETCH(QList<unsigned>, results);
  QFETCH(int, found);
  QFETCH(QList<int>, answers);
  QFETCH(QStringList, calls);
  QFETCH(QStringList, problems);
  QFETCH(int, copyResult);
  Rig rig;
  rig.addSource("one");
  rig.addSource("two");
  QDir(rig.root).mkdir("inst");
  DiskEntry &disk = rig.addDisk();
  Rig::addFile(disk, "one");
  // The second file has no queued results and simply succeeds; it is there to show whether the run
  // went on after "one".
  Rig::addFile(disk, "two");
  rig.versions.results["one"] = std::deque<unsigned>(results.begin(), results.end());
  if (found == 1) rig.versions.found["one"].inUse = true;
  if (found == 2) rig.versions.found["one"].buffersTooSmall = true;
  for (int answer : answers) rig.ui.answer(DialogResult(answer));

  QCOMPARE(rig.installer.CopyFiles(), copyResult);
  QCOMPARE(rig.versions.calls, calls);
  QCOMPARE(rig.logOf({"136"}), problems);
  // Together with the next check this proves that exactly as many dialogs came up as the row has
  // answers.
  QVERIFY(!rig.ui.ranOut);
  QVERIFY(rig.ui.answers.empty());
  // Every problem dialog comes with a beep just before it.
  const QStringList log = rig.log();
  for (int i = 0; i < log.size(); ++i)
    if (log[i].startsWith("136")) QCOMPARE(log[i - 1], QString("beep"));
  // Equal counts rule out a beep without a dialog, which the loop above would not notice.
  QCOMPARE(rig.logOf({"beep"}).size(), problems.size());
  // Stopped runs too must close the copy window and give back the cursor.
  QCOMPARE(log.last(), QString("wait-"));
  QVERIFY(log.contains("132close"));
}

void SetupInstallTest::missingTargetParentStopsTheRun() {
  Rig rig;
  rig.addSource("a");
  rig.addSource("b");
  QDir(rig.root).mkdir("inst");
  DiskEntry &disk = rig.addDisk();
  // With "x" missing, "y" cannot be made inside it. The failure comes before the version check is
  // asked about "a", and "b" is not tried although its folder exists.
  Rig::addFile(disk, "a", "%AppDir%/x/y");
  Rig::addFile(disk, "b");
  QCOMPARE(rig.installer.CopyFiles(), 1);
  QCOMPARE(rig.logOf(kDialogs), (QStringList{"beep", "msg:" + setup_text::kTargetFolderFailed}));
  QVERIFY(rig.versions.calls.isEmpty());
}

void SetupInstallTest::makeDirCreatesTheParentFirst() {
  Rig rig;
  rig.addSource("a");
  Rig::addFile(rig.addDisk(), "a", "%AppDir%/x/y");
  // The listed "x" is made first, and "y" is then made by the copy itself, one level below. The
  // second entry fails for want of "no", but that brings no message: the finishing one is all that
  // is shown.
  rig.script.foldersToMake << "%AppDir%/x"
                           << "%AppDir%/no/such";
  QCOMPARE(rig.installer.InstallAll(), InstallOutcome::Finished);
  QVERIFY(QFileInfo::exists(rig.root + "/inst/x/y/a"));
  QCOMPARE(rig.logOf({"msg:"}), QStringList{"msg:" + setup_text::kFinished});
}

void SetupInstallTest::installFolderThatCannotBeMadeSendsBack() {
  Rig rig;
  // The parent "no" is missing, so the folder cannot be made. The user is sent back to choose
  // another one before the copy window opens, and "a" is never looked for.
  rig.script.installFolder = rig.root + "/no/such";
  Rig::addFile(rig.addDisk(), "a");
  QCOMPARE(rig.installer.InstallAll(), InstallOutcome::BackToFolderDialog);
  QCOMPARE(rig.log(), (QStringList{"redraw", "beep", "msg:" + setup_text::kInstallFolderFailed}));
}

// The install folder is the one place the copy writes to: a folder or target name of the
// script that leads elsewhere is refused before anything is copied, with the name in the
// message; the run stops there.
void SetupInstallTest::namesOutsideTheInstallFolder_data() {
  QTest::addColumn<QString>("where");  // "CopyDir", "MakeDir" or "File" (its target name)
  QTest::addColumn<QString>("name");
  QTest::addColumn<bool>("refused");
  QTest::newRow("the install folder") << "CopyDir"
                                      << "%AppDir%" << false;
  QTest::newRow("below it") << "CopyDir"
                            << "%AppDir%/help" << false;
  QTest::newRow("made below it") << "MakeDir"
                                 << "%AppDir%/sample/duct" << false;
  QTest::newRow("target below it") << "File"
                                   << "help/index.html" << false;
  // Dots inside a name are harmless; what is refused is a whole path part that is "..".
  QTest::newRow("dots in a name") << "File"
                                  << "a..b" << false;
  QTest::newRow("up and out") << "CopyDir"
                              << "%AppDir%/../elsewhere" << true;
  // Refused although it would end up inside the install folder: the ".." itself decides, not the
  // place the path leads to.
  QTest::newRow("up and back in") << "CopyDir"
                                  << "%AppDir%/x/../help" << true;
  QTest::newRow("absolute folder") << "CopyDir"
                                   << "/tmp/elsewhere" << true;
  // Expands to "<root>/instx", a neighbour whose path begins with the install folder's own text,
  // so comparing beginnings without a separator would let it through.
  QTest::newRow("folder beside it") << "CopyDir"
                                    << "%AppDir%x" << true;
  QTest::newRow("no macro: the current folder") << "CopyDir"
                                                << "help" << true;
  QTest::newRow("the data folder") << "CopyDir"
                                   << "%WinDir%/applications" << true;
  // Other macros are known too, but they lead to folders outside, so the name is refused for
  // folders to make as well as for copies.
  QTest::newRow("made outside") << "MakeDir"
                                << "%SysDir%" << true;
  QTest::newRow("made up and out") << "MakeDir"
                                   << "%AppDir%/../x" << true;
  QTest::newRow("target up and out") << "File"
                                     << "../x" << true;
  QTest::newRow("absolute target") << "File"
                                   << "/tmp/x" << true;
}

void SetupInstallTest::namesOutsideTheInstallFolder() {
  QFETCH(QString, where);
  QFETCH(QString, name);
  QFETCH(bool, refused);
  Rig rig;
  rig.addSource("a");
  DiskEntry &disk = rig.addDisk();
  if (where == "CopyDir") Rig::addFile(disk, "a", name);
  // The folder is a good one here, so the target name alone decides.
  if (where == "File") disk.files.push_back({"%AppDir%", "a", name});
  if (where == "MakeDir") {
    Rig::addFile(disk, "a");
    rig.script.foldersToMake << name;
  }
  // Gives back the name as the script has it, with its macro not expanded, or an empty string when
  // all names stay inside. The same text goes into the message below.
  QCOMPARE(rig.installer.NameOutsideInstallFolder(), refused ? name : QString());
  // The accepted names are tested for the check alone; no installation is run for them.
  if (!refused) return;
  QCOMPARE(rig.installer.InstallAll(), InstallOutcome::Stopped);
  QCOMPARE(rig.log(), (QStringList{"redraw", "beep",
                                   "msg:" + setup_text::kNameOutsideInstallFolder.arg(name)}));
  QVERIFY(rig.versions.calls.isEmpty());
  // "inst" is there because the install folder is made before the names are refused. It has to be
  // empty, since neither folders nor files may follow.
  QCOMPARE(FolderEntries(rig.root), (QStringList{"inst", "src"}));
  QCOMPARE(FolderEntries(rig.root + "/inst"), QStringList());
}

void SetupInstallTest::stoppedCopyEndsWithoutEndMessage() {
  Rig rig;
  rig.addSource("a");
  Rig::addFile(rig.addDisk(), "a");
  rig.script.groups.push_back({"G", {{"A", "a"}}});
  // No answer is queued, so the fake dialog falls back to Stop. The menu must then be left alone,
  // even though a group is waiting to be registered.
  rig.versions.results["a"] = {OutOfSpace};
  QCOMPARE(rig.installer.InstallAll(), InstallOutcome::Stopped);
  QVERIFY(rig.logOf({"msg:"}).isEmpty());
  QVERIFY(rig.menu.commands.isEmpty());
}

void SetupInstallTest::menuCommands() {
  Rig rig;
  // Menu commands only carry this path as text, so the folder need not exist.
  rig.script.installFolder = "/home/u/Nami";
  rig.script.groups.push_back({"Nami", {{"Nami", "%AppDir%/Nami"}, {"Readme", "less %AppDir%/R"}}});
  // A group that cannot be shown is taken as not there yet, which brings on the CreateGroup
  // command.
  rig.menu.failingCommands["[ShowGroup("] = true;
  rig.installer.RegisterProgramGroups();
  // Each item is replaced before it is added, so that repeating the installation does not double
  // it. The macro is expanded wherever it stands in the command line, as "less %AppDir%/R" shows.
  QCOMPARE(
      rig.menu.commands,
      (QStringList{"[ShowGroup(\"Nami\",1)]", "[CreateGroup(\"Nami\")]", "[ReplaceItem(\"Nami\")]",
                   "[AddItem(/home/u/Nami/Nami,\"Nami\",\"\",0,,,\"\",0,0)]",
                   "[ReplaceItem(\"Readme\")]",
                   "[AddItem(less /home/u/Nami/R,\"Readme\",\"\",0,,,\"\",0,0)]"}));
  QCOMPARE(rig.log().first(), QString("connect:ok"));
  QCOMPARE(rig.log()[1], QString("138open"));
  // The server is let go after the window and the wait cursor are gone. It was already running
  // when the first connect succeeded, so it is not closed.
  QCOMPARE(rig.log().mid(rig.log().size() - 3), (QStringList{"138close", "wait-", "disconnect"}));
  QVERIFY(rig.logOf({"msg:"}).isEmpty());
  QCOMPARE(rig.menu.closes, 0);
}

void SetupInstallTest::menuGroupShownOrCreated_data() {
  QTest::addColumn<bool>("showFails");
  QTest::addColumn<bool>("createFails");
  QTest::addColumn<QStringList>("firstGroupCommands");
  QTest::addColumn<QStringList>("messages");
  QTest::newRow("existing group only shown")
      << false << false << QStringList{"[ShowGroup(\"A\",1)]", "[ReplaceItem(\"i\")]"}
      << QStringList{};
  QTest::newRow("new group created")
      << true << false
      << QStringList{"[ShowGroup(\"A\",1)]", "[CreateGroup(\"A\")]", "[ReplaceItem(\"i\")]"}
      << QStringList{};
  // Failures are set by command prefix and so hit both groups, which gives two messages. No items
  // are sent for a group that could not be created, but the next group is still tried.
  QTest::newRow("group fails, next group goes on")
      << true << true << QStringList{"[ShowGroup(\"A\",1)]", "[CreateGroup(\"A\")]"}
      << QStringList{"msg:" + setup_text::kGroupFailed, "msg:" + setup_text::kGroupFailed};
}

void SetupInstallTest::menuGroupShownOrCreated() {
  QFETCH(bool, showFails);
  QFETCH(bool, createFails);
  QFETCH(QStringList, firstGroupCommands);
  QFETCH(QStringList, messages);
  Rig rig;
  rig.script.groups.push_back({"A", {{"i", "c"}}});
  rig.script.groups.push_back({"B", {{"j", "d"}}});
  // An entry set to false makes no command fail; the fake wants both a matching prefix and a true
  // value.
  rig.menu.failingCommands["[ShowGroup("] = showFails;
  rig.menu.failingCommands["[CreateGroup("] = createFails;
  rig.installer.RegisterProgramGroups();
  // Only the commands of the first group are compared in full; the next line just makes sure that
  // the second one was reached.
  QCOMPARE(rig.menu.commands.mid(0, firstGroupCommands.size()), firstGroupCommands);
  QVERIFY(rig.menu.commands.contains("[ShowGroup(\"B\",1)]"));
  QCOMPARE(rig.logOf({"msg:"}), messages);
}

void SetupInstallTest::menuItemFailureIsReportedPerItem() {
  Rig rig;
  rig.script.groups.push_back({"A", {{"i", "c"}, {"j", "d"}}});
  rig.menu.failingCommands["[AddItem("] = true;
  // There is normally nothing to replace on a first installation, so this failure must not add to
  // the two messages expected for AddItem.
  rig.menu.failingCommands["[ReplaceItem("] = true;  // ignored
  rig.installer.RegisterProgramGroups();
  QCOMPARE(rig.logOf({"msg:"}),
           (QStringList{"msg:" + setup_text::kItemFailed, "msg:" + setup_text::kItemFailed}));
  QCOMPARE(rig.menu.commands.filter("[AddItem(").size(), 2);
}

void SetupInstallTest::noProgramManagerStillFinishes() {
  Rig rig;
  rig.addSource("a");
  Rig::addFile(rig.addDisk(), "a");
  rig.script.groups.push_back({"A", {{"i", "c"}}});
  // The first attempt fails, the server is started once, and the second attempt fails too. The
  // files are already in place by then, so the run reports the missing menu and still counts as
  // finished.
  rig.menu.connects = {false, false};
  QCOMPARE(rig.installer.InstallAll(), InstallOutcome::Finished);
  QCOMPARE(rig.logOf({"msg:"}),
           (QStringList{"msg:" + setup_text::kNoProgramManager, "msg:" + setup_text::kFinished}));
  QCOMPARE(rig.menu.starts, 1);
  QVERIFY(rig.menu.commands.isEmpty());
  QVERIFY(!rig.log().contains("138open"));
}

void SetupInstallTest::startedServerIsClosed() {
  Rig rig;
  rig.script.groups.push_back({"A", {{"i", "c"}}});
  // The second attempt succeeds with the server that the installer started itself, so it also has
  // to close it, after disconnecting.
  rig.menu.connects = {false, true};
  rig.installer.RegisterProgramGroups();
  QCOMPARE(rig.menu.starts, 1);
  QCOMPARE(rig.logOf({"disconnect", "close"}), (QStringList{"disconnect", "close"}));
  QVERIFY(rig.logOf({"msg:"}).isEmpty());
}

void SetupInstallTest::noGroupsNoConversation() {
  Rig rig;
  rig.installer.RegisterProgramGroups();
  // Without groups there is not even an attempt to connect, nor a wait cursor.
  QVERIFY(rig.log().isEmpty());
}

void SetupInstallTest::sequence_data() {
  // Answers go to whichever window comes next, 134 included, where Ok ends the installation and
  // Cancel goes back. In the first row: welcome cancelled, 134 goes back, welcome cancelled again,
  // 134 ends it.
  QTest::addColumn<QList<int>>("results");
  QTest::addColumn<QStringList>("typed");  // "-" for nothing typed
  QTest::addColumn<QStringList>("expected");
  QTest::addColumn<int>("outcome");
  const int ok = int(DialogResult::Ok), cancel = int(DialogResult::Cancel),
            back = int(DialogResult::Back);
  // The five start lines joined with bars; the empty second, fourth and fifth lines leave the
  // double bars.
  const QString welcome = "129:line 1||line 3||";
  const QString folder = "130:<root>/inst";
  const QString confirm = "131:<root>/win|<root>/sys|<root>/inst";
  const int cancelled = int(RunOutcome::Cancelled), finished = int(RunOutcome::Finished);

  QTest::newRow("cancel at the welcome, back shows it again")
      << QList<int>{cancel, cancel, cancel, ok} << QStringList{"-", "-", "-", "-"}
      << QStringList{welcome, "beep", "134", welcome, "beep", "134"} << cancelled;
  QTest::newRow("cancel at the folder, back shows it again")
      << QList<int>{ok, cancel, cancel, cancel, ok} << QStringList{"-", "-", "-", "-", "-"}
      << QStringList{welcome, folder, "beep", "134", folder, "beep", "134"} << cancelled;
  // The typed folder is dropped with the cancel, so the dialog comes back with the old
  // "<root>/inst".
  QTest::newRow("text typed before cancelling is not kept")
      << QList<int>{ok, cancel, cancel, cancel, ok}
      << QStringList{"-", "<root>/other", "-", "-", "-"}
      << QStringList{welcome, folder, "beep", "134", folder, "beep", "134"} << cancelled;
  QTest::newRow("cancel at the confirmation, back shows it again, then start")
      << QList<int>{ok, ok, cancel, cancel, ok} << QStringList{"-", "-", "-", "-", "-"}
      << QStringList{welcome,
                     folder,
                     confirm,
                     "beep",
                     "134",
                     confirm,
                     "msg:" + setup_text::kFinished}
      << finished;
  QTest::newRow("trailing separator removed")
      << QList<int>{ok, ok, cancel, ok} << QStringList{"-", "<root>/typed/", "-", "-"}
      << QStringList{welcome, folder, "131:<root>/win|<root>/sys|<root>/typed", "beep", "134"}
      << cancelled;
  // "typed//" becomes "typed/": a single separator is cut off, not all of them.
  QTest::newRow("only one trailing separator removed")
      << QList<int>{ok, ok, cancel, ok} << QStringList{"-", "<root>/typed//", "-", "-"}
      << QStringList{welcome, folder, "131:<root>/win|<root>/sys|<root>/typed/", "beep", "134"}
      << cancelled;
  // The folder accepted in the dialog is in force from then on, so going back offers it again in
  // place of the first one.
  QTest::newRow("back in the confirmation keeps the typed folder")
      << QList<int>{ok, ok, back, cancel, ok} << QStringList{"-", "<root>/typed", "-", "-", "-"}
      << QStringList{welcome, folder, "131:<root>/win|<root>/sys|<root>/typed", "130:<root>/typed",
                     "beep",  "134"}
      << cancelled;
  // The empty text is really typed here, unlike "-", and so clears the field. The failure shows
  // only after the confirmation, when the folder is to be made, and the dialog comes back still
  // empty.
  QTest::newRow("empty folder fails and returns to the folder dialog")
      << QList<int>{ok, ok, ok, cancel, ok} << QStringList{"-", "", "-", "-", "-"}
      << QStringList{welcome,
                     folder,
                     "131:<root>/win|<root>/sys|",
                     "beep",
                     "msg:" + setup_text::kInstallFolderFailed,
                     "130:",
                     "beep",
                     "134"}
      << cancelled;
  // The script has no disks and no groups, so nothing else comes up between the confirmation and
  // the finishing message.
  QTest::newRow("straight through")
      << QList<int>{ok, ok, ok} << QStringList{"-", "-", "-"}
      << QStringList{welcome, folder, confirm, "msg:" + setup_text::kFinished} << finished;
}

void SetupInstallTest::sequence() {
  QFETCH(QList<int>, results);
  QFETCH(QStringList, typed);
  QFETCH(QStringList, expected);
  QFETCH(int, outcome);
  Rig rig;
  rig.script.startMessages = {"line 1", "", "line 3", "", ""};
  for (int i = 0; i < results.size(); ++i) {
    if (typed[i] == "-")
      rig.ui.answer(DialogResult(results[i]));
    else
      rig.ui.answerTyping(DialogResult(results[i]), QString(typed[i]).replace("<root>", rig.root));
  }
  QCOMPARE(int(RunInstallation(rig.installer)), outcome);
  QCOMPARE(rig.logOf(kDialogs), expected);
  // As many answers must be used as the row gives: one too few or one too many means that the
  // windows came in another order.
  QVERIFY(!rig.ui.ranOut);
  QVERIFY(rig.ui.answers.empty());
}

void SetupInstallTest::initFolders() {
  QTemporaryDir home;
  // HOME and the data folder are kept before they are overwritten, because the environment is
  // shared by the whole test program.
  const QByteArray oldHome = qgetenv("HOME");
  const QByteArray oldData = qgetenv("XDG_DATA_HOME");
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_DATA_HOME", QByteArray("/data/home"));
  SetupScript script;
  InitFolders(script, "/media/disk/setup");
  // The source folder is the one the setup program lies in, taken from its path with the file name
  // removed.
  QCOMPARE(script.sourceFolder, QString("/media/disk"));
  QCOMPARE(script.installFolder, home.path());
  QCOMPARE(script.windowsFolder, QString("/data/home"));
  // The system folder hangs on HOME and does not follow XDG_DATA_HOME.
  QCOMPARE(script.systemFolder, home.path() + "/.local/lib");
  // Without the variable the data folder falls back to ".local/share" below HOME. The second call
  // on the same script has to overwrite the first value.
  qunsetenv("XDG_DATA_HOME");
  InitFolders(script, "/media/disk/setup");
  QCOMPARE(script.windowsFolder, home.path() + "/.local/share");
  qputenv("HOME", oldHome);
  // If the variable was not set before the test it stays unset, so it does not turn into an empty
  // one.
  if (!oldData.isEmpty()) qputenv("XDG_DATA_HOME", oldData);
}

QTEST_GUILESS_MAIN(SetupInstallTest)
#include "setup_install_test.moc"
