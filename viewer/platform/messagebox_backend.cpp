#include "platform/messagebox_backend.h"

#include "platform/messages.h"

#include <QApplication>
#include <QMessageBox>

namespace {
QString &defaultCaption() {
  static QString caption = QStringLiteral("NAMIVer1.1β5");
  return caption;
}

QMessageBox::Icon iconFor(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Question: return QMessageBox::Question;
  }
  return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons buttonsFor(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::Ok: return QMessageBox::Ok;
    case MessageButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
  }
  return QMessageBox::Ok;
}

MessageResult resultFor(int button) {
  switch (button) {
    case QMessageBox::Yes: return MessageResult::Yes;
    case QMessageBox::No: return MessageResult::No;
    case QMessageBox::Cancel: return MessageResult::Cancel;
    default: return MessageResult::Ok;
  }
}

MessageResult showBox(const MessageRequest &request) {
  QMessageBox box(iconFor(request.icon),
                  request.caption.isEmpty() ? defaultCaption() : request.caption, request.text,
                  buttonsFor(request.buttons), QApplication::activeWindow());
  if (request.buttons == MessageButtons::Ok) box.setEscapeButton(QMessageBox::Ok);
  return resultFor(box.exec());
}
}  // namespace

void InstallMessageBoxBackend() { setMessageBackend(showBox); }

void SetDefaultMessageCaption(const QString &caption) { defaultCaption() = caption; }
