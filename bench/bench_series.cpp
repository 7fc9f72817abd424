// Sequential conversion throughput: the sample vortex series (12 vector files on a 41 × 31
// grid) converted into 640 × 480 bitmaps by the conversion window, as files per second; and
// the parts of one file's conversion on their own (re-read and redraw, bitmap write).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <cstdio>

#include "batch/sequential_core.h"
#include "batch/sequential_info.h"
#include "batch/sequential_run.h"
#include "data/batch_tables.h"
#include "data/tables.h"
#include "main/mainform.h"
#include "main/redraw.h"
#include "main/viewstate.h"
#include "platform/messages.h"
#include "view/bitmap_file.h"
#include "view/subform.h"

namespace {

const QString kSeries = QStringLiteral(NAMI_SOURCE_DIR "/samples/series/");
constexpr int kFiles = 12;

QString seriesFile(int k) {
  return kSeries + QStringLiteral("VORTEX%1.V").arg(k, 2, 10, QLatin1Char('0'));
}

// The conversion mode set up once on the sample series, writing into a temporary folder.
struct Conversion {
  QTemporaryDir out;
  TNami_Main_Form *main = nullptr;
  TSequential_Info *info = nullptr;
  bool ready = false;

  Conversion() {
    main = new TNami_Main_Form;
    main->resize(1100, 800);
    main->show();
    Path_Sequential_Save = out.path();
    Sequence_Grid_Number = 1;
    Sequence_File_Name[0] = kSeries + QStringLiteral("VORTEX.GRD");
    Sequence_Kind = QStringLiteral("Vector");
    Sequence_File_Number = kFiles;
    for (int k = 1; k <= kFiles; ++k) Sequence_File_Name[size_t(k)] = seriesFile(k);
    SetUpSequentialConversion();
    info = new TSequential_Info(main);
    ready = ActivePlotWindow() != nullptr &&
            ActivePlotWindow()->Image1->picture().size() == QSize(640, 480);
  }
};

Conversion &conversion() {
  static Conversion instance;
  return instance;
}

// The whole run of the conversion window over the series.
void BM_SeriesConversion(benchmark::State &state) {
  Conversion &c = conversion();
  if (!c.ready) {
    state.SkipWithError("cannot set up the sample series");
    return;
  }
  for (auto _ : state) c.info->Sq_StartClick();
  if (QDir(c.out.path()).entryList(QDir::Files).size() != kFiles)
    state.SkipWithError("bitmaps missing");
  state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_SeriesConversion)->Unit(benchmark::kMillisecond);

// One file re-read and redrawn, without the bitmap.
void BM_SeriesReadAndRedraw(benchmark::State &state) {
  Conversion &c = conversion();
  if (!c.ready) {
    state.SkipWithError("cannot set up the sample series");
    return;
  }
  int k = 0;
  for (auto _ : state) {
    ReadSeriesFile(seriesFile(k % kFiles + 1));
    ++k;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SeriesReadAndRedraw)->Unit(benchmark::kMicrosecond);

// The 640 × 480 bitmap written through its temporary file.
void BM_SeriesBitmapWrite(benchmark::State &state) {
  Conversion &c = conversion();
  if (!c.ready) {
    state.SkipWithError("cannot set up the sample series");
    return;
  }
  const QImage picture = ActivePlotWindow()->Image1->picture();
  const QString name = c.out.filePath(QStringLiteral("WRITE.bmp"));
  for (auto _ : state) benchmark::DoNotOptimize(SavePictureAsBitmap(picture, name, nullptr));
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * QFileInfo(name).size());
}
BENCHMARK(BM_SeriesBitmapWrite)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char **argv) {
  // The windows are drawn off screen; no box may wait for an answer.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  setMessageBackend([](const MessageRequest &request) {
    std::fprintf(stderr, "message: %s\n", request.text.toUtf8().constData());
    return MessageResult::Ok;
  });
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
