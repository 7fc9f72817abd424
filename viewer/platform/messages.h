#pragma once
// The one message layer. Every box the viewer shows goes through here, so that tests can
// record what would have been shown and answer questions without a window ever blocking.
#include <QString>
#include <functional>
#include <vector>

enum class MessageIcon { Warning, Error, Information, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageResult { Ok, Cancel, Yes, No };

struct MessageRequest {
  MessageIcon icon = MessageIcon::Information;
  MessageButtons buttons = MessageButtons::Ok;
  QString text;
  QString caption;  // empty: the application's title
};

using MessageBackend = std::function<MessageResult(const MessageRequest &)>;

// Installs the backend that shows boxes (the widget layer installs QMessageBox at start).
// Returns the previous backend. Without any backend the text goes to stderr and the
// first button's result is returned.
MessageBackend setMessageBackend(MessageBackend backend);

MessageResult showMessage(const MessageRequest &request);
// How many boxes are open now: a box shown from the event loop of another counts twice. Work
// driven by timers that could open boxes of its own waits while one is open, so that boxes
// never pile up on the screen.
int OpenMessageBoxes();
void warningBox(const QString &text, const QString &caption = {});
void errorBox(const QString &text, const QString &caption = {});
void informationBox(const QString &text, const QString &caption = {});
MessageResult askQuestion(const QString &text, MessageButtons buttons,
                          MessageIcon icon = MessageIcon::Question, const QString &caption = {});

// Records every message while it lives and answers questions from a queue of answers
// (Ok / Yes for the first button when the queue is empty). Restores the previous backend.
class MessageRecorder {
 public:
  MessageRecorder();
  ~MessageRecorder();
  MessageRecorder(const MessageRecorder &) = delete;
  MessageRecorder &operator=(const MessageRecorder &) = delete;

  void answerNext(MessageResult answer) { answers_.push_back(answer); }
  // Runs while each recorded box is open, before it is answered: what the event loop of a
  // real box would let happen meanwhile (a timer firing, a click).
  void whileOpen(std::function<void(const MessageRequest &)> action) {
    whileOpen_ = std::move(action);
  }
  const std::vector<MessageRequest> &messages() const { return messages_; }
  QStringList texts() const;
  bool empty() const { return messages_.empty(); }
  void clear() { messages_.clear(); }

 private:
  MessageBackend previous_;
  std::vector<MessageRequest> messages_;
  std::vector<MessageResult> answers_;
  std::function<void(const MessageRequest &)> whileOpen_;
};
