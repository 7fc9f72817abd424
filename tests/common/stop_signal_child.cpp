// A program of the tests: it writes files through the checked writer the way Nami and setup
// do, with their signal handling, and stops where the test wants to send it a signal.
//
//   stop_signal_child hold TARGET...     opens a write to each target, says "ready", waits
//   stop_signal_child orderly TARGET     the same under an OrderlyStop whose stop finishes the
//                                        write and ends the program by the signal
//   stop_signal_child stuck TARGET       under an OrderlyStop whose stop does not finish
//   stop_signal_child limit TARGET BYTES writes 64 KiB to the target under a file-size limit
//                                        of BYTES and prints the reason of the failure
//
// "ready" goes to standard output once every write is open.
#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "common/safe_file.h"
#include "common/stop_signals.h"

namespace {

const QByteArray kNewBytes(4096, 'n');

void say(const char *line) {
  std::printf("%s\n", line);
  std::fflush(stdout);
}

std::unique_ptr<SafeFile> openWrite(const char *target) {
  auto file = std::make_unique<SafeFile>(QString::fromLocal8Bit(target));
  if (!file->open() || file->device().write(kNewBytes) != kNewBytes.size()) {
    say("cannot open the write");
    std::exit(1);
  }
  return file;
}

int hold(int count, char **targets) {
  std::vector<std::unique_ptr<SafeFile>> files;
  for (int k = 0; k < count; ++k) files.push_back(openWrite(targets[k]));
  say("ready");
  for (;;) ::pause();
}

int orderly(int argc, char **argv, bool finishes) {
  QCoreApplication app(argc, argv);
  std::unique_ptr<SafeFile> file = openWrite(argv[2]);
  OrderlyStop stop([&] {
    say("stopping");
    if (!finishes) return;
    say(file->commit() ? "written" : "not written");
    QCoreApplication::quit();
  });
  say("ready");
  QCoreApplication::exec();
  EndByReceivedStopSignal();
  return 0;
}

int limit(const char *target, const char *bytes) {
  rlimit size{};
  ::getrlimit(RLIMIT_FSIZE, &size);
  size.rlim_cur = rlim_t(std::atoll(bytes));
  ::setrlimit(RLIMIT_FSIZE, &size);
  QString reason;
  if (WriteFileSafely(QString::fromLocal8Bit(target), QByteArray(64 * 1024, 'b'), &reason))
    say("written");
  else
    say(reason.toLocal8Bit().constData());
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  SetUpSignalHandling();
  if (argc >= 3 && std::strcmp(argv[1], "hold") == 0) return hold(argc - 2, argv + 2);
  if (argc == 3 && std::strcmp(argv[1], "orderly") == 0) return orderly(argc, argv, true);
  if (argc == 3 && std::strcmp(argv[1], "stuck") == 0) return orderly(argc, argv, false);
  if (argc == 4 && std::strcmp(argv[1], "limit") == 0) return limit(argv[2], argv[3]);
  say("usage: stop_signal_child hold|orderly|stuck|limit TARGET...");
  return 2;
}
