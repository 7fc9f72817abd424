// The streamline view's geometry on the largest grid, the 150 × 150 O-grid of bench/compare,
// drawn 500 pixels wide as at 100 %: the evenly spaced lines at three densities, the same with
// the drawing on a picture, and the cell locator that finds the seeds (built once a drawing,
// asked once a seed), also on a grid of a million nodes.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <cmath>
#include <vector>

#include "data/readers.h"
#include "data/tables.h"
#include "platform/canvas.h"
#include "platform/messages.h"
#include "plot/cell_locator.h"
#include "plot/frame.h"
#include "plot/streamline_geometry.h"
#include "plot/streamline_plot.h"
#include "samples/ogrid_sample.h"

namespace {

constexpr double kPictureWidth = 500;

// Reads the O-grid into the tables once, with slot 1 its velocity, and lays out the mapping a
// 500 pixel wide picture has (the frame's 90 % of the width, a 5 % margin).
bool loadOGrid150() {
  static QTemporaryDir dir;
  static bool loaded = false;
  if (loaded) return true;
  MessageRecorder quiet;
  if (!dir.isValid() || !ogrid_sample::Write(dir.path(), "OGRID150", 150)) return false;
  if (!ReadGridFile(dir.filePath("OGRID150.GRD"))) return false;
  vector_slot_count = 1;
  data_slot = 1;
  if (!ReadVectorValues(dir.filePath("OGRID150.V"), VectorData[1])) return false;
  cur_x_start = file_i_first + 1;
  cur_y_start = file_j_first + 1;
  cur_x_end = file_i_last + 1;
  cur_y_end = file_j_last + 1;
  x_min = ArrayMin(grid_x);
  x_max = ArrayMax(grid_x);
  y_min = ArrayMin(grid_y);
  y_max = ArrayMax(grid_y);
  map_scale_x = map_scale_y = kPictureWidth * 0.9 / (x_max - x_min);
  map_offset_x = static_cast<int>(std::lround(-x_min * map_scale_x + kPictureWidth * 0.05));
  const int height =
      static_cast<int>(std::lround(kPictureWidth * (y_max - y_min) / (x_max - x_min)));
  map_offset_y = height - static_cast<int>(std::lround(-y_min * map_scale_y + height * 0.05));
  loaded = quiet.empty();
  return loaded;
}

StreamlineSettings settingsAt(double separation) {
  StreamlineSettings settings;
  settings.scale = {map_scale_x, map_scale_y};
  settings.separation = separation;
  return settings;
}

void BM_StreamlineGeometry(benchmark::State &state) {
  if (!loadOGrid150()) return state.SkipWithError("O-grid not read");
  const StreamlineSettings settings = settingsAt(static_cast<double>(state.range(0)));
  const NodeField field = ShownVectorField(VectorData[1]);
  std::size_t lines = 0, points = 0;
  for (auto _ : state) {
    const StreamlineSet set = BuildStreamlines(field, settings);
    lines = set.lines.size();
    points = 0;
    for (const Streamline &line : set.lines) points += line.points.size();
    benchmark::DoNotOptimize(set.lines.data());
  }
  state.counters["lines"] = static_cast<double>(lines);
  state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_StreamlineGeometry)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond);

// The same with the grid's cell locator kept from before, as a view that keeps one per shown
// range (with the readout) would draw.
void BM_StreamlineGeometryKeptLocator(benchmark::State &state) {
  if (!loadOGrid150()) return state.SkipWithError("O-grid not read");
  const StreamlineSettings settings = settingsAt(static_cast<double>(state.range(0)));
  const NodeField field = ShownVectorField(VectorData[1]);
  const CellLocator locator(field.grid);
  for (auto _ : state) benchmark::DoNotOptimize(BuildStreamlines(field, settings, &locator));
}
BENCHMARK(BM_StreamlineGeometryKeptLocator)
    ->Arg(10)
    ->Arg(20)
    ->Arg(40)
    ->Unit(benchmark::kMillisecond);

// The geometry and its drawing on a white picture, what a redraw of the view adds to the frame.
void BM_StreamlineDrawing(benchmark::State &state) {
  if (!loadOGrid150()) return state.SkipWithError("O-grid not read");
  const StreamlineSettings settings = settingsAt(static_cast<double>(state.range(0)));
  const NodeField field = ShownVectorField(VectorData[1]);
  QImage image(static_cast<int>(kPictureWidth), map_offset_y + 30, QImage::Format_RGB32);
  for (auto _ : state) {
    image.fill(0xFFFFFFFFu);
    Canvas canvas(image);
    DrawStreamlines(canvas, BuildStreamlines(field, settings), StreamlineStyle());
    benchmark::DoNotOptimize(canvas.image().constBits());
  }
}
BENCHMARK(BM_StreamlineDrawing)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond);

// An O-grid of n × n nodes round a circle held in memory, for the locator alone.
struct MemoryGrid {
  int n;
  std::vector<double> x, y;
  explicit MemoryGrid(int nodes) : n(nodes), x(size_t(nodes) * nodes), y(size_t(nodes) * nodes) {
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        const double angle = 2 * M_PI * (i % (n - 1)) / (n - 1);
        const double r = std::pow(12.0, double(j) / (n - 1));
        x[size_t(i) * n + j] = r * std::cos(angle);
        y[size_t(i) * n + j] = r * std::sin(angle);
      }
  }
  NodeGrid view() const {
    NodeGrid g;
    g.ni = g.nj = n;
    g.x = {x.data(), n, 1};
    g.y = {y.data(), n, 1};
    return g;
  }
};

void BM_LocatorBuild(benchmark::State &state) {
  const MemoryGrid grid(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    CellLocator locator(grid.view());
    benchmark::DoNotOptimize(&locator);
  }
}
BENCHMARK(BM_LocatorBuild)->Arg(150)->Arg(1000)->Unit(benchmark::kMillisecond);

// One search per mouse move, over a 64 × 64 lattice across the grid's extent.
void BM_LocatorFind(benchmark::State &state) {
  const MemoryGrid grid(static_cast<int>(state.range(0)));
  const CellLocator locator(grid.view());
  std::vector<std::pair<double, double>> points;
  for (int a = 0; a < 64; ++a)
    for (int b = 0; b < 64; ++b)
      points.emplace_back(-12 + 24 * (a + 0.5) / 64, -12 + 24 * (b + 0.5) / 64);
  std::size_t k = 0;
  for (auto _ : state) {
    const auto &[x, y] = points[k++ % points.size()];
    int i = 0, j = 0;
    benchmark::DoNotOptimize(locator.findCell(x, y, i, j));
  }
}
BENCHMARK(BM_LocatorFind)->Arg(150)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
