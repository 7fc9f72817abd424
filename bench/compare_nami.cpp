// Nami's half of the side-by-side timing (bench/compare): the program's own main window and
// plot windows on the offscreen platform, timed through the same entries the user reaches.
//
//   compare_nami --generate DIR
//       writes the synthetic 150 × 150 O-grid (OGRID150.GRD, .V, .P) into DIR
//   compare_nami --case NAME:GRID:VECTOR:SCALAR ... [--series DIR] --work DIR [--min-time S]
//       times, for every case, the file reads, the full redraw of each plot kind at 100 % and
//       800 % and the GRA export, then the sequential conversion of the series in DIR (its
//       *.GRD and *.V files), and that series as one animated GIF. Prints one line per row: key,
//       TAB, best time in seconds, TAB, median time in seconds, TAB, repetitions. --only times just
//       the rows whose key contains the text (for profiling one row); --hashes FILE writes a
//       fingerprint of each redrawn picture, to check that a change leaves every pixel as it was;
//       --quiet-host 1 times the redraws without progress bar steps and with the hidden memos
//       as plain lists (an experiment, to show what those two cost).
//
// A full redraw is RedrawActive on the active plot window: the picture emptied, the frame,
// the plot, the outline, the overlays and the state dump, exactly as a slider release does.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "batch/sequential_core.h"
#include "batch/sequential_info.h"
#include "batch/sequential_run.h"
#include "data/batch_tables.h"
#include "data/host.h"
#include "data/readers.h"
#include "data/tables.h"
#include "main/mainform.h"
#include "main/redraw.h"
#include "main/viewstate.h"
#include "platform/messages.h"
#include "platform/trackbarex.h"
#include "samples/ogrid_sample.h"
#include "samples/plot_walk.h"
#include "view/gra_export.h"
#include "view/subform.h"
#include "view/vector_export.h"

namespace {

double minTime = 0.4;  // seconds of repetitions per row (after one untimed run)
QString onlyRows;      // when set, only the rows whose key contains it are timed (profiling)
std::FILE *hashFile = nullptr;  // --hashes: a fingerprint of every redrawn picture goes here

// Runs `work` once untimed, then repeatedly until minTime has passed (at least three and at
// most 500 times), and prints the best and the median time.
void timeRow(const QString &key, const std::function<void()> &work,
             const std::function<void()> &warmUp = {}) {
  if (!onlyRows.isEmpty() && !key.contains(onlyRows)) return;
  if (warmUp)
    warmUp();
  else
    work();
  std::vector<double> times;
  QElapsedTimer total;
  total.start();
  while (times.size() < 3 || (total.elapsed() < minTime * 1000 && times.size() < 500)) {
    QElapsedTimer one;
    one.start();
    work();
    times.push_back(static_cast<double>(one.nsecsElapsed()) * 1e-9);
  }
  std::sort(times.begin(), times.end());
  std::printf("%s\t%.9f\t%.9f\t%zu\n", qPrintable(key), times.front(), times[times.size() / 2],
              times.size());
  std::fflush(stdout);
}

// ---- an experiment: what the progress bar and the hidden memos cost ---------------------

// Passes everything to the main window but the progress bar steps, which it drops, and the
// hidden memos, which it keeps as plain lists of at most 5000 lines. With --quiet-host the
// redraws run through it, to show how much of a redraw those two take; the rows of the
// comparison are timed without it.
class QuietHost : public ViewerHost {
 public:
  explicit QuietHost(ViewerHost &inner) : inner_(inner) {}
  void setPositionBarRanges(int a, int b, int c, int d) override {
    inner_.setPositionBarRanges(a, b, c, d);
  }
  void showMagnification(int magni) override { inner_.showMagnification(magni); }
  void redrawActive() override { inner_.redrawActive(); }
  void resetMainCaption() override { inner_.resetMainCaption(); }
  void setTrackBarPosition(TrackBar bar, int position) override {
    inner_.setTrackBarPosition(bar, position);
  }
  void setProgress(int, int) override {}
  void appendMemo(Memo memo, const QString &line) override {
    QStringList &lines = memos_[int(memo)];
    lines << line;
    if (lines.size() > 5000) lines.removeFirst();
  }
  void clearMemo(Memo memo) override { memos_[int(memo)].clear(); }
  QStringList memoLines(Memo memo) const override { return memos_[int(memo)]; }
  void fitActivePlotWindow(int width, int height) override {
    inner_.fitActivePlotWindow(width, height);
  }
  void processEvents() override { inner_.processEvents(); }
  void setStatusText(int edit, const QString &text) override { inner_.setStatusText(edit, text); }
  QString statusText(int edit) const override { return inner_.statusText(edit); }

 protected:
  int sliderPosition(TrackBar bar) const override { return inner_.trackBarPosition(bar); }

 private:
  ViewerHost &inner_;
  QStringList memos_[3];
};
bool quietHost = false;

// ---- cases -------------------------------------------------------------------------------

using plot_walk::Case;
using plot_walk::flushEvents;
using plot_walk::loadCase;

// One redraw under a name of its own, so that a profiler can collect it alone
// (valgrind --tool=callgrind --toggle-collect=TimedRedraw).
__attribute__((noinline)) void TimedRedraw() { RedrawActive(); }

// A fingerprint of the active window's picture, so that an optimisation can be checked to
// leave every pixel as it was (compare the --hashes files of two builds).
void writePictureHash(const QString &key) {
  if (!hashFile || !ActivePlotWindow()) return;
  const QImage &picture = ActivePlotWindow()->Image1->picture();
  std::fprintf(hashFile, "%s\t%dx%d\t%s\n", qPrintable(key), picture.width(), picture.height(),
               plot_walk::pictureFingerprint(picture).constData());
  std::fflush(hashFile);
}

void timeRedraw(const QString &key) {
  std::unique_ptr<QuietHost> quiet;
  ViewerHost *shown = nullptr;
  if (quietHost) {
    quiet = std::make_unique<QuietHost>(Host());
    shown = SetHost(quiet.get());
  }
  // The untimed first run is not a TimedRedraw, so a profile holds the timed runs alone.
  timeRow(
      key, [] { TimedRedraw(); }, [] { RedrawActive(); });
  if (quiet) SetHost(shown);
  if (onlyRows.isEmpty() || key.contains(onlyRows)) writePictureHash(key);
}

// The SVG and PDF files of the 100-level contour window and of the 255-band fill, each with
// the redraw that records the drawing, as the File menu writes them.
void timeVectorExports(const Case &c, const QString &work) {
  ViewInfo &v = plot_walk::activeEntry();
  const std::pair<const char *, ScalarViewType> views[] = {{"contour100", ScalarViewType::Contour},
                                                           {"fill255", ScalarViewType::Fill}};
  for (const auto &[name, type] : views) {
    v.ScalarViewType = type;
    v.Color = false;
    v.line_num = 100;
    v.SB_divided = 255;
    RedrawActive();
    for (const auto &[suffix, format] :
         {std::pair{"svg", PictureFormat::Svg}, std::pair{"pdf", PictureFormat::Pdf}}) {
      const QString file = work + "/" + c.name + "-" + name + "." + suffix;
      timeRow(c.name + "/" + suffix + "-" + name, [&, format = format] {
        QString error;
        if (!WriteActivePlot(format, file, &error)) std::fprintf(stderr, "%s\n", qPrintable(error));
      });
    }
  }
}

void timeCase(const Case &c, const QString &work) {
  // The readers.
  loadCase(c);
  timeRow(c.name + "/read-grid", [&] { ReadGridFile(c.grid); });
  timeRow(c.name + "/read-vector", [&] { ReadVectorValues(c.vector, VectorData[1]); });
  timeRow(c.name + "/read-scalar", [&] { ReadScalarValues(c.scalar, ScalarData[1]); });

  for (int magni : {100, 800}) {
    plot_walk::walk(c, magni, timeRedraw);
    if (magni == 100) {
      // The GRA export of the contour picture as the window last drew it.
      ViewInfo &v = plot_walk::activeEntry();
      v.ScalarViewType = ScalarViewType::Contour;
      v.line_num = 100;
      RedrawActive();
      const QString gra = work + "/" + c.name + ".gra";
      timeRow(c.name + "/gra-contour100", [&] {
        QString error;
        if (!ExportGraToFile(gra, &error)) std::fprintf(stderr, "%s\n", qPrintable(error));
      });
      timeVectorExports(c, work);
    }
  }
  CloseAllPlotWindows();
  flushEvents();
}

// The sequential conversion of every *.V file in `folder` on its *.GRD grid with the given
// outputs, through the conversion window's start button; the row is the time per file.
void timeSeriesRun(const QString &key, const QString &folder, const QString &work,
                   const SeriesOutputs &outputs) {
  if (!onlyRows.isEmpty() && !key.contains(onlyRows)) return;
  const QDir dir(folder);
  const QStringList grids = dir.entryList({"*.GRD"}, QDir::Files, QDir::Name);
  const QStringList series = dir.entryList({"*.V"}, QDir::Files, QDir::Name);
  if (grids.isEmpty() || series.isEmpty()) {
    std::fprintf(stderr, "no series in %s\n", qPrintable(folder));
    return;
  }
  CloseAllPlotWindows();
  flushEvents();
  ResetProject();
  ClearData();
  Sequence_Kind = QStringLiteral("Vector");
  Sequence_Grid_Number = 1;
  Sequence_File_Number = static_cast<std::int32_t>(series.size());
  Sequence_File_Name[0] = dir.absoluteFilePath(grids.first());
  for (int k = 0; k < series.size(); ++k)
    Sequence_File_Name[size_t(k + 1)] = dir.absoluteFilePath(series[k]);
  QDir().mkpath(work);
  Path_Sequential_Save = work;
  const SeriesOutputs before = Sequence_Outputs;
  Sequence_Outputs = outputs;
  SetUpSequentialConversion();
  flushEvents();
  TSequential_Info info(Nami_Main_Form);
  const double files = static_cast<double>(series.size());
  // One run converts the whole series; the row is the time of one file.
  std::vector<double> times;
  QElapsedTimer total;
  total.start();
  info.Sq_StartClick();
  while (times.size() < 3 || (total.elapsed() < minTime * 1000 * 2 && times.size() < 200)) {
    QElapsedTimer one;
    one.start();
    info.Sq_StartClick();
    times.push_back(static_cast<double>(one.nsecsElapsed()) * 1e-9 / files);
  }
  std::sort(times.begin(), times.end());
  std::printf("%s\t%.9f\t%.9f\t%zu\n", qPrintable(key), times.front(), times[times.size() / 2],
              times.size());
  std::fflush(stdout);
  Sequence_Outputs = before;
  CloseAllPlotWindows();
  flushEvents();
  sequential_mode = false;
  video_mode = false;
}

// The bitmaps of the series; matplotlib's peer saves one BMP a file.
void timeSeries(const QString &folder, const QString &work) {
  SeriesOutputs bitmaps = Sequence_Outputs;
  bitmaps.bitmaps = true;
  bitmaps.animate = false;
  timeSeriesRun(QStringLiteral("series/convert-per-file"), folder, work + "/series", bitmaps);
}

// The same series written as one animated GIF only (no bitmaps); the time is per frame.
// matplotlib's peer is FuncAnimation with the Pillow GIF writer.
void timeSeriesAnimation(const QString &folder, const QString &work) {
  SeriesOutputs animation = Sequence_Outputs;
  animation.bitmaps = false;
  animation.animate = true;
  animation.animation = work + "/series.gif";
  animation.delaySeconds = 0.5;
  timeSeriesRun(QStringLiteral("series/animate-gif-per-frame"), folder, work, animation);
}

int usage() {
  std::fprintf(stderr,
               "usage: compare_nami --generate DIR\n"
               "       compare_nami --case NAME:GRID:VECTOR:SCALAR ... [--series DIR] --work DIR "
               "[--min-time S] [--only KEY-PART] [--hashes FILE] [--quiet-host 1]\n");
  return 2;
}

}  // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  if (args.size() == 2 && args[0] == "--generate") {
    QDir().mkpath(args[1]);
    return ogrid_sample::Write(args[1], QStringLiteral("OGRID150"), 150) ? 0 : 1;
  }
  std::vector<Case> cases;
  QString series, work;
  for (int k = 0; k < args.size(); ++k) {
    if (k + 1 >= args.size()) return usage();
    const QString &option = args[k];
    const QString value = args[++k];
    if (option == "--case") {
      const QStringList parts = value.split(':');
      if (parts.size() != 4) return usage();
      cases.push_back({parts[0], parts[1], parts[2], parts[3]});
    } else if (option == "--series") {
      series = value;
    } else if (option == "--work") {
      work = value;
    } else if (option == "--quiet-host") {
      quietHost = value == "1";
    } else if (option == "--hashes") {
      hashFile = std::fopen(qPrintable(value), "w");
      if (!hashFile) return usage();
    } else if (option == "--only") {
      onlyRows = value;
    } else if (option == "--min-time") {
      minTime = value.toDouble();
    } else {
      return usage();
    }
  }
  if (work.isEmpty() || (cases.empty() && series.isEmpty())) return usage();
  QDir().mkpath(work);

  // Every box the program would show goes to standard error; questions take their first answer.
  setMessageBackend([](const MessageRequest &request) {
    std::fprintf(stderr, "message: %s\n", qPrintable(request.text));
    const bool okButton =
        request.buttons == MessageButtons::Ok || request.buttons == MessageButtons::OkCancel;
    return okButton ? MessageResult::Ok : MessageResult::Yes;
  });
  auto *main = new TNami_Main_Form;
  main->resize(1200, 900);
  main->show();
  flushEvents();
  for (const Case &c : cases) timeCase(c, work);
  if (!series.isEmpty()) timeSeries(series, work);
  if (!series.isEmpty()) timeSeriesAnimation(series, work + "/animation");
  CloseAllPlotWindows();
  flushEvents();
  delete main;
  return 0;
}
