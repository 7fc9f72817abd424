#include "main/headless_convert.h"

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

constexpr int kExitOk = 0;
constexpr int kExitUnusable = 2;
constexpr int kExitFormatWarning = 3;
constexpr int kExitOutputFailed = 4;

const char kUsage[] =
    "usage: Nami --convert (--project P.NMI | --grid G [--vector V]... [--scalar S]...) "
    "--open NAME --series FILE... [--set FIELD=VALUE]... [--bitmaps DIR] "
    "[--animate OUT.gif|OUT.mp4] [--delay SECONDS]";

void printLine(std::FILE *stream, const QString &text) {
  const QByteArray bytes = text.toUtf8();
  std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
  std::fputc('\n', stream);
  std::fflush(stream);
}

void fail(const QString &text) { printLine(stderr, QStringLiteral("Nami --convert: ") + text); }

// Every box becomes a line on standard error and raises the exit status it stands for: a
// warning (a series file in a bad format) 3, an error (a file not opened or not written) 4.
// A question takes its first answer.
class ConvertSession {
 public:
  ConvertSession()
      : previous_(setMessageBackend([this](const MessageRequest &request) {
          printLine(stderr, request.text);
          if (request.icon == MessageIcon::Error) status_ = kExitOutputFailed;
          if (request.icon == MessageIcon::Warning && status_ == kExitOk)
            status_ = kExitFormatWarning;
          switch (request.buttons) {
            case MessageButtons::YesNo:
            case MessageButtons::YesNoCancel:
              return MessageResult::Yes;
            default:
              return MessageResult::Ok;
          }
        })) {}
  ~ConvertSession() {
    CloseAllPlotWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete main_;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    setMessageBackend(std::move(previous_));
  }
  ConvertSession(const ConvertSession &) = delete;
  ConvertSession &operator=(const ConvertSession &) = delete;

  TNami_Main_Form &createMainForm() {
    main_ = new TNami_Main_Form;
    main_->show();
    QCoreApplication::processEvents();
    return *main_;
  }
  int status() const { return status_; }

 private:
  MessageBackend previous_;
  TNami_Main_Form *main_ = nullptr;
  int status_ = kExitOk;
};

QString absolute(const QString &path, const QDir &base) {
  return path.isEmpty() ? path : QDir::cleanPath(base.absoluteFilePath(path));
}

bool readable(const QString &path) {
  const QFileInfo info(path);
  return info.isFile() && info.isReadable();
}

// The file that NAME names among the vector and scalar files: by its name part, or by its path.
struct SeriesStart {
  QString kind;  // "Vector" or "Scalar"
  QString path;
};

bool findOpenedFile(const QString &name, const QStringList &vectors, const QStringList &scalars,
                    const QDir &base, SeriesStart *found) {
  QList<SeriesStart> candidates;
  auto consider = [&](const QString &kind, const QStringList &paths) {
    for (const QString &path : paths)
      if (!path.isEmpty() &&
          (NamePart(path) == name || path == name || absolute(path, base) == absolute(name, base)))
        candidates << SeriesStart{kind, path};
  };
  consider(QStringLiteral("Vector"), vectors);
  consider(QStringLiteral("Scalar"), scalars);
  if (candidates.isEmpty()) {
    fail(QStringLiteral("no vector or scalar file %1 to open").arg(name));
    return false;
  }
  if (candidates.size() > 1) {
    fail(QStringLiteral("%1 names more than one file; give its path").arg(name));
    return false;
  }
  *found = candidates.first();
  return true;
}

QStringList projectList(const std::array<QString, kProjectFileCount + 1> &names, int count) {
  QStringList list;
  for (int k = 1; k <= std::min(count, kProjectFileCount); ++k) list << names[size_t(k)];
  return list;
}

// The grid and the file that the window opens on, from the project or the command line.
bool resolveFiles(const HeadlessConvertRequest &r, const QDir &base, QString *grid,
                  SeriesStart *start) {
  QStringList vectors = r.vectors, scalars = r.scalars;
  *grid = r.grid;
  if (!r.project.isEmpty()) {
    if (!readable(r.project)) {
      fail(QStringLiteral("cannot read the project file %1").arg(r.project));
      return false;
    }
    // Only the project's file names are wanted: the file is read, not opened as a project, so
    // that nothing of the main window and no remembered folder changes.
    QString error;
    if (!ReadProjectFile(r.project, &error)) {
      fail(QStringLiteral("cannot read the project file %1: %2").arg(r.project, error));
      return false;
    }
    *grid = Grid_File_Name;
    vectors = projectList(Vector_File_Name, Vector_File_Number);
    scalars = projectList(Scalar_File_Name, Scalar_File_Number);
    // The conversion mode begins without a project, as it does from the main window.
    ResetProject();
  }
  if (!readable(*grid)) {
    fail(QStringLiteral("cannot read the grid file %1").arg(*grid));
    return false;
  }
  if (!findOpenedFile(r.open, vectors, scalars, base, start)) return false;
  if (!readable(start->path)) {
    fail(QStringLiteral("cannot read %1").arg(start->path));
    return false;
  }
  return true;
}

// The outputs the run writes, checked before anything is drawn.
bool setOutputs(const HeadlessConvertRequest &r) {
  if (!r.bitmaps.isEmpty() && !QFileInfo(r.bitmaps).isDir()) {
    fail(QStringLiteral("the bitmap folder %1 does not exist").arg(r.bitmaps));
    return false;
  }
  AnimationFormat format = AnimationFormat::Gif;
  if (!r.animate.isEmpty() && AnimationFormatOf(r.animate, &format) &&
      format == AnimationFormat::Mp4 && FfmpegProgram().isEmpty()) {
    fail(QStringLiteral("an MP4 needs the ffmpeg program, which is not installed"));
    return false;
  }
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
  Sequence_File_Number = static_cast<std::int32_t>(series.size());
  for (int k = 0; k < series.size(); ++k) Sequence_File_Name[size_t(k + 1)] = series[k];
  return true;
}

bool takesValue(const QString &option) {
  for (const char *name : {"--project", "--grid", "--vector", "--scalar", "--open", "--set",
                           "--bitmaps", "--animate", "--delay"})
    if (option == QLatin1String(name)) return true;
  return false;
}

}  // namespace

bool IsHeadlessConvert(int argc, char **argv) {
  return argc > 1 && std::strcmp(argv[1], "--convert") == 0;
}

bool ParseHeadlessConvertArguments(const QStringList &arguments, HeadlessConvertRequest *request,
                                   QString *error) {
  HeadlessConvertRequest r;
  auto refuse = [error](const QString &text) {
    if (error) *error = text;
    return false;
  };
  bool delayGiven = false;
  for (int k = 0; k < arguments.size(); ++k) {
    const QString &option = arguments[k];
    if (option == QLatin1String("--series")) {
      // The series files follow, up to the next option.
      const int first = k + 1;
      while (k + 1 < arguments.size() && !arguments[k + 1].startsWith(QLatin1String("--")))
        r.series << arguments[++k];
      if (k + 1 == first) return refuse(QStringLiteral("--series needs at least one file"));
      continue;
    }
    if (!takesValue(option)) return refuse(QStringLiteral("unknown option %1").arg(option));
    if (k + 1 >= arguments.size()) return refuse(QStringLiteral("%1 needs a value").arg(option));
    const QString value = arguments[++k];
    auto once = [&](QString &slot) {
      if (!slot.isEmpty()) return refuse(QStringLiteral("%1 is given twice").arg(option));
      slot = value;
      return true;
    };
    bool ok = true;
    if (option == QLatin1String("--project"))
      ok = once(r.project);
    else if (option == QLatin1String("--grid"))
      ok = once(r.grid);
    else if (option == QLatin1String("--open"))
      ok = once(r.open);
    else if (option == QLatin1String("--bitmaps"))
      ok = once(r.bitmaps);
    else if (option == QLatin1String("--animate"))
      ok = once(r.animate);
    else if (option == QLatin1String("--vector"))
      r.vectors << value;
    else if (option == QLatin1String("--scalar"))
      r.scalars << value;
    else if (option == QLatin1String("--set")) {
      if (!value.contains(QLatin1Char('=')))
        return refuse(QStringLiteral("--set needs FIELD=VALUE, not %1").arg(value));
      r.sets << value;
    } else if (option == QLatin1String("--delay")) {
      double seconds = 0;
      if (delayGiven) return refuse(QStringLiteral("--delay is given twice"));
      if (!numbers::ParseReal(value, &seconds) || !std::isfinite(seconds) ||
          seconds < kAnimationDelayMin || seconds > kAnimationDelayMax)
        return refuse(QStringLiteral("--delay needs seconds from %1 to %2, not %3")
                          .arg(kAnimationDelayMin)
                          .arg(kAnimationDelayMax)
                          .arg(value));
      r.delaySeconds = seconds;
      delayGiven = true;
    }
    if (!ok) return false;
  }
  if (r.project.isEmpty() == r.grid.isEmpty())
    return refuse(QStringLiteral("give either --project or --grid"));
  if (!r.project.isEmpty() && (!r.vectors.isEmpty() || !r.scalars.isEmpty()))
    return refuse(QStringLiteral("--vector and --scalar go with --grid, not with --project"));
  if (r.open.isEmpty()) return refuse(QStringLiteral("--open NAME is missing"));
  if (r.series.isEmpty()) return refuse(QStringLiteral("--series FILE... is missing"));
  if (r.series.size() > kSequenceFileLimit)
    return refuse(QStringLiteral("a series holds at most %1 files").arg(kSequenceFileLimit));
  if (r.bitmaps.isEmpty() && r.animate.isEmpty())
    return refuse(QStringLiteral("give --bitmaps DIR, --animate OUT or both"));
  AnimationFormat format = AnimationFormat::Gif;
  if (!r.animate.isEmpty() && !AnimationFormatOf(r.animate, &format))
    return refuse(QStringLiteral("--animate needs a .gif or .mp4 file, not %1").arg(r.animate));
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
  for (QString *path : {&r.project, &r.grid, &r.bitmaps, &r.animate}) *path = absolute(*path, base);
  for (QStringList *list : {&r.vectors, &r.scalars, &r.series})
    for (QString &path : *list) path = absolute(path, base);

  ConvertSession session;
  session.createMainForm();
  CloseProject();

  QString grid;
  SeriesStart start;
  if (!resolveFiles(r, base, &grid, &start) || !setOutputs(r)) return kExitUnusable;
  if (!setUpConversion(grid, start, r.series)) return kExitUnusable;
  for (const QString &assignment : r.sets) {
    QString error;
    if (!SetViewField(assignment, &error)) {
      fail(error);
      return kExitUnusable;
    }
  }
  FormActivate(ActivePlotWindow());
  SequentialInfoWindow()->Sq_StartClick();
  QCoreApplication::processEvents();
  return session.status();
}

// Standard error carries the program's own messages only: the platform's notes about the
// missing display are not for the user of the conversion.
static void quietPlatformNotes(QtMsgType type, const QMessageLogContext &, const QString &message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) printLine(stderr, message);
}

int RunHeadlessConvert(int argc, char **argv) {
  QStringList arguments;
  for (int k = 2; k < argc; ++k) arguments << QString::fromLocal8Bit(argv[k]);
  HeadlessConvertRequest request;
  QString error;
  if (!ParseHeadlessConvertArguments(arguments, &request, &error)) {
    fail(error);
    printLine(stderr, QString::fromLatin1(kUsage));
    return kExitUnusable;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(quietPlatformNotes);
  NamiApplication app(argc, argv);
  return RunHeadlessConvertRequest(request);
}
