#pragma once
// The installer from start to end: the folders it starts from and the fixed sequence of
// dialogs that leads to the installation run.
#include <QString>

#include "core/install.h"
#include "core/setupscript.h"

// Fills the folders the run starts from: the source folder is the folder of the installer's
// program file; the user's data folder stands for the Windows folder, ~/.local/lib for the
// system folder, and the home folder for the drive the install folder starts on.
void InitFolders(SetupScript &script, const QString &programFilePath);

enum class RunOutcome { Finished, Cancelled, Stopped };

// Welcome → install folder → confirmation → InstallAll, with the cancel confirmation at each
// step.
RunOutcome RunInstallation(Installer &installer);
