/*
 * Lets the user build the list of files to convert and choose where the results go, editing the
 * Sequence_* globals directly as entries come and go. Entry 0 of Sequence_File_Name is the grid
 * and entries 1 to Sequence_File_Number are the series, so row r of the paired series lists stands
 * for entry r + 1. Showing the dialog first copies the globals and then fills the lists from them;
 * reject writes that copy back. Newly added series entries are bare names until OK joins them to a
 * folder, stores the output settings and starts the set-up. Browsing is passed on to the
 * FileBrowser.
 */
#include "batch/sequential_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "batch/animation_writer.h"
#include "batch/browsedialog.h"
#include "batch/sequential_core.h"
#include "batch/sequential_run.h"
#include "data/tables.h"
#include "main/mainform.h"
#include "main/registry_paths.h"
#include "platform/messages.h"
#include "platform/namepart.h"

namespace {
// The values Sequence_Kind is compared with and set to here. With kNothing the series may still
// become either kind, since addSeries refuses just the opposite one.
const QString kVector = QStringLiteral("Vector");
const QString kScalar = QStringLiteral("Scalar");
const QString kNothing = QStringLiteral("Nothing");
// Height in pixels of the two grid lists, which hold a single row: the grid or its placeholder.
constexpr int kOneRowHeight = 24;

// The parent owns the new list, so nothing here deletes it.
QListWidget *namedList(const char *name, QWidget *parent) {
  auto *list = new QListWidget(parent);
  list->setObjectName(QString::fromLatin1(name));
  return list;
}

// Rows selected in a list, top to bottom.
QList<int> selectedRows(const QListWidget *list) {
  QList<int> rows;
  for (const QListWidgetItem *item : list->selectedItems()) rows << list->row(item);
  // selectedItems promises no row order, and callers need ascending rows: addSeries turns them
  // into the conversion order, and DeleteSequential walks them backwards.
  std::sort(rows.begin(), rows.end());
  return rows;
}
}  // namespace

// Builds the widgets, lays them out, connects them and starts the browser last, so that a folder
// change signalled while it starts already finds its slot connected.
TSequential_Dialog::TSequential_Dialog(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Sequential_Dialog"));
  setWindowTitle(QStringLiteral("連番ファイルの選択"));
  setModal(true);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint |
                 Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  SetFileDialogFont(this);

  // The filter for all files is taken as scalars.
  browser_ = new FileBrowser(this, {{SequenceFileKind::Grid, SequenceFileKind::Vector,
                                     SequenceFileKind::Scalar, SequenceFileKind::Scalar},
                                    /*followUntilTouched=*/true});
  // Copies the browser's control pointers into this dialog's own FileBrowserControls base.
  // FileListBox1, AddButton and the others can be used by name from here on, so this has to come
  // before the next line.
  static_cast<FileBrowserControls &>(*this) = *browser_;
  FileListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);

  GridListBox = namedList("GridListBox", this);
  GridKindList = namedList("GridKindList", this);
  ProjectFileList = namedList("ProjectFileList", this);
  FileKindList = namedList("FileKindList", this);
  // Several series entries can be removed in one go. The grid lists keep the default single
  // selection, as they have one row.
  for (QListWidget *list : {ProjectFileList, FileKindList})
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Enter pressed in one of these lists reaches eventFilter before the list itself handles it.
  for (QListWidget *list : {GridListBox, GridKindList, ProjectFileList, FileKindList})
    list->installEventFilter(this);
  // In a list one row high, a scroll bar would cover the row.
  for (QListWidget *list : {GridListBox, GridKindList}) {
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  }
  GridKindList->setFixedWidth(64);
  GridListBox->setMinimumWidth(130);
  ProjectFileList->setMinimumWidth(130);
  FileKindList->setFixedWidth(64);
  SequenceLabel = BuddyLabel(QStringLiteral("連番データファイル(&D)："), ProjectFileList, this);

  BMPSaveDirEdit = new QLineEdit(this);
  BMPSaveDirEdit->setObjectName(QStringLiteral("BMPSaveDirEdit"));
  BMPSaveDirLabel = BuddyLabel(QStringLiteral("連番画像の保存先(&I)："), BMPSaveDirEdit, this);
  BMPSaveBrowseBtn = new QPushButton(QStringLiteral("参照(&B)"), this);
  BMPSaveBrowseBtn->setObjectName(QStringLiteral("BMPSaveBrowseBtn"));
  BrowseDialog1 = new TBrowseDialog(this);
  BrowseDialog1->setObjectName(QStringLiteral("BrowseDialog1"));
  BrowseDialog1->Caption = QStringLiteral("連番画像ファイルの保存先");

  AnimationCheckBox = new QCheckBox(QStringLiteral("アニメーションも保存(&M)"), this);
  AnimationCheckBox->setObjectName(QStringLiteral("AnimationCheckBox"));
  // The animation controls start from the settings last accepted with OK, because the dialog
  // object is new each time while Sequence_Outputs stays.
  AnimationCheckBox->setChecked(Sequence_Outputs.animate);
  AnimationFileEdit = new QLineEdit(Sequence_Outputs.animation, this);
  AnimationFileEdit->setObjectName(QStringLiteral("AnimationFileEdit"));
  AnimationFileEdit->setPlaceholderText(QStringLiteral("SERIES.gif / SERIES.mp4"));
  AnimationDelaySpin = new QDoubleSpinBox(this);
  AnimationDelaySpin->setObjectName(QStringLiteral("AnimationDelaySpin"));
  // setValue rounds to the decimals and clamps to the range, so both are set before the value.
  AnimationDelaySpin->setDecimals(2);
  AnimationDelaySpin->setRange(kAnimationDelayMin, kAnimationDelayMax);
  AnimationDelaySpin->setSingleStep(0.1);
  AnimationDelaySpin->setValue(Sequence_Outputs.delaySeconds);
  AnimationDelayLabel = BuddyLabel(QStringLiteral("コマ間隔(秒)："), AnimationDelaySpin, this);
  auto enableAnimation = [this](bool on) {
    AnimationFileEdit->setEnabled(on);
    AnimationDelaySpin->setEnabled(on);
    AnimationDelayLabel->setEnabled(on);
  };
  // The toggled signal is connected after setChecked and reports changes alone, so the first state
  // of the edit, the spin box and its label is set by hand.
  enableAnimation(Sequence_Outputs.animate);
  connect(AnimationCheckBox, &QCheckBox::toggled, this, enableAnimation);

  // Enter belongs to the lists (add or remove the selected files), not to a default button.
  BMPSaveBrowseBtn->setAutoDefault(false);

  auto *grid = new QGridLayout;
  browser_->placeIn(grid, 3);
  // Columns 3 and 4 hold the chosen files and column 5 the closing buttons; the animation row runs
  // under all six columns.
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
  auto *animationRow = new QHBoxLayout;
  animationRow->addWidget(AnimationCheckBox);
  animationRow->addWidget(AnimationFileEdit, 1);
  animationRow->addWidget(AnimationDelayLabel);
  animationRow->addWidget(AnimationDelaySpin);
  grid->addLayout(animationRow, 6, 0, 1, 6);
  // OkButton and CancelButton are null until this call sets them, so it must stay ahead of the
  // connects that use them.
  grid->addLayout(CloseButtonColumn(this, OkButton, CancelButton, HelpButton), 1, 5, 3, 1);
  grid->setColumnStretch(0, 2);
  grid->setColumnStretch(1, 2);
  grid->setColumnStretch(3, 3);
  grid->setRowStretch(2, 1);
  setLayout(grid);
  setFixedSize(833, 400);

  connect(DriveComboBox1, &QComboBox::activated, this, &TSequential_Dialog::DriveComboBox1Change);
  connect(browser_, &FileBrowser::directoryChanged, this,
          &TSequential_Dialog::DirectoryListBox1Change);
  connect(FilterComboBox1, &QComboBox::activated, this, &TSequential_Dialog::FilterComboBox1Change);
  // A click on the row that is already current does not change the current row, and moving with
  // the arrow keys is no click, so both signals lead to the same slot.
  connect(FileListBox1, &QListWidget::itemClicked, this, &TSequential_Dialog::FileListBox1Click);
  connect(FileListBox1, &QListWidget::currentRowChanged, this,
          &TSequential_Dialog::FileListBox1Click);
  connect(FileListBox1, &QListWidget::itemDoubleClicked, this,
          &TSequential_Dialog::FileListBox1DblClick);
  connect(browser_, &FileBrowser::fileListEnter, this, &TSequential_Dialog::AddToProject);
  connect(AddButton, &QPushButton::clicked, this, &TSequential_Dialog::AddButtonClick);
  connect(DeleteButton, &QPushButton::clicked, this, &TSequential_Dialog::DeleteButtonClick);
  // Each list of a pair mirrors its selection into the other. The two connections do not call each
  // other in a loop, because mirrorSelection blocks the signals of the list it changes.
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

  // The main window makes the remembered series folder current before it shows the dialog.
  browser_->start(QDir::currentPath());
}

// The snapshot and the lists are taken when the dialog is shown, not when it is built, so they
// match the globals at that moment.
void TSequential_Dialog::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  ProjectFileShow();
}

// Enter in either list of a pair removes the entry from both. Returning true consumes the key, so
// neither the list nor the dialog acts on it as well.
bool TSequential_Dialog::eventFilter(QObject *watched, QEvent *event) {
  if (IsEnterKey(event)) {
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

void TSequential_Dialog::DriveComboBox1Change() { browser_->driveChange(); }
void TSequential_Dialog::DirectoryListBox1Change() { browser_->directoryChange(); }
void TSequential_Dialog::FilterComboBox1Change() { browser_->filterChange(); }
void TSequential_Dialog::FileListBox1Click() { browser_->fileClick(); }
void TSequential_Dialog::FileListBox1DblClick() { AddToProject(); }

void TSequential_Dialog::mirrorSelection(QListWidget *from, QListWidget *to) {
  // Without the block, clearing a selection in `to` would mirror straight back and wipe the
  // selection in `from` before it is read below.
  const QSignalBlocker block(to);
  to->clearSelection();
  for (int row : selectedRows(from))
    if (QListWidgetItem *item = to->item(row)) item->setSelected(true);
  // NoUpdate moves the current row without touching the selection just copied; a plain
  // setCurrentRow would leave that one row selected. The range check, like the null check above,
  // covers moments when one list has more rows than the other, as while entries are being added.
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
  browser_->showStart();
  BMPSaveDirEdit->setText(Path_Sequential_Save);
  takeSnapshot();
  fillSequenceLists();
}

// Copies the kind, both counts and the names from entry 0 on, so the grid's name is included: with
// 3 series files snapNames_ holds 4 names, and its index equals the entry number.
void TSequential_Dialog::takeSnapshot() {
  snapKind_ = Sequence_Kind;
  snapGridNumber_ = Sequence_Grid_Number;
  snapFileNumber_ = Sequence_File_Number;
  snapNames_.clear();
  for (int k = 0; k <= Sequence_File_Number && k <= kSequenceFileLimit; ++k)
    snapNames_ << Sequence_File_Name[size_t(k)];
}

// Works whether the series grew or shrank. With 2 entries in the snapshot and 5 now, entries 3 to
// 5 are emptied and 0 to 2 written back; with fewer entries now than then, the first loop does
// nothing and the second brings back the removed names.
void TSequential_Dialog::restoreSnapshot() {
  // Entries added since the snapshot are emptied too, so that no name stays beyond the last
  // entry in use. The kind goes back with the list it describes: it can only have changed if
  // every entry was removed meanwhile, and a kind kept from then would label the restored
  // files as the other kind (and have them read so), or refuse the other kind with no entry
  // left to remove.
  for (int k = snapFileNumber_ + 1; k <= Sequence_File_Number && k <= kSequenceFileLimit; ++k)
    Sequence_File_Name[size_t(k)].clear();
  for (int k = 0; k < snapNames_.size(); ++k) Sequence_File_Name[size_t(k)] = snapNames_[k];
  // The counts go back after the loops, because the first loop needs the present
  // Sequence_File_Number to know how far the added entries reach.
  Sequence_Grid_Number = snapGridNumber_;
  Sequence_File_Number = snapFileNumber_;
  Sequence_Kind = snapKind_;
}

// Rebuilds all four lists from the globals. Names are cut to their name part, so bare names and
// the full paths left by an earlier OK look the same.
void TSequential_Dialog::fillSequenceLists() {
  GridListBox->clear();
  GridKindList->clear();
  ProjectFileList->clear();
  FileKindList->clear();
  GridListBox->addItem(Sequence_Grid_Number == 1 ? NamePart(Sequence_File_Name[0])
                                                 : kSeqNoGridText);
  GridKindList->addItem(kGridKindText);
  // Anything but kVector gives the scalar text. After DeleteSequential has set kNothing the series
  // is empty, so no row carries it.
  const QString kindText = Sequence_Kind == kVector ? kVectorKindText : kScalarKindText;
  QStringList names;
  for (int k = 1; k <= Sequence_File_Number && k <= kSequenceFileLimit; ++k)
    names << NamePart(Sequence_File_Name[size_t(k)]);
  ProjectFileList->addItems(names);
  for (int k = 0; k < names.size(); ++k) FileKindList->addItem(kindText);
}

// Goes through the overridden reject, so the button restores the snapshot too.
void TSequential_Dialog::CancelButtonClick() { reject(); }

void TSequential_Dialog::reject() {
  // The globals are put back before the dialog closes, so they are already restored when exec
  // returns to its caller.
  restoreSnapshot();
  QDialog::reject();
}

// ---- adding and removing ---------------------------------------------------------------------

void TSequential_Dialog::AddButtonClick() { AddToProject(); }

// The browser's current kind decides where the selection goes: to the single grid entry or to the
// end of the series. A grid already chosen is not replaced; it has to be removed first.
void TSequential_Dialog::AddToProject() {
  switch (Kind()) {
    case SequenceFileKind::Grid: {
      if (Sequence_Grid_Number == 1) {
        errorBox(kNoMoreFilesText);
        return;
      }
      // The file list allows several rows for the sake of the series, so a multiple selection has
      // to be turned down here.
      if (FileListBox1->selectedItems().size() > 1) {
        errorBox(kSeqOneGridText);
        return;
      }
      const QListWidgetItem *item = FileListBox1->currentItem();
      if (!item) return;
      // The grid gets its full path at once, so changing the folder afterwards does not affect it,
      // unlike the series names.
      Sequence_File_Name[0] = QDir(Directory()).filePath(item->text());
      Sequence_Grid_Number = 1;
      // Takes away the placeholder row before the grid's name goes in.
      GridListBox->clear();
      GridKindList->clear();
      GridListBox->addItem(item->text());
      GridKindList->addItem(kGridKindText);
      return;
    }
    case SequenceFileKind::Vector:
      addSeries(kVector, kVectorKindText);
      return;
    case SequenceFileKind::Scalar:
      addSeries(kScalar, kScalarKindText);
      return;
    case SequenceFileKind::Other:
      errorBox(kChooseKindText);
      return;
  }
}

// Appends the selected files to the series. All checks come before the first change, so a refusal
// leaves the entries, lists and kind as they were.
void TSequential_Dialog::addSeries(const QString &kind, const QString &kindText) {
  // Just the opposite kind blocks the addition: with scalars in the series, adding vectors is
  // refused, while kNothing or the same kind passes.
  const QString refused = kind == kVector ? kScalar : kVector;
  if (Sequence_Kind == refused) {
    errorBox(kSeqOneKindText);
    return;
  }
  // List order becomes conversion order. With a limit of 2000, 1995 entries and 6 selected rows
  // would make 2001, so none of the 6 is added.
  const QList<int> rows = selectedRows(FileListBox1);
  // The whole selection is refused when it would not fit.
  if (rows.size() + Sequence_File_Number > kSequenceFileLimit) {
    errorBox(kNoMoreFilesText);
    return;
  }
  // Nothing selected adds nothing and leaves the kind open.
  if (rows.isEmpty()) return;
  QStringList names;
  for (int row : rows) {
    const QString name = FileListBox1->item(row)->text();
    // The count goes up before the store because entry 0 belongs to the grid: the first file of an
    // empty series lands in entry 1. The bare name is stored, and a name already in the series is
    // accepted again.
    Sequence_File_Number += 1;
    Sequence_File_Name[size_t(Sequence_File_Number)] = name;
    names << name;
  }
  ProjectFileList->addItems(names);
  for (int k = 0; k < names.size(); ++k) FileKindList->addItem(kindText);
  Sequence_Kind = kind;
  Path_Sequential_Load = Directory();
}

// This button works on the series alone; the grid is removed with Enter or a double click in its
// lists.
void TSequential_Dialog::DeleteButtonClick() {
  if (ProjectFileList->selectedItems().isEmpty()) return;
  DeleteSequential();
}
void TSequential_Dialog::ProjectFileListDblClick() { DeleteButtonClick(); }
void TSequential_Dialog::FileKindListDblClick() {
  if (FileKindList->selectedItems().isEmpty()) return;
  // DeleteSequential reads the selection of ProjectFileList, so the kind list's selection is
  // copied there first.
  mirrorSelection(FileKindList, ProjectFileList);
  DeleteSequential();
}

void TSequential_Dialog::DeleteSequential() {
  // The rows are copied up front, so selection changes signalled while items are taken out cannot
  // alter what is removed.
  const QList<int> rows = selectedRows(ProjectFileList);
  if (rows.isEmpty()) return;
  // Going from the bottom up keeps the remaining row numbers valid. With entries A to E and rows 1
  // and 3 selected, row 3 (entry 4, D) goes first and E moves to entry 4; then row 1 (entry 2, B)
  // goes, leaving A, C, E in entries 1 to 3.
  for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
    const int k = *it + 1;
    if (k < 1 || k > Sequence_File_Number) continue;
    for (int m = k; m < Sequence_File_Number; ++m)
      Sequence_File_Name[size_t(m)] = Sequence_File_Name[size_t(m + 1)];
    // After the shift the last entry is a duplicate of the one before it, or the removed name
    // itself, so it is emptied before the count drops.
    Sequence_File_Name[size_t(Sequence_File_Number)].clear();
    Sequence_File_Number -= 1;
    // takeItem hands the item over to the caller, so it has to be deleted here. Both lists lose
    // the same row to stay in step.
    delete ProjectFileList->takeItem(*it);
    delete FileKindList->takeItem(*it);
  }
  // An emptied series is open to either kind again.
  if (Sequence_File_Number == 0) Sequence_Kind = kNothing;
  // Nothing stays selected, so a second delete cannot remove the next entry by accident.
  const QSignalBlocker blockNames(ProjectFileList);
  const QSignalBlocker blockKinds(FileKindList);
  ProjectFileList->clearSelection();
  FileKindList->clearSelection();
  ProjectFileList->setCurrentRow(-1);
  FileKindList->setCurrentRow(-1);
}

// Does nothing while the placeholder is shown, so Enter or a double click on it has no effect. The
// grid has entry 0 to itself, so no series entry moves.
void TSequential_Dialog::DeleteGrid() {
  if (Sequence_Grid_Number != 1) return;
  Sequence_File_Name[0].clear();
  Sequence_Grid_Number = 0;
  GridListBox->clear();
  GridKindList->clear();
  GridListBox->addItem(kSeqNoGridText);
  GridKindList->addItem(kGridKindText);
}

void TSequential_Dialog::GridListBoxDblClick() { DeleteGrid(); }
void TSequential_Dialog::GridKindListDblClick() { DeleteGrid(); }

// ---- browse and OK ----------------------------------------------------------------------

void TSequential_Dialog::BMPSaveBrowseBtnClick() {
  // The folder dialog starts from the text in the edit, and cancelling it leaves that text alone.
  // Path_Sequential_Save changes later, on OK.
  BrowseDialog1->Directory = BMPSaveDirEdit->text();
  if (BrowseDialog1->Execute()) BMPSaveDirEdit->setText(BrowseDialog1->Directory);
}

// Checks the grid, the save folder and the animation in turn; a refusal returns with the dialog
// still open. The save path and the series entries change after all three have passed.
void TSequential_Dialog::OkButtonClick() {
  if (Sequence_Grid_Number != 1) {
    errorBox(kGridMissingText);
    return;
  }
  // The series paths are joined to this folder below. NamePart strips a folder left by an earlier
  // OK first, so reopening and accepting again does not pile one path onto another.
  Path_Sequential_Load = Directory();
  const QString folder = BMPSaveDirEdit->text();
  // Making the folder current doubles as the test that it exists and can be entered. On failure,
  // the current folder and the edit both go back to the save path accepted before.
  if (folder.isEmpty() || !QDir::setCurrent(folder)) {
    QDir::setCurrent(Path_Sequential_Save);
    BMPSaveDirEdit->setText(Path_Sequential_Save);
    errorBox(kSeqSaveFolderText);
    return;
  }
  if (!takeAnimationSettings(folder)) return;
  Path_Sequential_Save = folder;
  WriteRegistryPaths();
  // Every series file is taken from the folder shown now.
  for (int k = 1; k <= Sequence_File_Number && k <= kSequenceFileLimit; ++k)
    Sequence_File_Name[size_t(k)] =
        QDir(Path_Sequential_Load).filePath(NamePart(Sequence_File_Name[size_t(k)]));
  // accept hides the dialog and processEvents lets the screen catch up before the set-up begins.
  // The set-up runs inside this slot, so the dialog object still exists until it returns.
  QDialog::accept();
  QCoreApplication::processEvents();
  SetUpSequentialConversion();
}

// Stores the three settings together or, on a refusal, none of them. With the animation switched
// off the name is not checked and is kept as typed, ready for the next opening.
bool TSequential_Dialog::takeAnimationSettings(const QString &bitmapFolder) {
  const bool animate = AnimationCheckBox->isChecked();
  const QString name = AnimationFileEdit->text().trimmed();
  QString path;
  if (animate) {
    const AnimationTarget target = AnimationTargetOf(name);
    if (name.isEmpty() || target == AnimationTarget::NotAnAnimation) {
      errorBox(kSeqAnimationNameText);
      return false;
    }
    if (target == AnimationTarget::Mp4WithoutFfmpeg) {
      errorBox(kSeqNoFfmpegText);
      return false;
    }
    // A relative name goes into the bitmap folder and an absolute one stays as it is: with D:/out,
    // run.gif becomes D:/out/run.gif, while E:/run.gif is unchanged.
    path = QDir(bitmapFolder).absoluteFilePath(name);
  }
  Sequence_Outputs.animate = animate;
  Sequence_Outputs.animation = animate ? path : name;
  Sequence_Outputs.delaySeconds = AnimationDelaySpin->value();
  return true;
}

void ShowSequentialDialog() {
  // Each call builds a new dialog on the stack; what the user chose outlives it in the globals.
  TSequential_Dialog dialog(Nami_Main_Form);
  dialog.exec();
}
