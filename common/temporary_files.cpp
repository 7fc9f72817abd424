#include "common/temporary_files.h"

#include <unistd.h>

#include <atomic>
#include <cstring>

namespace {

// A handful of files are written at the same time at most (a bitmap, an animation, the
// settings); the paths are as long as the system allows one.
constexpr int kEntries = 32;
constexpr size_t kPathBytes = 4096;

enum State : int {
  Free,     // no file
  Filling,  // the writer is copying the path in
  Listed,   // a file to remove at the end
  Taken,    // the end has removed it (or is removing it): no writer touches it again
};

std::atomic<int> states[kEntries];
char paths[kEntries][kPathBytes];
std::atomic<bool> ending{false};

static_assert(std::atomic<int>::is_always_lock_free, "a signal handler needs lock-free atomics");
static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler needs lock-free atomics");

// Removes the entry's file unless someone else already took it.
void take(int entry) {
  int listed = Listed;
  if (states[entry].compare_exchange_strong(listed, Taken)) ::unlink(paths[entry]);
}

}  // namespace

int ListTemporaryFile(const char *path) {
  const size_t length = std::strlen(path);
  if (length >= kPathBytes) return -1;
  for (int entry = 0; entry < kEntries; ++entry) {
    int free = Free;
    if (!states[entry].compare_exchange_strong(free, Filling)) continue;
    std::memcpy(paths[entry], path, length + 1);
    states[entry].store(Listed);
    // The end may have walked the table before this entry was listed: then the writer
    // removes its own file, and whichever of the two comes second finds it taken.
    if (ending.load()) take(entry);
    return entry;
  }
  return -1;
}

void UnlistTemporaryFile(int entry) {
  if (entry < 0 || entry >= kEntries) return;
  int listed = Listed;
  // An entry the end has taken stays taken: the program is about to end.
  states[entry].compare_exchange_strong(listed, Free);
}

void RemoveListedTemporaryFiles() {
  ending.store(true);
  for (int entry = 0; entry < kEntries; ++entry) take(entry);
}
