#pragma once
// A main window with a small rectilinear grid loaded: 5 × 4 nodes at x = 0, 1, 3, 4, 6 and
// y = 0, 2, 3, 5 (cells of different sizes), one vector file (Vx = 10 i + j + 0.5,
// Vy = 0.75 − i − j / 4) and one scalar file (S = i j − 12.25), i and j counted from 0 as in
// the files. Helpers open plot windows and drive the mouse over a window's picture.
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QtTest>

#include "data/host.h"
#include "data/interaction_state.h"
#include "data/readers.h"
#include "data/tables.h"
#include "main/mainform.h"
#include "main/viewstate.h"
#include "plot/frame.h"
#include "view/subform.h"

namespace interact {

// Node coordinates of the fixture grid, by file index.
inline constexpr double kGridX[5] = {0, 1, 3, 4, 6};
inline constexpr double kGridY[4] = {0, 2, 3, 5};

inline QString path(const char *name) {
  return QStringLiteral(NAMI_SOURCE_DIR "/tests/view/interact/") + QString::fromLatin1(name);
}

inline void flushDeletes() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

inline void closePopups() {
  while (QWidget *popup = QApplication::activePopupWidget()) popup->close();
  QCoreApplication::processEvents();
}

// The interaction state as at program start.
inline void resetInteraction() {
  cursor_i = cursor_j = anchor_i = anchor_j = band_i = band_j = marker_i = marker_j = 0;
  selecting = marker_gone = kb_select = false;
}

// Every window closed, the project forgotten, the fixture grid loaded and the project's file
// lists set as a loaded project has them.
inline void loadRectProject() {
  closePopups();
  CloseAllPlotWindows();
  flushDeletes();
  ResetProject();
  ClearData();
  resetInteraction();
  Grid_File_Name = path("rect.grd");
  grid_count = 1;
  Vector_File_Name[1] = path("rect.v");
  Vector_File_Number = 1;
  Scalar_File_Name[1] = path("rect.p");
  Scalar_File_Number = 1;
  closed_grid_show = false;
  ReadGridFile(Grid_File_Name);
  for (int e = 1; e <= 7; ++e) Host().setStatusText(e, QString());
}

inline TNami_Sub_Form *active() { return ActivePlotWindow(); }

inline TNami_Sub_Form *openGrid() {
  OpenGridWindow(Grid_File_Name);
  QCoreApplication::processEvents();
  return active();
}

// The vector window first, so that the vector slot is loaded, then the scalar window, which
// stays the active one. Both read slot 1.
inline TNami_Sub_Form *openScalarAfterVector() {
  OpenVectorWindow(Vector_File_Name[1]);
  OpenScalarWindow(Scalar_File_Name[1]);
  QCoreApplication::processEvents();
  return active();
}

inline void activate(TNami_Sub_Form *form) {
  Nami_Main_Form->MdiArea->setActiveSubWindow(form->subWindow());
  QCoreApplication::processEvents();
}

inline ViewInfo &activeEntry() { return ViewInfoTable[current_active_window]; }

// The picture pixel of a point inside cell (i, j) (positions from 1) at the fractions fx, fy
// of the cell's width and height.
inline QPoint cellPoint(int i, int j, double fx, double fy) {
  const double x = grid_x[i][j] + (grid_x[i + 1][j] - grid_x[i][j]) * fx;
  const double y = grid_y[i][j] + (grid_y[i][j + 1] - grid_y[i][j]) * fy;
  return GridPixel(x, y);
}

inline void moveMouse(TNami_Sub_Form *form, QPoint p) {
  QTest::mouseMove(form->Image1, p);
  QCoreApplication::processEvents();
}

inline void pressMouse(TNami_Sub_Form *form, Qt::MouseButton button, QPoint p) {
  QTest::mousePress(form->Image1, button, {}, p);
  QTest::mouseRelease(form->Image1, button, {}, p);
  closePopups();  // the right button also opens the pop-up menu
}

inline QStringList readout() {
  QStringList texts;
  for (int e = 1; e <= 7; ++e) texts << Host().statusText(e);
  return texts;
}

inline QPoint cursorNode() { return QPoint(cursor_i, cursor_j); }

// Some pixel far from the nodes, painted in a colour no plot uses, so that a later look tells
// whether the picture was drawn again.
inline QPoint stampPicture(TNami_Sub_Form *form) {
  const QPoint p(2, 2);
  form->Image1->picture().setPixel(p, qRgb(1, 2, 3));
  return p;
}

inline bool stampStillThere(TNami_Sub_Form *form, QPoint p) {
  const QImage &picture = form->Image1->picture();
  return picture.valid(p) && picture.pixel(p) == qRgb(1, 2, 3);
}

// The pixels in which two pictures of one size differ.
inline QList<QPoint> changedPixels(const QImage &before, const QImage &after) {
  QList<QPoint> changed;
  for (int y = 0; y < before.height(); ++y)
    for (int x = 0; x < before.width(); ++x)
      if (before.pixel(x, y) != after.pixel(x, y)) changed << QPoint(x, y);
  return changed;
}

// The pixels of a round 5-pixel dot centred on p: the 5 × 5 square without its corners.
inline QList<QPoint> dotPixels(QPoint p) {
  QList<QPoint> pixels;
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx)
      if (dx * dx + dy * dy <= 6) pixels << p + QPoint(dx, dy);
  return pixels;
}

inline QList<QPoint> sorted(QList<QPoint> points) {
  std::sort(points.begin(), points.end(),
            [](QPoint a, QPoint b) { return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x(); });
  return points;
}

}  // namespace interact
