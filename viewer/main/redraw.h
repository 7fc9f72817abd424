#pragma once
// The one redraw entry of the active plot window.

// Redraws the active plot window from its entry. An arithmetic error while drawing is caught
// and reported as a warning; the picture keeps what was drawn up to then. Returns false
// when the redraw stopped on such an error.
bool RedrawActive();
