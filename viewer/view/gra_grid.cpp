// Header and trailer of the GRA file, the grid lines and the outline of the shown range.
#include "data/tables.h"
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

void GraGrid(GraStream &gra, GraValues &values) {
  gra.attributes(GraWidth::Thin);
  gra.colour(0, 0, 0);
  GraProgress progress((cur_x_end - cur_x_start) + (cur_y_end - cur_y_start) + 1, 1);

  // Lines of constant j; a strip whose i lines coincide is stepped over, not drawn.
  gra.moveTo(GraNodePoint(values, cur_x_start, cur_y_start));
  for (int j = cur_y_start; j <= cur_y_end; ++j) {
    for (int i = cur_x_start + 1; i <= cur_x_end; ++i) {
      const GraPoint p = GraNodePoint(values, i, j);
      if (grid_i_closed[i - 1])
        gra.moveTo(p);
      else
        gra.lineTo(p);
    }
    if (j < cur_y_end) gra.moveTo(GraNodePoint(values, cur_x_start, j + 1));
    progress.stepIt();
  }

  // Lines of constant i.
  gra.moveTo(GraNodePoint(values, cur_x_start, cur_y_start));
  for (int i = cur_x_start; i <= cur_x_end; ++i) {
    for (int j = cur_y_start + 1; j <= cur_y_end; ++j) {
      const GraPoint p = GraNodePoint(values, i, j);
      if (grid_j_closed[j - 1])
        gra.moveTo(p);
      else
        gra.lineTo(p);
    }
    if (i < cur_x_end) gra.moveTo(GraNodePoint(values, i + 1, cur_y_start));
    progress.stepIt();
  }
  gra.flush();
}

void GraOutline(GraStream &gra, GraValues &values) {
  gra.attributes(GraWidth::Thick);
  gra.colour(0, 0, 0);
  // A closed grid shown whole has its first and last i line on the cut through the flow,
  // which is no boundary.
  const bool skipIEnds =
      closed_grid_show && cur_x_start == file_i_first + 1 && cur_x_end == file_i_last + 1;

  gra.moveTo(GraNodePoint(values, cur_x_start, cur_y_start));
  for (int i = cur_x_start + 1; i <= cur_x_end; ++i)
    gra.lineTo(GraNodePoint(values, i, cur_y_start));
  if (!skipIEnds) {
    gra.moveTo(GraNodePoint(values, cur_x_end, cur_y_start));
    for (int j = cur_y_start + 1; j <= cur_y_end; ++j)
      gra.lineTo(GraNodePoint(values, cur_x_end, j));
  }
  gra.moveTo(GraNodePoint(values, cur_x_start, cur_y_end));
  for (int i = cur_x_start + 1; i <= cur_x_end; ++i) gra.lineTo(GraNodePoint(values, i, cur_y_end));
  if (!skipIEnds) {
    gra.moveTo(GraNodePoint(values, cur_x_start, cur_y_start));
    for (int j = cur_y_start + 1; j <= cur_y_end; ++j)
      gra.lineTo(GraNodePoint(values, cur_x_start, j));
  }
  gra.flush();
}
