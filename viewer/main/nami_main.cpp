// Program start of the viewer.
#include <QDir>
#include <cstdio>
#include <cstring>

#include "batch/follow_setup.h"
#include "batch/sequential_info.h"
#include "common/stop_signals.h"
#include "main/headless_convert.h"
#include "main/headless_export.h"
#include "main/mainform.h"
#include "main/mainform_icons.h"
#include "platform/messagebox_backend.h"
#include "platform/namiapplication.h"
#include "plot/arrow_shape_dialog.h"
#include "plot/linewidth_dialog.h"
#include "plot/maxmin_dialog.h"
#include "plot/ratio_dialog.h"
#include "project/project_commands.h"

namespace {
const char kVersion[] = "Nami 1.1β5 (1997/10/1)\n";

const char kUsage[] =
    "usage: Nami [PROJECT.NMI]\n"
    "       Nami --export (--project P.NMI | --grid G [--vector V]... [--scalar S]...)\n"
    "                     --open NAME [--set FIELD=VALUE]... [--bmp OUT.bmp] [--png OUT.png]\n"
    "                     [--svg OUT.svg] [--pdf OUT.pdf] [--gra OUT.gra] [--dump]\n"
    "                     [--readout X,Y]...\n"
    "       Nami --convert (--project P.NMI | --grid G [--vector V]... [--scalar S]...)\n"
    "                      --open NAME --series FILE... [--set FIELD=VALUE]...\n"
    "                      [--bitmaps DIR] [--animate OUT.gif|OUT.mp4] [--delay SECONDS]\n"
    "       Nami --help | --version\n"
    "\n"
    "Shows the grid, vector and scalar files of a 2-D flow calculation, each in its own plot\n"
    "window. PROJECT.NMI is opened at start.\n"
    "\n"
    "  --export   write one plot window's picture (BMP, PNG), vector drawing (SVG, PDF),\n"
    "             Ngraph GRA drawing, state dump or readouts at picture pixels without a\n"
    "             display; exit status 0 written, 2 unusable command line or project,\n"
    "             3 the redraw stopped on an error, 4 an output not written\n"
    "  --convert  run the sequential conversion of a series without a display: a bitmap per\n"
    "             file in DIR and / or the whole series as one animation, each frame shown\n"
    "             SECONDS (0.5); exit status 0 written, 2 unusable command line or project,\n"
    "             3 a series file in a bad format, 4 a file not opened or not written;\n"
    "             SIGINT, SIGTERM or SIGHUP stop it after the file in progress, with\n"
    "             everything written so far, and end it by that signal\n"
    "  --help     print this text and exit\n"
    "  --version  print the version and exit\n";

// --help and --version are answered before the application object exists, so that they work
// without a display. Returns true when the command line was one of them.
bool AnswerInformationOption(int argc, char **argv) {
  if (argc != 2) return false;
  const char *text = nullptr;
  if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)
    text = kUsage;
  else if (std::strcmp(argv[1], "--version") == 0)
    text = kVersion;
  if (!text) return false;
  std::fputs(text, stdout);
  return true;
}

// The dialogs that live for the whole run, created after the main window in this order;
// the plot windows show them on their active window's entry.
void CreateStartUpDialogs(TNami_Main_Form *mainForm) {
  ChangeRatio = new TChangeRatio(mainForm);
  MaxMinSet = new TMaxMinSet(mainForm);
  ScalarLineWidth = new TScalarLineWidth(mainForm);
  FollowModeSetupWindow();
  SequentialInfoWindow();
  Arrow_Shape_Change = new TArrow_Shape_Change(mainForm);
}
}  // namespace

int main(int argc, char **argv) {
  if (AnswerInformationOption(argc, argv)) return 0;
  // A file-size limit fails a write instead of killing the program in the middle of it, and
  // the stop signals remove the temporary files of the writes in progress before the end.
  SetUpSignalHandling();

  // Without a screen: one picture, GRA file or state dump written from the command line.
  if (IsHeadlessExport(argc, argv)) return RunHeadlessExport(argc, argv);
  if (IsHeadlessConvert(argc, argv)) return RunHeadlessConvert(argc, argv);

  // Paths on the command line are relative to the folder the program was started in; the
  // main window changes the current folder while it checks the remembered folders.
  const QString startDir = QDir::currentPath();
  NamiApplication app(argc, argv);
  SetDefaultMessageCaption(QStringLiteral("NAMIVer1.1β5"));
  QApplication::setWindowIcon(NamiProgramIcon());
  SetCommandLine(app.arguments().mid(1), startDir);

  TNami_Main_Form mainForm;
  CreateStartUpDialogs(&mainForm);
  mainForm.show();
  return app.exec();
}
