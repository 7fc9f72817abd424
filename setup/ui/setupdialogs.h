#pragma once
// The installer's dialogs, numbered as the dialog resources number them. Object names carry
// the numbers ("IDD_130", "IDC_1003", "IDOK", "IDCANCEL") so that tests find the controls.
// Every modal dialog ends with the result number of its button; Escape and the close box give
// the Cancel result.
#include <QDialog>
#include <QString>
#include <array>

#include "core/setupui.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QHBoxLayout;

class SetupDialog : public QDialog {
  Q_OBJECT
 public:
  SetupDialog(int number, QWidget *parent);
  void reject() override;

 protected:
  QLabel *addLine(const QString &text, const QString &objectName = {});
  QLabel *addLabelledValue(const QString &caption, const QString &objectName, bool framed);
  QLineEdit *addLabelledEdit(const QString &caption, const QString &objectName);
  void addSeparator();
  QPushButton *addButton(const QString &text, const QString &objectName, DialogResult result);

  QVBoxLayout *lines_;
  QHBoxLayout *buttons_;
};

// 129
class WelcomeDialog : public SetupDialog {
  Q_OBJECT
 public:
  WelcomeDialog(const std::array<QString, 5> &startMessages, QWidget *parent = nullptr);
};

// 130
class FolderDialog : public SetupDialog {
  Q_OBJECT
 public:
  FolderDialog(const QString &folder, QWidget *parent = nullptr);
  QString folder() const;

 private:
  QLineEdit *edit_;
};

// 131
class ConfirmationDialog : public SetupDialog {
  Q_OBJECT
 public:
  ConfirmationDialog(const QString &windowsFolder, const QString &systemFolder,
                     const QString &installFolder, QWidget *parent = nullptr);
};

// 132, modeless and centred on the screen.
class CopyingDialog : public SetupDialog {
  Q_OBJECT
 public:
  explicit CopyingDialog(QWidget *parent = nullptr);
  void setPaths(const QString &source, const QString &destination);

 private:
  QLabel *source_;
  QLabel *destination_;
};

// 133
class DiskDialog : public SetupDialog {
  Q_OBJECT
 public:
  DiskDialog(const QString &label, const QString &drive, QWidget *parent = nullptr);
  QString drive() const;

 private:
  QLineEdit *edit_;
};

// 134
class CancelDialog : public SetupDialog {
  Q_OBJECT
 public:
  explicit CancelDialog(QWidget *parent = nullptr);
};

// 136
class ProblemDialog : public SetupDialog {
  Q_OBJECT
 public:
  ProblemDialog(const ProblemReport &report, QWidget *parent = nullptr);
};

// 138, modeless and centred on the screen.
class MenuWaitDialog : public SetupDialog {
  Q_OBJECT
 public:
  explicit MenuWaitDialog(QWidget *parent = nullptr);
};

// Moves a modeless window to the middle of its screen.
void CentreOnScreen(QWidget *window);
