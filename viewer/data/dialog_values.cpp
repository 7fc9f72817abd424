/*
 * Storage for the values the settings dialogs edit, zero at start.
 */
#include "data/dialog_values.h"

double data_max = 0;
double data_min = 0;
double new_max = 0;
double new_min = 0;

double new_width = 0;
double new_span = 0;
