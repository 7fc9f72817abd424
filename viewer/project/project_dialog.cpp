/*
 * Edits the global tables of grid, vector and scalar files through a file browser and two parallel
 * lists, one with the names and one with the kinds. Showing the dialog takes the Cancel copy and
 * fills the lists; after that AddToProject and DeleteFromProject change the tables and the lists
 * together. Rows stand in a fixed order, the grid first, then the vectors, then the scalars, and a
 * row number is turned into a table slot by counting from that order, so tables and lists must
 * never get out of step. OK reads the grid and emits projectConfirmed, while each way of
 * cancelling goes through reject, which puts the copy back.
 */
#include "project/project_dialog.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeView>
#include <QVBoxLayout>

#include "data/readers.h"
#include "data/tables.h"
#include "main/registry_paths.h"
#include "platform/helpwindow.h"
#include "platform/messages.h"
#include "platform/namepart.h"

TProject_Dialog::TProject_Dialog(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Project_Dialog"));
  setModal(true);
  setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
  SetFileDialogFont(this);

  // The filter for all files leaves the kind open.
  browser_ = new FileBrowser(this, {{ProjectFileKind::Grid, ProjectFileKind::Vector,
                                     ProjectFileKind::Scalar, ProjectFileKind::Other},
                                    /*followUntilTouched=*/false});
  // Copies the browser's widget pointers into the dialog's own FileBrowserControls base, so that
  // DriveComboBox1, FileListBox1 and the others can be used here as plain members. It has to come
  // before their first use, the tab order below.
  static_cast<FileBrowserControls &>(*this) = *browser_;
  // The drive list comes first in the tab order, then the folder tree.
  QWidget::setTabOrder(DriveComboBox1, DirectoryListBox1);
  QWidget::setTabOrder(DirectoryListBox1, FileListBox1);

  ProjectFileList = new QListWidget(this);
  ProjectFileList->setObjectName(QStringLiteral("ProjectFileList"));
  // Both project lists send their events through eventFilter, where Enter removes the selected
  // entry.
  ProjectFileList->installEventFilter(this);
  FileKindList = new QListWidget(this);
  FileKindList->setObjectName(QStringLiteral("FileKindList"));
  FileKindList->setFixedWidth(80);
  FileKindList->installEventFilter(this);
  ProjectLabel = BuddyLabel(QStringLiteral("プロジェクト(&P)："), ProjectFileList, this);

  auto *grid = new QGridLayout;
  browser_->placeIn(grid, 1);
  grid->addWidget(ProjectLabel, 0, 3, 1, 2);
  grid->addWidget(ProjectFileList, 1, 3, 3, 1);
  grid->addWidget(FileKindList, 1, 4, 3, 1);
  // The three button pointers are null until CloseButtonColumn sets them, so this must stay ahead
  // of the connects that use them.
  grid->addLayout(CloseButtonColumn(this, OkButton, CancelButton, HelpButton), 1, 5, 3, 1);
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

  // The activated signal comes only from a choice by the user, so code that sets the combo box
  // does not run the slot.
  connect(DriveComboBox1, &QComboBox::activated, this, &TProject_Dialog::DriveComboBox1Change);
  connect(browser_, &FileBrowser::directoryChanged, this,
          &TProject_Dialog::DirectoryListBox1Change);
  connect(FilterComboBox1, &QComboBox::activated, this, &TProject_Dialog::FilterComboBox1Change);
  connect(FileListBox1, &QListWidget::currentRowChanged, this, &TProject_Dialog::FileListBox1Click);
  connect(FileListBox1, &QListWidget::itemDoubleClicked, this, &TProject_Dialog::AddToProject);
  connect(browser_, &FileBrowser::fileListEnter, this, &TProject_Dialog::AddToProject);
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

  // The callers make the remembered project folder current before they show the dialog.
  browser_->start(QDir::currentPath());
}

void TProject_Dialog::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  // Done on showing and not in the constructor, so the Cancel copy holds the project as it is when
  // the dialog appears, before any edit.
  FormShow();
}

bool TProject_Dialog::eventFilter(QObject *watched, QEvent *event) {
  if (IsEnterKey(event)) {
    if (watched == ProjectFileList || watched == FileKindList) {
      DeleteFromProject();
      // The key is swallowed even when no row is selected; passed on, Enter would reach QDialog
      // and could press its default button.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// ---- browser -----------------------------------------------------------------------------

void TProject_Dialog::DriveComboBox1Change() { browser_->driveChange(); }
void TProject_Dialog::DirectoryListBox1Change() { browser_->directoryChange(); }
void TProject_Dialog::FilterComboBox1Change() { browser_->filterChange(); }
void TProject_Dialog::FileListBox1Click() { browser_->fileClick(); }

// ---- the project's list ------------------------------------------------------------------

void TProject_Dialog::FormShow() {
  setWindowTitle(QStringLiteral("ファイルの追加と削除 - プロジェクト[") +
                 NamePart(ProjectFileName) + QStringLiteral("]"));
  browser_->showStart();
  makeCancelCopy();
  fillProjectLists();
}

namespace {
// Calls `step(project variable, its Cancel copy)` for every part of the project's list. All
// ten name slots are copied, not only those in use, so that Cancel brings every name back as
// it was, the unused ones included (they are written to the project file too).
template <typename Step>
void forEachCancelCopy(Step step) {
  step(grid_count, Copy_grid_count);
  step(Vector_File_Number, Copy_Vector_File_Number);
  step(Scalar_File_Number, Copy_Scalar_File_Number);
  step(Grid_File_Name, Copy_Grid_File_Name);
  step(Vector_File_Name, Copy_Vector_File_Name);
  step(Scalar_File_Name, Copy_Scalar_File_Name);
}
}  // namespace

void TProject_Dialog::makeCancelCopy() {
  // The source is const in both directions of the copy, so swapping the two sides by mistake would
  // not compile.
  forEachCancelCopy([](const auto &project, auto &copy) { copy = project; });
}

void TProject_Dialog::restoreCancelCopy() {
  forEachCancelCopy([](auto &project, const auto &copy) { project = copy; });
}

// Rebuilds both lists from the tables. Names are kept in slots 1 to kProjectFileCount, and the
// second loop condition keeps a larger count from reading past the array. One grid, two vectors
// and one scalar give row 0 for the grid, rows 1 and 2 for the vectors and row 3 for the scalar.
void TProject_Dialog::fillProjectLists() {
  ProjectFileList->clear();
  FileKindList->clear();
  if (grid_count > 0) insertEntry(ProjectFileList->count(), Grid_File_Name, kGridKindText);
  for (int k = 1; k <= Vector_File_Number && k <= kProjectFileCount; ++k)
    insertEntry(ProjectFileList->count(), Vector_File_Name[k], kVectorKindText);
  for (int k = 1; k <= Scalar_File_Number && k <= kProjectFileCount; ++k)
    insertEntry(ProjectFileList->count(), Scalar_File_Name[k], kScalarKindText);
}

// The only place that adds rows, always to both lists at the same index, which the shared
// selection and DeleteFromProject rely on. The list shows just the name part; the full path is
// kept in the tables.
void TProject_Dialog::insertEntry(int index, const QString &path, const QString &kindText) {
  ProjectFileList->insertItem(index, NamePart(path));
  FileKindList->insertItem(index, kindText);
}

// The kind comes from the browser's kind choice at this moment. With no file selected nothing
// happens, and a refused file leaves tables and lists unchanged.
void TProject_Dialog::AddToProject() {
  const QListWidgetItem *item = FileListBox1->currentItem();
  if (!item) return;
  const QString path = QDir(Directory()).filePath(item->text());
  // A vector or scalar file goes after the last of its kind, which follow the `before` entries.
  auto appendName = [&path, this](std::array<QString, kProjectFileCount + 1> &names, int &number,
                                  int before, const QString &kindText) {
    // Checked before the count goes up, so the slot written below is at most kProjectFileCount,
    // the last one in the array.
    if (number >= kProjectFileCount) {
      errorBox(kNoMoreFilesText);
      return;
    }
    ++number;
    names[number] = path;
    // Slots count from 1 and rows from 0, hence the minus one. With a grid and two vectors, a
    // third vector has before = 1 and number = 3 and goes to row 3, just ahead of the first
    // scalar.
    insertEntry(before + number - 1, path, kindText);
  };
  switch (Kind()) {
    case ProjectFileKind::Grid:
      // A project has one grid. A second is refused rather than put in its place, so the user has
      // to delete the old one first.
      if (grid_count == 1) {
        errorBox(kNoMoreFilesText);
        return;
      }
      Grid_File_Name = path;
      grid_count = 1;
      // The grid goes to row 0 even when vectors or scalars were added earlier; their rows move
      // down by one, which matches grid_count now being 1.
      insertEntry(0, path, kGridKindText);
      return;
    case ProjectFileKind::Vector:
      appendName(Vector_File_Name, Vector_File_Number, grid_count, kVectorKindText);
      return;
    case ProjectFileKind::Scalar:
      appendName(Scalar_File_Name, Scalar_File_Number, grid_count + Vector_File_Number,
                 kScalarKindText);
      return;
    case ProjectFileKind::Other:
      errorBox(kChooseKindText);
      return;
  }
}

void TProject_Dialog::DeleteFromProject() {
  const int a = ProjectFileList->currentRow();
  if (a < 0) return;
  // The row ranges below are worked out from the counts as they were before the removal. With g =
  // 1, v = 2 and s = 2 the vectors fill rows 1 and 2 and the scalars rows 3 and 4, so row 4 is
  // scalar slot 4 - 1 - 2 + 1 = 2. Without a grid g is 0 and row 0 is the first vector.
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
  // takeItem hands the item over to the caller, so it has to be deleted here. Taking the current
  // item can move the selection and run ProjectFileListClick, which is why both lists use the row
  // number read at the start.
  delete ProjectFileList->takeItem(a);
  delete FileKindList->takeItem(a);
  // Nothing stays selected, so a second Delete cannot remove the next entry by accident.
  const QSignalBlocker blockNames(ProjectFileList);
  // Both lists are deselected by hand, so their signals are held back until the function ends and
  // neither click slot runs.
  const QSignalBlocker blockKinds(FileKindList);
  ProjectFileList->setCurrentRow(-1);
  FileKindList->setCurrentRow(-1);
}

void TProject_Dialog::ProjectFileListClick() {
  // Keeps the two selections on the same row. Without the blocker the other list would answer with
  // its own currentRowChanged and call back through FileKindListClick.
  const QSignalBlocker block(FileKindList);
  FileKindList->setCurrentRow(ProjectFileList->currentRow());
}

void TProject_Dialog::FileKindListClick() {
  const QSignalBlocker block(ProjectFileList);
  ProjectFileList->setCurrentRow(FileKindList->currentRow());
}

// ---- closing -----------------------------------------------------------------------------

void TProject_Dialog::OkButtonClick() {
  // A project needs its grid before it can be confirmed; the dialog stays open so that one can be
  // added.
  if (grid_count == 0) {
    errorBox(kGridMissingText);
    return;
  }
  // Set on each OK with a grid, even if the list was not changed, so SaveQuestion will ask. Cancel
  // leaves the flag as it was.
  project_modified = true;
  // New and File add/delete start the dialog in this folder; it is remembered only on OK, not on
  // Cancel.
  Path_Project_Load = Directory();
  WriteRegistryPaths();
  ReadGridFile(Grid_File_Name);
  emit projectConfirmed();
  QDialog::accept();
}

void TProject_Dialog::CancelButtonClick() { reject(); }

void TProject_Dialog::reject() {
  // The tables go back before the signal, whose handler has the main window show the file list
  // again.
  restoreCancelCopy();
  emit fileListRestored();
  QDialog::reject();
}

void TProject_Dialog::HelpButtonClick() { ShowHelpPage(this, QStringLiteral("project.html")); }
