// Writes Nami's bundled sample calculation and, in solver mode, plays a solver that keeps
// rewriting its result files (for trying out follow mode).
//
//   generate_samples [OUTDIR]             writes OUTDIR/cylinder/... and OUTDIR/series/...
//                                         (OUTDIR defaults to the current folder)
//   generate_samples --solver DIR N SECONDS
//                                         writes a grid and a project into DIR, then rewrites
//                                         the velocity and pressure files N times, SECONDS apart
//
// The cylinder: potential flow of unit speed past a circular cylinder of unit radius, on a
// closed O-type grid (i around the cylinder, its last line written identical to its first;
// j outwards), with the velocity, the pressure coefficient and a k / epsilon pair of a simple
// turbulent-wake model. The series: a Lamb-Oseen vortex carried across a rectangular grid by
// a uniform stream, one velocity file per time step.
//
// Every file has the viewer's text format: a header "i_first i_last j_first j_last", then one
// line per node with i outer and j inner, values written like 1.2345678E-01.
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

// ---- Cylinder ------------------------------------------------------------------------------

constexpr int kAround = 121;  // i = 0..120; line 120 is line 0 again
constexpr int kOut = 61;      // j = 0..60
constexpr double kRadius = 1.0;
constexpr double kFarRadius = 20.0;

// i runs clockwise, so that over the upper half x grows with i and y with j, as the cursor
// readout's cell search expects of a grid; line 120 is line 0 again.
double cylinderAngle(int i) { return -2.0 * kPi * (i % (kAround - 1)) / (kAround - 1); }

// Radii grow geometrically, fine at the wall where the flow changes fastest.
double cylinderRadius(int j) {
  return kRadius * std::pow(kFarRadius / kRadius, static_cast<double>(j) / (kOut - 1));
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

// Uniform stream of speed 1 along +x past the cylinder, with a circulation `gamma` (0 for the
// plain cylinder; the solver mode varies it to make the flow change in time).
Point cylinderVelocity(double r, double t, double gamma) {
  const double a2 = kRadius * kRadius / (r * r);
  const double ur = (1.0 - a2) * std::cos(t);
  const double ut = -(1.0 + a2) * std::sin(t) + gamma / (2.0 * kPi * r);
  return {ur * std::cos(t) - ut * std::sin(t), ur * std::sin(t) + ut * std::cos(t)};
}

Field<Point> cylinderVelocities(double gamma) {
  Field<Point> v = makeField<Point>(kAround, kOut);
  for (int i = 0; i < kAround; ++i)
    for (int j = 0; j < kOut; ++j)
      v[i][j] = cylinderVelocity(cylinderRadius(j), cylinderAngle(i), gamma);
  return v;
}

// Pressure coefficient of the potential flow: 1 - (|V| / U)^2.
Field<double> pressureCoefficient(const Field<Point> &v) {
  Field<double> cp = makeField<double>(kAround, kOut);
  for (int i = 0; i < kAround; ++i)
    for (int j = 0; j < kOut; ++j) cp[i][j] = 1.0 - (v[i][j].x * v[i][j].x + v[i][j].y * v[i][j].y);
  return cp;
}

// A turbulent wake behind the cylinder: k has a Gaussian profile across a wake whose
// half-width grows like the square root of the distance downstream, and whose peak decays
// like its inverse; a thin layer at the wall adds to it. epsilon follows from k and a mixing
// length of a tenth of the wake width: eps = Cmu^(3/4) k^(3/2) / l.
void wakeTurbulence(const Field<Point> &g, Field<double> &k, Field<double> &eps) {
  constexpr double kFree = 1.0e-4;   // free-stream k
  constexpr double kCmu34 = 0.1643;  // 0.09^(3/4)
  k = makeField<double>(kAround, kOut);
  eps = makeField<double>(kAround, kOut);
  for (int i = 0; i < kAround; ++i)
    for (int j = 0; j < kOut; ++j) {
      const double x = g[i][j].x, y = g[i][j].y;
      const double downstream = std::max(x, 0.0) + kRadius;
      const double halfWidth = kRadius * std::sqrt(downstream / kRadius);
      const double peak = 0.08 * kRadius / downstream;
      const double wall =
          0.02 * std::exp(-(cylinderRadius(j) - kRadius) / 0.1) * (x > -0.5 ? 1.0 : 0.3);
      const double value = kFree + peak * std::exp(-(y / halfWidth) * (y / halfWidth)) + wall;
      const double length = 0.1 * halfWidth;
      k[i][j] = value;
      eps[i][j] = kCmu34 * std::pow(value, 1.5) / length;
    }
}

// Copies line 0 onto the last i line, so that the closed seam compares exactly equal.
template <typename T>
void closeSeam(Field<T> &f) {
  f[kAround - 1] = f[0];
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

bool writeGrid(const fs::path &path, const Field<Point> &g) { return writeVectorFile(path, g); }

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
  Field<Point> velocity = cylinderVelocities(0.0);
  closeSeam(velocity);
  Field<double> cp = pressureCoefficient(velocity);
  Field<double> k, eps;
  wakeTurbulence(grid, k, eps);
  closeSeam(k);
  closeSeam(eps);
  return writeGrid(folder / "CYLINDER.GRD", grid) &&
         writeVectorFile(folder / "CYLINDER.V", velocity) &&
         writeScalarFile(folder / "CYLINDER.P", cp) && writeScalarFile(folder / "CYLINDER.K", k) &&
         writeScalarFile(folder / "CYLINDER.E", eps) &&
         writeProject(folder / "CYLINDER.NMI", "CYLINDER.GRD", {"CYLINDER.V"},
                      {"CYLINDER.P", "CYLINDER.K", "CYLINDER.E"});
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

// Rewrites the velocity and pressure of a cylinder whose circulation swings back and forth,
// as a solver would at each output step.
int runSolver(const fs::path &folder, int steps, double seconds) {
  fs::create_directories(folder);
  Field<Point> grid = cylinderGrid();
  closeSeam(grid);
  if (!writeGrid(folder / "CYLINDER.GRD", grid) ||
      !writeProject(folder / "SOLVER.NMI", "CYLINDER.GRD", {"CYLINDER.V"}, {"CYLINDER.P"})) {
    return 1;
  }
  for (int step = 1; step <= steps; ++step) {
    const double gamma = 6.0 * std::sin(2.0 * kPi * step / 12.0);
    Field<Point> velocity = cylinderVelocities(gamma);
    closeSeam(velocity);
    if (!writeVectorFile(folder / "CYLINDER.V", velocity) ||
        !writeScalarFile(folder / "CYLINDER.P", pressureCoefficient(velocity))) {
      return 1;
    }
    std::printf("step %d of %d written (circulation %.3f)\n", step, steps, gamma);
    std::fflush(stdout);
    if (step < steps) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  }
  return 0;
}

int usage() {
  std::fprintf(stderr,
               "usage: generate_samples [OUTDIR]\n"
               "       generate_samples --solver DIR STEPS SECONDS\n");
  return 2;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc >= 2 && std::string(argv[1]) == "--solver") {
    if (argc != 5) return usage();
    const int steps = std::atoi(argv[3]);
    const double seconds = std::atof(argv[4]);
    if (steps < 1 || seconds < 0) return usage();
    return runSolver(argv[2], steps, seconds);
  }
  if (argc > 2) return usage();
  const fs::path out = argc == 2 ? fs::path(argv[1]) : fs::current_path();
  if (!writeCylinder(out / "cylinder") || !writeSeries(out / "series")) return 1;
  return 0;
}
