/*
 * Builds and runs the browsing controls that a file dialog embeds: drives, folder tree, file list,
 * filter and kind. The tree's current index is the source of the folder: when it changes,
 * directory_ is updated and directoryChanged is emitted, and directoryChange then brings the drive
 * and file lists into line. The file list is always built from directory_ and mask_ together.
 * Programmatic changes to the combo boxes are made with their signals blocked, so that they do not
 * come back as user choices. Model signals queue further reveals of the folder while following_
 * holds.
 */
#include "project/file_browser.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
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

#include "platform/messages.h"

namespace {
// One entry of the filter list: the text shown and the name patterns it stands for, separated by
// semicolons.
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
// Position of the "*.*" entry in kFilters; it has to change with the order of that table.
constexpr int kAllFilesFilter = 3;

// The position of a text becomes its button id and is cast to FileKind, so the order must match
// the enum.
constexpr const char *kKindTexts[] = {"グリッド(&G)", "ベクトル(&V)", "スカラー(&S)", "その他(&E)"};

// A button that is never the dialog's default: Enter belongs to the dialog's lists.
QPushButton *namedButton(const QString &text, const QString &name, QWidget *parent) {
  auto *button = new QPushButton(text, parent);
  button->setObjectName(name);
  button->setAutoDefault(false);
  return button;
}
}  // namespace

void SetFileDialogFont(QWidget *dialog) {
  QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
  font.setPixelSize(15);
  dialog->setFont(font);
}

QLabel *BuddyLabel(const QString &text, QWidget *buddy, QWidget *parent) {
  auto *label = new QLabel(text, parent);
  label->setBuddy(buddy);
  return label;
}

bool IsEnterKey(const QEvent *event) {
  // The type is tested first because only a key event may be cast to QKeyEvent.
  if (event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<const QKeyEvent *>(event)->key();
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}

QVBoxLayout *CloseButtonColumn(QWidget *dialog, QPushButton *&ok, QPushButton *&cancel,
                               QPushButton *&help) {
  ok = namedButton(QStringLiteral("&OK"), QStringLiteral("OkButton"), dialog);
  cancel = namedButton(QStringLiteral("キャンセル(&C)"), QStringLiteral("CancelButton"), dialog);
  help = namedButton(QStringLiteral("ヘルプ(&H)"), QStringLiteral("HelpButton"), dialog);
  // The layout has no parent yet: the caller must put it into the dialog's layout, while the
  // buttons already belong to the dialog.
  auto *column = new QVBoxLayout;
  for (QPushButton *button : {ok, cancel, help}) column->addWidget(button);
  column->addStretch();
  return column;
}

FileBrowser::FileBrowser(QWidget *dialog, const Options &options)
    : QObject(dialog), options_(options) {
  folderModel_ = new QFileSystemModel(this);
  // Without QDir::Files the model yields folders only; files appear solely in the separate list.
  folderModel_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  folderModel_->setRootPath(QDir::rootPath());
  DirectoryListBox1 = new QTreeView(dialog);
  DirectoryListBox1->setObjectName(QStringLiteral("DirectoryListBox1"));
  DirectoryListBox1->setModel(folderModel_);
  for (int column = 1; column < folderModel_->columnCount(); ++column)
    DirectoryListBox1->hideColumn(column);
  DirectoryListBox1->setHeaderHidden(true);
  DirectoryListBox1->setAnimated(false);
  DirectoryLabel = BuddyLabel(QStringLiteral("フォルダ(&L)："), DirectoryListBox1, dialog);

  FileListBox1 = new QListWidget(dialog);
  FileListBox1->setObjectName(QStringLiteral("FileListBox1"));
  FileListBox1->installEventFilter(this);
  FileLabel = BuddyLabel(QStringLiteral("ファイル(&F)："), FileListBox1, dialog);

  DriveComboBox1 = new QComboBox(dialog);
  DriveComboBox1->setObjectName(QStringLiteral("DriveComboBox1"));
  DriveLabel = BuddyLabel(QStringLiteral("ドライブ(&R)："), DriveComboBox1, dialog);

  FilterComboBox1 = new QComboBox(dialog);
  FilterComboBox1->setObjectName(QStringLiteral("FilterComboBox1"));
  // Combo box rows and filterMasks_ grow together, so a row index finds its mask directly.
  for (const Filter &filter : kFilters) {
    FilterComboBox1->addItem(QString::fromUtf8(filter.text));
    filterMasks_ << QString::fromUtf8(filter.mask);
  }
  FilterLabel = BuddyLabel(QStringLiteral("ファイルフィルタ(&T)："), FilterComboBox1, dialog);

  KindRadioGroup = new QGroupBox(QStringLiteral("ファイルの種類(&K)"), dialog);
  KindRadioGroup->setObjectName(QStringLiteral("KindRadioGroup"));
  KindButtons = new QButtonGroup(dialog);
  auto *kindLayout = new QVBoxLayout(KindRadioGroup);
  for (int id = 0; id < 4; ++id) {
    auto *button = new QRadioButton(QString::fromUtf8(kKindTexts[id]), KindRadioGroup);
    KindButtons->addButton(button, id);
    kindLayout->addWidget(button);
  }

  AddButton = namedButton(QStringLiteral("追加(&A)→"), QStringLiteral("AddButton"), dialog);
  DeleteButton = namedButton(QStringLiteral("←削除(&D)"), QStringLiteral("DeleteButton"), dialog);

  // The connection must follow setModel, which gives the view a new selection model. Moves by the
  // user and by setDirectory both arrive here, and directory_ is set before the signal because
  // directoryChange reads it.
  connect(DirectoryListBox1->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex &current) {
            if (!current.isValid()) return;
            directory_ = folderModel_->filePath(current);
            emit directoryChanged();
          });
  // The model fills and sorts its branches in the background: the folder shown is brought
  // into view again as they arrive.
  // A reveal already queued when the user touches the tree is dropped too.
  auto keepInView = [this] {
    // The zero timer puts the reveal off until control is back in the event loop, after the model
    // has finished its signal; `this` as context drops it if the browser is destroyed first.
    if (following_)
      QTimer::singleShot(0, this, [this] {
        if (following_) revealDirectory();
      });
  };
  connect(folderModel_, &QFileSystemModel::directoryLoaded, this, keepInView);
  connect(folderModel_, &QFileSystemModel::rowsInserted, this, keepInView);
  connect(folderModel_, &QFileSystemModel::layoutChanged, this, keepInView);
  if (options_.followUntilTouched) {
    // Mouse and wheel events reach the viewport of a scroll area, key presses the tree itself, so
    // both are watched.
    DirectoryListBox1->viewport()->installEventFilter(this);
    DirectoryListBox1->installEventFilter(this);
  }
}

bool FileBrowser::eventFilter(QObject *watched, QEvent *event) {
  if (watched == FileListBox1 && IsEnterKey(event)) {
    emit fileListEnter();
    return true;
  }
  // The event is only noted here, not consumed: the tree still acts on the click, wheel turn or
  // key. Without followUntilTouched no filter sits on the tree, and following_ stays true.
  if ((watched == DirectoryListBox1 || watched == DirectoryListBox1->viewport()) &&
      (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::Wheel ||
       event->type() == QEvent::KeyPress))
    following_ = false;
  return QObject::eventFilter(watched, event);
}

// With listRows 8 the lists fill rows 1 to 8, the lower labels go to row 9 and the combo boxes to
// row 10.
void FileBrowser::placeIn(QGridLayout *grid, int listRows) {
  grid->addWidget(DirectoryLabel, 0, 0);
  grid->addWidget(DirectoryListBox1, 1, 0, listRows, 1);
  grid->addWidget(DriveLabel, 1 + listRows, 0);
  grid->addWidget(DriveComboBox1, 2 + listRows, 0);
  grid->addWidget(FileLabel, 0, 1);
  grid->addWidget(FileListBox1, 1, 1, listRows, 1);
  grid->addWidget(FilterLabel, 1 + listRows, 1);
  grid->addWidget(FilterComboBox1, 2 + listRows, 1);
  auto *middle = new QVBoxLayout;
  middle->addWidget(KindRadioGroup);
  middle->addStretch();
  middle->addWidget(AddButton);
  middle->addWidget(DeleteButton);
  middle->addStretch();
  grid->addLayout(middle, 1, 2, listRows, 1);
}

void FileBrowser::start(const QString &folder) {
  // The drives come first so that the drive of the new folder can be found in the list when the
  // tree moves.
  fillDrives();
  setDirectory(folder);
}

void FileBrowser::showStart() {
  fillDrives();
  showDriveOf(directory_);
  revealDirectory();
  {
    // Keeps the index change from reaching a connected handler, as filterChange would choose the
    // kind from filterKinds; mask, list and kind are set directly below.
    const QSignalBlocker block(FilterComboBox1);
    FilterComboBox1->setCurrentIndex(kAllFilesFilter);
  }
  mask_ = filterMasks_[kAllFilesFilter];
  fillFileList();
  setKind(FileKind::Other);
}

// ---- drives and folders ------------------------------------------------------------------

bool FileBrowser::DriveReady(const QString &rootPath) {
  const QStorageInfo volume(rootPath);
  return volume.isValid() && volume.isReady();
}

void FileBrowser::fillDrives() {
  // Clearing and refilling changes the current row, which must not look like a drive chosen by the
  // user. The first volume ends up current until showDriveOf selects the right one.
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
    // The bare root path travels as item data, so that showDriveOf and driveChange do not depend
    // on the decorated text.
    DriveComboBox1->addItem(text, volume.rootPath());
  }
}

void FileBrowser::showDriveOf(const QString &path) {
  // A path whose volume is not listed leaves the selection as it is.
  const int index = DriveComboBox1->findData(QStorageInfo(path).rootPath());
  if (index < 0) return;
  const QSignalBlocker block(DriveComboBox1);
  DriveComboBox1->setCurrentIndex(index);
}

void FileBrowser::setDirectory(const QString &path) {
  // Makes the path absolute and resolves dots: "/data/run/../a" becomes "/data/a". A path the
  // model does not know is ignored.
  const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  const QModelIndex index = folderModel_->index(clean);
  if (!index.isValid()) return;
  // Setting the same index again would emit no currentChanged, so directory_ is stored here;
  // directoryChanged is not emitted and the file list is not refilled. In the other case the
  // currentChanged handler stores the folder.
  if (index == DirectoryListBox1->currentIndex()) {
    directory_ = clean;
    return;
  }
  DirectoryListBox1->setCurrentIndex(index);
  revealDirectory();
}

void FileBrowser::revealDirectory() {
  const QModelIndex current = DirectoryListBox1->currentIndex();
  if (!current.isValid()) return;
  // Expands the ancestors only; the folder itself stays as it was.
  for (QModelIndex parent = current.parent(); parent.isValid(); parent = parent.parent())
    DirectoryListBox1->expand(parent);
  DirectoryListBox1->scrollTo(current);
}

void FileBrowser::driveChange() {
  const QString root = DriveComboBox1->currentData().toString();
  // The combo box already shows the new drive at this point, hence the step back to the drive of
  // directory_ on refusal.
  if (!DriveReady(root)) {
    errorBox(kDriveNotReadyText);
    showDriveOf(directory_);  // the tree stays where it was
    return;
  }
  setDirectory(root);
}

void FileBrowser::directoryChange() {
  showDriveOf(directory_);
  fillFileList();
}

// ---- files and kinds ---------------------------------------------------------------------

void FileBrowser::fillFileList() {
  FileListBox1->clear();
  if (directory_.isEmpty()) return;
  QDir folder(directory_);
  // "*.DAT;*.D" becomes the two patterns "*.DAT" and "*.D"; a file is listed if it matches either
  // one.
  folder.setNameFilters(mask_.split(QLatin1Char(';'), Qt::SkipEmptyParts));  // any letter case
  folder.setFilter(QDir::Files);
  folder.setSorting(QDir::Name | QDir::IgnoreCase);
  FileListBox1->addItems(folder.entryList());
}

void FileBrowser::filterChange() {
  const int index = FilterComboBox1->currentIndex();
  // The index is -1 when nothing is selected. The same index then picks from filterKinds, which
  // must therefore have one entry per filter.
  if (index < 0 || index >= filterMasks_.size()) return;
  mask_ = filterMasks_[index];
  fillFileList();
  setKind(options_.filterKinds[size_t(index)]);
}

void FileBrowser::fileClick() {
  const QListWidgetItem *item = FileListBox1->currentItem();
  if (!item) return;
  // Only the part after the last dot counts: "flow.v" gives "V" and selects Vector, while
  // "flow.v.bak" gives "BAK" and changes nothing.
  const QString extension = QFileInfo(item->text()).suffix().toUpper();
  if (extension == QLatin1String("GRD"))
    setKind(FileKind::Grid);
  else if (extension == QLatin1String("V"))
    setKind(FileKind::Vector);
  else if (extension == QLatin1String("P"))
    setKind(FileKind::Scalar);
}

FileKind FileBrowser::kind() const {
  const int id = KindButtons->checkedId();
  // checkedId is -1 as long as no button is checked, which reads as Other.
  return id < 0 ? FileKind::Other : static_cast<FileKind>(id);
}

void FileBrowser::setKind(FileKind kind) {
  // The button ids equal the FileKind values, and the exclusive group unchecks the previous
  // button.
  KindButtons->button(static_cast<int>(kind))->setChecked(true);
}
