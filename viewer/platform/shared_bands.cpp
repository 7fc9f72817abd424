#include "platform/shared_bands.h"

#include <QThread>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace shared_bands {
namespace {

// More helpers than this gain nothing on the pictures the plots draw: memory, not the cores,
// sets the pace.
constexpr int kMostHelpers = 7;

// Helper threads of our own, started as runs first ask for them and then waiting for work:
// plain threads, a mutex and a condition variable, whose hand-over of a run a thread checker
// can follow. Never destroyed: a helper may still be ending a run while the program ends.
class HelperThreads {
 public:
  void start(int count, const std::function<void()> &job) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // A thread the system refuses leaves its bands to the others and to the caller.
      try {
        while (static_cast<int>(threads_.size()) < count)
          threads_.emplace_back([this] { serve(); });
      } catch (const std::system_error &) {
      }
      count = std::min(count, static_cast<int>(threads_.size()));
      for (int i = 0; i < count; ++i) jobs_.push_back(job);
    }
    wake_.notify_all();
  }

 private:
  void serve() {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [this] { return !jobs_.empty(); });
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      job();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::thread> threads_;
};

HelperThreads &helperThreads() {
  static HelperThreads *const threads = new HelperThreads;
  return *threads;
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
  helperThreads().start(helpers, [run] { run->take(); });
  run->take();
  // The bands still under way on helpers; their stores are seen once they count.
  while (run->done.load(std::memory_order_acquire) < run->bands) std::this_thread::yield();
}

}  // namespace shared_bands
