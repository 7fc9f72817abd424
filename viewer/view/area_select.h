#pragma once
// Area selection and the shown range of the active plot window, apart from the window: the
// range chosen by two corners, the previous range, the whole grid, the magnification presets
// and the keyboard's cursor steps. Every range change writes both the working copy
// (cur_x_start..cur_y_end) and the active window's entry (x_start..y_end); the caller redraws.
#include <Qt>

// The second corner at the cursor node finishes the selection when it differs from the anchor
// in both indexes: the entry's range becomes its previous range, the rectangle between anchor
// and cursor node becomes the shown range, and the selection ends. Returns false (nothing
// changed, the selection stays open) for a corner in the anchor's row or column.
bool ApplyAreaSelection();

// The shown range and the previous range change places.
void SwapPreviousRange();

// The whole grid becomes the shown range; the previous range stays.
void ShowWholeGrid();

// The magnification presets of the pop-up menu. Returns false for any other percentage.
bool IsRatioPreset(int percent);

// Keyboard steps of the cursor node. Directions are the digits of the numeric keypad.
enum class StepDirection { None = 0, Down = 2, Left = 4, Right = 6, Up = 8 };

// The direction of a key in keyboard area selection: the arrow keys and the keypad digits
// 2, 4, 6, 8; None for any other key.
StepDirection KeyStepDirection(int key, Qt::KeyboardModifiers shift);

// One step is 1 node; 5 with exactly Ctrl held, 10 with exactly Shift and Ctrl.
int CursorStepSize(Qt::KeyboardModifiers shift);

// Moves the cursor node by `step` nodes; a step that would leave the shown range is not
// taken at all. Returns whether the cursor node moved.
bool StepCursorNode(StepDirection direction, int step);

// The modifiers of a key as the selection compares them: the keypad flag is left out, since
// it tells where the key is, not what is held.
Qt::KeyboardModifiers HeldModifiers(Qt::KeyboardModifiers shift);
