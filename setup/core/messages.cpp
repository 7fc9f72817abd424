/*
 * Keeps one message backend for the whole program and sends each box text to it, or to stderr
 * while none is set.
 */
#include "core/messages.h"

#include <cstdio>

namespace {
// Built on first use, so it is ready even for a call made during static initialization.
SetupMessageBackend &backendSlot() {
  static SetupMessageBackend backend;
  return backend;
}
}  // namespace

SetupMessageBackend SetSetupMessageBackend(SetupMessageBackend backend) {
  SetupMessageBackend previous = std::move(backendSlot());
  backendSlot() = std::move(backend);
  return previous;
}

void SetupMessageBox(const QString &text) {
  if (backendSlot()) {
    backendSlot()(text);
    return;
  }
  std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

SetupMessageRecorder::SetupMessageRecorder(std::function<void(const QString &)> observer)
    : observer_(std::move(observer)) {
  previous_ = SetSetupMessageBackend([this](const QString &text) {
    texts_ << text;
    if (observer_) observer_(text);
  });
}

// Nested recorders must end in reverse order, since each puts back the backend it replaced.
SetupMessageRecorder::~SetupMessageRecorder() { SetSetupMessageBackend(std::move(previous_)); }
