#pragma once
// The five remembered folders, kept as values of the viewer's registry key.
#include <QString>

// Value names under which the folders are stored, in the order they are checked at start.
extern const char *const kRegistryPathNames[5];

// Reads all five folders into Path_Project_Load ... Path_Sequential_Save; a missing value
// reads as empty.
void ReadRegistryPaths();
// Writes the folders that changed since they were last read or written, each on its own, so
// that another viewer's folders are not overwritten with this one's old values. The first
// write that fails is reported in a warning box with its reason; later failures of the same
// run are not, so that a full disk or an unreadable store does not bring up a box at every
// command.
void WriteRegistryPaths();
// Writes the one folder just set by a command (one of Path_Project_Load ... Path_Sequential_Save),
// also when this viewer had it already: the folder of the latest command wins over another
// viewer's.
void WriteRegistryPath(const QString &folder);

// The text of the box that reports a failed write.
QString RegistryWriteFailureText(const QString &reason);
// Lets the next failed write be reported again, as in a new run of the program.
void ForgetRegistryWriteFailure();

// The start-up check: each remembered folder in turn becomes the current folder; one that
// cannot (missing, empty, not a folder) is replaced by `programDir`, and the values are
// written back. Leaves the current folder at the last folder checked. Returns the number of
// folders replaced.
int CheckRegistryPaths(const QString &programDir);
