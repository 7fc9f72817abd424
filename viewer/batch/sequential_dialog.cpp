#include "batch/sequential_dialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

#include "batch/browsedialog.h"
#include "batch/sequential_run.h"
#include "data/tables.h"
#include "main/mainform.h"
#include "main/registry_paths.h"
#include "platform/messages.h"
#include "platform/namepart.h"
#include "project/project_dialog.h"

namespace {
const QString kGridKind = QStringLiteral("グリッド");
const QString kVectorKind = QStringLiteral("ベクトル");
const QString kScalarKind = QStringLiteral("スカラー");
const QString kVector = QStringLiteral("Vector");
const QString kScalar = QStringLiteral("Scalar");
const QString kNothing = QStringLiteral("Nothing");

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
constexpr int kOneRowHeight = 24;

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

QListWidget *namedList(const char *name, QWidget *parent) {
  auto *list = new QListWidget(parent);
  list->setObjectName(QString::fromLatin1(name));
  return list;
}

// Rows selected in a list, top to bottom.
QList<int> selectedRows(const QListWidget *list) {
  QList<int> rows;
  for (const QListWidgetItem *item : list->selectedItems()) rows << list->row(item);
  std::sort(rows.begin(), rows.end());
  return rows;
}
}  // namespace

TSequential_Dialog::TSequential_Dialog(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Sequential_Dialog"));
  setWindowTitle(QStringLiteral("連番ファイルの選択"));
  setModal(true);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint |
                 Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  QFont dialogFont(QStringLiteral("ＭＳ Ｐゴシック"));
  dialogFont.setPixelSize(15);
  setFont(dialogFont);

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

  FileListBox1 = namedList("FileListBox1", this);
  FileListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  FileListBox1->installEventFilter(this);
  FileLabel = buddyLabel(QStringLiteral("ファイル(&F)："), FileListBox1, this);

  DriveComboBox1 = new QComboBox(this);
  DriveComboBox1->setObjectName(QStringLiteral("DriveComboBox1"));
  DriveLabel = buddyLabel(QStringLiteral("ドライブ(&R)："), DriveComboBox1, this);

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

  GridListBox = namedList("GridListBox", this);
  GridKindList = namedList("GridKindList", this);
  ProjectFileList = namedList("ProjectFileList", this);
  FileKindList = namedList("FileKindList", this);
  for (QListWidget *list : {ProjectFileList, FileKindList})
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  for (QListWidget *list : {GridListBox, GridKindList, ProjectFileList, FileKindList})
    list->installEventFilter(this);
  for (QListWidget *list : {GridListBox, GridKindList}) {
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  }
  GridKindList->setFixedWidth(64);
  GridListBox->setMinimumWidth(130);
  ProjectFileList->setMinimumWidth(130);
  FileKindList->setFixedWidth(64);
  SequenceLabel = buddyLabel(QStringLiteral("連番データファイル(&D)："), ProjectFileList, this);

  BMPSaveDirEdit = new QLineEdit(this);
  BMPSaveDirEdit->setObjectName(QStringLiteral("BMPSaveDirEdit"));
  BMPSaveDirLabel = buddyLabel(QStringLiteral("連番画像の保存先(&I)："), BMPSaveDirEdit, this);
  BMPSaveBrowseBtn = new QPushButton(QStringLiteral("参照(&B)"), this);
  BMPSaveBrowseBtn->setObjectName(QStringLiteral("BMPSaveBrowseBtn"));
  BrowseDialog1 = new TBrowseDialog(this);
  BrowseDialog1->setObjectName(QStringLiteral("BrowseDialog1"));
  BrowseDialog1->Caption = QStringLiteral("連番画像ファイルの保存先");

  OkButton = new QPushButton(QStringLiteral("&OK"), this);
  OkButton->setObjectName(QStringLiteral("OkButton"));
  CancelButton = new QPushButton(QStringLiteral("キャンセル(&C)"), this);
  CancelButton->setObjectName(QStringLiteral("CancelButton"));
  HelpButton = new QPushButton(QStringLiteral("ヘルプ(&H)"), this);
  HelpButton->setObjectName(QStringLiteral("HelpButton"));
  // Enter belongs to the lists (add or remove the selected files), not to a default button.
  for (QPushButton *button :
       {AddButton, DeleteButton, BMPSaveBrowseBtn, OkButton, CancelButton, HelpButton})
    button->setAutoDefault(false);

  auto *grid = new QGridLayout;
  grid->addWidget(DirectoryLabel, 0, 0);
  grid->addWidget(DirectoryListBox1, 1, 0, 3, 1);
  grid->addWidget(DriveLabel, 4, 0);
  grid->addWidget(DriveComboBox1, 5, 0);
  grid->addWidget(FileLabel, 0, 1);
  grid->addWidget(FileListBox1, 1, 1, 3, 1);
  grid->addWidget(FilterLabel, 4, 1);
  grid->addWidget(FilterComboBox1, 5, 1);
  auto *middle = new QVBoxLayout;
  middle->addWidget(KindRadioGroup);
  middle->addStretch();
  middle->addWidget(AddButton);
  middle->addWidget(DeleteButton);
  middle->addStretch();
  grid->addLayout(middle, 1, 2, 3, 1);
  grid->addWidget(SequenceLabel, 0, 3, 1, 2);
  auto *gridRow = new QHBoxLayout;
  gridRow->setSpacing(0);
  gridRow->addWidget(GridListBox);
  gridRow->addWidget(GridKindList);
  grid->addLayout(gridRow, 1, 3, 1, 2);
  auto *seriesRows = new QHBoxLayout;
  seriesRows->setSpacing(0);
  seriesRows->addWidget(ProjectFileList);
  seriesRows->addWidget(FileKindList);
  grid->addLayout(seriesRows, 2, 3, 2, 2);
  grid->addWidget(BMPSaveDirLabel, 4, 3, 1, 3);
  auto *saveRow = new QHBoxLayout;
  saveRow->addWidget(BMPSaveDirEdit, 1);
  saveRow->addWidget(BMPSaveBrowseBtn);
  grid->addLayout(saveRow, 5, 3, 1, 3);
  auto *buttons = new QVBoxLayout;
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  buttons->addWidget(HelpButton);
  buttons->addStretch();
  grid->addLayout(buttons, 1, 5, 3, 1);
  grid->setColumnStretch(0, 2);
  grid->setColumnStretch(1, 2);
  grid->setColumnStretch(3, 3);
  grid->setRowStretch(2, 1);
  setLayout(grid);
  setFixedSize(833, 370);

  connect(DriveComboBox1, &QComboBox::activated, this, &TSequential_Dialog::DriveComboBox1Change);
  connect(DirectoryListBox1->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex &current) {
            if (!current.isValid()) return;
            directory_ = folderModel_->filePath(current);
            DirectoryListBox1Change();
          });
  connect(FilterComboBox1, &QComboBox::activated, this, &TSequential_Dialog::FilterComboBox1Change);
  connect(FileListBox1, &QListWidget::itemClicked, this, &TSequential_Dialog::FileListBox1Click);
  connect(FileListBox1, &QListWidget::currentRowChanged, this,
          &TSequential_Dialog::FileListBox1Click);
  connect(FileListBox1, &QListWidget::itemDoubleClicked, this,
          &TSequential_Dialog::FileListBox1DblClick);
  connect(AddButton, &QPushButton::clicked, this, &TSequential_Dialog::AddButtonClick);
  connect(DeleteButton, &QPushButton::clicked, this, &TSequential_Dialog::DeleteButtonClick);
  connect(ProjectFileList, &QListWidget::itemSelectionChanged, this,
          &TSequential_Dialog::ProjectFileListClick);
  connect(FileKindList, &QListWidget::itemSelectionChanged, this,
          &TSequential_Dialog::FileKindListClick);
  connect(GridListBox, &QListWidget::itemSelectionChanged, this,
          &TSequential_Dialog::GridListBoxClick);
  connect(GridKindList, &QListWidget::itemSelectionChanged, this,
          &TSequential_Dialog::GridKindListClick);
  connect(ProjectFileList, &QListWidget::itemDoubleClicked, this,
          &TSequential_Dialog::ProjectFileListDblClick);
  connect(FileKindList, &QListWidget::itemDoubleClicked, this,
          &TSequential_Dialog::FileKindListDblClick);
  connect(GridListBox, &QListWidget::itemDoubleClicked, this,
          &TSequential_Dialog::GridListBoxDblClick);
  connect(GridKindList, &QListWidget::itemDoubleClicked, this,
          &TSequential_Dialog::GridKindListDblClick);
  connect(BMPSaveBrowseBtn, &QPushButton::clicked, this,
          &TSequential_Dialog::BMPSaveBrowseBtnClick);
  connect(OkButton, &QPushButton::clicked, this, &TSequential_Dialog::OkButtonClick);
  connect(CancelButton, &QPushButton::clicked, this, &TSequential_Dialog::CancelButtonClick);
  // The help button has no action.

  // The folder model fills and sorts its branches in the background: until the user moves
  // the folder list, the folder shown is brought into view again as they arrive.
  auto keepInView = [this] {
    if (followFolder_) QTimer::singleShot(0, this, [this] { showCurrentFolder(); });
  };
  connect(folderModel_, &QFileSystemModel::rowsInserted, this, keepInView);
  connect(folderModel_, &QFileSystemModel::layoutChanged, this, keepInView);
  DirectoryListBox1->viewport()->installEventFilter(this);
  DirectoryListBox1->installEventFilter(this);
  fillDrives();
  // The main window makes the remembered series folder current before it shows the dialog.
  setDirectory(QDir::currentPath());
}

void TSequential_Dialog::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  ProjectFileShow();
}

bool TSequential_Dialog::eventFilter(QObject *watched, QEvent *event) {
  if ((watched == DirectoryListBox1 || watched == DirectoryListBox1->viewport()) &&
      (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::Wheel ||
       event->type() == QEvent::KeyPress))
    followFolder_ = false;
  if (isEnter(event)) {
    if (watched == FileListBox1) {
      AddToProject();
      return true;
    }
    if (watched == ProjectFileList || watched == FileKindList) {
      DeleteSequential();
      return true;
    }
    if (watched == GridListBox || watched == GridKindList) {
      DeleteGrid();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// ---- browsing ------------------------------------------------------------------------------

void TSequential_Dialog::fillDrives() {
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
    // Drive names are shown in upper case; the path keeps its letter case, which matters here.
    if (!volume.name().isEmpty())
      text += QStringLiteral(" [") + volume.name().toUpper() + QLatin1Char(']');
    DriveComboBox1->addItem(text, volume.rootPath());
  }
}

void TSequential_Dialog::showDriveOf(const QString &path) {
  const int index = DriveComboBox1->findData(QStorageInfo(path).rootPath());
  if (index < 0) return;
  const QSignalBlocker block(DriveComboBox1);
  DriveComboBox1->setCurrentIndex(index);
}

void TSequential_Dialog::setDirectory(const QString &path) {
  const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  const QModelIndex index = folderModel_->index(clean);
  if (!index.isValid()) return;
  if (index == DirectoryListBox1->currentIndex()) {
    directory_ = clean;
    return;
  }
  DirectoryListBox1->setCurrentIndex(index);
  showCurrentFolder();
}

void TSequential_Dialog::showCurrentFolder() {
  const QModelIndex current = DirectoryListBox1->currentIndex();
  if (!current.isValid()) return;
  for (QModelIndex parent = current.parent(); parent.isValid(); parent = parent.parent())
    DirectoryListBox1->expand(parent);
  DirectoryListBox1->scrollTo(current);
}

void TSequential_Dialog::DriveComboBox1Change() {
  const QString root = DriveComboBox1->currentData().toString();
  if (!TProject_Dialog::DriveReady(root)) {
    errorBox(QString::fromUtf8(kDriveNotReadyText));
    showDriveOf(directory_);  // the folder list stays where it was
    return;
  }
  setDirectory(root);
}

void TSequential_Dialog::DirectoryListBox1Change() {
  showDriveOf(directory_);
  fillFileList();
}

void TSequential_Dialog::fillFileList() {
  FileListBox1->clear();
  if (directory_.isEmpty()) return;
  QDir folder(directory_);
  folder.setNameFilters(mask_.split(QLatin1Char(';'), Qt::SkipEmptyParts));
  folder.setFilter(QDir::Files);
  folder.setSorting(QDir::Name | QDir::IgnoreCase);
  FileListBox1->addItems(folder.entryList());
}

void TSequential_Dialog::FilterComboBox1Change() {
  const int index = FilterComboBox1->currentIndex();
  if (index < 0 || index >= filterMasks_.size()) return;
  mask_ = filterMasks_[index];
  fillFileList();
  // The first three filters name a kind; the list of all files is taken as scalars.
  setKind(index == 0   ? SequenceFileKind::Grid
          : index == 1 ? SequenceFileKind::Vector
                       : SequenceFileKind::Scalar);
}

void TSequential_Dialog::FileListBox1Click() {
  const QListWidgetItem *item = FileListBox1->currentItem();
  if (!item) return;
  const QString extension = QFileInfo(item->text()).suffix().toUpper();
  if (extension == QLatin1String("GRD"))
    setKind(SequenceFileKind::Grid);
  else if (extension == QLatin1String("V"))
    setKind(SequenceFileKind::Vector);
  else if (extension == QLatin1String("P"))
    setKind(SequenceFileKind::Scalar);
}

void TSequential_Dialog::FileListBox1DblClick() { AddToProject(); }

SequenceFileKind TSequential_Dialog::Kind() const {
  const int id = KindButtons->checkedId();
  return id < 0 ? SequenceFileKind::Other : static_cast<SequenceFileKind>(id);
}

void TSequential_Dialog::setKind(SequenceFileKind kind) {
  KindButtons->button(static_cast<int>(kind))->setChecked(true);
}

void TSequential_Dialog::mirrorSelection(QListWidget *from, QListWidget *to) {
  const QSignalBlocker block(to);
  to->clearSelection();
  for (int row : selectedRows(from))
    if (QListWidgetItem *item = to->item(row)) item->setSelected(true);
  if (from->currentRow() >= 0 && from->currentRow() < to->count())
    to->setCurrentRow(from->currentRow(), QItemSelectionModel::NoUpdate);
}

void TSequential_Dialog::ProjectFileListClick() { mirrorSelection(ProjectFileList, FileKindList); }
void TSequential_Dialog::FileKindListClick() { mirrorSelection(FileKindList, ProjectFileList); }
void TSequential_Dialog::GridListBoxClick() { mirrorSelection(GridListBox, GridKindList); }
void TSequential_Dialog::GridKindListClick() { mirrorSelection(GridKindList, GridListBox); }

// ---- showing and Cancel ------------------------------------------------------------------

void TSequential_Dialog::ProjectFileShow() {
  GridListBox->setFixedHeight(kOneRowHeight);
  GridKindList->setFixedHeight(kOneRowHeight);
  fillDrives();
  showDriveOf(directory_);
  showCurrentFolder();
  BMPSaveDirEdit->setText(Path_Sequential_Save);
  {
    const QSignalBlocker block(FilterComboBox1);
    FilterComboBox1->setCurrentIndex(kAllFilesFilter);
  }
  mask_ = filterMasks_[kAllFilesFilter];
  fillFileList();
  setKind(SequenceFileKind::Other);
  takeSnapshot();
  fillSequenceLists();
}

void TSequential_Dialog::takeSnapshot() {
  snapKind_ = Sequence_Kind;
  snapGridNumber_ = Sequence_Grid_Number;
  snapFileNumber_ = Sequence_File_Number;
  snapNames_.clear();
  for (int k = 0; k <= Sequence_File_Number && k <= kSequenceFileLimit; ++k)
    snapNames_ << Sequence_File_Name[size_t(k)];
}

void TSequential_Dialog::restoreSnapshot() {
  // Entries added since the snapshot are emptied too, so that no name stays beyond the last
  // entry in use; the kind goes back with the list it describes.
  for (int k = snapFileNumber_ + 1; k <= Sequence_File_Number && k <= kSequenceFileLimit; ++k)
    Sequence_File_Name[size_t(k)].clear();
  for (int k = 0; k < snapNames_.size(); ++k) Sequence_File_Name[size_t(k)] = snapNames_[k];
  Sequence_Grid_Number = snapGridNumber_;
  Sequence_File_Number = snapFileNumber_;
  Sequence_Kind = snapKind_;
}

void TSequential_Dialog::fillSequenceLists() {
  GridListBox->clear();
  GridKindList->clear();
  ProjectFileList->clear();
  FileKindList->clear();
  GridListBox->addItem(Sequence_Grid_Number == 1 ? NamePart(Sequence_File_Name[0])
                                                 : QString::fromUtf8(kSeqNoGridText));
  GridKindList->addItem(kGridKind);
  const QString kindText = Sequence_Kind == kVector ? kVectorKind : kScalarKind;
  QStringList names;
  for (int k = 1; k <= Sequence_File_Number && k <= kSequenceFileLimit; ++k)
    names << NamePart(Sequence_File_Name[size_t(k)]);
  ProjectFileList->addItems(names);
  for (int k = 0; k < names.size(); ++k) FileKindList->addItem(kindText);
}

void TSequential_Dialog::CancelButtonClick() { reject(); }

void TSequential_Dialog::reject() {
  restoreSnapshot();
  QDialog::reject();
}

// ---- adding and removing ---------------------------------------------------------------------

void TSequential_Dialog::AddButtonClick() { AddToProject(); }

void TSequential_Dialog::AddToProject() {
  switch (Kind()) {
    case SequenceFileKind::Grid: {
      if (Sequence_Grid_Number == 1) {
        errorBox(QString::fromUtf8(kSeqFullText));
        return;
      }
      if (FileListBox1->selectedItems().size() > 1) {
        errorBox(QString::fromUtf8(kSeqOneGridText));
        return;
      }
      const QListWidgetItem *item = FileListBox1->currentItem();
      if (!item) return;
      Sequence_File_Name[0] = QDir(directory_).filePath(item->text());
      Sequence_Grid_Number = 1;
      GridListBox->clear();
      GridKindList->clear();
      GridListBox->addItem(item->text());
      GridKindList->addItem(kGridKind);
      return;
    }
    case SequenceFileKind::Vector:
      addSeries(kVector, kVectorKind);
      return;
    case SequenceFileKind::Scalar:
      addSeries(kScalar, kScalarKind);
      return;
    case SequenceFileKind::Other:
      errorBox(QString::fromUtf8(kSeqOtherKindText));
      return;
  }
}

void TSequential_Dialog::addSeries(const QString &kind, const QString &kindText) {
  const QString refused = kind == kVector ? kScalar : kVector;
  if (Sequence_Kind == refused) {
    errorBox(QString::fromUtf8(kSeqOneKindText));
    return;
  }
  const QList<int> rows = selectedRows(FileListBox1);
  // The whole selection is refused when it would not fit.
  if (rows.size() + Sequence_File_Number > kSequenceFileLimit) {
    errorBox(QString::fromUtf8(kSeqFullText));
    return;
  }
  // Nothing selected adds nothing and leaves the kind open.
  if (rows.isEmpty()) return;
  QStringList names;
  for (int row : rows) {
    const QString name = FileListBox1->item(row)->text();
    Sequence_File_Number += 1;
    Sequence_File_Name[size_t(Sequence_File_Number)] = name;
    names << name;
  }
  ProjectFileList->addItems(names);
  for (int k = 0; k < names.size(); ++k) FileKindList->addItem(kindText);
  Sequence_Kind = kind;
  Path_Sequential_Load = directory_;
}

void TSequential_Dialog::DeleteButtonClick() {
  if (ProjectFileList->selectedItems().isEmpty()) return;
  DeleteSequential();
}
void TSequential_Dialog::ProjectFileListDblClick() { DeleteButtonClick(); }
void TSequential_Dialog::FileKindListDblClick() {
  if (FileKindList->selectedItems().isEmpty()) return;
  mirrorSelection(FileKindList, ProjectFileList);
  DeleteSequential();
}

void TSequential_Dialog::DeleteSequential() {
  const QList<int> rows = selectedRows(ProjectFileList);
  if (rows.isEmpty()) return;
  for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
    const int k = *it + 1;
    if (k < 1 || k > Sequence_File_Number) continue;
    for (int m = k; m < Sequence_File_Number; ++m)
      Sequence_File_Name[size_t(m)] = Sequence_File_Name[size_t(m + 1)];
    Sequence_File_Name[size_t(Sequence_File_Number)].clear();
    Sequence_File_Number -= 1;
    delete ProjectFileList->takeItem(*it);
    delete FileKindList->takeItem(*it);
  }
  if (Sequence_File_Number == 0) Sequence_Kind = kNothing;
  // Nothing stays selected, so a second delete cannot remove the next entry by accident.
  const QSignalBlocker blockNames(ProjectFileList);
  const QSignalBlocker blockKinds(FileKindList);
  ProjectFileList->clearSelection();
  FileKindList->clearSelection();
  ProjectFileList->setCurrentRow(-1);
  FileKindList->setCurrentRow(-1);
}

void TSequential_Dialog::DeleteGrid() {
  if (Sequence_Grid_Number != 1) return;
  Sequence_File_Name[0].clear();
  Sequence_Grid_Number = 0;
  GridListBox->clear();
  GridKindList->clear();
  GridListBox->addItem(QString::fromUtf8(kSeqNoGridText));
  GridKindList->addItem(kGridKind);
}

void TSequential_Dialog::GridListBoxDblClick() { DeleteGrid(); }
void TSequential_Dialog::GridKindListDblClick() { DeleteGrid(); }

// ---- browse and OK ----------------------------------------------------------------------

void TSequential_Dialog::BMPSaveBrowseBtnClick() {
  BrowseDialog1->Directory = BMPSaveDirEdit->text();
  if (BrowseDialog1->Execute()) BMPSaveDirEdit->setText(BrowseDialog1->Directory);
}

void TSequential_Dialog::OkButtonClick() {
  if (Sequence_Grid_Number != 1) {
    errorBox(QString::fromUtf8(kSeqGridMissingText));
    return;
  }
  Path_Sequential_Load = directory_;
  const QString folder = BMPSaveDirEdit->text();
  if (folder.isEmpty() || !QDir::setCurrent(folder)) {
    QDir::setCurrent(Path_Sequential_Save);
    BMPSaveDirEdit->setText(Path_Sequential_Save);
    errorBox(QString::fromUtf8(kSeqSaveFolderText));
    return;
  }
  Path_Sequential_Save = folder;
  WriteRegistryPaths();
  // Every series file is taken from the folder shown now.
  for (int k = 1; k <= Sequence_File_Number && k <= kSequenceFileLimit; ++k)
    Sequence_File_Name[size_t(k)] =
        QDir(Path_Sequential_Load).filePath(NamePart(Sequence_File_Name[size_t(k)]));
  QDialog::accept();
  QCoreApplication::processEvents();
  SetUpSequentialConversion();
}

void ShowSequentialDialog() {
  TSequential_Dialog dialog(Nami_Main_Form);
  dialog.exec();
}
