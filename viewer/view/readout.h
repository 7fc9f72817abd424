#pragma once
// The cursor readout of the active plot window: the grid node under the mouse, the red marker
// dot on it, the rubber band of an area being selected, and the seven texts of the main
// window's bottom bar. Marker and band are drawn straight onto the picture with not-xor pens,
// so that drawing them a second time gives the picture back and a mouse move never needs a
// redraw. Everything works on the interaction state (data/interaction_state.h) and the
// mapping of the active window.
#include <QString>
#include <QStringList>

#include "platform/canvas.h"

// Finds the cell of the shown range that contains the grid point (gx, gy): cell (i, j) is the
// quadrilateral of the nodes (i, j), (i+1, j), (i+1, j+1) and (i, j+1), of any orientation or
// shape. A point on a side shared by two cells belongs to exactly one of them; where folded
// cells overlap, the highest row wins, and within a row the lowest i. A cell of zero area
// contains nothing. Returns false (i, j untouched) when no cell contains the point.
bool FindCellAt(double gx, double gy, int &i, int &j);

// Finds the node under the grid point (gx, gy): the corner of the cell that contains it
// (FindCellAt) nearest to the point; where two corners are equally near, the one of the higher
// index. On a rectilinear cell this is node (i, j) in its lower-left quarter and node
// (i + 1, j + 1) in its upper-right one, the midlines belonging to the upper and right
// quarters. Returns false (i, j untouched) when no cell contains the point.
bool FindNodeAt(double gx, double gy, int &i, int &j);

// The same for a pixel of the picture, through the inverse of the mapping.
bool FindNodeAtPixel(int x, int y, int &i, int &j);

// True for a node of the tables (positions 1..150 in both directions). The interaction state
// starts at node (0, 0), which is no node: nothing is marked or read out there.
bool IsTableNode(int i, int j);

// A round red dot, 5 pixels across, on node (i, j), drawn in not-xor mode: drawing it again
// removes it. Nothing for a position outside the tables.
void DrawNodeDot(Canvas &canvas, int i, int j);

// The rubber band between nodes (i1, j1) and (i2, j2): the four grid lines that bound the
// index rectangle, one pixel wide, red, not-xor.
void DrawRubberBand(Canvas &canvas, int i1, int j1, int i2, int j2);

// The marker follows the cursor node: the old dot is removed (unless the picture was redrawn
// since it was drawn, marker_gone) and a new one drawn at the cursor node.
void MarkerStep(Canvas &canvas);

// The band follows the cursor node: the band to the old second corner is removed and the band
// to the cursor node drawn.
void BandStep(Canvas &canvas);

// The readout texts of node (i, j), Edit1..Edit7 in order.
QStringList NodeInfoTexts(int i, int j);

// The readout texts of the cursor node.
QStringList CursorInfoTexts();

// Whether the active window shows a profile view (row, column, Detail), whose picture has no
// grid nodes under the mouse.
bool ActiveViewIsProfile();

// The readout texts that a mouse at pixel (x, y) of the active window's picture would show,
// or an empty list where no node answers there.
QStringList PixelInfoTexts(int x, int y);

// Writes the readout into the main window's bottom bar (Edit1..Edit7).
void ShowCursorInfo();
