#pragma once
// The plot writers of the GRA export. Each writes one plot kind of the active window (its
// ViewInfo entry, the working range cur_x_start..cur_y_end and the data of data_slot) to an
// open GRA stream with the values of the running export. The nodes, levels, cells and lines
// come from the geometry walker the screen routine of that kind draws from (plot/*_geometry.h,
// ContourCells); a writer only maps them onto the page. They differ from the screen where paper
// wants it: line widths in 0.01 mm, black grid lines, fixed arrow heads, a grey ramp from
// white to black, and the outline written last.
//
// A zero divisor (no extent, all vectors zero, a scale of 0 or a constant line) ends the
// export with ArithmeticError carrying a readable reason; nothing is ever converted to an
// integer from an infinite or undefined value.
#include "view/gra_file.h"

struct ViewInfo;

// The writers, as an export names its layers.
enum class GraLayer { Grid, Outline, Vectors, Contours, Fill, KEpsilon, Row, Column, Detail };

// What a layer adds below the plot, as the factor the page box's height grows by while the
// layer is written: the colour bar of the fill and of coloured contour lines, the scale of the
// Detail chart; 0 where it adds nothing. The export lays the page box out with the factors of
// all its layers; each writer grows the height by its own as it writes (GraGrowBelow).
double GraLayerGrowth(GraLayer layer, const ViewInfo &view);
void GraGrowBelow(GraValues &values, GraLayer layer, const ViewInfo &view);

// Header (the first five lines) and trailer (the last two lines) of every file.
void GraHeader(GraStream &gra);
void GraTrailer(GraStream &gra);

// Grid lines of the shown range, black and thin. Segments across coincident grid lines are
// left out whether or not the closed grid is shown on the screen.
void GraGrid(GraStream &gra, GraValues &values);
// The outline of the shown range along its boundary grid lines, thick and black.
void GraOutline(GraStream &gra, GraValues &values);

// Arrows of the vector data, thinned like the screen's arrows, black.
void GraVectors(GraStream &gra, GraValues &values, const ViewInfo &view);

// Contour lines of the scalar data: black, or, when the window draws in colour, with the
// colour bar, the lines in the colour of its last cell.
void GraContours(GraStream &gra, GraValues &values, const ViewInfo &view);
// Colour fill with its bar and end values.
void GraFill(GraStream &gra, GraValues &values, const ViewInfo &view);

// Profiles of the scalar data along grid lines.
void GraKEpsilon(GraStream &gra, GraValues &values, const ViewInfo &view);
void GraColumn(GraStream &gra, GraValues &values, const ViewInfo &view);
void GraRow(GraStream &gra, GraValues &values, const ViewInfo &view);
void GraDetail(GraStream &gra, GraValues &values, const ViewInfo &view);

// The scalar range of contour lines and fill: the window's own ends where they have been
// moved, else the data's extremes over the shown range.
struct GraScalarRange {
  double Smin = 0;
  double Smax = 0;
};
GraScalarRange GraContourRange(const ViewInfo &view);
