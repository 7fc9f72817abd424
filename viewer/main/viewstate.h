#pragma once
// The per-window view state: opening and closing plot windows, finding the active window's
// entry when windows are switched, the view switches of the plot window's menus and the
// state dump. Every routine here works on the active plot window.
#include <QString>
#include <QStringList>
#include <memory>

#include "data/tables.h"

class TNami_Sub_Form;

// Openers, called from the main window's file lists (double click or Enter).
void OpenGridWindow(const QString &path);
void OpenVectorWindow(const QString &path);
void OpenScalarWindow(const QString &path);

// Closes every plot window, last to first; each frees its entry (Close project).
void CloseAllPlotWindows();

// The active plot window (nullptr when none is open).
TNami_Sub_Form *ActivePlotWindow();
// The plot window being drawn: the active one, or the one a DrawingOtherWindow draws.
TNami_Sub_Form *DrawnPlotWindow();

// For the life of this object the drawing works on a plot window that need not be the active
// one: the working values (entry, data slot, shown range, mapping) are the window's, the
// drawing reads the window's own slider settings, and that window is fitted to its picture.
// Afterwards the working values, the readout texts and the marker state are the active
// window's again. The window is never activated, so the active window keeps its menus,
// sliders and keyboard selection.
class DrawingOtherWindow {
 public:
  explicit DrawingOtherWindow(TNami_Sub_Form &form);
  ~DrawingOtherWindow();
  DrawingOtherWindow(const DrawingOtherWindow &) = delete;
  DrawingOtherWindow &operator=(const DrawingOtherWindow &) = delete;

 private:
  struct Saved;
  std::unique_ptr<Saved> saved_;
};
// Every open plot window, in the frame's order of creation.
QList<TNami_Sub_Form *> PlotWindows();

// The view entry of a plot window: the one it took when it opened (0: none, or given back).
int FindViewEntry(const TNami_Sub_Form *form);
// The caption of a window on `path`: the path, followed by " (n)" for the n-th further window.
QString PlotWindowCaption(const QString &path, int sameNumber);

// Events of a plot window.
void PlotWindowShown(TNami_Sub_Form *form);
void FormActivate(TNami_Sub_Form *form);
void PlotWindowClosing(TNami_Sub_Form *form);

// Writes the active entry into the hidden memos.
void DumpState();
// The lines that DumpState writes into Memo1 for an entry.
QStringList StateDumpLines(int entry);

// ---- view switches of the plot window's "表示" menu --------------------------------------

// One of the six view items: nothing when the window already shows that view.
void SwitchViewType(ScalarViewType type);
// "X,Yの切り替え": Row and Column change places; elsewhere the Detail axis is swapped.
void SwitchProfileAxis();

// The on/off items and what follows each.
enum class ViewFlag {
  GridXMode,      // X_Dot_Mode
  GridYMode,      // Y_Dot_Mode
  Color,          // View_Cntr_Color_Switch
  Broken,         // View_Cntr_Broken_Switch
  BetaGray,       // Beta_Color_Gray_Switch
  CntrOverlap,    // Cntr_Overlap_Switch
  VectorOverlap,  // Vector_Overlap_Switch
  DetailPoint,    // View_Cntr_Point_Switch
  AutoScale,      // View_Cntr_AutoScale_Switch
  YScale,         // View_Cntr_YScale_Switch
  YAxis,          // View_Cntr_YAxis_Switch
  ShowGrid,       // Grid_Overlap_Show
  ClosedGrid,     // Closed_Grid_Show
};
void ToggleViewFlag(ViewFlag flag);

// Other index up (+1) or down (-1) in the profile views, without a full redraw.
void StepOtherIndex(int step);

// Minimum up / maximum down one data value, and back to the data's own bound.
enum class ScalarBound { Min, Max };
void ScalarBoundStep(ScalarBound bound);
void ScalarBoundDefault(ScalarBound bound);

// "全体表示(&W)": the whole range of a vector or scalar window.
void ShowWholeRange();

// "キーボードで範囲選択(&K)" on or off.
void ToggleKeyboardAreaSelect();

// The dialogs that the view menu opens on the active window.
enum class SettingsDialog { ArrowShape, LineWidth, MaxMin, Ratio, FollowMode };
void ShowSettingsDialog(SettingsDialog dialog);
