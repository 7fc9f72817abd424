#pragma once
// The dialog in which the user builds a project's file list: a drive, folder and file browser
// on the left, the kind of file in the middle, the project's list on the right. It edits the
// project state directly, keeps a copy to restore on Cancel, and on OK reads the grid file.
#include <QDialog>
#include <QStringList>

class QButtonGroup;
class QComboBox;
class QFileSystemModel;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTreeView;

// The kinds of the KindRadioGroup, in their order.
enum class ProjectFileKind { Grid = 0, Vector = 1, Scalar = 2, Other = 3 };

class TProject_Dialog : public QDialog {
  Q_OBJECT
 public:
  explicit TProject_Dialog(QWidget *parent = nullptr);

  QLabel *DriveLabel = nullptr;  // "ドライブ(&R)："
  QComboBox *DriveComboBox1 = nullptr;
  QLabel *DirectoryLabel = nullptr;  // "フォルダ(&L)："
  QTreeView *DirectoryListBox1 = nullptr;
  QLabel *FileLabel = nullptr;  // "ファイル(&F)："
  QListWidget *FileListBox1 = nullptr;
  QLabel *FilterLabel = nullptr;  // "ファイルフィルタ(&T)："
  QComboBox *FilterComboBox1 = nullptr;
  QGroupBox *KindRadioGroup = nullptr;  // "ファイルの種類(&K)"
  QButtonGroup *KindButtons = nullptr;  // ids 0..3 as ProjectFileKind
  QPushButton *AddButton = nullptr;
  QPushButton *DeleteButton = nullptr;
  QLabel *ProjectLabel = nullptr;  // "プロジェクト(&P)："
  QListWidget *ProjectFileList = nullptr;
  QListWidget *FileKindList = nullptr;
  QPushButton *OkButton = nullptr;
  QPushButton *CancelButton = nullptr;
  QPushButton *HelpButton = nullptr;

  // The folder the tree shows, and moving it (the file list follows).
  QString Directory() const { return directory_; }
  void setDirectory(const QString &path);
  // The file list's mask ("*.DAT;*.D;*.GRD" style).
  QString Mask() const { return mask_; }
  ProjectFileKind Kind() const;
  void setKind(ProjectFileKind kind);

  // Whether a volume can be browsed: a volume that is not valid or not ready cannot.
  static bool DriveReady(const QString &rootPath);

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
  void fillDrives();
  void showDriveOf(const QString &path);
  void revealDirectory();
  void fillFileList();
  void makeCancelCopy();
  void restoreCancelCopy();
  void fillProjectLists();
  void insertEntry(int index, const QString &path, const QString &kindText);

  QFileSystemModel *folderModel_ = nullptr;
  QString directory_;
  QString mask_ = QStringLiteral("*.*");
  QStringList filterMasks_;
};
