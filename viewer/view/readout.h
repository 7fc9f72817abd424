#pragma once
// The cursor readout of the active plot window: the grid node under the mouse, the red marker
// dot on it, the rubber band of an area being selected, and the seven texts of the main
// window's bottom bar. Marker and band are drawn straight onto the picture with not-xor pens,
// so that drawing them a second time gives the picture back and a mouse move never needs a
// redraw. Everything works on the interaction state (view/interaction_state.h) and the
// mapping of the active window.
#include <QString>
#include <QStringList>

#include "platform/canvas.h"

// Finds the node under the grid point (gx, gy) among the cells of the shown range. Each cell
// (i, j) answers for its lower-left quarter with node (i, j) and for its upper-right quarter
// with node (i + 1, j + 1); the quarters are halves of the distance to the i-neighbour in x
// and to the j-neighbour in y. Rows are searched j upwards, so that where curved cells overlap
// the highest row wins; within a row the lowest i. Returns false (i, j untouched) on no hit.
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

// The readout texts of the cursor node, Edit1..Edit7 in order.
QStringList CursorInfoTexts();

// Writes the readout into the main window's bottom bar (Edit1..Edit7).
void ShowCursorInfo();
