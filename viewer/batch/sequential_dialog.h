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
#include "project/file_browser.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TBrowseDialog;
class QCheckBox;
class QDoubleSpinBox;

using SequenceFileKind = FileKind;

inline const QString kSeqNoGridText = QStringLiteral("(未登録)");
inline const QString kSeqOneGridText = QStringLiteral("グリッドは1つしか選択できません");
inline const QString kSeqOneKindText =
    QStringLiteral("ベクトルまたはスカラー1種類しか選択できません");
inline const QString kSeqSaveFolderText =
    QStringLiteral("連番画像ファイル保存先が正しくありません");
inline const QString kSeqAnimationNameText =
    QStringLiteral("アニメーションファイル名は .gif か .mp4 で指定して下さい");
inline const QString kSeqNoFfmpegText =
    QStringLiteral("MP4 の作成には ffmpeg が必要です。GIF を選んで下さい");

class TSequential_Dialog : public QDialog, public FileBrowserControls {
  Q_OBJECT
 public:
  explicit TSequential_Dialog(QWidget *parent = nullptr);

  // The drive, folder, file and filter lists, the kind group and Add / Delete come from the
  // browser (FileBrowserControls); the file list takes several files at once.
  QLabel *SequenceLabel = nullptr;  // "連番データファイル(&D)："
  QListWidget *GridListBox = nullptr;
  QListWidget *GridKindList = nullptr;
  QListWidget *ProjectFileList = nullptr;
  QListWidget *FileKindList = nullptr;
  QLabel *BMPSaveDirLabel = nullptr;  // "連番画像の保存先(&I)："
  QLineEdit *BMPSaveDirEdit = nullptr;
  QPushButton *BMPSaveBrowseBtn = nullptr;
  // The whole series as one animation: GIF, or MP4 where ffmpeg is installed. A name without
  // a folder is taken in the bitmap folder.
  QCheckBox *AnimationCheckBox = nullptr;  // "アニメーションも保存(&M)"
  QLineEdit *AnimationFileEdit = nullptr;
  QLabel *AnimationDelayLabel = nullptr;  // "コマ間隔(秒)："
  QDoubleSpinBox *AnimationDelaySpin = nullptr;
  QPushButton *OkButton = nullptr;
  QPushButton *CancelButton = nullptr;
  QPushButton *HelpButton = nullptr;
  TBrowseDialog *BrowseDialog1 = nullptr;

  // The folder the folder list shows, and moving it (the file list follows).
  QString Directory() const { return browser_->directory(); }
  void setDirectory(const QString &path) { browser_->setDirectory(path); }
  QString Mask() const { return browser_->mask(); }
  SequenceFileKind Kind() const { return browser_->kind(); }
  void setKind(SequenceFileKind kind) { browser_->setKind(kind); }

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
  void fillSequenceLists();
  void takeSnapshot();
  void restoreSnapshot();
  // Checks the animation's name and stores the animation settings; false after a refusal.
  bool takeAnimationSettings(const QString &bitmapFolder);
  void addSeries(const QString &kind, const QString &kindText);
  // Selects in `to` the rows selected in `from`.
  static void mirrorSelection(QListWidget *from, QListWidget *to);

  FileBrowser *browser_ = nullptr;

  // What Cancel puts back.
  QString snapKind_;
  std::int32_t snapGridNumber_ = 0;
  std::int32_t snapFileNumber_ = 0;
  QList<QString> snapNames_;
};

// The main window's Sequential_Change_Save and OpenSequentialSB: shows the dialog modally.
void ShowSequentialDialog();
