#pragma once
// Fields with known streamlines for the streamline tests, held in storage of their own (j
// outer, unlike the viewer's tables) and seen through a NodeField, and the sample
// calculations read into the viewer's tables.
#include <QPointF>
#include <QString>
#include <cmath>
#include <functional>
#include <vector>

#include "data/readers.h"
#include "data/table_reset.h"
#include "data/tables.h"
#include "platform/messages.h"
#include "plot/node_field.h"
#include "plot/streamline_geometry.h"

// A grid of ni × nj nodes and its velocity, node (i, j) at [j · ni + i].
struct FieldStore {
  int ni = 0, nj = 0;
  std::vector<double> x, y, vx, vy;

  NodeTable table(const std::vector<double> &values) const {
    NodeTable t;
    t.origin = values.data();
    t.strideI = 1;
    t.strideJ = ni;
    return t;
  }
  NodeField view() const {
    NodeField field;
    field.grid.ni = ni;
    field.grid.nj = nj;
    field.grid.x = table(x);
    field.grid.y = table(y);
    field.vx = table(vx);
    field.vy = table(vy);
    return field;
  }
};

using NodeFunction = std::function<QPointF(int i, int j)>;
using VelocityFunction = std::function<QPointF(double x, double y)>;

inline FieldStore MakeField(int ni, int nj, const NodeFunction &node,
                            const VelocityFunction &velocity) {
  FieldStore f;
  f.ni = ni;
  f.nj = nj;
  for (int j = 0; j < nj; ++j)
    for (int i = 0; i < ni; ++i) {
      const QPointF p = node(i, j);
      const QPointF v = velocity(p.x(), p.y());
      f.x.push_back(p.x());
      f.y.push_back(p.y());
      f.vx.push_back(v.x());
      f.vy.push_back(v.y());
    }
  return f;
}

// Grids over [-1, 1]²: evenly spaced; sheared and stretched towards one side; and wavy, every
// cell a different skewed quadrilateral.
inline NodeFunction SquareGrid(int n) {
  return [n](int i, int j) { return QPointF(-1 + 2.0 * i / (n - 1), -1 + 2.0 * j / (n - 1)); };
}
inline NodeFunction StretchedShearedGrid(int n) {
  return [n](int i, int j) {
    const double s = double(i) / (n - 1), t = double(j) / (n - 1);
    const double y = -1 + 2 * t * t;  // rows crowd towards y = -1, as at a wall
    return QPointF(-1 + 2 * s + 0.3 * (y + 1) * (1 - s * s), y);
  };
}
inline NodeFunction WavyGrid(int n) {
  return [n](int i, int j) {
    const double s = -1 + 2.0 * i / (n - 1), t = -1 + 2.0 * j / (n - 1);
    const double bump = 0.04 * (1 - s * s) * (1 - t * t);
    return QPointF(s + bump * std::sin(7 * t), t + bump * std::sin(5 * s + 1));
  };
}

// An O-grid of ni i lines round a circle of radius 1 out to radius `outer`, the radii growing
// geometrically; i runs clockwise from the upstream side (angle π), so that line ni − 1 lies
// on line 0: the seam, upstream.
inline NodeFunction CircleOGrid(int ni, int nj, double outer) {
  return [=](int i, int j) {
    const double angle = M_PI - 2 * M_PI * (i % (ni - 1)) / (ni - 1);
    const double r = std::pow(outer, double(j) / (nj - 1));
    return QPointF(r * std::cos(angle), r * std::sin(angle));
  };
}

// Potential flow of speed 1 along x round the unit circle, and its stream function.
inline QPointF CylinderFlow(double x, double y) {
  const double r2 = x * x + y * y, a = 1 / (r2 * r2);
  return QPointF(1 - (x * x - y * y) * a, -2 * x * y * a);
}
inline double CylinderStream(double x, double y) { return y * (1 - 1 / (x * x + y * y)); }

// Settings for drawing `field` about `pixels` pixels wide.
inline StreamlineSettings SettingsFor(const FieldStore &field, double pixels) {
  double lo = field.x[0], hi = field.x[0];
  for (double v : field.x) {
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  StreamlineSettings s;
  s.scale = {pixels / (hi - lo), pixels / (hi - lo)};
  return s;
}

// Reads a sample calculation's grid and velocity into the tables (data slot 1) and shows all
// of it. False when something did not read cleanly.
inline bool LoadSample(const QString &name) {
  ResetAllTables();
  MessageRecorder quiet;
  const QString base = QStringLiteral(NAMI_SOURCE_DIR "/samples/%1/%2").arg(name.toLower(), name);
  if (!ReadGridFile(base + ".GRD")) return false;
  vector_slot_count = 1;
  data_slot = 1;
  if (!ReadVectorValues(base + ".V", VectorData[1])) return false;
  cur_x_start = file_i_first + 1;
  cur_y_start = file_j_first + 1;
  cur_x_end = file_i_last + 1;
  cur_y_end = file_j_last + 1;
  return quiet.empty();
}
