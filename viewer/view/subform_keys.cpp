// The plot window's key handler: single letters move the keyboard focus to the main window's
// controls of the active window's settings; in keyboard area selection mode the remaining keys
// drive the selection.
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPalette>

#include "data/interaction_state.h"
#include "data/tables.h"
#include "main/mainform.h"
#include "platform/trackbarex.h"
#include "view/subform.h"

namespace {

void focus(QWidget *control) {
  if (control) control->setFocus();
}

// Where two rows of the table match one key, both apply in order and the last keeps the focus.
void applyFocusShortcuts(TNami_Main_Form &main, int key) {
  const ViewInfo &v = ViewInfoTable[current_active_window];
  const bool vectors = v.FileType == FileType::Vector || v.Vector_Overlap;
  const ScalarViewType view = v.ScalarViewType;
  switch (key) {
    case Qt::Key_V:
      focus(main.VectorListBox);
      break;
    case Qt::Key_S:
      focus(main.ScalarListBox);
      break;
    case Qt::Key_G:
      focus(main.GridListBox);
      break;
    case Qt::Key_M:
      if (info_number_max > 0 && !video_mode) focus(main.MagnificationBar);
      break;
    case Qt::Key_X:
      if (vectors) focus(v.grid_x_mode ? main.XGridStepBar : main.XStepBar);
      if (view == ScalarViewType::KEpsilon) focus(main.XGridStepBar);
      break;
    case Qt::Key_Y:
      if (vectors) focus(v.grid_y_mode ? main.YGridStepBar : main.YStepBar);
      break;
    case Qt::Key_L:
      if (vectors) focus(main.VectorLengthBar);
      if (view == ScalarViewType::KEpsilon) focus(main.VectorLengthBar);
      if (view == ScalarViewType::Row || view == ScalarViewType::Column ||
          (view == ScalarViewType::Detail && !v.Auto_Scale))
        focus(main.VectorLengthBar);
      break;
    case Qt::Key_N:
      if (view == ScalarViewType::Contour || v.Cntr_Overlap) focus(main.ScalarLineNumberBar);
      break;
    case Qt::Key_B:
      if (view == ScalarViewType::Fill || v.Cntr_Overlap) focus(main.SBDividedNumberBar);
      break;
    case Qt::Key_P:
      if (view == ScalarViewType::Column || (view == ScalarViewType::Detail && v.Detail_Axis))
        focus(main.XPosBar);
      if (view == ScalarViewType::Row || (view == ScalarViewType::Detail && !v.Detail_Axis))
        focus(main.YPosBar);
      break;
    default:
      break;
  }
}

bool isFocusLetter(int key) {
  switch (key) {
    case Qt::Key_V:
    case Qt::Key_S:
    case Qt::Key_G:
    case Qt::Key_M:
    case Qt::Key_P:
    case Qt::Key_X:
    case Qt::Key_Y:
    case Qt::Key_L:
    case Qt::Key_N:
    case Qt::Key_B:
      return true;
    default:
      return false;
  }
}

// Whether one of the main window's own controls (a list box, a slider, a button) has the
// keyboard focus and so takes the keys. A plot window holds no such control: with the focus on
// it, as after a click on its picture, keyboard area selection goes on answering.
bool mainControlHasFocus(TNami_Main_Form &main) {
  QWidget *focused = main.focusWidget();
  if (focused == nullptr || focused == &main) return false;
  for (QWidget *w = focused; w; w = w->parentWidget())
    if (qobject_cast<QMdiSubWindow *>(w)) return false;
  return true;
}

}  // namespace

void TNami_Sub_Form::FormKeyDown(int &key, Qt::KeyboardModifiers shift) {
  if (!Nami_Main_Form) return;
  TNami_Main_Form &main = *Nami_Main_Form;
  if (current_active_window >= 0 && current_active_window <= kViewInfoCount)
    applyFocusShortcuts(main, key);
  if (isFocusLetter(key)) {
    kb_select = false;
    if (main.KBMode_Edit) {
      QPalette palette = main.KBMode_Edit->palette();
      palette.setColor(QPalette::Text, QColor(128, 128, 128));
      main.KBMode_Edit->setPalette(palette);
    }
  }
  if (kb_select && !mainControlHasFocus(main)) emit areaSelectKey(key, shift);
}
