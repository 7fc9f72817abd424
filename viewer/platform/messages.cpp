/*
 * Passes message requests to one replaceable backend and returns its answer. The box helpers and
 * askQuestion all go through showMessage, which counts a box as open for as long as the backend
 * runs. MessageRecorder puts itself in the backend's place and restores the previous one when
 * destroyed, so nested recorders must end in the reverse order of their creation.
 */
#include "platform/messages.h"

#include <QStringList>
#include <cstdio>

namespace {
MessageBackend &backendSlot() {
  static MessageBackend backend;
  return backend;
}

int openBoxes = 0;

// Counts by scope, so the number falls again even when the backend throws. A copy would lower it
// once too often, hence no copying.
class OpenBox {
 public:
  OpenBox() { ++openBoxes; }
  ~OpenBox() { --openBoxes; }
  OpenBox(const OpenBox &) = delete;
  OpenBox &operator=(const OpenBox &) = delete;
};

MessageResult firstButton(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::Ok:
    case MessageButtons::OkCancel:
      return MessageResult::Ok;
    case MessageButtons::YesNo:
    case MessageButtons::YesNoCancel:
      return MessageResult::Yes;
  }
  return MessageResult::Ok;
}
}  // namespace

MessageBackend setMessageBackend(MessageBackend backend) {
  MessageBackend previous = std::move(backendSlot());
  backendSlot() = std::move(backend);
  return previous;
}

MessageResult showMessage(const MessageRequest &request) {
  const OpenBox open;
  if (backendSlot()) return backendSlot()(request);
  std::fprintf(stderr, "%s\n", request.text.toLocal8Bit().constData());
  return firstButton(request.buttons);
}

int OpenMessageBoxes() { return openBoxes; }

void warningBox(const QString &text, const QString &caption) {
  showMessage({MessageIcon::Warning, MessageButtons::Ok, text, caption});
}

void errorBox(const QString &text, const QString &caption) {
  showMessage({MessageIcon::Error, MessageButtons::Ok, text, caption});
}

void informationBox(const QString &text, const QString &caption) {
  showMessage({MessageIcon::Information, MessageButtons::Ok, text, caption});
}

MessageResult askQuestion(const QString &text, MessageButtons buttons, MessageIcon icon,
                          const QString &caption) {
  return showMessage({icon, buttons, text, caption});
}

MessageRecorder::MessageRecorder() {
  // The lambda holds this, so the recorder must not move or be copied while installed.
  previous_ = setMessageBackend([this](const MessageRequest &request) {
    messages_.push_back(request);
    // Runs before the queue is looked at, so an answer the action adds can still serve this very
    // box.
    if (whileOpen_) whileOpen_(request);
    if (!answers_.empty()) {
      MessageResult answer = answers_.front();
      answers_.erase(answers_.begin());
      return answer;
    }
    return firstButton(request.buttons);
  });
}

MessageRecorder::~MessageRecorder() { setMessageBackend(std::move(previous_)); }

QStringList MessageRecorder::texts() const {
  QStringList list;
  for (const MessageRequest &m : messages_) list << m.text;
  return list;
}
