#pragma once
// The dialog in which the user builds a project's file list: a drive, folder and file browser
// on the left, the kind of file in the middle, the project's list on the right. It edits the
// project state directly, keeps a copy to restore on Cancel, and on OK reads the grid file.
#include <QDialog>

#include "project/file_browser.h"

class QLabel;
class QListWidget;
class QPushButton;

using ProjectFileKind = FileKind;

class TProject_Dialog : public QDialog, public FileBrowserControls {
  Q_OBJECT
 public:
  explicit TProject_Dialog(QWidget *parent = nullptr);

  // The drive, folder, file and filter lists, the kind group and Add / Delete come from the
  // browser (FileBrowserControls).
  QLabel *ProjectLabel = nullptr;  // "プロジェクト(&P)："
  QListWidget *ProjectFileList = nullptr;
  QListWidget *FileKindList = nullptr;
  QPushButton *OkButton = nullptr;
  QPushButton *CancelButton = nullptr;
  QPushButton *HelpButton = nullptr;

  // The folder the tree shows, and moving it (the file list follows).
  QString Directory() const { return browser_->directory(); }
  void setDirectory(const QString &path) { browser_->setDirectory(path); }
  // The file list's mask ("*.DAT;*.D;*.GRD" style).
  QString Mask() const { return browser_->mask(); }
  ProjectFileKind Kind() const { return browser_->kind(); }
  void setKind(ProjectFileKind kind) { browser_->setKind(kind); }

  // Whether a volume can be browsed: a volume that is not valid or not ready cannot.
  static bool DriveReady(const QString &rootPath) { return FileBrowser::DriveReady(rootPath); }

 signals:
  // OK with a grid file: the grid has been read; the main window shows the file list and
  // enables the commands of an open project.
  void projectConfirmed();
  // Cancel: the project's list is as it was before the dialog; the main window shows it again.
  void fileListRestored();

 public slots:
  void FormShow();
  void DriveComboBox1Change();
  void DirectoryListBox1Change();
  void FilterComboBox1Change();
  void FileListBox1Click();
  void AddToProject();
  void DeleteFromProject();
  void ProjectFileListClick();
  void FileKindListClick();
  void OkButtonClick();
  void CancelButtonClick();
  void HelpButtonClick();

  // Esc, the close box and the Cancel button all undo the dialog's changes.
  void reject() override;

 protected:
  void showEvent(QShowEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void makeCancelCopy();
  void restoreCancelCopy();
  void fillProjectLists();
  void insertEntry(int index, const QString &path, const QString &kindText);

  FileBrowser *browser_ = nullptr;
};
