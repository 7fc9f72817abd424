// The series selection dialog: what it shows, the add, remove and grid rules with their
// messages, the 2000-entry limit, the one-kind rule, Cancel and OK.
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "batch/sequential_dialog.h"
#include "main_window_fixture.h"
#include "platform/messages.h"
#include "test_sequential_fixture.h"

using namespace batchfixture;

namespace {
// Joins the rows from top to bottom, so comparing the result with an expected list checks the
// order and the number of rows as well as their texts. An empty list gives an empty result.
QStringList rowsOf(const QListWidget *list) {
  QStringList rows;
  for (int k = 0; k < list->count(); ++k) rows << list->item(k)->text();
  return rows;
}

// Reads the series from the global array, not from the dialog. Slot 0 belongs to the grid, so the
// files run from 1 to Sequence_File_Number. Entries left beyond that count do not show up here,
// which is why tests check the next slot for emptiness themselves.
QStringList seriesNames() {
  QStringList names;
  for (int k = 1; k <= Sequence_File_Number; ++k) names << Sequence_File_Name[size_t(k)];
  return names;
}

// Selects the named files of the file list, as clicks with Ctrl held would.
void selectFiles(TSequential_Dialog &dialog, const QStringList &names) {
  // The names are added to the selection one by one, so whatever was selected earlier has to go
  // first.
  QListWidget *list = dialog.FileListBox1;
  list->clearSelection();
  for (const QString &name : names) {
    const QList<QListWidgetItem *> found = list->findItems(name, Qt::MatchExactly);
    // A failed check leaves only this helper: Qt Test records the failure and returns from here,
    // while the calling test runs on. It also keeps first() away from an empty result.
    QVERIFY2(found.size() == 1, qPrintable(name));
    // The Select flag adds the item to the selection. Without it each call could replace the
    // previous choice, and a list of several names would end with just the last one selected.
    list->setCurrentItem(found.first(), QItemSelectionModel::Select);
  }
}

// Clicks the middle of a row. visualItemRect gives viewport coordinates, so the event goes to the
// viewport and not to the list widget around it. The row must exist and be scrolled into view.
// Pass ControlModifier to extend a selection in lists that allow several rows.
void clickRow(QListWidget *list, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  const QRect rect = list->visualItemRect(list->item(row));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, rect.center());
}

// The rectangle is taken once and used for both events, so the row has to stay in place between
// the first click and the double click.
void doubleClickRow(QListWidget *list, int row) {
  // A view takes a double click on the row that the first click of it pressed.
  const QRect rect = list->visualItemRect(list->item(row));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
}
}  // namespace

// Drives the dialog with real mouse and key events and checks two things side by side: its lists
// and the global Sequence_ variables, which Add and Delete change at once, before OK. A test
// presets those globals, opens the dialog, acts on it and reads them back. Because they outlive
// the dialog, init() resets them before each run, and presets must be in place before
// openDialog(). The main window is shared by all tests.
class TestSequentialDialog : public QObject {
  Q_OBJECT

  TNami_Main_Form *main_ = nullptr;
  // Holds both series folders and also serves as the valid bitmap folder in init(). It is removed
  // from disk together with the test object.
  QTemporaryDir dir_;
  // A and B get files with the same names, so only the path can tell from which folder an entry
  // was taken.
  QString folderA_;
  QString folderB_;

  // A dialog shown (not modally) on folder A.
  std::unique_ptr<TSequential_Dialog> openDialog() {
    // The current folder belongs to the whole process and okRefusesABadBitmapFolder leaves it
    // changed, so it is set again for each dialog.
    QDir::setCurrent(folderA_);
    auto dialog = std::make_unique<TSequential_Dialog>(main_);
    dialog->show();
    // Clicks at row positions need a window that is really on screen. If it is not exposed within
    // Qt's default wait, the caller gets null and the dialog is destroyed here.
    if (!QTest::qWaitForWindowExposed(dialog.get())) return nullptr;
    return dialog;
  }

 private slots:
  void initTestCase() {
    main_ = ShowMainWindow(QSize(1100, 800));
    QVERIFY(main_);
    folderA_ = dir_.filePath(QStringLiteral("A"));
    folderB_ = dir_.filePath(QStringLiteral("B"));
    QVERIFY(QDir().mkpath(folderA_));
    QVERIFY(QDir().mkpath(folderB_));
    // Each folder ends up with 9 files: 2 grids, 3 vector files, 3 scalar files and a text file.
    // The tests below expect these counts for the file list, so adding a file here means changing
    // them too.
    for (const QString &folder : {folderA_, folderB_}) {
      writeGrid(folder + QStringLiteral("/CASE.GRD"));
      writeGrid(folder + QStringLiteral("/OTHER.GRD"));
      for (int k = 1; k <= 3; ++k) {
        writeVectors(folder + QStringLiteral("/FLOW%1.V").arg(k), 0.3 * k);
        writeScalars(folder + QStringLiteral("/PRES%1.P").arg(k), 0.2 * k);
      }
      writeText(folder + QStringLiteral("/NOTES.TXT"), "notes\n");
    }
  }
  void cleanupTestCase() {
    resetAll();
    delete main_;
  }
  // Qt Test calls this before each data row as well as before each plain test, so a row never sees
  // the series left by the row before it.
  void init() {
    resetAll();
    Path_Sequential_Save = dir_.path();
    Path_Sequential_Load = folderA_;
  }

  void showsTheChoiceAndItsStartState() {
    Sequence_Grid_Number = 1;
    Sequence_File_Name[0] = folderA_ + QStringLiteral("/CASE.GRD");
    Sequence_File_Number = 2;
    // One entry is a bare name and the other has a folder. Both must appear in the list as the
    // name alone.
    Sequence_File_Name[1] = QStringLiteral("FLOW2.V");
    Sequence_File_Name[2] = folderB_ + QStringLiteral("/FLOW1.V");
    Sequence_Kind = QStringLiteral("Vector");
    auto dialog = openDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("連番ファイルの選択"));
    QCOMPARE(dialog->FilterComboBox1->currentIndex(), 3);
    QCOMPARE(dialog->Mask(), QStringLiteral("*.*"));
    QCOMPARE(dialog->Kind(), SequenceFileKind::Other);
    QCOMPARE(dialog->BMPSaveDirEdit->text(), dir_.path());
    QCOMPARE(dialog->Directory(), folderA_);
    QCOMPARE(rowsOf(dialog->FileListBox1).size(), 9);
    QCOMPARE(rowsOf(dialog->GridListBox), QStringList{QStringLiteral("CASE.GRD")});
    QCOMPARE(rowsOf(dialog->GridKindList), QStringList{QStringLiteral("グリッド")});
    QCOMPARE(dialog->GridListBox->height(), 24);
    QCOMPARE(rowsOf(dialog->ProjectFileList), (QStringList{"FLOW2.V", "FLOW1.V"}));
    QCOMPARE(rowsOf(dialog->FileKindList), (QStringList{"ベクトル", "ベクトル"}));
    // The dialog is closed before the globals are reset. Cancelling writes back the series found
    // at opening, so the other order would bring the old entries back into the second half of the
    // test.
    dialog->reject();

    // Without a grid the grid row says so; scalar series are labelled as such.
    resetAll();
    Sequence_File_Number = 1;
    Sequence_File_Name[1] = QStringLiteral("PRES1.P");
    Sequence_Kind = QStringLiteral("Scalar");
    dialog = openDialog();
    QCOMPARE(rowsOf(dialog->GridListBox), QStringList{QStringLiteral("(未登録)")});
    QCOMPARE(rowsOf(dialog->FileKindList), QStringList{QStringLiteral("スカラー")});
  }

  // The kinds are SequenceFileKind values as numbers: 0 grid, 1 vector, 2 scalar. shownFiles
  // follows from the files written in initTestCase: 2 for grids, 3 for vectors, 3 for scalars and
  // 9 for all.
  void filterAndFileClickChooseTheKind_data() {
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("kindAfterFilter");
    QTest::addColumn<int>("kindAfterClick");
    QTest::addColumn<int>("shownFiles");
    QTest::newRow("grid filter, vector file") << 0 << "FLOW1.V" << 0 << 1 << 2;
    QTest::newRow("vector filter, grid file") << 1 << "CASE.GRD" << 1 << 0 << 3;
    QTest::newRow("scalar filter, scalar file") << 2 << "PRES2.P" << 2 << 2 << 3;
    QTest::newRow("all files, other extension keeps the kind") << 3 << "NOTES.TXT" << 2 << 2 << 9;
  }
  void filterAndFileClickChooseTheKind() {
    QFETCH(int, filter);
    QFETCH(QString, file);
    QFETCH(int, kindAfterFilter);
    QFETCH(int, kindAfterClick);
    QFETCH(int, shownFiles);
    auto dialog = openDialog();
    QVERIFY(dialog);
    dialog->FilterComboBox1->setCurrentIndex(filter);
    // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex, so
    // the signal is sent by hand.
    emit dialog->FilterComboBox1->activated(filter);
    QCOMPARE(static_cast<int>(dialog->Kind()), kindAfterFilter);
    QCOMPARE(dialog->FileListBox1->count(), shownFiles);
    // The grid filter has no vector file to click: show all files first.
    if (dialog->FileListBox1->findItems(file, Qt::MatchExactly).isEmpty()) {
      dialog->FilterComboBox1->setCurrentIndex(3);
      emit dialog->FilterComboBox1->activated(3);
      // Puts back the kind that the first filter chose, so that the click alone must change it. In
      // the first row the kind is set to 0 again under the full list, and the click on FLOW1.V has
      // to turn it into 1.
      dialog->setKind(static_cast<SequenceFileKind>(kindAfterFilter));
    }
    const QList<QListWidgetItem *> found = dialog->FileListBox1->findItems(file, Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    clickRow(dialog->FileListBox1, dialog->FileListBox1->row(found.first()));
    QCOMPARE(static_cast<int>(dialog->Kind()), kindAfterClick);
  }

  // A drive that is not ready is refused and the folder list stays where it was.
  void driveNotReady() {
    auto dialog = openDialog();
    QVERIFY(dialog);
    // The second argument is the item's data: a path that was never created, which plays the drive
    // without a volume.
    dialog->DriveComboBox1->addItem(QStringLiteral("X:"),
                                    dir_.filePath(QStringLiteral("no-such-volume")));
    const int index = dialog->DriveComboBox1->count() - 1;
    dialog->DriveComboBox1->setCurrentIndex(index);
    // The recorder has to exist before the action whose messages it is to catch.
    MessageRecorder messages;
    emit dialog->DriveComboBox1->activated(index);
    QCOMPARE(messages.texts(), QStringList{"ドライブの準備ができていません"});
    QCOMPARE(messages.messages().front().icon, MessageIcon::Error);
    QCOMPARE(dialog->Directory(), folderA_);
    // The combo box must not stay on the refused drive, or it would disagree with the folder list.
    QVERIFY(dialog->DriveComboBox1->currentIndex() != index);
  }

  // Each row gives the state before (grid, kind, number of files), then the chosen kind and
  // selected files, then the expected message and the state after. An empty message means the
  // files are accepted. In a refused row the state after equals the state before.
  void addRules_data() {
    QTest::addColumn<int>("presetGrid");
    QTest::addColumn<QString>("presetKind");
    QTest::addColumn<int>("presetCount");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("grid");
    QTest::addColumn<QString>("kindAfter");
    QTest::addColumn<int>("countAfter");
    const QString none;
    QTest::newRow("grid") << 0 << "Nothing" << 0 << 0 << QStringList{"CASE.GRD"} << none << 1
                          << "Nothing" << 0;
    QTest::newRow("second grid") << 1 << "Nothing" << 0 << 0 << QStringList{"OTHER.GRD"}
                                 << "これ以上追加できません" << 1 << "Nothing" << 0;
    QTest::newRow("two grids at once")
        << 0 << "Nothing" << 0 << 0 << QStringList{"CASE.GRD", "OTHER.GRD"}
        << "グリッドは1つしか選択できません" << 0 << "Nothing" << 0;
    QTest::newRow("vectors") << 0 << "Nothing" << 0 << 1 << QStringList{"FLOW1.V", "FLOW3.V"}
                             << none << 0 << "Vector" << 2;
    QTest::newRow("scalars after vectors")
        << 0 << "Vector" << 2 << 2 << QStringList{"PRES1.P"}
        << "ベクトルまたはスカラー1種類しか選択できません" << 0 << "Vector" << 2;
    QTest::newRow("vectors after scalars")
        << 0 << "Scalar" << 1 << 1 << QStringList{"FLOW1.V"}
        << "ベクトルまたはスカラー1種類しか選択できません" << 0 << "Scalar" << 1;
    // 1999 + 2 would make 2001, one above the limit. The selection is refused as a whole: FLOW1.V
    // is not added either, although it would still fit, and the count stays at 1999.
    QTest::newRow("two beyond 1999 refused whole")
        << 0 << "Vector" << 1999 << 1 << QStringList{"FLOW1.V", "FLOW2.V"}
        << "これ以上追加できません" << 0 << "Vector" << 1999;
    // 1999 + 1 = 2000 is still allowed, so the limit itself is a valid count.
    QTest::newRow("one more reaches 2000")
        << 0 << "Vector" << 1999 << 1 << QStringList{"FLOW1.V"} << none << 0 << "Vector" << 2000;
    QTest::newRow("none beyond 2000") << 0 << "Scalar" << 2000 << 2 << QStringList{"PRES1.P"}
                                      << "これ以上追加できません" << 0 << "Scalar" << 2000;
    QTest::newRow("other kind") << 0 << "Nothing" << 0 << 3 << QStringList{"NOTES.TXT"}
                                << "「その他」以外の種類を選択してから「追加」ボタンを押して下さい"
                                << 0 << "Nothing" << 0;
  }
  void addRules() {
    QFETCH(int, presetGrid);
    QFETCH(QString, presetKind);
    QFETCH(int, presetCount);
    QFETCH(int, kind);
    QFETCH(QStringList, selected);
    QFETCH(QString, message);
    QFETCH(int, grid);
    QFETCH(QString, kindAfter);
    QFETCH(int, countAfter);
    if (presetGrid) {
      Sequence_Grid_Number = 1;
      Sequence_File_Name[0] = folderA_ + QStringLiteral("/CASE.GRD");
    }
    Sequence_Kind = presetKind;
    Sequence_File_Number = presetCount;
    // Fills slots 1 to presetCount with names that exist in no folder. Adding must work from the
    // count and the kind, without looking for the earlier files on disk.
    for (int k = 1; k <= presetCount; ++k)
      Sequence_File_Name[size_t(k)] = QStringLiteral("S%1.DAT").arg(k);
    auto dialog = openDialog();
    QVERIFY(dialog);
    dialog->setKind(static_cast<SequenceFileKind>(kind));
    selectFiles(*dialog, selected);
    MessageRecorder messages;
    QTest::mouseClick(dialog->AddButton, Qt::LeftButton);
    // Comparing the whole list also proves that a refusal is reported exactly once and that an
    // accepted add is silent.
    QCOMPARE(messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    if (!message.isEmpty()) QCOMPARE(messages.messages().front().icon, MessageIcon::Error);
    QCOMPARE(Sequence_Grid_Number, grid);
    QCOMPARE(Sequence_Kind, kindAfter);
    QCOMPARE(Sequence_File_Number, countAfter);
    // The name list and the kind list must keep one row for each series entry, as a row number in
    // one stands for the same file in the other.
    QCOMPARE(dialog->ProjectFileList->count(), countAfter);
    QCOMPARE(dialog->FileKindList->count(), countAfter);
    // Nothing is left beyond the last entry in use.
    if (countAfter < kSequenceFileLimit)
      QVERIFY(Sequence_File_Name[size_t(countAfter + 1)].isEmpty());
    // Applies when this run added the grid itself. The grid is stored with its full path at once,
    // while the list shows just the name.
    if (grid == 1 && !presetGrid) {
      QCOMPARE(Sequence_File_Name[0], folderA_ + QStringLiteral("/CASE.GRD"));
      QCOMPARE(rowsOf(dialog->GridListBox), QStringList{QStringLiteral("CASE.GRD")});
    }
    // Series files, unlike the grid, are stored as bare names at this point; the folder is put in
    // front when OK is pressed. In the "vectors" row slot 2 holds "FLOW3.V".
    if (message.isEmpty() && countAfter > presetCount) {
      QCOMPARE(Sequence_File_Name[size_t(countAfter)], selected.last());
      QCOMPARE(Path_Sequential_Load, folderA_);
    }
  }

  // Files added in steps follow each other in the order of adding, each step in list order;
  // Enter and a double click in the file list add as the button does.
  void conversionOrderIsTheOrderOfAdding() {
    // Expected course: FLOW3.V is added first. Then FLOW2.V and FLOW1.V are selected in that order
    // but enter as FLOW1.V, FLOW2.V, as the list shows them. The double click adds FLOW2.V once
    // more, since the same file may occur twice in a series. That makes four entries.
    auto dialog = openDialog();
    QVERIFY(dialog);
    dialog->setKind(SequenceFileKind::Vector);
    selectFiles(*dialog, {"FLOW3.V"});
    QTest::keyClick(dialog->FileListBox1, Qt::Key_Return);
    selectFiles(*dialog, {"FLOW2.V", "FLOW1.V"});
    QTest::keyClick(dialog->FileListBox1, Qt::Key_Enter);
    const int row = dialog->FileListBox1->row(
        dialog->FileListBox1->findItems("FLOW2.V", Qt::MatchExactly).first());
    // Drops any selection still standing from the Enter step, so that the double click alone
    // decides what is added.
    dialog->FileListBox1->clearSelection();
    doubleClickRow(dialog->FileListBox1, row);
    QCOMPARE(seriesNames(), (QStringList{"FLOW3.V", "FLOW1.V", "FLOW2.V", "FLOW2.V"}));
    QCOMPARE(rowsOf(dialog->ProjectFileList), seriesNames());
  }

  void removingEntries() {
    Sequence_Kind = QStringLiteral("Vector");
    Sequence_File_Number = 4;
    for (int k = 1; k <= 4; ++k) Sequence_File_Name[size_t(k)] = QStringLiteral("FLOW%1.V").arg(k);
    auto dialog = openDialog();
    QVERIFY(dialog);

    // The button acts only on a selected row.
    QTest::mouseClick(dialog->DeleteButton, Qt::LeftButton);
    QCOMPARE(Sequence_File_Number, 4);

    // The first row goes like any other; a click in the kind list selects the same row.
    clickRow(dialog->FileKindList, 0);
    QCOMPARE(dialog->ProjectFileList->selectedItems().size(), 1);
    QCOMPARE(dialog->ProjectFileList->row(dialog->ProjectFileList->selectedItems().first()), 0);
    QTest::mouseClick(dialog->DeleteButton, Qt::LeftButton);
    // The later files move down by one slot and slot 4, now unused, is emptied.
    QCOMPARE(seriesNames(), (QStringList{"FLOW2.V", "FLOW3.V", "FLOW4.V"}));
    QVERIFY(Sequence_File_Name[4].isEmpty());

    // Two selected rows go at once, by Enter in the list.
    clickRow(dialog->ProjectFileList, 0);
    clickRow(dialog->ProjectFileList, 2, Qt::ControlModifier);
    // The selection is mirrored in this direction too, and for several rows.
    QCOMPARE(dialog->FileKindList->selectedItems().size(), 2);
    QTest::keyClick(dialog->ProjectFileList, Qt::Key_Return);
    QCOMPARE(seriesNames(), QStringList{"FLOW3.V"});
    QCOMPARE(rowsOf(dialog->FileKindList), QStringList{"ベクトル"});
    // The kind stays fixed as long as one file is left; it opens again only with an empty series.
    QCOMPARE(Sequence_Kind, QStringLiteral("Vector"));

    // The last one by a double click: the kind is open again and scalars may follow.
    doubleClickRow(dialog->ProjectFileList, 0);
    QCOMPARE(Sequence_File_Number, 0);
    QCOMPARE(Sequence_Kind, QStringLiteral("Nothing"));
    dialog->setKind(SequenceFileKind::Scalar);
    selectFiles(*dialog, {"PRES1.P"});
    MessageRecorder messages;
    QTest::mouseClick(dialog->AddButton, Qt::LeftButton);
    QVERIFY(messages.empty());
    QCOMPARE(Sequence_Kind, QStringLiteral("Scalar"));
    QCOMPARE(rowsOf(dialog->FileKindList), QStringList{"スカラー"});
  }

  void removingTheGrid() {
    auto dialog = openDialog();
    QVERIFY(dialog);
    // Nothing happens on "(未登録)".
    doubleClickRow(dialog->GridListBox, 0);
    QCOMPARE(rowsOf(dialog->GridListBox), QStringList{"(未登録)"});
    QCOMPARE(Sequence_Grid_Number, 0);

    dialog->setKind(SequenceFileKind::Grid);
    selectFiles(*dialog, {"CASE.GRD"});
    QTest::mouseClick(dialog->AddButton, Qt::LeftButton);
    QCOMPARE(rowsOf(dialog->GridListBox), QStringList{"CASE.GRD"});
    // The grid can be removed from the kind list as well as from the name list. The label "グリッド"
    // stays, since it names the row and not a file.
    doubleClickRow(dialog->GridKindList, 0);
    QCOMPARE(Sequence_Grid_Number, 0);
    QVERIFY(Sequence_File_Name[0].isEmpty());
    QCOMPARE(rowsOf(dialog->GridListBox), QStringList{"(未登録)"});
    QCOMPARE(rowsOf(dialog->GridKindList), QStringList{"グリッド"});

    selectFiles(*dialog, {"OTHER.GRD"});
    QTest::mouseClick(dialog->AddButton, Qt::LeftButton);
    // Enter acts on the selected row, so the row is clicked first.
    clickRow(dialog->GridListBox, 0);
    QTest::keyClick(dialog->GridListBox, Qt::Key_Return);
    QCOMPARE(Sequence_Grid_Number, 0);
  }

  // Cancel (button, Esc) leaves the grid, the series and their kind as they were shown.
  void cancelRestores_data() {
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("button") << false;
    QTest::newRow("escape") << true;
  }
  void cancelRestores() {
    QFETCH(bool, byEscape);
    Sequence_Grid_Number = 1;
    Sequence_File_Name[0] = folderA_ + QStringLiteral("/CASE.GRD");
    Sequence_Kind = QStringLiteral("Vector");
    Sequence_File_Number = 2;
    Sequence_File_Name[1] = QStringLiteral("FLOW1.V");
    Sequence_File_Name[2] = QStringLiteral("FLOW2.V");
    auto dialog = openDialog();
    QVERIFY(dialog);
    // Changes everything that Cancel must bring back. Both vector files are deleted, which opens
    // the kind, three scalar files take their place and the grid is removed. Three new files
    // against two old ones leave an extra entry in slot 3 for the restore to clear.
    clickRow(dialog->ProjectFileList, 0);
    clickRow(dialog->ProjectFileList, 1, Qt::ControlModifier);
    QTest::mouseClick(dialog->DeleteButton, Qt::LeftButton);
    QCOMPARE(Sequence_Kind, QStringLiteral("Nothing"));
    dialog->setKind(SequenceFileKind::Scalar);
    selectFiles(*dialog, {"PRES1.P", "PRES2.P", "PRES3.P"});
    QTest::mouseClick(dialog->AddButton, Qt::LeftButton);
    doubleClickRow(dialog->GridListBox, 0);
    QCOMPARE(Sequence_File_Number, 3);

    if (byEscape)
      QTest::keyClick(dialog.get(), Qt::Key_Escape);
    else
      QTest::mouseClick(dialog->CancelButton, Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(Sequence_Grid_Number, 1);
    QCOMPARE(Sequence_File_Name[0], folderA_ + QStringLiteral("/CASE.GRD"));
    QCOMPARE(seriesNames(), (QStringList{"FLOW1.V", "FLOW2.V"}));
    // This slot held PRES3.P. Restoring just the two old names and the count would leave it
    // behind, unseen by seriesNames().
    QVERIFY(Sequence_File_Name[3].isEmpty());
    QCOMPARE(Sequence_Kind, QStringLiteral("Vector"));

    // A new dialog builds its lists from the globals, so this shows that the restored state is
    // complete enough to be displayed again.
    auto again = openDialog();
    QCOMPARE(rowsOf(again->ProjectFileList), (QStringList{"FLOW1.V", "FLOW2.V"}));
    QCOMPARE(rowsOf(again->FileKindList), (QStringList{"ベクトル", "ベクトル"}));
    QCOMPARE(rowsOf(again->GridListBox), QStringList{"CASE.GRD"});
  }

  // The kind goes back with the list it describes: files of one kind added and then
  // cancelled leave no kind behind to refuse the other kind at the next opening.
  void cancelLeavesNoKindWithoutFiles() {
    auto dialog = openDialog();
    QVERIFY(dialog);
    dialog->setKind(SequenceFileKind::Vector);
    selectFiles(*dialog, {"FLOW1.V", "FLOW2.V"});
    QTest::mouseClick(dialog->AddButton, Qt::LeftButton);
    QCOMPARE(Sequence_Kind, QStringLiteral("Vector"));
    QTest::mouseClick(dialog->CancelButton, Qt::LeftButton);
    QCOMPARE(Sequence_File_Number, 0);
    QCOMPARE(Sequence_Kind, QStringLiteral("Nothing"));

    auto again = openDialog();
    QVERIFY(again);
    again->setKind(SequenceFileKind::Scalar);
    selectFiles(*again, {"PRES1.P"});
    MessageRecorder messages;
    QTest::mouseClick(again->AddButton, Qt::LeftButton);
    QVERIFY2(messages.empty(), qPrintable(messages.texts().join('|')));
    QCOMPARE(rowsOf(again->FileKindList), QStringList{"スカラー"});
  }

  // Neither a grid nor a series is set here, yet a single message is expected: the missing grid is
  // reported and OK goes no further.
  void okNeedsAGrid() {
    auto dialog = openDialog();
    QVERIFY(dialog);
    MessageRecorder messages;
    QTest::mouseClick(dialog->OkButton, Qt::LeftButton);
    QCOMPARE(messages.texts(), QStringList{"グリッドファイルをプロジェクトに追加してください"});
    QVERIFY(dialog->isVisible());
    QVERIFY(!sequential_mode);
  }

  void okRefusesABadBitmapFolder() {
    Sequence_Grid_Number = 1;
    Sequence_File_Name[0] = folderA_ + QStringLiteral("/CASE.GRD");
    auto dialog = openDialog();
    QVERIFY(dialog);
    dialog->BMPSaveDirEdit->setText(dir_.filePath(QStringLiteral("missing")));
    MessageRecorder messages;
    QTest::mouseClick(dialog->OkButton, Qt::LeftButton);
    QCOMPARE(messages.texts(), QStringList{"連番画像ファイル保存先が正しくありません"});
    QVERIFY(dialog->isVisible());
    // The refused text is replaced by the last valid folder, which also remains the stored one.
    QCOMPARE(dialog->BMPSaveDirEdit->text(), dir_.path());
    QCOMPARE(Path_Sequential_Save, dir_.path());
    // The process moves from folder A, set in openDialog(), to the valid bitmap folder. The
    // canonical path is compared because a temporary folder may be reached through a symbolic
    // link, which currentPath() can return resolved.
    QCOMPARE(QDir::currentPath(), QDir(dir_.path()).canonicalPath());
    QVERIFY(!sequential_mode);
  }

  // OK takes every series file from the folder shown at that moment, stores the folders and
  // enters sequential conversion mode with the first file of the series.
  void okCompletesThePathsAndSetsUp() {
    auto dialog = openDialog();
    QVERIFY(dialog);
    dialog->setKind(SequenceFileKind::Grid);
    selectFiles(*dialog, {"CASE.GRD"});
    QTest::mouseClick(dialog->AddButton, Qt::LeftButton);
    dialog->setKind(SequenceFileKind::Vector);
    selectFiles(*dialog, {"FLOW1.V", "FLOW2.V"});
    QTest::mouseClick(dialog->AddButton, Qt::LeftButton);
    // The files were picked in folder A, but the folder is changed before OK. As B has files of
    // the same names, the check on the full paths shows which folder was used.
    dialog->setDirectory(folderB_);
    QCOMPARE(dialog->Directory(), folderB_);
    const QString saveFolder = dir_.filePath(QStringLiteral("B"));
    dialog->BMPSaveDirEdit->setText(saveFolder);
    MessageRecorder messages;
    QTest::mouseClick(dialog->OkButton, Qt::LeftButton);
    QVERIFY(messages.empty());
    QVERIFY(!dialog->isVisible());
    QCOMPARE(seriesNames(), (QStringList{folderB_ + "/FLOW1.V", folderB_ + "/FLOW2.V"}));
    // The grid keeps folder A, because its full path was fixed when it was added; changing the
    // folder later affects only the series.
    QCOMPARE(Sequence_File_Name[0], folderA_ + QStringLiteral("/CASE.GRD"));
    QCOMPARE(Path_Sequential_Load, folderB_);
    QCOMPARE(Path_Sequential_Save, saveFolder);
    QVERIFY(sequential_mode);
    QVERIFY(video_mode);
    // Set-up opens one plot window, for the first file, however long the series is.
    QCOMPARE(PlotWindows().size(), 1);
    QCOMPARE(ActivePlotWindow()->caption(), folderB_ + QStringLiteral("/FLOW1.V"));
  }
};

// Supplies main() with the application object that widgets need. As the Q_OBJECT class is declared
// in a .cpp file, its generated moc code has to be included after it.
QTEST_MAIN(TestSequentialDialog)
#include "test_sequential_dialog.moc"
