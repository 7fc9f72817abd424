// Full redraws of the scalar plots on the largest sample (the cylinder O-grid, 121 × 61
// nodes, its pressure field) at 100 % and 800 %: empty picture, frame, plot, outline.
// Contour lines with 100 levels, black and coloured; the colour fill with 255 bands; the
// four profile kinds.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>

#include "data/host.h"
#include "data/readers.h"
#include "data/tables.h"
#include "data/viewinfo.h"
#include "platform/canvas.h"
#include "plot/contour_plot.h"
#include "plot/fill_plot.h"
#include "plot/frame.h"
#include "plot/profile_plot.h"

namespace {

const QString kSampleDir = QStringLiteral(NAMI_SOURCE_DIR "/samples/cylinder/");

// Loads the sample's grid and pressure as a scalar window would show them.
bool LoadSample() {
  static bool loaded = false;
  if (loaded) return true;
  if (!ReadGridFile(kSampleDir + QStringLiteral("CYLINDER.GRD"))) return false;
  scalar_slot_count = 1;
  data_slot = 1;
  ScalarData[1].Name = QStringLiteral("CYLINDER.P");
  if (!ReadScalarValues(kSampleDir + QStringLiteral("CYLINDER.P"), ScalarData[1])) return false;
  loaded = true;
  return true;
}

// Entry 1 as the active scalar window on the whole sample, with the scale of its data.
ViewInfo &OpenWindow(int magni) {
  info_number_max = 1;
  current_active_window = 1;
  ViewInfo &entry = ViewInfoTable[1];
  entry.Caption = QStringLiteral("CYLINDER.P");
  entry.FileType = FileType::Scalar;
  InitViewInfo(1);
  entry.Scalar_max = ArrayMax(ScalarData[1].S);
  entry.Scalar_min = ArrayMin(ScalarData[1].S);
  entry.line_num = 100;
  entry.SB_divided = 255;
  entry.XPos = (entry.x_start + entry.x_end) / 2;
  entry.YPos = (entry.y_start + entry.y_end) / 2;
  Host().setTrackBarPosition(TrackBar::Magnification, magni);
  return entry;
}

template <typename Setup, typename Draw>
void Redraw(benchmark::State &state, Setup setup, Draw draw, bool outline = true) {
  if (!LoadSample()) {
    state.SkipWithError("cannot read the cylinder sample");
    return;
  }
  setup(OpenWindow(static_cast<int>(state.range(0))));
  QImage image;
  for (auto _ : state) {
    Canvas canvas(image);
    ClearPlot(canvas);
    ComputeFrame(image);
    draw(canvas);
    if (outline) DrawAreaOutline(canvas);
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["pixels"] = static_cast<double>(image.width()) * image.height();
}

void NoSetup(ViewInfo &) {}

void BM_ContourBlack(benchmark::State &state) {
  Redraw(state, NoSetup, [](Canvas &canvas) { DrawContours(canvas); });
}

void BM_ContourColour(benchmark::State &state) {
  Redraw(
      state, [](ViewInfo &entry) { entry.Color = true; },
      [](Canvas &canvas) { DrawContours(canvas); });
}

void BM_ContourWidth3(benchmark::State &state) {
  Redraw(
      state, [](ViewInfo &entry) { entry.line_width = 3; },
      [](Canvas &canvas) { DrawContours(canvas); });
}

void BM_ColourFill(benchmark::State &state) {
  Redraw(state, NoSetup, [](Canvas &canvas) { DrawColourFill(canvas); });
}

void BM_AllProfiles(benchmark::State &state) {
  Redraw(state, NoSetup, [](Canvas &canvas) { DrawAllProfiles(canvas); });
}

void BM_ColumnProfile(benchmark::State &state) {
  Redraw(state, NoSetup, [](Canvas &canvas) { DrawColumnProfile(canvas); });
}

void BM_RowProfile(benchmark::State &state) {
  Redraw(state, NoSetup, [](Canvas &canvas) { DrawRowProfile(canvas); });
}

void BM_DetailProfile(benchmark::State &state) {
  Redraw(
      state,
      [](ViewInfo &entry) {
        entry.Detail_Point = true;
        entry.Y_Scale = true;
      },
      [](Canvas &canvas) { DrawDetailProfile(canvas); }, false);
}

}  // namespace

BENCHMARK(BM_ContourBlack)->Arg(100)->Arg(800)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContourColour)->Arg(100)->Arg(800)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContourWidth3)->Arg(100)->Arg(800)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColourFill)->Arg(100)->Arg(800)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllProfiles)->Arg(100)->Arg(800)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColumnProfile)->Arg(100)->Arg(800)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RowProfile)->Arg(100)->Arg(800)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DetailProfile)->Arg(100)->Arg(800)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  RegisterFontSubstitutions();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
