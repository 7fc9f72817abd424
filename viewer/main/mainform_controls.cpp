// The main window's handlers: menus, tool bar, file lists and the slider groups of the right
// control bar. Every setting a slider changes is written into the active window's entry and
// shown by the one redraw.
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

#include "batch/follow_setup.h"
#include "batch/sequential_dialog.h"
#include "batch/sequential_info.h"
#include "data/tables.h"
#include "main/aboutwindow.h"
#include "main/mainform.h"
#include "main/redraw.h"
#include "main/viewstate.h"
#include "platform/helpwindow.h"
#include "platform/numbers.h"
#include "platform/trackbarex.h"
#include "project/project.h"
#include "project/project_commands.h"
#include "view/subform.h"

namespace {
// The caption doubles as state: while a button of the magnification or line number group shows it,
// a slider change is waiting, and the click handlers test for exactly this text.
const QString kRedrawCaption = QStringLiteral("再描画");

// The active plot window's entry, or nullptr when no plot window is open.
ViewInfo *activeEntry() {
  // Entries are numbered from 1, so index 0 is refused and kViewInfoCount itself is accepted. The
  // pointer leads into the table, so what a handler writes through it changes the window's stored
  // settings directly.
  if (info_number_max <= 0 || current_active_window < 1 || current_active_window > kViewInfoCount)
    return nullptr;
  return &ViewInfoTable[current_active_window];
}

// The enum value is the index into lastSeen_, so each slider's value must stay below
// kTrackBarCount.
int lastIndex(TrackBar bar) { return static_cast<int>(bar); }

}  // namespace

void TNami_Main_Form::Sequential_Change_SaveClick() {
  // A conversion starts from an empty project, under the caption of the mode.
  CloseProject();
  setWindowTitle(QStringLiteral("NAMI - シーケンシャルファイルの変換保存"));
  if (ProjectFileName.isEmpty()) SetNewProjectMasks();
  // The current directory belongs to the whole process, not just to the dialog opened next.
  QDir::setCurrent(Path_Sequential_Load);
  ShowSequentialDialog();
}

// ---- menus ---------------------------------------------------------------------------------

void TNami_Main_Form::Exit1Click() { close(); }

void TNami_Main_Form::NewProject1Click() { NewProject(); }
void TNami_Main_Form::OpenProject1Click() { OpenProject(); }
void TNami_Main_Form::SaveProject1Click() { SaveProjectCommand(); }
void TNami_Main_Form::SaveAsProject1Click() { SaveProjectAs(); }
void TNami_Main_Form::FileAddDelete1Click() { FileAddDelete(); }
void TNami_Main_Form::CloseProject1Click() { CloseProject(); }

void TNami_Main_Form::Cascade1Click() { MdiArea->cascadeSubWindows(); }

namespace {
// Lays the open, not minimised plot windows out in one column (vertical) or one row.
void tileInLine(QMdiArea *area, bool oneAboveTheOther) {
  QList<QMdiSubWindow *> windows;
  // Creation order keeps each window's place stable, whichever one is active.
  for (QMdiSubWindow *w : area->subWindowList(QMdiArea::CreationOrder))
    if (!w->isMinimized() && w->isVisible()) windows << w;
  if (windows.isEmpty()) return;
  const QRect room = area->viewport()->rect();
  const int n = static_cast<int>(windows.size());
  for (int k = 0; k < n; ++k) {
    // A maximised window must return to its normal state before it can take the geometry of its
    // cell.
    if (windows[k]->isMaximized()) windows[k]->showNormal();
    if (oneAboveTheOther) {
      // Each size is the difference of two rounded edges, so the cells meet without gaps and fill
      // the room. With a height of 100 and three windows the tops are 0, 33 and 66 and the heights
      // 33, 33 and 34.
      const int top = room.height() * k / n;
      windows[k]->setGeometry(0, top, room.width(), room.height() * (k + 1) / n - top);
    } else {
      const int left = room.width() * k / n;
      windows[k]->setGeometry(left, 0, room.width() * (k + 1) / n - left, room.height());
    }
  }
}
}  // namespace

void TNami_Main_Form::TileHorizontal1Click() { tileInLine(MdiArea, true); }
void TNami_Main_Form::TileVertical1Click() { tileInLine(MdiArea, false); }

void TNami_Main_Form::ArrangeIcons1Click() {
  // Minimised windows are lined up along the bottom edge of the frame's area.
  const QRect room = MdiArea->viewport()->rect();
  int x = 0;
  // bottom() is the last pixel row inside the room, hence the + 1 in the move below. In a room 400
  // high y is 399, and a window 30 high gets its top at 370 and covers rows 370 to 399.
  int y = room.bottom();
  for (QMdiSubWindow *w : MdiArea->subWindowList(QMdiArea::CreationOrder)) {
    if (!w->isMinimized()) continue;
    const QSize size = w->size();
    // The row above is started when the next window would pass the right edge. The test x > 0 lets
    // a window wider than the room stay in a row that is still empty.
    if (x > 0 && x + size.width() > room.width()) {
      x = 0;
      y -= size.height();
    }
    w->move(x, y - size.height() + 1);
    x += size.width();
  }
}

void TNami_Main_Form::HelpContents1Click() { ShowHelpContents(this); }
void TNami_Main_Form::HelpSearch1Click() { ShowHelpTopicSearch(this); }
void TNami_Main_Form::About1Click() { ShowAboutWindow(this); }

void TNami_Main_Form::PrintSBClick() {
  if (TNami_Sub_Form *form = ActivePlotWindow()) form->PrintClick();
}
void TNami_Main_Form::FollowSBClick() { ShowFollowModeSetup(); }
void TNami_Main_Form::Sq_StartSBClick() { ShowSequentialInfo(); }

// ---- file lists --------------------------------------------------------------------------

void TNami_Main_Form::GridListBoxDblClick() {
  // There is one grid file name, so the selected row doesn't matter, only that the list has an
  // entry.
  if (GridListBox->count() == 0) return;
  OpenGridWindow(Grid_File_Name);
}

void TNami_Main_Form::VectorListBoxDblClick() {
  // currentRow() is -1 when nothing is selected. Rows count from 0 and the file name tables from
  // 1, so row 0 opens element 1.
  const int k = VectorListBox->currentRow();
  if (k < 0 || k >= kProjectFileCount) return;
  OpenVectorWindow(Vector_File_Name[k + 1]);
}

void TNami_Main_Form::ScalarListBoxDblClick() {
  const int k = ScalarListBox->currentRow();
  if (k < 0 || k >= kProjectFileCount) return;
  OpenScalarWindow(Scalar_File_Name[k + 1]);
}

// ---- magnification -----------------------------------------------------------------------

void TNami_Main_Form::MagnificationBarChange() {
  if (info_number_max <= 0) return;
  const int position = MagnificationBar->value();
  // The slider holds the magnification in hundredths: position 150 is shown as 1.5.
  MagniNumber->setText(numbers::FormatFixed(position / 100.0, 1));
  // Only a real move marks a pending change. The entry keeps its old magnification until
  // MagnificationClick stores the new one, so dragging this slider doesn't alter the plot by
  // itself.
  if (position != lastSeen_[lastIndex(TrackBar::Magnification)])
    Magnification->setText(kRedrawCaption);
  lastSeen_[lastIndex(TrackBar::Magnification)] = position;
}

void TNami_Main_Form::MagnificationClick() {
  if (Magnification->text() != kRedrawCaption) return;
  if (ViewInfo *entry = activeEntry()) entry->magni = MagnificationBar->value();
  resetRedrawCaptions();
  if (info_number_max > 0) RedrawActive();
}

// Puts the normal captions back on both buttons, which ends the pending state: their click
// handlers then return at once until a slider moves again.
void TNami_Main_Form::resetRedrawCaptions() {
  Magnification->setText(QStringLiteral("拡大率(M)"));
  ScalarLineNumber->setText(QStringLiteral("描画本数(N)"));
}

void TNami_Main_Form::applyMagnificationStep(double factor) {
  // The product is cut to a whole position and kept within the slider's range. Up and down are not
  // inverse steps: 100 goes up to 120, and 120 goes down to 96.
  const int position = std::clamp(numbers::Trunc(MagnificationBar->value() * factor),
                                  MagnificationBar->minimum(), MagnificationBar->maximum());
  {
    // The step applies at once; it is not a pending change waiting for the button.
    QSignalBlocker block(MagnificationBar);
    MagnificationBar->setValue(position);
  }
  // With its signals blocked the slider reports no change, so the last seen position and the edit
  // are brought up to date here. Without this, a later report of the same position would count as
  // a new move.
  lastSeen_[lastIndex(TrackBar::Magnification)] = position;
  MagniNumber->setText(numbers::FormatFixed(position / 100.0, 1));
  if (ViewInfo *entry = activeEntry()) entry->magni = position;
  if (info_number_max > 0) RedrawActive();
}

void TNami_Main_Form::MagniUpSBClick() { applyMagnificationStep(1.2); }
void TNami_Main_Form::MagniDownSBClick() { applyMagnificationStep(0.8); }

// ---- contour line number -----------------------------------------------------------------

void TNami_Main_Form::ScalarLineNumberBarChange() {
  const int position = ScalarLineNumberBar->value();
  if (position == lastSeen_[lastIndex(TrackBar::ScalarLineNumber)]) return;
  lastSeen_[lastIndex(TrackBar::ScalarLineNumber)] = position;
  LineNumber->setText(QString::number(position));
  ScalarLineNumber->setText(kRedrawCaption);
}

// Stores the pending line count only if the active window shows a scalar file as contours. For
// other windows, or with none open, the click just restores the captions and nothing is redrawn.
void TNami_Main_Form::ScalarLineNumberClick() {
  if (ScalarLineNumber->text() != kRedrawCaption) return;
  ViewInfo *entry = activeEntry();
  if (entry && entry->FileType == FileType::Scalar &&
      entry->ScalarViewType == ScalarViewType::Contour) {
    entry->line_num = ScalarLineNumberBar->value();
    LineNumber->setText(QString::number(entry->line_num));
    resetRedrawCaptions();
    RedrawActive();
    return;
  }
  resetRedrawCaptions();
}

// ---- step, length and band sliders -------------------------------------------------------

void TNami_Main_Form::stepSliderChanged(TrackBar bar) {
  const int position = trackBar(bar)->value();
  if (position != lastSeen_[lastIndex(bar)]) {
    lastSeen_[lastIndex(bar)] = position;
    if (ViewInfo *entry = activeEntry()) {
      switch (bar) {
        case TrackBar::SBDividedNumber:
          entry->SB_divided = position;
          break;
        case TrackBar::XGridStep:
          entry->x_grid_step = position;
          break;
        case TrackBar::YGridStep:
          entry->y_grid_step = position;
          break;
        case TrackBar::XStep:
          entry->x_dot_step = position;
          break;
        case TrackBar::YStep:
          entry->y_dot_step = position;
          break;
        case TrackBar::VectorLength:
          entry->length = position;
          break;
        default:
          break;
      }
    }
    // The edit follows the slider even when no plot window is open to store the value.
    trackBarEdit(bar)->setText(QString::number(position));
  }
  // The dump is renewed on every call while a plot window is open, even if the position did not
  // change.
  if (info_number_max > 0) DumpState();
}

void TNami_Main_Form::SBDividedNumberBarChange() { stepSliderChanged(TrackBar::SBDividedNumber); }
void TNami_Main_Form::XGridStepBarChange() { stepSliderChanged(TrackBar::XGridStep); }
void TNami_Main_Form::YGridStepBarChange() { stepSliderChanged(TrackBar::YGridStep); }
void TNami_Main_Form::XStepBarChange() { stepSliderChanged(TrackBar::XStep); }
void TNami_Main_Form::YStepBarChange() { stepSliderChanged(TrackBar::YStep); }
void TNami_Main_Form::VectorLengthBarChange() { stepSliderChanged(TrackBar::VectorLength); }

// ---- profile position sliders --------------------------------------------------------------

void TNami_Main_Form::positionSliderChanged(TrackBar bar) {
  const int position = trackBar(bar)->value();
  lastSeen_[lastIndex(bar)] = position;
  if (ViewInfo *entry = activeEntry()) {
    // A reference, so the assignment below writes into the entry. Any bar other than XPos is taken
    // as YPos, so call this with those two only.
    std::int32_t &field = bar == TrackBar::XPos ? entry->XPos : entry->YPos;
    if (position != field) {
      field = position;
      // The entry keeps the slider position, while the edit shows one less: position 11 reads as
      // 10.
      trackBarEdit(bar)->setText(QString::number(position - 1));
    }
  }
  if (info_number_max > 0) DumpState();
}

void TNami_Main_Form::XPosBarChange() { positionSliderChanged(TrackBar::XPos); }
void TNami_Main_Form::YPosBarChange() { positionSliderChanged(TrackBar::YPos); }

// The step and position handlers have already stored their values, so a redraw is enough to show
// them.
void TNami_Main_Form::SliderReleased() {
  if (info_number_max > 0) RedrawActive();
}
