#pragma once
// The interaction state of the plot windows: the cursor node, the area being selected, the
// marker dot and the keyboard selection mode. It exists once for the whole program and
// always describes the active plot window; it is not saved per window.

extern int cursor_i;  // the cursor node
extern int cursor_j;
extern int anchor_i;  // first corner of the range being selected
extern int anchor_j;
extern int band_i;  // second corner of the rubber band as now drawn
extern int band_j;
extern int marker_i;  // node at which the marker dot is now drawn
extern int marker_j;
extern bool selecting;    // an area selection is in progress
extern bool marker_gone;  // no marker dot on the screen: the next update draws without erasing
extern bool kb_select;    // keyboard area selection mode is on
