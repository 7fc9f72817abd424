#pragma once
// The left-hand side of the two dialogs in which the user gathers files (the project file
// dialog and the series selection dialog): a drive list, a folder tree, a file list with its
// filter list, the kind of file to add and the Add and Delete buttons. The dialogs keep their
// own event handlers, which hand the browsing work to this one browser.
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>

class QButtonGroup;
class QComboBox;
class QEvent;
class QFileSystemModel;
class QGridLayout;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTreeView;
class QVBoxLayout;
class QWidget;

// The kinds of the kind radio group, in their order.
enum class FileKind { Grid = 0, Vector = 1, Scalar = 2, Other = 3 };

// The kind column of the dialogs' lists.
inline const QString kGridKindText = QStringLiteral("グリッド");
inline const QString kVectorKindText = QStringLiteral("ベクトル");
inline const QString kScalarKindText = QStringLiteral("スカラー");

// Refusals both dialogs give.
inline const QString kNoMoreFilesText = QStringLiteral("これ以上追加できません");
inline const QString kChooseKindText =
    QStringLiteral("「その他」以外の種類を選択してから「追加」ボタンを押して下さい");
inline const QString kGridMissingText =
    QStringLiteral("グリッドファイルをプロジェクトに追加してください");
inline const QString kDriveNotReadyText = QStringLiteral("ドライブの準備ができていません");

// The browser's controls under the names the dialogs give them. A dialog holds a copy of these
// pointers so that its handlers and its callers reach the controls as its own.
struct FileBrowserControls {
  QLabel *DirectoryLabel = nullptr;  // "フォルダ(&L)："
  QTreeView *DirectoryListBox1 = nullptr;
  QLabel *FileLabel = nullptr;  // "ファイル(&F)："
  QListWidget *FileListBox1 = nullptr;
  QLabel *DriveLabel = nullptr;  // "ドライブ(&R)："
  QComboBox *DriveComboBox1 = nullptr;
  QLabel *FilterLabel = nullptr;  // "ファイルフィルタ(&T)："
  QComboBox *FilterComboBox1 = nullptr;
  QGroupBox *KindRadioGroup = nullptr;  // "ファイルの種類(&K)"
  QButtonGroup *KindButtons = nullptr;  // ids as FileKind
  QPushButton *AddButton = nullptr;     // "追加(&A)→"
  QPushButton *DeleteButton = nullptr;  // "←削除(&D)"
};

class FileBrowser : public QObject, public FileBrowserControls {
  Q_OBJECT
 public:
  struct Options {
    // The kind each entry of the filter list chooses, in the list's order.
    std::array<FileKind, 4> filterKinds;
    // While the folder tree fills in, it keeps bringing the folder shown back into view; with
    // this set it stops doing so once the user has moved about in the tree.
    bool followUntilTouched = false;
  };

  // Creates the controls as children of `dialog`, in their tab order.
  FileBrowser(QWidget *dialog, const Options &options);

  // Fills the drive list and moves the tree to `folder`.
  void start(const QString &folder);
  // What every showing of a dialog starts from: the drives as they are now, the folder shown
  // in view, all files listed and the kind "その他".
  void showStart();

  // Puts the controls into a dialog's grid: labels in row 0, the folder tree and the file
  // list in columns 0 and 1 over `listRows` rows from row 1, the drive and filter lists with
  // their labels below them, and the kind group with Add and Delete in column 2.
  void placeIn(QGridLayout *grid, int listRows);

  // The folder the tree shows, and moving it (the file list follows).
  QString directory() const { return directory_; }
  void setDirectory(const QString &path);
  // The file list's mask ("*.DAT;*.D;*.GRD" style).
  QString mask() const { return mask_; }
  FileKind kind() const;
  void setKind(FileKind kind);

  // The work of the dialogs' handlers of the same events.
  // A drive chosen: it is checked first; one that is not ready is refused with an error box
  // and the tree stays where it was.
  void driveChange();
  // The tree moved: the drive list and the file list follow.
  void directoryChange();
  // A filter chosen: its mask and its kind.
  void filterChange();
  // A file clicked: the kind follows its extension (.GRD, .V, .P); others leave it.
  void fileClick();

  // Whether a volume can be browsed: a volume that is not valid or not ready cannot.
  static bool DriveReady(const QString &rootPath);

 signals:
  // The user or the program moved the folder tree to another folder.
  void directoryChanged();
  // Return or Enter in the file list: the dialog adds the chosen files.
  void fileListEnter();

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void fillDrives();
  // Shows in the drive list the volume that holds `path`.
  void showDriveOf(const QString &path);
  // Opens the tree's branches down to the folder shown and brings it into view.
  void revealDirectory();
  void fillFileList();

  Options options_;
  QFileSystemModel *folderModel_ = nullptr;
  QString directory_;
  bool following_ = true;  // the tree keeps the folder shown in view
  QString mask_ = QStringLiteral("*.*");
  QStringList filterMasks_;
};

// Small pieces the dialogs that hold a browser build alike.
// The dialogs' font: ＭＳ Ｐゴシック at 15 pixels.
void SetFileDialogFont(QWidget *dialog);
// A label whose mnemonic moves the focus to `buddy`.
QLabel *BuddyLabel(const QString &text, QWidget *buddy, QWidget *parent);
// Whether `event` is a press of Return or Enter.
bool IsEnterKey(const QEvent *event);
// Creates the "&OK", "キャンセル(&C)" and "ヘルプ(&H)" buttons (OkButton, CancelButton,
// HelpButton) and returns them in a column, top-aligned. None of them is a default button:
// Enter belongs to the dialog's lists.
QVBoxLayout *CloseButtonColumn(QWidget *dialog, QPushButton *&ok, QPushButton *&cancel,
                               QPushButton *&help);
