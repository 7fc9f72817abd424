// The folder browse component: Execute's result, preselection, the tree's root and the two
// events with their status text and OK button.
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest>
#include <functional>

#include "batch/browsedialog.h"

namespace {
// Runs Execute while `drive` works the picker once it is up; drive ends it with OK or Cancel.
bool executeDriven(TBrowseDialog &dialog, const std::function<void(TBrowsePicker *)> &drive) {
  // The call is queued before Execute starts and runs from the event loop that Execute spins,
  // because the picker exists only during Execute. The dialog can be captured by reference, since
  // this function does not return until Execute does; drive is copied into the timer's callback.
  QTimer::singleShot(0, [&dialog, drive] {
    TBrowsePicker *picker = dialog.picker();
    if (!picker) return;
    drive(picker);
  });
  return dialog.Execute();
}

// The click goes through the button's own mouse handling, so a disabled OK button ignores it.
// Passed as it stands to executeDriven, this function accepts whatever is selected at the start.
void clickOk(TBrowsePicker *picker) { QTest::mouseClick(picker->OKButton, Qt::LeftButton); }
void clickCancel(TBrowsePicker *picker) { QTest::mouseClick(picker->CancelButton, Qt::LeftButton); }

// The name shown for the one folder at the top of the picker's tree.
QString topItem(TBrowsePicker *picker) {
  QAbstractItemModel *model = picker->FolderTree->model();
  const QModelIndex root = picker->FolderTree->rootIndex();
  // Any count but one comes back as text, such as "3 top items", so that the caller's comparison
  // fails and shows the count.
  if (model->rowCount(root) != 1) return QStringLiteral("%1 top items").arg(model->rowCount(root));
  return model->index(0, 0, root).data().toString();
}

// One call of an event handler. The two flags are worked out inside the handler, while the picker
// is still there to compare with.
struct EventCall {
  QString event;
  QString path;
  bool senderIsDialog;
  bool windowIsPicker;
};
}  // namespace

class TestBrowseDialog : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;
  // Canonical, because the tests compare paths as strings: a temporary folder reached through a
  // symbolic link would otherwise have two spellings.
  QString base_;
  // Parent of every dialog here. The dialogs are locals and are destroyed before it, so the parent
  // never deletes one of them.
  QWidget owner_;

 private slots:
  // Runs once before the tests, which share these folders and only read them. The folder named
  // mycomputer is there for the root tests, and no folder named missing is made.
  void initTestCase() {
    QVERIFY(dir_.isValid());
    base_ = QDir(dir_.path()).canonicalPath();
    QVERIFY(QDir(base_).mkpath("a/b"));
    QVERIFY(QDir(base_).mkpath("mycomputer"));
  }

  void constructedWithDefaults() {
    TBrowseDialog dialog(&owner_);
    QVERIFY(dialog.Options == TBrowseOptions{biReturnOnlyFSDirs});
    QVERIFY(dialog.Directory.isEmpty() && dialog.DisplayName.isEmpty());
    QVERIFY(dialog.Caption.isEmpty() && dialog.Root.isEmpty());
    QVERIFY(!dialog.OnInitilized && !dialog.OnSelectionChanged);
    QCOMPARE(dialog.parent(), &owner_);
  }

  void cancelKeepsTheFields() {
    TBrowseDialog dialog(&owner_);
    dialog.Directory = base_ + "/a/b";
    dialog.DisplayName = QStringLiteral("before");
    const bool chosen = executeDriven(dialog, [](TBrowsePicker *picker) {
      // Folder b has no subfolders, so the Left key moves the selection to its parent a. The
      // fields must keep their values even though the selection has moved.
      QTest::keyClick(picker->FolderTree, Qt::Key_Left);  // the user moves, then cancels
      clickCancel(picker);
    });
    QVERIFY(!chosen);
    QCOMPARE(dialog.Directory, base_ + "/a/b");
    QCOMPARE(dialog.DisplayName, QString("before"));
    QVERIFY(!dialog.picker());
  }

  // Directory is what the caller sets, initPath is the path OnInitilized receives, and chosen is
  // both the folder selected at the start and the result after OK. The first two differ by at most
  // one trailing separator.
  void preselectionAndResult_data() {
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("initPath");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("displayName");
    QTest::newRow("trailing separator dropped") << "/a/b/"
                                                << "/a/b"
                                                << "/a/b"
                                                << "b";
    QTest::newRow("no separator") << "/a/b"
                                  << "/a/b"
                                  << "/a/b"
                                  << "b";
    // Dropping one separator turns "/a//" into "/a/", which the event sees as it is; the selected
    // folder and the result are then the plain "/a".
    QTest::newRow("only one separator dropped") << "/a//"
                                                << "/a/"
                                                << "/a"
                                                << "a";
    // Here the separator is the whole path: dropping it would leave an empty name, which means
    // that nothing is preselected.
    QTest::newRow("bare root keeps it") << "=/"
                                        << "=/"
                                        << "=/"
                                        << "/";
    QTest::newRow("nothing preselected") << ""
                                         << ""
                                         << "=/"
                                         << "/";
    // The event still gets the name of the folder that does not exist, while the selection falls
    // back to the root of the tree.
    QTest::newRow("missing folder") << "/missing/"
                                    << "/missing"
                                    << "=/"
                                    << "/";
  }
  void preselectionAndResult() {
    QFETCH(QString, directory);
    QFETCH(QString, initPath);
    QFETCH(QString, chosen);
    QFETCH(QString, displayName);
    // "=" marks a path taken as it stands; others lie below the test folder.
    auto place = [this](const QString &path) {
      // An empty name must stay empty; with the test folder put before it, the row without a
      // preselection would preselect that folder.
      if (path.isEmpty()) return path;
      return path.startsWith('=') ? path.mid(1) : base_ + path;
    };
    TBrowseDialog dialog(&owner_);
    dialog.Directory = place(directory);
    // One row expects an empty path, so an empty starting value could not tell that call from no
    // call at all.
    QString seen = QStringLiteral("(not called)");
    QString selectedAtStart;
    dialog.OnInitilized = [&](TBrowseDialog *, QWidget *, QString Path, QString &,
                              TOKButtonState &) { seen = Path; };
    QVERIFY(executeDriven(dialog, [&](TBrowsePicker *picker) {
      selectedAtStart = picker->selectedPath();
      clickOk(picker);
    }));
    QCOMPARE(seen, place(initPath));
    QCOMPARE(selectedAtStart, place(chosen));
    QCOMPARE(dialog.Directory, place(chosen));
    QCOMPARE(dialog.DisplayName, displayName);
  }

  void userChoiceIsReturned() {
    TBrowseDialog dialog(&owner_);
    dialog.Directory = base_ + "/a/b";
    QStringList selections;
    dialog.OnSelectionChanged = [&](TBrowseDialog *, QWidget *, QString Path, QString &,
                                    TOKButtonState &) { selections << Path; };
    QVERIFY(executeDriven(dialog, [](TBrowsePicker *picker) {
      picker->FolderTree->setFocus();
      QTest::keyClick(picker->FolderTree, Qt::Key_Left);  // from b up to a
      clickOk(picker);
    }));
    QCOMPARE(dialog.Directory, base_ + "/a");
    QCOMPARE(dialog.DisplayName, QString("a"));
    // With an empty list, value(-1) gives an empty string, so the comparison fails instead of the
    // index going out of range.
    QCOMPARE(selections.value(selections.size() - 1), base_ + "/a");
    QVERIFY(selections.contains(base_ + "/a/b"));

    // The next opening preselects the folder chosen before.
    QString preselected;
    // The same dialog object is opened again: its Directory now holds a, written by the first
    // Execute.
    QVERIFY(executeDriven(dialog, [&](TBrowsePicker *picker) {
      preselected = picker->selectedPath();
      clickOk(picker);
    }));
    QCOMPARE(preselected, base_ + "/a");
  }

  void rootWhereTheTreeStarts_data() {
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("rootFolder");
    QTest::newRow("MYCOMPUTER") << "MYCOMPUTER"
                                << "=/";
    QTest::newRow("empty") << ""
                           << "=/";
    QTest::newRow("a folder") << "=BASE/a"
                              << "/a";
    // The special word is matched with its case. In lower case it is a relative name, which
    // resolves to the folder made below the test folder.
    QTest::newRow("lower case is a folder name") << "mycomputer"
                                                 << "/mycomputer";
    QTest::newRow("missing folder") << "=/no/such/folder"
                                    << "=/";
  }
  void rootWhereTheTreeStarts() {
    QFETCH(QString, root);
    QFETCH(QString, rootFolder);
    QVERIFY(QDir::setCurrent(base_));  // relative names are taken from the current folder
    // This must come before the "=" is stripped: "=BASE/a" would otherwise become "BASE/a", and
    // the placeholder would no longer be found. After the replacement the path starts with "/", so
    // the next line leaves it alone.
    root.replace(QStringLiteral("=BASE"), base_);
    if (root.startsWith('=')) root = root.mid(1);
    const QString expected = rootFolder.startsWith('=') ? rootFolder.mid(1) : base_ + rootFolder;
    TBrowseDialog dialog(&owner_);
    dialog.Root = root;
    QCOMPARE(TBrowseDialog::ResolveRoot(root), expected);
    QString top;
    QString selected;
    QVERIFY(executeDriven(dialog, [&](TBrowsePicker *picker) {
      top = topItem(picker);
      selected = picker->selectedPath();
      clickOk(picker);
    }));
    // QFileInfo gives an empty file name for "/", so the root needs its own expected text.
    QCOMPARE(top, expected == "/" ? QString("/") : QFileInfo(expected).fileName());
    QCOMPARE(selected, expected);
    QCOMPARE(dialog.Directory, expected);
  }

  void preselectionOutsideTheRootSelectsTheRoot() {
    TBrowseDialog dialog(&owner_);
    dialog.Root = base_ + "/a";
    // This folder exists but lies beside the root a, not below it, so the tree cannot show it.
    dialog.Directory = base_ + "/mycomputer";
    QVERIFY(executeDriven(dialog, clickOk));
    QCOMPARE(dialog.Directory, base_ + "/a");
  }

  // Both rows run the same handlers and expect the same texts; only the visibility of the status
  // label depends on the option.
  void eventsSetStatusTextAndOkButton_data() {
    QTest::addColumn<bool>("statusText");
    QTest::newRow("with biStatusText") << true;
    QTest::newRow("without biStatusText") << false;
  }
  void eventsSetStatusTextAndOkButton() {
    QFETCH(bool, statusText);
    TBrowseDialog dialog(&owner_);
    dialog.Caption = QStringLiteral("連番画像ファイルの保存先");
    if (statusText) dialog.Options.include(biStatusText);
    dialog.Directory = base_ + "/a/b";
    std::vector<EventCall> calls;
    dialog.OnInitilized = [&](TBrowseDialog *Sender, QWidget *Wnd, QString Path, QString &ShowText,
                              TOKButtonState &OKButtonState) {
      // Text and button state must arrive fresh at every call, not carry over what an earlier call
      // set. A failed QCOMPARE here leaves only the handler, but the test still counts as failed.
      QCOMPARE(ShowText, QString());
      QCOMPARE(OKButtonState, obsUnchanged);
      calls.push_back({"init", Path, Sender == &dialog, Wnd == dialog.picker()});
      ShowText = QStringLiteral("開始: ") + Path;
      OKButtonState = obsDisabled;
    };
    dialog.OnSelectionChanged = [&](TBrowseDialog *Sender, QWidget *Wnd, QString Path,
                                    QString &ShowText, TOKButtonState &OKButtonState) {
      QCOMPARE(ShowText, QString());
      QCOMPARE(OKButtonState, obsUnchanged);
      calls.push_back({"selection", Path, Sender == &dialog, Wnd == dialog.picker()});
      ShowText = QStringLiteral("選択: ") + QFileInfo(Path).fileName();
      // Only the move up to a enables the button. The preselected path ends in "/a/b", so it
      // leaves the button unchanged, and the opening event then disables it.
      OKButtonState = Path.endsWith("/a") ? obsEnabled : obsUnchanged;
    };
    // What the picker shows at one moment, copied out because its widgets cannot be read once
    // Execute has returned.
    struct Seen {
      QString text;
      bool visible;
      bool okEnabled;
      QString caption;
    };
    Seen atStart;
    Seen afterMove;
    QVERIFY(executeDriven(dialog, [&](TBrowsePicker *picker) {
      atStart = {picker->StatusLabel->text(), picker->StatusLabel->isVisible(),
                 picker->OKButton->isEnabled(), picker->InstructionLabel->text()};
      // If this click were taken, the picker would close with b chosen, and the final check for a
      // would fail.
      QTest::mouseClick(picker->OKButton, Qt::LeftButton);  // disabled: nothing happens
      picker->FolderTree->setFocus();
      QTest::keyClick(picker->FolderTree, Qt::Key_Left);
      afterMove = {picker->StatusLabel->text(),
                   picker->StatusLabel->isVisible(),
                   picker->OKButton->isEnabled(),
                   {}};
      clickOk(picker);
    }));
    QCOMPARE(atStart.caption, QString("連番画像ファイルの保存先"));
    QCOMPARE(atStart.text, "開始: " + base_ + "/a/b");
    QCOMPARE(atStart.visible, statusText);
    QVERIFY(!atStart.okEnabled);
    QCOMPARE(afterMove.text, QString("選択: a"));
    QCOMPARE(afterMove.visible, statusText);
    QVERIFY(afterMove.okEnabled);
    QCOMPARE(dialog.Directory, base_ + "/a");
    // The preselection's own selection change comes first, then the opening, then the move.
    QVERIFY(calls.size() >= 3);
    // The calls are counted from the end, so further selection events before these three do no
    // harm; the size check above keeps the index from wrapping below zero.
    QCOMPARE(calls[calls.size() - 3].event + ' ' + calls[calls.size() - 3].path,
             "selection " + base_ + "/a/b");
    QCOMPARE(calls[calls.size() - 2].event + ' ' + calls[calls.size() - 2].path,
             "init " + base_ + "/a/b");
    QCOMPARE(calls.back().event + ' ' + calls.back().path, "selection " + base_ + "/a");
    for (const EventCall &call : calls) QVERIFY(call.senderIsDialog && call.windowIsPicker);
  }

  void flagsOfTheOptions_data() {
    QTest::addColumn<int>("option");
    // The column is unsigned, so the values carry the u suffix: a test data row must match its
    // column types exactly.
    QTest::addColumn<unsigned>("flag");
    QTest::newRow("biBrowseForComputer") << int(biBrowseForComputer) << 0x1000u;
    QTest::newRow("biBrowseForPrinter") << int(biBrowseForPrinter) << 0x2000u;
    QTest::newRow("biDontGoBelowDomain") << int(biDontGoBelowDomain) << 0x0002u;
    QTest::newRow("biReturnFSAncestors") << int(biReturnFSAncestors) << 0x0008u;
    QTest::newRow("biReturnOnlyFSDirs") << int(biReturnOnlyFSDirs) << 0x0001u;
    QTest::newRow("biStatusText") << int(biStatusText) << 0x0004u;
  }
  void flagsOfTheOptions() {
    QFETCH(int, option);
    QFETCH(unsigned, flag);
    QCOMPARE(BrowseFlags({TBrowseOption(option)}), flag);
    // Flags add up with the default option.
    TBrowseOptions both{biReturnOnlyFSDirs};
    // Including an option twice changes nothing: for biReturnOnlyFSDirs the result stays 0x0001,
    // while biStatusText gives 0x0004 | 0x0001 = 0x0005.
    both.include(TBrowseOption(option));
    QCOMPARE(BrowseFlags(both), flag | 0x0001u);
  }
};

// Widgets need a QApplication, which this macro creates before the test object and its owner_
// widget; the guiless variant would not do.
QTEST_MAIN(TestBrowseDialog)
#include "test_browse_dialog.moc"
