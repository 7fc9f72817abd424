#pragma once
// Shows the installer's messages in real message boxes.
class QWidget;

void InstallSetupMessageBoxes(QWidget *parent);
