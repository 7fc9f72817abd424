// Cost of the cursor readout's cell search, which runs on every mouse move over a plot: on the
// largest grid (the 150 x 150 O-grid of the benchmarks) and on the cylinder sample, for points
// spread over the whole picture, for the worst point (outside every cell: every cell is
// looked at) and for a point in the row searched last.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <vector>

#include "data/readers.h"
#include "data/tables.h"
#include "platform/messages.h"
#include "samples/ogrid_sample.h"
#include "view/readout.h"

namespace {

// Loads a grid and shows all of it; false when it did not read cleanly.
bool loadGrid(const QString &path) {
  MessageRecorder quiet;
  ReadGridFile(path);
  cur_x_start = file_i_first + 1;
  cur_y_start = file_j_first + 1;
  cur_x_end = file_i_last + 1;
  cur_y_end = file_j_last + 1;
  return quiet.empty();
}

bool loadOGrid150() {
  static QTemporaryDir dir;
  static const bool written = dir.isValid() && ogrid_sample::Write(dir.path(), "OGRID150", 150);
  return written && loadGrid(dir.filePath("OGRID150.GRD"));
}

bool loadCylinder() {
  return loadGrid(QStringLiteral(NAMI_SOURCE_DIR "/samples/cylinder/CYLINDER.GRD"));
}

bool load(int which) { return which == 0 ? loadOGrid150() : loadCylinder(); }

const char *gridName(int which) { return which == 0 ? "ogrid150" : "cylinder"; }

// A 64 x 64 lattice over the grid's extent, as the mouse crosses the picture.
void BM_SearchOverThePicture(benchmark::State &state) {
  if (!load(static_cast<int>(state.range(0)))) return state.SkipWithError("grid not read");
  state.SetLabel(gridName(static_cast<int>(state.range(0))));
  std::vector<std::pair<double, double>> points;
  for (int a = 0; a < 64; ++a)
    for (int b = 0; b < 64; ++b)
      points.emplace_back(x_min + (x_max - x_min) * (a + 0.5) / 64,
                          y_min + (y_max - y_min) * (b + 0.5) / 64);
  std::size_t k = 0;
  for (auto _ : state) {
    const auto &[gx, gy] = points[k++ % points.size()];
    int i = 0, j = 0;
    benchmark::DoNotOptimize(FindNodeAt(gx, gy, i, j));
  }
}
BENCHMARK(BM_SearchOverThePicture)->Arg(0)->Arg(1);

// The worst point: outside every cell, so that every cell is looked at. It lies at the height
// of the grid's centre, where the most cells straddle the point's row.
void BM_SearchMiss(benchmark::State &state) {
  if (!load(static_cast<int>(state.range(0)))) return state.SkipWithError("grid not read");
  state.SetLabel(gridName(static_cast<int>(state.range(0))));
  const double gx = x_max + 1.0, gy = (y_min + y_max) * 0.5;
  for (auto _ : state) {
    int i = 0, j = 0;
    benchmark::DoNotOptimize(FindNodeAt(gx, gy, i, j));
  }
}
BENCHMARK(BM_SearchMiss)->Arg(0)->Arg(1);

// A point next to the body, in the first row, which the search reaches last.
void BM_SearchFirstRow(benchmark::State &state) {
  if (!load(static_cast<int>(state.range(0)))) return state.SkipWithError("grid not read");
  state.SetLabel(gridName(static_cast<int>(state.range(0))));
  const int i = cur_x_start + (cur_x_end - cur_x_start) / 3, j = cur_y_start;
  const double gx = (grid_x[i][j] + grid_x[i + 1][j + 1]) * 0.5;
  const double gy = (grid_y[i][j] + grid_y[i + 1][j + 1]) * 0.5;
  for (auto _ : state) {
    int ni = 0, nj = 0;
    benchmark::DoNotOptimize(FindNodeAt(gx, gy, ni, nj));
  }
}
BENCHMARK(BM_SearchFirstRow)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
