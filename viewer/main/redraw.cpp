/*
 * Draws a plot window's picture from its entry in ViewInfoTable, layer upon layer, in drawActive.
 * That function reads the working globals, so a window that is not the active one is drawn while a
 * DrawingOtherWindow holds its values there. RedrawActive turns an arithmetic error into a warning
 * box and false; the OrThrow functions show the unfinished picture and pass the error on.
 */
#include "main/redraw.h"

#include "data/interaction_state.h"
#include "data/tables.h"
#include "main/viewstate.h"
#include "platform/canvas.h"
#include "platform/errors.h"
#include "platform/messages.h"
#include "plot/contour_plot.h"
#include "plot/fill_plot.h"
#include "plot/frame.h"
#include "plot/grid_plot.h"
#include "plot/profile_plot.h"
#include "plot/vector_plot.h"
#include "view/readout.h"
#include "view/subform.h"

namespace {

// The main plot of the window's kind.
void drawMainPlot(Canvas &canvas, const ViewInfo &entry) {
  switch (entry.FileType) {
    case FileType::Grid:
      DrawGrid(canvas);
      return;
    case FileType::Vector:
      DrawVectors(canvas);
      return;
    case FileType::Scalar:
      switch (entry.ScalarViewType) {
        case ScalarViewType::Contour:
          // With the overlap on, nothing is drawn here: drawActive lays the colour fill first and
          // the contours over it.
          if (!entry.Cntr_Overlap) DrawContours(canvas);
          return;
        case ScalarViewType::KEpsilon:
          DrawAllProfiles(canvas);
          return;
        case ScalarViewType::Row:
          DrawRowProfile(canvas);
          return;
        case ScalarViewType::Column:
          DrawColumnProfile(canvas);
          return;
        case ScalarViewType::Detail:
          DrawDetailProfile(canvas);
          return;
        case ScalarViewType::Fill:
          DrawColourFill(canvas);
          return;
      }
      return;
    case FileType::Freed:
      return;
  }
}

// The whole redraw; an arithmetic error leaves it where it happened. Returns false when the
// window has no entry to draw.
bool drawActive(TNami_Sub_Form &form) {
  const int n = current_active_window;
  // Index 0 passes on purpose: it is the spare entry of a window that owns none.
  if (n < 0 || n > kViewInfoCount) return false;
  QImage &picture = form.Image1->picture();
  Canvas canvas(picture);
  ClearPlot(canvas);
  if (video_mode)
    ComputeVideoFrame(picture);
  else
    ComputeFrame(picture);

  const ViewInfo &entry = ViewInfoTable[n];
  drawMainPlot(canvas, entry);
  if (!(entry.FileType == FileType::Scalar && entry.ScalarViewType == ScalarViewType::Detail))
    DrawAreaOutline(canvas);
  // Both views end with the contours above the fill. The contour view has drawn neither yet, so
  // both follow here; the fill view already has its fill from drawMainPlot and gets the contours
  // alone.
  if (entry.Cntr_Overlap) {
    if (entry.ScalarViewType == ScalarViewType::Contour) {
      DrawColourFill(canvas);
      DrawContours(canvas);
    } else if (entry.ScalarViewType == ScalarViewType::Fill) {
      DrawContours(canvas);
    }
  }
  if ((entry.ScalarViewType == ScalarViewType::Contour ||
       entry.ScalarViewType == ScalarViewType::Fill) &&
      entry.Vector_Overlap) {
    DrawVectors(canvas);
  }
  if (entry.show_grid) DrawGrid(canvas);
  form.Image1->pictureChanged();
  // Reached only when no drawing step threw. It also sets marker_gone, since the emptied picture
  // has no marker.
  DumpState();
  return true;
}

}  // namespace

void RedrawActiveOrThrow() {
  TNami_Sub_Form *form = ActivePlotWindow();
  if (!form) return;
  try {
    drawActive(*form);
  } catch (const ArithmeticError &) {
    form->Image1->pictureChanged();
    throw;
  }
}

namespace {
// Draws the marker and the selection band of the interaction state again on a picture that
// was drawn anew, which has neither.
class InteractionMarksKept {
 public:
  // The marker state must be read before the redraw, because DumpState sets marker_gone during it.
  explicit InteractionMarksKept(TNami_Sub_Form &form) : form_(form), markerShown_(!marker_gone) {}
  // Runs after a failed redraw too, while the error is on its way to the caller. A second
  // exception leaving the destructor would end the program, so an arithmetic error is swallowed
  // here.
  ~InteractionMarksKept() {
    QImage &picture = form_.Image1->picture();
    if (picture.isNull()) return;
    try {
      Canvas canvas(picture);
      if (markerShown_) DrawNodeDot(canvas, marker_i, marker_j);
      if (selecting) DrawRubberBand(canvas, anchor_i, anchor_j, band_i, band_j);
      canvas.setPenMode(PenMode::Copy);
    } catch (const ArithmeticError &) {
    }
    marker_gone = !markerShown_;
    form_.Image1->pictureChanged();
  }
  InteractionMarksKept(const InteractionMarksKept &) = delete;
  InteractionMarksKept &operator=(const InteractionMarksKept &) = delete;

 private:
  TNami_Sub_Form &form_;
  bool markerShown_;
};
}  // namespace

void RedrawPlotWindowOrThrow(TNami_Sub_Form &form) {
  if (&form == ActivePlotWindow()) {
    const InteractionMarksKept marks(form);
    RedrawActiveOrThrow();
    return;
  }
  // Its destructor gives the globals back to the active window, also when the error is thrown on.
  const DrawingOtherWindow drawing(form);
  try {
    drawActive(form);
  } catch (const ArithmeticError &) {
    form.Image1->pictureChanged();
    throw;
  }
}

bool RedrawActive() {
  TNami_Sub_Form *form = ActivePlotWindow();
  if (!form) return false;
  try {
    return drawActive(*form);
  } catch (const ArithmeticError &) {
    form->Image1->pictureChanged();
    warningBox(QString::fromUtf8(kRedrawArithmeticWarning));
    return false;
  }
}
