#pragma once
// Work on a large picture split into bands that the calling thread and a few helper threads
// take in turn. Whoever takes the next band does it, the caller too, so the work never waits
// for a helper that has not started: on a busy machine the caller may do every band itself.
#include <functional>

namespace shared_bands {

// The helper threads a run may have besides the caller: at most `wanted`, and none on a
// machine with one core.
int AvailableHelpers(int wanted);

// Runs work(band) for every band 0..bands-1, on the calling thread and on up to `helpers`
// helper threads at once, and returns when every band is done; what the bands stored is
// then seen by the caller. Work on different bands must touch different memory.
void Run(int bands, int helpers, const std::function<void(int band)> &work);

}  // namespace shared_bands
