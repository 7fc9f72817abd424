#include "common/stop_signals.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <csignal>

#include "common/temporary_files.h"

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The handler tells an OrderlyStop through this pipe; a write is all a handler may do.
int stopPipe[2] = {-1, -1};
std::atomic<bool> orderlyStopWaits{false};
std::atomic<int> receivedSignal{0};

// Removes the temporary files and ends the program by `signal` with its default action.
// Only calls that are safe in a signal handler.
void endBySignal(int signal) {
  RemoveListedTemporaryFiles();
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
  // Inside the handler the signal is blocked: it is delivered, and ends the program, as the
  // handler returns. Outside it ends the program here.
  raise(signal);
}

void onStopSignal(int signal) {
  const int savedErrno = errno;
  int none = 0;
  if (orderlyStopWaits.load() && receivedSignal.compare_exchange_strong(none, signal)) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(stopPipe[1], &byte, 1);
  } else {
    endBySignal(signal);
  }
  errno = savedErrno;
}

bool startedIgnored(int signal) {
  struct sigaction current {};
  return sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

}  // namespace

void SetUpSignalHandling() {
  std::signal(SIGXFSZ, SIG_IGN);
  if (stopPipe[0] < 0 && ::pipe2(stopPipe, O_CLOEXEC | O_NONBLOCK) != 0)
    stopPipe[0] = stopPipe[1] = -1;
  struct sigaction action {};
  action.sa_handler = onStopSignal;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  // One stop at a time: a second signal waits until the first one's handler is done.
  for (const int signal : kStopSignals) sigaddset(&action.sa_mask, signal);
  for (const int signal : kStopSignals)
    if (!startedIgnored(signal)) sigaction(signal, &action, nullptr);
}

StopSignalsHeld::StopSignalsHeld() {
  sigset_t stops;
  sigemptyset(&stops);
  for (const int signal : kStopSignals) sigaddset(&stops, signal);
  pthread_sigmask(SIG_BLOCK, &stops, &previous_);
}

StopSignalsHeld::~StopSignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

void EndByReceivedStopSignal() {
  const int signal = receivedSignal.load();
  if (signal == 0) return;
  orderlyStopWaits.store(false);
  endBySignal(signal);
}

OrderlyStop::OrderlyStop(std::function<void()> onStop) : onStop_(std::move(onStop)) {
  // Without the pipe the signals keep ending the program at once.
  if (stopPipe[0] < 0) return;
  auto *notifier = new QSocketNotifier(stopPipe[0], QSocketNotifier::Read, this);
  connect(notifier, &QSocketNotifier::activated, this, &OrderlyStop::deliver);
  orderlyStopWaits.store(true);
}

OrderlyStop::~OrderlyStop() { orderlyStopWaits.store(false); }

void OrderlyStop::deliver() {
  char bytes[16];
  while (::read(stopPipe[0], bytes, sizeof bytes) > 0) {
  }
  if (onStop_) onStop_();
}
