#pragma once
// The five remembered folders, kept as values of the viewer's registry key.
#include <QString>

// Value names under which the folders are stored, in the order they are checked at start.
extern const char *const kRegistryPathNames[5];

// Reads all five folders into Path_Project_Load ... Path_Sequential_Save; a missing value
// reads as empty.
void ReadRegistryPaths();
// Writes all five at once. A failed write is not reported: the folders are a convenience.
void WriteRegistryPaths();

// The start-up check: each remembered folder in turn becomes the current folder; one that
// cannot (missing, empty, not a folder) is replaced by `programDir`, and the values are
// written back. Leaves the current folder at the last folder checked. Returns the number of
// folders replaced.
int CheckRegistryPaths(const QString &programDir);
