/*
 * Keeps the shown node range of the active plot window and moves the cursor node that marks a
 * selection's corner. Key presses are turned into a direction and a step size, StepCursorNode
 * moves the cursor within the shown range, and ApplyAreaSelection makes the rectangle from anchor
 * to cursor the new range. Range changes pass through setShownRange, which keeps the cur_
 * variables and the window's table entry equal.
 */
#include "view/area_select.h"

#include <algorithm>

#include "data/interaction_state.h"
#include "data/tables.h"

namespace {

// Looked up afresh on each call, so the functions here act on whichever window is active then;
// current_active_window must be a valid index into the table.
ViewInfo &activeEntry() { return ViewInfoTable[current_active_window]; }

void setShownRange(int xStart, int yStart, int xEnd, int yEnd) {
  cur_x_start = xStart;
  cur_y_start = yStart;
  cur_x_end = xEnd;
  cur_y_end = yEnd;
  ViewInfo &entry = activeEntry();
  entry.x_start = xStart;
  entry.y_start = yStart;
  entry.x_end = xEnd;
  entry.y_end = yEnd;
}

}  // namespace

bool ApplyAreaSelection() {
  if (anchor_i == cursor_i || anchor_j == cursor_j) return false;
  ViewInfo &entry = activeEntry();
  // The old range has to be saved first, because setShownRange overwrites these fields.
  entry.pre_x_start = entry.x_start;
  entry.pre_y_start = entry.y_start;
  entry.pre_x_end = entry.x_end;
  entry.pre_y_end = entry.y_end;
  // The corners may be chosen in any order: anchor (8, 3) and cursor (2, 9) give the range 2 to 8
  // by 3 to 9.
  setShownRange(std::min(anchor_i, cursor_i), std::min(anchor_j, cursor_j),
                std::max(anchor_i, cursor_i), std::max(anchor_j, cursor_j));
  selecting = false;
  return true;
}

void SwapPreviousRange() {
  ViewInfo &entry = activeEntry();
  // Held in locals because setShownRange replaces the entry's range before it can be stored as the
  // previous one. Calling the function twice brings back the first state.
  const int xStart = entry.x_start, yStart = entry.y_start;
  const int xEnd = entry.x_end, yEnd = entry.y_end;
  setShownRange(entry.pre_x_start, entry.pre_y_start, entry.pre_x_end, entry.pre_y_end);
  entry.pre_x_start = xStart;
  entry.pre_y_start = yStart;
  entry.pre_x_end = xEnd;
  entry.pre_y_end = yEnd;
}

void ShowWholeGrid() {
  // Shown ranges count one higher than the file's indexes: 0 to 49 in the file becomes 1 to 50
  // here.
  setShownRange(file_i_first + 1, file_j_first + 1, file_i_last + 1, file_j_last + 1);
}

bool IsRatioPreset(int percent) {
  switch (percent) {
    case 100:
    case 150:
    case 200:
    case 300:
    case 500:
    case 800:
      return true;
    default:
      return false;
  }
}

Qt::KeyboardModifiers HeldModifiers(Qt::KeyboardModifiers shift) {
  return shift & ~Qt::KeyboardModifiers(Qt::KeypadModifier);
}

StepDirection KeyStepDirection(int key, Qt::KeyboardModifiers shift) {
  // Digits give a direction only from the keypad, so a 4 from the main number row gives None; the
  // arrow keys work with or without the flag.
  const bool keypad = shift.testFlag(Qt::KeypadModifier);
  switch (key) {
    case Qt::Key_Left:
      return StepDirection::Left;
    case Qt::Key_Up:
      return StepDirection::Up;
    case Qt::Key_Right:
      return StepDirection::Right;
    case Qt::Key_Down:
      return StepDirection::Down;
    case Qt::Key_4:
      return keypad ? StepDirection::Left : StepDirection::None;
    case Qt::Key_8:
      return keypad ? StepDirection::Up : StepDirection::None;
    case Qt::Key_6:
      return keypad ? StepDirection::Right : StepDirection::None;
    case Qt::Key_2:
      return keypad ? StepDirection::Down : StepDirection::None;
    default:
      return StepDirection::None;
  }
}

int CursorStepSize(Qt::KeyboardModifiers shift) {
  const Qt::KeyboardModifiers held = HeldModifiers(shift);
  // The whole modifier set is compared, so Ctrl with Alt, or Shift alone, falls through to a step
  // of 1.
  if (held == Qt::ControlModifier) return 5;
  if (held == (Qt::ShiftModifier | Qt::ControlModifier)) return 10;
  return 1;
}

bool StepCursorNode(StepDirection direction, int step) {
  switch (direction) {
    case StepDirection::Up:
      // Up raises j. With cursor_j at 8, cur_y_end at 10 and a step of 5, 13 is past the edge and
      // the cursor stays at 8; it is not moved on to 10.
      if (cursor_j + step > cur_y_end) return false;
      cursor_j += step;
      return true;
    case StepDirection::Down:
      if (cursor_j - step < cur_y_start) return false;
      cursor_j -= step;
      return true;
    case StepDirection::Left:
      if (cursor_i - step < cur_x_start) return false;
      cursor_i -= step;
      return true;
    case StepDirection::Right:
      if (cursor_i + step > cur_x_end) return false;
      cursor_i += step;
      return true;
    case StepDirection::None:
      return false;
  }
  return false;
}
