// The distribution laid out by the dist target: its setup.ini lists what it carries, and a run
// of the installation from it installs the program, help and samples for a user and adds a
// menu entry whose command line starts the installed program.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "core/freedesktopmenu.h"
#include "core/install.h"
#include "core/messages.h"
#include "core/sequence.h"
#include "core/versioncheck.h"
#include "setup_fakes.h"

namespace {
// Makes the parent folders first, so callers can name nested paths such as "/samples/cyl/CYL.GRD"
// directly. A failed QVERIFY in here marks the test as failed but returns only from this helper;
// the calling test goes on.
void writeFile(const QString &path, const QByteArray &bytes, bool executable = false) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
  file.close();
  if (executable)
    QVERIFY(file.setPermissions(file.permissions() | QFile::ExeOwner | QFile::ExeUser));
}

// Runs the layout script; returns its output.
QString makeDist(const QString &root, QString *errors = nullptr) {
  // An empty result stands for a failed run, so callers check !isEmpty(). That works as long as
  // the script prints something to standard output when it succeeds.
  QProcess cmake;
  cmake.start(SETUP_CMAKE_COMMAND,
              {"-DDIST_DIR=" + root + "/dist", "-DPROGRAM=" + root + "/build/Nami",
               "-DINSTALLER=" + root + "/build/setup", "-DHELP_DIR=" + root + "/help",
               "-DSAMPLES_DIR=" + root + "/samples", "-P", SETUP_MAKE_DIST_SCRIPT});
  cmake.waitForFinished(60000);
  // Copied whatever the exit code is, because a successful run can still complain: the too long
  // help page is named here while the layout goes through.
  if (errors) *errors = QString::fromUtf8(cmake.readAllStandardError());
  return cmake.exitCode() == 0 ? QString::fromUtf8(cmake.readAllStandardOutput()) : QString();
}

// HOME and the XDG folders pointed at a temporary folder for the life of the object.
class UserFolders {
 public:
  explicit UserFolders(const QString &home) {
    // All three old values are read before the first one is overwritten.
    for (const char *name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
      saved_.append({name, qgetenv(name)});
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_DATA_HOME", (home + "/.local/share").toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + "/.config").toUtf8());
  }
  ~UserFolders() {
    // Runs on an early return too, so a failed QCOMPARE in the test does not leave later code with
    // the temporary HOME.
    for (const auto &[name, value] : saved_) qputenv(name, value);
  }

 private:
  // The names are string literals, so the stored pointers stay valid for the life of the object.
  QList<QPair<const char *, QByteArray>> saved_;
};
}  // namespace

class SetupDistTest : public QObject {
  Q_OBJECT
 private slots:
  void init();
  void scriptListsTheDistribution();
  void missingHelpAndSamplesAreTolerated();
  void manyFilesSpreadOverDisks();
  void installsForTheUserAndTheMenuEntryStartsIt();

 private:
  // Replaced by init() before each test function, which deletes the previous test's folder along
  // with everything laid out in it.
  std::unique_ptr<QTemporaryDir> dir_;
  QString root_;
};

void SetupDistTest::init() {
  dir_ = std::make_unique<QTemporaryDir>();
  root_ = dir_->path();
  writeFile(root_ + "/build/Nami", "#!/bin/sh\necho \"Nami started from $0 $*\"\n", true);
  writeFile(root_ + "/build/setup", "installer", true);
}

void SetupDistTest::scriptListsTheDistribution() {
  writeFile(root_ + "/help/index.html", "<html>目次</html>");
  writeFile(root_ + "/help/style.css", "body{}");
  // This page, notes.txt and make_sample.cpp are the three inputs expected to be absent from the
  // distribution; the page is also expected to be named in the script's error output.
  writeFile(root_ + "/help/a_help_page_name_far_too_long.html", "x");
  writeFile(root_ + "/help/notes.txt", "not a page");
  writeFile(root_ + "/samples/SAMPLE.NMI", "[FileType]\n");
  writeFile(root_ + "/samples/grid.dat", "1 1 1 1\n");
  writeFile(root_ + "/samples/U.V", "1 1 1 1\n");
  writeFile(root_ + "/samples/make_sample.cpp", "int main(){}");
  writeFile(root_ + "/samples/cyl/CYL.GRD", "1 1 1 1\n");
  QString errors;
  QVERIFY(!makeDist(root_, &errors).isEmpty());
  QVERIFY(errors.contains("a_help_page_name_far_too_long.html"));

  QStringList files = QDir(root_ + "/dist").entryList(QDir::Files);
  files.sort();
  // The layout is flat: cyl/CYL.GRD lies beside the rest. The sort is case-sensitive, which puts
  // the capitals first.
  QCOMPARE(files, (QStringList{"CYL.GRD", "Nami", "SAMPLE.NMI", "U.V", "grid.dat", "index.html",
                               "setup", "setup.ini", "style.css"}));
  QVERIFY(QFileInfo(root_ + "/dist/Nami").isExecutable());

  SetupScript script;
  script.sourceFolder = root_ + "/dist";
  // Set before reading because ReadSetupScript extends it with the program's folder: "/home/u"
  // becomes "/home/u/Nami".
  script.installFolder = "/home/u";
  QCOMPARE(ReadSetupScript(script), 0);
  QCOMPARE(script.title, QString("Nami"));
  QCOMPARE(script.installFolder, QString("/home/u/Nami"));
  QVERIFY(script.startMessages[0].contains("セットアップ"));
  QCOMPARE(int(script.disks.size()), 1);
  QCOMPARE(script.disks[0].checkFile, QString("Nami"));
  QStringList listed;
  for (const FileEntry &f : script.disks[0].files)
    listed << f.targetFolder + "/" + f.targetName + "<" + f.sourceName;
  // Here the order is that of the script, not a sorted one. The target folder brings back the
  // subfolder that the flat layout dropped, and setup and setup.ini themselves are not installed.
  QCOMPARE(listed, (QStringList{"%AppDir%/Nami<Nami", "%AppDir%/help/index.html<index.html",
                                "%AppDir%/help/style.css<style.css",
                                "%AppDir%/sample/SAMPLE.NMI<SAMPLE.NMI", "%AppDir%/sample/U.V<U.V",
                                "%AppDir%/sample/grid.dat<grid.dat",
                                "%AppDir%/sample/cyl/CYL.GRD<CYL.GRD"}));
  // Parents come before their children, since MakeDirectory makes one level at a time.
  QCOMPARE(script.foldersToMake,
           (QStringList{"%AppDir%/help", "%AppDir%/sample", "%AppDir%/sample/cyl"}));
  QCOMPARE(int(script.groups.size()), 1);
  QCOMPARE(script.groups[0].name, QString("Nami"));
  QCOMPARE(int(script.groups[0].items.size()), 1);
  QCOMPARE(script.groups[0].items[0].commandLine, QString("%AppDir%/Nami"));
}

void SetupDistTest::missingHelpAndSamplesAreTolerated() {
  QVERIFY(!makeDist(root_).isEmpty());
  SetupScript script;
  script.sourceFolder = root_ + "/dist";
  QCOMPARE(ReadSetupScript(script), 0);
  QCOMPARE(int(script.disks.size()), 1);
  QCOMPARE(int(script.disks[0].files.size()), 1);
  QVERIFY(script.foldersToMake.isEmpty());
}

// The 150 pages and the program make 151 files: 98 go on the first disk and the other 53 on the
// second.
void SetupDistTest::manyFilesSpreadOverDisks() {
  for (int i = 0; i < 150; ++i)
    writeFile(root_ + QString("/help/page%1.html").arg(i, 3, 10, QChar('0')), "p");
  QVERIFY(!makeDist(root_).isEmpty());
  SetupScript script;
  script.sourceFolder = root_ + "/dist";
  QCOMPARE(ReadSetupScript(script), 0);
  QCOMPARE(int(script.disks.size()), 2);
  QCOMPARE(int(script.disks[0].files.size()), 98);
  QCOMPARE(int(script.disks[1].files.size()), 151 - 98);
  // A later disk is recognised by its own first file, whereas the first disk is recognised by the
  // program.
  QCOMPARE(script.disks[1].checkFile, script.disks[1].files[0].sourceName);
  // The split falls in the middle of the help pages, so the second disk has to name the target
  // folder again.
  QCOMPARE(script.disks[1].files[0].targetFolder, QString("%AppDir%/help"));
}

// The version check and the menu are the real ones here; the windows and the message display are
// replaced.
void SetupDistTest::installsForTheUserAndTheMenuEntryStartsIt() {
  writeFile(root_ + "/help/index.html", "<html>目次</html>");
  writeFile(root_ + "/samples/calc/SAMPLE.NMI", "[FileType]\n");
  QVERIFY(!makeDist(root_).isEmpty());
  // The home folder has to exist, because the install folder is made just one level below it.
  QDir(root_).mkdir("home");
  UserFolders user(root_ + "/home");

  // The second round installs over the first. It must finish just as quietly, and the single
  // .desktop file counted below shows that the entry was replaced, not added again.
  for (int run = 0; run < 2; ++run) {
    SetupScript script;
    // Takes the source folder from the path of the setup program and the install folder from HOME,
    // so UserFolders must already be in place.
    InitFolders(script, root_ + "/dist/setup");
    QCOMPARE(ReadSetupScript(script), 0);
    FakeUi ui;
    FileVersionCheck versions;
    FreedesktopMenu menu;
    SetupMessageRecorder messages;
    Installer installer(script, ui, versions, menu);
    QCOMPARE(installer.InstallAll(), InstallOutcome::Finished);
    QCOMPARE(messages.texts(), QStringList{setup_text::kFinished});
    QVERIFY(ui.problems.empty());
  }

  const QString app = root_ + "/home/Nami";
  QVERIFY(QFileInfo(app + "/Nami").isExecutable());
  QVERIFY(QFileInfo::exists(app + "/help/index.html"));
  QVERIFY(QFileInfo::exists(app + "/sample/calc/SAMPLE.NMI"));

  const QString applications = root_ + "/home/.local/share/applications";
  const QStringList entries = QDir(applications).entryList({"*.desktop"}, QDir::Files);
  QCOMPARE(entries.size(), 1);
  QVERIFY(QFileInfo::exists(root_ + "/home/.config/menus/applications-merged/setup-Nami.menu"));
  QVERIFY(QFileInfo::exists(root_ + "/home/.local/share/desktop-directories/setup-Nami.directory"));
  const QString exec = DesktopEntryExec(applications + "/" + entries[0]);
  QCOMPARE(exec, app + "/Nami");

  QProcess nami;
  // The whole Exec text is passed as the program path, which works because the entry has no
  // arguments.
  nami.start(exec, {});
  QVERIFY(nami.waitForFinished(10000));
  // With no arguments $* is empty and leaves a space before the newline; trimmed() removes both.
  QCOMPARE(QString::fromUtf8(nami.readAllStandardOutput()).trimmed(),
           "Nami started from " + app + "/Nami");
}

QTEST_GUILESS_MAIN(SetupDistTest)
#include "setup_dist_test.moc"
