#pragma once
// How Nami and setup meet the signals that end a program.
//
// SIGXFSZ is ignored: a write past a file-size limit (`ulimit -f`, `prlimit --fsize`) then
// fails with "File too large" like a full disk, and the checked writer keeps the old file,
// instead of the program being killed in the middle of the write.
//
// SIGINT, SIGTERM and SIGHUP still end the program, by the same signal, but first the
// temporary files of every write in progress are removed (see temporary_files.h), so that no
// hidden half-written file stays beside its target. The handler does only that: it runs in
// the middle of whatever the program was doing and may not touch anything else.
//
// A run that can stop in order — the headless conversion, which then finishes the file in
// progress and the animation of the files before — asks for the first of these signals as an
// event instead, through an OrderlyStop. The program then ends by that signal once the run is
// done (EndByReceivedStopSignal). A second signal ends it at once.
#include <signal.h>

#include <QObject>
#include <functional>

// Installs the handlers; call once at program start, before any file is written. A stop
// signal that the program was started with ignored (nohup, a background job) stays ignored.
void SetUpSignalHandling();

// Holds the stop signals back on this thread while it lives (a signal that comes meanwhile is
// delivered when it ends): for the few steps that must not be cut in two, such as making a
// temporary file and listing it.
class StopSignalsHeld {
 public:
  StopSignalsHeld();
  ~StopSignalsHeld();
  StopSignalsHeld(const StopSignalsHeld &) = delete;
  StopSignalsHeld &operator=(const StopSignalsHeld &) = delete;

 private:
  sigset_t previous_;
};

// Ends the program by the received stop signal, as its default action would. Returns only
// when no stop signal was received.
void EndByReceivedStopSignal();

// While it lives, the first stop signal does not end the program: `onStop` runs on the thread
// of the event loop (as soon as that loop processes its events) and the signal is kept for
// EndByReceivedStopSignal.
class OrderlyStop : public QObject {
 public:
  explicit OrderlyStop(std::function<void()> onStop);
  ~OrderlyStop() override;
  OrderlyStop(const OrderlyStop &) = delete;
  OrderlyStop &operator=(const OrderlyStop &) = delete;

 private:
  void deliver();

  std::function<void()> onStop_;
};
