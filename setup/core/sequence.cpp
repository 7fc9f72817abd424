/*
 * Sets the starting folders and then runs the dialogs as a small state machine. The variable step
 * names the dialog to show next; a pass of the loop that leaves it unchanged shows the same dialog
 * again. The chosen folder travels in the script, which the confirmation dialog reads.
 */
#include "core/sequence.h"

#include <QDir>
#include <QFileInfo>

void InitFolders(SetupScript &script, const QString &programFilePath) {
  const int lastSeparator = programFilePath.lastIndexOf(QLatin1Char('/'));
  script.sourceFolder = lastSeparator >= 0 ? programFilePath.left(lastSeparator) : QString();
  script.windowsFolder = qEnvironmentVariable("XDG_DATA_HOME");
  if (script.windowsFolder.isEmpty())
    script.windowsFolder = QDir::homePath() + QStringLiteral("/.local/share");
  // ReadSetupScript appends the script's DefDir to this value, so this function has to run before
  // the script is read.
  script.installFolder = QDir::homePath();
  script.systemFolder = QDir::homePath() + QStringLiteral("/.local/lib");
}

namespace {
// "中止" in any step: beep, then the cancel confirmation. True when the user ends the
// installer with "終了"; "戻る" shows the same step again.
bool confirmCancel(SetupUi &ui) {
  ui.Beep();
  return ui.CancelConfirmation() == DialogResult::Ok;
}
}  // namespace

RunOutcome RunInstallation(Installer &installer) {
  SetupScript &script = installer.script();
  SetupUi &ui = installer.ui();
  enum class Step { Welcome, Folder, Confirmation } step = Step::Welcome;
  for (;;) {
    switch (step) {
      case Step::Welcome:
        if (ui.Welcome(script.startMessages) == DialogResult::Ok)
          step = Step::Folder;
        else if (confirmCancel(ui))
          return RunOutcome::Cancelled;
        break;
      case Step::Folder: {
        // The dialog gets a copy; only Ok writes it back, so a cancel that is taken back leaves
        // the script's folder as it was.
        QString folder = script.installFolder;
        if (ui.InstallFolder(folder) == DialogResult::Ok) {
          // Without the trailing slash, %AppDir%/bin expands with a single slash.
          script.installFolder = WithoutTrailingSeparator(folder);
          step = Step::Confirmation;
        } else if (confirmCancel(ui)) {
          return RunOutcome::Cancelled;
        }
        break;
      }
      case Step::Confirmation: {
        const DialogResult answer =
            ui.Confirmation(script.windowsFolder, script.systemFolder, script.installFolder);
        if (answer == DialogResult::Back) {
          step = Step::Folder;
        } else if (answer == DialogResult::Ok) {
          switch (installer.InstallAll()) {
            case InstallOutcome::BackToFolderDialog:
              step = Step::Folder;
              // Leaves the inner switch only; the loop then shows the folder dialog with the
              // folder chosen before.
              break;
            case InstallOutcome::Finished:
              return RunOutcome::Finished;
            case InstallOutcome::Stopped:
              return RunOutcome::Stopped;
          }
        } else if (confirmCancel(ui)) {
          return RunOutcome::Cancelled;
        }
        break;
      }
    }
  }
}
