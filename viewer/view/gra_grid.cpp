// Header and trailer of the GRA file, the grid lines and the outline of the shown range.
#include "data/host.h"
#include "data/tables.h"
#include "plot/grid_geometry.h"
#include "view/gra_writers.h"

void GraHeader(GraStream &gra) {
  gra.line("%Ngraph GRAF");
  gra.line("%Creator: NAMI ver 1.1beta4");
  gra.line("I,5,0,0,21000,29700,10000");
  gra.line("V,5,0,0,21000,29700,1");
  gra.line("%Graphics Begin");
  gra.flush();
}

void GraTrailer(GraStream &gra) {
  gra.line("%Graphics End");
  gra.line("E,0");
  gra.flush();
}

namespace {

// A path of the grid or the outline written as M and T commands through the node points.
struct GraGridPath {
  GraStream &gra;
  const GraValues &values;
  Progress *progress;
  void moveTo(int i, int j) { gra.moveTo(GraNodePoint(values, i, j)); }
  void lineTo(int i, int j) { gra.lineTo(GraNodePoint(values, i, j)); }
  void lineDone() {
    if (progress) progress->step();
  }
};

}  // namespace

void GraGrid(GraStream &gra, GraValues &values) {
  gra.attributes(GraWidth::Thin);
  gra.colour(0, 0, 0);
  Progress progress(GridLineCount());
  // Strips between coincident lines are stepped over, not drawn, whatever the screen shows.
  WalkGridLines(false, GraGridPath{gra, values, &progress});
  gra.flush();
}

void GraOutline(GraStream &gra, GraValues &values) {
  gra.attributes(GraWidth::Thick);
  gra.colour(0, 0, 0);
  WalkAreaOutline(GraGridPath{gra, values, nullptr});
  gra.flush();
}
