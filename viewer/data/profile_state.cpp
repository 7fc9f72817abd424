/*
 * Storage for the last Detail chart's vertical extent, zero at start.
 */
#include "data/profile_state.h"

double axis_max = 0;
double axis_min = 0;
