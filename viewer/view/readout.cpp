#include "view/readout.h"

#include <algorithm>

#include "data/host.h"
#include "data/tables.h"
#include "platform/numbers.h"
#include "plot/frame.h"
#include "view/interaction_state.h"

namespace {

constexpr QRgb kMarkerRed = 0xFFFF0000u;
constexpr int kMarkerWidth = 5;

void setInteractionPen(Canvas &canvas, int width) {
  canvas.setPenColor(kMarkerRed);
  canvas.setPenWidth(width);
  canvas.setPenStyle(PenStyle::Solid);
  canvas.setPenMode(PenMode::NotXor);
}

void moveToNode(Canvas &canvas, int i, int j) {
  const QPoint p = NodePixel(i, j);
  canvas.moveTo(p.x(), p.y());
}

void lineToNode(Canvas &canvas, int i, int j) {
  const QPoint p = NodePixel(i, j);
  canvas.lineTo(p.x(), p.y());
}

// The quarter tests of one cell. The cell's extent comes from the i-neighbour for x and from
// the j-neighbour for y only.
enum class Quarter { None, LowerLeft, UpperRight };

Quarter cellQuarter(int i, int j, double gx, double gy) {
  const double x0 = grid_x[i][j];
  const double x1 = grid_x[i + 1][j];
  const double y0 = grid_y[i][j];
  const double y1 = grid_y[i][j + 1];
  const double xm = x0 + (x1 - x0) * 0.5;
  const double ym = y0 + (y1 - y0) * 0.5;
  if (y0 <= gy && gy < ym && x0 <= gx && gx < xm) return Quarter::LowerLeft;
  if (ym <= gy && gy < y1 && xm <= gx && gx < x1) return Quarter::UpperRight;
  return Quarter::None;
}

}  // namespace

bool IsTableNode(int i, int j) { return i >= 1 && i <= kMaxNodes && j >= 1 && j <= kMaxNodes; }

bool FindNodeAt(double gx, double gy, int &i, int &j) {
  // A range reaching beyond the tables (no window drawn yet) has no cells to search.
  const int iFirst = std::max(cur_x_start, 1);
  const int jFirst = std::max(cur_y_start, 1);
  const int iLast = std::min(cur_x_end, kMaxNodes) - 1;
  const int jLast = std::min(cur_y_end, kMaxNodes) - 1;
  bool hit = false;
  for (int row = jFirst; row <= jLast; ++row) {
    for (int col = iFirst; col <= iLast; ++col) {
      const Quarter quarter = cellQuarter(col, row, gx, gy);
      if (quarter == Quarter::None) continue;
      i = quarter == Quarter::LowerLeft ? col : col + 1;
      j = quarter == Quarter::LowerLeft ? row : row + 1;
      hit = true;
      break;  // a later row may still replace this hit
    }
  }
  return hit;
}

bool FindNodeAtPixel(int x, int y, int &i, int &j) {
  // Without a mapping (scale 0) the division gives no finite point, and no cell matches.
  const double gx = (x - map_offset_x) / map_scale_x;
  const double gy = (map_offset_y - y) / map_scale_y;
  return FindNodeAt(gx, gy, i, j);
}

void DrawNodeDot(Canvas &canvas, int i, int j) {
  if (!IsTableNode(i, j)) return;
  setInteractionPen(canvas, kMarkerWidth);
  moveToNode(canvas, i, j);
  lineToNode(canvas, i, j);
}

void DrawRubberBand(Canvas &canvas, int i1, int j1, int i2, int j2) {
  if (!IsTableNode(i1, j1) || !IsTableNode(i2, j2)) return;
  const int imin = std::min(i1, i2), imax = std::max(i1, i2);
  const int jmin = std::min(j1, j2), jmax = std::max(j1, j2);
  setInteractionPen(canvas, 1);
  moveToNode(canvas, imin, jmin);
  for (int i = imin + 1; i <= imax; ++i) lineToNode(canvas, i, jmin);
  moveToNode(canvas, imin, jmax);
  for (int i = imin + 1; i <= imax; ++i) lineToNode(canvas, i, jmax);
  moveToNode(canvas, imin, jmin);
  for (int j = jmin + 1; j <= jmax; ++j) lineToNode(canvas, imin, j);
  moveToNode(canvas, imax, jmin);
  for (int j = jmin + 1; j <= jmax; ++j) lineToNode(canvas, imax, j);
}

void MarkerStep(Canvas &canvas) {
  if (marker_gone)
    marker_gone = false;
  else
    DrawNodeDot(canvas, marker_i, marker_j);
  DrawNodeDot(canvas, cursor_i, cursor_j);
  marker_i = cursor_i;
  marker_j = cursor_j;
  canvas.setPenMode(PenMode::Copy);
}

void BandStep(Canvas &canvas) {
  DrawRubberBand(canvas, anchor_i, anchor_j, band_i, band_j);
  DrawRubberBand(canvas, anchor_i, anchor_j, cursor_i, cursor_j);
  band_i = cursor_i;
  band_j = cursor_j;
  canvas.setPenMode(PenMode::Copy);
}

QStringList CursorInfoTexts() {
  const int i = cursor_i;
  const int j = cursor_j;
  const int slot = std::clamp(data_slot, 0, kDataSlotCount);
  return {QStringLiteral(" i=") + QString::number(i - 1),
          QStringLiteral(" j= ") + QString::number(j - 1),
          QStringLiteral("grid_x=") + pas::Format7(grid_x[i][j]),
          QStringLiteral("grid_y=") + pas::Format7(grid_y[i][j]),
          QStringLiteral("Vx=") + pas::Format7(VectorData[slot].Vx[i][j]),
          QStringLiteral("Vy=") + pas::Format7(VectorData[slot].Vy[i][j]),
          QStringLiteral("S=") + pas::Format7(ScalarData[slot].S[i][j])};
}

void ShowCursorInfo() {
  if (!IsTableNode(cursor_i, cursor_j)) return;
  const QStringList texts = CursorInfoTexts();
  for (int edit = 1; edit <= texts.size(); ++edit) Host().setStatusText(edit, texts[edit - 1]);
}
