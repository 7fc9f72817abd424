#pragma once
// The vertical extent of the last Detail chart in data units, kept for the readout of its
// marker and for the GRA export of the chart.
extern double axis_max;
extern double axis_min;
