// Full redraws of the scalar plots on the largest sample (the cylinder O-grid, 121 × 61
// nodes, its pressure field) at 100 % and 800 %: empty picture, frame, plot, outline.
// Contour lines with 100 levels, black and coloured; the colour fill with 255 bands; the
// four profile kinds. The cells of the colour fill alone: through the painter, written one by
// one, and written in a batch shared among threads.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <array>
#include <cmath>
#include <vector>

#include "data/host.h"
#include "data/readers.h"
#include "data/tables.h"
#include "data/viewinfo.h"
#include "platform/canvas.h"
#include "plot/cell_fill.h"
#include "plot/contour_plot.h"
#include "plot/fill_plot.h"
#include "plot/frame.h"
#include "plot/profile_plot.h"

namespace {

// Times whole redraws of a scalar window and, apart from them, the filling of four-cornered cells.
// A redraw benchmark hands Redraw a setup and a draw function; Redraw has LoadSample fill the
// global tables and OpenWindow prepare entry 1, applies the setup once and repeats the drawing in
// the timed loop. The cell benchmarks need no sample: MakeCellRun builds picture, corners and
// colours in memory, so QPainter and cellfill::Draw get identical work. main creates the Qt
// application before any benchmark runs.
const QString kSampleDir = QStringLiteral(NAMI_SOURCE_DIR "/samples/cylinder/");

// Loads the sample's grid and pressure as a scalar window would show them.
bool LoadSample() {
  // Set only after both files were read, so later benchmarks reuse the tables, while a failed read
  // is tried again by the next one.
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
  // The scale comes from the values in slot 1, so LoadSample must have succeeded before this runs.
  entry.Scalar_max = ArrayMax(ScalarData[1].S);
  entry.Scalar_min = ArrayMin(ScalarData[1].S);
  entry.line_num = 100;
  entry.SB_divided = 255;
  // Integer midpoint of the shown node range, taken after InitViewInfo: a range of 1 to 121 gives
  // node 61.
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
  // Runs after OpenWindow, so the setup can override its values, and before the loop, so neither
  // is timed.
  setup(OpenWindow(static_cast<int>(state.range(0))));
  // Lives outside the loop, so each pass starts with the picture the last one left, and its final
  // size can be read for the counter.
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

// The false passed last makes Redraw skip DrawAreaOutline, so this time holds no outline, unlike
// the other plots.
void BM_DetailProfile(benchmark::State &state) {
  Redraw(
      state,
      [](ViewInfo &entry) {
        entry.Detail_Point = true;
        entry.Y_Scale = true;
      },
      [](Canvas &canvas) { DrawDetailProfile(canvas); }, false);
}

// The cells alone, without the rest of a redraw: a 150 × 150 node grid bent into a ring (as
// the O-grid of the comparison) over a 500 × 500 picture times the magnification, each cell in
// the colour of its position.
struct CellRun {
  QImage image;
  std::vector<std::array<QPoint, 4>> cells;
  std::vector<QRgb> colours;
};

// Magnification 100 gives a side of 500 pixels and 800 gives 4000, with the same 149 × 149 = 22201
// cells, so only the cell size changes.
CellRun MakeCellRun(int magni) {
  constexpr int kNodes = 150;
  const double size = 500.0 * magni / 100;
  CellRun run;
  run.image = QImage(static_cast<int>(size), static_cast<int>(size), QImage::Format_RGB32);
  run.image.fill(0xFFFFFFFFu);
  const auto node = [&](int i, int j) {
    // Dividing by kNodes - 1 brings the last column back to the angle of the first, which closes
    // the ring. The radius runs from 0.05 to 0.45 of the side, so at 500 pixels the ring spans
    // about 25 to 475 and stays inside the picture.
    const double angle = 2 * M_PI * i / (kNodes - 1), radius = 0.05 + 0.4 * j / (kNodes - 1);
    return QPoint(static_cast<int>(size * (0.5 + radius * std::cos(angle))),
                  static_cast<int>(size * (0.5 + radius * std::sin(angle))));
  };
  for (int j = 0; j + 1 < kNodes; ++j) {
    for (int i = 0; i + 1 < kNodes; ++i) {
      // The corners go round the cell; swapping the last two would make the outline cross itself.
      run.cells.push_back({node(i, j), node(i + 1, j), node(i + 1, j + 1), node(i, j + 1)});
      // Opaque alpha over a number made from the position: i = 1, j = 2 gives 37 + 202 = 239, so
      // 0xFF0000EF. Neighbours differ by 37 or 101.
      run.colours.push_back(0xFF000000u | static_cast<QRgb>((i * 37 + j * 101) & 0xFFFFFF));
    }
  }
  return run;
}

void BM_CellsPainted(benchmark::State &state) {
  CellRun run = MakeCellRun(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    QPainter painter(&run.image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (size_t n = 0; n < run.cells.size(); ++n) {
      // Width 0 is Qt's cosmetic pen, one pixel wide at any scale; in the brush's colour it makes
      // the border part of the cell.
      painter.setPen(QPen(QColor(run.colours[n]), 0));
      painter.setBrush(QColor(run.colours[n]));
      painter.drawPolygon(run.cells[n].data(), 4);
    }
  }
}

// The stride is counted in pixels, not bytes: 2000 bytes a line become 500. The target points into
// the image's own memory, so the image must outlive it and keep its buffer.
cellfill::Target TargetOf(QImage &image) {
  return cellfill::Target{reinterpret_cast<QRgb *>(image.bits()),
                          image.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb)),
                          image.width(), image.height()};
}

void BM_CellsWritten(benchmark::State &state) {
  CellRun run = MakeCellRun(static_cast<int>(state.range(0)));
  const cellfill::Target target = TargetOf(run.image);
  for (auto _ : state) {
    for (size_t n = 0; n < run.cells.size(); ++n) {
      const QPoint(&corners)[4] = *reinterpret_cast<const QPoint(*)[4]>(run.cells[n].data());
      cellfill::Draw(target, corners, run.colours[n], run.colours[n]);
    }
    benchmark::DoNotOptimize(run.image.constBits());
  }
}

}  // namespace

// The argument reaches the benchmark as state.range(0), the magnification in percent.
BENCHMARK(BM_CellsPainted)->Arg(100)->Arg(800)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CellsWritten)->Arg(100)->Arg(800)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContourBlack)->Arg(100)->Arg(800)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContourColour)->Arg(100)->Arg(800)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContourWidth3)->Arg(100)->Arg(800)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColourFill)->Arg(100)->Arg(800)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllProfiles)->Arg(100)->Arg(800)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColumnProfile)->Arg(100)->Arg(800)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RowProfile)->Arg(100)->Arg(800)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DetailProfile)->Arg(100)->Arg(800)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
  // Must be set before QGuiApplication is constructed, which picks the platform plugin then.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  RegisterFontSubstitutions();
  benchmark::Initialize(&argc, argv);
  // Initialize has already removed the flags it knows, so whatever is left stops the run with exit
  // code 1.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
