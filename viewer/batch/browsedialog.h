#pragma once
// TBrowseDialog: a component that a form owns like a common dialog. Execute shows a folder
// picker (a tree of the file system's folders) and hands back the folder the user chose. The
// owner can preselect a folder, start the tree at a folder of its choice, and follow the
// picker through two events that may set the picker's status line and its OK button.
#include <QDialog>
#include <QObject>
#include <QString>
#include <functional>
#include <initializer_list>

class QFileSystemModel;
class QLabel;
class QPushButton;
class QSortFilterProxyModel;
class QTreeView;
class TBrowseDialog;

// Picker behaviour flags, in their ordinal order.
enum TBrowseOption {
  biBrowseForComputer,
  biBrowseForPrinter,
  biDontGoBelowDomain,
  biReturnFSAncestors,
  biReturnOnlyFSDirs,
  biStatusText,
};

// A set of TBrowseOption.
class TBrowseOptions {
 public:
  TBrowseOptions() = default;
  TBrowseOptions(std::initializer_list<TBrowseOption> options) {
    for (TBrowseOption option : options) include(option);
  }
  bool contains(TBrowseOption option) const { return bits_ & (1u << option); }
  void include(TBrowseOption option) { bits_ |= 1u << option; }
  void exclude(TBrowseOption option) { bits_ &= ~(1u << option); }
  bool operator==(const TBrowseOptions &other) const { return bits_ == other.bits_; }
  bool operator!=(const TBrowseOptions &other) const { return bits_ != other.bits_; }

 private:
  unsigned bits_ = 0;
};

// The picker flag word of a set of options: the bitwise OR of each member's flag
// (biBrowseForComputer 0x1000, biBrowseForPrinter 0x2000, biDontGoBelowDomain 0x0002,
// biReturnFSAncestors 0x0008, biReturnOnlyFSDirs 0x0001, biStatusText 0x0004).
unsigned BrowseFlags(const TBrowseOptions &options);

// What an event handler asks of the picker's OK button.
enum TOKButtonState {
  obsUnchanged = 0,
  obsEnabled = 1,
  obsDisabled = 2,
};

// An event of the picker: the component, the picker window, the folder concerned (by value),
// and the status text and OK button state the handler may set (by reference; each event
// starts with an empty text and obsUnchanged).
using TBrowseDialogEvent = std::function<void(TBrowseDialog *Sender, QWidget *Wnd, QString Path,
                                              QString &ShowText, TOKButtonState &OKButtonState)>;

// The picker window shown by Execute.
class TBrowsePicker : public QDialog {
  Q_OBJECT
 public:
  TBrowsePicker(TBrowseDialog *component, const QString &rootFolder, QWidget *parent);

  QLabel *InstructionLabel = nullptr;  // the component's Caption
  QTreeView *FolderTree = nullptr;
  QLabel *StatusLabel = nullptr;  // shown only with biStatusText
  QPushButton *OKButton = nullptr;
  QPushButton *CancelButton = nullptr;

  // The folder at which the tree starts.
  QString rootFolder() const { return rootFolder_; }
  // The file-system path of the selected item (empty when nothing is selected).
  QString selectedPath() const;
  // The name the tree shows for the selected item.
  QString selectedDisplayName() const;
  // Selects the folder `path` when the tree holds it; false otherwise.
  bool selectPath(const QString &path);

 protected:
  void showEvent(QShowEvent *event) override;

 private:
  void initialized();
  void selectionChanged();
  // Status text and OK button as an event left them.
  void applyEventResult(const QString &showText, TOKButtonState okButtonState);

  TBrowseDialog *component_;
  QString rootFolder_;
  QFileSystemModel *model_ = nullptr;
  QSortFilterProxyModel *proxy_ = nullptr;
  bool initialized_ = false;
};

class TBrowseDialog : public QObject {
  Q_OBJECT
 public:
  // Options start as [biReturnOnlyFSDirs]; strings empty, no events.
  explicit TBrowseDialog(QObject *AOwner = nullptr);

  QString DisplayName;  // display name of the item chosen last
  // In: the folder to preselect when the picker opens. Out: the path of the chosen folder.
  QString Directory;
  QString Caption;  // instruction shown above the tree
  TBrowseOptions Options{biReturnOnlyFSDirs};
  // The folder at which the tree starts; empty or "MYCOMPUTER" (exactly so) start at the top
  // of the file system, as does a folder that does not exist.
  QString Root;
  TBrowseDialogEvent OnInitilized;
  TBrowseDialogEvent OnSelectionChanged;

  // Shows the picker modally. True when the user chose a folder: DisplayName and Directory
  // are set. False when the user cancelled: both keep their values.
  bool Execute();

  // The picker while Execute runs (nullptr otherwise).
  TBrowsePicker *picker() const { return picker_; }

  // The folder at which the tree starts for a Root value (relative names are taken from the
  // current folder).
  static QString ResolveRoot(const QString &root);
  // The folder preselected for a Directory value: one trailing separator is dropped, except
  // from a bare root ("/", or a drive root such as "C:\"), which keeps it.
  static QString PreselectionPath(const QString &directory);

 private:
  TBrowsePicker *picker_ = nullptr;
};
