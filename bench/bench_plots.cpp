// Full redraws of the grid plot and the vector plot on the largest sample (the cylinder
// O-grid, 121 × 61 nodes) at 100 % and 800 %: empty picture, frame, plot, outline.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "data/host.h"
#include "data/readers.h"
#include "data/tables.h"
#include "data/viewinfo.h"
#include "platform/canvas.h"
#include "plot/frame.h"
#include "plot/grid_plot.h"
#include "plot/vector_plot.h"

namespace {

const QString kSampleDir = QStringLiteral(NAMI_SOURCE_DIR "/samples/cylinder/");

// Loads the sample's grid and velocity as a vector window would show them.
bool LoadSample() {
  static bool loaded = false;
  if (loaded) return true;
  if (!ReadGridFile(kSampleDir + QStringLiteral("CYLINDER.GRD"))) return false;
  vector_slot_count = 1;
  data_slot = 1;
  VectorData[1].Name = QStringLiteral("CYLINDER.V");
  if (!ReadVectorValues(kSampleDir + QStringLiteral("CYLINDER.V"), VectorData[1])) return false;
  loaded = true;
  return true;
}

// Entry 1 as the active window on the whole sample.
void OpenWindow(FileType kind, int magni) {
  info_number_max = 1;
  current_active_window = 1;
  ViewInfoTable[1].Caption = QStringLiteral("CYLINDER");
  ViewInfoTable[1].FileType = kind;
  InitViewInfo(1);
  Host().setTrackBarPosition(TrackBar::Magnification, magni);
}

template <typename Draw>
void Redraw(benchmark::State &state, FileType kind, Draw draw) {
  if (!LoadSample()) {
    state.SkipWithError("cannot read the cylinder sample");
    return;
  }
  OpenWindow(kind, static_cast<int>(state.range(0)));
  QImage image;
  for (auto _ : state) {
    Canvas canvas(image);
    ClearPlot(canvas);
    ComputeFrame(image);
    draw(canvas);
    DrawAreaOutline(canvas);
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["pixels"] = static_cast<double>(image.width()) * image.height();
}

void BM_GridPlot(benchmark::State &state) {
  Redraw(state, FileType::Grid, [](Canvas &canvas) { DrawGrid(canvas); });
}

void BM_VectorPlotGridMode(benchmark::State &state) {
  Redraw(state, FileType::Vector, [](Canvas &canvas) { DrawVectors(canvas); });
}

void BM_VectorPlotDotMode(benchmark::State &state) {
  Host().setTrackBarPosition(TrackBar::XStep, 10);
  Host().setTrackBarPosition(TrackBar::YStep, 10);
  Redraw(state, FileType::Vector, [](Canvas &canvas) {
    ViewInfoTable[1].grid_x_mode = false;
    ViewInfoTable[1].grid_y_mode = false;
    DrawVectors(canvas);
  });
  Host().setTrackBarPosition(TrackBar::XStep, 1);
  Host().setTrackBarPosition(TrackBar::YStep, 1);
}

// The frame alone: extents, mapping and picture.
void BM_Frame(benchmark::State &state) {
  Redraw(state, FileType::Grid, [](Canvas &) {});
}

// A white plot bitmap of 4000 × 4000 pixels (800 %) made again and again, as every redraw
// does, with nothing drawn in between: the bits of the last one come back to the picture
// memory, which makes them white in the background while the other buffer is handed out, so
// this is the pace at which the memory takes the fill (at 500 × 500 the fill is done when
// the bitmap is made).
void BM_NewPlotBitmap(benchmark::State &state) {
  const int side = static_cast<int>(state.range(0));
  for (auto _ : state) {
    QImage image = NewPlotBitmap(side, side);
    benchmark::DoNotOptimize(image.constBits());
  }
  state.SetBytesProcessed(state.iterations() * qint64{side} * side * 4);
}

// Long one-pixel lines across a white 4000 × 4000 picture in every direction, steep ones
// touching a new row of 16 KB with every pixel, in the pen mode given (0 copy, 1 mask).
void BM_ThinLines(benchmark::State &state) {
  QImage image = NewPlotBitmap(4000, 4000);
  Canvas canvas(image);
  canvas.setPenMode(state.range(0) == 0 ? PenMode::Copy : PenMode::Mask);
  canvas.setPenColor(0xFFC0C0C0u);
  std::int64_t pixels = 0;
  for (auto _ : state) {
    for (int k = 0; k < 400; ++k) {
      const int a = (k * 37) % 4000, b = (k * 101) % 4000;
      canvas.moveTo(a, 0);
      canvas.lineTo(b, 3999);
      canvas.moveTo(0, b);
      canvas.lineTo(3999, a);
      pixels += 2 * 4000;
    }
  }
  benchmark::DoNotOptimize(canvas.image().constBits());
  state.counters["pixels/s"] =
      benchmark::Counter(static_cast<double>(pixels), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_NewPlotBitmap)->Arg(500)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThinLines)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame)->Arg(100)->Arg(800)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridPlot)->Arg(100)->Arg(800)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VectorPlotGridMode)->Arg(100)->Arg(800)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VectorPlotDotMode)->Arg(100)->Arg(800)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
