/*
 * Shows message requests as modal QMessageBox dialogs and turns the button pressed back into a
 * MessageResult. Once InstallMessageBoxBackend has run, showMessage reaches showBox, which has
 * BuildMessageBox make the box over the active window and then runs it. The default caption is
 * shared state read while a box is being built, so a change reaches later boxes but not one
 * already open.
 */
#include "platform/messagebox_backend.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

#include "platform/messages.h"

namespace {
// Handed out by reference so that SetDefaultMessageCaption can assign to the same string
// BuildMessageBox reads.
QString &defaultCaption() {
  static QString caption = QStringLiteral("NAMIVer1.1β5");
  return caption;
}

QMessageBox::Icon iconFor(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Warning:
      return QMessageBox::Warning;
    case MessageIcon::Error:
      return QMessageBox::Critical;
    case MessageIcon::Information:
      return QMessageBox::Information;
    case MessageIcon::Question:
      return QMessageBox::Question;
  }
  return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons buttonsFor(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::Ok:
      return QMessageBox::Ok;
    case MessageButtons::OkCancel:
      return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo:
      return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel:
      return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
  }
  return QMessageBox::Ok;
}

MessageResult resultFor(int button) {
  switch (button) {
    case QMessageBox::Yes:
      return MessageResult::Yes;
    case QMessageBox::No:
      return MessageResult::No;
    case QMessageBox::Cancel:
      return MessageResult::Cancel;
    // Ok itself lands here, along with any other value exec() may return.
    default:
      return MessageResult::Ok;
  }
}

// The captions of a Japanese desktop's message boxes.
void captionButtons(QMessageBox &box) {
  const std::pair<QMessageBox::StandardButton, const char *> captions[] = {
      {QMessageBox::Ok, "OK"},
      {QMessageBox::Cancel, "キャンセル"},
      {QMessageBox::Yes, "はい(&Y)"},
      {QMessageBox::No, "いいえ(&N)"},
  };
  // button() gives null for a button the box lacks, so one table serves all button sets: a YesNo
  // box passes over the first two rows.
  for (const auto &[which, text] : captions)
    if (QAbstractButton *button = box.button(which)) button->setText(QString::fromUtf8(text));
}

MessageResult showBox(const MessageRequest &request) {
  return resultFor(BuildMessageBox(request, QApplication::activeWindow())->exec());
}
}  // namespace

std::unique_ptr<QMessageBox> BuildMessageBox(const MessageRequest &request, QWidget *parent) {
  auto box = std::make_unique<QMessageBox>(
      iconFor(request.icon), request.caption.isEmpty() ? defaultCaption() : request.caption,
      request.text, buttonsFor(request.buttons), parent);
  captionButtons(*box);
  // Escape and closing the window then count as Ok, the one answer such a box offers.
  if (request.buttons == MessageButtons::Ok) box->setEscapeButton(QMessageBox::Ok);
  return box;
}

void InstallMessageBoxBackend() { setMessageBackend(showBox); }

void SetDefaultMessageCaption(const QString &caption) { defaultCaption() = caption; }
