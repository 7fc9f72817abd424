/*
 * Carries out an installation script: it makes the install folder, checks that the script's
 * targets lie inside it, makes the listed folders, copies the files disk by disk and then enters
 * the program groups in the menu. InstallAll fixes this order, and a stop during the copy keeps
 * the later steps from running. The steps share the script, whose source folder changes on the
 * way: when the user names another place for a disk, the files of that disk and of later ones are
 * read from there. Problems are shown in dialogs, whose answers decide whether to go on.
 */
#include "core/install.h"

#include <QDir>
#include <QFileInfo>

#include "common/regularfile.h"
#include "core/messages.h"

// An empty folder becomes "/".
QString WithTrailingSeparator(const QString &folder) {
  return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// Takes off one separator only; "/" becomes empty, which MakeDirectory reports as a failure.
QString WithoutTrailingSeparator(const QString &folder) {
  return folder.endsWith(QLatin1Char('/')) ? folder.left(folder.size() - 1) : folder;
}

// Returns 0 when the folder exists or was made, otherwise 1. Only the last level is made, so
// /opt/a/b needs /opt/a to exist.
int MakeDirectory(const QString &path) {
  const QString folder = WithoutTrailingSeparator(path);
  if (folder.isEmpty()) return 1;
  if (QFileInfo(folder).isDir()) return 0;
  return QDir().mkdir(folder) ? 0 : 1;
}

namespace {
bool hasParentStep(const QString &name) {
  // Whole steps are compared: "a/../b" has one, "a..b" has not.
  return name.split(QLatin1Char('/')).contains(QStringLiteral(".."));
}

// Whether `path` is `folder` or lies below it, by their names.
bool liesIn(const QString &path, const QString &folder) {
  const QString cleanFolder = QDir::cleanPath(folder);
  const QString cleanPath = QDir::cleanPath(path);
  // The separator keeps /opt/app2 from counting as part of /opt/app. Equality needs its own test
  // because cleanPath drops the trailing separator.
  return cleanPath == cleanFolder || cleanPath.startsWith(WithTrailingSeparator(cleanFolder));
}
}  // namespace

// Returns the first offending name as the script writes it, for the message, or an empty string
// when there is none.
QString Installer::NameOutsideInstallFolder() const {
  // An empty folder is no way out: its copy fails with the script's error.
  auto outside = [this](const QString &folder) {
    if (folder.isEmpty()) return false;
    QString expanded = folder;
    ExpandMacros(expanded, script_);
    // Parent steps are looked for in the raw text because cleanPath resolves them. A folder with
    // ".." is thus refused even if it would end up inside.
    return hasParentStep(folder) || !liesIn(expanded, script_.installFolder);
  };
  for (const QString &folder : script_.foldersToMake)
    if (outside(folder)) return folder;
  for (const DiskEntry &disk : script_.disks) {
    for (const FileEntry &file : disk.files) {
      if (outside(file.targetFolder)) return file.targetFolder;
      // The target name is joined to its folder later, so "sub/a.txt" passes but a leading "/" or
      // a ".." does not.
      if (file.targetName.startsWith(QLatin1Char('/')) || hasParentStep(file.targetName))
        return file.targetName;
    }
  }
  return {};
}

InstallOutcome Installer::InstallAll() {
  ui_.RedrawBackground();
  // This comes first because MakeDirectory makes one level only, and the folders below need this
  // one.
  if (MakeDirectory(script_.installFolder) != 0) {
    ui_.Beep();
    SetupMessageBox(setup_text::kInstallFolderFailed);
    return InstallOutcome::BackToFolderDialog;
  }
  // The install folder is the one place the copy writes to: a script that names another is
  // refused before anything is copied.
  if (const QString name = NameOutsideInstallFolder(); !name.isEmpty()) {
    ui_.Beep();
    SetupMessageBox(setup_text::kNameOutsideInstallFolder.arg(name));
    return InstallOutcome::Stopped;
  }
  MakeDirectories();
  if (CopyFiles() == 1) return InstallOutcome::Stopped;
  // The groups come after the copy: FreedesktopMenu quotes a path with blanks only if the file
  // exists. Problems here show their own messages and do not change the outcome.
  RegisterProgramGroups();
  SetupMessageBox(setup_text::kFinished);
  return InstallOutcome::Finished;
}

void Installer::MakeDirectories() {
  if (script_.foldersToMake.isEmpty()) return;
  WaitCursor wait(ui_);
  // Each folder is a copy, so the script keeps its macros. A parent has to be listed before its
  // subfolders.
  for (QString folder : script_.foldersToMake) {
    ExpandMacros(folder, script_);
    MakeDirectory(folder);  // a folder that fails here fails again, with its message, at its copy
  }
}

int Installer::CheckDisk(const QString &checkFile) const {
  // A disk without a check file is accepted as it is. Otherwise the name is appended directly, so
  // the source folder must already end in "/".
  if (checkFile.isEmpty()) return 0;
  // Only a regular file is opened: opening a FIFO for reading would wait for ever.
  return CheckRegularFile(script_.sourceFolder + checkFile, kInstallFileSizeLimit) ? 0 : 1;
}

int Installer::CopyFiles() {
  ui_.OpenCopyWindow();
  bool stopped = false;
  {
    WaitCursor wait(ui_);
    script_.sourceFolder = WithTrailingSeparator(script_.sourceFolder);
    for (const DiskEntry &disk : script_.disks) {
      // The check repeats until the file is found or the user confirms the cancellation. If the
      // confirmation is declined, control falls through to the assignment below and the disk is
      // checked again.
      while (!stopped && CheckDisk(disk.checkFile) != 0) {
        ui_.AsteriskBeep();
        QString drive = script_.sourceFolder;
        const DialogResult answer =
            ui_.DiskPrompt(QString(QStringLiteral("'%1'")).arg(disk.label), drive);
        if (answer != DialogResult::Ok) {
          ui_.Beep();
          if (ui_.CancelConfirmation() == DialogResult::Ok) {
            stopped = true;
            break;
          }
        }
        script_.sourceFolder = WithTrailingSeparator(drive);
      }
      for (const FileEntry &file : disk.files) {
        // This also skips the files of a disk whose prompt was cancelled.
        if (stopped) break;
        stopped = copyOneFile(file) == FileStep::Stop;
      }
      if (stopped) break;
    }
    ui_.CloseCopyWindow();
  }
  return stopped ? 1 : 0;
}

// The code page and file type problems: "強行" installs again by force, "中止" stops,
// "ｽｷｯﾌﾟ" or closing the dialog goes on with the next file.
Installer::FileStep Installer::askAboutDifference(const std::array<QString, 2> &lines,
                                                  const QString &destinationPath,
                                                  bool &forceAgain) {
  ui_.Beep();
  ProblemReport report;
  report.lines = {lines[0], lines[1], problem_text::kForce3, problem_text::kForce4,
                  destinationPath};
  const DialogResult answer = ui_.Problem(report);
  forceAgain = answer == DialogResult::Force;
  // Next is returned for a forced retry as well, so the caller must look at forceAgain before it
  // leaves the file.
  return answer == DialogResult::Stop ? FileStep::Stop : FileStep::Next;
}

// Stop ends the whole copy; Next goes on with the following file, whether this one was installed
// or skipped.
Installer::FileStep Installer::copyOneFile(const FileEntry &file) {
  using namespace problem_text;
  QString targetFolder = file.targetFolder;
  ExpandMacros(targetFolder, script_);
  // Made here again because MakeDirectories ignores failures and a file may name a folder that is
  // not in its list.
  if (MakeDirectory(targetFolder) != 0) {
    ui_.Beep();
    SetupMessageBox(setup_text::kTargetFolderFailed);
    return FileStep::Stop;
  }

  const FoundFile found = versions_.FindFile(file.targetName, script_.windowsFolder, targetFolder);
  const QString sourcePath = script_.sourceFolder + file.sourceName;
  // From here on the folder that FindFile reports counts, not targetFolder.
  const QString destinationPath = JoinPath(found.destinationFolder, file.targetName);
  ui_.ShowCopyPaths(sourcePath, destinationPath);

  if (found.inUse) {
    ui_.Beep();
    ProblemReport report;
    report.lines = {kInUse1, kInUse2, QString(), QString(), destinationPath};
    report.forceEnabled = false;
    // An answer other than Stop or Skip falls through, and the installation is tried all the same.
    const DialogResult answer = ui_.Problem(report);
    if (answer == DialogResult::Stop) return FileStep::Stop;
    if (answer == DialogResult::Skip) return FileStep::Next;
  }
  if (found.buffersTooSmall) {
    ui_.Beep();
    ProblemReport report;
    report.lines = {kBuffers1, kBuffers2, QString(), QString(), QString()};
    report.skipEnabled = report.forceEnabled = false;
    ui_.Problem(report);
    return FileStep::Stop;
  }

  // The source name may hold folders: "/cd/" and "disk1/a.txt" split into "/cd/disk1/" and
  // "a.txt".
  const int split = sourcePath.lastIndexOf(QLatin1Char('/')) + 1;
  const QString sourceFolder = sourcePath.left(split);
  const QString sourceName = sourcePath.mid(split);
  // There are at most two tries, the second by force. Several bits may be set in a result, and the
  // first test that matches decides.
  for (int call = 0; call < 2; ++call) {
    const bool force = call > 0;
    const unsigned result = versions_.InstallFile(force, sourceName, file.targetName, sourceFolder,
                                                  found.destinationFolder, found.currentFolder);
    bool forceAgain = false;
    // The file already installed is kept, without a question.
    if (result & install_result::SourceOlder) return FileStep::Next;
    if (result & install_result::DifferentLanguage) {
      // Another language is forced without asking; if the forced try reports it again, the file is
      // left.
      if (force) return FileStep::Next;
      continue;
    }
    if (result & (install_result::DifferentCodePage | install_result::DifferentType)) {
      if (force) return FileStep::Next;
      // When both bits are set, the code page text is shown.
      const bool codePage = result & install_result::DifferentCodePage;
      const std::array<QString, 2> lines = codePage ? std::array<QString, 2>{kCodePage1, kCodePage2}
                                                    : std::array<QString, 2>{kType1, kType2};
      if (askAboutDifference(lines, destinationPath, forceAgain) == FileStep::Stop)
        return FileStep::Stop;
      if (forceAgain) continue;
      return FileStep::Next;
    }
    if (result & (install_result::OutOfSpace | install_result::OutOfMemory)) {
      ui_.Beep();
      ProblemReport report;
      if (result & install_result::OutOfSpace)
        report.lines = {kSpace1, kSpace2, kCannotGoOn, QString(), QString()};
      else
        report.lines = {kMemory1, kCannotGoOn, QString(), QString(), QString()};
      // Neither skipping nor forcing is offered, and the copy stops whatever the answer.
      report.skipEnabled = report.forceEnabled = false;
      ui_.Problem(report);
      return FileStep::Stop;
    }
    if (result & install_result::CannotReadSource) {
      ui_.Beep();
      ProblemReport report;
      report.lines = {kSource1, kSource2, QString(), QString(), sourcePath};
      // Force would not help with an unreadable source, but the other files can still be copied.
      report.forceEnabled = false;
      return ui_.Problem(report) == DialogResult::Stop ? FileStep::Stop : FileStep::Next;
    }
    if (result & install_result::CannotWrite) {
      // Going on silently would end with the message that all went well.
      ui_.Beep();
      ProblemReport report;
      report.lines = {kWrite1, kWrite2, QString(), QString(), destinationPath};
      report.forceEnabled = false;
      return ui_.Problem(report) == DialogResult::Stop ? FileStep::Stop : FileStep::Next;
    }
    return FileStep::Next;
  }
  return FileStep::Next;
}

void Installer::RegisterProgramGroups() {
  if (script_.groups.empty()) return;
  ProgmanClient client(menu_);
  // Without a menu server the copied files stay, and only the entries are left out.
  if (!client.Connect()) {
    SetupMessageBox(setup_text::kNoProgramManager);
    return;
  }
  ui_.OpenMenuWaitWindow();
  {
    WaitCursor wait(ui_);
    for (const GroupEntry &group : script_.groups) {
      // An existing group is used again and created only if it cannot be shown. If both fail, its
      // items are skipped and the next group follows.
      if (!client.ShowGroup(group.name, 1) && !client.CreateGroup(group.name)) {
        SetupMessageBox(setup_text::kGroupFailed);
        continue;
      }
      for (const ItemEntry &item : group.items) {
        // An old item of the same title goes first, so that installing again does not double it.
        // The result is not needed: AddItem below reports its own failure.
        client.ReplaceItem(item.title);
        QString commandLine = item.commandLine;
        ExpandMacros(commandLine, script_);
        if (!client.AddItem(commandLine, item.title)) SetupMessageBox(setup_text::kItemFailed);
      }
    }
    ui_.CloseMenuWaitWindow();
  }
  client.Disconnect();
}
