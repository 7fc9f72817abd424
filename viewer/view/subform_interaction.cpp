// The plot window's answers to the mouse and the keyboard: the cursor readout with its marker,
// area selection by two clicks or two presses of Enter, the pop-up menu's ranges and
// magnification presets, and keyboard area selection. Everything acts on the active plot
// window; marker and band are drawn onto the picture without redrawing it.
#include <QAction>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include "data/batch_tables.h"
#include "data/host.h"
#include "data/interaction_state.h"
#include "data/tables.h"
#include "main/mainform.h"
#include "main/redraw.h"
#include "main/viewstate.h"
#include "platform/canvas.h"
#include "platform/errors.h"
#include "platform/numbers.h"
#include "view/area_select.h"
#include "view/readout.h"
#include "view/subform.h"

namespace {

// Keyboard scrolling: pixels per Shift+arrow, and per Shift+Alt+arrow.
constexpr int kScrollStep = 100;
constexpr int kWideScrollStep = 200;

// Mouse input and deactivation are ignored during a sequential conversion and in the
// profile views, whose pictures have no grid nodes under the mouse.
bool interactionBlocked() { return sq_running || ActiveViewIsProfile(); }

// Draws on the window's picture and shows the result. A mapping that cannot place a node
// (the last redraw failed and was reported) leaves the picture as it is.
template <typename Drawing>
void drawOnPicture(TNami_Sub_Form &form, Drawing drawing) {
  QImage &picture = form.Image1->picture();
  if (picture.isNull()) return;
  try {
    Canvas canvas(picture);
    drawing(canvas);
  } catch (const ArithmeticError &) {
  }
  form.Image1->pictureChanged();
}

// Watches the sub-window that comes to hold the form, to tell the form when it stops being
// the active window.
class DeactivationWatcher : public QObject {
 public:
  explicit DeactivationWatcher(TNami_Sub_Form *form) : QObject(form), form_(form) {
    form->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (watched == form_ && event->type() == QEvent::ParentChange) watchWindow();
    return false;
  }

 private:
  void watchWindow() {
    QMdiSubWindow *window = form_->subWindow();
    if (!window || window == watched_) return;
    watched_ = window;
    connect(window, &QMdiSubWindow::windowStateChanged, form_,
            [form = form_](Qt::WindowStates oldState, Qt::WindowStates newState) {
              if (oldState.testFlag(Qt::WindowActive) && !newState.testFlag(Qt::WindowActive))
                form->FormDeactivate();
            });
  }

  TNami_Sub_Form *form_;
  QMdiSubWindow *watched_ = nullptr;
};

}  // namespace

void TNami_Sub_Form::connectInteraction() {
  connect(Image1, &TImage::mouseMoved, this, [this](QMouseEvent *event) {
    const QPoint p = event->position().toPoint();
    Image1MouseMove(event->modifiers(), p.x(), p.y());
  });
  connect(Image1, &TImage::mousePressed, this, [this](QMouseEvent *event) {
    const QPoint p = event->position().toPoint();
    Image1MouseDown(event->button(), event->modifiers(), p.x(), p.y());
  });
  connect(this, &TNami_Sub_Form::areaSelectKey, this, &TNami_Sub_Form::KBAreaSelectKey);
  connect(Pre_Area, &QAction::triggered, this, &TNami_Sub_Form::Pre_AreaClick);
  connect(All_Area, &QAction::triggered, this, &TNami_Sub_Form::All_AreaClick);
  connect(Ratio_100, &QAction::triggered, this, &TNami_Sub_Form::Ratio_100Click);
  connect(Ratio_150, &QAction::triggered, this, &TNami_Sub_Form::Ratio_150Click);
  connect(Ratio_200, &QAction::triggered, this, &TNami_Sub_Form::Ratio_200Click);
  connect(Ratio_300, &QAction::triggered, this, &TNami_Sub_Form::Ratio_300Click);
  connect(Ratio_500, &QAction::triggered, this, &TNami_Sub_Form::Ratio_500Click);
  connect(Ratio_800, &QAction::triggered, this, &TNami_Sub_Form::Ratio_800Click);
  new DeactivationWatcher(this);
}

// ---- mouse -------------------------------------------------------------------------------

void TNami_Sub_Form::Image1MouseMove(Qt::KeyboardModifiers, int x, int y) {
  if (interactionBlocked() || ActivePlotWindow() != this) return;
  int i = 0, j = 0;
  const bool hit = FindNodeAtPixel(x, y, i, j);
  if (hit) {
    cursor_i = i;
    cursor_j = j;
  }
  // Before the first hit there is no cursor node to mark or read out.
  if (!IsTableNode(cursor_i, cursor_j)) return;
  drawOnPicture(*this, [&](Canvas &canvas) {
    MarkerStep(canvas);
    if (selecting && hit) BandStep(canvas);
  });
  ShowCursorInfo();
}

void TNami_Sub_Form::Image1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int, int) {
  if (interactionBlocked() || ActivePlotWindow() != this) return;
  if (button == Qt::LeftButton) {
    if (!selecting) {
      // The marker dot stays where it is as the mark of the first corner.
      if (IsTableNode(cursor_i, cursor_j)) {
        anchor_i = band_i = marker_i = cursor_i;
        anchor_j = band_j = marker_j = cursor_j;
        selecting = true;
      }
    } else if (ApplyAreaSelection()) {
      RedrawActive();
    }
  } else if (button == Qt::RightButton) {
    drawOnPicture(*this, [](Canvas &canvas) {
      DrawNodeDot(canvas, cursor_i, cursor_j);
      DrawNodeDot(canvas, anchor_i, anchor_j);
      if (selecting) {
        DrawRubberBand(canvas, anchor_i, anchor_j, cursor_i, cursor_j);
        selecting = false;
      }
      canvas.setPenMode(PenMode::Copy);
    });
  }
  DumpState();
}

void TNami_Sub_Form::FormDeactivate() {
  if (interactionBlocked()) return;
  // Only a dot that is on the picture is removed: after a redraw there is none, and drawing
  // one would leave a stray mark in the picture.
  if (!marker_gone) {
    drawOnPicture(*this, [](Canvas &canvas) {
      DrawNodeDot(canvas, marker_i, marker_j);
      canvas.setPenMode(PenMode::Copy);
    });
    marker_gone = true;
  }
  selecting = false;
}

// ---- pop-up menu -------------------------------------------------------------------------

void TNami_Sub_Form::Pre_AreaClick() {
  SwapPreviousRange();
  RedrawActive();
}

void TNami_Sub_Form::All_AreaClick() {
  ShowWholeGrid();
  RedrawActive();
}

void TNami_Sub_Form::SetRatio(int percent) {
  ViewInfo &entry = ViewInfoTable[current_active_window];
  if (IsRatioPreset(percent)) entry.magni = percent;
  Host().showMagnification(entry.magni);
  if (Nami_Main_Form && Nami_Main_Form->Magnification) {
    // Moving the slider shows its factor in "0.0", as a change of the slider by hand would.
    Nami_Main_Form->MagniNumber->setText(numbers::FormatFixed(entry.magni / 100.0, 1));
    Nami_Main_Form->Magnification->setText(QStringLiteral("拡大率(M)"));
  }
  RedrawActive();
}

void TNami_Sub_Form::Ratio_100Click() { SetRatio(100); }
void TNami_Sub_Form::Ratio_150Click() { SetRatio(150); }
void TNami_Sub_Form::Ratio_200Click() { SetRatio(200); }
void TNami_Sub_Form::Ratio_300Click() { SetRatio(300); }
void TNami_Sub_Form::Ratio_500Click() { SetRatio(500); }
void TNami_Sub_Form::Ratio_800Click() { SetRatio(800); }

// ---- keyboard area selection -------------------------------------------------------------

namespace {

// Shift+arrows scroll the active plot window; the keypad digits do not.
void scrollByKey(TNami_Sub_Form &form, int key, int pixels) {
  QScrollBar *horizontal = form.ScrollBox->horizontalScrollBar();
  QScrollBar *vertical = form.ScrollBox->verticalScrollBar();
  switch (key) {
    case Qt::Key_Left:
      horizontal->setValue(horizontal->value() - pixels);
      break;
    case Qt::Key_Right:
      horizontal->setValue(horizontal->value() + pixels);
      break;
    case Qt::Key_Up:
      vertical->setValue(vertical->value() - pixels);
      break;
    case Qt::Key_Down:
      vertical->setValue(vertical->value() + pixels);
      break;
    default:
      break;
  }
}

void putCursorOnRangeStart() {
  cursor_i = cur_x_start;
  cursor_j = cur_y_start;
}

}  // namespace

void TNami_Sub_Form::KBAreaSelectKey(int key, Qt::KeyboardModifiers shift) {
  TNami_Sub_Form *form = ActivePlotWindow();
  if (!form) return;
  const Qt::KeyboardModifiers held = HeldModifiers(shift);
  const bool scrollShift = held == Qt::ShiftModifier;
  const bool wideScrollShift = held == (Qt::ShiftModifier | Qt::AltModifier);

  const StepDirection direction = KeyStepDirection(key, shift);
  if (direction != StepDirection::None && !ActiveViewIsProfile() && !scrollShift &&
      !wideScrollShift)
    form->KBCursorStep(static_cast<int>(direction), shift);
  if (scrollShift) scrollByKey(*form, key, kScrollStep);
  if (wideScrollShift) scrollByKey(*form, key, kWideScrollStep);

  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    if (selecting) {
      if (ApplyAreaSelection()) {
        RedrawActive();
        putCursorOnRangeStart();
      }
    } else {
      // Nothing is drawn: the next step removes the marker at the anchor as usual.
      anchor_i = band_i = marker_i = cursor_i;
      anchor_j = band_j = marker_j = cursor_j;
      selecting = true;
    }
  } else if (key == Qt::Key_Escape) {
    if (selecting) {
      drawOnPicture(*form, [](Canvas &canvas) {
        DrawRubberBand(canvas, anchor_i, anchor_j, cursor_i, cursor_j);
        canvas.setPenMode(PenMode::Copy);
      });
      selecting = false;
    } else {
      ShowWholeGrid();
      RedrawActive();
      putCursorOnRangeStart();
    }
  }
}

void TNami_Sub_Form::KBCursorStep(int direction, Qt::KeyboardModifiers shift) {
  StepCursorNode(static_cast<StepDirection>(direction), CursorStepSize(shift));
  TNami_Sub_Form *form = ActivePlotWindow();
  if (!form) return;
  drawOnPicture(*form, [](Canvas &canvas) {
    MarkerStep(canvas);
    if (selecting) BandStep(canvas);
  });
  ShowCursorInfo();
}
