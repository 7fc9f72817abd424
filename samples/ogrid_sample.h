#pragma once
// The synthetic O-grid of the benchmarks and of the whole-file export tests: n × n nodes
// round an ellipse of half-axes 1 and 0.6, out to radius 12; i runs round (line n-1 is line 0
// again, a closed grid), j outwards with geometric spacing. The flow is a stream past the
// body with a circulation; the scalar is its pressure coefficient with a wake. Written as a
// solver writes its files (CR LF, "%.7E"), as FOLDER/NAME.GRD, .V and .P.
#include <QFile>
#include <QString>
#include <QTextStream>
#include <cmath>
#include <cstdio>
#include <functional>

namespace ogrid_sample {

inline QString formatValue(double v) {
  if (std::fabs(v) < 1e-12) v = 0.0;
  char text[32];
  std::snprintf(text, sizeof text, "%.7E", v);
  return QString::fromLatin1(text);
}

inline bool writeNodes(const QString &path, int n, const std::function<QString(int, int)> &line) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  QTextStream out(&file);
  out << "0 " << n - 1 << " 0 " << n - 1 << "\r\n";
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) out << line(i, j) << "\r\n";
  out.flush();
  return out.status() == QTextStream::Ok && file.error() == QFileDevice::NoError;
}

inline bool Write(const QString &folder, const QString &name, int n) {
  constexpr double kPi = 3.14159265358979323846;
  auto angle = [n](int i) { return 2.0 * kPi * (i % (n - 1)) / (n - 1); };
  auto radius = [n](int j) { return std::pow(12.0, static_cast<double>(j) / (n - 1)); };
  auto node = [&](int i, int j, double *x, double *y) {
    const double r = radius(j), t = angle(i);
    *x = r * std::cos(t);
    *y = (0.6 + 0.4 * (r - 1.0) / 11.0) * r * std::sin(t);
  };
  auto velocity = [&](int i, int j, double *u, double *v) {
    const double r = radius(j), t = angle(i), a2 = 1.0 / (r * r);
    const double ur = (1.0 - a2) * std::cos(t);
    const double ut = -(1.0 + a2) * std::sin(t) + 1.5 / (2.0 * kPi * r);
    *u = ur * std::cos(t) - ut * std::sin(t);
    *v = ur * std::sin(t) + ut * std::cos(t);
  };
  const QString base = folder + "/" + name;
  const bool grid = writeNodes(base + ".GRD", n, [&](int i, int j) {
    double x, y;
    node(i, j, &x, &y);
    return "  " + formatValue(x) + "  " + formatValue(y);
  });
  const bool vector = writeNodes(base + ".V", n, [&](int i, int j) {
    double u, v;
    velocity(i, j, &u, &v);
    return "  " + formatValue(u) + "  " + formatValue(v);
  });
  const bool scalar = writeNodes(base + ".P", n, [&](int i, int j) {
    double u, v, x, y;
    velocity(i, j, &u, &v);
    node(i, j, &x, &y);
    const double wake = x > 0 ? 0.3 * std::exp(-y * y / (0.2 + 0.1 * x)) : 0.0;
    return "  " + formatValue(1.0 - (u * u + v * v) - wake);
  });
  return grid && vector && scalar;
}

}  // namespace ogrid_sample
