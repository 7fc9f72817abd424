// A project Save and Save as that cannot be completed: the disk fills up part-way through the
// file, or the chosen name is a pipe. The box gives the system's reason, the old file stays
// byte for byte with nothing left beside it, and the project keeps its name, its remembered
// folder and its unsaved state.
#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "common/safe_file.h"
#include "data/tables.h"
#include "file_size_limit.h"
#include "main/registry_paths.h"
#include "main_window_fixture.h"
#include "platform/messages.h"
#include "platform/settings.h"
#include "project/project.h"
#include "project/project_commands.h"

namespace {

// Types `name` into the next file dialog that is shown and accepts it.
class SaveDialogAnswer : public QObject {
 public:
  explicit SaveDialogAnswer(QString name) : name_(std::move(name)) {
    connect(&timer_, &QTimer::timeout, this, [this] {
      auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
      if (!dialog || !dialog->isVisible() || dialog == answered_) return;
      answered_ = dialog;
      ++shown;
      dialog->selectFile(name_);
      QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    timer_.start(5);
  }
  int shown = 0;

 private:
  QString name_;
  QTimer timer_;
  QPointer<QFileDialog> answered_;
};

}  // namespace

class TestProjectSave : public QObject {
  Q_OBJECT

  TNami_Main_Form *main_ = nullptr;
  QTemporaryDir dir_;
  QString file(const QString &name) const { return dir_.filePath(name); }

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    main_ = ShowMainWindow();
    QVERIFY(main_);
    QDir().mkpath(file("calc"));
    QVERIFY(PutFileBytes(file("calc/CASE.GRD"), "0 1 0 1\n0 0\n0 1\n1 0\n1 1\n"));
  }
  void cleanupTestCase() { CloseMainWindow(main_); }

  void failedSaveKeepsTheOldFile_data() {
    QTest::addColumn<bool>("saveAs");
    QTest::addColumn<bool>("pipe");
    QTest::newRow("save, disk full") << false << false;
    QTest::newRow("save as over a file, disk full") << true << false;
    QTest::newRow("save as onto a pipe") << true << true;
  }
  void failedSaveKeepsTheOldFile() {
    QFETCH(bool, saveAs);
    QFETCH(bool, pipe);
    const QString project = file("calc/CASE.NMI");
    ResetProject();
    SetNewProjectMasks();
    Grid_File_Name = file("calc/CASE.GRD");
    QVERIFY(WriteProjectFile(project));
    ProjectFileName = project;
    LoadProject();

    QDir(file("full")).removeRecursively();
    QDir().mkpath(file("full"));
    const QString target = file("full/FULL.NMI");
    const QByteArray old = "[FileType]\r\nold=1\r\n";
    if (pipe)
      QVERIFY(::mkfifo(QFile::encodeName(target).constData(), 0600) == 0);
    else
      QVERIFY(PutFileBytes(target, old));
    const QString name = saveAs ? project : target;
    ProjectFileName = name;
    project_modified = true;
    Path_Project_Save = file("calc/");
    WriteRegistryPath(Path_Project_Save);

    MessageRecorder messages;
    messages.answerNext(MessageResult::Yes);  // over the existing name
    SaveDialogAnswer dialog(target);
    {
      FileSizeLimit full(40);  // the project file takes several hundred bytes
      if (saveAs)
        main_->SaveAsProject1->trigger();
      else
        main_->SaveProject1->trigger();
    }
    QCOMPARE(dialog.shown, saveAs ? 1 : 0);
    const QString reason = pipe ? QString::fromUtf8(kNotRegularFileReason) : FileTooLargeReason();
    QStringList expected;
    if (saveAs) expected << target + " は既に存在します。\n上書きしますか?";
    expected
        << QStringLiteral("プロジェクトファイル %1 を保存できません。\n%2").arg(target, reason);
    QCOMPARE(messages.texts(), expected);
    QCOMPARE(messages.messages().back().icon, MessageIcon::Error);
    if (!pipe) QCOMPARE(FileBytes(target), old);
    QCOMPARE(FolderEntries(file("full")), QStringList{"FULL.NMI"});
    QCOMPARE(ProjectFileName, name);
    QVERIFY(project_modified);
    QCOMPARE(Path_Project_Save, file("calc/"));
    QCOMPARE(registry::ReadString("Path_Project_Save"), file("calc/"));
    project_modified = false;
  }
};

QTEST_MAIN(TestProjectSave)
#include "test_project_save.moc"
