#pragma once
// The control sets: which slider groups of the main window's right control bar are shown for
// the active window's plot kind, and which items of the active plot window's menus are
// enabled and checked. They read the active entry (current_active_window); the menu part
// works on the active plot window and is skipped when none is open.

class TNami_Main_Form;

// Shows the sets of the active entry's plot kind. This is the one refresh of those controls:
// window activation runs it, and so does every command that changes what they show (opening
// a window, the view switches and toggles), so the controls of a window are the same however
// it came to its state.
void ControlSetsForActiveEntry(TNami_Main_Form &form);
