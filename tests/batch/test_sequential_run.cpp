// Sequential conversion mode: the set-up, the run over a series with its bitmaps, stopping
// between files, the elapsed time, the re-read of unusual series files and the close question.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "batch/sequential_info.h"
#include "batch/sequential_run.h"
#include "data/readers.h"
#include "file_size_limit.h"
#include "main_window_fixture.h"
#include "platform/messages.h"
#include "platform/trackbarex.h"
#include "test_sequential_fixture.h"

using namespace batchfixture;

namespace {
const QString kSeries = QStringLiteral(NAMI_SOURCE_DIR "/samples/series/");

QStringList bitmapsIn(const QString &folder) {
  return QDir(folder).entryList(QDir::Files, QDir::Name);
}

bool visibleInToolBar(QWidget *widget) { return widget->isVisibleTo(widget->window()); }
}  // namespace

class TestSequentialRun : public QObject {
  Q_OBJECT

  TNami_Main_Form *main_ = nullptr;
  std::unique_ptr<QTemporaryDir> out_;
  std::unique_ptr<QTemporaryDir> in_;

  // The sample's vortex series as the dialog's OK leaves it, and the mode set up.
  void setUpVortexSeries(int files = 12) {
    Sequence_Grid_Number = 1;
    Sequence_File_Name[0] = kSeries + QStringLiteral("VORTEX.GRD");
    Sequence_Kind = QStringLiteral("Vector");
    Sequence_File_Number = files;
    for (int k = 1; k <= files; ++k)
      Sequence_File_Name[size_t(k)] =
          kSeries + QStringLiteral("VORTEX%1.V").arg(k, 2, 10, QLatin1Char('0'));
    SetUpSequentialConversion();
  }

  // A series of files written into the input folder.
  void setUpSeries(const QString &kind, const QStringList &names) {
    Sequence_Grid_Number = 1;
    Sequence_File_Name[0] = in_->filePath(QStringLiteral("CASE.GRD"));
    Sequence_Kind = kind;
    Sequence_File_Number = static_cast<int>(names.size());
    for (int k = 0; k < names.size(); ++k)
      Sequence_File_Name[size_t(k + 1)] = in_->filePath(names[k]);
    SetUpSequentialConversion();
  }

 private slots:
  void initTestCase() {
    main_ = ShowMainWindow(QSize(1100, 800));
    QVERIFY(main_);
  }
  void cleanupTestCase() {
    resetAll();
    delete main_;
  }
  void init() {
    resetAll();
    out_ = std::make_unique<QTemporaryDir>();
    in_ = std::make_unique<QTemporaryDir>();
    Path_Sequential_Save = out_->path();
    writeGrid(in_->filePath(QStringLiteral("CASE.GRD")));
  }

  void setUpEntersTheMode() {
    setUpVortexSeries();
    QVERIFY(sequential_mode);
    QVERIFY(video_mode);
    QCOMPARE(PlotWindows().size(), 1);
    TNami_Sub_Form *form = ActivePlotWindow();
    QCOMPARE(form->caption(), kSeries + QStringLiteral("VORTEX01.V"));
    QCOMPARE(info_number_max, 1);
    QCOMPARE(ViewInfoTable[size_t(current_active_window)].FileType, FileType::Vector);
    QCOMPARE(form->Image1->picture().size(), QSize(640, 480));
    QVERIFY(main_->Sq_StartSB->isEnabled());
    QVERIFY(visibleInToolBar(main_->Sq_StartSB));
    for (QWidget *off :
         {static_cast<QWidget *>(main_->SaveOvewriteSB), static_cast<QWidget *>(main_->MagniUpSB),
          static_cast<QWidget *>(main_->MagniDownSB), static_cast<QWidget *>(main_->WholeShowSB),
          static_cast<QWidget *>(main_->FollowSB), static_cast<QWidget *>(main_->MagnificationBar),
          static_cast<QWidget *>(main_->Magnification), static_cast<QWidget *>(main_->MagniNumber)})
      QVERIFY2(!off->isEnabled(), qPrintable(off->objectName()));
    for (QAction *off :
         {main_->SaveProject1, main_->SaveAsProject1, main_->FileAddDelete1, main_->CloseProject1})
      QVERIFY2(!off->isEnabled(), qPrintable(off->text()));
  }

  // Twelve files give twelve bitmaps, each the picture that the file gives when it is opened
  // on its own in video mode.
  void seriesGivesTheSingleFilePictures() {
    setUpVortexSeries();
    TSequential_Info info(main_);
    info.show();
    QVERIFY(QTest::qWaitForWindowExposed(&info));
    MessageRecorder messages;
    QTest::mouseClick(info.Sq_Start, Qt::LeftButton);
    QVERIFY(messages.empty());
    QStringList expected;
    for (int k = 1; k <= 12; ++k)
      expected << QStringLiteral("VORTEX%1.bmp").arg(k, 2, 10, QLatin1Char('0'));
    QCOMPARE(bitmapsIn(out_->path()), expected);
    QCOMPARE(info.Sq_FileName_Edit->text(), out_->filePath(QStringLiteral("VORTEX12.bmp")));
    QCOMPARE(info.Sq_Start->text(), QStringLiteral("変換保存スタート(&S)"));
    QCOMPARE(info.Sq_Quit_Close->text(), QStringLiteral("閉じる(&C)"));
    QVERIFY(!sq_running);
    QVERIFY(!info.Sq_Info_Timer->isActive());
    QCOMPARE(ActivePlotWindow()->caption(), kSeries + QStringLiteral("VORTEX12.V"));
    info.hide();

    QList<QImage> written;
    for (const QString &name : expected) {
      const QImage image(out_->filePath(name));
      QCOMPARE(image.size(), QSize(640, 480));
      written << rgb(image);
    }
    // The vortex moves: the pictures differ from file to file.
    QVERIFY(written[0] != written[5]);
    QVERIFY(written[5] != written[11]);
    for (int k = 1; k <= 12; ++k) {
      resetAll();
      video_mode = true;
      ReadGridFile(kSeries + QStringLiteral("VORTEX.GRD"));
      OpenVectorWindow(kSeries + QStringLiteral("VORTEX%1.V").arg(k, 2, 10, QLatin1Char('0')));
      QVERIFY2(rgb(ActivePlotWindow()->Image1->picture()) == written[k - 1],
               qPrintable(expected[k - 1]));
    }
  }

  // Stop finishes the file in progress, writes its bitmap and returns to idle.
  void stopEndsAfterTheCurrentFile() {
    setUpVortexSeries();
    TSequential_Info info(main_);
    info.show();
    QVERIFY(QTest::qWaitForWindowExposed(&info));
    QStringList seen;
    QTimer::singleShot(0, &info, [&] {
      seen << info.Sq_Start->text() << info.Sq_Quit_Close->text() << info.Sq_FileName_Edit->text();
      QVERIFY(sq_running);
      QTest::mouseClick(info.Sq_Quit_Close, Qt::LeftButton);
    });
    QTest::mouseClick(info.Sq_Start, Qt::LeftButton);
    QCOMPARE(seen, (QStringList{"変換保存中", "変換保存中止(&Q)", out_->filePath("VORTEX01.bmp")}));
    QCOMPARE(bitmapsIn(out_->path()), QStringList{"VORTEX01.bmp"});
    QCOMPARE(info.Sq_Start->text(), QStringLiteral("変換保存スタート(&S)"));
    QCOMPARE(info.Sq_Quit_Close->text(), QStringLiteral("閉じる(&C)"));
    QVERIFY(!sq_running);
    QVERIFY(!sq_abort);
    QVERIFY(info.isVisible());

    // A new start converts the whole series again from its first file.
    QTest::mouseClick(info.Sq_Start, Qt::LeftButton);
    QCOMPARE(bitmapsIn(out_->path()).size(), 12);
  }

  void elapsedTime() {
    TSequential_Info info(main_);
    std::uint32_t now = 4000000000u;  // the tick count wraps past 2^32 during the run
    info.TickCount = [&now] { return now; };
    sq_start_tick = now;
    now += 12350;
    info.Sq_Info_TimerTimer();
    QCOMPARE(info.Sq_Time_Edit->text(), QStringLiteral("12.35 秒"));
  }

  // While it runs the window shows which file of how many it writes and the time so far;
  // "計算終了" and the time the run took come when it has ended, also for a run shorter than
  // the timer's second.
  void runShowsPositionAndTime() {
    setUpVortexSeries();
    TSequential_Info info(main_);
    std::uint32_t now = 1000;
    info.TickCount = [&now] { return now += 20; };
    info.show();
    QVERIFY(QTest::qWaitForWindowExposed(&info));
    QStringList seen;
    QTimer::singleShot(
        0, &info, [&] { seen << info.Sq_FileCount_Label->text() << info.Sq_Time_Edit->text(); });
    QTest::mouseClick(info.Sq_Start, Qt::LeftButton);
    QCOMPARE(seen, (QStringList{"1 / 12", "0.00 秒"}));
    QCOMPARE(info.Sq_FileCount_Label->text(), QStringLiteral("12 / 12"));
    QCOMPARE(info.Sq_Time_Edit->text(), QStringLiteral("計算終了 0.02 秒"));
  }

  void closeAsksWhenIdle_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("open");
    QTest::newRow("cancel keeps it open") << int(MessageResult::Cancel) << true;
    QTest::newRow("ok closes") << int(MessageResult::Ok) << false;
  }
  void closeAsksWhenIdle() {
    QFETCH(int, answer);
    QFETCH(bool, open);
    TSequential_Info info(main_);
    info.show();
    QVERIFY(QTest::qWaitForWindowExposed(&info));
    MessageRecorder messages;
    messages.answerNext(MessageResult(answer));
    QTest::mouseClick(info.Sq_Quit_Close, Qt::LeftButton);
    QCOMPARE(messages.texts(), QStringList{"ほんとに？"});
    QCOMPARE(messages.messages().front().icon, MessageIcon::Information);
    QCOMPARE(messages.messages().front().buttons, MessageButtons::OkCancel);
    QCOMPARE(info.isVisible(), open);
  }

  // Time-step numbers as extensions: every file keeps a bitmap of its own.
  void namesDifferingOnlyInTheExtension() {
    for (int k = 1; k <= 3; ++k)
      writeScalars(in_->filePath(QStringLiteral("RESULT.%1").arg(k, 3, 10, QLatin1Char('0'))), k);
    setUpSeries(QStringLiteral("Scalar"), {"RESULT.001", "RESULT.002", "RESULT.003"});
    TSequential_Info info(main_);
    info.Sq_StartClick();
    QCOMPARE(bitmapsIn(out_->path()),
             (QStringList{"RESULT.001.bmp", "RESULT.002.bmp", "RESULT.003.bmp"}));
  }

  // A file with a bad number is warned about and still gives its bitmap; the run goes on.
  void formatErrorWarnsAndGoesOn() {
    writeVectors(in_->filePath(QStringLiteral("A.V")), 0.1);
    writeText(in_->filePath(QStringLiteral("B.V")), "0 5 0 4\n1 1\n1 x\n");
    writeVectors(in_->filePath(QStringLiteral("C.V")), 0.5);
    setUpSeries(QStringLiteral("Vector"), {"A.V", "B.V", "C.V"});
    TSequential_Info info(main_);
    MessageRecorder messages;
    info.Sq_StartClick();
    QCOMPARE(messages.texts(), QStringList{"ファイル形式がおかしいよ！"});
    QCOMPARE(messages.messages().front().icon, MessageIcon::Warning);
    QCOMPARE(bitmapsIn(out_->path()), (QStringList{"A.bmp", "B.bmp", "C.bmp"}));
  }

  // A file that cannot be opened, or a bitmap that cannot be written, ends the run there
  // with an input/output error; a file beyond the readers' size limit is named as such.
  void inputOutputErrorsEndTheRun_data() {
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QStringList>("bitmaps");
    QTest::newRow("series file missing") << "missing" << QStringList{"A.bmp"};
    QTest::newRow("series file too large") << "too large" << QStringList{"A.bmp"};
    QTest::newRow("bitmap folder gone") << "folder gone" << QStringList{};
  }
  void inputOutputErrorsEndTheRun() {
    QFETCH(QString, cause);
    QFETCH(QStringList, bitmaps);
    const QString failed = in_->filePath(QStringLiteral("B.V"));
    writeVectors(in_->filePath(QStringLiteral("A.V")), 0.1);
    writeVectors(in_->filePath(QStringLiteral("C.V")), 0.5);
    if (cause != "missing") writeVectors(failed, 0.3);
    if (cause == "too large") QVERIFY(QFile(failed).resize(kDataFileSizeLimit + 1));
    setUpSeries(QStringLiteral("Vector"), {"A.V", "B.V", "C.V"});
    const QString folder = out_->path();
    if (cause == "folder gone") Path_Sequential_Save = out_->filePath(QStringLiteral("gone"));
    TSequential_Info info(main_);
    MessageRecorder messages;
    info.Sq_StartClick();
    QCOMPARE(messages.texts().size(), 1);
    QCOMPARE(messages.messages().front().icon, MessageIcon::Error);
    const QString text = messages.texts().front();
    if (cause == "missing")
      QCOMPARE(text, "入出力エラー: ファイルを開けません\n" + failed);
    else if (cause == "too large")
      QCOMPARE(text, "入出力エラー: ファイルを開けません\n" + failed + "\nファイル " + failed +
                         " は 67108864 バイトより大きいため読み込めません。");
    else
      QVERIFY(text.contains(Path_Sequential_Save + "/A.bmp"));
    QCOMPARE(bitmapsIn(folder), bitmaps);
    QVERIFY(!sq_running);
    QCOMPARE(info.Sq_Start->text(), QStringLiteral("変換保存スタート(&S)"));
  }

  // Every series entry writes a bitmap of its own: a file named like an earlier one (from
  // another folder, or the same file again) is numbered instead of overwriting it.
  void sameNameTwiceGivesTwoBitmaps_data() {
    QTest::addColumn<QStringList>("series");
    QTest::newRow("two folders") << QStringList{"run1/STEP.V", "run2/STEP.V"};
    QTest::newRow("the same file twice") << QStringList{"run1/STEP.V", "run1/STEP.V"};
  }
  void sameNameTwiceGivesTwoBitmaps() {
    QFETCH(QStringList, series);
    QDir(in_->path()).mkpath("run1");
    QDir(in_->path()).mkpath("run2");
    writeVectors(in_->filePath("run1/STEP.V"), 0.1);
    writeVectors(in_->filePath("run2/STEP.V"), 0.5);
    setUpSeries(QStringLiteral("Vector"), series);
    TSequential_Info info(main_);
    info.Sq_StartClick();
    QCOMPARE(bitmapsIn(out_->path()), (QStringList{"STEP-2.bmp", "STEP.bmp"}));
    const QImage first(out_->filePath("STEP.bmp")), second(out_->filePath("STEP-2.bmp"));
    QVERIFY(!first.isNull());
    QCOMPARE(first == second, series[0] == series[1]);
  }

  // A disk that fills up during the run: the box and the window name the bitmap that failed,
  // with the reason, and no bitmap of the folder is replaced or left cut short.
  void fullDiskNamesTheFailedBitmap() {
    for (const char *name : {"A.V", "B.V", "C.V"})
      writeVectors(in_->filePath(QString::fromLatin1(name)), 0.2);
    setUpSeries(QStringLiteral("Vector"), {"A.V", "B.V", "C.V"});
    const QStringList bitmaps{"A.bmp", "B.bmp", "C.bmp"};
    for (const QString &name : bitmaps) QVERIFY(PutFileBytes(out_->filePath(name), "old"));
    TSequential_Info info(main_);
    MessageRecorder messages;
    {
      FileSizeLimit full(100000);  // a 640 × 480 bitmap takes 921 654 bytes
      info.Sq_StartClick();
    }
    const QString failed = out_->filePath(QStringLiteral("A.bmp"));
    QCOMPARE(messages.texts(), QStringList{BitmapWriteErrorText(failed, FileTooLargeReason())});
    QVERIFY(messages.texts().front().endsWith(FileTooLargeReason()));
    QCOMPARE(info.Sq_FileName_Edit->text(), failed);
    QCOMPARE(FolderEntries(out_->path()), bitmaps);
    for (const QString &name : bitmaps)
      QCOMPARE(FileBytes(out_->filePath(name)), QByteArray("old"));
    QVERIFY(!sq_running);
  }

  // The re-read writes only inside the tables and keeps what a short or broken file leaves.
  void reReadOfUnusualFiles_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("warned");
    QTest::addColumn<double>("first");  // Vx at (1, 1) after the re-read
    QTest::addColumn<double>("last");   // Vx at (6, 5)
    // The first file has Vx = 1 at (1, 1) and 9 at (6, 5).
    QTest::newRow("smaller range keeps the rest")
        << QByteArray("0 0 0 0\n7 7\n") << false << 7.0 << 9.0;
    QTest::newRow("header beyond the tables")
        << QByteArray("0 200 0 4\n7 7\n") << true << 1.0 << 9.0;
    QTest::newRow("negative header") << QByteArray("-1 5 0 4\n7 7\n") << true << 1.0 << 9.0;
    // Numbers asked for beyond the end of a file read as 0, as the readers have it.
    QTest::newRow("cut off while written")
        << QByteArray("0 5 0 4\n7 7\n7 7\n") << false << 7.0 << 0.0;
    QTest::newRow("emptied while written") << QByteArray() << false << 0.0 << 9.0;
    QTest::newRow("broken number") << QByteArray("0 5 0 4\n7 7\n7e+ 7\n") << true << 7.0 << 9.0;
  }
  void reReadOfUnusualFiles() {
    QFETCH(QByteArray, text);
    QFETCH(bool, warned);
    QFETCH(double, first);
    QFETCH(double, last);
    writeNodeFile(in_->filePath(QStringLiteral("A.V")), 6, 5, [](int i, int j) {
      return QStringLiteral("%1 0").arg(i == 5 && j == 4 ? 9 : 1);
    });
    writeText(in_->filePath(QStringLiteral("B.V")), text);
    setUpSeries(QStringLiteral("Vector"), {"A.V", "B.V"});
    const NodeArray before = VectorData[size_t(data_slot)].Vy;
    MessageRecorder messages;
    QCOMPARE(ReadSeriesFile(in_->filePath(QStringLiteral("B.V"))),
             warned ? SeriesReadResult::FormatError : SeriesReadResult::Read);
    QCOMPARE(messages.texts(), warned ? QStringList{"ファイル形式がおかしいよ！"} : QStringList{});
    QCOMPARE(VectorData[size_t(data_slot)].Vx[1][1], first);
    QCOMPARE(VectorData[size_t(data_slot)].Vx[6][5], last);
    QCOMPARE(VectorData[size_t(data_slot)].Vy[3][3], before[3][3]);
    // Nothing beyond the file's nodes changed.
    QCOMPARE(VectorData[size_t(data_slot)].Vx[7][1], 0.0);
    QCOMPARE(ActivePlotWindow()->caption(), in_->filePath(QStringLiteral("B.V")));
  }

  // After a run the window still leads to its entry: activation between runs restores the
  // entry's working values, and settings changed then go into the next run.
  void windowKeepsItsEntryAfterTheRun() {
    setUpVortexSeries(3);
    const int entry = current_active_window;
    TSequential_Info info(main_);
    info.show();
    QVERIFY(QTest::qWaitForWindowExposed(&info));
    info.Sq_StartClick();
    info.hide();
    TNami_Sub_Form *form = ActivePlotWindow();
    QCOMPARE(form->caption(), kSeries + QStringLiteral("VORTEX03.V"));
    // Activation happens again when the frame gets the focus back.
    main_->MdiArea->setActiveSubWindow(nullptr);
    current_active_window = 0;
    main_->MdiArea->setActiveSubWindow(form->subWindow());
    QCOMPARE(current_active_window, entry);
    QCOMPARE(ViewInfoTable[size_t(entry)].Caption, QStringLiteral("VORTEX03.V"));
    QCOMPARE(VectorData[size_t(data_slot)].Name, QStringLiteral("VORTEX03.V"));
    QCOMPARE(ViewInfoTable[size_t(entry)].FileType, FileType::Vector);

    // A run started after the window's entry was lost works on the window's entry again.
    current_active_window = 0;
    info.Sq_StartClick();
    QCOMPARE(current_active_window, entry);
    QCOMPARE(bitmapsIn(out_->path()).size(), 3);
  }
};

QTEST_MAIN(TestSequentialRun)
#include "test_sequential_run.moc"
