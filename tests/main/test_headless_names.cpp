// The names a headless export or conversion is given: an output is written under exactly the
// name given or refused with a reason, never under another name; a project or data file that
// cannot be read is named with the reason; and the run leaves the user's settings as they are.
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "data/readers.h"
#include "file_size_limit.h"
#include "folder_snapshot.h"
#include "main/headless_convert.h"
#include "main/headless_export.h"
#include "platform/inifile.h"

namespace {

const QString kFixtures = QStringLiteral(NAMI_TEST_DIR "/fixtures/");
const QString kSeries = QStringLiteral(NAMI_SOURCE_DIR "/samples/series/");

QStringList exportSquare() {
  return {"--export", "--project", kFixtures + "square.NMI", "--open", "square.p"};
}

// A conversion of `series` on the vortex sample's grid, in a window on its first file.
QStringList convertVortexOf(const QStringList &series) {
  return QStringList{"--convert",
                     "--grid",
                     kSeries + "VORTEX.GRD",
                     "--vector",
                     kSeries + "VORTEX01.V",
                     "--open",
                     "VORTEX01.V",
                     "--series"} +
         series;
}

QStringList convertVortex() { return convertVortexOf({kSeries + "VORTEX01.V"}); }

struct Outcome {
  int status = -1;
  QStringList err;  // the lines of standard error
};

// The program run in `folder` with `script` given to the shell, which can hand over arguments
// that are not valid UTF-8 ("$(printf '\377')"); $0 is the program, $1... are `arguments`.
Outcome runShell(const QString &folder, const QString &script, const QStringList &arguments) {
  QProcess nami;
  nami.setWorkingDirectory(folder);
  nami.start(QStringLiteral("/bin/sh"),
             QStringList{"-c", script, QStringLiteral(NAMI_EXECUTABLE)} + arguments);
  Outcome outcome;
  if (!nami.waitForFinished(120000) || nami.exitStatus() != QProcess::NormalExit) return outcome;
  outcome.status = nami.exitCode();
  outcome.err = QString::fromUtf8(nami.readAllStandardError()).split(QLatin1Char('\n'));
  if (outcome.err.last().isEmpty()) outcome.err.removeLast();
  return outcome;
}

Outcome runNami(const QString &folder, const QStringList &arguments) {
  return runShell(folder, QStringLiteral("exec \"$0\" \"$@\""), arguments);
}

}  // namespace

class TestHeadlessNames : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  int round_ = 0;

  // An empty folder of its own for each run.
  QString freshFolder() {
    const QString folder = dir_.filePath(QStringLiteral("run%1").arg(++round_));
    QDir().mkpath(folder);
    return folder;
  }

  int exportHere(const QStringList &arguments) {
    HeadlessExportRequest request;
    QString error;
    if (!ParseHeadlessExportArguments(arguments.mid(1), &request, &error)) return -1;
    return RunHeadlessExportRequest(request);
  }
  int convertHere(const QStringList &arguments) {
    HeadlessConvertRequest request;
    QString error;
    if (!ParseHeadlessConvertArguments(arguments.mid(1), &request, &error)) return -1;
    return RunHeadlessConvertRequest(request);
  }

 private slots:
  void initTestCase() { QVERIFY(dir_.isValid()); }

  // Names that would be passed over or end in a folder are refused with status 2, and nothing
  // is written.
  void outputNamesRefused_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("err");
    QTest::newRow("empty bitmap") << (exportSquare() << "--bmp"
                                                     << "")
                                  << "Nami --export: --bmp is given an empty value";
    QTest::newRow("empty bitmap folder") << (convertVortex() << "--bitmaps"
                                                             << "")
                                         << "Nami --convert: --bitmaps is given an empty value";
    QTest::newRow("empty PNG beside a good GRA") << (exportSquare() << "--gra"
                                                                    << "x.gra"
                                                                    << "--png"
                                                                    << "")
                                                 << "Nami --export: --png is given an empty value";
    QTest::newRow("trailing slash")
        << (exportSquare() << "--bmp"
                           << "out.bmp/")
        << "Nami --export: --bmp needs the name of a file, not the folder out.bmp/";
    QTest::newRow("ends in ..") << (exportSquare() << "--png"
                                                   << "sub/..")
                                << "Nami --export: --png needs the name of a file, not the "
                                   "folder sub/..";
    QTest::newRow("animation with a trailing slash")
        << (convertVortex() << "--animate"
                            << "a.gif/")
        << "Nami --convert: --animate needs the name of a file, not the folder a.gif/";
  }
  void outputNamesRefused() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, err);
    const QString folder = freshFolder();
    QDir(folder).mkdir("sub");
    const Outcome outcome = runNami(folder, arguments);
    QCOMPARE(outcome.status, 2);
    QVERIFY2(!outcome.err.isEmpty(), "nothing on standard error");
    QCOMPARE(outcome.err.first(), err);
    QCOMPARE(FolderEntries(folder), QStringList{"sub"});
    QCOMPARE(FolderEntries(folder + "/sub"), QStringList{});
  }

  // A name is written with exactly its bytes; one that is not valid UTF-8 cannot be taken
  // as text without changing it, so it is refused.
  void namesAreTakenByteForByte_data() {
    QTest::addColumn<QString>("printfName");  // the name as printf's format writes it
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("written");  // the one file in the folder, empty: none
    QTest::newRow("not UTF-8") << "\\377\\376-x.png" << 2 << QByteArray();
    QTest::newRow("Japanese in UTF-8") << "\\345\\233\\263-x.png" << 0 << QByteArray("図-x.png");
  }
  void namesAreTakenByteForByte() {
    QFETCH(QString, printfName);
    QFETCH(int, status);
    QFETCH(QByteArray, written);
    const QString folder = freshFolder();
    const Outcome outcome = runShell(
        folder, QStringLiteral("exec \"$0\" \"$@\" --png \"$(printf '%1')\"").arg(printfName),
        exportSquare());
    QCOMPARE(outcome.status, status);
    const QByteArrayList entries = [&] {
      QByteArrayList names;
      for (const QString &name : FolderEntries(folder)) names << QFile::encodeName(name);
      return names;
    }();
    if (written.isEmpty()) {
      QCOMPARE(entries, QByteArrayList{});
      QCOMPARE(outcome.err.size(), 1 + 1);  // the reason, then the usage
      QVERIFY2(outcome.err[0].startsWith("Nami --export: the argument ") &&
                   outcome.err[0].endsWith(" is not valid UTF-8; such a name cannot be used"),
               qPrintable(outcome.err[0]));
    } else {
      QCOMPARE(entries, QByteArrayList{written});
    }
  }

  // "link/.." is the folder above the link's target, as the system resolves it.
  void dotDotAfterALinkLeadsAboveItsTarget() {
    const QString folder = freshFolder();
    QVERIFY(QDir(folder).mkpath("real/inner"));
    QVERIFY(QFile::link(folder + "/real/inner", folder + "/link"));

    QCOMPARE(exportHere(exportSquare() << "--bmp" << folder + "/link/../x.bmp"), 0);
    QVERIFY(QFileInfo::exists(folder + "/real/x.bmp"));
    QVERIFY(!QFileInfo::exists(folder + "/x.bmp"));

    QCOMPARE(convertHere(convertVortex() << "--bitmaps" << folder + "/link/.."
                                         << "--animate" << folder + "/link/../v.gif"),
             0);
    QCOMPARE(FolderEntries(folder + "/real"),
             (QStringList{"VORTEX01.bmp", "inner", "v.gif", "x.bmp"}));
    QCOMPARE(FolderEntries(folder), (QStringList{"link", "real"}));
  }

  // Two series files of one name in two folders give two bitmaps, each of its own file.
  void sameNameInTwoFolders() {
    const QString folder = freshFolder();
    QDir(folder).mkpath("run1");
    QDir(folder).mkpath("run2");
    QDir(folder).mkpath("out");
    QDir(folder).mkpath("single");
    QVERIFY(QFile::copy(kSeries + "VORTEX01.V", folder + "/run1/STEP.V"));
    QVERIFY(QFile::copy(kSeries + "VORTEX06.V", folder + "/run2/STEP.V"));
    QCOMPARE(convertHere(convertVortexOf({folder + "/run1/STEP.V", folder + "/run2/STEP.V"})
                         << "--bitmaps" << folder + "/out"),
             0);
    QCOMPARE(FolderEntries(folder + "/out"), (QStringList{"STEP-2.bmp", "STEP.bmp"}));
    // Each bitmap is the picture its file gives alone.
    for (const auto &[file, bitmap] :
         {std::pair{"/run1/STEP.V", "/out/STEP.bmp"}, {"/run2/STEP.V", "/out/STEP-2.bmp"}}) {
      QCOMPARE(convertHere(convertVortexOf({folder + file}) << "--bitmaps" << folder + "/single"),
               0);
      QCOMPARE(QImage(folder + bitmap), QImage(folder + "/single/STEP.bmp"));
    }
    QVERIFY(QImage(folder + "/out/STEP.bmp") != QImage(folder + "/out/STEP-2.bmp"));
  }

  // A project or data file the program will not read is named with the reason.
  void unreadableInputsAreNamed_data() {
    QTest::addColumn<QStringList>("arguments");  // PROJECT and DATA stand for the files made
    QTest::addColumn<QString>("err");            // the last line of standard error
    const QString tooLargeProject =
        QStringLiteral(": File larger than %1 bytes").arg(IniFile::kFileSizeLimit);
    const QString tooLargeData =
        QStringLiteral(": File larger than %1 bytes").arg(kDataFileSizeLimit);
    QTest::newRow("export, project too large")
        << QStringList{"--export", "--project", "PROJECT", "--open", "square.p", "--bmp", "x.bmp"}
        << "Nami --export: cannot read the project file PROJECT" + tooLargeProject;
    QTest::newRow("convert, project too large")
        << QStringList{"--convert", "--project", "PROJECT",   "--open", "square.v",
                       "--series",  "square.v",  "--bitmaps", "."}
        << "Nami --convert: cannot read the project file PROJECT" + tooLargeProject;
    QTest::newRow("export, project a folder")
        << QStringList{"--export", "--project", "FOLDER.NMI", "--open", "square.p"}
        << "Nami --export: cannot read the project file FOLDER.NMI: Not a regular file";
    QTest::newRow("export, project without a grid")
        << QStringList{"--export", "--project", "NOGRID.NMI", "--open", "square.p"}
        << "Nami --export: the project names no grid file";
    QTest::newRow("export, grid too large")
        << QStringList{"--export", "--grid", "DATA", "--open", "DATA", "--bmp", "x.bmp"}
        << "Nami --export: cannot read the grid file DATA" + tooLargeData;
    QTest::newRow("convert, grid too large")
        << QStringList{"--convert",
                       "--grid",
                       "DATA",
                       "--vector",
                       kSeries + "VORTEX01.V",
                       "--open",
                       "VORTEX01.V",
                       "--series",
                       kSeries + "VORTEX02.V",
                       "--bitmaps",
                       "."}
        << "Nami --convert: cannot read the grid file DATA" + tooLargeData;
  }
  void unreadableInputsAreNamed() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, err);
    const QString folder = freshFolder();
    const QString project = folder + "/BIG.NMI", data = folder + "/BIG.GRD";
    QVERIFY(PutFileBytes(project, "[FileName]\r\nGrid_File_Name=square.grd\r\n"));
    QVERIFY(QFile(project).resize(IniFile::kFileSizeLimit + 1));
    QVERIFY(PutFileBytes(data, "0 0 0 0\n1 1\n"));
    QVERIFY(QFile(data).resize(kDataFileSizeLimit + 1));
    QVERIFY(QDir(folder).mkdir("FOLDER.NMI"));
    QVERIFY(PutFileBytes(folder + "/NOGRID.NMI", "[FileNumber]\r\nScalar_File_Number=0\r\n"));
    err.replace("PROJECT", project).replace("DATA", data);
    err.replace("FOLDER.NMI", folder + "/FOLDER.NMI").replace("NOGRID.NMI", folder + "/NOGRID.NMI");
    for (QString &argument : arguments) argument.replace("PROJECT", project).replace("DATA", data);
    const QStringList before = FolderEntries(folder);
    const Outcome outcome = runNami(folder, arguments);
    QCOMPARE(outcome.status, 2);
    QVERIFY2(!outcome.err.isEmpty(), "nothing on standard error");
    QCOMPARE(outcome.err.last(), err);
    QCOMPARE(FolderEntries(folder), before);
  }

  // An export or conversion reads the remembered folders, as the program with a screen
  // does, but writes none of them: not the project's folder, not the bitmap folder, not a
  // folder replaced because it is gone.
  void settingsStayAsTheyWere_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("stored");  // a store with five folders that are gone, or none
    const QStringList exportWithProject = exportSquare()
                                          << "--bmp" << dir_.filePath("settings.bmp");
    const QStringList convert = convertVortex() << "--bitmaps" << dir_.path();
    QTest::newRow("export, folders gone") << exportWithProject << true;
    QTest::newRow("export, no store yet") << exportWithProject << false;
    QTest::newRow("convert, folders gone") << convert << true;
    QTest::newRow("convert, no store yet") << convert << false;
  }
  void settingsStayAsTheyWere() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, stored);
    const QString configHome = freshFolder();
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome));
    if (stored) {
      QDir(configHome).mkpath("NAMI");
      QByteArray store = "[General]\n";
      for (const char *name : {"Path_Project_Load", "Path_Project_Save", "Path_Images",
                               "Path_Sequential_Load", "Path_Sequential_Save"})
        store += QByteArray(name) + "=\"/gone/" + name + "\"\n";
      QVERIFY(PutFileBytes(configHome + "/NAMI/Nami.conf", store));
    }
    const QMap<QString, QByteArray> before = FolderSnapshot(configHome);
    const bool isExport = arguments.first() == "--export";
    const int status = isExport ? exportHere(arguments) : convertHere(arguments);
    qputenv("XDG_CONFIG_HOME", previous);
    QCOMPARE(status, 0);
    QCOMPARE(FolderSnapshot(configHome), before);
  }
};

QTEST_MAIN(TestHeadlessNames)
#include "test_headless_names.moc"
