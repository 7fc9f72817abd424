/*
 * Runs the sequential conversion from a command line: the arguments become a request, and the
 * request becomes one press of Start in the conversion window. Most of what the run needs is
 * handed over in the program's global Sequence_ variables and Path_Sequential_Save, not as
 * arguments, so order matters: paths are made absolute, the windows are created, files and outputs
 * are checked, the plot window is opened, its fields are set, and only then does the run begin. A
 * step that cannot go on prints its reason and ends the request with kHeadlessUnusable.
 */
#include "main/headless_convert.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "batch/animation_writer.h"
#include "batch/sequential_core.h"
#include "batch/sequential_info.h"
#include "batch/sequential_run.h"
#include "common/stop_signals.h"
#include "data/batch_tables.h"
#include "data/tables.h"
#include "main/headless_export.h"
#include "main/mainform.h"
#include "main/viewstate.h"
#include "platform/messages.h"
#include "platform/namepart.h"
#include "platform/namiapplication.h"
#include "platform/numbers.h"
#include "project/project.h"
#include "project/project_commands.h"
#include "view/subform.h"

namespace {

const char kCommand[] = "--convert";
const char kUsage[] =
    "usage: Nami --convert (--project P.NMI | --grid G [--vector V]... [--scalar S]...) "
    "--open NAME --series FILE... [--set FIELD=VALUE]... [--bitmaps DIR] "
    "[--animate OUT.gif|OUT.mp4] [--delay SECONDS]";

void fail(const QString &text) { PrintHeadlessFailure(kCommand, text); }

// The file that NAME names among the vector and scalar files: by its name part, or by its path.
struct SeriesStart {
  // Copied to Sequence_Kind, so the start file decides the kind for the whole series.
  QString kind;  // "Vector" or "Scalar"
  QString path;
};

// Vectors and scalars are searched as one list, so a name found in both counts as ambiguous. The
// index then tells the kind: with 2 vectors, index 1 is the second vector and index 3 is
// scalars[1].
bool findOpenedFile(const QString &name, const QStringList &vectors, const QStringList &scalars,
                    const QDir &base, SeriesStart *found) {
  const int k = HeadlessFileNamed(kCommand, name, vectors + scalars, base,
                                  QStringLiteral("no vector or scalar file %1 to open"),
                                  QStringLiteral("%1 names more than one file; give its path"));
  if (k < 0) return false;
  *found = k < vectors.size() ? SeriesStart{QStringLiteral("Vector"), vectors[k]}
                              : SeriesStart{QStringLiteral("Scalar"), scalars[k - vectors.size()]};
  return true;
}

// The project tables count from 1 and slot 0 is skipped. The count is capped at kProjectFileCount,
// the last slot, so a larger number cannot read past the table; a count of 0 gives an empty list.
QStringList projectList(const std::array<QString, kProjectFileCount + 1> &names, int count) {
  QStringList list;
  for (int k = 1; k <= std::min(count, kProjectFileCount); ++k) list << names[size_t(k)];
  return list;
}

// The grid and the file that the window opens on, from the project or the command line.
bool resolveFiles(const HeadlessConvertRequest &r, const QDir &base, QString *grid,
                  SeriesStart *start) {
  // Local copies, because a project replaces both lists while the request stays as it was given.
  QStringList vectors = r.vectors, scalars = r.scalars;
  *grid = r.grid;
  if (!r.project.isEmpty()) {
    if (!HeadlessProjectReadable(kCommand, r.project)) return false;
    // Only the project's file names are wanted: the file is read, not opened as a project, so
    // that nothing of the main window and no remembered folder changes.
    QString error;
    if (!ReadProjectFile(r.project, &error)) {
      fail(QStringLiteral("cannot read the project file %1: %2").arg(r.project, error));
      return false;
    }
    *grid = Grid_File_Name;
    // The names are copied out before ResetProject runs; from there on only the local lists and
    // *grid are used.
    vectors = projectList(Vector_File_Name, Vector_File_Number);
    scalars = projectList(Scalar_File_Name, Scalar_File_Number);
    // The conversion mode begins without a project, as it does from the main window.
    ResetProject();
  }
  if (!HeadlessDataReadable(kCommand, QStringLiteral("grid file"), *grid)) return false;
  if (!findOpenedFile(r.open, vectors, scalars, base, start)) return false;
  if (!HeadlessDataReadable(kCommand, QStringLiteral("file"), start->path)) return false;
  return true;
}

// The outputs the run writes, checked before anything is drawn.
bool setOutputs(const HeadlessConvertRequest &r) {
  // Both checks come before the first assignment, so a refused request leaves the output settings
  // untouched.
  if (!r.bitmaps.isEmpty() && !QFileInfo(r.bitmaps).isDir()) {
    fail(QStringLiteral("the bitmap folder %1 does not exist").arg(r.bitmaps));
    return false;
  }
  if (!r.animate.isEmpty() && AnimationTargetOf(r.animate) == AnimationTarget::Mp4WithoutFfmpeg) {
    // Only one program is named: ffmpeg if it is not found, otherwise ffprobe. With both absent
    // the message speaks of ffmpeg.
    fail(
        QStringLiteral("an MP4 needs the programs ffmpeg and ffprobe (package ffmpeg); %1 is "
                       "not installed")
            .arg(FfmpegProgram().isEmpty() ? QStringLiteral("ffmpeg") : QStringLiteral("ffprobe")));
    return false;
  }
  // Every setting is assigned, also for an output that was not asked for, so that nothing from an
  // earlier run in the same process carries over.
  Path_Sequential_Save = r.bitmaps;
  Sequence_Outputs.bitmaps = !r.bitmaps.isEmpty();
  Sequence_Outputs.animate = !r.animate.isEmpty();
  Sequence_Outputs.animation = r.animate;
  Sequence_Outputs.delaySeconds = r.delaySeconds;
  return true;
}

// Sequential conversion mode on the grid, with the window opened on the start file, and the
// series in its place afterwards.
bool setUpConversion(const QString &grid, const SeriesStart &start, const QStringList &series) {
  Sequence_Kind = start.kind;
  Sequence_Grid_Number = 1;
  // Slot 0 holds the grid and the series files begin at slot 1. Clearing the table first keeps
  // older names out of the slots that are not filled here.
  Sequence_File_Name.fill(QString());
  Sequence_File_Name[0] = grid;
  Sequence_File_Name[1] = start.path;
  Sequence_File_Number = 1;
  SetUpSequentialConversion();
  QCoreApplication::processEvents();
  if (!ActivePlotWindow()) {
    fail(QStringLiteral("no window could be opened on %1").arg(start.path));
    return false;
  }
  // Three files fill slots 1 to 3, the first one replacing the start file. The parser has held the
  // series to kSequenceFileLimit; a request built elsewhere must keep to that limit too.
  Sequence_File_Number = static_cast<std::int32_t>(series.size());
  for (int k = 0; k < series.size(); ++k) Sequence_File_Name[size_t(k + 1)] = series[k];
  return true;
}

// One line per converted file, "3/12 /path/VORTEX03.V", while the run goes on.
void printProgressLines(TSequential_Info *window) {
  // The window is also the context object of the connection, so the connection ends with the
  // window.
  QObject::connect(window, &TSequential_Info::fileConverted, window,
                   [](int number, int count, const QString &file) {
                     // The file name is inserted last, so that a percent sign followed by a digit
                     // in a path is not taken for a place still to be filled.
                     PrintHeadlessLine(stderr,
                                       QStringLiteral("%1/%2 %3").arg(number).arg(count).arg(file));
                   });
}

QString countOf(int count, const char *singular, const char *plural) {
  return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? singular : plural));
}

}  // namespace

// With 5 bitmaps, no animation asked for and a stop after 5 of 12 files, the text is "5 bitmaps
// written (stopped after 5 of 12 files)".
QString ConversionSummaryText(const SequentialRunSummary &run, bool bitmapsAsked) {
  QStringList written;
  if (bitmapsAsked) written << countOf(run.bitmaps, "bitmap", "bitmaps");
  // An animation that was asked for but not written still appears, as "0 animations".
  if (run.animationAsked)
    written << countOf(run.animationWritten ? 1 : 0, "animation", "animations");
  QString text = written.join(QStringLiteral(", ")) + QStringLiteral(" written");
  if (run.stopped)
    text +=
        QStringLiteral(" (stopped after %1 of %2 files)").arg(run.converted).arg(run.seriesFiles);
  return text;
}

bool IsHeadlessConvert(int argc, char **argv) { return IsHeadlessCommand(argc, argv, kCommand); }

// Everything is gathered in a local request and copied out at the end, so *request is unchanged
// when the arguments are refused.
bool ParseHeadlessConvertArguments(const QStringList &arguments, HeadlessConvertRequest *request,
                                   QString *error) {
  HeadlessConvertRequest r;
  auto refuse = [error](const QString &text) {
    if (error) *error = text;
    return false;
  };
  // Needed because delaySeconds already holds its default: the value alone cannot show whether
  // --delay was typed.
  bool delayGiven = false;
  HeadlessOptions options;
  options.fileOptions(&r)
      .files("--series", &r.series)
      .once("--bitmaps", &r.bitmaps)
      .output("--animate", &r.animate)
      .checked("--delay", [&](const QString &value) {
        // The returned text is the reason for refusing the value; an empty one accepts it.
        double seconds = 0;
        if (delayGiven) return QStringLiteral("--delay is given twice");
        // The finiteness test is not covered by the range test: a NaN is neither below the minimum
        // nor above the maximum and would pass both comparisons.
        if (!numbers::ParseReal(value, &seconds) || !std::isfinite(seconds) ||
            seconds < kAnimationDelayMin || seconds > kAnimationDelayMax)
          return QStringLiteral("--delay needs seconds from %1 to %2, not %3")
              .arg(kAnimationDelayMin)
              .arg(kAnimationDelayMax)
              .arg(value);
        r.delaySeconds = seconds;
        delayGiven = true;
        return QString();
      });
  if (!options.read(arguments, error) || !CheckHeadlessFiles(r, error)) return false;
  if (r.series.isEmpty()) return refuse(QStringLiteral("--series FILE... is missing"));
  if (r.series.size() > kSequenceFileLimit)
    return refuse(QStringLiteral("a series holds at most %1 files").arg(kSequenceFileLimit));
  if (r.bitmaps.isEmpty() && r.animate.isEmpty())
    return refuse(QStringLiteral("give --bitmaps DIR, --animate OUT or both"));
  // An MP4 without ffmpeg gets through here, as the argument itself is well formed; setOutputs
  // refuses it later.
  if (!r.animate.isEmpty() && AnimationTargetOf(r.animate) == AnimationTarget::NotAnAnimation)
    return refuse(QStringLiteral("--animate needs a .gif or .mp4 file, not %1").arg(r.animate));
  // Tested after all options are read, since --delay may stand before --animate.
  if (delayGiven && r.animate.isEmpty())
    return refuse(QStringLiteral("--delay goes with --animate"));
  *request = r;
  return true;
}

int RunHeadlessConvertRequest(const HeadlessConvertRequest &request) {
  // Paths are taken from the folder the conversion was started in; the main window changes
  // the current folder while it checks the remembered folders.
  const QDir base = QDir::current();
  HeadlessConvertRequest r = request;
  MakeHeadlessFilesAbsolute(&r, base);
  // An output that was not asked for must still be empty after this, because the later steps tell
  // by isEmpty what to write.
  for (QString *path : {&r.bitmaps, &r.animate}) *path = HeadlessAbsolute(*path, base);
  for (QString &path : r.series) path = HeadlessAbsolute(path, base);

  HeadlessSession session;
  session.createMainForm();
  CloseProject();

  QString grid;
  SeriesStart start;
  // The order of the two calls counts: the output settings are touched only once the grid and the
  // start file are known to be usable.
  if (!resolveFiles(r, base, &grid, &start) || !setOutputs(r)) return kHeadlessUnusable;
  if (!setUpConversion(grid, start, r.series)) return kHeadlessUnusable;
  // The fields belong to the active window's entry, so this has to follow setUpConversion, which
  // opens the window, and precede Start, which draws with them.
  for (const QString &assignment : r.sets) {
    QString error;
    if (!SetViewField(assignment, &error)) {
      fail(error);
      return kHeadlessUnusable;
    }
  }
  FormActivate(ActivePlotWindow());
  TSequential_Info *window = SequentialInfoWindow();
  // Connected before Start, or the first files would pass without a line.
  if (r.progressLines) printProgressLines(window);
  window->Sq_StartClick();
  QCoreApplication::processEvents();
  // LastRun is read straight after Start, which relies on Sq_StartClick returning only when the
  // series has ended.
  PrintHeadlessLine(stderr, ConversionSummaryText(window->LastRun, !r.bitmaps.isEmpty()));
  return session.status();
}

int RunHeadlessConvert(int argc, char **argv) {
  HeadlessConvertRequest request;
  // Both callbacks share the one request by reference: the first fills it, the second runs it.
  return RunHeadlessCommand(
      argc, argv, kCommand, kUsage,
      [&](const QStringList &arguments, QString *error) {
        return ParseHeadlessConvertArguments(arguments, &request, error);
      },
      [&] {
        // Set here and not before parsing, because the parser overwrites the whole request. With
        // standard error sent to a file the lines stay off.
        request.progressLines = ::isatty(STDERR_FILENO) == 1;
        // A stop signal presses the conversion window's stop: the run ends after the file in
        // progress, with everything written so far, and the program then ends by the signal.
        int status = kHeadlessOk;
        {
          OrderlyStop stop([] { sq_abort = true; });
          status = RunHeadlessConvertRequest(request);
        }
        // Stands outside the block so that the stop handler is gone and the request has returned,
        // its summary printed and its windows closed, before the signal ends the program.
        EndByReceivedStopSignal();
        return status;
      });
}
