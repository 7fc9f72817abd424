#include "project/project_dialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

#include "data/readers.h"
#include "data/tables.h"
#include "main/registry_paths.h"
#include "platform/helpwindow.h"
#include "platform/messages.h"
#include "platform/namepart.h"

namespace {
const QString kGridKind = QStringLiteral("グリッド");
const QString kVectorKind = QStringLiteral("ベクトル");
const QString kScalarKind = QStringLiteral("スカラー");

struct Filter {
  const char *text;
  const char *mask;
};
constexpr Filter kFilters[] = {
    {"グリッドファイル(*.DAT;*.D;*.GRD)", "*.DAT;*.D;*.GRD"},
    {"ベクトルファイル(*.DAT;*.D;*.V)", "*.DAT;*.D;*.V"},
    {"スカラーファイル(*.DAT;*.D;*.P;*.K;*.E)", "*.DAT;*.D;*.P;*.K;*.E"},
    {"すべてのファイル(*.*)", "*.*"},
};
constexpr int kAllFilesFilter = 3;

QLabel *buddyLabel(const QString &text, QWidget *buddy, QWidget *parent) {
  auto *label = new QLabel(text, parent);
  label->setBuddy(buddy);
  return label;
}

bool isEnter(QEvent *event) {
  if (event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<QKeyEvent *>(event)->key();
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}
}  // namespace

TProject_Dialog::TProject_Dialog(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Project_Dialog"));
  setModal(true);
  setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
  QFont dialogFont(QStringLiteral("ＭＳ Ｐゴシック"));
  dialogFont.setPixelSize(15);
  setFont(dialogFont);

  DriveComboBox1 = new QComboBox(this);
  DriveComboBox1->setObjectName(QStringLiteral("DriveComboBox1"));
  DriveLabel = buddyLabel(QStringLiteral("ドライブ(&R)："), DriveComboBox1, this);

  folderModel_ = new QFileSystemModel(this);
  folderModel_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  folderModel_->setRootPath(QDir::rootPath());
  DirectoryListBox1 = new QTreeView(this);
  DirectoryListBox1->setObjectName(QStringLiteral("DirectoryListBox1"));
  DirectoryListBox1->setModel(folderModel_);
  for (int column = 1; column < folderModel_->columnCount(); ++column)
    DirectoryListBox1->hideColumn(column);
  DirectoryListBox1->setHeaderHidden(true);
  DirectoryListBox1->setAnimated(false);
  DirectoryLabel = buddyLabel(QStringLiteral("フォルダ(&L)："), DirectoryListBox1, this);

  FileListBox1 = new QListWidget(this);
  FileListBox1->setObjectName(QStringLiteral("FileListBox1"));
  FileListBox1->installEventFilter(this);
  FileLabel = buddyLabel(QStringLiteral("ファイル(&F)："), FileListBox1, this);

  FilterComboBox1 = new QComboBox(this);
  FilterComboBox1->setObjectName(QStringLiteral("FilterComboBox1"));
  for (const Filter &filter : kFilters) {
    FilterComboBox1->addItem(QString::fromUtf8(filter.text));
    filterMasks_ << QString::fromUtf8(filter.mask);
  }
  FilterLabel = buddyLabel(QStringLiteral("ファイルフィルタ(&T)："), FilterComboBox1, this);

  KindRadioGroup = new QGroupBox(QStringLiteral("ファイルの種類(&K)"), this);
  KindRadioGroup->setObjectName(QStringLiteral("KindRadioGroup"));
  KindButtons = new QButtonGroup(this);
  auto *kindLayout = new QVBoxLayout(KindRadioGroup);
  const QString kindTexts[] = {QStringLiteral("グリッド(&G)"), QStringLiteral("ベクトル(&V)"),
                               QStringLiteral("スカラー(&S)"), QStringLiteral("その他(&E)")};
  for (int id = 0; id < 4; ++id) {
    auto *button = new QRadioButton(kindTexts[id], KindRadioGroup);
    KindButtons->addButton(button, id);
    kindLayout->addWidget(button);
  }

  AddButton = new QPushButton(QStringLiteral("追加(&A)→"), this);
  AddButton->setObjectName(QStringLiteral("AddButton"));
  DeleteButton = new QPushButton(QStringLiteral("←削除(&D)"), this);
  DeleteButton->setObjectName(QStringLiteral("DeleteButton"));

  ProjectFileList = new QListWidget(this);
  ProjectFileList->setObjectName(QStringLiteral("ProjectFileList"));
  ProjectFileList->installEventFilter(this);
  FileKindList = new QListWidget(this);
  FileKindList->setObjectName(QStringLiteral("FileKindList"));
  FileKindList->setFixedWidth(80);
  FileKindList->installEventFilter(this);
  ProjectLabel = buddyLabel(QStringLiteral("プロジェクト(&P)："), ProjectFileList, this);

  OkButton = new QPushButton(QStringLiteral("&OK"), this);
  OkButton->setObjectName(QStringLiteral("OkButton"));
  CancelButton = new QPushButton(QStringLiteral("キャンセル(&C)"), this);
  CancelButton->setObjectName(QStringLiteral("CancelButton"));
  HelpButton = new QPushButton(QStringLiteral("ヘルプ(&H)"), this);
  HelpButton->setObjectName(QStringLiteral("HelpButton"));
  // Enter belongs to the lists (add or delete the selected file), not to a default button.
  for (QPushButton *button : {AddButton, DeleteButton, OkButton, CancelButton, HelpButton})
    button->setAutoDefault(false);

  auto *grid = new QGridLayout;
  grid->addWidget(DirectoryLabel, 0, 0);
  grid->addWidget(DirectoryListBox1, 1, 0);
  grid->addWidget(DriveLabel, 2, 0);
  grid->addWidget(DriveComboBox1, 3, 0);
  grid->addWidget(FileLabel, 0, 1);
  grid->addWidget(FileListBox1, 1, 1);
  grid->addWidget(FilterLabel, 2, 1);
  grid->addWidget(FilterComboBox1, 3, 1);
  auto *middle = new QVBoxLayout;
  middle->addWidget(KindRadioGroup);
  middle->addStretch();
  middle->addWidget(AddButton);
  middle->addWidget(DeleteButton);
  middle->addStretch();
  grid->addLayout(middle, 1, 2);
  grid->addWidget(ProjectLabel, 0, 3, 1, 2);
  grid->addWidget(ProjectFileList, 1, 3, 3, 1);
  grid->addWidget(FileKindList, 1, 4, 3, 1);
  auto *buttons = new QVBoxLayout;
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  buttons->addWidget(HelpButton);
  buttons->addStretch();
  grid->addLayout(buttons, 1, 5, 3, 1);
  grid->setColumnStretch(0, 4);
  grid->setColumnStretch(1, 4);
  grid->setColumnStretch(3, 4);
  setLayout(grid);
  for (QComboBox *combo : {DriveComboBox1, FilterComboBox1}) {
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(8);
  }
  for (QWidget *list :
       {static_cast<QWidget *>(DirectoryListBox1), static_cast<QWidget *>(FileListBox1),
        static_cast<QWidget *>(ProjectFileList)})
    list->setMinimumWidth(120);
  setFixedSize(830, 370);

  connect(DriveComboBox1, &QComboBox::activated, this, &TProject_Dialog::DriveComboBox1Change);
  connect(DirectoryListBox1->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex &current) {
            if (!current.isValid()) return;
            directory_ = folderModel_->filePath(current);
            DirectoryListBox1Change();
          });
  // The tree fills in as the file system answers; the current folder is revealed once its
  // parents are there.
  connect(folderModel_, &QFileSystemModel::directoryLoaded, this, [this](const QString &path) {
    if (directory_.startsWith(path)) revealDirectory();
  });
  connect(folderModel_, &QFileSystemModel::rowsInserted, this, [this](const QModelIndex &parent) {
    if (directory_.startsWith(folderModel_->filePath(parent)))
      QTimer::singleShot(0, this, [this] { revealDirectory(); });
  });
  connect(folderModel_, &QFileSystemModel::layoutChanged, this,
          [this] { QTimer::singleShot(0, this, [this] { revealDirectory(); }); });
  connect(FilterComboBox1, &QComboBox::activated, this, &TProject_Dialog::FilterComboBox1Change);
  connect(FileListBox1, &QListWidget::currentRowChanged, this, &TProject_Dialog::FileListBox1Click);
  connect(FileListBox1, &QListWidget::itemDoubleClicked, this, &TProject_Dialog::AddToProject);
  connect(AddButton, &QPushButton::clicked, this, &TProject_Dialog::AddToProject);
  connect(DeleteButton, &QPushButton::clicked, this, &TProject_Dialog::DeleteFromProject);
  connect(ProjectFileList, &QListWidget::currentRowChanged, this,
          &TProject_Dialog::ProjectFileListClick);
  connect(FileKindList, &QListWidget::currentRowChanged, this, &TProject_Dialog::FileKindListClick);
  connect(ProjectFileList, &QListWidget::itemDoubleClicked, this,
          &TProject_Dialog::DeleteFromProject);
  connect(FileKindList, &QListWidget::itemDoubleClicked, this, &TProject_Dialog::DeleteFromProject);
  connect(OkButton, &QPushButton::clicked, this, &TProject_Dialog::OkButtonClick);
  connect(CancelButton, &QPushButton::clicked, this, &TProject_Dialog::CancelButtonClick);
  connect(HelpButton, &QPushButton::clicked, this, &TProject_Dialog::HelpButtonClick);

  fillDrives();
  // The callers make the remembered project folder current before they show the dialog.
  setDirectory(QDir::currentPath());
}

void TProject_Dialog::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  FormShow();
}

bool TProject_Dialog::eventFilter(QObject *watched, QEvent *event) {
  if (isEnter(event)) {
    if (watched == FileListBox1) {
      AddToProject();
      return true;
    }
    if (watched == ProjectFileList || watched == FileKindList) {
      DeleteFromProject();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// ---- browser -----------------------------------------------------------------------------

bool TProject_Dialog::DriveReady(const QString &rootPath) {
  const QStorageInfo volume(rootPath);
  return volume.isValid() && volume.isReady();
}

void TProject_Dialog::fillDrives() {
  const QSignalBlocker block(DriveComboBox1);
  DriveComboBox1->clear();
  QList<QStorageInfo> volumes = QStorageInfo::mountedVolumes();
  std::sort(volumes.begin(), volumes.end(), [](const QStorageInfo &a, const QStorageInfo &b) {
    return a.rootPath() < b.rootPath();
  });
  for (const QStorageInfo &volume : volumes) {
    // Files mounted on their own (as containers do) are no place to browse.
    if (!QFileInfo(volume.rootPath()).isDir()) continue;
    QString text = volume.rootPath();
    // Volume labels are shown in upper case; the path itself keeps its letter case, which
    // matters here.
    if (!volume.name().isEmpty()) text += QStringLiteral(" [") + volume.name().toUpper() + ']';
    DriveComboBox1->addItem(text, volume.rootPath());
  }
}

// Shows in the drive list the volume that holds `path`.
void TProject_Dialog::showDriveOf(const QString &path) {
  const int index = DriveComboBox1->findData(QStorageInfo(path).rootPath());
  if (index < 0) return;
  const QSignalBlocker block(DriveComboBox1);
  DriveComboBox1->setCurrentIndex(index);
}

void TProject_Dialog::setDirectory(const QString &path) {
  const QModelIndex index =
      folderModel_->index(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
  if (!index.isValid()) return;
  if (index == DirectoryListBox1->currentIndex()) return;
  DirectoryListBox1->setCurrentIndex(index);
  revealDirectory();
}

void TProject_Dialog::revealDirectory() {
  const QModelIndex index = DirectoryListBox1->currentIndex();
  if (!index.isValid()) return;
  for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
    DirectoryListBox1->expand(parent);
  DirectoryListBox1->scrollTo(index);
}

void TProject_Dialog::DriveComboBox1Change() {
  const QString root = DriveComboBox1->currentData().toString();
  if (!DriveReady(root)) {
    errorBox(QStringLiteral("ドライブの準備ができていません"));
    showDriveOf(directory_);  // the tree stays on its drive
    return;
  }
  setDirectory(root);
}

void TProject_Dialog::DirectoryListBox1Change() {
  showDriveOf(directory_);
  fillFileList();
}

void TProject_Dialog::fillFileList() {
  FileListBox1->clear();
  if (directory_.isEmpty()) return;
  const QStringList patterns = mask_.split(';', Qt::SkipEmptyParts);
  QDir folder(directory_);
  folder.setNameFilters(patterns);  // matched without regard to letter case
  folder.setFilter(QDir::Files);
  folder.setSorting(QDir::Name | QDir::IgnoreCase);
  FileListBox1->addItems(folder.entryList());
}

void TProject_Dialog::FilterComboBox1Change() {
  const int index = FilterComboBox1->currentIndex();
  if (index < 0 || index >= filterMasks_.size()) return;
  mask_ = filterMasks_[index];
  fillFileList();
  setKind(static_cast<ProjectFileKind>(index));
}

void TProject_Dialog::FileListBox1Click() {
  const QListWidgetItem *item = FileListBox1->currentItem();
  if (!item) return;
  const QString extension = QFileInfo(item->text()).suffix().toUpper();
  if (extension == QLatin1String("GRD")) {
    setKind(ProjectFileKind::Grid);
  } else if (extension == QLatin1String("V")) {
    setKind(ProjectFileKind::Vector);
  } else if (extension == QLatin1String("P")) {
    setKind(ProjectFileKind::Scalar);
  }
}

ProjectFileKind TProject_Dialog::Kind() const {
  const int id = KindButtons->checkedId();
  return id < 0 ? ProjectFileKind::Other : static_cast<ProjectFileKind>(id);
}

void TProject_Dialog::setKind(ProjectFileKind kind) {
  KindButtons->button(static_cast<int>(kind))->setChecked(true);
}

// ---- the project's list ------------------------------------------------------------------

void TProject_Dialog::FormShow() {
  setWindowTitle(QStringLiteral("ファイルの追加と削除 - プロジェクト[") +
                 NamePart(ProjectFileName) + QStringLiteral("]"));
  fillDrives();
  showDriveOf(directory_);
  revealDirectory();
  {
    const QSignalBlocker block(FilterComboBox1);
    FilterComboBox1->setCurrentIndex(kAllFilesFilter);
  }
  mask_ = filterMasks_[kAllFilesFilter];
  fillFileList();
  setKind(ProjectFileKind::Other);
  makeCancelCopy();
  fillProjectLists();
}

void TProject_Dialog::makeCancelCopy() {
  Copy_grid_count = grid_count;
  Copy_Vector_File_Number = Vector_File_Number;
  Copy_Scalar_File_Number = Scalar_File_Number;
  Copy_Grid_File_Name = Grid_File_Name;
  // All ten slots are copied, not only those in use, so that Cancel brings every name back
  // as it was, the unused ones included (they are written to the project file too).
  Copy_Vector_File_Name = Vector_File_Name;
  Copy_Scalar_File_Name = Scalar_File_Name;
}

void TProject_Dialog::restoreCancelCopy() {
  grid_count = Copy_grid_count;
  Vector_File_Number = Copy_Vector_File_Number;
  Scalar_File_Number = Copy_Scalar_File_Number;
  Grid_File_Name = Copy_Grid_File_Name;
  Vector_File_Name = Copy_Vector_File_Name;
  Scalar_File_Name = Copy_Scalar_File_Name;
}

void TProject_Dialog::fillProjectLists() {
  ProjectFileList->clear();
  FileKindList->clear();
  if (grid_count > 0) insertEntry(ProjectFileList->count(), Grid_File_Name, kGridKind);
  for (int k = 1; k <= Vector_File_Number && k <= kProjectFileCount; ++k)
    insertEntry(ProjectFileList->count(), Vector_File_Name[k], kVectorKind);
  for (int k = 1; k <= Scalar_File_Number && k <= kProjectFileCount; ++k)
    insertEntry(ProjectFileList->count(), Scalar_File_Name[k], kScalarKind);
}

void TProject_Dialog::insertEntry(int index, const QString &path, const QString &kindText) {
  ProjectFileList->insertItem(index, NamePart(path));
  FileKindList->insertItem(index, kindText);
}

void TProject_Dialog::AddToProject() {
  const QListWidgetItem *item = FileListBox1->currentItem();
  if (!item) return;
  const QString path = QDir(directory_).filePath(item->text());
  const QString full = QStringLiteral("これ以上追加できません");
  switch (Kind()) {
    case ProjectFileKind::Grid:
      if (grid_count == 1) {
        errorBox(full);
        return;
      }
      Grid_File_Name = path;
      grid_count = 1;
      insertEntry(0, path, kGridKind);
      return;
    case ProjectFileKind::Vector:
      if (Vector_File_Number >= kProjectFileCount) {
        errorBox(full);
        return;
      }
      ++Vector_File_Number;
      Vector_File_Name[Vector_File_Number] = path;
      insertEntry(grid_count + Vector_File_Number - 1, path, kVectorKind);
      return;
    case ProjectFileKind::Scalar:
      if (Scalar_File_Number >= kProjectFileCount) {
        errorBox(full);
        return;
      }
      ++Scalar_File_Number;
      Scalar_File_Name[Scalar_File_Number] = path;
      insertEntry(grid_count + Vector_File_Number + Scalar_File_Number - 1, path, kScalarKind);
      return;
    case ProjectFileKind::Other:
      errorBox(QStringLiteral("「その他」以外の種類を選択してから「追加」ボタンを押して下さい"));
      return;
  }
}

void TProject_Dialog::DeleteFromProject() {
  const int a = ProjectFileList->currentRow();
  if (a < 0) return;
  const int g = grid_count;
  const int v = Vector_File_Number;
  const int s = Scalar_File_Number;
  // Names after the removed one move down one place; the last slot is emptied.
  auto removeName = [](std::array<QString, kProjectFileCount + 1> &names, int k, int &number) {
    for (int m = k; m < number; ++m) names[m] = names[m + 1];
    names[number].clear();
    --number;
  };
  if (a == 0 && g == 1) {
    Grid_File_Name.clear();
    grid_count = 0;
  } else if (a >= g && a <= g + v - 1) {
    removeName(Vector_File_Name, a - g + 1, Vector_File_Number);
  } else if (a >= g + v && a <= g + v + s - 1) {
    removeName(Scalar_File_Name, a - g - v + 1, Scalar_File_Number);
  } else {
    return;
  }
  delete ProjectFileList->takeItem(a);
  delete FileKindList->takeItem(a);
  // Nothing stays selected, so a second Delete cannot remove the next entry by accident.
  const QSignalBlocker blockNames(ProjectFileList);
  const QSignalBlocker blockKinds(FileKindList);
  ProjectFileList->setCurrentRow(-1);
  FileKindList->setCurrentRow(-1);
}

void TProject_Dialog::ProjectFileListClick() {
  const QSignalBlocker block(FileKindList);
  FileKindList->setCurrentRow(ProjectFileList->currentRow());
}

void TProject_Dialog::FileKindListClick() {
  const QSignalBlocker block(ProjectFileList);
  ProjectFileList->setCurrentRow(FileKindList->currentRow());
}

// ---- closing -----------------------------------------------------------------------------

void TProject_Dialog::OkButtonClick() {
  if (grid_count == 0) {
    errorBox(QStringLiteral("グリッドファイルをプロジェクトに追加してください"));
    return;
  }
  project_modified = true;
  Path_Project_Load = directory_;
  WriteRegistryPaths();
  ReadGridFile(Grid_File_Name);
  emit projectConfirmed();
  QDialog::accept();
}

void TProject_Dialog::CancelButtonClick() { reject(); }

void TProject_Dialog::reject() {
  restoreCancelCopy();
  emit fileListRestored();
  QDialog::reject();
}

void TProject_Dialog::HelpButtonClick() { ShowHelpPage(this, QStringLiteral("project.html")); }
