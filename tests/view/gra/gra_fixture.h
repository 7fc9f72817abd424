#pragma once
// Small fixtures of the GRA tests: rectilinear grids set straight into the tables, the window
// entry of the active plot window, and line-by-line comparison of GRA output.
#include <QBuffer>
#include <QByteArray>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QTest>
#include <cmath>
#include <functional>
#include <vector>

#include "data/host.h"
#include "data/tables.h"
#include "data/viewinfo.h"
#include "view/gra_file.h"

namespace gra_fixture {

// A grid of ni × nj nodes, node (i, j) at node(i, j); the file header, the working range, the
// extents of the range and a screen mapping for a 500-pixel-wide picture of a square plot area
// are set as a screen redraw leaves them. Every table is cleared first and window 1 becomes
// the active window, a grid window with the opening settings.
inline void SetUpNodes(int ni, int nj, const std::function<QPointF(int, int)> &node) {
  ClearData();
  closed_grid_show = false;
  for (int i = 1; i <= ni; ++i)
    for (int j = 1; j <= nj; ++j) {
      const QPointF p = node(i, j);
      grid_x[i][j] = p.x();
      grid_y[i][j] = p.y();
    }
  file_i_first = 0;
  file_i_last = ni - 1;
  file_j_first = 0;
  file_j_last = nj - 1;
  cur_x_start = 1;
  cur_y_start = 1;
  cur_x_end = ni;
  cur_y_end = nj;
  x_max = ArrayMax(grid_x);
  y_max = ArrayMax(grid_y);
  x_min = ArrayMin(grid_x);
  y_min = ArrayMin(grid_y);
  differ_x = std::fabs(x_max - x_min);
  differ_y = std::fabs(y_max - y_min);
  differ_max = differ_x > differ_y ? differ_x : differ_y;
  draw_magni = 100;
  map_scale_x = differ_x > 0 ? 450 / differ_x : 0;
  map_scale_y = differ_y > 0 ? 450 / differ_y : 0;
  map_scale_xy = differ_y > 0 ? 450 / differ_y : 0;

  ResetViewInfo(1);
  ViewInfo &view = ViewInfoTable[1];
  view.Caption = QStringLiteral("FIXTURE.DAT");
  view.FileType = FileType::Grid;
  view.x_start = cur_x_start;
  view.y_start = cur_y_start;
  view.x_end = cur_x_end;
  view.y_end = cur_y_end;
  view.XPos = cur_x_start;
  view.YPos = cur_y_start;
  current_active_window = 1;
  info_number_max = 1;
  data_slot = 1;
  vector_slot_count = 1;
  scalar_slot_count = 1;

  SetHost(nullptr);
  const int starts[] = {100, 30, 10, 1, 1, 1, 1, 5};
  for (int k = 0; k < 8; ++k) Host().setTrackBarPosition(static_cast<TrackBar>(k), starts[k]);
}

// A grid whose node (i, j) lies at (xs[i-1], ys[j-1]), set up as by SetUpNodes.
inline void SetUpGrid(const std::vector<double> &xs, const std::vector<double> &ys) {
  SetUpNodes(static_cast<int>(xs.size()), static_cast<int>(ys.size()), [&](int i, int j) {
    return QPointF(xs[static_cast<size_t>(i - 1)], ys[static_cast<size_t>(j - 1)]);
  });
}

inline ViewInfo &ActiveView() { return ViewInfoTable[current_active_window]; }

// Fills the scalar field of slot 1 from rows of values: s[j-1][i-1] is node (i, j), so the
// table reads as the grid does on paper with j growing downwards.
inline void SetScalar(const std::vector<std::vector<double>> &s) {
  for (size_t j = 0; j < s.size(); ++j)
    for (size_t i = 0; i < s[j].size(); ++i) ScalarData[1].S[i + 1][j + 1] = s[j][i];
}

// The lines of GRA output, checking that every line ends with CR LF and nothing else.
inline QStringList Lines(const QByteArray &bytes) {
  QStringList lines;
  if (bytes.isEmpty()) return lines;
  if (!bytes.endsWith("\r\n")) {
    lines << QStringLiteral("<missing CR LF at the end>");
    return lines;
  }
  const QList<QByteArray> parts = bytes.left(bytes.size() - 2).split('\n');
  for (const QByteArray &part : parts) {
    if (!part.endsWith('\r') && parts.size() > 1 && &part != &parts.last()) {
      lines << QStringLiteral("<line without CR: %1>").arg(QString::fromUtf8(part));
      continue;
    }
    lines << QString::fromUtf8(part.endsWith('\r') ? part.left(part.size() - 1) : part);
  }
  return lines;
}

// What one writer (or a sequence of them) writes, as lines.
inline QStringList Written(const std::function<void(GraStream &)> &write) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  GraStream gra(buffer);
  write(gra);
  return Lines(buffer.data());
}

// Line-by-line comparison that names the first line that differs.
inline bool SameLines(const QStringList &actual, const QStringList &expected, QString *why) {
  const int n = std::min(actual.size(), expected.size());
  for (int k = 0; k < n; ++k) {
    if (actual[k] != expected[k]) {
      *why = QStringLiteral("line %1: got \"%2\", expected \"%3\"")
                 .arg(k + 1)
                 .arg(actual[k], expected[k]);
      return false;
    }
  }
  if (actual.size() != expected.size()) {
    *why = QStringLiteral("%1 lines, expected %2; first extra line: \"%3\"")
               .arg(actual.size())
               .arg(expected.size())
               .arg(actual.size() > n ? actual[n] : expected[n]);
    return false;
  }
  return true;
}

}  // namespace gra_fixture

#define COMPARE_LINES(actual, expected)                                              \
  do {                                                                               \
    QString why_;                                                                    \
    QVERIFY2(gra_fixture::SameLines((actual), (expected), &why_), qPrintable(why_)); \
  } while (false)
