/*
 * Carries out the commands that open, save and close a project, all working on the global
 * ProjectFileName and project_modified. New and Open share one path: SaveQuestion may end the
 * command, CloseProject empties the window, ProjectFileName gets its new value, and then either
 * ShowProjectDialog or LoadProject fills the project again. LoadProject and SaveProject take no
 * path, so ProjectFileName has to be set before either is called. Saving ends in SaveProject,
 * which reports a failed write itself; its callers clear project_modified only after it returned
 * true.
 */
#include "project/project_commands.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "common/regularfile.h"
#include "data/readers.h"
#include "data/tables.h"
#include "main/mainform.h"
#include "main/registry_paths.h"
#include "main/viewstate.h"
#include "platform/inifile.h"
#include "platform/messages.h"
#include "platform/namepart.h"
#include "project/project.h"
#include "project/project_dialog.h"

namespace {
const QString kProjectFilter = QStringLiteral("NAMI プロジェクトファイル(*.NMI)");

QStringList commandLineArguments;
QString commandLineStartDir;

// A project file that exists but cannot be read is refused before anything is closed.
// Only a regular file of sensible size is read: a FIFO or a device named as the project is
// refused here without being opened for reading.
bool projectFileReadable(const QString &path) {
  QString error;
  if (CheckRegularFile(path, IniFile::kFileSizeLimit, &error)) return true;
  errorBox(QStringLiteral("プロジェクトファイル %1 を読み込めません。\n%2").arg(path, error));
  return false;
}
}  // namespace

void LoadProject() {
  TNami_Main_Form *form = Nami_Main_Form;
  form->setWindowTitle(QStringLiteral("NAMI - ") + ProjectFileName);
  // The file dialogs of Open and Save as start in this folder, so the next one opens where this
  // project lies.
  Path_Project_Save = FolderPart(ProjectFileName);
  WriteRegistryPath(Path_Project_Save);
  ReadProjectFile(ProjectFileName);
  // Set whatever the file held: a loaded project counts as having its one grid, and the project
  // dialog then lists Grid_File_Name as its first row.
  grid_count = 1;
  // The tables now match the file, so SaveQuestion lets the next command pass without asking.
  project_modified = false;
  form->ShowFileList();
  ReadGridFile(Grid_File_Name);
  form->EnableProjectCommands();
  form->focusRightControlBar();
}

bool SaveProject() {
  QString error;
  if (WriteProjectFile(ProjectFileName, &error)) return true;
  errorBox(
      QStringLiteral("プロジェクトファイル %1 を保存できません。\n%2").arg(ProjectFileName, error));
  return false;
}

bool SaveQuestion() {
  if (!project_modified) return true;
  const MessageResult answer = askQuestion(
      QStringLiteral("プロジェクト ") + ProjectFileName + QStringLiteral(" を保存しますか?"),
      MessageButtons::YesNoCancel, MessageIcon::Warning);
  if (answer == MessageResult::Cancel) return false;
  if (answer == MessageResult::No) return true;
  // SaveProjectCommand rather than SaveProject, so that an untitled project is asked for a file
  // name instead of being written under its placeholder name.
  return SaveProjectCommand();
}

bool CloseQuery() { return SaveQuestion(); }

void NewProject() {
  if (!SaveQuestion()) return;
  CloseProject();
  // The placeholder name is what later makes SaveProjectCommand turn to Save as. It stays in place
  // when the project dialog is cancelled.
  ProjectFileName = kUntitledProjectName;
  SetNewProjectMasks();
  // If the folder no longer exists, the current folder stays as it was and the dialog starts
  // there.
  QDir::setCurrent(Path_Project_Load);
  ShowProjectDialog();
}

void OpenProject() {
  if (!SaveQuestion()) return;
  const QString path = ChooseProjectToOpen();
  // Both ways out come before CloseProject, so a cancelled dialog or an unreadable file leaves the
  // open project on screen.
  if (path.isEmpty() || !projectFileReadable(path)) return;
  CloseProject();
  ProjectFileName = path;
  LoadProject();
}

bool SaveProjectCommand() {
  // With no project open there is nothing to save (the save button stays enabled after the
  // project was closed).
  if (ProjectFileName.isEmpty()) return true;
  // A project that was never saved has no file of its own yet.
  if (ProjectFileName == kUntitledProjectName) return SaveProjectAs();
  // After a failed write project_modified stays set, so the next New, Open or window close asks
  // again.
  if (!SaveProject()) return false;
  project_modified = false;
  return true;
}

bool SaveProjectAs() {
  const QString path = ChooseProjectToSave();
  if (path.isEmpty()) return false;
  const QString previous = ProjectFileName;
  // SaveProject writes to ProjectFileName, so the new name has to be in place before the write. On
  // failure the old name returns; an untitled project thus stays untitled and the next Save asks
  // for a file again.
  ProjectFileName = path;
  if (!SaveProject()) {
    ProjectFileName = previous;
    return false;
  }
  Path_Project_Save = FolderPart(path);
  WriteRegistryPath(Path_Project_Save);
  project_modified = false;
  return true;
}

// The file list is taken down first and comes back however the dialog ends: the handlers for OK
// and for Cancel in ShowProjectDialog both call ShowFileList. No save question is needed, since
// the project stays open.
void FileAddDelete() {
  Nami_Main_Form->DeleteFileList();
  QDir::setCurrent(Path_Project_Load);
  ShowProjectDialog();
}

// Does not ask about unsaved changes; a caller has to run SaveQuestion first, as NewProject and
// OpenProject do.
void CloseProject() {
  TNami_Main_Form *form = Nami_Main_Form;
  form->DeleteFileList();
  form->HideControls();
  CloseAllPlotWindows();
  ResetProject();
  ClearData();
  form->DisableProjectCommands();
}

void SetCommandLine(const QStringList &arguments, const QString &startDir) {
  commandLineArguments = arguments;
  commandLineStartDir = startDir;
}

// Neither asks about changes nor closes a project, unlike OpenProject, so it has to run while no
// project is open.
void LoadCommandLineProject() {
  const QString path = FindCommandLineProject(commandLineArguments, commandLineStartDir);
  if (path.isEmpty() || !projectFileReadable(path)) return;
  ProjectFileName = path;
  LoadProject();
}

void ShowProjectDialog() {
  TNami_Main_Form *form = Nami_Main_Form;
  TProject_Dialog dialog(form);
  // Only OK enables the project commands. After a cancelled New they stay as CloseProject left
  // them, disabled; after a cancelled File add/delete they are not touched. Both handlers run
  // while the dialog is still open, because it emits its signals before it closes.
  QObject::connect(&dialog, &TProject_Dialog::projectConfirmed, form, [form] {
    form->ShowFileList();
    form->EnableProjectCommands();
  });
  QObject::connect(&dialog, &TProject_Dialog::fileListRestored, form,
                   [form] { form->ShowFileList(); });
  dialog.exec();
}

QString ChooseProjectToOpen() {
  QFileDialog dialog(Nami_Main_Form, QString(), Path_Project_Save, kProjectFilter);
  dialog.setObjectName(QStringLiteral("OpenProjectDialog"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(QStringLiteral("NMI"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

QString ChooseProjectToSave() {
  QFileDialog dialog(Nami_Main_Form, QStringLiteral("プロジェクト - 名前を付けて保存"),
                     Path_Project_Save, kProjectFilter);
  dialog.setObjectName(QStringLiteral("SaveProjectDialog"));
  // The overwrite question goes through the message layer like every other box.
  dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(QStringLiteral("NMI"));
  dialog.selectFile(NamePart(ProjectFileName));
  // Answering No to the overwrite question shows the same dialog object again, so the user can
  // pick another name; only Yes, a name not yet in use or cancelling ends the loop.
  for (;;) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    // The default suffix is already part of this path: typing "flow" gives "flow.NMI", so the
    // existence test looks at the file that would really be written.
    const QString path = dialog.selectedFiles().constFirst();
    if (!QFileInfo::exists(path)) return path;
    const MessageResult answer = askQuestion(
        path + QStringLiteral(" は既に存在します。\n上書きしますか?"), MessageButtons::YesNo,
        MessageIcon::Warning, QStringLiteral("プロジェクト - 名前を付けて保存"));
    if (answer == MessageResult::Yes) return path;
  }
}
