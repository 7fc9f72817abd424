#pragma once
// The one redraw entry of the active plot window, and the redraw of any plot window without
// activating it.

class TNami_Sub_Form;

// The warning shown when an arithmetic error stops a redraw.
inline constexpr char kRedrawArithmeticWarning[] =
    "2度目のエラーなら再起動してください！ファイルが正常に読み込まれていないかもしれません。";

// Redraws the active plot window from its entry: the picture emptied, the frame, the plot of
// the window's kind, the outline of the shown range, the overlays the entry asks for and the
// state dump. An arithmetic error while drawing is caught and reported with the warning above;
// the picture keeps what was drawn up to then. Returns false when the redraw did not finish.
bool RedrawActive();

// The same redraw, letting an arithmetic error pass to the caller (the grid window's opener
// reports it with its own warning).
void RedrawActiveOrThrow();

// Redraws a plot window, active or not, as RedrawActiveOrThrow redraws the active one, with the
// window's own entry, data slot, range, mapping and slider settings; no window is activated.
// Afterwards the working values are the active window's. When the window is the active one,
// its cursor marker and the band of an area selection in progress are drawn again on the new
// picture, so that the keyboard or mouse selection goes on where it was.
void RedrawPlotWindowOrThrow(TNami_Sub_Form &form);
