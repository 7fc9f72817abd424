// Writes Nami's bundled sample calculations and, in solver mode, plays a solver that keeps
// rewriting its result files (for trying out follow mode).
//
//   generate_samples [OUTDIR]             writes OUTDIR/cylinder/..., OUTDIR/duct/... and
//                                         OUTDIR/series/... (OUTDIR defaults to the current
//                                         folder)
//   generate_samples --solver DIR N SECONDS
//                                         writes a grid and a project into DIR, then rewrites
//                                         the velocity and pressure files N times, SECONDS apart
//   generate_samples --help               prints this usage
//
// The cylinder: the time-averaged turbulent flow past a circular cylinder of unit radius, on a
// closed O-type grid out to three diameters (i around the cylinder, its last line written
// identical to its first; j outwards): no slip at the wall, the separated wake with its
// recirculation behind the cylinder, the pressure coefficient, and k and epsilon highest in
// the shear layers that leave the cylinder's flanks.
//
// The duct: turbulent flow through a channel with a bump on its lower wall, the grid starting
// at (0, 0) and clustered towards both walls: the flow speeds up over the bump, separates on
// its lee side and reattaches downstream; k is highest in the shear layer over the bubble.
//
// The series: a Lamb-Oseen vortex carried across a rectangular grid by a uniform stream, one
// velocity file per time step.
//
// The velocities of the cylinder and the duct are derived from a stream function, so that
// they carry no mass through the walls and none is lost between the nodes.
//
// Every file has the viewer's text format: a header "i_first i_last j_first j_last", then one
// line per node with i outer and j inner, values written like 1.2345678E-01.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kCmu34 = 0.1643;  // Cmu^(3/4) with Cmu = 0.09

struct Point {
  double x = 0;
  double y = 0;
};

// Node values of one grid, indexed [i][j] from 0.
template <typename T>
using Field = std::vector<std::vector<T>>;

template <typename T>
Field<T> makeField(int ni, int nj) {
  return Field<T>(static_cast<std::size_t>(ni), std::vector<T>(static_cast<std::size_t>(nj)));
}

std::string formatValue(double v) {
  // Values too small to matter are written as 0, so that the seam and axis lines of the grid
  // compare equal where they should.
  if (std::fabs(v) < 1e-12) v = 0.0;
  char text[32];
  std::snprintf(text, sizeof text, "%.7E", v);
  return text;
}

// Writes one file of the common format; `line` gives the text of node (i, j).
bool writeNodeFile(const fs::path &path, int ni, int nj,
                   const std::function<std::string(int, int)> &line) {
  std::FILE *file = std::fopen(path.string().c_str(), "wb");
  if (!file) {
    std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
    return false;
  }
  std::fprintf(file, "%d %d %d %d\r\n", 0, ni - 1, 0, nj - 1);
  for (int i = 0; i < ni; ++i)
    for (int j = 0; j < nj; ++j) std::fprintf(file, "%s\r\n", line(i, j).c_str());
  return std::fclose(file) == 0;
}

bool writeVectorFile(const fs::path &path, const Field<Point> &v) {
  const int ni = static_cast<int>(v.size()), nj = static_cast<int>(v[0].size());
  return writeNodeFile(path, ni, nj, [&](int i, int j) {
    return "  " + formatValue(v[i][j].x) + "  " + formatValue(v[i][j].y);
  });
}

bool writeScalarFile(const fs::path &path, const Field<double> &s) {
  const int ni = static_cast<int>(s.size()), nj = static_cast<int>(s[0].size());
  return writeNodeFile(path, ni, nj, [&](int i, int j) { return "  " + formatValue(s[i][j]); });
}

bool writeGrid(const fs::path &path, const Field<Point> &g) { return writeVectorFile(path, g); }

// The velocity of a stream function psi at (x, y): (d psi / dy, -d psi / dx), by central
// differences.
Point streamVelocity(const std::function<double(double, double)> &psi, double x, double y) {
  constexpr double h = 1e-6;
  return {(psi(x, y + h) - psi(x, y - h)) / (2 * h), -(psi(x + h, y) - psi(x - h, y)) / (2 * h)};
}

double smoothStep(double t) {
  t = std::clamp(t, 0.0, 1.0);
  return t * t * (3.0 - 2.0 * t);
}

// ---- Cylinder ------------------------------------------------------------------------------

constexpr int kAround = 41;  // i = 0..40; line 40 is line 0 again
constexpr int kOut = 19;     // j = 0..18
constexpr double kRadius = 1.0;
constexpr double kFarRadius = 6.0;
// The stream comes in at a small angle, as in a wind tunnel that is never quite aligned; the
// wake follows the stream.
constexpr double kIncidence = 1.0 * kPi / 180.0;

// i runs clockwise from the upstream stagnation line, so that over the upper half x grows
// with i and y with j, as the cursor readout's cell search expects of a grid, and the seam
// (line 40 is line 0 again) lies upstream, out of the wake.
double cylinderAngle(int i) { return kPi - 2.0 * kPi * (i % (kAround - 1)) / (kAround - 1); }

// Radii grow exponentially, fine at the wall where the flow changes fastest.
double cylinderRadius(int j) {
  constexpr double kStretch = 1.6;
  const double s = static_cast<double>(j) / (kOut - 1);
  return kRadius + (kFarRadius - kRadius) * std::expm1(kStretch * s) / std::expm1(kStretch);
}

Field<Point> cylinderGrid() {
  Field<Point> g = makeField<Point>(kAround, kOut);
  for (int i = 0; i < kAround; ++i)
    for (int j = 0; j < kOut; ++j) {
      const double r = cylinderRadius(j), t = cylinderAngle(i);
      g[i][j] = {r * std::cos(t), r * std::sin(t)};
    }
  return g;
}

// A point in the frame of the stream: s downstream, n across.
struct StreamFrame {
  double s;
  double n;
};

StreamFrame toStream(double x, double y) {
  const double c = std::cos(kIncidence), sn = std::sin(kIncidence);
  return {x * c + y * sn, -x * sn + y * c};
}

// The wake: it starts at the flanks of the cylinder (onset), its half-width b grows
// downstream, and its centreline velocity deficit D (a fraction of the stream, above 1 in the
// recirculation behind the cylinder) decays with the distance.
double wakeOnset(double s) { return smoothStep((s + 0.6) / 1.6); }
double wakeHalfWidth(double s) { return 1.05 * std::sqrt(1.0 + std::max(s - 1.0, 0.0) / 3.0); }
double wakeDeficit(double s) {
  const double d = std::max(s - 1.0, 0.0);
  return 1.45 * std::exp(-d * d / 4.0) + 0.55 * (1.0 - std::exp(-d / 0.5)) / (1.0 + 0.3 * d);
}

// Stream function of the outer flow (no wall friction): the stream past the cylinder, with
// the wake's deficit taken out of it. The flux the wake lacks passes in a broad band beside
// it, so that the stream far to the side is left as it was. Zero on the cylinder.
constexpr double kBesideWake = 4.0;  // width of the band beside the wake, in wake widths
double cylinderOuterStream(double x, double y) {
  const double r2 = x * x + y * y;
  const double fall = 1.0 - kRadius * kRadius / r2;  // 0 on the wall
  const StreamFrame f = toStream(x, y);
  const double b = wakeHalfWidth(f.s);
  const double deficit = std::erf(f.n / b) - std::erf(f.n / (kBesideWake * b));
  const double wake = wakeOnset(f.s) * wakeDeficit(f.s) * b * 0.5 * std::sqrt(kPi) * deficit /
                      (1.0 - 1.0 / kBesideWake);
  return (f.n - wake) * fall;
}

// The boundary layer: the stream function flattened at the wall, so that the fluid sticks
// to it.
constexpr double kBoundaryLayer = 0.12;
double wallDamping(double r) { return -std::expm1(-(r - kRadius) / kBoundaryLayer); }

double cylinderStream(double x, double y) {
  return cylinderOuterStream(x, y) * wallDamping(std::sqrt(x * x + y * y));
}

// Vortices shed alternately from the two flanks and carried downstream; `time` counts
// shedding periods since the solver started. Their strength grows while the wake sets in, so
// no two steps of a run are alike. Empty for the time-averaged sample.
struct Vortex {
  double x, y, strength;
};

std::vector<Vortex> shedVortices(double time) {
  std::vector<Vortex> vortices;
  constexpr double kSpeed = 2.4;  // radii per period
  const double growth = 1.0 - std::exp(-time / 1.5);
  for (int n = 0; n <= 2 * time; ++n) {
    const double age = time - 0.5 * n;
    const double s = 1.6 + kSpeed * age;
    if (s > kFarRadius + 1.0) continue;
    const double side = n % 2 == 0 ? 1.0 : -1.0;
    vortices.push_back({s, 0.5 * side, -side * 4.0 * growth});
  }
  return vortices;
}

Point vortexVelocity(const std::vector<Vortex> &vortices, double x, double y) {
  constexpr double kCore = 0.45;
  Point v;
  for (const Vortex &w : vortices) {
    const double dx = x - w.x, dy = y - w.y, r2 = dx * dx + dy * dy;
    const double swirl = w.strength / (2.0 * kPi * r2) * -std::expm1(-r2 / (kCore * kCore));
    v.x -= swirl * dy;
    v.y += swirl * dx;
  }
  return v;
}

struct CylinderFlow {
  Field<Point> velocity;
  Field<double> pressure;
  Field<double> k;
  Field<double> eps;
};

CylinderFlow cylinderFlow(const Field<Point> &g, const std::vector<Vortex> &vortices) {
  CylinderFlow flow{makeField<Point>(kAround, kOut), makeField<double>(kAround, kOut),
                    makeField<double>(kAround, kOut), makeField<double>(kAround, kOut)};
  for (int i = 0; i < kAround; ++i)
    for (int j = 0; j < kOut; ++j) {
      const double x = g[i][j].x, y = g[i][j].y, r = cylinderRadius(j);
      const StreamFrame f = toStream(x, y);
      const double b = wakeHalfWidth(f.s), onset = wakeOnset(f.s);

      Point v = j == 0 ? Point{} : streamVelocity(cylinderStream, x, y);
      const Point swirl = vortexVelocity(vortices, x, y);
      v.x += swirl.x * wallDamping(r);
      v.y += swirl.y * wallDamping(r);
      flow.velocity[i][j] = v;

      // Pressure: Bernoulli in the outer flow, the low base pressure inside the wake, and a
      // low pressure in the core of each shed vortex.
      const Point outer = streamVelocity(cylinderOuterStream, x, y);
      const double bernoulli = 1.0 - (outer.x * outer.x + outer.y * outer.y);
      const double inWake = onset * std::exp(-(f.n / b) * (f.n / b));
      const double base = -1.1 * std::exp(-std::max(f.s - 1.0, 0.0) / 4.0);
      double cp = (1.0 - inWake) * bernoulli + inWake * base;
      for (const Vortex &w : vortices) {
        const double d2 = (x - w.x) * (x - w.x) + (y - w.y) * (y - w.y);
        cp -= 0.08 * w.strength * w.strength * std::exp(-d2 / 0.3);
      }
      flow.pressure[i][j] = cp;

      // Turbulence: the shear layers leave the flanks at |n| = b, grow and close in on the
      // centreline downstream; the wake between them and a thin layer at the wall add to it.
      constexpr double kFree = 1.0e-4;
      const double sd = std::max(f.s + 0.3, 0.0);
      const double strength = 0.09 * (sd / 1.8) * std::exp(1.0 - sd / 1.8);
      const double layerAt = b * std::exp(-std::max(f.s - 1.0, 0.0) / 3.0);
      const double layerWidth = 0.22 + 0.1 * std::max(f.s, 0.0);
      const double across = (std::fabs(f.n) - layerAt) / layerWidth;
      const double centre = std::exp(-(f.n / b) * (f.n / b));
      const double shear = strength * (std::exp(-across * across) + 0.45 * centre);
      const double wall = 0.012 * std::exp(-(r - kRadius) / 0.08) * (0.3 + 0.7 * onset);
      const double k = kFree + onset * shear + wall;
      const double length = std::min(0.09 * b, 0.41 * (r - kRadius) + 0.06);
      flow.k[i][j] = k;
      flow.eps[i][j] = kCmu34 * std::pow(k, 1.5) / length;
    }
  return flow;
}

// Copies line 0 onto the last i line, so that the closed seam compares exactly equal.
template <typename T>
void closeSeam(Field<T> &f) {
  f[kAround - 1] = f[0];
}

// ---- Duct ----------------------------------------------------------------------------------

constexpr int kDuctI = 41;  // x = 0..8
constexpr int kDuctJ = 25;  // across the channel, 3 high
constexpr double kDuctLength = 8.0;
constexpr double kDuctHeight = 3.0;
constexpr double kBumpCentre = 2.0;
constexpr double kBumpHalfWidth = 1.5;
constexpr double kBumpHeight = 1.0;
constexpr double kDuctPressureAtInlet = 1.2;

// The lower wall: flat, then a smooth bump whose curvature comes to 0 at its feet.
double ductFloor(double x) {
  const double t = (x - kBumpCentre) / kBumpHalfWidth;
  if (std::fabs(t) >= 1.0) return 0.0;
  return kBumpHeight * (1.0 - t * t) * (1.0 - t * t) * (1.0 - t * t);
}

double ductFloorCurvature(double x) {
  const double t = (x - kBumpCentre) / kBumpHalfWidth;
  if (std::fabs(t) >= 1.0) return 0.0;
  return 6.0 * kBumpHeight / (kBumpHalfWidth * kBumpHalfWidth) * (1.0 - t * t) *
         (5.0 * t * t - 1.0);
}

// Nodes across the channel crowd towards both walls.
double ductAcross(int j) {
  constexpr double kCluster = 2.6;
  const double s = static_cast<double>(j) / (kDuctJ - 1);
  return 0.5 * (1.0 + std::tanh(kCluster * (s - 0.5)) / std::tanh(0.5 * kCluster));
}

double ductAlong(int i) { return kDuctLength * i / (kDuctI - 1); }

Field<Point> ductGrid() {
  Field<Point> g = makeField<Point>(kDuctI, kDuctJ);
  for (int i = 0; i < kDuctI; ++i)
    for (int j = 0; j < kDuctJ; ++j) {
      const double x = ductAlong(i), floor = ductFloor(x);
      g[i][j] = {x, floor + (kDuctHeight - floor) * ductAcross(j)};
    }
  return g;
}

// The recirculation bubble on the lee side of the bump: the flow leaves the wall just past the
// crest, and the shear layer above the bubble sinks back to the floor at reattachment.
constexpr double kSeparation = 2.35;
constexpr double kReattachment = 5.8;

// Height of the bubble's top, as a fraction of the local channel height (0 outside it).
double bubbleTop(double x) {
  if (x <= kSeparation || x >= kReattachment) return 0.0;
  const double t = (x - kSeparation) / (kReattachment - kSeparation);
  const double top = ductFloor(kSeparation) * (1.0 - smoothStep(t));
  const double floor = ductFloor(x);
  return std::max(top - floor, 0.0) / (kDuctHeight - floor);
}

// The forward profile: u ~ 1 - |1 - 2 eta|^m across the channel, integrated and scaled to
// carry the whole flux (0 at the floor, 1 at the roof).
double forwardProfile(double eta, double m) {
  const double e = 1.0 - 2.0 * eta;
  const double edge = std::copysign(std::pow(std::fabs(e), m + 1.0), e);
  return (eta - (1.0 - edge) / (2.0 * (m + 1.0))) * (m + 1.0) / m;
}

// Stream function: the flux through the channel (3, a bulk speed of 1 at the inlet) spread
// over the local height with a turbulent profile that fills out along the channel; ahead of
// the bump the streamlines already lift a little. Over the bubble the forward flow is lifted
// off the floor, and a slow reverse cell turns beneath it.
double ductStream(double x, double y) {
  const double floor = ductFloor(x), height = kDuctHeight - floor;
  double eta = (y - floor) / height;
  eta += 0.12 * std::exp(-(x - kBumpCentre) * (x - kBumpCentre) / 2.5) * eta * (1.0 - eta);
  const double m = 6.0 + 4.0 * x / kDuctLength;  // fuller downstream
  const double top = bubbleTop(x);
  if (top <= 0.0) return kDuctHeight * forwardProfile(eta, m);
  // A soft ramp: about 0 below the bubble's top, eta - top above it, softer for a thicker
  // bubble; the forward flow is laid over what is left of the channel.
  const double soft = 0.25 * top;
  auto ramp = [&](double e) {
    const double z = (e - top) / soft;
    return soft * (z > 0 ? z + std::log1p(std::exp(-z)) : std::log1p(std::exp(z)));
  };
  const double zeta = (ramp(eta) - ramp(0.0)) / (ramp(1.0) - ramp(0.0));
  double cell = 0.0;
  if (eta < top) {
    const double s = eta / top;
    cell = -0.08 * top * 16.0 * s * s * (1.0 - s) * (1.0 - s);
  }
  return kDuctHeight * (forwardProfile(zeta, m) + cell);
}

struct DuctFlow {
  Field<Point> velocity;
  Field<double> pressure;
  Field<double> k;
  Field<double> eps;
};

DuctFlow ductFlow(const Field<Point> &g) {
  DuctFlow flow{makeField<Point>(kDuctI, kDuctJ), makeField<double>(kDuctI, kDuctJ),
                makeField<double>(kDuctI, kDuctJ), makeField<double>(kDuctI, kDuctJ)};
  for (int i = 0; i < kDuctI; ++i) {
    const double x = ductAlong(i), floor = ductFloor(x), height = kDuctHeight - floor;
    // Pressure (kinematic, against a reference that keeps it positive everywhere) along the
    // channel: Bernoulli with the bulk speed of the height that the flow
    // has (the bubble takes its share), part of it lost behind the bump, and a steady loss to
    // wall friction. Across it, the curved floor: low over the crest, high at its feet.
    const double bulk = kDuctHeight / (height * (1.0 - bubbleTop(x)));
    const double alongP = kDuctPressureAtInlet - 0.5 * (bulk * bulk - 1.0) -
                          0.12 * smoothStep((x - kBumpCentre) / 3.5) - 0.03 * x;
    const double curvature = 0.05 * ductFloorCurvature(x) * bulk * bulk;

    for (int j = 0; j < kDuctJ; ++j) {
      const double y = g[i][j].y;
      const bool wall = j == 0 || j == kDuctJ - 1;
      flow.velocity[i][j] = wall ? Point{} : streamVelocity(ductStream, x, y);
      const double eta = (y - floor) / height;
      flow.pressure[i][j] = alongP + curvature * (1.0 - eta) * (1.0 - eta);
    }

    // The shear layer over the bubble lies where the speed is half of the line's largest.
    double top = 0;
    for (int j = 0; j < kDuctJ; ++j) top = std::max(top, flow.velocity[i][j].x);
    double layer = floor;
    for (int j = 1; j < kDuctJ; ++j) {
      const double below = flow.velocity[i][j - 1].x, above = flow.velocity[i][j].x;
      if (above > 0.5 * top) {
        const double t = (0.5 * top - below) / (above - below);
        layer = g[i][j - 1].y + t * (g[i][j].y - g[i][j - 1].y);
        break;
      }
    }
    const double sd = std::max(x - kSeparation + 0.3, 0.0) / 2.2;
    const double strength = 0.07 * sd * std::exp(1.0 - sd);
    const double width = 0.15 + 0.12 * std::max(x - kSeparation, 0.0);
    for (int j = 0; j < kDuctJ; ++j) {
      const double y = g[i][j].y;
      const double d = std::min(y - floor, kDuctHeight - y);
      const double channel = 0.004 * (0.5 + 2.5 * std::exp(-d / 0.12));
      const double across = (y - layer) / width;
      const double k = channel + strength * std::exp(-across * across);
      const double spacing = g[i][1].y - g[i][0].y;
      // Mixing length of the wall law, counted from a little inside the wall (the nodes at
      // the wall stand for the first cells of the solver's wall function).
      const double length = std::min(0.41 * (d + 2.0 * spacing), 0.09 * height);
      flow.k[i][j] = k;
      flow.eps[i][j] = kCmu34 * std::pow(k, 1.5) / length;
      // The turbulence across the flow carries part of the pressure: p + 2/3 k is what
      // stays level across a straight channel.
      flow.pressure[i][j] -= 2.0 / 3.0 * k;
    }
  }
  return flow;
}

// ---- Vortex series -------------------------------------------------------------------------

constexpr int kSeriesI = 41;  // x = 0..4
constexpr int kSeriesJ = 31;  // y = 0..3
constexpr double kSeriesStep = 0.1;
constexpr int kSeriesFrames = 12;

Field<Point> seriesGrid() {
  Field<Point> g = makeField<Point>(kSeriesI, kSeriesJ);
  for (int i = 0; i < kSeriesI; ++i)
    for (int j = 0; j < kSeriesJ; ++j) g[i][j] = {i * kSeriesStep, j * kSeriesStep};
  return g;
}

// A Lamb-Oseen vortex of circulation 2 and core radius 0.3, carried by a stream of 0.5 from
// x = 0.6 to the right, its centre rising a little.
Field<Point> vortexVelocities(const Field<Point> &g, int frame) {
  constexpr double kGamma = 2.0, kCore = 0.3, kStream = 0.5;
  const double time = frame * 0.5;
  const double cx = 0.6 + kStream * time, cy = 1.3 + 0.03 * time;
  Field<Point> v = makeField<Point>(kSeriesI, kSeriesJ);
  for (int i = 0; i < kSeriesI; ++i)
    for (int j = 0; j < kSeriesJ; ++j) {
      const double dx = g[i][j].x - cx, dy = g[i][j].y - cy;
      const double r2 = dx * dx + dy * dy;
      const double swirl =
          r2 > 0 ? kGamma / (2.0 * kPi * r2) * (1.0 - std::exp(-r2 / (kCore * kCore))) : 0.0;
      v[i][j] = {kStream - swirl * dy, swirl * dx};
    }
  return v;
}

// ---- Writing -------------------------------------------------------------------------------

// The project file lists each file by its name alone: the viewer looks for a listed file in
// the project file's own folder, so the sample opens wherever it is checked out.
bool writeProject(const fs::path &path, const std::string &grid,
                  const std::vector<std::string> &vectors,
                  const std::vector<std::string> &scalars) {
  std::FILE *file = std::fopen(path.string().c_str(), "wb");
  if (!file) return false;
  std::fprintf(file,
               "[FileType]\r\nGrid_File_Type=*.DAT;*.D;*.GRD\r\nVector_File_Type=*.DAT;*.D;*.V\r\n"
               "Scalar_File_Type=*.DAT;*.D;*.P;*.K;*.E\r\n\r\n");
  std::fprintf(file, "[FileNumber]\r\nVector_File_Number=%zu\r\nScalar_File_Number=%zu\r\n\r\n",
               vectors.size(), scalars.size());
  std::fprintf(file, "[FileName]\r\nGrid_File_Name=%s\r\n", grid.c_str());
  for (std::size_t k = 0; k < 10; ++k)
    std::fprintf(file, "Vector_File_Name_%zu=%s\r\n", k + 1,
                 k < vectors.size() ? vectors[k].c_str() : "");
  for (std::size_t k = 0; k < 10; ++k)
    std::fprintf(file, "Scalar_File_Name_%zu=%s\r\n", k + 1,
                 k < scalars.size() ? scalars[k].c_str() : "");
  return std::fclose(file) == 0;
}

bool writeCylinder(const fs::path &folder) {
  fs::create_directories(folder);
  Field<Point> grid = cylinderGrid();
  closeSeam(grid);
  CylinderFlow flow = cylinderFlow(grid, {});
  closeSeam(flow.velocity);
  closeSeam(flow.pressure);
  closeSeam(flow.k);
  closeSeam(flow.eps);
  return writeGrid(folder / "CYLINDER.GRD", grid) &&
         writeVectorFile(folder / "CYLINDER.V", flow.velocity) &&
         writeScalarFile(folder / "CYLINDER.P", flow.pressure) &&
         writeScalarFile(folder / "CYLINDER.K", flow.k) &&
         writeScalarFile(folder / "CYLINDER.E", flow.eps) &&
         writeProject(folder / "CYLINDER.NMI", "CYLINDER.GRD", {"CYLINDER.V"},
                      {"CYLINDER.P", "CYLINDER.K", "CYLINDER.E"});
}

bool writeDuct(const fs::path &folder) {
  fs::create_directories(folder);
  const Field<Point> grid = ductGrid();
  const DuctFlow flow = ductFlow(grid);
  return writeGrid(folder / "DUCT.GRD", grid) &&
         writeVectorFile(folder / "DUCT.V", flow.velocity) &&
         writeScalarFile(folder / "DUCT.P", flow.pressure) &&
         writeScalarFile(folder / "DUCT.K", flow.k) &&
         writeScalarFile(folder / "DUCT.E", flow.eps) &&
         writeProject(folder / "DUCT.NMI", "DUCT.GRD", {"DUCT.V"}, {"DUCT.P", "DUCT.K", "DUCT.E"});
}

bool writeSeries(const fs::path &folder) {
  fs::create_directories(folder);
  const Field<Point> grid = seriesGrid();
  if (!writeGrid(folder / "VORTEX.GRD", grid)) return false;
  for (int frame = 1; frame <= kSeriesFrames; ++frame) {
    char name[32];
    std::snprintf(name, sizeof name, "VORTEX%02d.V", frame);
    if (!writeVectorFile(folder / name, vortexVelocities(grid, frame))) return false;
  }
  return true;
}

// Rewrites the velocity and pressure of the cylinder as a solver would at each output step,
// while its wake starts to shed vortices: a third of a shedding period passes between two
// steps, the vortices move downstream and grow stronger.
int runSolver(const fs::path &folder, int steps, double seconds) {
  fs::create_directories(folder);
  Field<Point> grid = cylinderGrid();
  closeSeam(grid);
  if (!writeGrid(folder / "CYLINDER.GRD", grid) ||
      !writeProject(folder / "SOLVER.NMI", "CYLINDER.GRD", {"CYLINDER.V"}, {"CYLINDER.P"})) {
    return 1;
  }
  for (int step = 1; step <= steps; ++step) {
    const double time = step / 3.0;
    CylinderFlow flow = cylinderFlow(grid, shedVortices(time));
    closeSeam(flow.velocity);
    closeSeam(flow.pressure);
    if (!writeVectorFile(folder / "CYLINDER.V", flow.velocity) ||
        !writeScalarFile(folder / "CYLINDER.P", flow.pressure)) {
      return 1;
    }
    std::printf("step %d of %d written (time %.3f shedding periods)\n", step, steps, time);
    std::fflush(stdout);
    if (step < steps) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  }
  return 0;
}

constexpr const char *kUsage =
    "usage: generate_samples [OUTDIR]\n"
    "         writes the sample calculations into OUTDIR/cylinder, OUTDIR/duct and\n"
    "         OUTDIR/series (OUTDIR defaults to the current folder)\n"
    "       generate_samples --solver DIR STEPS SECONDS\n"
    "         writes a grid and the project SOLVER.NMI into DIR, then rewrites the velocity\n"
    "         and pressure files STEPS times, SECONDS apart, as a running solver would\n"
    "       generate_samples --help\n"
    "         prints this text\n";

int usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

}  // namespace

int main(int argc, char **argv) {
  const std::string first = argc >= 2 ? argv[1] : "";
  if (first == "--help" || first == "-h") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (first == "--solver") {
    if (argc != 5) return usage();
    const int steps = std::atoi(argv[3]);
    const double seconds = std::atof(argv[4]);
    if (steps < 1 || seconds < 0) return usage();
    return runSolver(argv[2], steps, seconds);
  }
  // Any other option is a mistake, not a folder name.
  if (first.rfind("--", 0) == 0) {
    std::fprintf(stderr, "generate_samples: unknown option %s\n", first.c_str());
    return usage();
  }
  if (argc > 2) return usage();
  const fs::path out = argc == 2 ? fs::path(argv[1]) : fs::current_path();
  if (!writeCylinder(out / "cylinder") || !writeDuct(out / "duct") || !writeSeries(out / "series"))
    return 1;
  return 0;
}
