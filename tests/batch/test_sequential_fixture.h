#pragma once
// Helpers shared by the batch-mode window tests: small node files written on the spot, the
// program-start state of every table, and a main window to hold the plot windows.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <functional>

#include "data/batch_tables.h"
#include "data/tables.h"
#include "main/mainform.h"
#include "main/viewstate.h"
#include "view/subform.h"

namespace batchfixture {

inline void writeText(const QString &path, const QByteArray &text) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    QFAIL(qPrintable("cannot write " + path));
  file.write(text);
}

// A node file over ni × nj nodes: one line per node, i outer and j inner, with the values
// `values(i, j)` gives (file indices from 0).
inline void writeNodeFile(const QString &path, int ni, int nj,
                          const std::function<QString(int, int)> &values) {
  QByteArray text = QStringLiteral("0 %1 0 %2\n").arg(ni - 1).arg(nj - 1).toLatin1();
  for (int i = 0; i < ni; ++i)
    for (int j = 0; j < nj; ++j) text += values(i, j).toLatin1() + '\n';
  writeText(path, text);
}

// A square grid of ni × nj nodes, x = i, y = j.
inline void writeGrid(const QString &path, int ni = 6, int nj = 5) {
  writeNodeFile(path, ni, nj, [](int i, int j) { return QStringLiteral("%1 %2").arg(i).arg(j); });
}

// A vector field turning with `angle` (radians) over the whole grid.
inline void writeVectors(const QString &path, double angle, int ni = 6, int nj = 5) {
  writeNodeFile(path, ni, nj, [angle](int i, int j) {
    const double speed = 1.0 + 0.1 * (i + j);
    return QStringLiteral("%1 %2")
        .arg(speed * std::cos(angle + 0.2 * j))
        .arg(speed * std::sin(angle + 0.3 * i));
  });
}

// A scalar field: a plane tilted by `tilt` plus a bump in the middle.
inline void writeScalars(const QString &path, double tilt, int ni = 6, int nj = 5) {
  writeNodeFile(path, ni, nj, [tilt](int i, int j) {
    return QString::number(tilt * i + 0.5 * j + ((i == 2 && j == 2) ? 3.0 : 0.0));
  });
}

inline void flushDeletes() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

// Every table and batch setting back to its program-start state, every plot window closed.
inline void resetAll() {
  CloseAllPlotWindows();
  flushDeletes();
  ResetProject();
  ClearData();
  for (ViewInfo &entry : ViewInfoTable) entry = ViewInfo();
  for (VectorSlot &slot : VectorData) slot.Name.clear();
  for (ScalarSlot &slot : ScalarData) slot.Name.clear();
  info_number_max = 0;
  current_active_window = 0;
  data_slot = 0;
  closed_grid_show = false;
  sequential_mode = false;
  video_mode = false;
  Sequence_Kind = QStringLiteral("Nothing");
  Sequence_Grid_Number = 0;
  Sequence_File_Number = 0;
  for (QString &name : Sequence_File_Name) name.clear();
  sq_running = false;
  sq_abort = false;
  follow_mode = false;
  Auto_RTime = true;
  Read_Forced = false;
  Auto_Bitmap = false;
}

// The picture as plain 32-bit RGB, so that pictures read back from files compare alike.
inline QImage rgb(const QImage &image) { return image.convertToFormat(QImage::Format_RGB32); }

inline TNami_Sub_Form *formOf(QMdiSubWindow *window) {
  return window ? qobject_cast<TNami_Sub_Form *>(window->widget()) : nullptr;
}

}  // namespace batchfixture
