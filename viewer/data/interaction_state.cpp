/*
 * One shared interaction state, starting at node 0, 0 with nothing selected.
 */
#include "data/interaction_state.h"

int cursor_i = 0;
int cursor_j = 0;
int anchor_i = 0;
int anchor_j = 0;
int band_i = 0;
int band_j = 0;
int marker_i = 0;
int marker_j = 0;
bool selecting = false;
bool marker_gone = false;
bool kb_select = false;
