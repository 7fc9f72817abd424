#pragma once
// The temporary files that a stop signal must not leave behind.
//
// Every file the checked writer is still writing is listed here while it exists under its
// temporary name. The table is fixed in size and its entries are claimed with atomic
// operations, because the one who removes the files at the end is a signal handler: it may
// neither allocate nor take a lock, and it may run on any thread while the writer goes on.

// Lists `path` (a temporary file that exists now). Returns the entry, or -1 when the table is
// full or the path is too long for it; such a file is then only removed as a stale file by the
// next write to its target. When the program is already ending, the file is removed at once.
int ListTemporaryFile(const char *path);

// Takes the entry off the list once its file was renamed into place or removed.
void UnlistTemporaryFile(int entry);

// Removes every listed file and refuses further entries. Safe inside a signal handler.
void RemoveListedTemporaryFiles();
