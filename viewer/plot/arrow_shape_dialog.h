#pragma once
// The arrow head shape of the active plot window: the full opening of the head and its length
// along the shaft, each 0.1 to 1.0 times the arrow's length (bar positions 100..1000 in
// thousandths).
#include <QDialog>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class TTrackBarEx;

class TArrow_Shape_Change : public QDialog {
  Q_OBJECT
 public:
  explicit TArrow_Shape_Change(QWidget *parent = nullptr);

  QFrame *Arrow_Panel = nullptr;
  QLabel *Arrow_Image = nullptr;
  QLabel *Arrow_Width_Label = nullptr;  // "鏃の開き："
  TTrackBarEx *Arrow_Width_TBEx = nullptr;
  QLineEdit *Arrow_Width_Edit = nullptr;
  QLabel *Arrow_Span_Label = nullptr;  // "鏃の長さ："
  TTrackBarEx *Arrow_Span_TBEx = nullptr;
  QLineEdit *Arrow_Span_Edit = nullptr;
  QPushButton *Arrow_OK = nullptr;
  QPushButton *Arrow_Cancel = nullptr;

 public slots:
  void FormShow();
  void Arrow_Width_TBExChange();
  void Arrow_Span_TBExChange();
  void Arrow_OKClick();
  void Arrow_CancelClick();

 protected:
  void showEvent(QShowEvent *event) override;
};

// Created once at program start, last of the global dialogs.
extern TArrow_Shape_Change *Arrow_Shape_Change;
