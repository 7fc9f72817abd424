/*
 * Shows a modal folder tree below a chosen root and reports the folder picked. TBrowseDialog holds
 * the settings, results and event handlers; its Execute() builds a TBrowsePicker for one run and
 * copies the choice back only after OK. The picker shows a QFileSystemModel through a proxy that
 * hides the root's siblings, and the model fills in while the dialog is already open. On the first
 * show and on each change of the current folder a handler may set the status text and switch the
 * OK button.
 */
#include "batch/browsedialog.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace {
// BrowseFlags uses the value of a TBrowseOption as the index, so the entries must keep the order
// of that enum.
constexpr unsigned kShellFlags[] = {0x1000, 0x2000, 0x0002, 0x0008, 0x0001, 0x0004};

// Keeps the tree's top level to the root folder alone; everything below it stays.
class RootOnlyProxy : public QSortFilterProxyModel {
 public:
  RootOnlyProxy(QFileSystemModel *model, const QString &rootFolder, QObject *parent)
      : QSortFilterProxyModel(parent), model_(model), rootFolder_(rootFolder) {
    setSourceModel(model);
    // Held as a persistent index, since the model goes on inserting and sorting rows while folders
    // load.
    topParent_ = model->index(rootFolder).parent();
  }
  QModelIndex topParent() const { return topParent_; }

 protected:
  bool filterAcceptsRow(int row, const QModelIndex &parent) const override {
    // Only the rows beside the root are filtered. With the root /data/maps, /data shows maps
    // alone. Rows higher up must pass as well, or the proxy couldn't map /data, which the tree
    // uses as its root index.
    if (parent != topParent_) return true;
    // Compared as text, so rootFolder_ has to be an absolute, cleaned path as ResolveRoot returns
    // it.
    return model_->filePath(model_->index(row, 0, parent)) == rootFolder_;
  }

 private:
  QFileSystemModel *model_;
  QString rootFolder_;
  QPersistentModelIndex topParent_;
};

// True for "/", "\" and a drive such as "C:\" or "C:/", but not for "C:" or "C:\data\". In these
// roots the slash is part of the name: cutting it would leave nothing, or "C:", which is another
// place.
bool isBareRoot(const QString &path) {
  static const QRegularExpression driveRoot(QStringLiteral("^[A-Za-z]:[\\\\/]$"));
  return path == QLatin1String("/") || path == QLatin1String("\\") ||
         driveRoot.match(path).hasMatch();
}
}  // namespace

unsigned BrowseFlags(const TBrowseOptions &options) {
  unsigned flags = 0;
  for (int option = biBrowseForComputer; option <= biStatusText; ++option)
    if (options.contains(static_cast<TBrowseOption>(option))) flags |= kShellFlags[option];
  return flags;
}

// ---- picker ------------------------------------------------------------------------------

TBrowsePicker::TBrowsePicker(TBrowseDialog *component, const QString &rootFolder, QWidget *parent)
    : QDialog(parent), component_(component), rootFolder_(rootFolder) {
  setObjectName(QStringLiteral("BrowsePicker"));
  setWindowTitle(QStringLiteral("フォルダの参照"));
  setModal(true);
  resize(360, 420);

  InstructionLabel = new QLabel(component->Caption, this);
  InstructionLabel->setObjectName(QStringLiteral("InstructionLabel"));
  InstructionLabel->setWordWrap(true);
  // Created even without biStatusText and merely hidden, because applyEventResult writes to it in
  // either case.
  StatusLabel = new QLabel(this);
  StatusLabel->setObjectName(QStringLiteral("StatusLabel"));
  StatusLabel->setVisible(component->Options.contains(biStatusText));

  model_ = new QFileSystemModel(this);
  model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  model_->setRootPath(rootFolder_);
  proxy_ = new RootOnlyProxy(model_, rootFolder_, this);
  FolderTree = new QTreeView(this);
  FolderTree->setObjectName(QStringLiteral("FolderTree"));
  FolderTree->setModel(proxy_);
  // The tree is rooted at the parent of the root folder, so that the root folder itself appears as
  // the single top row and can be selected.
  FolderTree->setRootIndex(
      proxy_->mapFromSource(static_cast<RootOnlyProxy *>(proxy_)->topParent()));
  for (int column = 1; column < model_->columnCount(); ++column) FolderTree->hideColumn(column);
  FolderTree->setHeaderHidden(true);
  FolderTree->setAnimated(false);

  OKButton = new QPushButton(QStringLiteral("OK"), this);
  OKButton->setObjectName(QStringLiteral("OKButton"));
  OKButton->setDefault(true);
  CancelButton = new QPushButton(QStringLiteral("キャンセル"), this);
  CancelButton->setObjectName(QStringLiteral("CancelButton"));
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKButton);
  buttons->addWidget(CancelButton);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(InstructionLabel);
  layout->addWidget(StatusLabel);
  layout->addWidget(FolderTree);
  layout->addLayout(buttons);

  // Connected after setModel, which gives the tree a new selection model. The label and the OK
  // button that the slot changes exist by now too.
  connect(FolderTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
          &TBrowsePicker::selectionChanged);
  // The tree fills in as the file system answers; the selected folder is kept in sight while
  // its parents are being filled.
  connect(model_, &QFileSystemModel::rowsInserted, this, [this](const QModelIndex &parent) {
    // True when the rows arrived in the selected folder or one above it. The comparison is of
    // plain text, so /data/ma also matches /data/maps, which costs only a needless scroll. The
    // zero timer puts the scroll off until the proxy and the view have taken in the new rows.
    if (selectedPath().startsWith(model_->filePath(parent)))
      QTimer::singleShot(0, this, [this] { FolderTree->scrollTo(FolderTree->currentIndex()); });
  });
  connect(model_, &QFileSystemModel::layoutChanged, this, [this] {
    QTimer::singleShot(0, this, [this] { FolderTree->scrollTo(FolderTree->currentIndex()); });
  });
  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// The tree's indexes belong to the proxy and must be mapped back before the model can read them.
// Without a current folder the result is a null string, which Execute() tests for.
QString TBrowsePicker::selectedPath() const {
  const QModelIndex current = FolderTree->currentIndex();
  return current.isValid() ? model_->filePath(proxy_->mapToSource(current)) : QString();
}

QString TBrowsePicker::selectedDisplayName() const {
  const QModelIndex current = FolderTree->currentIndex();
  return current.isValid() ? model_->fileName(proxy_->mapToSource(current)) : QString();
}

bool TBrowsePicker::selectPath(const QString &path) {
  // Cleaned before the test so that ".." can't lead out: with the root /data, /data/../etc becomes
  // /etc and is refused. The slash added to the root keeps /database from passing as a folder in
  // /data.
  const QString cleaned = QDir::cleanPath(path);
  const bool insideRoot =
      cleaned == rootFolder_ ||
      cleaned.startsWith(rootFolder_.endsWith('/') ? rootFolder_ : rootFolder_ + '/');
  if (!insideRoot || !QFileInfo(cleaned).isDir()) return false;
  const QModelIndex index = proxy_->mapFromSource(model_->index(cleaned));
  if (!index.isValid()) return false;
  // Changes the current index, so selectionChanged() and its handler run from within this call
  // when the folder is a new one.
  FolderTree->setCurrentIndex(index);
  FolderTree->scrollTo(index);
  return true;
}

void TBrowsePicker::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  if (!initialized_) {
    // A dialog can be shown more than once; the flag limits the preselection and its event to the
    // first time.
    initialized_ = true;
    initialized();
  }
}

// Selects a folder first and calls OnInitilized afterwards, so OnSelectionChanged may already have
// run, and what OnInitilized returns is applied last.
void TBrowsePicker::initialized() {
  QString showText;
  TOKButtonState okButtonState = obsUnchanged;
  QString path;
  bool selected = false;
  if (!component_->Directory.isEmpty()) {
    path = TBrowseDialog::PreselectionPath(component_->Directory);
    selected = selectPath(path);
  }
  // Like the desktop picker, the tree starts with its root selected when nothing else is.
  if (!selected && !FolderTree->currentIndex().isValid()) selectPath(rootFolder_);
  // The handler gets the wanted path even when it couldn't be selected, and an empty one when
  // Directory is empty.
  if (component_->OnInitilized)
    component_->OnInitilized(component_, this, path, showText, okButtonState);
  applyEventResult(showText, okButtonState);
}

// showText starts empty, so the status line is cleared at each change unless the handler fills it.
// The button state starts as obsUnchanged, which leaves the button as it is.
void TBrowsePicker::selectionChanged() {
  QString showText;
  TOKButtonState okButtonState = obsUnchanged;
  if (component_->OnSelectionChanged)
    component_->OnSelectionChanged(component_, this, selectedPath(), showText, okButtonState);
  applyEventResult(showText, okButtonState);
}

void TBrowsePicker::applyEventResult(const QString &showText, TOKButtonState okButtonState) {
  // The text is set even when the status line is hidden (without biStatusText).
  StatusLabel->setText(showText);
  if (okButtonState == obsEnabled) OKButton->setEnabled(true);
  if (okButtonState == obsDisabled) OKButton->setEnabled(false);
}

// ---- component ---------------------------------------------------------------------------

TBrowseDialog::TBrowseDialog(QObject *AOwner) : QObject(AOwner) {}

// Returns an absolute, cleaned path: with the working directory /data, "maps/" becomes /data/maps.
// An empty name or one that is not an existing folder gives the root of the file system, so the
// tree always has something to show.
QString TBrowseDialog::ResolveRoot(const QString &root) {
  // The special value is matched exactly: "mycomputer" is an ordinary folder name.
  const QString name = root == QLatin1String("MYCOMPUTER") ? QString() : root;
  if (name.isEmpty()) return QDir::rootPath();
  const QFileInfo folder(name);
  if (!folder.isDir()) return QDir::rootPath();
  return QDir::cleanPath(folder.absoluteFilePath());
}

// Drops a single closing slash or backslash: "/data/maps/" becomes "/data/maps", while "/" and
// "C:\" stay whole.
QString TBrowseDialog::PreselectionPath(const QString &directory) {
  QString path = directory;
  if (!isBareRoot(path) && (path.endsWith('/') || path.endsWith('\\'))) path.chop(1);
  return path;
}

bool TBrowseDialog::Execute() {
  QWidget *owner = qobject_cast<QWidget *>(parent());
  // The picker lives on the stack and exec() blocks until it closes, so picker_ is valid only
  // during that call and is cleared below. An owner that is not a widget gives a dialog without a
  // parent.
  TBrowsePicker picker(this, ResolveRoot(Root), owner ? owner->window() : nullptr);
  picker_ = &picker;
  // OK without a current folder counts as not chosen. Directory and DisplayName then keep their
  // old values, as they do after a cancel.
  const bool chosen = picker.exec() == QDialog::Accepted && !picker.selectedPath().isNull();
  if (chosen) {
    DisplayName = picker.selectedDisplayName();
    Directory = picker.selectedPath();
  }
  picker_ = nullptr;
  return chosen;
}
