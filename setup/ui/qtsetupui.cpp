/*
 * Carries out the installation run's window requests with Qt dialogs. Modal questions are built on
 * the stack, run through ExecSetupDialog and answered with the number of the button pressed. The
 * copy and menu windows are modeless and live from their open call to their close call; their
 * changes are shown by flushing events, as main starts no event loop of its own.
 */
#include "ui/qtsetupui.h"

#include <QApplication>
#include <QCursor>

#include "ui/setupdialogs.h"

namespace {
// User input stays queued, so a click during the copy cannot start anything in the middle of it.
void flushWindows() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }
}  // namespace

DialogResult ExecSetupDialog(QDialog &dialog) {
  // Override cursors form a stack: the arrow is laid over the wait cursor and taken off again. The
  // state is noted beforehand so that push and pop match.
  const bool waiting = QGuiApplication::overrideCursor() != nullptr;
  if (waiting) QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
  const int code = dialog.exec();
  if (waiting) QGuiApplication::restoreOverrideCursor();
  // QDialog's own rejection code is 0, which DialogResult does not have.
  return code == 0 ? DialogResult::Cancel : static_cast<DialogResult>(code);
}

QtSetupUi::QtSetupUi(QWidget *background) : background_(background) {}

QtSetupUi::~QtSetupUi() {
  // Both windows are children of the background, so this object must be destroyed before it; main
  // declares it later for that order.
  delete copying_;
  delete menuWait_;
  while (waitDepth_ > 0) EndWaitCursor();
}

void QtSetupUi::Beep() { QApplication::beep(); }

// The desktop has one beep only.
void QtSetupUi::AsteriskBeep() { QApplication::beep(); }

void QtSetupUi::BeginWaitCursor() {
  // Only the outermost call changes the cursor; nested ones just count.
  if (waitDepth_++ == 0) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void QtSetupUi::EndWaitCursor() {
  // A call without a matching begin is ignored, so it cannot remove a cursor set elsewhere.
  if (waitDepth_ > 0 && --waitDepth_ == 0) QGuiApplication::restoreOverrideCursor();
}

void QtSetupUi::RedrawBackground() {
  // repaint() draws at once, where update() would wait for the event loop.
  if (background_) background_->repaint();
}

DialogResult QtSetupUi::Welcome(const std::array<QString, 5> &startMessages) {
  WelcomeDialog dialog(startMessages, background_);
  return ExecSetupDialog(dialog);
}

DialogResult QtSetupUi::InstallFolder(QString &folder) {
  FolderDialog dialog(folder, background_);
  const DialogResult result = ExecSetupDialog(dialog);
  // The edited text goes back after Cancel too; a caller that needs the earlier folder must keep
  // its own copy.
  folder = dialog.folder();
  return result;
}

DialogResult QtSetupUi::Confirmation(const QString &windowsFolder, const QString &systemFolder,
                                     const QString &installFolder) {
  ConfirmationDialog dialog(windowsFolder, systemFolder, installFolder, background_);
  return ExecSetupDialog(dialog);
}

DialogResult QtSetupUi::DiskPrompt(const QString &label, QString &drive) {
  DiskDialog dialog(label, drive, background_);
  const DialogResult result = ExecSetupDialog(dialog);
  drive = dialog.drive();
  return result;
}

DialogResult QtSetupUi::CancelConfirmation() {
  CancelDialog dialog(background_);
  return ExecSetupDialog(dialog);
}

DialogResult QtSetupUi::Problem(const ProblemReport &report) {
  ProblemDialog dialog(report, background_);
  return ExecSetupDialog(dialog);
}

void QtSetupUi::OpenCopyWindow() {
  if (!copying_) copying_ = new CopyingDialog(background_);
  CentreOnScreen(copying_);
  copying_->show();
  flushWindows();
}

void QtSetupUi::ShowCopyPaths(const QString &source, const QString &destination) {
  if (!copying_) return;
  copying_->setPaths(source, destination);
  flushWindows();
}

void QtSetupUi::CloseCopyWindow() {
  delete copying_;
  // Clearing the pointer makes a second close harmless and lets the next open create a new window.
  copying_ = nullptr;
  flushWindows();
}

void QtSetupUi::OpenMenuWaitWindow() {
  if (!menuWait_) menuWait_ = new MenuWaitDialog(background_);
  CentreOnScreen(menuWait_);
  menuWait_->show();
  flushWindows();
}

void QtSetupUi::CloseMenuWaitWindow() {
  delete menuWait_;
  menuWait_ = nullptr;
  flushWindows();
}
