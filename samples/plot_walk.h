#pragma once
// Every plot kind of one calculation, redrawn in turn on the program's own main window: the
// walk the side-by-side timing (bench/compare_nami) times and the redraw fingerprint test
// checks. A case is a grid, a vector and a scalar file loaded as a project of one each; the
// walk opens a grid, a vector and a scalar window at the given magnification and hands each
// view, set up on the active window, to the caller (which redraws it) under its key
// "NAME/KIND/MAGNIFICATION".
#include <QByteArray>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QImage>
#include <QString>
#include <functional>
#include <utility>

#include "data/readers.h"
#include "data/tables.h"
#include "main/mainform.h"
#include "main/redraw.h"
#include "main/viewstate.h"
#include "platform/trackbarex.h"
#include "view/subform.h"

namespace plot_walk {

struct Case {
  QString name, grid, vector, scalar;
};

inline void flushEvents() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

// Loads the case as a project of one grid, one vector and one scalar file.
inline void loadCase(const Case &c) {
  CloseAllPlotWindows();
  flushEvents();
  ResetProject();
  ClearData();
  Grid_File_Name = c.grid;
  grid_count = 1;
  Vector_File_Name[1] = c.vector;
  Vector_File_Number = 1;
  Scalar_File_Name[1] = c.scalar;
  Scalar_File_Number = 1;
  closed_grid_show = false;
  video_mode = false;
  sequential_mode = false;
  ReadGridFile(Grid_File_Name);
}

inline ViewInfo &activeEntry() { return ViewInfoTable[current_active_window]; }

inline void setMagnification(int percent) {
  Nami_Main_Form->MagnificationBar->setValue(percent);
  activeEntry().magni = percent;
}

// A fingerprint of a picture's pixels (SHA-1 of its rows, in hex): two pictures with the same
// fingerprint are pixel for pixel alike.
inline QByteArray pictureFingerprint(const QImage &picture) {
  QCryptographicHash hash(QCryptographicHash::Sha1);
  for (int y = 0; y < picture.height(); ++y)
    hash.addData(QByteArrayView(reinterpret_cast<const char *>(picture.constScanLine(y)),
                                picture.width() * 4));
  return hash.result().toHex();
}

// Loads the case, opens its windows at `magni` % and calls `view(key)` for each plot kind with
// the view set up on the active window and not yet redrawn: the grid, the arrows at every node and
// with dot thinning, 100 black and 20 coloured contour levels, the 255-band fill and the four
// profile views. The scalar window stays open and active afterwards.
inline void walk(const Case &c, int magni, const std::function<void(const QString &key)> &view) {
  TNami_Main_Form &main = *Nami_Main_Form;
  const QString m = QString::number(magni);
  loadCase(c);
  OpenGridWindow(c.grid);
  flushEvents();
  setMagnification(magni);
  view(c.name + "/grid/" + m);

  OpenVectorWindow(c.vector);
  flushEvents();
  setMagnification(magni);
  view(c.name + "/arrows-grid/" + m);
  activeEntry().grid_x_mode = false;
  activeEntry().grid_y_mode = false;
  main.XStepBar->setValue(10);
  main.YStepBar->setValue(10);
  activeEntry().x_dot_step = 10;
  activeEntry().y_dot_step = 10;
  view(c.name + "/arrows-dot/" + m);

  OpenScalarWindow(c.scalar);
  flushEvents();
  setMagnification(magni);
  ViewInfo &v = activeEntry();
  v.XPos = (v.x_start + v.x_end) / 2;
  v.YPos = (v.y_start + v.y_end) / 2;
  v.ScalarViewType = ScalarViewType::Contour;
  v.Color = false;
  v.line_num = 100;
  view(c.name + "/contour100/" + m);
  v.Color = true;
  v.line_num = 20;
  view(c.name + "/contour20colour/" + m);
  v.Color = false;
  v.ScalarViewType = ScalarViewType::Fill;
  v.SB_divided = 255;
  view(c.name + "/fill255/" + m);
  const std::pair<const char *, ScalarViewType> profiles[] = {
      {"profile-ke", ScalarViewType::KEpsilon},
      {"profile-column", ScalarViewType::Column},
      {"profile-row", ScalarViewType::Row},
      {"profile-detail", ScalarViewType::Detail}};
  for (const auto &[name, type] : profiles) {
    v.ScalarViewType = type;
    view(c.name + "/" + QLatin1String(name) + "/" + m);
  }
}

}  // namespace plot_walk
