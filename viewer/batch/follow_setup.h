#pragma once
// TFollow_Mode_Setup: the settings of follow mode (time limit, number of repetitions, check
// interval, forced reading, numbered bitmaps and their folder, video mode) and the buttons
// that start and end it. The checks themselves run on the main window's timers (TFollowRun).
#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TBrowseDialog;
class TUpDown;

inline constexpr char kFollowRangeText[] = "範囲内の数値を入力してください。";
inline constexpr char kFollowRepeatNumberMissing[] = "読み込み回数限度を入力してください｡";
inline constexpr char kFollowAllFieldsText[] = "全ての項目を入力してください｡";
inline constexpr char kFollowRestartText[] = "もう一度追尾しなおすの?リセットされちゃうよ!";
inline constexpr char kFollowEndText[] = "ほんとに?";
inline constexpr char kFollowCloseText[] =
    "追尾中に画面表示を変えると，台無しになるかもしれません｡ご注意を！！";
inline constexpr char kFollowSaveFolderText[] = "連番画像ファイル保存先が正しくありません";
inline constexpr char kFollowAlertPlain[] = "保存する場合は、ディスク空き容量に注意してください。";
inline constexpr char kFollowAlertWarning[] = "<<警告>> ディスク空き容量に十分注意してください。";
inline constexpr char kFollowWatchCaption[] = "ファイル書き込み監視による即時読み込み(&W)";
inline constexpr char kFollowSettleCaption[] = "書き込み完了待ち時間 (&T)   [秒] ";
inline constexpr char kFollowSettleRange[] = "0 < Settle Time < 60";
inline constexpr char kFollowStartIdle[] = "追尾開始(&S)";
inline constexpr char kFollowStartRunning[] = "追尾中";

class TFollow_Mode_Setup : public QDialog {
  Q_OBJECT
 public:
  explicit TFollow_Mode_Setup(QWidget *parent = nullptr);

  QRadioButton *TLimit_RadioButton = nullptr;
  QLineEdit *TLimit_Edit = nullptr;
  TUpDown *TLimit_UpDown = nullptr;
  QLabel *TLimit_Range = nullptr;
  QRadioButton *RNumber_RadioButton = nullptr;
  QLineEdit *RNumber_Edit = nullptr;
  TUpDown *RNumber_UpDown = nullptr;
  QLabel *RNumber_Range = nullptr;
  QRadioButton *RTime_RadioButton = nullptr;
  QLineEdit *RTime_Edit = nullptr;
  TUpDown *RTime_UpDown = nullptr;
  QLabel *RTime_Range = nullptr;
  QButtonGroup *LimitRadioGroup = nullptr;
  QCheckBox *Auto_RTime_CheckBox = nullptr;
  QCheckBox *Read_Forced_Box = nullptr;
  // Watching the files: a rewritten file is read as soon as it has been quiet for the settle
  // time, besides the timed checks.
  QCheckBox *Follow_Watch_Box = nullptr;
  QLabel *Settle_Label = nullptr;
  QLineEdit *Settle_Edit = nullptr;
  QLabel *Settle_Range = nullptr;
  QCheckBox *Auto_Bitmap_Box = nullptr;
  QLabel *Follow_SaveLabel = nullptr;
  QLineEdit *Follow_DirEdit = nullptr;
  QPushButton *Forrow_BrowseBtn = nullptr;
  QCheckBox *Video_Mode_Box = nullptr;
  QPushButton *Follow_Start = nullptr;
  QPushButton *Follow_End = nullptr;
  QPushButton *Follow_Close = nullptr;
  QLabel *Follow_Alert_Panel = nullptr;
  TBrowseDialog *BrowseDialog1 = nullptr;

  // The check interval spread over the time limit by the number of repetitions.
  void AutoRepeatTime();

 public slots:
  void FormCreate();
  void FormShow();
  void FormClose();
  // Key handlers of the three edits; Enter takes the typed value.
  void TLimit_EditKeyDown(int key);
  void RNumber_EditKeyDown(int key);
  void RTime_EditKeyDown(int key);
  void Settle_EditKeyDown(int key);
  void TLimit_UpDownClick();
  void RNumber_UpDownClick();
  void RTime_UpDownClick();
  void Auto_RTime_CheckBoxClick();
  void Read_Forced_BoxClick();
  void Follow_Watch_BoxClick();
  void Auto_Bitmap_BoxClick();
  void Video_Mode_BoxClick();
  void Forrow_BrowseBtnClick();
  void Follow_StartClick();
  void Follow_EndClick();
  void Follow_CloseClick();

  // Every way of closing (the close box, Esc, Follow_Close) passes here.
  void reject() override;

 protected:
  void showEvent(QShowEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void showAlert(bool warning);
  void enableFolderControls(bool on);
  void enableManualInterval(bool on);
  void enableSettleControls(bool on);
  // The numbers typed in the time limit and repetition edits, without any message; the
  // settings in force stand in for a text that is not a number.
  double typedTimeLimit() const;
  double typedRepeatNumber() const;
};

extern TFollow_Mode_Setup *Follow_Mode_Setup;
TFollow_Mode_Setup *FollowModeSetupWindow();
// The plot window's Follow_Mode_Switch and the main window's FollowSB: shows the set-up modally.
void ShowFollowModeSetup();
