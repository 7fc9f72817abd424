#pragma once
// The control sets: which slider groups of the main window's right control bar are shown for
// the active window's plot kind, and which items of the active plot window's menus are
// enabled and checked. Each set reads the active entry (current_active_window); the menu part
// works on the active plot window and is skipped when none is open.

class TNami_Main_Form;

void GridControlSet(TNami_Main_Form &form);
void VectorControlSet(TNami_Main_Form &form);
void ScalarControlSet(TNami_Main_Form &form);
void ContourControlSet(TNami_Main_Form &form);
void FillControlSet(TNami_Main_Form &form);
void OverlapControlSet(TNami_Main_Form &form);
void ProfileControlSet(TNami_Main_Form &form);
void KEpsilonControlSet(TNami_Main_Form &form);
void RowControlSet(TNami_Main_Form &form);
void ColumnControlSet(TNami_Main_Form &form);
void DetailControlSet(TNami_Main_Form &form);

// The sets of the active entry's plot kind, as window activation shows them.
void ControlSetsForActiveEntry(TNami_Main_Form &form);
