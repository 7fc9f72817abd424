#pragma once
// A main window with a 5 × 5 square grid loaded (x = i − 1, y = j − 1), one vector file and two
// scalar files beside it, and helpers to open, find and drive plot windows.
#include <QAction>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QtTest>

#include "data/readers.h"
#include "data/tables.h"
#include "data/viewinfo.h"
#include "main/mainform.h"
#include "main/viewstate.h"
#include "platform/messages.h"
#include "view/subform.h"

namespace fixture {

inline QString path(const char *name) {
  return QStringLiteral(NAMI_TEST_DIR "/fixtures/") + QString::fromLatin1(name);
}

inline void flushDeletes() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

// Closes every window and forgets the project, then loads the square grid with the
// project's file names set as a loaded project has them.
inline void loadSquareProject(const char *grid = "square.grd") {
  CloseAllPlotWindows();
  flushDeletes();
  ResetProject();
  ClearData();
  Grid_File_Name = path(grid);
  grid_count = 1;
  Vector_File_Name[1] = path("square.v");
  Vector_File_Number = 1;
  Scalar_File_Name[1] = path("square.p");
  Scalar_File_Name[2] = path("square.k");
  Scalar_File_Number = 2;
  closed_grid_show = false;
  ReadGridFile(Grid_File_Name);
}

inline TNami_Sub_Form *formOf(QMdiSubWindow *window) {
  return window ? qobject_cast<TNami_Sub_Form *>(window->widget()) : nullptr;
}

// Makes a window the active one through the frame, as a click on it would.
inline void activate(TNami_Sub_Form *form) {
  Nami_Main_Form->MdiArea->setActiveSubWindow(form->subWindow());
  QCoreApplication::processEvents();
}

inline ViewInfo &activeEntry() { return ViewInfoTable[current_active_window]; }

// Some pixel that the last redraw left white, painted in a colour no plot uses, so that a
// later look tells whether the picture was drawn again.
inline QPoint stampPicture(TNami_Sub_Form *form) {
  QImage &picture = form->Image1->picture();
  const QPoint p(1, 1);
  picture.setPixel(p, qRgb(1, 2, 3));
  return p;
}

inline bool stampStillThere(TNami_Sub_Form *form, QPoint p) {
  const QImage &picture = form->Image1->picture();
  return picture.valid(p) && picture.pixel(p) == qRgb(1, 2, 3);
}

}  // namespace fixture
