#pragma once
// The main window: the multiple-document frame of the viewer. It holds the project and
// window menus, the tool bar, the right control bar (the project's file lists and the slider
// groups that edit the active plot window's settings), the bottom status bar with the cursor
// readout, and the hidden memos of the state dump. It is also the core's host: the drawing
// code reads the sliders and drives the progress bar through it.
#include <QElapsedTimer>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>

#include "data/host.h"

class QAction;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class QToolButton;
class QWidget;
class TTrackBarEx;

class TNami_Main_Form : public QMainWindow, public ViewerHost {
  Q_OBJECT
 public:
  explicit TNami_Main_Form(QWidget *parent = nullptr);
  ~TNami_Main_Form() override;

  // --- frame -------------------------------------------------------------------------
  QMdiArea *MdiArea = nullptr;

  // --- menus -------------------------------------------------------------------------
  QMenu *File1 = nullptr;                     // "ファイル(&F)"
  QAction *Sequential_Change_Save = nullptr;  // "Sequeintialフィイルの変換保存(&S)"
  QAction *Exit1 = nullptr;                   // "終了(&X)"
  QMenu *Project1 = nullptr;                  // "プロジェクト(&P)"
  QAction *NewProject1 = nullptr;             // "新規作成 (&N)"
  QAction *OpenProject1 = nullptr;            // "開く(&O)"
  QAction *SaveProject1 = nullptr;            // "上書き保存(&S)"
  QAction *SaveAsProject1 = nullptr;          // "名前を付けて保存(&A)"
  QAction *FileAddDelete1 = nullptr;          // "ファイルの削除と追加(&F)"
  QAction *CloseProject1 = nullptr;           // "閉じる(&C)"
  QMenu *Window1 = nullptr;                   // "ウインドウ(&W)" (also the window list)
  QAction *Cascade1 = nullptr;                // "重ねて表示(&C)"
  QAction *TileHorizontal1 = nullptr;         // "上下に並べて表示(&T)"
  QAction *TileVertical1 = nullptr;           // "左右に並べて表示(&V)"
  QAction *ArrangeIcons1 = nullptr;           // "アイコンの整列(&A)"
  QMenu *Help1 = nullptr;                     // "ヘルプ(&H)"
  QAction *HelpContents1 = nullptr;           // "目次(&I)"
  QAction *HelpSearch1 = nullptr;             // "ﾄﾋﾟｯｸの検索(&H)"
  QAction *About1 = nullptr;                  // "ﾊﾞｰｼﾞｮﾝ情報(&A)"

  // --- tool bar ----------------------------------------------------------------------
  QWidget *ToolBar = nullptr;
  QToolButton *NewProjectSB = nullptr;
  QToolButton *OpenProjectSB = nullptr;
  QToolButton *OpenSequentialSB = nullptr;
  QToolButton *SaveOvewriteSB = nullptr;
  QToolButton *PrintSB = nullptr;
  QToolButton *MagniUpSB = nullptr;
  QToolButton *MagniDownSB = nullptr;
  QToolButton *WholeShowSB = nullptr;
  QToolButton *HelpSB = nullptr;
  QToolButton *FollowSB = nullptr;
  QToolButton *Sq_StartSB = nullptr;
  // Follow-mode fields, hidden while follow mode is off.
  QLineEdit *Follow_Info_Edit = nullptr;
  QLineEdit *Follow_Time_Edit = nullptr;
  // Follow-mode timers; their handlers belong to follow mode.
  QTimer *Follow_Timer = nullptr;
  QTimer *Progress_Timer = nullptr;

  // --- right control bar -------------------------------------------------------------
  QWidget *RightStatusBar = nullptr;
  QLabel *GridLabel = nullptr;    // "グリッド(&G)"
  QLabel *VectorLabel = nullptr;  // "ベクトル(&V)"
  QLabel *ScalarLabel = nullptr;  // "スカラー(&S)"
  QListWidget *GridListBox = nullptr;
  QListWidget *VectorListBox = nullptr;
  QListWidget *ScalarListBox = nullptr;

  // Slider groups: label (or button), value edit, slider.
  QPushButton *Magnification = nullptr;  // "拡大率(&M)："
  QLineEdit *MagniNumber = nullptr;
  TTrackBarEx *MagnificationBar = nullptr;
  QPushButton *ScalarLineNumber = nullptr;  // "描画本数(&N)："
  QLineEdit *LineNumber = nullptr;
  TTrackBarEx *ScalarLineNumberBar = nullptr;
  QLabel *SBDivided = nullptr;  // "ベタ分割数(&B)："
  QLineEdit *SBDividedNumber = nullptr;
  TTrackBarEx *SBDividedNumberBar = nullptr;
  QLabel *XGridStep = nullptr;  // "XGridStep(X)："
  QLineEdit *XGridStepNumber = nullptr;
  TTrackBarEx *XGridStepBar = nullptr;
  QLabel *YGridStep = nullptr;  // "YGridStep(&Y)："
  QLineEdit *YGridStepNumber = nullptr;
  TTrackBarEx *YGridStepBar = nullptr;
  QLabel *XStep = nullptr;  // "XDotStep(X)："
  QLineEdit *XStepNumber = nullptr;
  TTrackBarEx *XStepBar = nullptr;
  QLabel *YStep = nullptr;  // "YDotStep(Y)："
  QLineEdit *YStepNumber = nullptr;
  TTrackBarEx *YStepBar = nullptr;
  QLabel *VectorLength = nullptr;  // "矢線の長さ(&L)："
  QLineEdit *Length = nullptr;
  TTrackBarEx *VectorLengthBar = nullptr;
  QLabel *XPosition = nullptr;  // "XPosition(P)："
  QLineEdit *XPosEdit = nullptr;
  TTrackBarEx *XPosBar = nullptr;
  QLabel *YPosition = nullptr;  // "YPosition(&P)："
  QLineEdit *YPosEdit = nullptr;
  TTrackBarEx *YPosBar = nullptr;

  // --- bottom status bar -------------------------------------------------------------
  QWidget *BottomStatusBar = nullptr;
  QLineEdit *Edit1 = nullptr;
  QLineEdit *Edit2 = nullptr;
  QLineEdit *Edit3 = nullptr;
  QLineEdit *Edit4 = nullptr;
  QLineEdit *Edit5 = nullptr;
  QLineEdit *Edit6 = nullptr;
  QLineEdit *Edit7 = nullptr;
  QLineEdit *KBMode_Edit = nullptr;  // "KB範囲選択可"
  // A notice of the last drawing ("速度がすべて0です"), over the readout until it changes.
  QLineEdit *DrawingNotice_Edit = nullptr;
  QProgressBar *ProgressBar1 = nullptr;

  // --- hidden memos of the state dump (bounded) ----------------------------------------
  QPlainTextEdit *Memo1 = nullptr;
  QPlainTextEdit *Memo2 = nullptr;
  QPlainTextEdit *Memo3 = nullptr;

  // --- routines used by the project commands and the view state ------------------------
  void ShowFileList();
  void DeleteFileList();
  void HideControls();
  // Project loaded or confirmed: the project menu items on, the conversion button off and
  // hidden, the keyboard to the right control bar.
  void EnableProjectCommands();
  // No project: the project menu items that need one off.
  void DisableProjectCommands();
  // Gives the right control bar the keyboard focus.
  void focusRightControlBar();
  // Hides controls of the frame. A hidden control would pass its keyboard focus on along the
  // tab order, into another plot window, which would then become the active one: the right
  // control bar takes the focus first.
  void hideFrameControls(const QList<QWidget *> &controls);
  // Follow_Info_Edit and Follow_Time_Edit, shown while follow mode runs.
  void setFollowFieldsVisible(bool visible);
  // Follow_Info_Edit as wide as its text, within the room of the tool bar.
  void fitFollowInfoEdit();

  // Plot windows' menus merged into the frame's menu bar while a plot window is active:
  // `file` takes the place of the frame's File menu, `after` appear after the Project menu
  // and before the Window and Help menus, and the items of no menu (`hidden`) become the
  // frame's own actions, so that their keys work wherever the focus is in the frame, as the
  // menus' keys do. unmergeChildMenus restores the frame's own bar.
  void mergeChildMenus(QMenu *file, QList<QMenu *> after, QList<QAction *> hidden = {});
  void unmergeChildMenus();

  // --- ViewerHost --------------------------------------------------------------------
  void setPositionBarRanges(int xMin, int xMax, int yMin, int yMax) override;
  void showMagnification(int magni) override;
  void redrawActive() override;
  void resetMainCaption() override;
  void setTrackBarPosition(TrackBar bar, int position) override;
  void setProgress(int position, int maximum) override;
  void appendMemo(Memo memo, const QString &line) override;
  void clearMemo(Memo memo) override;
  QStringList memoLines(Memo memo) const override;
  void fillMemoWidget(QPlainTextEdit *widget);
  void fitActivePlotWindow(int width, int height) override;
  void processEvents() override;
  void setStatusText(int edit, const QString &text) override;
  QString statusText(int edit) const override;

  // The slider of a TrackBar value and the edit that shows its value.
  TTrackBarEx *trackBar(TrackBar bar) const;
  QLineEdit *trackBarEdit(TrackBar bar) const;

 public slots:
  // Menu and tool bar handlers.
  void Sequential_Change_SaveClick();
  void Exit1Click();
  void NewProject1Click();
  void OpenProject1Click();
  void SaveProject1Click();
  void SaveAsProject1Click();
  void FileAddDelete1Click();
  void CloseProject1Click();
  void Cascade1Click();
  void TileHorizontal1Click();
  void TileVertical1Click();
  void ArrangeIcons1Click();
  void HelpContents1Click();
  void HelpSearch1Click();
  void About1Click();
  void PrintSBClick();
  void MagniUpSBClick();
  void MagniDownSBClick();
  void FollowSBClick();
  void Sq_StartSBClick();

  // File lists.
  void GridListBoxDblClick();
  void VectorListBoxDblClick();
  void ScalarListBoxDblClick();

  // Sliders.
  void MagnificationBarChange();
  void MagnificationClick();
  void ScalarLineNumberBarChange();
  void ScalarLineNumberClick();
  void SBDividedNumberBarChange();
  void XGridStepBarChange();
  void YGridStepBarChange();
  void XStepBarChange();
  void YStepBarChange();
  void VectorLengthBarChange();
  void XPosBarChange();
  void YPosBarChange();
  // The redraw that follows a released slider (mouse-up, Enter key-up, position key-down).
  void SliderReleased();

 protected:
  int sliderPosition(TrackBar bar) const override;
  void showEvent(QShowEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void createMenus();
  void createToolBar();
  void createRightControlBar();
  void createBottomStatusBar();
  void createMemos();
  void startUpPaths();
  void fillWindowList();
  void connectSliderGroup(TTrackBarEx *bar, bool positionBar);
  void resetRedrawCaptions();
  void applyMagnificationStep(double factor);
  // Stores a step, length or band slider's new position into the active window's field.
  void stepSliderChanged(TrackBar bar);
  void positionSliderChanged(TrackBar bar);
  QPlainTextEdit *memo(Memo which) const;
  QLineEdit *statusEdit(int edit) const;
  // The drawing's notice over the start of the readout; hidden when empty.
  void showDrawingNotice(const QString &text);
  QElapsedTimer progressPainted_;
  bool runPlotWindowAltShortcut(QObject *watched, QKeyEvent *key);
  bool passKeyToPlotWindow(QObject *watched, QKeyEvent *key);

  bool shownOnce_ = false;
  bool passingKey_ = false;
  // The last position seen of each slider; one value per slider, shared by all windows.
  int lastSeen_[kTrackBarCount] = {};
  QAction *fileMenuAction_ = nullptr;
  QList<QAction *> mergedActions_;
  QList<QPointer<QAction>> mergedHiddenActions_;
  QList<QAction *> windowListActions_;
};

extern TNami_Main_Form *Nami_Main_Form;

// The width a line edit needs to show `text` whole, frame and margins included.
int LineEditWidthFor(const QLineEdit &edit, const QString &text);
