#pragma once
// The plot window: one multiple-document child per plot. It keeps no state of its own; its
// plot kind and settings live in its ViewInfo entry. It holds the picture Image1 in a
// scrolling area, its menus (merged into the frame's menu bar while it is the active
// window) and its pop-up menu.
#include <QImage>
#include <QList>
#include <QWidget>

class QAction;
class QActionGroup;
class QMdiSubWindow;
class QMenu;
class QScrollArea;

// The image control: shows the plot bitmap at its natural size and reports the mouse.
class TImage : public QWidget {
  Q_OBJECT
 public:
  explicit TImage(QWidget *parent = nullptr);

  // The plot bitmap that the drawing routines paint into.
  QImage &picture() { return picture_; }
  const QImage &picture() const { return picture_; }
  // After drawing: the control takes the bitmap's size and shows it again.
  void pictureChanged();

 signals:
  void mouseMoved(QMouseEvent *event);
  void mousePressed(QMouseEvent *event);
  void mouseReleased(QMouseEvent *event);

 protected:
  void paintEvent(QPaintEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

 private:
  QImage picture_;
};

class TNami_Sub_Form : public QWidget {
  Q_OBJECT
 public:
  explicit TNami_Sub_Form(QWidget *parent = nullptr);
  ~TNami_Sub_Form() override;

  // The MDI sub-window that holds this form (nullptr before it is added to the frame).
  QMdiSubWindow *subWindow() const;
  // Sets the caption of the window (the title of its MDI sub-window).
  void setCaption(const QString &caption);
  QString caption() const;
  // The number of the view entry that holds this window's settings: taken when the window is
  // opened and its entry chosen, 0 once the window has given it back on closing. Captions are
  // for the user; two windows on one file are told apart by their entries, not their titles.
  int viewEntry() const { return viewEntry_; }
  void setViewEntry(int entry) { viewEntry_ = entry; }
  // Makes the client area (the part of the window that shows the picture) width × height
  // pixels; a negative value keeps that dimension. The window scrolls over a larger picture.
  void setClientSize(int width, int height);
  QSize clientSize() const;

  // Key handler; the frame passes every key it previews to the active plot window here.
  // `key` is a Qt key code (letters are their upper-case character codes).
  void FormKeyDown(int &key, Qt::KeyboardModifiers shift);

  // --- picture ----------------------------------------------------------------------
  QScrollArea *ScrollBox = nullptr;  // the window's scroll bars, increment 50, live tracking
  TImage *Image1 = nullptr;

  // --- menus (merged into the frame's menu bar while the window is active) -------------
  QMenu *fileMenu = nullptr;    // File_Sub "ファイル(&F)"
  QMenu *editMenu = nullptr;    // Edit_Sub "編集(&E)"
  QMenu *viewMenu = nullptr;    // Show_Sub "表示(&V)"
  QMenu *optionMenu = nullptr;  // Option_Sub "オプション(&O)"
  QMenu *popupMenu = nullptr;   // pop-up menu of the picture

  // "表示(&V)" menu
  QMenu *VectorMenu = nullptr;  // "ベクトル線図(&V)"
  QAction *X_Dot_Mode = nullptr;
  QAction *Y_Dot_Mode = nullptr;
  QAction *Arrow_Shape = nullptr;
  QMenu *ScalarMenu = nullptr;  // "スカラー線図(&S)"
  QAction *View_Cntr_Switch = nullptr;
  QAction *View_Cntr_Color_Switch = nullptr;
  QAction *View_Cntr_Broken_Switch = nullptr;
  QAction *Scalar_Line_Width = nullptr;
  QAction *View_Cntr_Beta_Switch = nullptr;
  QAction *Beta_Color_Gray_Switch = nullptr;
  QAction *Cntr_Overlap_Switch = nullptr;
  QAction *Vector_Overlap_Switch = nullptr;
  QAction *View_Cntr_KEpsilon_Switch = nullptr;
  QAction *View_Cntr_Column_Switch = nullptr;
  QAction *View_Cntr_Row_Switch = nullptr;
  QAction *View_Cntr_Detail_Switch = nullptr;
  QAction *View_Cntr_SwitchAxis = nullptr;
  QAction *View_Cntr_Point_Switch = nullptr;
  QAction *View_Cntr_AutoScale_Switch = nullptr;
  QAction *View_Cntr_YScale_Switch = nullptr;
  QAction *View_Cntr_YAxis_Switch = nullptr;
  QAction *View_Cntr_Neglect_Up = nullptr;
  QAction *View_Cntr_Neglect_Down = nullptr;
  QAction *View_Cntr_MinUp = nullptr;
  QAction *View_Cntr_MinDefault = nullptr;
  QAction *View_Cntr_MaxDown = nullptr;
  QAction *View_Cntr_MaxDefault = nullptr;
  QAction *View_Cntr_MaxMinSet = nullptr;
  QMenu *GridMenu = nullptr;  // "グリッド(&G)"
  QAction *Grid_Overlap_Show = nullptr;
  QAction *Closed_Grid_Show = nullptr;
  QAction *KeyBoardAreaSelect = nullptr;
  QAction *Show_All = nullptr;
  QAction *Change_Ratio = nullptr;
  QAction *Follow_Mode_Switch = nullptr;
  // The six view items are radio items: checking one unchecks the others.
  QActionGroup *ViewTypeGroup = nullptr;

  // Pop-up menu
  QAction *Pre_Area = nullptr;   // "一つ前の範囲(&P)"
  QAction *All_Area = nullptr;   // "全体表示(&W)"
  QAction *Ratio_100 = nullptr;  // "  1倍 (&a)"
  QAction *Ratio_150 = nullptr;  // "1.5倍 (&b)"
  QAction *Ratio_200 = nullptr;  // "  2倍 (&c)"
  QAction *Ratio_300 = nullptr;  // "  3倍 (&d)"
  QAction *Ratio_500 = nullptr;  // "  5倍 (&e)"
  QAction *Ratio_800 = nullptr;  // "  8倍 (&f)"

  // "ファイル(&F)" menu
  QAction *SaveAsBitmap = nullptr;
  QAction *SaveAsPng = nullptr;  // "PNGファイルとして保存(&N)"
  QAction *SaveAsSvg = nullptr;  // "SVGファイルとして保存(&S)"
  QAction *SaveAsPdf = nullptr;  // "PDFファイルとして保存(&D)"
  QAction *Close_File = nullptr;
  QAction *Close_All_File = nullptr;
  QAction *File_GRAFile = nullptr;
  QAction *PrinterSetup = nullptr;
  QAction *Print = nullptr;
  QAction *Exit_Nami = nullptr;
  // "編集(&E)" menu
  QAction *Copy = nullptr;
  QAction *CopyArea = nullptr;  // placeholder, disabled
  QAction *Undo = nullptr;      // placeholder, disabled

  // The items in no menu whose keys still work while the window is active (K, J).
  QList<QAction *> hiddenItems() const { return {View_Cntr_Neglect_Up, View_Cntr_Neglect_Down}; }

 public slots:
  // View switches (the view state carries them out on the active window's entry).
  void X_Dot_ModeClick();
  void Y_Dot_ModeClick();
  void Arrow_ShapeClick();
  void View_Cntr_SwitchClick();
  void View_Cntr_Color_SwitchClick();
  void View_Cntr_Broken_SwitchClick();
  void Scalar_Line_WidthClick();
  void View_Cntr_Beta_SwitchClick();
  void Beta_Color_Gray_SwitchClick();
  void Cntr_Overlap_SwitchClick();
  void Vector_Overlap_SwitchClick();
  void View_Cntr_KEpsilon_SwitchClick();
  void View_Cntr_Column_SwitchClick();
  void View_Cntr_Row_SwitchClick();
  void View_Cntr_Detail_SwitchClick();
  void View_Cntr_SwitchAxisClick();
  void View_Cntr_Point_SwitchClick();
  void View_Cntr_AutoScale_SwitchClick();
  void View_Cntr_YScale_SwitchClick();
  void View_Cntr_YAxis_SwitchClick();
  void View_Cntr_Neglect_UpClick();
  void View_Cntr_Neglect_DownClick();
  void View_Cntr_MinUpClick();
  void View_Cntr_MinDefaultClick();
  void View_Cntr_MaxDownClick();
  void View_Cntr_MaxDefaultClick();
  void View_Cntr_MaxMinSetClick();
  void Grid_Overlap_ShowClick();
  void Closed_Grid_ShowClick();
  void KeyBoardAreaSelectClick();
  void Show_AllClick();
  void Change_RatioClick();
  void Follow_Mode_SwitchClick();

  // File and Edit menus: the picture leaves the window (subform_output.cpp).
  void SaveAsBitmapClick();
  void SaveAsPngClick();
  void SaveAsSvgClick();
  void SaveAsPdfClick();
  void Close_FileClick();
  void Close_All_FileClick();
  void File_GRAFileClick();
  void PrinterSetupClick();
  void PrintClick();
  void Exit_NamiClick();
  void CopyClick();

  // Cursor readout and area selection (subform_interaction.cpp). Mouse positions are
  // pixels of Image1.
  void Image1MouseMove(Qt::KeyboardModifiers shift, int x, int y);
  void Image1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  void FormDeactivate();
  void Pre_AreaClick();
  void All_AreaClick();
  void Ratio_100Click();
  void Ratio_150Click();
  void Ratio_200Click();
  void Ratio_300Click();
  void Ratio_500Click();
  void Ratio_800Click();
  void SetRatio(int percent);
  void KBAreaSelectKey(int key, Qt::KeyboardModifiers shift);
  void KBCursorStep(int direction, Qt::KeyboardModifiers shift);

 signals:
  // A key for keyboard area selection: keyboard mode is on and the main window has no
  // active control.
  void areaSelectKey(int key, Qt::KeyboardModifiers shift);

 protected:
  void showEvent(QShowEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;

 private:
  void createViewMenu();
  void createPopupMenu();
  void createOutputMenus();   // File, Edit and Option menus (subform_output.cpp)
  void connectInteraction();  // mouse, keys and pop-up items (subform_interaction.cpp)
  QAction *addItem(QMenu *menu, QAction *&item, const char *name, const QString &caption,
                   const QString &shortcut, void (TNami_Sub_Form::*handler)(),
                   bool checkable = false);

  bool shownOnce_ = false;
  int viewEntry_ = 0;
};
