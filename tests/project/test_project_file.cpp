// The project file: its exact written form, tolerant reading, the lookup of files of a
// calculation folder copied from another machine, and the command-line scan.
#include <sys/stat.h>

#include <QtTest>

#include "data/tables.h"
#include "project/project.h"

namespace {

// The project is held in global variables that outlive a single test, so whatever one test sets
// would be seen by the next unless it is cleared here.
void clearProject() {
  ResetProject();
  Vector_File_Number = 0;
  Scalar_File_Number = 0;
}

// Splits on CRLF only, so a bare line feed stays inside an element and makes the comparison fail.
// "a\r\nb\r\n" splits into a, b and an empty string; that last one is dropped. Only one is
// dropped, so an extra blank line at the end still shows up as a difference.
QStringList lines(const QByteArray &bytes) {
  QString text = QString::fromUtf8(bytes);
  QStringList list = text.split(QStringLiteral("\r\n"));
  if (!list.isEmpty() && list.constLast().isEmpty()) list.removeLast();
  return list;
}

// The file a project with a grid and one vector file is written as.
QStringList expectedOneVectorFile(const QString &grid, const QString &vector) {
  QStringList expected = {
      "[FileType]",
      "Grid_File_Type=*.DAT;*.D;*.GRD",
      "Vector_File_Type=*.DAT;*.D;*.V",
      "Scalar_File_Type=*.DAT;*.D;*.P;*.K;*.E",
      "",
      "[FileNumber]",
      "Vector_File_Number=1",
      "Scalar_File_Number=0",
      "",
      "[FileName]",
      "Grid_File_Name=" + grid,
      "Vector_File_Name_1=" + vector,
  };
  // Unused slots are written too, as keys with an empty value. With the 12 lines above, the 9
  // vector and 10 scalar keys make 31 lines, whatever the file counts say.
  for (int k = 2; k <= 10; ++k) expected << QStringLiteral("Vector_File_Name_%1=").arg(k);
  for (int k = 1; k <= 10; ++k) expected << QStringLiteral("Scalar_File_Name_%1=").arg(k);
  return expected;
}

}  // namespace

// Qt Test runs the private slots; a slot whose name ends in _data supplies the rows for the slot
// of the same name. The temporary folder is shared by all tests and lasts as long as this object,
// so files of earlier tests are still there. Tests that depend on which files lie beside the
// project therefore use sub-folders of their own.
class TestProjectFile : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;

  // Creates the parent folders, replaces earlier content and returns the full path. The file is
  // closed when the local QFile goes out of scope, so the content is on disk before the caller
  // uses the path. A failure aborts the whole run, since later checks would mean nothing without
  // the fixture.
  QString write(const QString &name, const QByteArray &content) {
    const QString path = dir_.filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("cannot write fixture");
    file.write(content);
    return path;
  }

 private slots:
  // Qt Test calls this before every test function and again before every data row, so each row
  // starts from a cleared project.
  void init() { clearProject(); }

  void writesEveryKeyInOrder() {
    SetNewProjectMasks();
    Grid_File_Name = QStringLiteral("/calc/CYL.GRD");
    Vector_File_Number = 1;
    // Name slots are counted from 1, matching the number in the key Vector_File_Name_1.
    Vector_File_Name[1] = QStringLiteral("/calc/CYL.V");
    Scalar_File_Number = 0;
    QCOMPARE(lines(ProjectFileText()), expectedOneVectorFile("/calc/CYL.GRD", "/calc/CYL.V"));
    QVERIFY(ProjectFileText().contains("\r\n"));
  }

  // A project file edited by hand: its comments, blank lines, unknown keys and sections stay
  // as they were, in their order; only the project's keys change, and those it lacked are
  // added at the end of their sections. Quoted names are read without their quotes.
  void savingOverAFileKeepsItsOtherLines() {
    const QString path = dir_.filePath("edited.NMI");
    // QFile::copy refuses to overwrite an existing file, so any earlier copy has to go first.
    QFile::remove(path);
    QVERIFY(QFile::copy(QStringLiteral(NAMI_TEST_DIR "/fixtures/edited.NMI"), path));
    // The copy takes over the permissions of its source. If the source tree is read-only, the copy
    // would be too, and the save below would fail for the wrong reason.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QVERIFY(ReadProjectFile(path));
    // No OLD.GRD or OLD.V lies beside the project file, so the stored Windows names come back
    // unchanged.
    QCOMPARE(Grid_File_Name, QStringLiteral("C:\\DATA\\OLD.GRD"));
    QCOMPARE(Vector_File_Name[1], QStringLiteral("C:\\DATA\\OLD.V"));
    QCOMPARE(Grid_File_Type, QStringLiteral("*.GRD"));
    QCOMPARE(Vector_File_Number, 0);  // no FileNumber section: no files listed

    SetNewProjectMasks();
    Grid_File_Name = QStringLiteral("/calc/CYL.GRD");
    Vector_File_Number = 1;
    Vector_File_Name[1] = QStringLiteral("/calc/CYL.V");
    Scalar_File_Number = 0;
    QString error;
    QVERIFY2(WriteProjectFile(path, &error), qPrintable(error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QStringList expected = {"; Cylinder wake, run 3",
                            "; names edited by hand",
                            "",
                            "[Notes]",
                            "Author=someone",
                            "Run=3",
                            "",
                            "[FileName]",
                            "; the grid of run 1 is reused",
                            "Grid_File_Name=/calc/CYL.GRD",
                            "Vector_File_Name_1=/calc/CYL.V",
                            "Comment=keep me"};
    // The keys the section lacked come after its last line, here the unknown Comment key, and not
    // directly after Vector_File_Name_1.
    for (int k = 2; k <= 10; ++k) expected << QStringLiteral("Vector_File_Name_%1=").arg(k);
    for (int k = 1; k <= 10; ++k) expected << QStringLiteral("Scalar_File_Name_%1=").arg(k);
    // The existing mask key keeps its lower-case spelling and only its value changes. The
    // FileNumber section, absent before, is added at the end of the file after a blank line.
    expected << ""
             << "[FileType]"
             << "grid_file_type=*.DAT;*.D;*.GRD"
             << "Vector_File_Type=*.DAT;*.D;*.V"
             << "Scalar_File_Type=*.DAT;*.D;*.P;*.K;*.E"
             << ""
             << "[FileNumber]"
             << "Vector_File_Number=1"
             << "Scalar_File_Number=0";
    QCOMPARE(lines(file.readAll()), expected);
  }

  // A file that exists but cannot be read is not replaced by one holding only the project.
  void anUnreadableFileIsNotWrittenOver() {
    const QString path = dir_.filePath("pipe.NMI");
    QFile::remove(path);
    // A named pipe exists but is not a regular file. An ordinary open for reading would wait for a
    // writer that never comes, so the save has to refuse it without blocking the test.
    QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    QString error;
    QVERIFY(!WriteProjectFile(path, &error));
    QVERIFY(!error.isEmpty());
    // A save that put a new file in place of the pipe would leave a regular file under this name.
    QVERIFY(!QFileInfo(path).isFile());
  }

  void reportsAFileThatCannotBeWritten_data() {
    QTest::addColumn<QString>("relative");
    QTest::newRow("folder missing") << "no/such/folder/x.NMI";
    QTest::newRow("path is a folder") << "afolder";
  }
  void reportsAFileThatCannotBeWritten() {
    QFETCH(QString, relative);
    // mkpath also succeeds when the folder is already there, so running this once per row is fine.
    // The parent folders of the other row are deliberately not created: saving must report them,
    // not make them.
    QDir(dir_.path()).mkpath("afolder");
    QString error;
    QVERIFY(!WriteProjectFile(dir_.filePath(relative), &error));
    QVERIFY(!error.isEmpty());
  }

  void roundTrip() {
    const QString grid = write("rt/G.GRD", "0 0 0 0\n0 0\n");
    Grid_File_Type = QStringLiteral("*.GRD");
    Vector_File_Type = QStringLiteral("*.V");
    Scalar_File_Type = QStringLiteral("*.P");
    Grid_File_Name = grid;
    Vector_File_Number = 0;
    Scalar_File_Number = 2;
    Scalar_File_Name[1] = write("rt/A.P", "x");
    // The extension does not fit the scalar mask *.P set above, yet the name must survive: masks
    // do not filter the listed files.
    Scalar_File_Name[2] = write("rt/B.K", "x");
    const QString path = dir_.filePath("rt/P.NMI");
    QVERIFY(WriteProjectFile(path));
    // Without clearing, the checks below would pass on the values still in memory even if reading
    // did nothing.
    clearProject();
    ReadProjectFile(path);
    QCOMPARE(Grid_File_Type, QStringLiteral("*.GRD"));
    QCOMPARE(Vector_File_Type, QStringLiteral("*.V"));
    QCOMPARE(Scalar_File_Type, QStringLiteral("*.P"));
    QCOMPARE(Grid_File_Name, grid);
    QCOMPARE(Vector_File_Number, 0);
    QCOMPARE(Scalar_File_Number, 2);
    QCOMPARE(Scalar_File_Name[1], dir_.filePath("rt/A.P"));
    QCOMPARE(Scalar_File_Name[2], dir_.filePath("rt/B.K"));
    QCOMPARE(Scalar_File_Name[3], QString());
  }

  // Files written by other tools: any key order and letter case, sections missing.
  void readsTolerantly_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("vectors");
    QTest::addColumn<int>("scalars");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("vector1");
    QTest::addColumn<QString>("gridType");
    QTest::newRow("other order and case")
        << QByteArray(
               "[filename]\nVECTOR_FILE_NAME_1=/v1\ngrid_file_name=/g\n"
               "[FILENUMBER]\nscalar_file_number=0\nvector_file_number=1\n"
               "[filetype]\ngrid_file_type=*.G\n")
        << 1 << 0 << "/g"
        << "/v1"
        << "*.G";
    // The counts do not gate the names: with both counts 0, the first vector name is still read
    // into its slot.
    QTest::newRow("numbers missing: nothing listed")
        << QByteArray("[FileName]\nGrid_File_Name=/g\nVector_File_Name_1=/v1\n") << 0 << 0 << "/g"
        << "/v1"
        << "";
    QTest::newRow("negative numbers: nothing listed")
        << QByteArray("[FileNumber]\nVector_File_Number=-1\nScalar_File_Number=-7\n") << 0 << 0
        << ""
        << ""
        << "";
    // Double and single quotes are both removed, around numbers as well. The count stays 2
    // although only one name is given, and the last line needs no line ending.
    QTest::newRow("quoted values")
        << QByteArray(
               "[FileNumber]\nVector_File_Number=\"2\"\n[FileName]\n"
               "Grid_File_Name=\"/calc/G.GRD\"\nVector_File_Name_1='/calc/A B.V'\n"
               "[FileType]\nGrid_File_Type=\"*.GRD\"")
        << 2 << 0 << "/calc/G.GRD"
        << "/calc/A B.V"
        << "*.GRD";
    QTest::newRow("empty file") << QByteArray() << 0 << 0 << ""
                                << ""
                                << "";
    // Each list has ten slots, so 99 and 11 are both cut to 10; a larger count would let loops
    // over the names run past the last slot.
    QTest::newRow("more than ten kept at ten")
        << QByteArray("[FileNumber]\nVector_File_Number=99\nScalar_File_Number=11\n") << 10 << 10
        << ""
        << ""
        << "";
  }
  void readsTolerantly() {
    QFETCH(QByteArray, content);
    const QString path = write("tolerant.NMI", content);
    ReadProjectFile(path);
    // QTEST compares with the named column of the current row and needs exactly the same type,
    // hence the conversion to int.
    QTEST(int(Vector_File_Number), "vectors");
    QTEST(int(Scalar_File_Number), "scalars");
    QTEST(Grid_File_Name, "grid");
    QTEST(Vector_File_Name[1], "vector1");
    QTEST(Grid_File_Type, "gridType");
  }

  // Reading fails, but the stale name and count must be gone afterwards, so a failed read does not
  // leave the previous project half in place.
  void missingProjectFileReadsAsDefaults() {
    Grid_File_Name = QStringLiteral("/stale");
    Vector_File_Number = 3;
    QVERIFY(!ReadProjectFile(dir_.filePath("absent.NMI")));
    QCOMPARE(Grid_File_Name, QString());
    QCOMPARE(Vector_File_Number, 0);
    QCOMPARE(Scalar_File_Number, 0);
  }

  // A calculation folder copied from Windows: the names still carry the old drive and
  // folder; the files are found beside the project file by their name part.
  void locatesFilesOfACopiedFolder_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected");  // relative to the fixture folder; "=" stored as is
    QTest::newRow("windows path, same case") << "C:\\NAMI\\SAMPLE\\CYL.GRD"
                                             << "copied/CYL.GRD";
    // The match ignores case, and the result carries the spelling found on disk: cyl.v gives
    // CYL.V.
    QTest::newRow("windows path, other case") << "c:\\nami\\sample\\cyl.v"
                                              << "copied/CYL.V";
    QTest::newRow("bare name, other case") << "cyl.p"
                                           << "copied/CYL.P";
    QTest::newRow("bare name") << "CYL.P"
                               << "copied/CYL.P";
    // A relative name keeps its sub-folder, with the backslash taken as a separator. In the next
    // row the path is absolute, so only IN.DAT is looked for beside the project file, and
    // sub-folders are not searched.
    QTest::newRow("relative sub-folder") << "sub\\IN.DAT"
                                         << "copied/sub/IN.DAT";
    QTest::newRow("windows path into a sub-folder: name part only") << "C:\\X\\sub\\IN.DAT"
                                                                    << "=";
    QTest::newRow("not there at all") << "C:\\NAMI\\SAMPLE\\LOST.K"
                                      << "=";
    QTest::newRow("empty stays empty") << ""
                                       << "=";
  }
  void locatesFilesOfACopiedFolder() {
    QFETCH(QString, stored);
    QFETCH(QString, expected);
    for (const char *name : {"copied/CYL.GRD", "copied/CYL.V", "copied/CYL.P", "copied/sub/IN.DAT"})
      write(name, "x");
    // A file of the same name in the folder the program runs in is not the project's.
    QDir::setCurrent(dir_.path());
    // With the current folder set above, the stored name CYL.P would itself pass a plain existence
    // check. The expected result is still the one in the project's folder. The current folder
    // stays changed for the tests that follow.
    write("CYL.P", "x");
    const QString project = write("copied/CYL.NMI", "");
    const QString found = LocateProjectFile(stored, project);
    if (expected == "=")
      QCOMPARE(found, stored);
    else
      QCOMPARE(found, dir_.filePath(expected));
  }

  // A stored path that exists wins over a file of the same name beside the project file.
  void keepsAnExistingStoredPath() {
    const QString elsewhere = write("elsewhere/CYL.GRD", "x");
    write("copied2/CYL.GRD", "x");
    const QString project = write("copied2/P.NMI", "");
    QCOMPARE(LocateProjectFile(elsewhere, project), elsewhere);
  }

  // Checks that reading a project applies the lookup by itself: the caller gets D:\RUN\cyl.v
  // already turned into the path of CYL.V in the project's folder.
  void readsBackslashPathsOfTheProjectFolder() {
    write("win/CYL.GRD", "x");
    write("win/CYL.V", "x");
    const QString project = write("win/CYL.NMI",
                                  "[FileNumber]\r\nVector_File_Number=1\r\nScalar_File_Number=0\r\n"
                                  "[FileName]\r\nGrid_File_Name=D:\\RUN\\CYL.GRD\r\n"
                                  "Vector_File_Name_1=D:\\RUN\\cyl.v\r\n");
    ReadProjectFile(project);
    QCOMPARE(Grid_File_Name, dir_.filePath("win/CYL.GRD"));
    QCOMPARE(Vector_File_Name[1], dir_.filePath("win/CYL.V"));
  }

  void scansTheCommandLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");  // relative to the fixture folder; "" none
    QTest::newRow("one parameter") << QStringList{"cl/one.NMI"} << "cl/one.NMI";
    // A path with blanks arrives as several arguments; they are joined again with single blanks
    // until they name an existing project file.
    QTest::newRow("blanks split the path")
        << QStringList{"cl/my", "calc", "run.NMI"} << "cl/my calc run.NMI";
    QTest::newRow("lower-case extension") << QStringList{"cl/low.nmi"} << "cl/low.nmi";
    // Both cl/data.txt and the joined cl/data.txt x exist, but neither ends in .NMI. The expected
    // value here only marks the row; the test turns it into an empty result.
    QTest::newRow("other file first, project after")
        << QStringList{"cl/data.txt", "x"} << "cl/data.txt x";
    QTest::newRow("not a project") << QStringList{"cl/data.txt"} << "";
    QTest::newRow("nothing") << QStringList{} << "";
    QTest::newRow("missing") << QStringList{"cl/none.NMI"} << "";
    // Found, so that loading it is refused with its reason instead of nothing happening.
    QTest::newRow("folder named like a project") << QStringList{"cl/dir.NMI"} << "cl/dir.NMI";
  }
  void scansTheCommandLine() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    for (const char *name :
         {"cl/one.NMI", "cl/my calc run.NMI", "cl/low.nmi", "cl/data.txt", "cl/data.txt x"})
      write(name, "x");
    QDir(dir_.path()).mkpath("cl/dir.NMI");
    // "data.txt x" has no extension .NMI: the scan goes on and finds nothing more.
    const QString found = FindCommandLineProject(arguments, dir_.path());
    if (expected == "cl/data.txt x")
      QCOMPARE(found, QString());
    else
      QCOMPARE(found, expected.isEmpty() ? QString() : dir_.filePath(expected));
  }

  // An absolute argument is taken as it is and not appended to the start folder, here the root.
  void commandLineAbsolutePathIgnoresStartFolder() {
    const QString file = write("abs/P.NMI", "x");
    QCOMPARE(FindCommandLineProject({file}, QStringLiteral("/")), file);
  }
};

// Runs with a QCoreApplication, so no display is needed. The moc output is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestProjectFile)
#include "test_project_file.moc"
