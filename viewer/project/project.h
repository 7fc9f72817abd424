#pragma once
// The project file: one grid file, up to ten vector and ten scalar files of a calculation,
// kept in an INI file with the extension .NMI. This part reads and writes the file against
// the project state of the global tables; the commands that use it are in
// project_commands.h.
#include <QByteArray>
#include <QString>
#include <QStringList>

// The name of a new project that has never been saved.
extern const QString kUntitledProjectName;  // "(無題).NMI"
// File masks a new project gets.
extern const QString kNewGridFileType;    // "*.DAT;*.D;*.GRD"
extern const QString kNewVectorFileType;  // "*.DAT;*.D;*.V"
extern const QString kNewScalarFileType;  // "*.DAT;*.D;*.P;*.K;*.E"

// Sets the three file masks to their new-project values.
void SetNewProjectMasks();

// Reads the project file at `path` into the project state: the three masks, the two numbers
// and the twenty-one names (empty when missing). Keys and sections are matched without regard
// to letter case and order; a value in quotes is read without them. A file that does not exist
// or cannot be read reads as all defaults; false, with `error` filled when given, in that case.
// A missing or negative number of files means none of the kind; more than ten counts as ten,
// so a damaged file cannot reach past the tables. Each name is then located
// (LocateProjectFile).
bool ReadProjectFile(const QString &path, QString *error = nullptr);

// The file text of the current project state, in the order the format gives.
QByteArray ProjectFileText();
// Writes the project state to `path` through a temporary file, so that a failed write leaves
// the old file as it was. An existing file keeps its other lines: only the project's keys are
// changed, or added at the end of their sections. False with `error` filled when the file
// could not be written, or exists but could not be read (it is then left as it was).
bool WriteProjectFile(const QString &path, QString *error = nullptr);

// Where a file named in a project is found. A name written on Windows is read with "\" as
// separator; an absolute name is used when it exists; a relative one is taken from the
// project file's folder. When the file is not where the project says (a calculation folder
// copied from another machine), a file of the same name part in the project file's own
// folder is taken, letter case ignored. Returns the name as stored when nothing is found
// (the reader then reports it).
QString LocateProjectFile(const QString &storedName, const QString &projectFile);

// The command-line scan: the parameters are joined one by one with single blanks, so that a
// path with blanks split into several parameters is found again; the first joined text that
// names an existing file with the extension .NMI (any letter case) is returned, made absolute
// against `startDir` (the current folder when the program was started). A FIFO, device or
// folder counts as an existing file here: loading it is then refused with its reason. Empty
// when none.
QString FindCommandLineProject(const QStringList &arguments, const QString &startDir);
