/*
 * Ties the plot windows to their entries in ViewInfoTable and to the working globals that the
 * drawing code reads. Opening or activating a window sets activePlot, current_active_window, the
 * data slot, the shown range and the mapping, in an order where the later values depend on the
 * entry index. The view commands then change the active entry, bring menus and controls into line
 * and redraw. DrawingOtherWindow lends the same globals to another window for one drawing and puts
 * them back afterwards.
 */
#include "main/viewstate.h"

#include <QAction>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include "batch/follow_setup.h"
#include "data/batch_tables.h"
#include "data/host.h"
#include "data/interaction_state.h"
#include "data/readers.h"
#include "data/viewinfo.h"
#include "main/controlsets.h"
#include "main/mainform.h"
#include "main/redraw.h"
#include "platform/canvas.h"
#include "platform/errors.h"
#include "platform/messages.h"
#include "platform/namepart.h"
#include "platform/numbers.h"
#include "platform/trackbarex.h"
#include "plot/arrow_shape_dialog.h"
#include "plot/frame.h"
#include "plot/grid_plot.h"
#include "plot/linewidth_dialog.h"
#include "plot/maxmin_dialog.h"
#include "plot/profile_plot.h"
#include "plot/ratio_dialog.h"
#include "view/subform.h"

namespace {

// The plot window whose entry is current_active_window: the window an opener has just
// created, or the one activated last.
QPointer<TNami_Sub_Form> activePlot;
// While an opener creates its window and reads its file, activation is left out: the new
// window has no entry to be found yet, and a message box of the reader lets the frame deliver
// activations late. The opener sets the working values itself.
bool openingWindow = false;

// Covers an opener from the creation of its window to its return, whichever way it leaves, a
// refused file included. The flag is a plain bool, not a counter: scopes must not be nested, or
// the end of the inner one would let activations through again.
class OpeningScope {
 public:
  OpeningScope() { openingWindow = true; }
  ~OpeningScope() { openingWindow = false; }
  OpeningScope(const OpeningScope &) = delete;
  OpeningScope &operator=(const OpeningScope &) = delete;
};

// Windows being closed stay in the frame's list until they are deleted; they no longer count.
const char *const kClosingProperty = "namiClosing";

// A window that was never marked has no such property; the invalid QVariant then reads as false.
bool isClosing(const TNami_Sub_Form *form) { return form->property(kClosingProperty).toBool(); }

// There is no range check: current_active_window must be a valid index, with 0 for the spare
// entry. The reference goes straight into the table, so what a command changes through it is
// stored at once.
ViewInfo &activeEntry() { return ViewInfoTable[current_active_window]; }

// Needs Nami_Main_Form to be set; code that can run without a main window tests the pointer first.
TNami_Main_Form &mainForm() { return *Nami_Main_Form; }

// The slot of the window's file among the slots of its kind; 1 when none holds it.
int dataSlotOf(const ViewInfo &entry) {
  // Slots count from 1, and the first whose file name matches the caption wins. A scalar window
  // whose name stands in ScalarData[3] gets 3; a grid window skips the search and gets 1. The loop
  // is bounded by the table size as well as by the slot count.
  if (entry.FileType == FileType::Vector || entry.FileType == FileType::Scalar) {
    const bool isVector = entry.FileType == FileType::Vector;
    const int count = isVector ? vector_slot_count : scalar_slot_count;
    for (int k = 1; k <= count && k <= kDataSlotCount; ++k) {
      const QString &name = isVector ? VectorData[k].Name : ScalarData[k].Name;
      if (NamePart(name) == entry.Caption) return k;
    }
  }
  return 1;
}

// The entry's saved range and mapping become the working ones.
void loadRangeAndMapping(const ViewInfo &entry) {
  // The copy goes one way. A command that changes the cur_ values must also write them to the
  // entry, as ShowWholeRange does for the range, or the next activation brings the old ones back.
  map_scale_x = entry.map_scale_x;
  map_scale_y = entry.map_scale_y;
  map_scale_xy = entry.map_scale_xy;
  map_offset_x = entry.map_offset_x;
  map_offset_y = entry.map_offset_y;
  cur_x_start = entry.x_start;
  cur_y_start = entry.y_start;
  cur_x_end = entry.x_end;
  cur_y_end = entry.y_end;
}

// Whether the vector slot that a scalar window's arrows come from holds a file.
bool overlayHasVectorFile() {
  // The scalar window's own slot number is used to index the vector slots. With a scalar file in
  // slot 3 and two vector files loaded, 3 exceeds vector_slot_count and the answer is false.
  return data_slot >= 1 && data_slot <= vector_slot_count && data_slot <= kDataSlotCount &&
         !VectorData[size_t(data_slot)].Name.isEmpty();
}

// A plot window drawn while another one is active (DrawingOtherWindow).
QPointer<TNami_Sub_Form> otherDrawnPlot;

// Red text shows that keyboard area selection is on; opening or activating a window switches the
// selection off and puts the text back to grey.
constexpr QRgb kKbModeRed = 0xFFFF0000u;
constexpr QRgb kKbModeGrey = 0xFF808080u;

void setKbModeColour(const QColor &colour) {
  if (!Nami_Main_Form || !Nami_Main_Form->KBMode_Edit) return;
  QPalette palette = Nami_Main_Form->KBMode_Edit->palette();
  palette.setColor(QPalette::Text, colour);
  Nami_Main_Form->KBMode_Edit->setPalette(palette);
}

// Merges the window's menus into the frame's menu bar: only the merged window's keys are
// live, its hidden items' keys among them.
void mergeMenus(TNami_Sub_Form *form) {
  if (Nami_Main_Form)
    Nami_Main_Form->mergeChildMenus(
        form->fileMenu, {form->editMenu, form->viewMenu, form->optionMenu}, form->hiddenItems());
}

// Watches the window's activation in the frame.
void connectActivation(TNami_Sub_Form *form, QMdiSubWindow *window) {
  // The form is the context object, so the connection ends with it and the lambda cannot run on a
  // deleted form. Only the step from inactive to active counts: maximising a window that is
  // already active changes its state too, but does not load its entry again.
  QObject::connect(window, &QMdiSubWindow::windowStateChanged, form,
                   [form](Qt::WindowStates oldState, Qt::WindowStates newState) {
                     const bool was = oldState.testFlag(Qt::WindowActive);
                     const bool now = newState.testFlag(Qt::WindowActive);
                     if (!was && now) FormActivate(form);
                   });
}

// The sub-window's own menu would take keys of the view menu (Ctrl+W closes it on this
// desktop); it closes with Ctrl+F4 only, as a multiple-document child does.
void releaseViewKeys(QMdiSubWindow *window) {
  // setShortcut replaces the item's whole shortcut list, so Ctrl+W is gone from it and free for
  // the view menu.
  if (QMenu *menu = window->systemMenu()) {
    for (QAction *item : menu->actions())
      if (item->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_W)))
        item->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
  }
}

// Creates a plot window in the frame, makes it the active one and counts it.
TNami_Sub_Form *createPlotWindow() {
  // The caller must hold an OpeningScope: showing and activating the sub-window can trigger
  // FormActivate, which would look for an entry the form does not have yet. The frame's sub-window
  // takes over the form, and WA_DeleteOnClose deletes both when it closes. PlotWindowClosing takes
  // back the count added here.
  auto *form = new TNami_Sub_Form;
  activePlot = form;
  QMdiSubWindow *window = Nami_Main_Form->MdiArea->addSubWindow(form);
  window->setAttribute(Qt::WA_DeleteOnClose);
  releaseViewKeys(window);
  connectActivation(form, window);
  info_number_max += 1;
  window->show();
  Nami_Main_Form->MdiArea->setActiveSubWindow(window);
  activePlot = form;
  mergeMenus(form);
  // The opener stands in for the new window's activation, which is left out while it works:
  // the marker and keyboard area selection of the window before do not carry over.
  marker_gone = true;
  kb_select = false;
  setKbModeColour(QColor::fromRgb(kKbModeGrey));
  return form;
}

// Inside the frame the sub-window has to be closed, since closing the form alone would leave its
// surrounding window behind.
void closeWindow(TNami_Sub_Form *form) {
  if (QMdiSubWindow *window = form->subWindow())
    window->close();
  else
    form->close();
}

// The node pixel of the bound just found, marked with a green dot in an inverting pen so
// that drawing it again removes it.
void toggleBoundDot(TNami_Sub_Form &form, int i, int j) {
  // The dot is a line of no length drawn with a pen 8 wide. Not-xor gives NOT (pen XOR picture): a
  // pen channel of 255 leaves the picture's value alone and one of 0 inverts it. White therefore
  // turns to pure green, (255,255,255) to (0,255,0), and the second pass inverts red and blue back
  // to 255.
  QImage &picture = form.Image1->picture();
  if (picture.isNull()) return;
  Canvas canvas(picture);
  canvas.setPenColor(qRgb(0, 255, 0));
  canvas.setPenWidth(8);
  canvas.setPenStyle(PenStyle::Solid);
  canvas.setPenMode(PenMode::NotXor);
  const QPoint p = NodePixel(i, j);
  canvas.moveTo(p.x(), p.y());
  canvas.lineTo(p.x(), p.y());
  canvas.setPenMode(PenMode::Copy);
  form.Image1->pictureChanged();
}

// Shows where a new bound lies: the dot, the message, and the dot removed again.
void announceBound(ScalarBound bound, int i, int j, double value) {
  // The picture must not be redrawn between the two toggles: on a fresh picture the second one
  // would set a dot instead of removing it. That is why the callers redraw only after this
  // function has returned.
  TNami_Sub_Form *form = ActivePlotWindow();
  if (form) toggleBoundDot(*form, i, j);
  const QString head =
      bound == ScalarBound::Min ? QStringLiteral("最小値は(") : QStringLiteral("最大値は(");
  informationBox(head + QString::number(i) + QLatin1Char(',') + QString::number(j) +
                 QStringLiteral(")の") + numbers::Format7(value) +
                 QStringLiteral("に設定されました"));
  if (form) toggleBoundDot(*form, i, j);
}

}  // namespace

// ---- windows ------------------------------------------------------------------------------

TNami_Sub_Form *ActivePlotWindow() { return activePlot.data(); }

// The window being drawn on behalf of DrawingOtherWindow comes before the active one. Code that
// runs during a drawing should ask here, as ActivePlotWindow would name the wrong window then.
TNami_Sub_Form *DrawnPlotWindow() {
  return otherDrawnPlot ? otherDrawnPlot.data() : ActivePlotWindow();
}

// Everything a drawing reads or leaves behind in the globals of the active window.
struct DrawingOtherWindow::Saved {
  // The member initialisers take the snapshot at the moment the object is made. A further global
  // that a drawing changes needs both a member here and a line in restore(). The status texts are
  // filled in by the constructor of DrawingOtherWindow, and sliders holds the positions for the
  // drawing, not values to be put back.
  std::int32_t window = current_active_window, slot = data_slot;
  std::int32_t xStart = cur_x_start, yStart = cur_y_start, xEnd = cur_x_end, yEnd = cur_y_end;
  double scaleX = map_scale_x, scaleY = map_scale_y, scaleXY = map_scale_xy;
  std::int32_t offsetX = map_offset_x, offsetY = map_offset_y;
  double xMin = x_min, xMax = x_max, yMin = y_min, yMax = y_max;
  std::int32_t maxI = max_i, maxJ = max_j, minI = min_i, minJ = min_j;
  double differX = differ_x, differY = differ_y, differMax = differ_max, magni = draw_magni;
  bool markerGone = marker_gone;
  std::array<QString, 8> statusTexts;
  std::array<int, kTrackBarCount> sliders{};

  void restore() const {
    current_active_window = window;
    data_slot = slot;
    cur_x_start = xStart;
    cur_y_start = yStart;
    cur_x_end = xEnd;
    cur_y_end = yEnd;
    map_scale_x = scaleX;
    map_scale_y = scaleY;
    map_scale_xy = scaleXY;
    map_offset_x = offsetX;
    map_offset_y = offsetY;
    x_min = xMin;
    x_max = xMax;
    y_min = yMin;
    y_max = yMax;
    max_i = maxI;
    max_j = maxJ;
    min_i = minI;
    min_j = minJ;
    differ_x = differX;
    differ_y = differY;
    differ_max = differMax;
    draw_magni = magni;
    marker_gone = markerGone;
  }
};

// The snapshot is made in the initialiser list, before the body overwrites the globals it saves.
// otherDrawnPlot is a single pointer and the end of a drawing clears it, so two of these objects
// must not overlap.
DrawingOtherWindow::DrawingOtherWindow(TNami_Sub_Form &form) : saved_(std::make_unique<Saved>()) {
  // The readout texts that a profile drawing writes belong to the active window.
  for (int edit = 0; edit < 8; ++edit) saved_->statusTexts[size_t(edit)] = Host().statusText(edit);
  // A window that owns no entry yields 0 and is drawn with the spare entry's settings.
  const int n = FindViewEntry(&form);
  current_active_window = n;
  const ViewInfo &entry = ViewInfoTable[n];
  data_slot = dataSlotOf(entry);
  loadRangeAndMapping(entry);
  // The settings that activating the window would put on the sliders.
  std::array<int, kTrackBarCount> &sliders = saved_->sliders;
  // The array starts from the positions in use now, so a bar that is not replaced below keeps its
  // current value for the drawing.
  for (int bar = 0; bar < kTrackBarCount; ++bar)
    sliders[size_t(bar)] = Host().trackBarPosition(static_cast<TrackBar>(bar));
  auto put = [&sliders](TrackBar bar, int value) { sliders[size_t(bar)] = value; };
  put(TrackBar::Magnification, entry.magni);
  put(TrackBar::ScalarLineNumber, entry.line_num);
  put(TrackBar::SBDividedNumber, entry.SB_divided);
  put(TrackBar::XGridStep, entry.x_grid_step);
  put(TrackBar::YGridStep, entry.y_grid_step);
  put(TrackBar::XStep, entry.x_dot_step);
  put(TrackBar::YStep, entry.y_dot_step);
  put(TrackBar::VectorLength, entry.length);
  put(TrackBar::XPos, entry.XPos);
  put(TrackBar::YPos, entry.YPos);
  // The host is handed a pointer into saved_, not a copy made here. The destructor withdraws it
  // before saved_ is destroyed.
  Host().setDrawingPositions(&sliders);
  otherDrawnPlot = &form;
}

DrawingOtherWindow::~DrawingOtherWindow() {
  otherDrawnPlot = nullptr;
  Host().setDrawingPositions(nullptr);
  saved_->restore();
  for (int edit = 0; edit < 8; ++edit)
    Host().setStatusText(edit, saved_->statusTexts[size_t(edit)]);
}

QList<TNami_Sub_Form *> PlotWindows() {
  QList<TNami_Sub_Form *> forms;
  if (!Nami_Main_Form || !Nami_Main_Form->MdiArea) return forms;
  // Creation order keeps the list independent of which window was activated last. The cast drops
  // sub-windows that hold some other widget.
  for (QMdiSubWindow *window : Nami_Main_Form->MdiArea->subWindowList(QMdiArea::CreationOrder)) {
    auto *form = qobject_cast<TNami_Sub_Form *>(window->widget());
    if (form && !isClosing(form)) forms << form;
  }
  return forms;
}

QString PlotWindowCaption(const QString &path, int sameNumber) {
  // With number 0 the path stands alone; with 2, "a.dat" becomes "a.dat (2)".
  if (sameNumber == 0) return path;
  return path + QStringLiteral(" (") + QString::number(sameNumber) + QLatin1Char(')');
}

// The stored index is trusted only if it lies in 1 to kViewInfoCount and its entry has a caption.
// A null form, an index out of range and an entry without a name give 0, so the result can always
// index ViewInfoTable.
int FindViewEntry(const TNami_Sub_Form *form) {
  if (!form) return 0;
  const int n = form->viewEntry();
  if (n < 1 || n > kViewInfoCount || ViewInfoTable[n].Caption.isEmpty()) return 0;
  return n;
}

void OpenGridWindow(const QString &path) {
  // The check comes before the window is made, so a refusal leaves no window, count or entry to
  // undo.
  const QString refusal = CanOpenWindow(path, FileType::Grid);
  if (!refusal.isEmpty()) {
    warningBox(refusal);
    return;
  }
  OpeningScope opening;
  TNami_Sub_Form *form = createPlotWindow();
  // A grid window takes its entry here, whereas for vector and scalar windows the reader does it.
  // The entry has to be current before ControlSetsForActiveEntry and the redraw, which work on the
  // active one. Slot 1 is also what dataSlotOf gives for a grid when the window is activated
  // later.
  const int n = FindViewSlot(path);
  current_active_window = n;
  form->setViewEntry(n);
  data_slot = 1;
  form->setCaption(PlotWindowCaption(path, new_file ? 0 : ViewInfoTable[n].Same_number));
  ViewInfo &entry = ViewInfoTable[n];
  entry.Caption = NamePart(path);
  entry.FileType = FileType::Grid;
  InitViewInfo(n);
  ControlSetsForActiveEntry(mainForm());
  try {
    RedrawActiveOrThrow();
  } catch (const ArithmeticError &) {
    form->Image1->pictureChanged();
    warningBox(QStringLiteral("2度目のエラーなら再起動して下さい！"));
  }
}

namespace {
void openDataWindow(const QString &path, FileType kind) {
  const QString refusal = CanOpenWindow(path, kind);
  if (!refusal.isEmpty()) {
    warningBox(refusal);
    return;
  }
  OpeningScope opening;
  TNami_Sub_Form *form = createPlotWindow();
  const OpenResult result = kind == FileType::Vector ? ReadVectorFile(path) : ReadScalarFile(path);
  // The window exists before its file is read, so a refused file means closing it again. The scope
  // is still in force at this point, which keeps activations caused by the closing from loading
  // another entry here.
  if (result == OpenResult::Refused) {
    closeWindow(form);
    return;
  }
  // The reader has taken the entry (current_active_window) and filled it: the new window
  // becomes its owner and shows it like an activated window, then draws it.
  const int n = current_active_window;
  form->setViewEntry(n);
  form->setCaption(PlotWindowCaption(path, new_file ? 0 : ViewInfoTable[n].Same_number));
  ControlSetsForActiveEntry(mainForm());
  RedrawActive();
}
}  // namespace

void OpenVectorWindow(const QString &path) { openDataWindow(path, FileType::Vector); }
void OpenScalarWindow(const QString &path) { openDataWindow(path, FileType::Scalar); }

void CloseAllPlotWindows() {
  // The loop runs on its own list, newest window first, so sub-windows leaving the frame while it
  // works do not disturb it.
  QList<TNami_Sub_Form *> forms = PlotWindows();
  for (auto it = forms.rbegin(); it != forms.rend(); ++it) closeWindow(*it);
}

void PlotWindowShown(TNami_Sub_Form *form) {
  form->ScrollBox->horizontalScrollBar()->setValue(0);
  form->ScrollBox->verticalScrollBar()->setValue(0);
  if (!Nami_Main_Form) return;
  TNami_Main_Form &main = mainForm();
  // Saving, printing and following become available outside sequential mode; the magnification
  // controls also need video mode to be off. Outside this block, the window menu is enabled in
  // either mode.
  if (!sequential_mode) {
    for (QWidget *w : {static_cast<QWidget *>(main.SaveOvewriteSB),
                       static_cast<QWidget *>(main.PrintSB), static_cast<QWidget *>(main.FollowSB)})
      if (w) w->setEnabled(true);
    if (!video_mode) {
      for (QWidget *w :
           {static_cast<QWidget *>(main.MagniUpSB), static_cast<QWidget *>(main.MagniDownSB),
            static_cast<QWidget *>(main.WholeShowSB), static_cast<QWidget *>(main.MagnificationBar),
            static_cast<QWidget *>(main.Magnification), static_cast<QWidget *>(main.MagniNumber)})
        if (w) w->setEnabled(true);
    }
  }
  if (main.Window1) main.Window1->setEnabled(true);
}

void FormActivate(TNami_Sub_Form *form) {
  // Activations during a sequential run are ignored, so clicking another window cannot change the
  // entry and slot the run is working with.
  if (sq_running || openingWindow) return;
  if (!form || isClosing(form)) return;
  activePlot = form;
  mergeMenus(form);

  marker_gone = true;
  // The index has to be set first: activeEntry() reads it, and the data slot and range are taken
  // from that entry. The controls and the state dump come last because they show the result.
  const int n = FindViewEntry(form);
  // A window without an entry of its own works on the spare entry 0, which no window owns.
  current_active_window = n;
  ViewInfo &entry = activeEntry();

  data_slot = dataSlotOf(entry);

  kb_select = false;
  setKbModeColour(QColor::fromRgb(kKbModeGrey));

  if (Nami_Main_Form) {
    if (Nami_Main_Form->MagnificationBar) Nami_Main_Form->MagnificationBar->setValue(entry.magni);
    // The entry keeps the magnification in percent and the box shows the factor: 150 appears as
    // 1.5.
    if (Nami_Main_Form->MagniNumber)
      Nami_Main_Form->MagniNumber->setText(numbers::FormatGeneral(entry.magni / 100.0));
  }

  loadRangeAndMapping(entry);

  form->Grid_Overlap_Show->setChecked(entry.show_grid);
  if (Nami_Main_Form) ControlSetsForActiveEntry(mainForm());
  DumpState();
}

void PlotWindowClosing(TNami_Sub_Form *form) {
  if (isClosing(form)) return;
  // Marked before anything else, so a repeated call returns at once and the count falls only once
  // per window. From here on PlotWindows and FormActivate also pass the window over.
  form->setProperty(kClosingProperty, true);
  info_number_max -= 1;
  const int n = FindViewEntry(form);
  // The entry must be looked up before the form's index is cleared. The spare entry 0 belongs to
  // no window and is not reset.
  if (n != 0) ResetViewInfo(n);
  form->setViewEntry(0);
  // Closing a window in the background leaves the active one and its merged menus alone.
  if (activePlot == form) {
    activePlot = nullptr;
    if (Nami_Main_Form) Nami_Main_Form->unmergeChildMenus();
  }
  if (info_number_max == 0 && Nami_Main_Form) {
    TNami_Main_Form &main = mainForm();
    for (QWidget *w :
         {static_cast<QWidget *>(main.PrintSB), static_cast<QWidget *>(main.MagniUpSB),
          static_cast<QWidget *>(main.MagniDownSB), static_cast<QWidget *>(main.WholeShowSB),
          static_cast<QWidget *>(main.FollowSB)})
      if (w) w->setEnabled(false);
    if (main.Window1) main.Window1->setEnabled(false);
    main.HideControls();
  }
}

// ---- state dump -----------------------------------------------------------------------------

namespace {
QString boolText(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }
}  // namespace

// The index is not checked here; DumpState does that before calling. A freed entry gets no
// FileType line, and the contour and fill views get no ScalarViewType line, so the dump does not
// tell those two apart.
QStringList StateDumpLines(int n) {
  const ViewInfo &v = ViewInfoTable[n];
  QStringList lines;
  lines << QStringLiteral("active=%1").arg(n) << QStringLiteral("Caption=") + v.Caption
        << QStringLiteral("Same_number=%1").arg(v.Same_number)
        << QStringLiteral("x_start=%1").arg(v.x_start)
        << QStringLiteral("y_start=%1").arg(v.y_start) << QStringLiteral("x_end=%1").arg(v.x_end)
        << QStringLiteral("y_end=%1").arg(v.y_end) << QStringLiteral("magni=%1").arg(v.magni)
        << QStringLiteral("x_grid_step=%1").arg(v.x_grid_step)
        << QStringLiteral("y_grid_step=%1").arg(v.y_grid_step)
        << QStringLiteral("x_dot_step=%1").arg(v.x_dot_step)
        << QStringLiteral("y_dot_step=%1").arg(v.y_dot_step)
        << QStringLiteral("length=%1").arg(v.length)
        << QStringLiteral("line num=%1").arg(v.line_num) << QStringLiteral("XPos=%1").arg(v.XPos)
        << QStringLiteral("YPos=%1").arg(v.YPos)
        << QStringLiteral("Detail_Axis_Location=%1").arg(numbers::Round(v.Detail_Axis_Location))
        << QStringLiteral("Scalar_min=") + numbers::FormatGeneral(v.Scalar_min)
        << QStringLiteral("Scalar_max=") + numbers::FormatGeneral(v.Scalar_max)
        << QStringLiteral("show_grid=") + boolText(v.show_grid);
  switch (v.FileType) {
    case FileType::Grid:
      lines << QStringLiteral("FileType=Grid");
      break;
    case FileType::Vector:
      lines << QStringLiteral("FileType=Vector");
      break;
    case FileType::Scalar:
      lines << QStringLiteral("FileType=Scalar");
      break;
    case FileType::Freed:
      break;
  }
  switch (v.ScalarViewType) {
    case ScalarViewType::KEpsilon:
      lines << QStringLiteral("ScalarViewType=K-e");
      break;
    case ScalarViewType::Row:
      lines << QStringLiteral("ScalarViewType=Row");
      break;
    case ScalarViewType::Column:
      lines << QStringLiteral("ScalarViewType=Column");
      break;
    case ScalarViewType::Detail:
      lines << QStringLiteral("ScalarViewType=Detail");
      break;
    case ScalarViewType::Contour:
    case ScalarViewType::Fill:
      break;
  }
  lines << QStringLiteral("Color=") + boolText(v.Color)
        << QStringLiteral("Broken=") + boolText(v.Broken)
        << (v.grid_x_mode ? QStringLiteral("grid_x_step") : QStringLiteral("dot_x_step"))
        << (v.grid_y_mode ? QStringLiteral("grid_y_step") : QStringLiteral("dot_y_step"))
        << (v.Detail_Point ? QStringLiteral("Detail = Line + Point")
                           : QStringLiteral("Detail = Line"));
  return lines;
}

void DumpState() {
  // Set even when the index is refused below. Code that needs the marker's state across a redraw
  // must save it beforehand, as the redraw ends in this function.
  marker_gone = true;
  const int n = current_active_window;
  if (n < 0 || n > kViewInfoCount) return;
  // Memo1 is cleared and holds the latest state alone, while Memo2 and Memo3 are appended to and
  // grow with each dump.
  Host().clearMemo(Memo::Memo1);
  for (const QString &line : StateDumpLines(n)) Host().appendMemo(Memo::Memo1, line);
  Host().appendMemo(Memo::Memo3, QStringLiteral("current_active_window=%1").arg(n));
  Host().appendMemo(Memo::Memo3, QStringLiteral("info_number_max=%1").arg(info_number_max));
  const ViewInfo &v = ViewInfoTable[n];
  Host().appendMemo(Memo::Memo2, QStringLiteral("min=") + numbers::FormatGeneral(v.Scalar_min));
  Host().appendMemo(Memo::Memo2, QStringLiteral("max=") + numbers::FormatGeneral(v.Scalar_max));
  Host().appendMemo(Memo::Memo2, QStringLiteral("ratio=") + numbers::FormatGeneral(v.ratio));
}

// ---- view switches ------------------------------------------------------------------------

void SwitchViewType(ScalarViewType type) {
  ViewInfo &entry = activeEntry();
  // A window of another kind, or one already in this view, is left as it is, without a redraw.
  if (entry.FileType != FileType::Scalar) return;
  if (entry.ScalarViewType == type) return;
  entry.ScalarViewType = type;
  // Row and column views fix the axis as well, so a detail view chosen afterwards starts on the
  // axis that was last shown.
  if (type == ScalarViewType::Row) entry.Detail_Axis = false;
  if (type == ScalarViewType::Column) entry.Detail_Axis = true;
  ControlSetsForActiveEntry(mainForm());
  RedrawActive();
}

void SwitchProfileAxis() {
  ViewInfo &entry = activeEntry();
  switch (entry.ScalarViewType) {
    case ScalarViewType::Row:
      SwitchViewType(ScalarViewType::Column);
      break;
    case ScalarViewType::Column:
      SwitchViewType(ScalarViewType::Row);
      break;
    default:
      entry.Detail_Axis = !entry.Detail_Axis;
      SwitchViewType(ScalarViewType::Detail);
      break;
  }
}

namespace {

// The check mark of an item follows its field.
void syncCheck(QAction *item, bool value) {
  // QAction::setChecked emits toggled but not triggered, so a handler on triggered is not called
  // again by this.
  if (item) item->setChecked(value);
}

// Turning the grid on draws the frame and the grid over the picture as it is.
void drawGridOverPicture() {
  TNami_Sub_Form *form = ActivePlotWindow();
  if (!form) return;
  try {
    QImage &picture = form->Image1->picture();
    // The picture is not cleared first, so the plot stays under the grid. The grid is also the
    // last layer of a full redraw, which gives the same stacking.
    if (video_mode)
      ComputeVideoFrame(picture);
    else
      ComputeFrame(picture);
    Canvas canvas(picture);
    DrawGrid(canvas);
  } catch (const ArithmeticError &) {
    form->Image1->pictureChanged();
    warningBox(QString::fromUtf8(kRedrawArithmeticWarning));
    return;
  }
  form->Image1->pictureChanged();
}

}  // namespace

void ToggleViewFlag(ViewFlag flag) {
  ViewInfo &entry = activeEntry();
  // May be null when no plot window is active; the field is then changed without a menu item to
  // follow it.
  TNami_Sub_Form *form = ActivePlotWindow();
  TNami_Main_Form &main = mainForm();
  switch (flag) {
    case ViewFlag::GridXMode:
      entry.grid_x_mode = !entry.grid_x_mode;
      ControlSetsForActiveEntry(main);
      RedrawActive();
      break;
    case ViewFlag::GridYMode:
      entry.grid_y_mode = !entry.grid_y_mode;
      ControlSetsForActiveEntry(main);
      RedrawActive();
      break;
    case ViewFlag::Color:
    case ViewFlag::Broken:
      if (flag == ViewFlag::Color)
        entry.Color = !entry.Color;
      else
        entry.Broken = !entry.Broken;
      ControlSetsForActiveEntry(main);
      RedrawActive();
      break;
    case ViewFlag::BetaGray:
      entry.Beta_Gray = !entry.Beta_Gray;
      ControlSetsForActiveEntry(main);
      RedrawActive();
      break;
    case ViewFlag::CntrOverlap:
      entry.Cntr_Overlap = !entry.Cntr_Overlap;
      if (form) syncCheck(form->Cntr_Overlap_Switch, entry.Cntr_Overlap);
      ControlSetsForActiveEntry(main);
      RedrawActive();
      break;
    case ViewFlag::VectorOverlap:
      // The arrows over a scalar plot are those of the vector slot with the scalar's slot
      // number: without a file there, there is nothing to lay over it.
      if (entry.Vector_Overlap || overlayHasVectorFile()) {
        // Switching off is always allowed, also when the vector slot no longer holds a file; only
        // switching on requires one.
        entry.Vector_Overlap = !entry.Vector_Overlap;
        if (form) syncCheck(form->Vector_Overlap_Switch, entry.Vector_Overlap);
        ControlSetsForActiveEntry(main);
        RedrawActive();
      } else {
        // A checkable item flips its own mark when clicked. The field has not changed, so the mark
        // is set back to match it.
        if (form) syncCheck(form->Vector_Overlap_Switch, entry.Vector_Overlap);
        warningBox(
            QStringLiteral("オーバラップ表示したいベクトル線図を表示した直後に再描画して下さい｡"));
      }
      break;
    case ViewFlag::DetailPoint:
    case ViewFlag::AutoScale:
    case ViewFlag::YScale:
    case ViewFlag::YAxis: {
      // The pointer to member picks the field, so one statement toggles whichever of the four was
      // asked for. The choice of menu item below has to follow the same order of flags.
      bool ViewInfo::*field = flag == ViewFlag::DetailPoint ? &ViewInfo::Detail_Point
                              : flag == ViewFlag::AutoScale ? &ViewInfo::Auto_Scale
                              : flag == ViewFlag::YScale    ? &ViewInfo::Y_Scale
                                                            : &ViewInfo::Y_Axis;
      entry.*field = !(entry.*field);
      if (form) {
        QAction *item = flag == ViewFlag::DetailPoint ? form->View_Cntr_Point_Switch
                        : flag == ViewFlag::AutoScale ? form->View_Cntr_AutoScale_Switch
                        : flag == ViewFlag::YScale    ? form->View_Cntr_YScale_Switch
                                                      : form->View_Cntr_YAxis_Switch;
        syncCheck(item, entry.*field);
      }
      SwitchViewType(ScalarViewType::Detail);
      break;
    }
    case ViewFlag::ShowGrid: {
      const ScalarViewType view = entry.ScalarViewType;
      if (entry.FileType == FileType::Scalar &&
          (view == ScalarViewType::Row || view == ScalarViewType::Column ||
           view == ScalarViewType::Detail)) {
        // The row, column and detail profiles take no grid overlay, so the field stays and the
        // mark that the click flipped is put back.
        if (form) syncCheck(form->Grid_Overlap_Show, entry.show_grid);
        break;
      }
      entry.show_grid = !entry.show_grid;
      if (form) syncCheck(form->Grid_Overlap_Show, entry.show_grid);
      // Adding the grid needs no new plot, but what lay beneath it is not kept, so taking it away
      // needs a full redraw.
      if (entry.show_grid)
        drawGridOverPicture();
      else
        RedrawActive();
      break;
    }
    case ViewFlag::ClosedGrid:
      // The item's own check mark decides: each window has its own item, the flag is shared.
      if (form)
        closed_grid_show = form->Closed_Grid_Show->isChecked();
      else
        closed_grid_show = !closed_grid_show;
      RedrawActive();
      break;
  }
}

void StepOtherIndex(int step) {
  TNami_Sub_Form *form = ActivePlotWindow();
  if (!form || !Nami_Main_Form) return;
  ViewInfo &entry = activeEntry();
  const ScalarViewType view = entry.ScalarViewType;
  if (entry.FileType != FileType::Scalar ||
      (view != ScalarViewType::Row && view != ScalarViewType::Column &&
       view != ScalarViewType::Detail))
    return;

  QImage &picture = form->Image1->picture();
  // Each marker is drawn by toggling, so a second call at the same index removes it. The old
  // marker must be toggled before the index changes, or it would stay on the picture.
  auto toggleMark = [&]() {
    if (picture.isNull()) return;
    Canvas canvas(picture);
    if (view == ScalarViewType::Row)
      ToggleColumnMarker(canvas);
    else if (view == ScalarViewType::Column)
      ToggleRowMarker(canvas);
    else
      ToggleDetailMarker(canvas);
  };

  try {
    // With Y_Axis off there is no marker on the picture yet, and toggling here would draw one at
    // the old index.
    if (entry.Y_Axis) toggleMark();
    // The column view steps YPos and the row view XPos; the detail view follows Detail_Axis, where
    // true means YPos as in the column view.
    const bool otherIsY =
        view == ScalarViewType::Column || (view == ScalarViewType::Detail && entry.Detail_Axis);
    std::int32_t &index = otherIsY ? entry.YPos : entry.XPos;
    TTrackBarEx *bar = otherIsY ? Nami_Main_Form->YPosBar : Nami_Main_Form->XPosBar;
    // The index stops at the ends of the bar: from 48 with step 5 and a maximum of 50 it becomes
    // 50, not 53. Downward steps are negative and stop at the minimum.
    if (step > 0)
      index = std::min(index + step, bar->maximum());
    else
      index = std::max(index + step, bar->minimum());
    entry.Y_Axis = true;
    form->View_Cntr_YAxis_Switch->setChecked(true);
    toggleMark();
  } catch (const ArithmeticError &) {
    warningBox(QString::fromUtf8(kRedrawArithmeticWarning));
  }
  form->Image1->pictureChanged();
}

void ScalarBoundStep(ScalarBound bound) {
  // Finds the next data value inside the present bound, within the shown range, so repeated steps
  // narrow the scale. With values 0.5, 1.0, 1.4 and 2.0, a minimum of 1.0 moves up to 1.4 and a
  // maximum of 2.0 moves down to 1.4. The comparisons are strict: a value equal to the bound is
  // passed over, and of equal candidates the first met is kept, lowest j and then lowest i.
  ViewInfo &entry = activeEntry();
  const NodeArray &S = ScalarData[data_slot].S;
  const bool isMin = bound == ScalarBound::Min;
  double found = isMin ? kRealLimit : -kRealLimit;
  // 0 stands for nothing found, which relies on the shown range starting at node 1 or higher.
  int foundI = 0;
  int foundJ = 0;
  for (int j = cur_y_start; j <= cur_y_end; ++j) {
    for (int i = cur_x_start; i <= cur_x_end; ++i) {
      const double value = S[i][j];
      if (isMin ? (value > entry.Scalar_min && value < found)
                : (value < entry.Scalar_max && value > found)) {
        found = value;
        foundI = i;
        foundJ = j;
      }
    }
  }
  // No data value lies beyond the bound: the bound stays where it is.
  if (foundI == 0) return;
  announceBound(bound, foundI, foundJ, found);
  TNami_Sub_Form *form = ActivePlotWindow();
  if (isMin) {
    entry.min_changed = true;
    entry.Scalar_min = found;
    if (form) form->View_Cntr_MinDefault->setEnabled(true);
  } else {
    entry.max_changed = true;
    entry.Scalar_max = found;
    if (form) form->View_Cntr_MaxDefault->setEnabled(true);
  }
  RedrawActive();
}

void ScalarBoundDefault(ScalarBound bound) {
  ViewInfo &entry = activeEntry();
  const NodeArray &S = ScalarData[data_slot].S;
  TNami_Sub_Form *form = ActivePlotWindow();
  if (bound == ScalarBound::Min) {
    entry.min_changed = false;
    // ArrayMin has to run before the announcement, which takes the node from min_i and min_j;
    // ArrayMax serves max_i and max_j in the same way.
    entry.Scalar_min = ArrayMin(S);
    if (form) form->View_Cntr_MinDefault->setEnabled(false);
    announceBound(bound, min_i, min_j, entry.Scalar_min);
  } else {
    entry.max_changed = false;
    entry.Scalar_max = ArrayMax(S);
    if (form) form->View_Cntr_MaxDefault->setEnabled(false);
    announceBound(bound, max_i, max_j, entry.Scalar_max);
  }
  RedrawActive();
}

void ShowWholeRange() {
  ViewInfo &entry = activeEntry();
  if (entry.FileType != FileType::Vector && entry.FileType != FileType::Scalar) return;
  // The file's range counts from one less than the node numbers: first 0 and last 40 become 1 and
  // 41. The range goes into the entry as well, so it is still there when the window is activated
  // again.
  cur_x_start = file_i_first + 1;
  cur_y_start = file_j_first + 1;
  cur_x_end = file_i_last + 1;
  cur_y_end = file_j_last + 1;
  entry.x_start = cur_x_start;
  entry.y_start = cur_y_start;
  entry.x_end = cur_x_end;
  entry.y_end = cur_y_end;
  RedrawActive();
}

void ToggleKeyboardAreaSelect() {
  TNami_Sub_Form *form = ActivePlotWindow();
  if (!kb_select) {
    if (form) form->KeyBoardAreaSelect->setChecked(true);
    if (Nami_Main_Form) {
      // Focus is taken from the control that has it and given to the main window, so that key
      // presses arrive there and not in an edit box or slider.
      if (QWidget *focused = Nami_Main_Form->focusWidget()) focused->clearFocus();
      Nami_Main_Form->setFocus();
    }
    // The cursor starts at the low corner of the shown range, so it lies inside the picture from
    // the first key press.
    cursor_i = cur_x_start;
    cursor_j = cur_y_start;
    kb_select = true;
    setKbModeColour(QColor::fromRgb(kKbModeRed));
  } else {
    if (form) form->KeyBoardAreaSelect->setChecked(false);
    if (Nami_Main_Form && Nami_Main_Form->RightStatusBar)
      Nami_Main_Form->RightStatusBar->setFocus();
    kb_select = false;
    const QColor buttonFace = Nami_Main_Form && Nami_Main_Form->KBMode_Edit
                                  ? Nami_Main_Form->KBMode_Edit->palette().color(QPalette::Button)
                                  : QColor(Qt::lightGray);
    setKbModeColour(buttonFace);
  }
}

// The dialogs are created once at program start; each works on current_active_window.
void ShowSettingsDialog(SettingsDialog dialog) {
  QDialog *box = nullptr;
  switch (dialog) {
    case SettingsDialog::Ratio:
      box = ChangeRatio;
      break;
    case SettingsDialog::MaxMin:
      box = MaxMinSet;
      break;
    case SettingsDialog::LineWidth:
      box = ScalarLineWidth;
      break;
    case SettingsDialog::ArrowShape:
      box = Arrow_Shape_Change;
      break;
    case SettingsDialog::FollowMode:
      box = FollowModeSetupWindow();
      break;
  }
  // A dialog that has not been created yet is a null pointer and is passed over. exec() returns
  // only when the dialog is closed.
  if (box) box->exec();
}
