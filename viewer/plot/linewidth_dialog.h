#pragma once
// The contour line width of the active plot window. Only a click on the up-down's arrows
// stores a width; the dialog keeps the position of its last use rather than loading the
// window's current width.
#include <QDialog>

class QLineEdit;
class QPushButton;
class TUpDown;

class TScalarLineWidth : public QDialog {
  Q_OBJECT
 public:
  explicit TScalarLineWidth(QWidget *parent = nullptr);

  QLineEdit *SLWidth_Edit = nullptr;
  TUpDown *SLWidth_UpDown = nullptr;
  QPushButton *SLWidth_OK = nullptr;

 public slots:
  void SLWidth_UpDownClick();
  void SLWidth_OKClick();

 protected:
  void showEvent(QShowEvent *event) override;
};

// Created once at program start, after the max/min dialog.
extern TScalarLineWidth *ScalarLineWidth;
