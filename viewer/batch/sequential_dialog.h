#pragma once
// TSequential_Dialog: where the user picks the grid file, the series of vector or scalar files
// (up to 2000, of one kind, in conversion order) and the folder for the bitmaps. The choice
// lives in the Sequence_* globals, so the next opening shows it again; Cancel puts back what
// the dialog found when it was shown. OK completes the series paths from the folder shown and
// hands over to the set-up of sequential conversion mode.
#include <QDialog>
#include <QList>
#include <QString>
#include <array>
#include <cstdint>

#include "data/batch_tables.h"

class QButtonGroup;
class QComboBox;
class QFileSystemModel;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeView;
class TBrowseDialog;

// The kinds of KindRadioGroup, in their order.
enum class SequenceFileKind { Grid = 0, Vector = 1, Scalar = 2, Other = 3 };

inline constexpr char kSeqNoGridText[] = "(未登録)";
inline constexpr char kSeqFullText[] = "これ以上追加できません";
inline constexpr char kSeqOneGridText[] = "グリッドは1つしか選択できません";
inline constexpr char kSeqOneKindText[] = "ベクトルまたはスカラー1種類しか選択できません";
inline constexpr char kSeqOtherKindText[] =
    "「その他」以外の種類を選択してから「追加」ボタンを押して下さい";
inline constexpr char kSeqGridMissingText[] = "グリッドファイルをプロジェクトに追加してください";
inline constexpr char kSeqSaveFolderText[] = "連番画像ファイル保存先が正しくありません";
inline constexpr char kDriveNotReadyText[] = "ドライブの準備ができていません";

class TSequential_Dialog : public QDialog {
  Q_OBJECT
 public:
  explicit TSequential_Dialog(QWidget *parent = nullptr);

  QLabel *DirectoryLabel = nullptr;  // "フォルダ(&L)："
  QTreeView *DirectoryListBox1 = nullptr;
  QLabel *FileLabel = nullptr;  // "ファイル(&F)："
  QListWidget *FileListBox1 = nullptr;
  QLabel *DriveLabel = nullptr;  // "ドライブ(&R)："
  QComboBox *DriveComboBox1 = nullptr;
  QLabel *FilterLabel = nullptr;  // "ファイルフィルタ(&T)："
  QComboBox *FilterComboBox1 = nullptr;
  QGroupBox *KindRadioGroup = nullptr;  // "ファイルの種類(&K)"
  QButtonGroup *KindButtons = nullptr;  // ids as SequenceFileKind
  QPushButton *AddButton = nullptr;
  QPushButton *DeleteButton = nullptr;
  QLabel *SequenceLabel = nullptr;  // "連番データファイル(&D)："
  QListWidget *GridListBox = nullptr;
  QListWidget *GridKindList = nullptr;
  QListWidget *ProjectFileList = nullptr;
  QListWidget *FileKindList = nullptr;
  QLabel *BMPSaveDirLabel = nullptr;  // "連番画像の保存先(&I)："
  QLineEdit *BMPSaveDirEdit = nullptr;
  QPushButton *BMPSaveBrowseBtn = nullptr;
  QPushButton *OkButton = nullptr;
  QPushButton *CancelButton = nullptr;
  QPushButton *HelpButton = nullptr;
  TBrowseDialog *BrowseDialog1 = nullptr;

  // The folder the folder list shows, and moving it (the file list follows).
  QString Directory() const { return directory_; }
  void setDirectory(const QString &path);
  QString Mask() const { return mask_; }
  SequenceFileKind Kind() const;
  void setKind(SequenceFileKind kind);

 public slots:
  void ProjectFileShow();
  void DriveComboBox1Change();
  void DirectoryListBox1Change();
  void FilterComboBox1Change();
  void FileListBox1Click();
  void FileListBox1DblClick();
  void AddButtonClick();
  void DeleteButtonClick();
  void OkButtonClick();
  void CancelButtonClick();
  void ProjectFileListClick();
  void FileKindListClick();
  void GridListBoxClick();
  void GridKindListClick();
  void ProjectFileListDblClick();
  void FileKindListDblClick();
  void GridListBoxDblClick();
  void GridKindListDblClick();
  void BMPSaveBrowseBtnClick();

  // The list operations.
  void AddToProject();
  void DeleteSequential();
  void DeleteGrid();

  // Esc and the close box cancel like the Cancel button.
  void reject() override;

 protected:
  void showEvent(QShowEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void fillDrives();
  void showDriveOf(const QString &path);
  // Opens the folder list's branches down to the folder shown and brings it into view.
  void showCurrentFolder();
  void fillFileList();
  void fillSequenceLists();
  void takeSnapshot();
  void restoreSnapshot();
  void addSeries(const QString &kind, const QString &kindText);
  // Selects in `to` the rows selected in `from`.
  static void mirrorSelection(QListWidget *from, QListWidget *to);

  QFileSystemModel *folderModel_ = nullptr;
  QString directory_;
  bool followFolder_ = true;  // the folder list keeps the folder shown in view
  QString mask_ = QStringLiteral("*.*");
  QList<QString> filterMasks_;

  // What Cancel puts back.
  QString snapKind_;
  std::int32_t snapGridNumber_ = 0;
  std::int32_t snapFileNumber_ = 0;
  QList<QString> snapNames_;
};

// The main window's Sequential_Change_Save and OpenSequentialSB: shows the dialog modally.
void ShowSequentialDialog();
