// The numbered bitmap of follow mode on a disk that fills up part-way and onto a pipe: the
// old bitmap (or the pipe) stays, no temporary file is left, and the report names the bitmap
// and the system's reason.
#include <sys/stat.h>

#include "batch/follow_core.h"
#include "batch/follow_run.h"
#include "batch/sequential_run.h"
#include "common/safe_file.h"
#include "data/readers.h"
#include "file_size_limit.h"
#include "main/viewstate.h"
#include "main_window_fixture.h"
#include "platform/messages.h"
#include "test_sequential_fixture.h"

using namespace batchfixture;

class TestFollowFullDisk : public QObject {
  Q_OBJECT

  TNami_Main_Form *main_ = nullptr;

 private slots:
  void initTestCase() {
    main_ = ShowMainWindow(QSize(1000, 800));
    QVERIFY(main_);
  }
  void cleanupTestCase() {
    resetAll();
    delete main_;
  }

  void bitmapThatCannotBeWritten_data() {
    QTest::addColumn<bool>("pipe");
    QTest::newRow("disk full part-way") << false;
    QTest::newRow("bitmap name is a pipe") << true;
  }
  void bitmapThatCannotBeWritten() {
    QFETCH(bool, pipe);
    resetAll();
    QTemporaryDir dir;
    writeGrid(dir.filePath("CASE.GRD"));
    writeVectors(dir.filePath("FLOW.V"), 0.3);
    ReadGridFile(dir.filePath("CASE.GRD"));
    OpenVectorWindow(dir.filePath("FLOW.V"));
    QCOMPARE(PlotWindows().size(), 1);
    QDir(dir.path()).mkdir("pictures");
    Path_Sequential_Save = dir.filePath("pictures");
    follow_round = 1;
    Auto_Bitmap = true;
    const QString bitmap = dir.filePath("pictures/Vec00001.bmp");
    if (pipe)
      QVERIFY(::mkfifo(QFile::encodeName(bitmap).constData(), 0600) == 0);
    else
      QVERIFY(PutFileBytes(bitmap, "old bitmap"));

    MessageRecorder messages;
    {
      // A refresh round of follow mode: the window redrawn and its bitmap saved.
      FileSizeLimit full(4096);  // the picture takes far more
      FollowRun().refreshAllWindows();
    }
    Auto_Bitmap = false;
    const QString reason = pipe ? QString::fromUtf8(kNotRegularFileReason) : FileTooLargeReason();
    QCOMPARE(messages.texts(), QStringList{BitmapWriteErrorText(bitmap, reason)});
    QCOMPARE(messages.messages().front().icon, MessageIcon::Error);
    if (pipe)
      QVERIFY(QFileInfo(bitmap).exists() && !QFileInfo(bitmap).isFile());
    else
      QCOMPARE(FileBytes(bitmap), QByteArray("old bitmap"));
    QCOMPARE(FolderEntries(dir.filePath("pictures")), QStringList{"Vec00001.bmp"});
  }
};

QTEST_MAIN(TestFollowFullDisk)
#include "test_follow_full_disk.moc"
