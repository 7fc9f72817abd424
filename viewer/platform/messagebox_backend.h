#pragma once
// Shows the message layer's requests as modal QMessageBox dialogs.
#include <QString>

void InstallMessageBoxBackend();
// The caption a box gets when its request names none.
void SetDefaultMessageCaption(const QString &caption);
