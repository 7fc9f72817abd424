#pragma once
// The ends of the scalar scale of the active plot window. Each end is edited with a track bar
// (percent of the way between the other end and the data's extreme) or by typing a value and
// pressing Enter; labels say whether each end lies inside the data's range.
#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TTrackBarEx;

class TMaxMinSet : public QDialog {
  Q_OBJECT
 public:
  explicit TMaxMinSet(QWidget *parent = nullptr);

  QGroupBox *Max_GroupBox = nullptr;  // "最大値(&J)"
  QLineEdit *Max_Edit = nullptr;
  TTrackBarEx *Max_TrackBarEx = nullptr;
  QLabel *Max_Definition = nullptr;
  QGroupBox *Min_GroupBox = nullptr;  // "最小値(&K)"
  QLineEdit *Min_Edit = nullptr;
  TTrackBarEx *Min_TrackBarEX = nullptr;
  QLabel *Min_Definition = nullptr;
  QPushButton *MaxMIn_OK = nullptr;
  QPushButton *MaxMIn_Cancel = nullptr;

  // The bars' positions for the bounds being edited; a bound beyond the data disables its bar.
  void SyncBoundBars();
  // The two labels.
  void ShowBoundRanges();

 public slots:
  void FormShow();
  void Max_TrackBarExChange();
  void Min_TrackBarEXChange();
  void Max_EditKeyDown(int key);
  void Min_EditKeyDown(int key);
  void MaxMIn_OKClick();
  void MaxMIn_CancelClick();

 protected:
  void showEvent(QShowEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;
};

// Created once at program start, after the ratio dialog.
extern TMaxMinSet *MaxMinSet;
