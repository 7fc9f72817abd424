#pragma once
// Shows the message layer's requests as modal QMessageBox dialogs.
#include <QString>
#include <memory>

#include "platform/messages.h"

class QMessageBox;
class QWidget;

void InstallMessageBoxBackend();
// The caption a box gets when its request names none.
void SetDefaultMessageCaption(const QString &caption);

// The box a request is shown in, ready to run: icon, caption, text and buttons with their
// Japanese captions ("OK", "キャンセル", "はい(&Y)", "いいえ(&N)"), whatever translations are
// installed.
std::unique_ptr<QMessageBox> BuildMessageBox(const MessageRequest &request, QWidget *parent);
