/*
 * Builds the plot window: a scroll area around the picture widget, its menus, and the events that
 * drive them. The picture widget paints an image and passes its mouse events on as signals. The
 * form's constructor makes the widgets first, then the menus, and connects the interaction last,
 * because the popup menu step already uses the picture widget. Items with a handler call short
 * methods that forward a flag, a view type, a bound or a step to the functions doing the work. The
 * first show, key presses and closing are forwarded in the same way.
 */
#include "view/subform.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "main/viewstate.h"

// ---- TImage ----------------------------------------------------------------------------

TImage::TImage(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Image1"));
  // Without tracking, Qt reports moves only while a button is held; the readout under a freely
  // moving mouse needs them all the time.
  setMouseTracking(true);
  // Qt no longer clears the background before painting, so paintEvent has to cover the whole
  // widget itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

// To be called after picture_ has changed. The widget takes the picture's size, from which the
// scroll area works out its bars; a null picture has size 0 x 0 and shrinks the widget to nothing.
// The explicit update() is needed because a new picture of the same size causes no resize and
// would otherwise not be repainted.
void TImage::pictureChanged() {
  if (size() != picture_.size()) resize(picture_.size());
  update();
}

void TImage::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  // White goes down first, so that a missing picture, or an area the picture does not cover, shows
  // white instead of leftover pixels.
  painter.fillRect(rect(), Qt::white);
  if (!picture_.isNull()) painter.drawImage(0, 0, picture_);
}

// The signals carry Qt's own event object, which is valid only during the call: receivers must be
// connected directly and must not keep the pointer. The base handlers are not called, so the event
// stays accepted and does not travel on to the scroll area unless a receiver ignores it.
void TImage::mouseMoveEvent(QMouseEvent *event) { emit mouseMoved(event); }
void TImage::mousePressEvent(QMouseEvent *event) { emit mousePressed(event); }
void TImage::mouseReleaseEvent(QMouseEvent *event) { emit mouseReleased(event); }

// ---- TNami_Sub_Form --------------------------------------------------------------------

namespace {
// The starting picture of 530 x 400 fits inside the form of 539 x 448, so the window opens at this
// size without scroll bars.
constexpr int kFormWidth = 539;
constexpr int kFormHeight = 448;
constexpr int kImageWidth = 530;
constexpr int kImageHeight = 400;
constexpr int kScrollIncrement = 50;
}  // namespace

TNami_Sub_Form::TNami_Sub_Form(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Nami_Sub_Form"));
  setAttribute(Qt::WA_DeleteOnClose, false);  // the MDI sub-window owns and deletes the form
  QFont formFont(QStringLiteral("ＭＳ Ｐゴシック"));
  // A size in pixels, not points, keeps the text the same height whatever the screen resolution.
  formFont.setPixelSize(13);
  setFont(formFont);

  ScrollBox = new QScrollArea(this);
  ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
  ScrollBox->setFrameShape(QFrame::NoFrame);
  // The picture keeps its own size and is scrolled when it is larger than the view; with a
  // resizable widget the scroll area would stretch it to the view instead.
  ScrollBox->setWidgetResizable(false);
  // A picture smaller than the view sits in its top left corner instead of being centred.
  ScrollBox->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  ScrollBox->setBackgroundRole(QPalette::Base);
  // Keys go to the form's own handler, not to the scroll area (which would scroll on arrows).
  ScrollBox->setFocusPolicy(Qt::NoFocus);
  // The form takes the focus by click or Tab, so that keys reach keyPressEvent.
  setFocusPolicy(Qt::StrongFocus);
  ScrollBox->horizontalScrollBar()->setSingleStep(kScrollIncrement);
  ScrollBox->verticalScrollBar()->setSingleStep(kScrollIncrement);
  ScrollBox->horizontalScrollBar()->setTracking(true);
  ScrollBox->verticalScrollBar()->setTracking(true);

  Image1 = new TImage;
  Image1->resize(kImageWidth, kImageHeight);
  // The scroll area takes ownership of the picture widget, which is why it was created without a
  // parent. It already has its size here, as a widget of size 0 x 0 would stay invisible.
  ScrollBox->setWidget(Image1);

  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(ScrollBox);
  resize(kFormWidth, kFormHeight);

  // The four menus are children of the form and are destroyed with it. They are only created here,
  // not put into a menu bar.
  fileMenu = new QMenu(QStringLiteral("ファイル(&F)"), this);
  fileMenu->setObjectName(QStringLiteral("File_Sub"));
  editMenu = new QMenu(QStringLiteral("編集(&E)"), this);
  editMenu->setObjectName(QStringLiteral("Edit_Sub"));
  viewMenu = new QMenu(QStringLiteral("表示(&V)"), this);
  viewMenu->setObjectName(QStringLiteral("Show_Sub"));
  optionMenu = new QMenu(QStringLiteral("オプション(&O)"), this);
  optionMenu->setObjectName(QStringLiteral("Option_Sub"));
  createViewMenu();
  createPopupMenu();
  createOutputMenus();
  connectInteraction();
}

TNami_Sub_Form::~TNami_Sub_Form() = default;

// Creates one menu entry and stores it through the reference in the member that the rest of the
// class uses. An empty shortcut leaves the entry without a key, and a null handler leaves it
// unconnected, for entries that are wired up elsewhere. The triggered signal's checked argument is
// dropped, so a handler cannot tell from its call whether the entry is now ticked.
QAction *TNami_Sub_Form::addItem(QMenu *menu, QAction *&item, const char *name,
                                 const QString &caption, const QString &shortcut,
                                 void (TNami_Sub_Form::*handler)(), bool checkable) {
  item = menu->addAction(caption);
  item->setObjectName(QString::fromLatin1(name));
  if (!shortcut.isEmpty()) item->setShortcut(QKeySequence(shortcut));
  item->setCheckable(checkable);
  if (handler) connect(item, &QAction::triggered, this, handler);
  return item;
}

void TNami_Sub_Form::createViewMenu() {
  using F = TNami_Sub_Form;

  VectorMenu = viewMenu->addMenu(QStringLiteral("ベクトル線図(&V)"));
  VectorMenu->setObjectName(QStringLiteral("VectorMenu"));
  addItem(VectorMenu, X_Dot_Mode, "X_Dot_Mode", QStringLiteral("X Dot Mode(&A)"),
          QStringLiteral("Ctrl+D"), &F::X_Dot_ModeClick, true);
  addItem(VectorMenu, Y_Dot_Mode, "Y_Dot_Mode", QStringLiteral("Y Dot Mode(&D)"),
          QStringLiteral("Ctrl+J"), &F::Y_Dot_ModeClick, true);
  addItem(VectorMenu, Arrow_Shape, "Arrow_Shape", QStringLiteral("鏃の形状(&A)"), {},
          &F::Arrow_ShapeClick);

  ScalarMenu = viewMenu->addMenu(QStringLiteral("スカラー線図(&S)"));
  ScalarMenu->setObjectName(QStringLiteral("ScalarMenu"));
  ViewTypeGroup = new QActionGroup(this);
  // One view type is ticked at a time: ticking an entry clears the one before it, and the ticked
  // entry cannot be unticked by choosing it again.
  ViewTypeGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
  addItem(ScalarMenu, View_Cntr_Switch, "View_Cntr_Switch", QStringLiteral("等値線(&C)"),
          QStringLiteral("F2"), &F::View_Cntr_SwitchClick, true);
  addItem(ScalarMenu, View_Cntr_Color_Switch, "View_Cntr_Color_Switch",
          QStringLiteral("等値線カラー表示(&C)"), QStringLiteral("C"),
          &F::View_Cntr_Color_SwitchClick, true);
  addItem(ScalarMenu, View_Cntr_Broken_Switch, "View_Cntr_Broken_Switch",
          QStringLiteral("負の値を破線表示(&N)"), {}, &F::View_Cntr_Broken_SwitchClick, true);
  addItem(ScalarMenu, Scalar_Line_Width, "Scalar_Line_Width", QStringLiteral("線の太さの変更(&W)"),
          QStringLiteral("W"), &F::Scalar_Line_WidthClick);
  addItem(ScalarMenu, View_Cntr_Beta_Switch, "View_Cntr_Beta_Switch",
          QStringLiteral("べた塗り(&B)"), QStringLiteral("F3"), &F::View_Cntr_Beta_SwitchClick,
          true);
  // Unlike the other flag switches this one is not checkable: the menu shows no tick for it.
  addItem(ScalarMenu, Beta_Color_Gray_Switch, "Beta_Color_Gray_Switch",
          QStringLiteral("Color/GrayScaleの切り替え(&G)"), QStringLiteral("Alt+G"),
          &F::Beta_Color_Gray_SwitchClick);
  addItem(ScalarMenu, Cntr_Overlap_Switch, "Cntr_Overlap_Switch",
          QStringLiteral("等値線／べた塗りのオーバラップ表示(&C)"), QStringLiteral("Ctrl+F2"),
          &F::Cntr_Overlap_SwitchClick, true);
  addItem(ScalarMenu, Vector_Overlap_Switch, "Vector_Overlap_Switch",
          QStringLiteral("ベクトル線図のオーバラップ表示(&V)"), QStringLiteral("Ctrl+V"),
          &F::Vector_Overlap_SwitchClick, true);
  addItem(ScalarMenu, View_Cntr_KEpsilon_Switch, "View_Cntr_KEpsilon_Switch",
          QStringLiteral("ベクトル全体表示(&K)"), QStringLiteral("F5"),
          &F::View_Cntr_KEpsilon_SwitchClick, true);
  addItem(ScalarMenu, View_Cntr_Column_Switch, "View_Cntr_Column_Switch",
          QStringLiteral("ベクトル表示 縦 <1本ずつ> (&V)"), QStringLiteral("F6"),
          &F::View_Cntr_Column_SwitchClick, true);
  addItem(ScalarMenu, View_Cntr_Row_Switch, "View_Cntr_Row_Switch",
          QStringLiteral("ベクトル表示 横 <1本ずつ> (&H)"), QStringLiteral("F7"),
          &F::View_Cntr_Row_SwitchClick, true);
  addItem(ScalarMenu, View_Cntr_Detail_Switch, "View_Cntr_Detail_Switch",
          QStringLiteral("ベクトル表示 詳細 <1本ずつ> (&P)"), QStringLiteral("F8"),
          &F::View_Cntr_Detail_SwitchClick, true);
  addItem(ScalarMenu, View_Cntr_SwitchAxis, "View_Cntr_SwitchAxis",
          QStringLiteral("X,Yの切り替え(&S)"), QStringLiteral("Z"), &F::View_Cntr_SwitchAxisClick);
  addItem(ScalarMenu, View_Cntr_Point_Switch, "View_Cntr_Point_Switch",
          QStringLiteral("折れ線ポイント表示 (&O)"), QStringLiteral("O"),
          &F::View_Cntr_Point_SwitchClick, true);
  addItem(ScalarMenu, View_Cntr_AutoScale_Switch, "View_Cntr_AutoScale_Switch",
          QStringLiteral("線1本ごとに自動スケール (&A)"), QStringLiteral("A"),
          &F::View_Cntr_AutoScale_SwitchClick, true);
  addItem(ScalarMenu, View_Cntr_YScale_Switch, "View_Cntr_YScale_Switch",
          QStringLiteral("目盛りの表示(&U)"), QStringLiteral("U"), &F::View_Cntr_YScale_SwitchClick,
          true);
  addItem(ScalarMenu, View_Cntr_YAxis_Switch, "View_Cntr_YAxis_Switch",
          QStringLiteral("注目していない方の軸の表示(&T)"), QStringLiteral("T"),
          &F::View_Cntr_YAxis_SwitchClick, true);
  // The other-index items are hidden: they are in no menu, but answer their keys (K, J) while
  // the window is active, when the frame takes them among its own actions.
  View_Cntr_Neglect_Up = new QAction(QStringLiteral("注目していない方のx,yを増やす(&K)"), this);
  View_Cntr_Neglect_Up->setObjectName(QStringLiteral("View_Cntr_Neglect_Up"));
  View_Cntr_Neglect_Up->setShortcut(QKeySequence(Qt::Key_K));
  connect(View_Cntr_Neglect_Up, &QAction::triggered, this, &F::View_Cntr_Neglect_UpClick);
  View_Cntr_Neglect_Down = new QAction(QStringLiteral("注目していない方のx,yを減らす(&J)"), this);
  View_Cntr_Neglect_Down->setObjectName(QStringLiteral("View_Cntr_Neglect_Down"));
  View_Cntr_Neglect_Down->setShortcut(QKeySequence(Qt::Key_J));
  connect(View_Cntr_Neglect_Down, &QAction::triggered, this, &F::View_Cntr_Neglect_DownClick);
  addItem(ScalarMenu, View_Cntr_MinUp, "View_Cntr_MinUp", QStringLiteral("最小値のUｐ(&U)"),
          QStringLiteral("Ctrl+U"), &F::View_Cntr_MinUpClick);
  addItem(ScalarMenu, View_Cntr_MinDefault, "View_Cntr_MinDefault",
          QStringLiteral("最小値を元に戻す(&Q)"), QStringLiteral("Ctrl+Q"),
          &F::View_Cntr_MinDefaultClick);
  addItem(ScalarMenu, View_Cntr_MaxDown, "View_Cntr_MaxDown", QStringLiteral("最大値のDown(&D)"),
          QStringLiteral("Ctrl+M"), &F::View_Cntr_MaxDownClick);
  addItem(ScalarMenu, View_Cntr_MaxDefault, "View_Cntr_MaxDefault",
          QStringLiteral("最大値を元に戻す(&X)"), QStringLiteral("Ctrl+X"),
          &F::View_Cntr_MaxDefaultClick);
  addItem(ScalarMenu, View_Cntr_MaxMinSet, "View_Cntr_MaxMinSet",
          QStringLiteral("最大値･最小値の指定(&I)"), QStringLiteral("Ctrl+I"),
          &F::View_Cntr_MaxMinSetClick);
  // Only the six view types join the group. The overlap, colour and profile options in the same
  // menu stay outside it, so they can be combined freely with any view type.
  for (QAction *item : {View_Cntr_Switch, View_Cntr_KEpsilon_Switch, View_Cntr_Column_Switch,
                        View_Cntr_Row_Switch, View_Cntr_Detail_Switch, View_Cntr_Beta_Switch})
    ViewTypeGroup->addAction(item);
  // Ticking from code emits toggled but not triggered, so View_Cntr_SwitchClick does not run while
  // the form is still being built.
  View_Cntr_Switch->setChecked(true);

  // Both grid entries are independent check marks, outside the view type group.
  GridMenu = viewMenu->addMenu(QStringLiteral("グリッド(&G)"));
  GridMenu->setObjectName(QStringLiteral("GridMenu"));
  addItem(GridMenu, Grid_Overlap_Show, "Grid_Overlap_Show",
          QStringLiteral("グリッドの表示・非表示(&G)"), QStringLiteral("Ctrl+G"),
          &F::Grid_Overlap_ShowClick, true);
  addItem(GridMenu, Closed_Grid_Show, "Closed_Grid_Show",
          QStringLiteral("閉じたグリッドの表示(&C)"), QStringLiteral("Ctrl+Shift+C"),
          &F::Closed_Grid_ShowClick, true);

  addItem(viewMenu, KeyBoardAreaSelect, "KeyBoardAreaSelect",
          QStringLiteral("キーボードで範囲選択(&K)"), QStringLiteral("R"),
          &F::KeyBoardAreaSelectClick, true);
  addItem(viewMenu, Show_All, "Show_All", QStringLiteral("全体表示(&W)"), QStringLiteral("Ctrl+W"),
          &F::Show_AllClick);
  addItem(viewMenu, Change_Ratio, "Change_Ratio", QStringLiteral("縦横比の変更(&R)"),
          QStringLiteral("Ctrl+R"), &F::Change_RatioClick);
  addItem(viewMenu, Follow_Mode_Switch, "Follow_Mode_Switch",
          QStringLiteral("ファイル追尾モード(&F)"), QStringLiteral("Ctrl+Shift+F"),
          &F::Follow_Mode_SwitchClick);
}

void TNami_Sub_Form::createPopupMenu() {
  popupMenu = new QMenu(this);
  popupMenu->setObjectName(QStringLiteral("PopupMenu1"));
  // The area and magnification items are carried out by the plot window's interaction.
  addItem(popupMenu, Pre_Area, "Pre_Area", QStringLiteral("一つ前の範囲(&P)"), {}, nullptr);
  addItem(popupMenu, All_Area, "All_Area", QStringLiteral("全体表示(&W)"), {}, nullptr);
  popupMenu->addSeparator();
  addItem(popupMenu, Ratio_100, "Ratio_100", QStringLiteral("  1倍 (&a)"), {}, nullptr);
  addItem(popupMenu, Ratio_150, "Ratio_150", QStringLiteral("1.5倍 (&b)"), {}, nullptr);
  addItem(popupMenu, Ratio_200, "Ratio_200", QStringLiteral("  2倍 (&c)"), {}, nullptr);
  addItem(popupMenu, Ratio_300, "Ratio_300", QStringLiteral("  3倍 (&d)"), {}, nullptr);
  addItem(popupMenu, Ratio_500, "Ratio_500", QStringLiteral("  5倍 (&e)"), {}, nullptr);
  addItem(popupMenu, Ratio_800, "Ratio_800", QStringLiteral("  8倍 (&f)"), {}, nullptr);

  // With this policy Qt emits a signal for a right click instead of opening a menu itself.
  Image1->setContextMenuPolicy(Qt::CustomContextMenu);
  // The position arrives in the picture's coordinates, which include the scrolled-off part, so it
  // has to be mapped by Image1 and not by the form. popup() returns at once, without waiting for a
  // choice.
  connect(Image1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint &pos) { popupMenu->popup(Image1->mapToGlobal(pos)); });
}

// Null while the form has no parent or its parent is not an MDI sub-window; callers must check for
// it.
QMdiSubWindow *TNami_Sub_Form::subWindow() const {
  return qobject_cast<QMdiSubWindow *>(parentWidget());
}

// The title is written to the form and, if there is one, to the sub-window around it, so that
// caption() gives the same text back in both cases.
void TNami_Sub_Form::setCaption(const QString &caption) {
  setWindowTitle(caption);
  if (QMdiSubWindow *window = subWindow()) window->setWindowTitle(caption);
}

// The sub-window's title wins, as it is the one on show.
QString TNami_Sub_Form::caption() const {
  if (QMdiSubWindow *window = subWindow()) return window->windowTitle();
  return windowTitle();
}

// The viewport leaves out any scroll bars, so this is the part of the window in which the picture
// can be seen.
QSize TNami_Sub_Form::clientSize() const { return ScrollBox->viewport()->size(); }

// A negative width or height keeps that side as it is. With side margins of 4 each, a width of 530
// makes the sub-window 538 wide, while -1 leaves its present width. Scroll bars are not allowed
// for: while they show, clientSize() stays below the size asked for.
void TNami_Sub_Form::setClientSize(int width, int height) {
  // The form itself has no border: without scroll bars its whole area shows the picture. The
  // sub-window adds its frame and title bar, which are its contents margins; they are taken
  // from the style, not from a layout that may not have settled yet.
  QWidget *outer = this;
  // Stays at zero margins for a form without a sub-window, which is then resized itself.
  QMargins frame;
  if (QMdiSubWindow *window = subWindow()) {
    outer = window;
    frame = window->contentsMargins();
  }
  const int newWidth = width >= 0 ? width + frame.left() + frame.right() : outer->width();
  const int newHeight = height >= 0 ? height + frame.top() + frame.bottom() : outer->height();
  outer->resize(newWidth, newHeight);
}

// Qt sends a show event each time the window reappears, but the first-show work is done once only.
// The flag is set before the call, so that a further show event caused by that work does not start
// it again.
void TNami_Sub_Form::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  if (shownOnce_) return;
  shownOnce_ = true;
  PlotWindowShown(this);
}

void TNami_Sub_Form::keyPressEvent(QKeyEvent *event) {
  int key = event->key();
  FormKeyDown(key, event->modifiers());
  // Accepting every key, handled or not, stops it from being passed on to the parent widgets.
  event->accept();
}

// The notice goes out while the form still exists, and the close is then accepted in any case.
// Closing does not delete the form, because WA_DeleteOnClose is off.
void TNami_Sub_Form::closeEvent(QCloseEvent *event) {
  PlotWindowClosing(this);
  event->accept();
}

// ---- view switches ---------------------------------------------------------------------

void TNami_Sub_Form::X_Dot_ModeClick() { ToggleViewFlag(ViewFlag::GridXMode); }
void TNami_Sub_Form::Y_Dot_ModeClick() { ToggleViewFlag(ViewFlag::GridYMode); }
void TNami_Sub_Form::View_Cntr_Color_SwitchClick() { ToggleViewFlag(ViewFlag::Color); }
void TNami_Sub_Form::View_Cntr_Broken_SwitchClick() { ToggleViewFlag(ViewFlag::Broken); }
void TNami_Sub_Form::Beta_Color_Gray_SwitchClick() { ToggleViewFlag(ViewFlag::BetaGray); }
void TNami_Sub_Form::Cntr_Overlap_SwitchClick() { ToggleViewFlag(ViewFlag::CntrOverlap); }
void TNami_Sub_Form::Vector_Overlap_SwitchClick() { ToggleViewFlag(ViewFlag::VectorOverlap); }
void TNami_Sub_Form::View_Cntr_Point_SwitchClick() { ToggleViewFlag(ViewFlag::DetailPoint); }
void TNami_Sub_Form::View_Cntr_AutoScale_SwitchClick() { ToggleViewFlag(ViewFlag::AutoScale); }
void TNami_Sub_Form::View_Cntr_YScale_SwitchClick() { ToggleViewFlag(ViewFlag::YScale); }
void TNami_Sub_Form::View_Cntr_YAxis_SwitchClick() { ToggleViewFlag(ViewFlag::YAxis); }
void TNami_Sub_Form::Grid_Overlap_ShowClick() { ToggleViewFlag(ViewFlag::ShowGrid); }
void TNami_Sub_Form::Closed_Grid_ShowClick() { ToggleViewFlag(ViewFlag::ClosedGrid); }

// Choosing the view type that is already ticked still triggers its handler, so SwitchViewType can
// be called with the current type.
void TNami_Sub_Form::View_Cntr_SwitchClick() { SwitchViewType(ScalarViewType::Contour); }
void TNami_Sub_Form::View_Cntr_KEpsilon_SwitchClick() { SwitchViewType(ScalarViewType::KEpsilon); }
void TNami_Sub_Form::View_Cntr_Row_SwitchClick() { SwitchViewType(ScalarViewType::Row); }
void TNami_Sub_Form::View_Cntr_Column_SwitchClick() { SwitchViewType(ScalarViewType::Column); }
void TNami_Sub_Form::View_Cntr_Detail_SwitchClick() { SwitchViewType(ScalarViewType::Detail); }
void TNami_Sub_Form::View_Cntr_Beta_SwitchClick() { SwitchViewType(ScalarViewType::Fill); }
void TNami_Sub_Form::View_Cntr_SwitchAxisClick() { SwitchProfileAxis(); }

void TNami_Sub_Form::View_Cntr_Neglect_UpClick() { StepOtherIndex(+1); }
void TNami_Sub_Form::View_Cntr_Neglect_DownClick() { StepOtherIndex(-1); }
// No direction is passed for the bounds: the choice of Min or Max is all that ScalarBoundStep is
// told.
void TNami_Sub_Form::View_Cntr_MinUpClick() { ScalarBoundStep(ScalarBound::Min); }
void TNami_Sub_Form::View_Cntr_MaxDownClick() { ScalarBoundStep(ScalarBound::Max); }
void TNami_Sub_Form::View_Cntr_MinDefaultClick() { ScalarBoundDefault(ScalarBound::Min); }
void TNami_Sub_Form::View_Cntr_MaxDefaultClick() { ScalarBoundDefault(ScalarBound::Max); }
void TNami_Sub_Form::Show_AllClick() { ShowWholeRange(); }
void TNami_Sub_Form::KeyBoardAreaSelectClick() { ToggleKeyboardAreaSelect(); }

// The settings entries share one entry point and differ only in the dialog they name.
void TNami_Sub_Form::Arrow_ShapeClick() { ShowSettingsDialog(SettingsDialog::ArrowShape); }
void TNami_Sub_Form::Scalar_Line_WidthClick() { ShowSettingsDialog(SettingsDialog::LineWidth); }
void TNami_Sub_Form::View_Cntr_MaxMinSetClick() { ShowSettingsDialog(SettingsDialog::MaxMin); }
void TNami_Sub_Form::Change_RatioClick() { ShowSettingsDialog(SettingsDialog::Ratio); }
void TNami_Sub_Form::Follow_Mode_SwitchClick() { ShowSettingsDialog(SettingsDialog::FollowMode); }
