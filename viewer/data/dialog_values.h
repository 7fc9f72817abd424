#pragma once
// The values the display settings dialogs edit before they store them into the active
// window's view entry. They live for the whole run, like the dialogs that use them.

// The scalar bounds dialog.
extern double data_max;  // ArrayMax / ArrayMin of the window's scalar data over the shown
extern double data_min;  // range, taken when the dialog is shown
extern double new_max;   // the bounds being edited
extern double new_min;

// The arrow head dialog: the head width and span being edited.
extern double new_width;
extern double new_span;
