// The installer: reads setup.ini from its own folder and runs once from start to end.
#include <QApplication>
#include <QFont>

#include "core/freedesktopmenu.h"
#include "core/install.h"
#include "core/messages.h"
#include "core/sequence.h"
#include "core/versioncheck.h"
#include "ui/backgroundwindow.h"
#include "ui/messagebox.h"
#include "ui/qtsetupui.h"

int main(int argc, char *argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Setup"));
  QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"));
  InstallSetupMessageBoxes(nullptr);

  SetupScript script;
  InitFolders(script, QCoreApplication::applicationFilePath());
  if (ReadSetupScript(script) != 0) {
    SetupMessageBox(setup_text::kScriptReadFailed);
    return 1;
  }

  BackgroundWindow background(script.title);
  background.show();
  InstallSetupMessageBoxes(&background);
  QtSetupUi ui(&background);
  FileVersionCheck versions;
  FreedesktopMenu menu;
  Installer installer(script, ui, versions, menu);
  const RunOutcome outcome = RunInstallation(installer);
  return outcome == RunOutcome::Finished ? 0 : 1;
}
