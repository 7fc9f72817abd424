#pragma once
// The installer's windows behind the interface the installation run talks to.
#include <QPointer>
#include <QWidget>

#include "core/setupui.h"

class CopyingDialog;
class MenuWaitDialog;

class QtSetupUi : public SetupUi {
 public:
  // background: the window the modal dialogs belong to and that is redrawn on request.
  explicit QtSetupUi(QWidget *background);
  ~QtSetupUi() override;

  void Beep() override;
  void AsteriskBeep() override;
  void BeginWaitCursor() override;
  void EndWaitCursor() override;
  void RedrawBackground() override;

  DialogResult Welcome(const std::array<QString, 5> &startMessages) override;
  DialogResult InstallFolder(QString &folder) override;
  DialogResult Confirmation(const QString &windowsFolder, const QString &systemFolder,
                            const QString &installFolder) override;
  DialogResult DiskPrompt(const QString &label, QString &drive) override;
  DialogResult CancelConfirmation() override;
  DialogResult Problem(const ProblemReport &report) override;

  void OpenCopyWindow() override;
  void ShowCopyPaths(const QString &source, const QString &destination) override;
  void CloseCopyWindow() override;
  void OpenMenuWaitWindow() override;
  void CloseMenuWaitWindow() override;

 private:
  QPointer<QWidget> background_;
  CopyingDialog *copying_ = nullptr;
  MenuWaitDialog *menuWait_ = nullptr;
  int waitDepth_ = 0;
};

// Runs a modal dialog; the wait cursor, when shown, gives way to the arrow meanwhile.
DialogResult ExecSetupDialog(class QDialog &dialog);
