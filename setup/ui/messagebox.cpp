/*
 * Connects the core's messages to a modal message box with an OK button.
 */
#include "ui/messagebox.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include "core/messages.h"

void InstallSetupMessageBoxes(QWidget *parent) {
  // The stored handler can outlive the window; the pointer then becomes null and the box opens
  // without an owner.
  QPointer<QWidget> owner(parent);
  SetSetupMessageBackend([owner](const QString &text) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Setup"), text, QMessageBox::Ok, owner);
    const bool waiting = QGuiApplication::overrideCursor() != nullptr;
    if (waiting) QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    box.exec();
    if (waiting) QGuiApplication::restoreOverrideCursor();
  });
}
