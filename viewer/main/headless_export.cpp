/*
 * Opens one plot window from command line arguments, changes its fields, redraws it and writes the
 * requested outputs. The file list comes from a project or from the options, but either way it
 * ends up in the program's global project tables, and the later steps read it from there. The file
 * to open is looked up in those tables and opened through the main window's list boxes; the
 * settings then go into the active window's ViewInfoTable entry, so they must follow the opening
 * and precede the redraw. Problems before the redraw end the request, while later ones only change
 * the exit status. SetViewField also serves the headless conversion.
 */
#include "main/headless_export.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>

#include "data/readers.h"
#include "data/tables.h"
#include "main/mainform.h"
#include "main/redraw.h"
#include "main/viewstate.h"
#include "platform/messages.h"
#include "platform/namepart.h"
#include "platform/namiapplication.h"
#include "platform/numbers.h"
#include "project/project_commands.h"
#include "view/bitmap_file.h"
#include "view/gra_export.h"
#include "view/readout.h"
#include "view/subform.h"
#include "view/vector_export.h"

namespace {

const char kCommand[] = "--export";
const char kUsage[] =
    "usage: Nami --export (--project P.NMI | --grid G [--vector V]... [--scalar S]...) "
    "--open NAME [--set FIELD=VALUE]... [--bmp OUT.bmp] [--png OUT.png] [--svg OUT.svg] "
    "[--pdf OUT.pdf] [--gra OUT.gra] [--dump] "
    "[--readout X,Y]...";

void fail(const QString &text) { PrintHeadlessFailure(kCommand, text); }

// ---- fields that --set may change ------------------------------------------------------------

using FieldSetter = std::function<bool(ViewInfo &, const QString &)>;

// A "0" / "1" / "true" / "false" value (any case, surrounding blanks allowed).
bool parseBool(const QString &text, bool *value) {
  // " TRUE " is accepted, while "yes" and "2" are refused. On refusal *value is left as it was.
  const QString t = text.trimmed().toLower();
  if (t == QLatin1String("1") || t == QLatin1String("true")) {
    *value = true;
    return true;
  }
  if (t == QLatin1String("0") || t == QLatin1String("false")) {
    *value = false;
    return true;
  }
  return false;
}

// A whole number from min to max, or an enumeration by its number.
template <typename T>
FieldSetter intField(T ViewInfo::*field, int min, int max) {
  // The returned function remembers which member to write and its limits, so one template serves
  // integers and enumerations alike. For an enumeration the limits must cover exactly its valid
  // numbers, since the cast checks nothing.
  return [field, min, max](ViewInfo &v, const QString &text) {
    int value = 0;
    // A value out of range is refused, not moved to the nearest limit: with limits 100 and 800,
    // 900 fails and the field keeps its old value.
    if (!numbers::ParseInt(text, &value) || value < min || value > max) return false;
    v.*field = static_cast<T>(value);
    return true;
  };
}

FieldSetter realField(double ViewInfo::*field) {
  return [field](ViewInfo &v, const QString &text) {
    double value = 0;
    // The limit applies to the magnitude, so negative values pass. A NaN needs the separate
    // finiteness test, as comparing it with kRealLimit yields false.
    if (!numbers::ParseReal(text, &value) || !std::isfinite(value) || std::fabs(value) > kRealLimit)
      return false;
    v.*field = value;
    return true;
  };
}

FieldSetter boolField(bool ViewInfo::*field) {
  // Parsed into a local first, so a refused text leaves the field alone.
  return [field](ViewInfo &v, const QString &text) {
    bool value = false;
    if (!parseBool(text, &value)) return false;
    v.*field = value;
    return true;
  };
}

// Every settable field with the range the program's own controls keep it in.
const std::map<QString, FieldSetter> &fieldSetters() {
  // Built on the first call and kept for the rest of the program; later calls only look names up.
  // A field missing from this map cannot be changed by --set, and the keys are matched with exact
  // case.
  static const std::map<QString, FieldSetter> setters = [] {
    // The largest 32-bit integer. Used with both signs it admits every int except -2147483648.
    constexpr int kAnyInt = 2147483647;
    std::map<QString, FieldSetter> m;
    m["FileType"] = intField(&ViewInfo::FileType, 0, 2);
    m["ScalarViewType"] = intField(&ViewInfo::ScalarViewType, 0, 5);
    // The first element spells out the pair type and the bare braces after it take theirs from it.
    // All members listed here must be bool; one of another type does not compile.
    for (auto [name, field] : {std::pair{"Color", &ViewInfo::Color},
                               {"Broken", &ViewInfo::Broken},
                               {"Beta_Gray", &ViewInfo::Beta_Gray},
                               {"Cntr_Overlap", &ViewInfo::Cntr_Overlap},
                               {"Vector_Overlap", &ViewInfo::Vector_Overlap},
                               {"show_grid", &ViewInfo::show_grid},
                               {"grid_x_mode", &ViewInfo::grid_x_mode},
                               {"grid_y_mode", &ViewInfo::grid_y_mode},
                               {"Detail_Axis", &ViewInfo::Detail_Axis},
                               {"Detail_Point", &ViewInfo::Detail_Point},
                               {"Auto_Scale", &ViewInfo::Auto_Scale},
                               {"Y_Scale", &ViewInfo::Y_Scale},
                               {"Y_Axis", &ViewInfo::Y_Axis},
                               {"ratio_set", &ViewInfo::ratio_set},
                               {"min_changed", &ViewInfo::min_changed},
                               {"max_changed", &ViewInfo::max_changed}})
      m[QString::fromLatin1(name)] = boolField(field);
    // These fields have no range of their own, only realField's limit on magnitude, so zero and
    // negative numbers are accepted too.
    for (auto [name, field] : {std::pair{"map_scale_x", &ViewInfo::map_scale_x},
                               {"map_scale_xy", &ViewInfo::map_scale_xy},
                               {"map_scale_y", &ViewInfo::map_scale_y},
                               {"arrow_width", &ViewInfo::arrow_width},
                               {"arrow_span", &ViewInfo::arrow_span},
                               {"Detail_Axis_Location", &ViewInfo::Detail_Axis_Location},
                               {"ratio", &ViewInfo::ratio},
                               {"Scalar_max", &ViewInfo::Scalar_max},
                               {"Scalar_min", &ViewInfo::Scalar_min}})
      m[QString::fromLatin1(name)] = realField(field);
    // Carries a separate range for each field, which the name and member pairs above cannot do.
    struct IntRange {
      const char *name;
      std::int32_t ViewInfo::*field;
      int min;
      int max;
    };
    // Both limits are inclusive. Node positions start at 1, not 0, and end at kMaxNodes.
    for (const IntRange &f : {IntRange{"map_offset_x", &ViewInfo::map_offset_x, -kAnyInt, kAnyInt},
                              {"map_offset_y", &ViewInfo::map_offset_y, -kAnyInt, kAnyInt},
                              {"x_start", &ViewInfo::x_start, 1, kMaxNodes},
                              {"y_start", &ViewInfo::y_start, 1, kMaxNodes},
                              {"x_end", &ViewInfo::x_end, 1, kMaxNodes},
                              {"y_end", &ViewInfo::y_end, 1, kMaxNodes},
                              {"pre_x_start", &ViewInfo::pre_x_start, 1, kMaxNodes},
                              {"pre_y_start", &ViewInfo::pre_y_start, 1, kMaxNodes},
                              {"pre_x_end", &ViewInfo::pre_x_end, 1, kMaxNodes},
                              {"pre_y_end", &ViewInfo::pre_y_end, 1, kMaxNodes},
                              {"magni", &ViewInfo::magni, 100, 800},
                              {"x_grid_step", &ViewInfo::x_grid_step, 1, 20},
                              {"y_grid_step", &ViewInfo::y_grid_step, 1, 20},
                              {"x_dot_step", &ViewInfo::x_dot_step, 1, 40},
                              {"y_dot_step", &ViewInfo::y_dot_step, 1, 40},
                              {"length", &ViewInfo::length, 1, 100},
                              {"line_num", &ViewInfo::line_num, 1, 100},
                              {"line_width", &ViewInfo::line_width, 1, 30},
                              {"SB_divided", &ViewInfo::SB_divided, 10, 255},
                              {"XPos", &ViewInfo::XPos, 1, kMaxNodes},
                              {"YPos", &ViewInfo::YPos, 1, kMaxNodes}})
      m[QString::fromLatin1(f.name)] = intField(f.field, f.min, f.max);
    return m;
  }();
  return setters;
}

// ---- running -------------------------------------------------------------------------------

// The project's file list from --grid, --vector and --scalar, as the project dialog's OK sets it.
bool setFileList(const HeadlessExportRequest &r, TNami_Main_Form &main) {
  // Tested before any global is written, so a list that is too long leaves the project tables
  // unchanged.
  if (r.vectors.size() > kProjectFileCount || r.scalars.size() > kProjectFileCount) {
    fail(QStringLiteral("a project holds at most %1 vector and %1 scalar files")
             .arg(kProjectFileCount));
    return false;
  }
  // A list from the command line belongs to no project file, so the name is cleared.
  ProjectFileName = QString();
  Grid_File_Name = r.grid;
  grid_count = 1;
  Vector_File_Number = static_cast<std::int32_t>(r.vectors.size());
  Scalar_File_Number = static_cast<std::int32_t>(r.scalars.size());
  // The request's lists count from 0 and the tables from 1: slot 1 takes vectors[0]. Slots beyond
  // the given files are emptied, so no older name stays behind them.
  for (int k = 1; k <= kProjectFileCount; ++k) {
    Vector_File_Name[k] = k <= r.vectors.size() ? r.vectors[k - 1] : QString();
    Scalar_File_Name[k] = k <= r.scalars.size() ? r.scalars[k - 1] : QString();
  }
  // The list boxes are filled from the tables, so this comes after the loop; doubleClick later
  // selects rows in those boxes.
  main.ShowFileList();
  ReadGridFile(Grid_File_Name);
  main.EnableProjectCommands();
  return true;
}

// Tells which of the main window's three list boxes an item belongs to.
enum class ListKind { Grid, Vector, Scalar };
struct ListItem {
  ListKind kind;
  // Row in the list box, counted from 0; the project table's index is one higher.
  int row;
  QString path;
};

// The project file that NAME names: by its name part, or by its path.
bool findProjectFile(const QString &name, const QDir &base, ListItem *found) {
  // The grid is always item 0, so it too can be opened by name.
  QList<ListItem> items{{ListKind::Grid, 0, Grid_File_Name}};
  // The stored count is capped at the table's last slot, so a larger number cannot read past it.
  for (int k = 1; k <= std::min(Vector_File_Number, kProjectFileCount); ++k)
    items << ListItem{ListKind::Vector, k - 1, Vector_File_Name[k]};
  for (int k = 1; k <= std::min(Scalar_File_Number, kProjectFileCount); ++k)
    items << ListItem{ListKind::Scalar, k - 1, Scalar_File_Name[k]};
  QStringList paths;
  // Paths keep the order of the items, so the index found in one is valid in the other. With a
  // grid and 2 vectors, index 3 is the first scalar, in row 0 of its list.
  for (const ListItem &item : items) paths << item.path;
  const int k = HeadlessFileNamed(
      kCommand, name, paths, base, QStringLiteral("the project has no file %1"),
      QStringLiteral("%1 names more than one file of the project; give its path"));
  if (k < 0) return false;
  *found = items[k];
  return true;
}

// Opens the window as a double click on the item of its list does.
// One step of the export, run as the event loop runs a command: an error that the general
// error report shows is reported like every other message and the step ends there. True when
// the step ran through.
bool runReported(const std::function<void()> &step) {
  // Only exceptions derived from std::exception are caught; others pass on to the caller. True
  // means merely that nothing was thrown, so a step with a result of its own hands it back through
  // a captured variable.
  try {
    step();
    return true;
  } catch (const std::exception &error) {
    ReportGeneralError(error);
    return false;
  }
}

// The row is selected first because the double-click handlers take no argument and work on the
// current selection.
void doubleClick(TNami_Main_Form &main, const ListItem &item) {
  switch (item.kind) {
    case ListKind::Grid:
      main.GridListBox->setCurrentRow(item.row);
      main.GridListBoxDblClick();
      break;
    case ListKind::Vector:
      main.VectorListBox->setCurrentRow(item.row);
      main.VectorListBoxDblClick();
      break;
    case ListKind::Scalar:
      main.ScalarListBox->setCurrentRow(item.row);
      main.ScalarListBoxDblClick();
      break;
  }
  // Lets the events posted by the opening be handled before the caller looks for the new window.
  QCoreApplication::processEvents();
}

// A pixel given as "X,Y", two whole numbers.
bool parsePixel(const QString &text, QPoint *pixel) {
  // "10,20" gives two parts and is accepted; "10" and "10,20,30" are refused. Whether the pixel
  // lies within the picture is not tested, as no picture exists yet at this point.
  const QStringList parts = text.split(QLatin1Char(','));
  if (parts.size() != 2) return false;
  int x = 0, y = 0;
  if (!numbers::ParseInt(parts[0], &x) || !numbers::ParseInt(parts[1], &y)) return false;
  *pixel = QPoint(x, y);
  return true;
}

// The picture written as the plot window's bitmap save writes it.
bool writeBitmap(const QImage &picture, const QString &path) {
  // Takes the picture as an argument, whereas writePlot below works on whichever plot window is
  // active.
  QString error;
  if (SavePictureAsBitmap(picture, path, &error)) return true;
  fail(QStringLiteral("cannot write the bitmap %1: %2").arg(path, error));
  return false;
}

// The plot written as the plot window's PNG, SVG or PDF save writes it.
bool writePlot(PictureFormat format, const QString &path, const char *what) {
  QString error;
  // Depends on the active window, so FormActivate has to come before it.
  if (WriteActivePlot(format, path, &error)) return true;
  fail(QStringLiteral("cannot write the %1 file %2: %3").arg(QLatin1String(what), path, error));
  return false;
}

}  // namespace

bool IsHeadlessExport(int argc, char **argv) { return IsHeadlessCommand(argc, argv, kCommand); }

// Options fill a local request that is copied out only on success. No output option is demanded
// here: a command without one still opens and redraws the window, and its exit status tells how
// that went.
bool ParseHeadlessExportArguments(const QStringList &arguments, HeadlessExportRequest *request,
                                  QString *error) {
  HeadlessExportRequest r;
  HeadlessOptions options;
  options.fileOptions(&r)
      .output("--bmp", &r.bmp)
      .output("--png", &r.png)
      .output("--svg", &r.svg)
      .output("--pdf", &r.pdf)
      .output("--gra", &r.gra)
      .flag("--dump", &r.dump)
      .checked("--readout", [&r](const QString &value) {
        QPoint pixel;
        if (!parsePixel(value, &pixel))
          return QStringLiteral("--readout needs X,Y in whole pixels, not %1").arg(value);
        // Appended, so --readout may be repeated and the lines come out in the order typed.
        r.readouts << pixel;
        return QString();
      });
  if (!options.read(arguments, error) || !CheckHeadlessFiles(r, error)) return false;
  *request = r;
  return true;
}

QString ReadoutLine(int x, int y) {
  // A profile view is answered before any pixel lookup, with the empty text.
  if (ActiveViewIsProfile()) return QString();
  return PixelInfoTexts(x, y).join(QLatin1Char('\t'));
}

bool SetViewField(const QString &assignment, QString *error) {
  // Splits at the first equals sign, so "A=B=C" gives field "A" and value "B=C". Without one,
  // indexOf yields -1 and both parts become the whole text: "magni" is then tried as its own value
  // and refused, as it is no number.
  const int equals = assignment.indexOf(QLatin1Char('='));
  const QString field = assignment.left(equals).trimmed();
  const QString value = assignment.mid(equals + 1);
  auto refuse = [error](const QString &text) {
    if (error) *error = text;
    return false;
  };
  // Two program-wide flags besides the entry's fields: the closed-grid display and the fixed
  // 640 × 480 pictures of video mode.
  if (field == QLatin1String("closed_grid_show") || field == QLatin1String("video_mode")) {
    bool flag = false;
    if (!parseBool(value, &flag))
      return refuse(QStringLiteral("bad value %1 for %2 (0 or 1)").arg(value, field));
    (field == QLatin1String("video_mode") ? video_mode : closed_grid_show) = flag;
    return true;
  }
  // Neither is in the map, so they would be refused anyway; this gives a clearer reason than
  // "unknown field".
  if (field == QLatin1String("Caption") || field == QLatin1String("Same_number"))
    return refuse(QStringLiteral("%1 names the window and cannot be set").arg(field));
  const auto &setters = fieldSetters();
  const auto it = setters.find(field);
  if (it == setters.end()) return refuse(QStringLiteral("unknown field %1").arg(field));
  // Entries count from 1, so 0 means that no window is active. The test guards the table index
  // used next.
  if (current_active_window < 1 || current_active_window > kViewInfoCount)
    return refuse(QStringLiteral("no plot window is open"));
  // The setter writes straight into the table entry and draws nothing; the caller has to redraw
  // for the change to show.
  if (!it->second(ViewInfoTable[current_active_window], value))
    return refuse(QStringLiteral("bad value %1 for %2").arg(value, field));
  return true;
}

int RunHeadlessExportRequest(const HeadlessExportRequest &request) {
  // Paths are taken from the folder the export was started in; the main window changes the
  // current folder while it checks the remembered folders.
  const QDir base = QDir::current();
  // A working copy, as the request is const and its paths are rewritten below.
  HeadlessExportRequest r = request;
  MakeHeadlessFilesAbsolute(&r, base);
  for (QString *path : {&r.bmp, &r.png, &r.svg, &r.pdf, &r.gra})
    *path = HeadlessAbsolute(*path, base);

  // The exit status goes by the redraw and the outputs, not by the boxes shown.
  HeadlessSession session;
  // Tested before the main window is built, so a wrong project path ends the request early.
  if (!r.project.isEmpty() && !HeadlessProjectReadable(kCommand, r.project))
    return kHeadlessUnusable;
  TNami_Main_Form &main = session.createMainForm();
  // As Open project does: whatever was open before is closed first.
  CloseProject();

  if (!r.project.isEmpty()) {
    // LoadProject takes no argument, so the name has to be in the global first.
    ProjectFileName = r.project;
    LoadProject();
  } else if (!setFileList(r, main)) {
    return kHeadlessUnusable;
  }
  // From here on both branches are alike: the grid and the file names are read from the project
  // tables, wherever they came from.
  if (!HeadlessDataReadable(kCommand, QStringLiteral("grid file"), Grid_File_Name))
    return kHeadlessUnusable;

  ListItem item{};
  if (!findProjectFile(r.open, base, &item)) return kHeadlessUnusable;
  if (!HeadlessDataReadable(kCommand, QStringLiteral("file"), item.path)) return kHeadlessUnusable;
  // Remembered because an active window alone is no proof of success: only a count that has
  // changed shows that this double click opened one.
  const int windowsBefore = info_number_max;
  // The result is not needed here: if the step broke off, the test below finds no new window.
  runReported([&] { doubleClick(main, item); });
  TNami_Sub_Form *form = ActivePlotWindow();
  if (info_number_max == windowsBefore || !form) {
    fail(QStringLiteral("no window could be opened on %1").arg(item.path));
    return kHeadlessUnusable;
  }

  // Applied in the order given, so the last of two settings for one field wins. The first bad one
  // ends the request before anything is drawn or written.
  for (const QString &assignment : r.sets) {
    QString error;
    if (!SetViewField(assignment, &error)) {
      fail(error);
      return kHeadlessUnusable;
    }
  }
  FormActivate(form);
  // Starts as false and stays so if RedrawActive throws, so an exception and an arithmetic stop
  // both lead to kHeadlessWarned. ranThrough only selects the message.
  bool drawn = false;
  const bool ranThrough = runReported([&] { drawn = RedrawActive(); });
  QCoreApplication::processEvents();

  int status = drawn ? kHeadlessOk : kHeadlessWarned;
  if (!ranThrough)
    fail(QStringLiteral("the redraw stopped on an error"));
  else if (!drawn)
    fail(QStringLiteral("the redraw stopped on an arithmetic error"));
  // Outputs are written even after a stopped redraw, and each is tried whatever became of the one
  // before. A failure replaces the status and nothing later lowers it: if the PNG fails and the
  // SVG succeeds, the result is still kHeadlessOutputFailed.
  if (!r.bmp.isEmpty() && !writeBitmap(form->Image1->picture(), r.bmp))
    status = kHeadlessOutputFailed;
  if (!r.png.isEmpty() && !writePlot(PictureFormat::Png, r.png, "PNG"))
    status = kHeadlessOutputFailed;
  if (!r.svg.isEmpty() && !writePlot(PictureFormat::Svg, r.svg, "SVG"))
    status = kHeadlessOutputFailed;
  if (!r.pdf.isEmpty() && !writePlot(PictureFormat::Pdf, r.pdf, "PDF"))
    status = kHeadlessOutputFailed;
  if (!r.gra.isEmpty()) {
    QString error;
    if (!ExportGraToFile(r.gra, &error)) {
      // Two lines are printed: first the exporter's own reason, then the one naming the file.
      PrintHeadlessLine(stderr, error);
      fail(QStringLiteral("cannot write the GRA file %1").arg(r.gra));
      status = kHeadlessOutputFailed;
    }
  }
  // The dump and the readouts go to standard output, apart from the messages on standard error,
  // and the dump comes first.
  if (r.dump) {
    for (const QString &line : Host().memoLines(Memo::Memo1)) PrintHeadlessLine(stdout, line);
  }
  // Every readout prints a line, even an empty one, so the nth line after the dump answers the nth
  // --readout.
  for (const QPoint &pixel : r.readouts)
    PrintHeadlessLine(stdout, ReadoutLine(pixel.x(), pixel.y()));
  return status;
}

int RunHeadlessExport(int argc, char **argv) {
  HeadlessExportRequest request;
  // The parsing callback fills the request and the second one runs it, both through the same local
  // variable.
  return RunHeadlessCommand(
      argc, argv, kCommand, kUsage,
      [&](const QStringList &arguments, QString *error) {
        return ParseHeadlessExportArguments(arguments, &request, error);
      },
      [&] { return RunHeadlessExportRequest(request); });
}
