#pragma once
// The about box: a picture, the version and the credits of the program.
#include <QDialog>

class QLineEdit;
class QPushButton;
class QWidget;

class TAboutWindow : public QDialog {
  Q_OBJECT
 public:
  explicit TAboutWindow(QWidget *parent = nullptr);

  QWidget *PicturePanel = nullptr;
  QLineEdit *VersionEdit = nullptr;  // "Version 1.1β5 (1997/10/1)"
  QLineEdit *CreditEdit1 = nullptr;
  QLineEdit *CreditEdit2 = nullptr;
  QLineEdit *CreditEdit3 = nullptr;
  QPushButton *OKButton = nullptr;
};

// Shows the about box modally (created when needed).
void ShowAboutWindow(QWidget *parent);
