/*
 * Brings the slider groups and the plot window's menu items into line with the active entry of
 * ViewInfoTable. ControlSetsForActiveEntry picks a set by file type and, for scalar data, by view
 * type; the set shows or hides groups on the main form, then enables and checks items of the
 * active plot window. The sets are layered: a base set runs first and a narrower one corrects it,
 * so later calls win and their order matters. Showing a group also copies the entry's value into
 * its slider and edit.
 */
#include "main/controlsets.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "data/tables.h"
#include "main/mainform.h"
#include "main/viewstate.h"
#include "platform/trackbarex.h"
#include "view/subform.h"

namespace {

// A slider group of the right control bar: its caption (label or button), value edit and
// slider, and the entry field it shows.
enum class Group { LineNumber, Band, XGridStep, YGridStep, XDotStep, YDotStep, Length, XPos, YPos };

// Gives the live table slot, not a copy, so a change made by a slider handler is seen by the next
// read. current_active_window must be a valid index before a set runs.
ViewInfo &entry() { return ViewInfoTable[current_active_window]; }

// Pairs with controls(): a new Group needs a case in both, or showGroup would work with the
// fallback 0 and find no widgets.
int groupValue(Group group) {
  const ViewInfo &info = entry();
  switch (group) {
    case Group::LineNumber:
      return info.line_num;
    case Group::Band:
      return info.SB_divided;
    case Group::XGridStep:
      return info.x_grid_step;
    case Group::YGridStep:
      return info.y_grid_step;
    case Group::XDotStep:
      return info.x_dot_step;
    case Group::YDotStep:
      return info.y_dot_step;
    case Group::Length:
      return info.length;
    case Group::XPos:
      return info.XPos;
    case Group::YPos:
      return info.YPos;
  }
  return 0;
}

struct GroupControls {
  QWidget *caption;
  QLineEdit *edit;
  TTrackBarEx *bar;
};

// The struct only borrows the form's pointers for one call and owns none of them.
GroupControls controls(TNami_Main_Form &form, Group group) {
  switch (group) {
    case Group::LineNumber:
      return {form.ScalarLineNumber, form.LineNumber, form.ScalarLineNumberBar};
    case Group::Band:
      return {form.SBDivided, form.SBDividedNumber, form.SBDividedNumberBar};
    case Group::XGridStep:
      return {form.XGridStep, form.XGridStepNumber, form.XGridStepBar};
    case Group::YGridStep:
      return {form.YGridStep, form.YGridStepNumber, form.YGridStepBar};
    case Group::XDotStep:
      return {form.XStep, form.XStepNumber, form.XStepBar};
    case Group::YDotStep:
      return {form.YStep, form.YStepNumber, form.YStepBar};
    case Group::Length:
      return {form.VectorLength, form.Length, form.VectorLengthBar};
    case Group::XPos:
      return {form.XPosition, form.XPosEdit, form.XPosBar};
    case Group::YPos:
      return {form.YPosition, form.YPosEdit, form.YPosBar};
  }
  return {nullptr, nullptr, nullptr};
}

void setGroupVisible(TNami_Main_Form &form, Group group, bool visible) {
  const GroupControls c = controls(form, group);
  if (!visible) {
    form.hideFrameControls({c.caption, c.edit, c.bar});
    return;
  }
  for (QWidget *widget : {c.caption, static_cast<QWidget *>(c.edit), static_cast<QWidget *>(c.bar)})
    if (widget) widget->setVisible(true);
}

// Showing a group puts the entry's value on its slider and into its edit. The slider's own
// change handler runs as for any change of its position; the edit then shows the value.
void showGroup(TNami_Main_Form &form, Group group) {
  const GroupControls c = controls(form, group);
  // The value is copied before the slider moves, because setValue can run a handler that works on
  // the same entry. The edit is written after the slider, so this number replaces any text the
  // handler left. With a length of 12, the slider is set to 12 and the edit ends as 12.
  const int value = groupValue(group);
  if (c.bar) c.bar->setValue(value);
  if (c.edit) c.edit->setText(QString::number(value));
  setGroupVisible(form, group, true);
}

void hideGroup(TNami_Main_Form &form, Group group) { setGroupVisible(form, group, false); }

// The step groups of the vector arrows: grid step or dot step in each direction.
void showStepGroups(TNami_Main_Form &form) {
  const ViewInfo &info = entry();
  // The two directions are decided separately, and in each one group is hidden before the other is
  // shown, so a pair does not end with both visible. With grid_x_mode true and grid_y_mode false,
  // XGridStep and YDotStep are left.
  if (info.grid_x_mode) {
    hideGroup(form, Group::XDotStep);
    showGroup(form, Group::XGridStep);
  } else {
    hideGroup(form, Group::XGridStep);
    showGroup(form, Group::XDotStep);
  }
  if (info.grid_y_mode) {
    hideGroup(form, Group::YDotStep);
    showGroup(form, Group::YGridStep);
  } else {
    hideGroup(form, Group::YGridStep);
    showGroup(form, Group::YDotStep);
  }
}

void setEnabled(std::initializer_list<QAction *> items, bool enabled) {
  for (QAction *item : items) item->setEnabled(enabled);
}

// The profile items: axis, point, auto-scale, axis display, scale and the two other-index items.
void setProfileItemsEnabled(TNami_Sub_Form &plot, bool enabled) {
  setEnabled({plot.View_Cntr_SwitchAxis, plot.View_Cntr_Point_Switch,
              plot.View_Cntr_AutoScale_Switch, plot.View_Cntr_YAxis_Switch,
              plot.View_Cntr_YScale_Switch, plot.View_Cntr_Neglect_Up, plot.View_Cntr_Neglect_Down},
             enabled);
}

void setDotModeChecks(TNami_Sub_Form &plot) {
  plot.X_Dot_Mode->setChecked(!entry().grid_x_mode);
  plot.Y_Dot_Mode->setChecked(!entry().grid_y_mode);
}

// The min/max default items are enabled while the bound differs from the data's own.
void setBoundDefaultItems(TNami_Sub_Form &plot) {
  plot.View_Cntr_MinDefault->setEnabled(entry().min_changed);
  plot.View_Cntr_MaxDefault->setEnabled(entry().max_changed);
}

// The sets by name. Each shows one part of the picture; only ControlSetsForActiveEntry
// combines them, so that the controls always match the active entry as a whole.

void OverlapControlSet(TNami_Main_Form &form);

void GridControlSet(TNami_Main_Form &form) {
  for (Group group : {Group::LineNumber, Group::Band, Group::XGridStep, Group::YGridStep,
                      Group::XDotStep, Group::YDotStep, Group::Length, Group::XPos})
    hideGroup(form, group);
  if (TNami_Sub_Form *plot = ActivePlotWindow()) {
    plot->VectorMenu->setEnabled(false);
    plot->ScalarMenu->setEnabled(false);
    plot->Grid_Overlap_Show->setEnabled(false);
  }
}

void VectorControlSet(TNami_Main_Form &form) {
  // The step groups are absent from this list because showStepGroups settles both groups of each
  // pair itself.
  for (Group group : {Group::LineNumber, Group::Band, Group::XPos, Group::YPos})
    hideGroup(form, group);
  showGroup(form, Group::Length);
  showStepGroups(form);
  if (TNami_Sub_Form *plot = ActivePlotWindow()) {
    plot->VectorMenu->setEnabled(true);
    plot->ScalarMenu->setEnabled(false);
    plot->Grid_Overlap_Show->setEnabled(true);
    setDotModeChecks(*plot);
  }
}

// Common base of the scalar views, run before the set of the view type. It hides the step groups
// and switches VectorMenu off; KEpsilonControlSet and OverlapControlSet may turn some of these
// back on, which would be lost if this ran after them. The remaining groups are left to the view
// sets.
void ScalarControlSet(TNami_Main_Form &form) {
  for (Group group : {Group::XGridStep, Group::YGridStep, Group::XDotStep, Group::YDotStep})
    hideGroup(form, group);
  if (TNami_Sub_Form *plot = ActivePlotWindow()) {
    plot->ScalarMenu->setEnabled(true);
    plot->VectorMenu->setEnabled(false);
    plot->View_Cntr_Color_Switch->setChecked(entry().Color);
    plot->View_Cntr_Broken_Switch->setChecked(entry().Broken);
  }
}

// LineNumber is this view's own group. Band and Length are hidden first and come back through the
// overlap set at the end when Cntr_Overlap or Vector_Overlap is set.
void ContourControlSet(TNami_Main_Form &form) {
  hideGroup(form, Group::Length);
  showGroup(form, Group::LineNumber);
  for (Group group : {Group::Band, Group::XPos, Group::YPos}) hideGroup(form, group);
  if (TNami_Sub_Form *plot = ActivePlotWindow()) {
    plot->View_Cntr_Switch->setChecked(true);
    setEnabled({plot->View_Cntr_Color_Switch, plot->View_Cntr_Broken_Switch,
                plot->Scalar_Line_Width, plot->Cntr_Overlap_Switch, plot->Vector_Overlap_Switch,
                plot->View_Cntr_MinUp, plot->View_Cntr_MaxDown, plot->Grid_Overlap_Show},
               true);
    plot->Beta_Color_Gray_Switch->setEnabled(false);
    setProfileItemsEnabled(*plot, false);
    setBoundDefaultItems(*plot);
  }
  OverlapControlSet(form);
}

void FillControlSet(TNami_Main_Form &form) {
  hideGroup(form, Group::Length);
  hideGroup(form, Group::LineNumber);
  showGroup(form, Group::Band);
  hideGroup(form, Group::XPos);
  hideGroup(form, Group::YPos);
  if (TNami_Sub_Form *plot = ActivePlotWindow()) {
    plot->View_Cntr_Beta_Switch->setChecked(true);
    setEnabled(
        {plot->Beta_Color_Gray_Switch, plot->Cntr_Overlap_Switch, plot->Vector_Overlap_Switch,
         plot->View_Cntr_MinUp, plot->View_Cntr_MaxDown, plot->Grid_Overlap_Show},
        true);
    // These three items are on in the contour view and off here, while Beta_Color_Gray_Switch goes
    // the other way. Both sets name all four, so switching between the views leaves none in its
    // former state.
    setEnabled(
        {plot->View_Cntr_Color_Switch, plot->View_Cntr_Broken_Switch, plot->Scalar_Line_Width},
        false);
    setProfileItemsEnabled(*plot, false);
    setBoundDefaultItems(*plot);
  }
  OverlapControlSet(form);
}

// Adds the controls of what is drawn over a contour or fill view, and removes them when the
// overlap is off. It has to follow the view's own set, which hides the groups that an overlap
// brings back.
void OverlapControlSet(TNami_Main_Form &form) {
  const ViewInfo &info = entry();
  if (info.Vector_Overlap) {
    showGroup(form, Group::Length);
    showStepGroups(form);
  } else {
    for (Group group :
         {Group::Length, Group::XGridStep, Group::YGridStep, Group::XDotStep, Group::YDotStep})
      hideGroup(form, group);
  }
  // Each view owns one of Band and LineNumber and borrows the other under Cntr_Overlap. In a fill
  // view with Cntr_Overlap set, Band comes from FillControlSet and LineNumber from here, so both
  // are visible.
  if (info.ScalarViewType == ScalarViewType::Contour) {
    if (info.Cntr_Overlap)
      showGroup(form, Group::Band);
    else
      hideGroup(form, Group::Band);
  } else if (info.ScalarViewType == ScalarViewType::Fill) {
    if (info.Cntr_Overlap)
      showGroup(form, Group::LineNumber);
    else
      hideGroup(form, Group::LineNumber);
  }
  if (TNami_Sub_Form *plot = ActivePlotWindow()) {
    plot->VectorMenu->setEnabled(info.Vector_Overlap);
    if (info.Vector_Overlap) setDotModeChecks(*plot);
  }
}

// Base of the KEpsilon, Row, Column and Detail sets. It does not touch XPos, YPos, the profile
// items or Grid_Overlap_Show, so each caller must set those itself; otherwise they would keep the
// state of the view shown before.
void ProfileControlSet(TNami_Main_Form &form) {
  hideGroup(form, Group::LineNumber);
  hideGroup(form, Group::Band);
  showGroup(form, Group::Length);
  if (TNami_Sub_Form *plot = ActivePlotWindow()) {
    setEnabled({plot->View_Cntr_Color_Switch, plot->View_Cntr_Broken_Switch,
                plot->Scalar_Line_Width, plot->Beta_Color_Gray_Switch, plot->Cntr_Overlap_Switch,
                plot->Vector_Overlap_Switch, plot->View_Cntr_MinUp, plot->View_Cntr_MinDefault,
                plot->View_Cntr_MaxDown, plot->View_Cntr_MaxDefault},
               false);
  }
}

void KEpsilonControlSet(TNami_Main_Form &form) {
  ProfileControlSet(form);
  // Must come after ScalarControlSet, which hides this group. It is shown whatever grid_x_mode
  // says, unlike in showStepGroups.
  showGroup(form, Group::XGridStep);
  hideGroup(form, Group::XPos);
  hideGroup(form, Group::YPos);
  if (TNami_Sub_Form *plot = ActivePlotWindow()) {
    plot->View_Cntr_KEpsilon_Switch->setChecked(true);
    plot->Grid_Overlap_Show->setEnabled(true);
    setProfileItemsEnabled(*plot, false);
  }
}

// Row and Column share their menu part: the axis, axis-display and other-index items on.
void lineProfileMenu(TNami_Sub_Form &plot, QAction *viewItem) {
  // The two lists below together name all seven profile items, four on and three off, so nothing
  // remains from a Detail view that had enabled them all.
  viewItem->setChecked(true);
  setEnabled({plot.View_Cntr_SwitchAxis, plot.View_Cntr_YAxis_Switch, plot.View_Cntr_Neglect_Up,
              plot.View_Cntr_Neglect_Down},
             true);
  setEnabled({plot.View_Cntr_Point_Switch, plot.View_Cntr_AutoScale_Switch,
              plot.View_Cntr_YScale_Switch, plot.Grid_Overlap_Show},
             false);
}

void RowControlSet(TNami_Main_Form &form) {
  ProfileControlSet(form);
  hideGroup(form, Group::XPos);
  showGroup(form, Group::YPos);
  if (TNami_Sub_Form *plot = ActivePlotWindow()) lineProfileMenu(*plot, plot->View_Cntr_Row_Switch);
}

void ColumnControlSet(TNami_Main_Form &form) {
  ProfileControlSet(form);
  showGroup(form, Group::XPos);
  hideGroup(form, Group::YPos);
  if (TNami_Sub_Form *plot = ActivePlotWindow())
    lineProfileMenu(*plot, plot->View_Cntr_Column_Switch);
}

void DetailControlSet(TNami_Main_Form &form) {
  ProfileControlSet(form);
  const ViewInfo &info = entry();
  // ProfileControlSet has just shown Length; it is taken away again here, so its slider is offered
  // only while Auto_Scale is off.
  if (info.Auto_Scale)
    hideGroup(form, Group::Length);
  else
    showGroup(form, Group::Length);
  if (info.Detail_Axis) {
    showGroup(form, Group::XPos);
    hideGroup(form, Group::YPos);
  } else {
    hideGroup(form, Group::XPos);
    showGroup(form, Group::YPos);
  }
  if (TNami_Sub_Form *plot = ActivePlotWindow()) {
    plot->View_Cntr_Detail_Switch->setChecked(true);
    setProfileItemsEnabled(*plot, true);
    plot->Grid_Overlap_Show->setEnabled(false);
  }
}

}  // namespace

void ControlSetsForActiveEntry(TNami_Main_Form &form) {
  const ViewInfo &info = entry();
  switch (info.FileType) {
    case FileType::Grid:
      GridControlSet(form);
      break;
    case FileType::Vector:
      VectorControlSet(form);
      break;
    case FileType::Scalar:
      ScalarControlSet(form);
      // A new ScalarViewType needs its own case: without one only the base set would run, leaving
      // Length, Band, LineNumber and the position groups as the previous view had them.
      switch (info.ScalarViewType) {
        case ScalarViewType::Contour:
          ContourControlSet(form);
          OverlapControlSet(form);
          break;
        case ScalarViewType::KEpsilon:
          KEpsilonControlSet(form);
          break;
        case ScalarViewType::Row:
          RowControlSet(form);
          break;
        case ScalarViewType::Column:
          ColumnControlSet(form);
          break;
        case ScalarViewType::Detail:
          DetailControlSet(form);
          break;
        case ScalarViewType::Fill:
          FillControlSet(form);
          OverlapControlSet(form);
          break;
      }
      break;
    // A freed entry changes nothing: sliders and menus keep their last state.
    case FileType::Freed:
      break;
  }
}
