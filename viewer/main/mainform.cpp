#include "main/mainform.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/batch_tables.h"
#include "data/tables.h"
#include "main/controlsets.h"
#include "main/mainform_icons.h"
#include "main/redraw.h"
#include "main/registry_paths.h"
#include "main/viewstate.h"
#include "platform/helpwindow.h"
#include "platform/namepart.h"
#include "platform/numbers.h"
#include "platform/trackbarex.h"
#include "plot/vector_plot.h"
#include "project/project_commands.h"
#include "view/subform.h"

TNami_Main_Form *Nami_Main_Form = nullptr;

namespace {
constexpr int kClientWidth = 920;
constexpr int kClientHeight = 657;
constexpr int kToolBarHeight = 50;
constexpr int kRightBarWidth = 153;
constexpr int kBottomBarHeight = 30;
constexpr int kSpeedButtonSize = 35;
constexpr int kProgressRightInset = 15;

const QString kNoProjectCaption =
    QStringLiteral("NAMI-プロジェクトを新規作成または読み込んで下さい");

constexpr int kFollowInfoWidth = 150;

QLineEdit *readOnlyEdit(QWidget *parent) {
  auto *edit = new QLineEdit(parent);
  edit->setReadOnly(true);
  return edit;
}
}  // namespace

int LineEditWidthFor(const QLineEdit &edit, const QString &text) {
  // The text's advance with the margins a line edit keeps round it (two pixels each side and
  // one for the cursor), grown by the frame the style draws.
  const QMargins margins = edit.textMargins() + edit.contentsMargins();
  const int width =
      edit.fontMetrics().horizontalAdvance(text) + 2 * 2 + 1 + margins.left() + margins.right();
  QStyleOptionFrame option;
  option.initFrom(&edit);
  option.lineWidth =
      edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
  option.state |= QStyle::State_Sunken;
  return edit.style()
      ->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(width, edit.height()), &edit)
      .width();
}

TNami_Main_Form::TNami_Main_Form(QWidget *parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("Nami_Main_Form"));
  setWindowTitle(QStringLiteral("Nami_Main_Form"));
  QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
  font.setPixelSize(14);
  setFont(font);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);

  MdiArea = new QMdiArea(this);
  MdiArea->setObjectName(QStringLiteral("MdiArea"));
  MdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  MdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

  createMenus();
  createToolBar();
  createRightControlBar();
  createBottomStatusBar();
  createMemos();

  auto *central = new QWidget(this);
  auto *outer = new QVBoxLayout(central);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto *middle = new QHBoxLayout;
  middle->setContentsMargins(0, 0, 0, 0);
  middle->setSpacing(0);
  middle->addWidget(MdiArea, 1);
  middle->addWidget(RightStatusBar);
  outer->addWidget(ToolBar);
  outer->addLayout(middle, 1);
  outer->addWidget(BottomStatusBar);
  setCentralWidget(central);

  // Main window creation: the state the first project starts from.
  project_modified = false;
  Sequence_Kind = QStringLiteral("Nothing");
  info_number_max = 0;
  startUpPaths();

  resize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
  if (QScreen *screen = QGuiApplication::primaryScreen()) {
    QRect area = screen->availableGeometry();
    move(area.center() - rect().center());
  }

  // Key preview: keys pressed anywhere in the frame outside the plot windows are passed on
  // to the active plot window's key handler.
  qApp->installEventFilter(this);

  Nami_Main_Form = this;
  SetHost(this);
}

TNami_Main_Form::~TNami_Main_Form() {
  qApp->removeEventFilter(this);
  if (&Host() == this) SetHost(nullptr);
  if (Nami_Main_Form == this) Nami_Main_Form = nullptr;
}

// ---- construction ---------------------------------------------------------------------

void TNami_Main_Form::createMenus() {
  auto action = [this](QMenu *menu, const QString &name, const QString &text,
                       const QKeySequence &shortcut, void (TNami_Main_Form::*slot)()) {
    auto *a = menu->addAction(text);
    a->setObjectName(name);
    if (!shortcut.isEmpty()) a->setShortcut(shortcut);
    connect(a, &QAction::triggered, this, slot);
    return a;
  };

  File1 = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
  File1->setObjectName(QStringLiteral("File1"));
  Sequential_Change_Save = action(File1, QStringLiteral("Sequential_Change_Save"),
                                  QStringLiteral("Sequeintialフィイルの変換保存(&S)"),
                                  QKeySequence(QStringLiteral("Ctrl+Shift+S")),
                                  &TNami_Main_Form::Sequential_Change_SaveClick);
  Exit1 = action(File1, QStringLiteral("Exit1"), QStringLiteral("終了(&X)"), {},
                 &TNami_Main_Form::Exit1Click);
  fileMenuAction_ = File1->menuAction();
  // While a plot window is active its File menu takes the place of this one; the conversion's
  // key stays live through the frame itself.
  addAction(Sequential_Change_Save);

  Project1 = menuBar()->addMenu(QStringLiteral("プロジェクト(&P)"));
  Project1->setObjectName(QStringLiteral("Project1"));
  NewProject1 = action(Project1, QStringLiteral("NewProject1"), QStringLiteral("新規作成 (&N)"),
                       QKeySequence(QStringLiteral("Ctrl+N")), &TNami_Main_Form::NewProject1Click);
  OpenProject1 =
      action(Project1, QStringLiteral("OpenProject1"), QStringLiteral("開く(&O)"),
             QKeySequence(QStringLiteral("Ctrl+O")), &TNami_Main_Form::OpenProject1Click);
  SaveProject1 =
      action(Project1, QStringLiteral("SaveProject1"), QStringLiteral("上書き保存(&S)"),
             QKeySequence(QStringLiteral("Ctrl+S")), &TNami_Main_Form::SaveProject1Click);
  SaveAsProject1 =
      action(Project1, QStringLiteral("SaveAsProject1"), QStringLiteral("名前を付けて保存(&A)"),
             QKeySequence(QStringLiteral("Ctrl+A")), &TNami_Main_Form::SaveAsProject1Click);
  FileAddDelete1 =
      action(Project1, QStringLiteral("FileAddDelete1"), QStringLiteral("ファイルの削除と追加(&F)"),
             {}, &TNami_Main_Form::FileAddDelete1Click);
  CloseProject1 = action(Project1, QStringLiteral("CloseProject1"), QStringLiteral("閉じる(&C)"),
                         {}, &TNami_Main_Form::CloseProject1Click);
  DisableProjectCommands();

  Window1 = menuBar()->addMenu(QStringLiteral("ウインドウ(&W)"));
  Window1->setObjectName(QStringLiteral("Window1"));
  Cascade1 = action(Window1, QStringLiteral("Cascade1"), QStringLiteral("重ねて表示(&C)"), {},
                    &TNami_Main_Form::Cascade1Click);
  TileHorizontal1 =
      action(Window1, QStringLiteral("TileHorizontal1"), QStringLiteral("上下に並べて表示(&T)"), {},
             &TNami_Main_Form::TileHorizontal1Click);
  TileVertical1 =
      action(Window1, QStringLiteral("TileVertical1"), QStringLiteral("左右に並べて表示(&V)"), {},
             &TNami_Main_Form::TileVertical1Click);
  ArrangeIcons1 =
      action(Window1, QStringLiteral("ArrangeIcons1"), QStringLiteral("アイコンの整列(&A)"), {},
             &TNami_Main_Form::ArrangeIcons1Click);
  // The window menu is also the list of the open plot windows.
  connect(Window1, &QMenu::aboutToShow, this, &TNami_Main_Form::fillWindowList);
  Window1->setEnabled(false);

  Help1 = menuBar()->addMenu(QStringLiteral("ヘルプ(&H)"));
  Help1->setObjectName(QStringLiteral("Help1"));
  HelpContents1 = action(Help1, QStringLiteral("HelpContents1"), QStringLiteral("目次(&I)"),
                         QKeySequence(Qt::Key_F1), &TNami_Main_Form::HelpContents1Click);
  HelpSearch1 = action(Help1, QStringLiteral("HelpSearch1"), QStringLiteral("ﾄﾋﾟｯｸの検索(&H)"), {},
                       &TNami_Main_Form::HelpSearch1Click);
  About1 = action(Help1, QStringLiteral("About1"), QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報(&A)"), {},
                  &TNami_Main_Form::About1Click);
}

void TNami_Main_Form::createToolBar() {
  // A plain panel rather than a movable tool bar: the speed buttons and fields keep their
  // places, and each can be shown and hidden on its own.
  ToolBar = new QWidget(this);
  ToolBar->setObjectName(QStringLiteral("ToolBar"));
  ToolBar->setFixedHeight(kToolBarHeight);
  auto *layout = new QHBoxLayout(ToolBar);
  layout->setContentsMargins(6, 0, 6, 0);
  layout->setSpacing(1);

  auto button = [this, layout](const QString &name, const QString &hint, SpeedIcon icon,
                               const QString &caption, bool enabled,
                               void (TNami_Main_Form::*slot)()) {
    auto *b = new QToolButton(ToolBar);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setFixedHeight(kSpeedButtonSize);
    b->setMinimumWidth(kSpeedButtonSize);
    if (caption.isEmpty()) {
      b->setIcon(SpeedButtonIcon(icon));
      b->setIconSize(QSize(kSpeedButtonSize - 8, kSpeedButtonSize - 8));
      b->setToolButtonStyle(Qt::ToolButtonIconOnly);
      b->setFixedWidth(kSpeedButtonSize);
    } else {
      b->setText(caption);
      b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
    b->setAutoRaise(true);
    b->setEnabled(enabled);
    connect(b, &QToolButton::clicked, this, slot);
    layout->addWidget(b);
    return b;
  };
  auto gap = [layout] { layout->addSpacing(8); };

  NewProjectSB = button(QStringLiteral("NewProjectSB"), QStringLiteral("ﾌﾟﾛｼﾞｪｸﾄ新規作成"),
                        SpeedIcon::NewProject, {}, true, &TNami_Main_Form::NewProject1Click);
  OpenProjectSB = button(QStringLiteral("OpenProjectSB"), QStringLiteral("ﾌﾟﾛｼﾞｪｸﾄ開く"),
                         SpeedIcon::OpenProject, {}, true, &TNami_Main_Form::OpenProject1Click);
  OpenSequentialSB =
      button(QStringLiteral("OpenSequentialSB"), QStringLiteral("Sequential変換保存"),
             SpeedIcon::Sequential, {}, true, &TNami_Main_Form::Sequential_Change_SaveClick);
  gap();
  SaveOvewriteSB = button(QStringLiteral("SaveOvewriteSB"), QStringLiteral("ﾌﾟﾛｼﾞｪｸﾄの保存"),
                          SpeedIcon::Save, {}, false, &TNami_Main_Form::SaveProject1Click);
  PrintSB = button(QStringLiteral("PrintSB"), QStringLiteral("印刷"), SpeedIcon::Print, {}, false,
                   &TNami_Main_Form::PrintSBClick);
  gap();
  MagniUpSB = button(QStringLiteral("MagniUpSB"), QStringLiteral("20%拡大"), SpeedIcon::MagniUp, {},
                     false, &TNami_Main_Form::MagniUpSBClick);
  MagniDownSB = button(QStringLiteral("MagniDownSB"), QStringLiteral("20%縮小"),
                       SpeedIcon::MagniDown, {}, false, &TNami_Main_Form::MagniDownSBClick);
  // The whole-view button shares the reducing handler.
  WholeShowSB =
      button(QStringLiteral("WholeShowSB"), QStringLiteral("全体表示(1倍)"), SpeedIcon::MagniDown,
             QStringLiteral("全"), false, &TNami_Main_Form::MagniDownSBClick);
  WholeShowSB->setFixedWidth(kSpeedButtonSize);
  gap();
  HelpSB = button(QStringLiteral("HelpSB"), QStringLiteral("ヘルプ"), SpeedIcon::Help, {}, true,
                  &TNami_Main_Form::HelpContents1Click);
  FollowSB =
      button(QStringLiteral("FollowSB"), QStringLiteral("ファイル追尾モード"), SpeedIcon::Follow,
             QStringLiteral("追尾"), false, &TNami_Main_Form::FollowSBClick);
  FollowSB->setFixedWidth(kSpeedButtonSize + 10);
  gap();

  Follow_Info_Edit = readOnlyEdit(ToolBar);
  Follow_Info_Edit->setObjectName(QStringLiteral("Follow_Info_Edit"));
  Follow_Info_Edit->setFixedSize(kFollowInfoWidth, 25);
  Follow_Info_Edit->setFocusPolicy(Qt::NoFocus);
  connect(Follow_Info_Edit, &QLineEdit::textChanged, this, &TNami_Main_Form::fitFollowInfoEdit);
  Follow_Time_Edit = readOnlyEdit(ToolBar);
  Follow_Time_Edit->setObjectName(QStringLiteral("Follow_Time_Edit"));
  Follow_Time_Edit->setFixedSize(80, 25);
  Follow_Time_Edit->setFocusPolicy(Qt::NoFocus);
  layout->addWidget(Follow_Info_Edit);
  layout->addWidget(Follow_Time_Edit);
  // Shown while follow mode runs.
  Follow_Info_Edit->hide();
  Follow_Time_Edit->hide();

  Sq_StartSB =
      button(QStringLiteral("Sq_StartSB"), QStringLiteral("シーケンシャルファイルの変換保存"),
             SpeedIcon::Sequential, QStringLiteral("変換保存ダイアログ(&H)"), false,
             &TNami_Main_Form::Sq_StartSBClick);
  Sq_StartSB->hide();
  layout->addStretch(1);

  Follow_Timer = new QTimer(this);
  Follow_Timer->setObjectName(QStringLiteral("Follow_Timer"));
  Follow_Timer->setInterval(1000);
  Progress_Timer = new QTimer(this);
  Progress_Timer->setObjectName(QStringLiteral("Progress_Timer"));
  Progress_Timer->setInterval(1000);
}

void TNami_Main_Form::createRightControlBar() {
  RightStatusBar = new QWidget(this);
  RightStatusBar->setObjectName(QStringLiteral("RightStatusBar"));
  RightStatusBar->setFixedWidth(kRightBarWidth);
  RightStatusBar->setFocusPolicy(Qt::StrongFocus);
  auto *layout = new QVBoxLayout(RightStatusBar);
  layout->setContentsMargins(6, 4, 6, 4);
  layout->setSpacing(2);

  auto list = [&](QLabel *&label, QListWidget *&box, const QString &labelName,
                  const QString &caption, const QString &name, int height) {
    label = new QLabel(caption, RightStatusBar);
    label->setObjectName(labelName);
    box = new QListWidget(RightStatusBar);
    box->setObjectName(name);
    box->setFixedHeight(height);
    box->setFocusPolicy(Qt::StrongFocus);
    label->setBuddy(box);
    layout->addWidget(label);
    layout->addWidget(box);
  };
  list(GridLabel, GridListBox, QStringLiteral("GridLabel"), QStringLiteral("グリッド(&G)"),
       QStringLiteral("GridListBox"), 20);
  list(VectorLabel, VectorListBox, QStringLiteral("VectorLabel"), QStringLiteral("ベクトル(&V)"),
       QStringLiteral("VectorListBox"), 35);
  list(ScalarLabel, ScalarListBox, QStringLiteral("ScalarLabel"), QStringLiteral("スカラー(&S)"),
       QStringLiteral("ScalarListBox"), 50);
  connect(GridListBox, &QListWidget::itemDoubleClicked, this,
          &TNami_Main_Form::GridListBoxDblClick);
  connect(VectorListBox, &QListWidget::itemDoubleClicked, this,
          &TNami_Main_Form::VectorListBoxDblClick);
  connect(ScalarListBox, &QListWidget::itemDoubleClicked, this,
          &TNami_Main_Form::ScalarListBoxDblClick);
  layout->addSpacing(6);

  // One slider group: a caption (label or button) with the value edit on one line, the
  // slider below. Groups hidden by the control sets take no room, so the grid-step and
  // dot-step groups, and the two position groups, share their places.
  auto group = [&](QWidget *caption, QLineEdit *&edit, TTrackBarEx *&bar, const QString &editName,
                   const QString &barName, int min, int max, int start, int line, int page,
                   int tick) {
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    edit = readOnlyEdit(RightStatusBar);
    edit->setObjectName(editName);
    edit->setFixedWidth(40);
    row->addWidget(caption, 1);
    row->addWidget(edit);
    bar = new TTrackBarEx(RightStatusBar);
    bar->setObjectName(barName);
    bar->setRange(min, max);
    bar->setValue(start);
    bar->setSingleStep(line);
    bar->setPageStep(page);
    bar->setTickInterval(tick);
    edit->setText(QString::number(start));
    layout->addLayout(row);
    layout->addWidget(bar);
  };
  auto label = [&](QLabel *&l, const QString &name, const QString &caption) {
    l = new QLabel(caption, RightStatusBar);
    l->setObjectName(name);
    return l;
  };
  auto pushButton = [&](QPushButton *&b, const QString &name, const QString &caption) {
    b = new QPushButton(caption, RightStatusBar);
    b->setObjectName(name);
    return b;
  };

  group(pushButton(Magnification, QStringLiteral("Magnification"), QStringLiteral("拡大率(&M)：")),
        MagniNumber, MagnificationBar, QStringLiteral("MagniNumber"),
        QStringLiteral("MagnificationBar"), 100, 800, 100, 10, 25, 25);
  MagniNumber->setText(QStringLiteral("1.0"));
  group(pushButton(ScalarLineNumber, QStringLiteral("ScalarLineNumber"),
                   QStringLiteral("描画本数(&N)：")),
        LineNumber, ScalarLineNumberBar, QStringLiteral("LineNumber"),
        QStringLiteral("ScalarLineNumberBar"), 1, 100, 30, 1, 10, 5);
  group(label(SBDivided, QStringLiteral("SBDivided"), QStringLiteral("ベタ分割数(&B)：")),
        SBDividedNumber, SBDividedNumberBar, QStringLiteral("SBDividedNumber"),
        QStringLiteral("SBDividedNumberBar"), 10, 255, 10, 5, 10, 10);
  group(label(XGridStep, QStringLiteral("XGridStep"), QStringLiteral("XGridStep(X)：")),
        XGridStepNumber, XGridStepBar, QStringLiteral("XGridStepNumber"),
        QStringLiteral("XGridStepBar"), 1, 20, 1, 1, 3, 1);
  group(label(YGridStep, QStringLiteral("YGridStep"), QStringLiteral("YGridStep(&Y)：")),
        YGridStepNumber, YGridStepBar, QStringLiteral("YGridStepNumber"),
        QStringLiteral("YGridStepBar"), 1, 20, 1, 1, 3, 1);
  group(label(XStep, QStringLiteral("XStep"), QStringLiteral("XDotStep(X)：")), XStepNumber,
        XStepBar, QStringLiteral("XStepNumber"), QStringLiteral("XStepBar"), 1, 40, 1, 1, 3, 2);
  group(label(YStep, QStringLiteral("YStep"), QStringLiteral("YDotStep(Y)：")), YStepNumber,
        YStepBar, QStringLiteral("YStepNumber"), QStringLiteral("YStepBar"), 1, 40, 1, 1, 3, 2);
  group(label(VectorLength, QStringLiteral("VectorLength"), QStringLiteral("矢線の長さ(&L)：")),
        Length, VectorLengthBar, QStringLiteral("Length"), QStringLiteral("VectorLengthBar"), 1,
        100, 5, 1, 5, 5);
  group(label(XPosition, QStringLiteral("XPosition"), QStringLiteral("XPosition(P)：")), XPosEdit,
        XPosBar, QStringLiteral("XPosEdit"), QStringLiteral("XPosBar"), 1, 150, 1, 1, 5, 1);
  group(label(YPosition, QStringLiteral("YPosition"), QStringLiteral("YPosition(&P)：")), YPosEdit,
        YPosBar, QStringLiteral("YPosEdit"), QStringLiteral("YPosBar"), 1, 150, 1, 1, 5, 1);
  layout->addStretch(1);

  SBDivided->setBuddy(SBDividedNumberBar);
  YGridStep->setBuddy(YGridStepBar);
  VectorLength->setBuddy(VectorLengthBar);
  YPosition->setBuddy(YPosBar);

  for (int k = 0; k < kTrackBarCount; ++k)
    lastSeen_[k] = trackBar(static_cast<TrackBar>(k))->value();

  connect(MagnificationBar, &QSlider::valueChanged, this, &TNami_Main_Form::MagnificationBarChange);
  connect(Magnification, &QPushButton::clicked, this, &TNami_Main_Form::MagnificationClick);
  connect(MagnificationBar, &TTrackBarEx::keyPressed, this, [this](int key) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter) MagnificationClick();
  });
  connect(ScalarLineNumberBar, &QSlider::valueChanged, this,
          &TNami_Main_Form::ScalarLineNumberBarChange);
  connect(ScalarLineNumber, &QPushButton::clicked, this, &TNami_Main_Form::ScalarLineNumberClick);
  connect(ScalarLineNumberBar, &TTrackBarEx::keyPressed, this, [this](int key) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter) ScalarLineNumberClick();
  });
  connect(SBDividedNumberBar, &QSlider::valueChanged, this,
          &TNami_Main_Form::SBDividedNumberBarChange);
  connect(XGridStepBar, &QSlider::valueChanged, this, &TNami_Main_Form::XGridStepBarChange);
  connect(YGridStepBar, &QSlider::valueChanged, this, &TNami_Main_Form::YGridStepBarChange);
  connect(XStepBar, &QSlider::valueChanged, this, &TNami_Main_Form::XStepBarChange);
  connect(YStepBar, &QSlider::valueChanged, this, &TNami_Main_Form::YStepBarChange);
  connect(VectorLengthBar, &QSlider::valueChanged, this, &TNami_Main_Form::VectorLengthBarChange);
  connect(XPosBar, &QSlider::valueChanged, this, &TNami_Main_Form::XPosBarChange);
  connect(YPosBar, &QSlider::valueChanged, this, &TNami_Main_Form::YPosBarChange);
  for (TTrackBarEx *bar :
       {SBDividedNumberBar, XGridStepBar, YGridStepBar, XStepBar, YStepBar, VectorLengthBar})
    connectSliderGroup(bar, false);
  connectSliderGroup(XPosBar, true);
  connectSliderGroup(YPosBar, true);

  HideControls();
}

void TNami_Main_Form::connectSliderGroup(TTrackBarEx *bar, bool positionBar) {
  connect(bar, &TTrackBarEx::mouseReleased, this, &TNami_Main_Form::SliderReleased);
  if (positionBar) {
    // The profile position follows every key on its slider at once.
    connect(bar, &TTrackBarEx::keyPressed, this, [this](int) { SliderReleased(); });
  } else {
    connect(bar, &TTrackBarEx::keyReleased, this, [this](int key) {
      if (key == Qt::Key_Return || key == Qt::Key_Enter) SliderReleased();
    });
  }
}

void TNami_Main_Form::createBottomStatusBar() {
  BottomStatusBar = new QWidget(this);
  BottomStatusBar->setObjectName(QStringLiteral("BottomStatusBar"));
  BottomStatusBar->setFixedHeight(kBottomBarHeight);
  QLineEdit **edits[] = {&Edit1, &Edit2, &Edit3, &Edit4, &Edit5, &Edit6, &Edit7};
  // Each edit is as wide as the longest text it shows: a label and a value in "0.0000000"
  // with a sign and two integer digits for coordinates, one for values.
  const char *longest[] = {
      " i=149",        " j=149",        "grid_x=-00.0000000", "grid_y=-00.0000000",
      "Vx=-0.0000000", "Vy=-0.0000000", "S=-0.0000000"};
  int x = 4;
  for (int k = 0; k < 7; ++k) {
    QLineEdit *edit = readOnlyEdit(BottomStatusBar);
    const int width = edit->fontMetrics().horizontalAdvance(QString::fromLatin1(longest[k])) + 8;
    edit->setObjectName(QStringLiteral("Edit%1").arg(k + 1));
    edit->setGeometry(x, 3, width, 24);
    edit->setFocusPolicy(Qt::NoFocus);
    *edits[k] = edit;
    x += width + 2;
  }
  KBMode_Edit = readOnlyEdit(BottomStatusBar);
  KBMode_Edit->setObjectName(QStringLiteral("KBMode_Edit"));
  KBMode_Edit->setText(QStringLiteral("KB範囲選択可"));
  KBMode_Edit->setGeometry(
      x, 3, KBMode_Edit->fontMetrics().horizontalAdvance(KBMode_Edit->text()) + 10, 24);
  KBMode_Edit->setFocusPolicy(Qt::NoFocus);
  // Keyboard area selection is off at start: the indicator's text is drawn in the button
  // face colour, the colour of its background, so it cannot be seen.
  QPalette pal = KBMode_Edit->palette();
  pal.setColor(QPalette::Base, pal.color(QPalette::Button));
  pal.setColor(QPalette::Text, pal.color(QPalette::Button));
  KBMode_Edit->setPalette(pal);

  // What the last drawing has to say without a box, such as a velocity field at rest. The bar
  // has no room of its own for it: like a status message it stands over the start of the
  // readout until the readout shows a node again.
  DrawingNotice_Edit = readOnlyEdit(BottomStatusBar);
  DrawingNotice_Edit->setObjectName(QStringLiteral("DrawingNotice_Edit"));
  DrawingNotice_Edit->setFocusPolicy(Qt::NoFocus);
  DrawingNotice_Edit->hide();

  ProgressBar1 = new QProgressBar(BottomStatusBar);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  ProgressBar1->setTextVisible(false);
  ProgressBar1->setGeometry(kClientWidth - kProgressRightInset - 70, 6, 70, 18);
}

void TNami_Main_Form::createMemos() {
  for (QPlainTextEdit **m : {&Memo1, &Memo2, &Memo3}) {
    *m = new QPlainTextEdit(this);
    (*m)->setReadOnly(true);
    (*m)->setMaximumBlockCount(kMemoLineLimit);
    (*m)->hide();
  }
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo2->setObjectName(QStringLiteral("Memo2"));
  Memo3->setObjectName(QStringLiteral("Memo3"));
}

void TNami_Main_Form::startUpPaths() {
  ReadRegistryPaths();
  QString programDir = QCoreApplication::applicationDirPath();
  if (!programDir.endsWith(QLatin1Char('/'))) programDir += QLatin1Char('/');
  QDir::setCurrent(programDir);
  CheckRegistryPaths(programDir);
}

// ---- project state of the controls ------------------------------------------------------

void TNami_Main_Form::ShowFileList() {
  GridListBox->addItem(NamePart(Grid_File_Name));
  for (int k = 1; k <= std::min(Vector_File_Number, kProjectFileCount); ++k)
    VectorListBox->addItem(NamePart(Vector_File_Name[k]));
  for (int k = 1; k <= std::min(Scalar_File_Number, kProjectFileCount); ++k)
    ScalarListBox->addItem(NamePart(Scalar_File_Name[k]));
}

void TNami_Main_Form::DeleteFileList() {
  // The counts say how many items there are; a list shorter than its count (a project
  // dialog that changed the numbers first) loses what it has and no more.
  auto deleteFirst = [](QListWidget *box, int times) {
    for (int k = 0; k < times && box->count() > 0; ++k) delete box->takeItem(0);
  };
  deleteFirst(GridListBox, 1);
  deleteFirst(VectorListBox, Vector_File_Number);
  deleteFirst(ScalarListBox, Scalar_File_Number);
}

void TNami_Main_Form::HideControls() {
  MagnificationBar->setEnabled(false);
  Magnification->setEnabled(false);
  MagniNumber->setEnabled(false);
  const QList<QWidget *> others = {ScalarLineNumber,
                                   LineNumber,
                                   ScalarLineNumberBar,
                                   SBDivided,
                                   SBDividedNumber,
                                   SBDividedNumberBar,
                                   XGridStep,
                                   XGridStepNumber,
                                   XGridStepBar,
                                   YGridStep,
                                   YGridStepNumber,
                                   YGridStepBar,
                                   XStep,
                                   XStepNumber,
                                   XStepBar,
                                   YStep,
                                   YStepNumber,
                                   YStepBar,
                                   VectorLength,
                                   Length,
                                   VectorLengthBar,
                                   XPosition,
                                   XPosEdit,
                                   XPosBar,
                                   YPosition,
                                   YPosEdit,
                                   YPosBar};
  hideFrameControls(others);
}

void TNami_Main_Form::hideFrameControls(const QList<QWidget *> &controls) {
  // The frame's own focus child, also while another window (a message box) is active: the
  // focus would fall through when the frame is active again.
  QWidget *focused = focusWidget();
  for (QWidget *control : controls)
    if (focused && control && control->isVisible() &&
        (control == focused || control->isAncestorOf(focused)))
      focusRightControlBar();
  for (QWidget *control : controls)
    if (control) control->setVisible(false);
}

void TNami_Main_Form::EnableProjectCommands() {
  for (QAction *a :
       {Sequential_Change_Save, SaveProject1, SaveAsProject1, FileAddDelete1, CloseProject1})
    a->setEnabled(true);
  OpenSequentialSB->setVisible(true);
  Sq_StartSB->setEnabled(false);
  Sq_StartSB->hide();
}

void TNami_Main_Form::focusRightControlBar() { RightStatusBar->setFocus(); }

// The follow information shows its notices and the bitmap names whole: it is as wide as its
// text, from its first width up to the room the tool bar has right of the follow button.
void TNami_Main_Form::fitFollowInfoEdit() {
  const int wanted = LineEditWidthFor(*Follow_Info_Edit, Follow_Info_Edit->text());
  // The field starts after the follow button, a gap and the layout's spacing; the time field
  // and the tool bar's right margin follow it.
  const int left = FollowSB->geometry().right() + 1 + 11;
  const int room = ToolBar->width() - left - Follow_Time_Edit->width() - 10;
  Follow_Info_Edit->setFixedWidth(
      std::clamp(wanted, kFollowInfoWidth, std::max(kFollowInfoWidth, room)));
}

void TNami_Main_Form::setFollowFieldsVisible(bool visible) {
  Follow_Info_Edit->setVisible(visible);
  Follow_Time_Edit->setVisible(visible);
}

void TNami_Main_Form::DisableProjectCommands() {
  for (QAction *a : {SaveProject1, SaveAsProject1, FileAddDelete1, CloseProject1})
    a->setEnabled(false);
}

// ---- menu merging -------------------------------------------------------------------------

void TNami_Main_Form::mergeChildMenus(QMenu *file, QList<QMenu *> after, QList<QAction *> hidden) {
  unmergeChildMenus();
  QMenuBar *bar = menuBar();
  if (file) {
    bar->insertAction(fileMenuAction_, file->menuAction());
    mergedActions_ << file->menuAction();
    fileMenuAction_->setVisible(false);
  }
  for (QMenu *menu : after) {
    if (!menu) continue;
    bar->insertAction(Window1->menuAction(), menu->menuAction());
    mergedActions_ << menu->menuAction();
  }
  for (QAction *action : hidden) {
    if (!action) continue;
    addAction(action);
    mergedHiddenActions_ << action;
  }
}

void TNami_Main_Form::unmergeChildMenus() {
  for (QAction *a : mergedActions_) menuBar()->removeAction(a);
  mergedActions_.clear();
  for (const QPointer<QAction> &a : mergedHiddenActions_)
    if (a) removeAction(a);
  mergedHiddenActions_.clear();
  fileMenuAction_->setVisible(true);
}

void TNami_Main_Form::fillWindowList() {
  for (QAction *a : windowListActions_) {
    Window1->removeAction(a);
    a->deleteLater();
  }
  windowListActions_.clear();
  const QList<QMdiSubWindow *> windows = MdiArea->subWindowList(QMdiArea::CreationOrder);
  if (windows.isEmpty()) return;
  windowListActions_ << Window1->addSeparator();
  int number = 1;
  for (QMdiSubWindow *window : windows) {
    const QString title = number < 10
                              ? QStringLiteral("&%1 %2").arg(number).arg(window->windowTitle())
                              : QStringLiteral("%1 %2").arg(number).arg(window->windowTitle());
    QAction *a = Window1->addAction(title);
    a->setCheckable(true);
    a->setChecked(window == MdiArea->activeSubWindow());
    connect(a, &QAction::triggered, this, [this, window] { MdiArea->setActiveSubWindow(window); });
    windowListActions_ << a;
    ++number;
  }
}

// ---- host --------------------------------------------------------------------------------

void TNami_Main_Form::setPositionBarRanges(int xMin, int xMax, int yMin, int yMax) {
  // Setting a range may move the slider; that is not the user's change of the active
  // window's position, so the change handlers stay out of it.
  for (auto [bar, min, max] : {std::tuple{XPosBar, xMin, xMax}, std::tuple{YPosBar, yMin, yMax}}) {
    QSignalBlocker block(bar);
    bar->setMinimum(min);
    bar->setMaximum(std::max(min, max));
  }
  lastSeen_[static_cast<int>(TrackBar::XPos)] = XPosBar->value();
  lastSeen_[static_cast<int>(TrackBar::YPos)] = YPosBar->value();
}

void TNami_Main_Form::showMagnification(int magni) {
  {
    QSignalBlocker block(MagnificationBar);
    MagnificationBar->setValue(magni);
  }
  lastSeen_[static_cast<int>(TrackBar::Magnification)] = MagnificationBar->value();
  // The factor as a real: 1, 1.5, 2.
  MagniNumber->setText(numbers::FormatGeneral(MagnificationBar->value() / 100.0));
}

void TNami_Main_Form::redrawActive() { RedrawActive(); }

void TNami_Main_Form::resetMainCaption() { setWindowTitle(kNoProjectCaption); }

TTrackBarEx *TNami_Main_Form::trackBar(TrackBar bar) const {
  switch (bar) {
    case TrackBar::Magnification:
      return MagnificationBar;
    case TrackBar::ScalarLineNumber:
      return ScalarLineNumberBar;
    case TrackBar::SBDividedNumber:
      return SBDividedNumberBar;
    case TrackBar::XGridStep:
      return XGridStepBar;
    case TrackBar::YGridStep:
      return YGridStepBar;
    case TrackBar::XStep:
      return XStepBar;
    case TrackBar::YStep:
      return YStepBar;
    case TrackBar::VectorLength:
      return VectorLengthBar;
    case TrackBar::XPos:
      return XPosBar;
    case TrackBar::YPos:
      return YPosBar;
  }
  return MagnificationBar;
}

QLineEdit *TNami_Main_Form::trackBarEdit(TrackBar bar) const {
  switch (bar) {
    case TrackBar::Magnification:
      return MagniNumber;
    case TrackBar::ScalarLineNumber:
      return LineNumber;
    case TrackBar::SBDividedNumber:
      return SBDividedNumber;
    case TrackBar::XGridStep:
      return XGridStepNumber;
    case TrackBar::YGridStep:
      return YGridStepNumber;
    case TrackBar::XStep:
      return XStepNumber;
    case TrackBar::YStep:
      return YStepNumber;
    case TrackBar::VectorLength:
      return Length;
    case TrackBar::XPos:
      return XPosEdit;
    case TrackBar::YPos:
      return YPosEdit;
  }
  return MagniNumber;
}

int TNami_Main_Form::sliderPosition(TrackBar bar) const { return trackBar(bar)->value(); }

void TNami_Main_Form::setTrackBarPosition(TrackBar bar, int position) {
  if (bar == TrackBar::Magnification) {
    showMagnification(position);
    return;
  }
  TTrackBarEx *slider = trackBar(bar);
  {
    QSignalBlocker block(slider);
    slider->setValue(position);
  }
  lastSeen_[static_cast<int>(bar)] = slider->value();
  trackBarEdit(bar)->setText(QString::number(slider->value()));
}

void TNami_Main_Form::setProgress(int position, int maximum) {
  if (maximum > 0 && ProgressBar1->maximum() != maximum) ProgressBar1->setMaximum(maximum);
  // The bar repaints at once on every visible step, and a redraw steps it hundreds of times:
  // it is painted at most every 50 ms. A step in between is not handed to the bar at all
  // (setting its value works out its text each time); the reset to 0 at the end always is.
  const bool paintNow = !progressPainted_.isValid() || progressPainted_.elapsed() >= 50;
  if (!paintNow && position != 0) return;
  if (!paintNow) ProgressBar1->setUpdatesEnabled(false);
  ProgressBar1->setValue(std::clamp(position, ProgressBar1->minimum(), ProgressBar1->maximum()));
  if (paintNow)
    progressPainted_.restart();
  else
    ProgressBar1->setUpdatesEnabled(true);
}

QPlainTextEdit *TNami_Main_Form::memo(Memo which) const {
  switch (which) {
    case Memo::Memo1:
      return Memo1;
    case Memo::Memo2:
      return Memo2;
    case Memo::Memo3:
      return Memo3;
  }
  return Memo1;
}

// The hidden memos receive lines after every redraw and activation. Laying each line out in
// a text widget that nothing shows cost as much as the redraw itself, so the lines are kept
// in memory (bounded) and a memo widget is filled only when it is shown.
void TNami_Main_Form::appendMemo(Memo which, const QString &line) {
  ViewerHost::appendMemo(which, line);
}

void TNami_Main_Form::clearMemo(Memo which) { ViewerHost::clearMemo(which); }

QStringList TNami_Main_Form::memoLines(Memo which) const { return ViewerHost::memoLines(which); }

void TNami_Main_Form::fillMemoWidget(QPlainTextEdit *widget) {
  for (Memo which : {Memo::Memo1, Memo::Memo2, Memo::Memo3})
    if (memo(which) == widget) widget->setPlainText(memoLines(which).join(QLatin1Char('\n')));
}

void TNami_Main_Form::setStatusText(int edit, const QString &text) {
  if (edit == kStatusNoticeEdit) {
    showDrawingNotice(text);
    return;
  }
  QLineEdit *e = statusEdit(edit);
  if (!e) return;
  // A new readout takes the place of the notice.
  if (edit >= 1 && e->text() != text) showDrawingNotice(QString());
  e->setText(text);
}

void TNami_Main_Form::showDrawingNotice(const QString &text) {
  DrawingNotice_Edit->setText(text);
  if (text.isEmpty()) {
    DrawingNotice_Edit->hide();
    return;
  }
  DrawingNotice_Edit->setGeometry(Edit1->x(), Edit1->y(),
                                  LineEditWidthFor(*DrawingNotice_Edit, text), Edit1->height());
  DrawingNotice_Edit->show();
  DrawingNotice_Edit->raise();
}

QString TNami_Main_Form::statusText(int edit) const {
  QLineEdit *e = statusEdit(edit);
  return e ? e->text() : QString();
}

QLineEdit *TNami_Main_Form::statusEdit(int edit) const {
  QLineEdit *const edits[] = {KBMode_Edit,       Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7,
                              DrawingNotice_Edit};
  return edit >= 0 && edit <= kStatusNoticeEdit ? edits[edit] : nullptr;
}

void TNami_Main_Form::fitActivePlotWindow(int width, int height) {
  TNami_Sub_Form *form = DrawnPlotWindow();
  if (!form) return;
  // A maximised window keeps filling the frame and scrolls over a larger picture; a minimised
  // one stays an icon. Resizing either would leave it in that state at another size.
  if (QMdiSubWindow *window = form->subWindow())
    if (window->isMaximized() || window->isMinimized()) return;
  // The window is fitted to its bitmap where the frame has room; otherwise it keeps that
  // size and scrolls.
  const int roomWidth = this->width() - RightStatusBar->width();
  const int roomHeight =
      this->height() - menuBar()->height() - ToolBar->height() - BottomStatusBar->height();
  form->setClientSize(roomWidth > width ? width : -1, roomHeight > height ? height : -1);
}

void TNami_Main_Form::processEvents() { QCoreApplication::processEvents(); }

// ---- frame events ---------------------------------------------------------------------------

void TNami_Main_Form::showEvent(QShowEvent *event) {
  QMainWindow::showEvent(event);
  if (shownOnce_) return;
  shownOnce_ = true;
  // The project named on the command line is loaded once the window is up, so that its
  // messages have a window to belong to.
  QTimer::singleShot(0, this, [] { LoadCommandLineProject(); });
}

void TNami_Main_Form::closeEvent(QCloseEvent *event) {
  if (CloseQuery()) {
    event->accept();
    CloseSharedHelpWindow();
  } else {
    event->ignore();
  }
}

void TNami_Main_Form::resizeEvent(QResizeEvent *event) {
  QMainWindow::resizeEvent(event);
  // The progress bar keeps its right edge 15 pixels inside the frame's width.
  ProgressBar1->move(width() - kProgressRightInset - ProgressBar1->width(), ProgressBar1->y());
  fitFollowInfoEdit();
}

bool TNami_Main_Form::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::Show && (watched == Memo1 || watched == Memo2 || watched == Memo3))
    fillMemoWidget(static_cast<QPlainTextEdit *>(watched));
  if (event->type() == QEvent::ShortcutOverride &&
      runPlotWindowAltShortcut(watched, static_cast<QKeyEvent *>(event)))
    return true;
  if (event->type() == QEvent::KeyPress) {
    auto *key = static_cast<QKeyEvent *>(event);
    // Enter on a file list opens a window on its selected item.
    if (watched == GridListBox || watched == VectorListBox || watched == ScalarListBox) {
      auto *box = static_cast<QListWidget *>(watched);
      if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && box->currentRow() >= 0) {
        if (box == GridListBox) GridListBoxDblClick();
        if (box == VectorListBox) VectorListBoxDblClick();
        if (box == ScalarListBox) ScalarListBoxDblClick();
        return true;
      }
    }
    if (passKeyToPlotWindow(watched, key)) return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

// The plot window's menu shortcuts come before the mnemonics of the frame's labels, which
// share letters with them (Alt+G is both "Color/GrayScaleの切り替え" and the grid list's label).
// Left to the shortcut map, two owners of one key would cancel each other out.
bool TNami_Main_Form::runPlotWindowAltShortcut(QObject *watched, QKeyEvent *key) {
  if (!(key->modifiers() & Qt::AltModifier) || !watched->isWidgetType()) return false;
  if (static_cast<QWidget *>(watched)->window() != this) return false;
  TNami_Sub_Form *form = ActivePlotWindow();
  if (!form) return false;
  const QKeySequence pressed(key->keyCombination());
  for (QAction *action : form->findChildren<QAction *>()) {
    if (action->shortcut() != pressed || !action->isEnabled() || !action->isVisible()) continue;
    key->accept();
    action->trigger();
    return true;
  }
  return false;
}

bool TNami_Main_Form::passKeyToPlotWindow(QObject *watched, QKeyEvent *key) {
  if (passingKey_ || !watched->isWidgetType()) return false;
  auto *widget = static_cast<QWidget *>(watched);
  if (widget->window() != this) return false;
  // Only the key's first receiver passes it on (the focused control, or the frame itself
  // when no control has the focus), not the parents it propagates to.
  QWidget *focus = QApplication::focusWidget();
  if (focus ? widget != focus : widget != this) return false;
  // Keys inside a plot window reach its own handler already.
  for (QWidget *w = widget; w; w = w->parentWidget())
    if (qobject_cast<QMdiSubWindow *>(w)) return false;
  TNami_Sub_Form *form = ActivePlotWindow();
  if (!form) return false;
  passingKey_ = true;
  int code = key->key();
  form->FormKeyDown(code, key->modifiers());
  passingKey_ = false;
  // A key the plot window has taken (set to 0) goes no further; any other goes on to the
  // focused control, as with a form's key preview.
  return code == 0;
}
