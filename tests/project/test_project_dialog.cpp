// The project file dialog driven through its controls: browsing, kinds, adding and deleting
// in the grid / vector / scalar order, every refusal, Cancel and OK.
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include "data/tables.h"
#include "platform/helpwindow.h"
#include "platform/messages.h"
#include "platform/settings.h"
#include "project/project.h"
#include "project/project_dialog.h"

namespace {
// The expected message texts are compared in full with what the dialog shows, so any change of
// wording in the dialog must be repeated here. The same text answers a second grid, an eleventh
// vector and an eleventh scalar.
const QString kFull = QStringLiteral("これ以上追加できません");
const QString kChooseKind =
    QStringLiteral("「その他」以外の種類を選択してから「追加」ボタンを押して下さい");
const QString kNeedGrid = QStringLiteral("グリッドファイルをプロジェクトに追加してください");
const QString kNotReady = QStringLiteral("ドライブの準備ができていません");

// A project of g grid, v vector and s scalar files named G.GRD, V1.V..., S1.P... in `folder`.
void setProject(const QString &folder, int g, int v, int s) {
  // The reset comes first because it would wipe the values set below. The counts are set directly,
  // without the dialog's checks, so a test can start from a full project such as ten vectors.
  ResetProject();
  ProjectFileName = folder + QStringLiteral("/CASE.NMI");
  grid_count = g;
  Grid_File_Name = g ? folder + QStringLiteral("/G.GRD") : QString();
  Vector_File_Number = v;
  Scalar_File_Number = s;
  // The name tables are used from slot 1, and every slot past the count is emptied, so names from
  // an earlier test cannot show up in checks of the whole table. With v = 2, slots 1 and 2 hold
  // V1.V and V2.V and the others are empty.
  for (int k = 1; k <= kProjectFileCount; ++k) {
    Vector_File_Name[k] = k <= v ? folder + QStringLiteral("/V%1.V").arg(k) : QString();
    Scalar_File_Name[k] = k <= s ? folder + QStringLiteral("/S%1.P").arg(k) : QString();
  }
}

QStringList itemsOf(const QListWidget *list) {
  QStringList items;
  for (int row = 0; row < list->count(); ++row) items << list->item(row)->text();
  return items;
}

// The full paths within the counts, in the order of the dialog's list: grid, vectors, scalars.
// Entry k here therefore belongs to row k of ProjectFileList. Names left in slots beyond a count
// are not seen.
QStringList namesInUse() {
  QStringList names;
  if (grid_count) names << Grid_File_Name;
  for (int k = 1; k <= Vector_File_Number; ++k) names << Vector_File_Name[k];
  for (int k = 1; k <= Scalar_File_Number; ++k) names << Scalar_File_Name[k];
  return names;
}

// Selects by program, without a mouse click. This still sets the kind for files such as G.GRD or
// S1.P, so a test that wants a particular kind calls setKind after it. A failed QVERIFY2 leaves
// only this helper; the calling test runs on, already marked as failed.
void selectFile(TProject_Dialog &dialog, const QString &name) {
  const auto found = dialog.FileListBox1->findItems(name, Qt::MatchExactly);
  QVERIFY2(found.size() == 1, qPrintable(name));
  dialog.FileListBox1->setCurrentItem(found.front());
}

// A double click as the window system delivers it: a click, then the second press.
void doubleClick(QListWidget *list, QListWidgetItem *item) {
  // visualItemRect is in viewport coordinates, so the events go to the viewport and not to the
  // list widget itself. The point is worked out before the first click, while the item is sure to
  // exist: the double click may remove it from the list.
  const QPoint at = list->visualItemRect(item).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

// The file is flushed and closed when `file` goes out of scope, so its content is on disk when the
// function returns.
void writeFile(const QString &path, const QByteArray &text) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(text);
}
}  // namespace

// Each test puts a project into the global tables with setProject, opens a dialog on it, works the
// dialog's own widgets and then compares both the lists on screen and the global tables. The files
// in the temporary folder are made once and shared by all tests, while init resets the project
// before each test and data row. A MessageRecorder, created just before the step under test,
// collects the message boxes so that they can be checked.
class TestProjectDialog : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;
  // The folder with symbolic links resolved. Expected paths are built from it by plain string
  // joining, so it must be spelt exactly as the dialog reports it.
  QString folder_;

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    folder_ = QDir(dir_.path()).canonicalPath();
    // A 2 x 3 grid: header, then x y per node, i outer and j inner.
    writeFile(folder_ + "/G.GRD", "0 1 0 2\n0 0\n0 1\n0 2\n1 0\n1 1\n1 2.5\n");
    // OK is accepted in these tests only with G.GRD as the grid, so that file alone needs a
    // readable grid. The names mix upper and lower case to show that masks and sorting ignore
    // case.
    for (const char *name :
         {"V1.V", "V2.V", "S1.P", "K1.K", "mesh.grd", "E1.E", "notes.txt", "RUN.DAT", "a.d"})
      writeFile(folder_ + '/' + name, "0 0 0 0\n0\n");
    QVERIFY(QDir(folder_).mkdir("sub"));
    // A folder whose only file appears nowhere else, so a listing of just INNER.V proves that the
    // dialog has moved there.
    writeFile(folder_ + "/sub/INNER.V", "0 0 0 0\n0 0\n");
  }

  // Runs before every test and every data row. It undoes changes to the current folder, the tables
  // and the modified flag, so a test may assume an empty project in folder_ and can tell whether
  // OK has set project_modified.
  void init() {
    QVERIFY(QDir::setCurrent(folder_));
    setProject(folder_, 0, 0, 0);
    project_modified = false;
  }

  void shownWithTheProjectList() {
    setProject(folder_, 1, 2, 1);
    ProjectFileName = folder_ + QStringLiteral("/(無題).NMI");
    TProject_Dialog dialog;
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QString("ファイルの追加と削除 - プロジェクト[(無題).NMI]"));
    QCOMPARE(dialog.Directory(), folder_);
    // The filter index and the kind use the same numbers: 0 grid, 1 vector, 2 scalar, 3 other. The
    // dialog opens on the last, which shows all files but cannot be used for adding.
    QCOMPARE(dialog.FilterComboBox1->currentIndex(), 3);
    QCOMPARE(dialog.Mask(), QString("*.*"));
    QCOMPARE(dialog.Kind(), ProjectFileKind::Other);
    // Sorted without regard to case (a.d before E1.E, mesh.grd before RUN.DAT), and without the
    // folder "sub". The list must match exactly, so a file added to the shared folder before this
    // test would break it.
    QCOMPARE(itemsOf(dialog.FileListBox1),
             (QStringList{"a.d", "E1.E", "G.GRD", "K1.K", "mesh.grd", "notes.txt", "RUN.DAT",
                          "S1.P", "V1.V", "V2.V"}));
    QCOMPARE(itemsOf(dialog.ProjectFileList), (QStringList{"G.GRD", "V1.V", "V2.V", "S1.P"}));
    QCOMPARE(itemsOf(dialog.FileKindList),
             (QStringList{"グリッド", "ベクトル", "ベクトル", "スカラー"}));
    QCOMPARE(dialog.FilterComboBox1->count(), 4);
    QCOMPARE(dialog.FilterComboBox1->itemText(2),
             QString("スカラーファイル(*.DAT;*.D;*.P;*.K;*.E)"));
  }

  // *.DAT and *.D belong to all three masks, so a.d and RUN.DAT are expected in each row. mesh.grd
  // and a.d also show that the masks match lower case names.
  void filterSetsMaskAndKind_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<int>("kind");
    QTest::newRow("grid") << 0 << "*.DAT;*.D;*.GRD"
                          << QStringList{"a.d", "G.GRD", "mesh.grd", "RUN.DAT"} << 0;
    QTest::newRow("vector") << 1 << "*.DAT;*.D;*.V" << QStringList{"a.d", "RUN.DAT", "V1.V", "V2.V"}
                            << 1;
    QTest::newRow("scalar") << 2 << "*.DAT;*.D;*.P;*.K;*.E"
                            << QStringList{"a.d", "E1.E", "K1.K", "RUN.DAT", "S1.P"} << 2;
  }
  void filterSetsMaskAndKind() {
    QFETCH(int, index);
    QFETCH(QString, mask);
    QFETCH(QStringList, files);
    QFETCH(int, kind);
    TProject_Dialog dialog;
    dialog.show();
    {
      // The list is put on a neighbouring entry with its signals blocked, so that only the key
      // press can change the mask and the kind. Index 2 starts at 1 and goes down; index 0 has no
      // entry above it, so it starts at 1 and goes up.
      const QSignalBlocker block(dialog.FilterComboBox1);
      dialog.FilterComboBox1->setCurrentIndex(index == 0 ? 1 : index - 1);
    }
    // The user moves the filter list on by one with the keyboard.
    QTest::keyClick(dialog.FilterComboBox1, index == 0 ? Qt::Key_Up : Qt::Key_Down);
    QCOMPARE(dialog.FilterComboBox1->currentIndex(), index);
    QCOMPARE(dialog.Mask(), mask);
    QCOMPARE(itemsOf(dialog.FileListBox1), files);
    QCOMPARE(int(dialog.Kind()), kind);
  }

  // Only .GRD, .V and .P change the kind. .K and .E leave it alone although the scalar filter
  // lists them, and so does .DAT, which all three filters list. Each of these rows starts from a
  // kind that would show a wrong change.
  void fileClickSetsKind_data() {
    QTest::addColumn<int>("before");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("after");
    QTest::newRow("GRD") << 3 << "G.GRD" << 0;
    QTest::newRow("grd in lower case") << 1 << "mesh.grd" << 0;
    QTest::newRow("V") << 0 << "V1.V" << 1;
    QTest::newRow("P") << 3 << "S1.P" << 2;
    QTest::newRow("K keeps the kind") << 1 << "K1.K" << 1;
    QTest::newRow("E keeps the kind") << 3 << "E1.E" << 3;
    QTest::newRow("DAT keeps the kind") << 2 << "RUN.DAT" << 2;
  }
  void fileClickSetsKind() {
    QFETCH(int, before);
    QFETCH(QString, file);
    QFETCH(int, after);
    TProject_Dialog dialog;
    dialog.show();
    dialog.setKind(ProjectFileKind(before));
    const auto item = dialog.FileListBox1->findItems(file, Qt::MatchExactly).front();
    QTest::mouseClick(dialog.FileListBox1->viewport(), Qt::LeftButton, {},
                      dialog.FileListBox1->visualItemRect(item).center());
    QCOMPARE(dialog.FileListBox1->currentItem(), item);
    QCOMPARE(int(dialog.Kind()), after);
  }

  // g, v and s are the numbers of files already in the project. The new file goes behind the last
  // one of its kind: with 1 grid, 2 vectors and 1 scalar, RUN.DAT added as a vector lands in row 3
  // and pushes S1.P to row 4.
  void addKeepsGridVectorScalarOrder_data() {
    QTest::addColumn<int>("g");
    QTest::addColumn<int>("v");
    QTest::addColumn<int>("s");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("kinds");
    QTest::newRow("vector between grid and scalars")
        << 1 << 0 << 2 << "V1.V" << 1 << QStringList{"G.GRD", "V1.V", "S1.P", "S2.P"}
        << QStringList{"グリッド", "ベクトル", "スカラー", "スカラー"};
    QTest::newRow("grid goes first")
        << 0 << 1 << 1 << "mesh.grd" << 0 << QStringList{"mesh.grd", "V1.V", "S1.P"}
        << QStringList{"グリッド", "ベクトル", "スカラー"};
    QTest::newRow("vector after the vectors")
        << 1 << 2 << 1 << "RUN.DAT" << 1 << QStringList{"G.GRD", "V1.V", "V2.V", "RUN.DAT", "S1.P"}
        << QStringList{"グリッド", "ベクトル", "ベクトル", "ベクトル", "スカラー"};
    QTest::newRow("scalar last") << 1 << 1 << 1 << "K1.K" << 2
                                 << QStringList{"G.GRD", "V1.V", "S1.P", "K1.K"}
                                 << QStringList{"グリッド", "ベクトル", "スカラー", "スカラー"};
    QTest::newRow("scalar without a grid")
        << 0 << 0 << 0 << "E1.E" << 2 << QStringList{"E1.E"} << QStringList{"スカラー"};
  }
  void addKeepsGridVectorScalarOrder() {
    QFETCH(int, g);
    QFETCH(int, v);
    QFETCH(int, s);
    QFETCH(QString, file);
    QFETCH(int, kind);
    QFETCH(QStringList, names);
    QFETCH(QStringList, kinds);
    setProject(folder_, g, v, s);
    TProject_Dialog dialog;
    dialog.show();
    MessageRecorder recorder;
    selectFile(dialog, file);
    // Must follow selectFile, since selecting a file can change the kind by itself.
    dialog.setKind(ProjectFileKind(kind));
    QTest::mouseClick(dialog.AddButton, Qt::LeftButton);
    QVERIFY(recorder.empty());
    QCOMPARE(itemsOf(dialog.ProjectFileList), names);
    QCOMPARE(itemsOf(dialog.FileKindList), kinds);
    // The project's names line up with the list, the new file in its place.
    const QStringList inUse = namesInUse();
    // Equal sizes are checked first because the loop below indexes both lists with the same k.
    QCOMPARE(inUse.size(), names.size());
    // The tables hold full paths and the list only file names. The leading '/' makes the whole
    // file name match, not just its ending.
    for (int k = 0; k < names.size(); ++k) QVERIFY(inUse[k].endsWith('/' + names[k]));
    QVERIFY(inUse.contains(folder_ + '/' + file));
  }

  // The limits are one grid, ten vectors and ten scalars, each counted by itself: the scalar row
  // is refused with only two vectors present. The kind "other" is refused even in an empty
  // project.
  void addRefused_data() {
    QTest::addColumn<int>("g");
    QTest::addColumn<int>("v");
    QTest::addColumn<int>("s");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("second grid") << 1 << 0 << 0 << 0 << kFull;
    QTest::newRow("eleventh vector") << 1 << 10 << 0 << 1 << kFull;
    QTest::newRow("eleventh scalar") << 1 << 2 << 10 << 2 << kFull;
    QTest::newRow("kind other") << 0 << 0 << 0 << 3 << kChooseKind;
  }
  void addRefused() {
    QFETCH(int, g);
    QFETCH(int, v);
    QFETCH(int, s);
    QFETCH(int, kind);
    QFETCH(QString, text);
    setProject(folder_, g, v, s);
    const QStringList before = namesInUse();
    TProject_Dialog dialog;
    dialog.show();
    const QStringList listed = itemsOf(dialog.ProjectFileList);
    MessageRecorder recorder;
    // Selecting a .DAT file keeps the kind, so the refusal depends only on the kind set next and
    // on the counts.
    selectFile(dialog, QStringLiteral("RUN.DAT"));
    dialog.setKind(ProjectFileKind(kind));
    QTest::mouseClick(dialog.AddButton, Qt::LeftButton);
    // Comparing the whole list of texts also proves that exactly one message appeared.
    QCOMPARE(recorder.texts(), QStringList{text});
    QCOMPARE(recorder.messages().front().icon, MessageIcon::Error);
    QCOMPARE(namesInUse(), before);
    QCOMPARE(itemsOf(dialog.ProjectFileList), listed);
  }

  void addByEnterAndDoubleClick() {
    setProject(folder_, 0, 0, 0);
    TProject_Dialog dialog;
    dialog.show();
    selectFile(dialog, QStringLiteral("G.GRD"));
    dialog.setKind(ProjectFileKind::Grid);
    QTest::keyClick(dialog.FileListBox1, Qt::Key_Return);
    QCOMPARE(Grid_File_Name, folder_ + "/G.GRD");
    selectFile(dialog, QStringLiteral("V2.V"));  // the click sets the kind to ベクトル
    const auto item = dialog.FileListBox1->currentItem();
    doubleClick(dialog.FileListBox1, item);
    QCOMPARE(Vector_File_Number, 1);
    QCOMPARE(Vector_File_Name[1], folder_ + "/V2.V");
    QCOMPARE(itemsOf(dialog.ProjectFileList), (QStringList{"G.GRD", "V2.V"}));
  }

  // The project has 1 grid, 3 vectors and 2 scalars, so row 0 is the grid, rows 1 to 3 are vectors
  // and rows 4 and 5 scalars. Deleting row 2 removes V2.V: V3.V moves from slot 3 to slot 2 and
  // slot 3 becomes empty, while the scalar table stays as it was.
  void deleteMovesLaterNamesDown_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("vectors");  // all ten slots, in use or not
    QTest::addColumn<QStringList>("scalars");
    QTest::addColumn<int>("grid");
    QTest::newRow("second of three vectors")
        << 2 << QStringList{"G.GRD", "V1.V", "V3.V", "S1.P", "S2.P"}
        << QStringList{"V1.V", "V3.V", "", "", "", "", "", "", "", ""}
        << QStringList{"S1.P", "S2.P", "", "", "", "", "", "", "", ""} << 1;
    QTest::newRow("the grid") << 0 << QStringList{"V1.V", "V2.V", "V3.V", "S1.P", "S2.P"}
                              << QStringList{"V1.V", "V2.V", "V3.V", "", "", "", "", "", "", ""}
                              << QStringList{"S1.P", "S2.P", "", "", "", "", "", "", "", ""} << 0;
    QTest::newRow("first scalar") << 4 << QStringList{"G.GRD", "V1.V", "V2.V", "V3.V", "S2.P"}
                                  << QStringList{"V1.V", "V2.V", "V3.V", "", "", "", "", "", "", ""}
                                  << QStringList{"S2.P", "", "", "", "", "", "", "", "", ""} << 1;
    QTest::newRow("last scalar") << 5 << QStringList{"G.GRD", "V1.V", "V2.V", "V3.V", "S1.P"}
                                 << QStringList{"V1.V", "V2.V", "V3.V", "", "", "", "", "", "", ""}
                                 << QStringList{"S1.P", "", "", "", "", "", "", "", "", ""} << 1;
  }
  void deleteMovesLaterNamesDown() {
    QFETCH(int, row);
    QFETCH(QStringList, names);
    QFETCH(QStringList, vectors);
    QFETCH(QStringList, scalars);
    QFETCH(int, grid);
    setProject(folder_, 1, 3, 2);
    TProject_Dialog dialog;
    dialog.show();
    dialog.ProjectFileList->setCurrentRow(row);
    QTest::mouseClick(dialog.DeleteButton, Qt::LeftButton);
    QCOMPARE(itemsOf(dialog.ProjectFileList), names);
    QCOMPARE(dialog.FileKindList->count(), names.size());
    QCOMPARE(grid_count, grid);
    QCOMPARE(Grid_File_Name.isEmpty(), grid == 0);
    for (int k = 1; k <= kProjectFileCount; ++k) {
      // The expected lists count from 0, the tables from 1. All ten slots are compared, so a name
      // left behind in a freed slot fails the test.
      const QString v = vectors[k - 1];
      const QString s = scalars[k - 1];
      QCOMPARE(Vector_File_Name[k], v.isEmpty() ? QString() : folder_ + '/' + v);
      QCOMPARE(Scalar_File_Name[k], s.isEmpty() ? QString() : folder_ + '/' + s);
    }
    // The count follows from the empty entries: eight empty strings of ten mean two vectors. The
    // empty strings in the data compare equal to QString().
    QCOMPARE(Vector_File_Number, 10 - int(vectors.count(QString())));
    QCOMPARE(Scalar_File_Number, 10 - int(scalars.count(QString())));
    // Nothing is left selected: a second Delete removes nothing.
    QTest::mouseClick(dialog.DeleteButton, Qt::LeftButton);
    QCOMPARE(itemsOf(dialog.ProjectFileList), names);
  }

  void deleteFromEitherListByKeyOrDoubleClick() {
    setProject(folder_, 1, 2, 1);
    TProject_Dialog dialog;
    dialog.show();
    // Selecting in one list selects the same line in the other.
    dialog.FileKindList->setCurrentRow(3);
    // The two lists show one table side by side, so their current rows must stay equal whichever
    // list is used. Delete acts on that common row.
    QCOMPARE(dialog.ProjectFileList->currentRow(), 3);
    dialog.ProjectFileList->setCurrentRow(1);
    QCOMPARE(dialog.FileKindList->currentRow(), 1);
    // Row 1 is V1.V. The key goes to the list of kinds, yet the file is removed from both lists.
    QTest::keyClick(dialog.FileKindList, Qt::Key_Return);
    QCOMPARE(itemsOf(dialog.ProjectFileList), (QStringList{"G.GRD", "V2.V", "S1.P"}));
    // After the first deletion S1.P has moved up from row 3 to row 2.
    dialog.ProjectFileList->setCurrentRow(2);
    doubleClick(dialog.ProjectFileList, dialog.ProjectFileList->item(2));
    QCOMPARE(itemsOf(dialog.ProjectFileList), (QStringList{"G.GRD", "V2.V"}));
    QCOMPARE(Scalar_File_Number, 0);
  }

  void cancelRestoresTheListExactly_data() {
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("Cancel button") << false;
    QTest::newRow("Esc") << true;
  }
  // The edits touch every part of the project: the grid is deleted, then V2.V, a scalar is added,
  // and mesh.grd takes the free grid place. Cancel must bring back the counts, all names and the
  // unmodified state.
  void cancelRestoresTheListExactly() {
    QFETCH(bool, byEscape);
    setProject(folder_, 1, 3, 2);
    // Slot 7 lies outside the count of 3, so the final comparison demands the whole table back,
    // not just the names in use.
    Vector_File_Name[7] = QStringLiteral("left over");  // a slot beyond the count
    const auto vectors = Vector_File_Name;
    const auto scalars = Scalar_File_Name;
    TProject_Dialog dialog;
    QSignalSpy restored(&dialog, &TProject_Dialog::fileListRestored);
    QSignalSpy confirmed(&dialog, &TProject_Dialog::projectConfirmed);
    dialog.show();
    dialog.ProjectFileList->setCurrentRow(0);
    QTest::mouseClick(dialog.DeleteButton, Qt::LeftButton);
    // With the grid gone the vectors start at row 0, so row 1 is now V2.V.
    dialog.ProjectFileList->setCurrentRow(1);
    QTest::mouseClick(dialog.DeleteButton, Qt::LeftButton);
    selectFile(dialog, QStringLiteral("S1.P"));
    QTest::mouseClick(dialog.AddButton, Qt::LeftButton);
    selectFile(dialog, QStringLiteral("mesh.grd"));
    QTest::mouseClick(dialog.AddButton, Qt::LeftButton);
    // Shows that the edits reached the global tables while the dialog was open. Without this, the
    // checks after Cancel would also pass if nothing had been edited.
    QVERIFY(Grid_File_Name.endsWith("mesh.grd"));
    if (byEscape) {
      QTest::keyClick(dialog.ProjectFileList, Qt::Key_Escape);
    } else {
      QTest::mouseClick(dialog.CancelButton, Qt::LeftButton);
    }
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(restored.count(), 1);
    QCOMPARE(confirmed.count(), 0);
    QCOMPARE(grid_count, 1);
    QCOMPARE(Grid_File_Name, folder_ + "/G.GRD");
    QCOMPARE(Vector_File_Number, 3);
    QCOMPARE(Scalar_File_Number, 2);
    QVERIFY(Vector_File_Name == vectors);
    QVERIFY(Scalar_File_Name == scalars);
    QVERIFY(!project_modified);
  }

  // A vector alone is not enough for OK. The refusal leaves the dialog open, so the user can still
  // add a grid, and neither projectConfirmed nor the modified flag is set.
  void okWithoutGridIsRefused() {
    setProject(folder_, 0, 1, 0);
    TProject_Dialog dialog;
    QSignalSpy confirmed(&dialog, &TProject_Dialog::projectConfirmed);
    dialog.show();
    MessageRecorder recorder;
    QTest::mouseClick(dialog.OkButton, Qt::LeftButton);
    QCOMPARE(recorder.texts(), QStringList{kNeedGrid});
    QCOMPARE(recorder.messages().front().icon, MessageIcon::Error);
    QVERIFY(dialog.isVisible());
    QCOMPARE(confirmed.count(), 0);
    QVERIFY(!project_modified);
  }

  void okReadsTheGridAndRemembersTheFolder() {
    setProject(folder_, 0, 0, 0);
    // A different folder is stored first, so the later check can pass only if OK writes the new
    // one.
    registry::WriteString(QStringLiteral("Path_Project_Load"), QStringLiteral("/elsewhere"));
    grid_x[2][3] = 0;
    TProject_Dialog dialog;
    QSignalSpy confirmed(&dialog, &TProject_Dialog::projectConfirmed);
    dialog.show();
    selectFile(dialog, QStringLiteral("G.GRD"));
    QTest::mouseClick(dialog.AddButton, Qt::LeftButton);
    // Browsing on after adding separates the two folders: the grid still comes from folder_, while
    // the folder remembered is the one shown when OK is pressed.
    dialog.setDirectory(folder_ + "/sub");
    QCOMPARE(itemsOf(dialog.FileListBox1), QStringList{"INNER.V"});
    MessageRecorder recorder;
    QTest::mouseClick(dialog.OkButton, Qt::LeftButton);
    QVERIFY(recorder.empty());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(confirmed.count(), 1);
    QVERIFY(project_modified);
    QCOMPARE(Path_Project_Load, folder_ + "/sub");
    QCOMPARE(registry::ReadString(QStringLiteral("Path_Project_Load")), folder_ + "/sub");
    // The index of the last line counted from 0: three nodes along j give 2. The node arrays count
    // from 1, so grid_y[2][3] is the last node in the file, "1 2.5". The other row of nodes ends
    // at 2, so 2.5 cannot come from there or from the header.
    QCOMPARE(file_j_last, 2);
    QCOMPARE(grid_y[2][3], 2.5);
    QCOMPARE(grid_count, 1);
    QCOMPARE(Vector_File_Number, 0);
  }

  // A project file without file numbers lists no vector or scalar files; a file added in the
  // dialog then comes after the grid, stays after OK and is saved and read back.
  void fileAddedToAProjectWithoutNumbersIsKept() {
    const QString project = folder_ + QStringLiteral("/NONUMBERS.NMI");
    // The file names a vector but gives no count. V2.V must therefore stay out of the list, and
    // V1.V takes slot 1 when it is added.
    writeFile(project, "[FileName]\r\nGrid_File_Name=G.GRD\r\nVector_File_Name_1=V2.V\r\n");
    ResetProject();
    ReadProjectFile(project);
    ProjectFileName = project;
    grid_count = 1;  // as loading the project sets it
    TProject_Dialog dialog;
    dialog.show();
    QCOMPARE(itemsOf(dialog.ProjectFileList), QStringList{"G.GRD"});
    selectFile(dialog, QStringLiteral("V1.V"));
    dialog.setKind(ProjectFileKind::Vector);
    QTest::mouseClick(dialog.AddButton, Qt::LeftButton);
    QCOMPARE(itemsOf(dialog.ProjectFileList), (QStringList{"G.GRD", "V1.V"}));
    QCOMPARE(itemsOf(dialog.FileKindList), (QStringList{"グリッド", "ベクトル"}));
    MessageRecorder recorder;
    QTest::mouseClick(dialog.OkButton, Qt::LeftButton);
    QVERIFY(recorder.empty());
    // The grid was written in the project file without a folder; here it has the folder of the
    // project file in front.
    QCOMPARE(namesInUse(), (QStringList{folder_ + "/G.GRD", folder_ + "/V1.V"}));

    QVERIFY(WriteProjectFile(project));
    // The tables are cleared between saving and reading, so the values checked below can only come
    // from the file. This time the vector count must be in it, or V1.V would be lost again.
    ResetProject();
    ReadProjectFile(project);
    QCOMPARE(Vector_File_Number, 1);
    QCOMPARE(Vector_File_Name[1], folder_ + "/V1.V");
    QCOMPARE(Scalar_File_Number, 0);
  }

  void driveNotReadyKeepsTheFolder() {
    TProject_Dialog dialog;
    dialog.show();
    const int driveShown = dialog.DriveComboBox1->currentIndex();
    QVERIFY(driveShown >= 0);
    // The second argument is the entry's data, the path to be tried; nothing exists there.
    dialog.DriveComboBox1->addItem(QStringLiteral("/no-such-volume"),
                                   QStringLiteral("/no-such-volume/at/all"));
    {
      const QSignalBlocker block(dialog.DriveComboBox1);
      // count() - 2 is the entry just above the new one. It is chosen silently, so that the Down
      // key below causes the only change the dialog notices.
      dialog.DriveComboBox1->setCurrentIndex(dialog.DriveComboBox1->count() - 2);
    }
    MessageRecorder recorder;
    QTest::keyClick(dialog.DriveComboBox1, Qt::Key_Down);
    QCOMPARE(recorder.texts(), QStringList{kNotReady});
    QCOMPARE(recorder.messages().front().icon, MessageIcon::Error);
    QCOMPARE(dialog.Directory(), folder_);
    // After the refusal the list goes back to the drive of the folder still shown, so the drive
    // and the folder on screen agree.
    QCOMPARE(dialog.DriveComboBox1->currentIndex(), driveShown);
  }

  void readyDriveMovesTheTree() {
    TProject_Dialog dialog;
    dialog.show();
    // Looked up by the path stored as the entry's data, so the label shown to the user does not
    // matter.
    const int root = dialog.DriveComboBox1->findData(QStringLiteral("/"));
    QVERIFY(root >= 0);
    {
      const QSignalBlocker block(dialog.DriveComboBox1);
      dialog.DriveComboBox1->setCurrentIndex(root == 0 ? 1 : root - 1);
    }
    MessageRecorder recorder;
    QTest::keyClick(dialog.DriveComboBox1, root == 0 ? Qt::Key_Up : Qt::Key_Down);
    QVERIFY(recorder.empty());
    QCOMPARE(dialog.Directory(), QString("/"));
    QVERIFY(TProject_Dialog::DriveReady(QStringLiteral("/")));
    QVERIFY(!TProject_Dialog::DriveReady(QStringLiteral("/no-such-volume/at/all")));
  }

  void helpButtonShowsTheProjectPage() {
    TProject_Dialog dialog;
    dialog.show();
    QTest::mouseClick(dialog.HelpButton, Qt::LeftButton);
    // The help window is found as a child of the dialog, so it is destroyed together with it.
    auto *help = dialog.findChild<HelpWindow *>();
    QVERIFY(help);
    QVERIFY(help->isVisible());
    QCOMPARE(help->currentPage(), QString("project.html"));
    QVERIFY(help->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  }

  void folderTreeDrivesTheFileList() {
    TProject_Dialog dialog;
    dialog.show();
    auto *model = qobject_cast<QFileSystemModel *>(dialog.DirectoryListBox1->model());
    QVERIFY(model);
    // Setting the current index in the tree, without a click, is enough to change the folder and
    // refill the file list.
    dialog.DirectoryListBox1->setCurrentIndex(model->index(folder_ + "/sub"));
    QCOMPARE(dialog.Directory(), folder_ + "/sub");
    QCOMPARE(itemsOf(dialog.FileListBox1), QStringList{"INNER.V"});
    // In a QTreeView, Left closes an open folder and otherwise goes to the parent. Two presses
    // thus reach folder_ even if "sub" counts as open.
    QTest::keyClick(dialog.DirectoryListBox1, Qt::Key_Left);  // up to the parent folder
    QTest::keyClick(dialog.DirectoryListBox1, Qt::Key_Left);
    QCOMPARE(dialog.Directory(), folder_);
    // Only one name is looked for, because NONUMBERS.NMI, written by an earlier test, may also be
    // in the folder.
    QVERIFY(itemsOf(dialog.FileListBox1).contains("G.GRD"));
  }
};

// QTEST_MAIN creates the QApplication that the dialog's widgets need and runs the tests in the
// order of their declaration.
QTEST_MAIN(TestProjectDialog)
#include "test_project_dialog.moc"
