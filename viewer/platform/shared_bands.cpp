#include "platform/shared_bands.h"

#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

namespace shared_bands {
namespace {

// More helpers than this gain nothing on the pictures the plots draw: memory, not the cores,
// sets the pace.
constexpr int kMostHelpers = 7;

// Never destroyed: a helper may still be ending while the program ends.
QThreadPool &helperThreads() {
  static QThreadPool *const pool = [] {
    auto *threads = new QThreadPool;
    threads->setMaxThreadCount(kMostHelpers);
    return threads;
  }();
  return *pool;
}

struct SharedRun {
  std::function<void(int)> work;
  int bands = 0;
  std::atomic<int> next{0};
  std::atomic<int> done{0};

  void take() {
    for (;;) {
      const int band = next.fetch_add(1);
      if (band >= bands) return;
      work(band);
      done.fetch_add(1, std::memory_order_release);
    }
  }
};

}  // namespace

int AvailableHelpers(int wanted) {
  return std::max(0, std::min({wanted, kMostHelpers, QThread::idealThreadCount() - 1}));
}

void Run(int bands, int helpers, const std::function<void(int band)> &work) {
  if (bands <= 0) return;
  helpers = std::min(AvailableHelpers(helpers), bands - 1);
  if (helpers < 1) {
    for (int band = 0; band < bands; ++band) work(band);
    return;
  }
  // A helper that starts after the last band was taken finds nothing to do; the shared state
  // outlives this call for it (its copy of work is never called then).
  auto run = std::make_shared<SharedRun>();
  run->work = work;
  run->bands = bands;
  for (int i = 0; i < helpers; ++i) helperThreads().start([run] { run->take(); });
  run->take();
  // The bands still under way on helpers; their stores are seen once they count.
  while (run->done.load(std::memory_order_acquire) < run->bands) std::this_thread::yield();
}

}  // namespace shared_bands
