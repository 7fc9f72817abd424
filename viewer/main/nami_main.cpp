// Program start of the viewer.
#include <QDir>

#include "batch/follow_setup.h"
#include "batch/sequential_info.h"
#include "main/headless_export.h"
#include "main/mainform.h"
#include "platform/messagebox_backend.h"
#include "platform/namiapplication.h"
#include "plot/arrow_shape_dialog.h"
#include "plot/linewidth_dialog.h"
#include "plot/maxmin_dialog.h"
#include "plot/ratio_dialog.h"
#include "project/project_commands.h"

namespace {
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
  // Without a screen: one picture, GRA file or state dump written from the command line.
  if (IsHeadlessExport(argc, argv)) return RunHeadlessExport(argc, argv);

  // Paths on the command line are relative to the folder the program was started in; the
  // main window changes the current folder while it checks the remembered folders.
  const QString startDir = QDir::currentPath();
  NamiApplication app(argc, argv);
  SetDefaultMessageCaption(QStringLiteral("NAMIVer1.1β5"));
  SetCommandLine(app.arguments().mid(1), startDir);

  TNami_Main_Form mainForm;
  CreateStartUpDialogs(&mainForm);
  mainForm.show();
  return app.exec();
}
