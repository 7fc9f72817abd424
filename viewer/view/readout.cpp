#include "view/readout.h"

#include <algorithm>
#include <utility>

#include "data/host.h"
#include "data/interaction_state.h"
#include "data/tables.h"
#include "platform/numbers.h"
#include "plot/frame.h"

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

// A point of the grid plane.
struct PlanePoint {
  double x;
  double y;
};

PlanePoint nodePoint(int i, int j) { return {grid_x[i][j], grid_y[i][j]}; }

// Whether the side from a to b crosses the ray from p towards growing x. With its ends in
// order of y, a side counts for the points with a.y <= p.y < b.y, so that a point at a corner
// is counted once; a side along x never counts. The ends are put in that order before anything
// is computed, so that the two cells sharing a side decide exactly alike for every point, even
// across the seam of a closed grid, where the side's nodes are two different nodes at the same
// places: the cells of the range leave neither gaps nor double cover along their sides.
bool sideCrossesRay(PlanePoint a, PlanePoint b, PlanePoint p) {
  if (b.y < a.y) std::swap(a, b);
  if ((a.y > p.y) == (b.y > p.y)) return false;
  const double crossing = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
  return p.x < crossing;
}

// Whether cell (i, j), the quadrilateral of nodes (i, j), (i+1, j), (i+1, j+1), (i, j+1),
// contains p, by the parity of the crossings of its four sides. Any orientation, skewed and
// non-convex cells alike; a cell of zero area contains nothing. A point on a side shared by
// two cells belongs to the one that lies on the side of growing x (or, for a side along x,
// of growing y); a point on the outer right or top boundary of the range to none.
bool cellContains(int i, int j, PlanePoint p) {
  const PlanePoint corners[4] = {nodePoint(i, j), nodePoint(i + 1, j), nodePoint(i + 1, j + 1),
                                 nodePoint(i, j + 1)};
  // Most cells lie wholly above or below the point: none of their sides can cross.
  int above = 0;
  for (const PlanePoint &c : corners) above += c.y > p.y ? 1 : 0;
  if (above == 0 || above == 4) return false;
  bool inside = false;
  for (int k = 0; k < 4; ++k)
    if (sideCrossesRay(corners[k], corners[(k + 1) % 4], p)) inside = !inside;
  return inside;
}

// Whether p lies strictly nearer to a than to b: on a's side of the line halfway between
// them. The halfway point is taken as a + (b - a) * 0.5, so that on a rectilinear cell the
// test is the plain comparison of p with the cell's midlines.
bool strictlyNearer(PlanePoint a, PlanePoint b, PlanePoint p) {
  const double mx = a.x + (b.x - a.x) * 0.5;
  const double my = a.y + (b.y - a.y) * 0.5;
  return (p.x - mx) * (b.x - a.x) + (p.y - my) * (b.y - a.y) < 0;
}

// The corner of cell (i, j) nearest to p. Where two corners are equally near, the later in
// the order (i, j), (i+1, j), (i, j+1), (i+1, j+1) is taken: on a cell's midlines the node
// of the higher index answers.
void nearestCorner(int i, int j, PlanePoint p, int &nodeI, int &nodeJ) {
  const int offsets[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  int best = 0;
  for (int k = 1; k < 4; ++k) {
    const PlanePoint current = nodePoint(i + offsets[best][0], j + offsets[best][1]);
    const PlanePoint candidate = nodePoint(i + offsets[k][0], j + offsets[k][1]);
    if (!strictlyNearer(current, candidate, p)) best = k;
  }
  nodeI = i + offsets[best][0];
  nodeJ = j + offsets[best][1];
}

}  // namespace

bool IsTableNode(int i, int j) { return i >= 1 && i <= kMaxNodes && j >= 1 && j <= kMaxNodes; }

bool FindCellAt(double gx, double gy, int &i, int &j) {
  // A range reaching beyond the tables (no window drawn yet) has no cells to search.
  const int iFirst = std::max(cur_x_start, 1);
  const int jFirst = std::max(cur_y_start, 1);
  const int iLast = std::min(cur_x_end, kMaxNodes) - 1;
  const int jLast = std::min(cur_y_end, kMaxNodes) - 1;
  const PlanePoint p{gx, gy};
  // Where folded cells overlap, the highest row wins, and within a row the lowest i.
  for (int row = jLast; row >= jFirst; --row)
    for (int col = iFirst; col <= iLast; ++col)
      if (cellContains(col, row, p)) {
        i = col;
        j = row;
        return true;
      }
  return false;
}

bool FindNodeAt(double gx, double gy, int &i, int &j) {
  int cellI = 0, cellJ = 0;
  if (!FindCellAt(gx, gy, cellI, cellJ)) return false;
  nearestCorner(cellI, cellJ, PlanePoint{gx, gy}, i, j);
  return true;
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

QStringList NodeInfoTexts(int i, int j) {
  const int slot = std::clamp(data_slot, 0, kDataSlotCount);
  return {QStringLiteral(" i=") + QString::number(i - 1),
          QStringLiteral(" j= ") + QString::number(j - 1),
          QStringLiteral("grid_x=") + numbers::Format7(grid_x[i][j]),
          QStringLiteral("grid_y=") + numbers::Format7(grid_y[i][j]),
          QStringLiteral("Vx=") + numbers::Format7(VectorData[slot].Vx[i][j]),
          QStringLiteral("Vy=") + numbers::Format7(VectorData[slot].Vy[i][j]),
          QStringLiteral("S=") + numbers::Format7(ScalarData[slot].S[i][j])};
}

QStringList CursorInfoTexts() { return NodeInfoTexts(cursor_i, cursor_j); }

bool ActiveViewIsProfile() {
  const ScalarViewType view = ViewInfoTable[size_t(current_active_window)].ScalarViewType;
  return view == ScalarViewType::Row || view == ScalarViewType::Column ||
         view == ScalarViewType::Detail;
}

QStringList PixelInfoTexts(int x, int y) {
  int i = 0, j = 0;
  if (!FindNodeAtPixel(x, y, i, j)) return {};
  return NodeInfoTexts(i, j);
}

void ShowCursorInfo() {
  if (!IsTableNode(cursor_i, cursor_j)) return;
  const QStringList texts = CursorInfoTexts();
  for (int edit = 1; edit <= texts.size(); ++edit) Host().setStatusText(edit, texts[edit - 1]);
}
