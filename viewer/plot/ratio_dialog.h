#pragma once
// The aspect ratio of the active plot window. The up-down counts in percent of the natural
// ratio of the shown range (differ_y / differ_x), 100 % to 1000 %; each step is stored into
// the window's entry at once, and OK takes the edit's text, which may also be typed; a typed
// ratio must be a positive number.
#include <QDialog>

class QLineEdit;
class QPushButton;
class TUpDown;

class TChangeRatio : public QDialog {
  Q_OBJECT
 public:
  explicit TChangeRatio(QWidget *parent = nullptr);

  QLineEdit *C_Ratio_Edit = nullptr;
  TUpDown *C_Ratio_UpDown = nullptr;
  QPushButton *C_Ratio_OK = nullptr;

 public slots:
  void FormShow();
  void C_Ratio_UpDownChanging();
  void C_Ratio_UpDownClick();
  void C_Ratio_OKClick();

 protected:
  void showEvent(QShowEvent *event) override;

 private:
  void storeRatioFromPosition();
};

// Created once at program start, after the main window.
extern TChangeRatio *ChangeRatio;
