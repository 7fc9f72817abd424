// The animation of a sequential conversion from the user's side: the dialog's check box, file
// name and frame delay, and the run that adds every picture as a frame, stops with a shorter
// animation and reports an animation it could not write.
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "batch/animation_writer.h"
#include "batch/gif_decode.h"
#include "batch/sequential_core.h"
#include "batch/sequential_dialog.h"
#include "batch/sequential_info.h"
#include "batch/sequential_run.h"
#include "fake_program.h"
#include "file_size_limit.h"
#include "main_window_fixture.h"
#include "platform/messages.h"
#include "test_sequential_fixture.h"

using namespace batchfixture;

namespace {
const QString kSeries = QStringLiteral(NAMI_SOURCE_DIR "/samples/series/");
}  // namespace

class TestSequentialAnimation : public QObject {
  Q_OBJECT

  TNami_Main_Form *main_ = nullptr;
  std::unique_ptr<QTemporaryDir> out_;

  std::unique_ptr<TSequential_Dialog> openDialogWithAGrid() {
    Sequence_Grid_Number = 1;
    Sequence_File_Name[0] = kSeries + QStringLiteral("VORTEX.GRD");
    QDir::setCurrent(kSeries);
    auto dialog = std::make_unique<TSequential_Dialog>(main_);
    dialog->show();
    if (!QTest::qWaitForWindowExposed(dialog.get())) return nullptr;
    return dialog;
  }

  void setUpVortexSeries(int files) {
    Sequence_Grid_Number = 1;
    Sequence_File_Name[0] = kSeries + QStringLiteral("VORTEX.GRD");
    Sequence_Kind = QStringLiteral("Vector");
    Sequence_File_Number = files;
    for (int k = 1; k <= files; ++k)
      Sequence_File_Name[size_t(k)] =
          kSeries + QStringLiteral("VORTEX%1.V").arg(k, 2, 10, QLatin1Char('0'));
    SetUpSequentialConversion();
  }

  void animate(const QString &path) {
    Sequence_Outputs.animate = true;
    Sequence_Outputs.animation = path;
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
    Sequence_Outputs = SeriesOutputs();
    out_ = std::make_unique<QTemporaryDir>();
    Path_Sequential_Save = out_->path();
    Path_Sequential_Load = kSeries;
  }

  // Off at first, with half a second between frames; the check box opens the name and delay.
  void dialogControls() {
    auto dialog = openDialogWithAGrid();
    QVERIFY(dialog);
    QCOMPARE(dialog->AnimationCheckBox->text(), QStringLiteral("アニメーションも保存(&M)"));
    QCOMPARE(dialog->AnimationDelayLabel->text(), QStringLiteral("コマ間隔(秒)："));
    QVERIFY(!dialog->AnimationCheckBox->isChecked());
    QCOMPARE(dialog->AnimationDelaySpin->value(), 0.5);
    QVERIFY(!dialog->AnimationFileEdit->isEnabled());
    QVERIFY(!dialog->AnimationDelaySpin->isEnabled());
    QTest::mouseClick(dialog->AnimationCheckBox, Qt::LeftButton);
    QVERIFY(dialog->AnimationCheckBox->isChecked());
    QVERIFY(dialog->AnimationFileEdit->isEnabled());
    QVERIFY(dialog->AnimationDelaySpin->isEnabled());
    // Everything the dialog holds stays inside its fixed size.
    for (QWidget *control : {static_cast<QWidget *>(dialog->AnimationCheckBox),
                             static_cast<QWidget *>(dialog->AnimationFileEdit),
                             static_cast<QWidget *>(dialog->AnimationDelaySpin),
                             static_cast<QWidget *>(dialog->BMPSaveDirEdit)})
      QVERIFY2(
          dialog->rect().contains(QRect(control->mapTo(dialog.get(), QPoint()), control->size())),
          qPrintable(control->objectName()));
    if (qEnvironmentVariableIsSet("NAMI_SCREENSHOT_DIR"))
      dialog->grab().save(qEnvironmentVariable("NAMI_SCREENSHOT_DIR") +
                          QStringLiteral("/sequential_dialog_animation.png"));
  }

  // OK refuses a name that is not a GIF or MP4, keeps the dialog open and stores nothing.
  void okRefusesAnAnimationName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << "" << kSeqAnimationNameText;
    QTest::newRow("another kind") << "vortex.avi" << kSeqAnimationNameText;
    QTest::newRow("no extension") << "vortex" << kSeqAnimationNameText;
    if (FfmpegProgram().isEmpty())
      QTest::newRow("mp4 without ffmpeg") << "vortex.mp4" << kSeqNoFfmpegText;
  }
  void okRefusesAnAnimationName() {
    QFETCH(QString, name);
    QFETCH(QString, message);
    auto dialog = openDialogWithAGrid();
    QVERIFY(dialog);
    dialog->AnimationCheckBox->setChecked(true);
    dialog->AnimationFileEdit->setText(name);
    MessageRecorder messages;
    QTest::mouseClick(dialog->OkButton, Qt::LeftButton);
    QCOMPARE(messages.texts(), QStringList{message});
    QVERIFY(dialog->isVisible());
    QVERIFY(!sequential_mode);
    QVERIFY(!Sequence_Outputs.animate);
  }

  // A name without a folder goes into the bitmap folder; the next opening shows the settings.
  void okStoresTheAnimation() {
    auto dialog = openDialogWithAGrid();
    QVERIFY(dialog);
    dialog->BMPSaveDirEdit->setText(out_->path());
    QTest::mouseClick(dialog->AnimationCheckBox, Qt::LeftButton);
    dialog->AnimationFileEdit->setText(QStringLiteral("vortex.gif"));
    dialog->AnimationDelaySpin->setValue(1.25);
    MessageRecorder messages;
    QTest::mouseClick(dialog->OkButton, Qt::LeftButton);
    QVERIFY(messages.empty());
    QVERIFY(sequential_mode);
    QVERIFY(Sequence_Outputs.animate);
    QCOMPARE(Sequence_Outputs.animation, out_->filePath(QStringLiteral("vortex.gif")));
    QCOMPARE(Sequence_Outputs.delaySeconds, 1.25);

    auto again = openDialogWithAGrid();
    QVERIFY(again->AnimationCheckBox->isChecked());
    QCOMPARE(again->AnimationFileEdit->text(), out_->filePath(QStringLiteral("vortex.gif")));
    QCOMPARE(again->AnimationDelaySpin->value(), 1.25);
  }

  // Stop after the first file: the animation ends with that one frame, which is its bitmap.
  void stopLeavesAShorterAnimation() {
    setUpVortexSeries(12);
    const QString gifPath = out_->filePath(QStringLiteral("vortex.gif"));
    animate(gifPath);
    TSequential_Info info(main_);
    info.show();
    QVERIFY(QTest::qWaitForWindowExposed(&info));
    QTimer::singleShot(0, &info, [&] { QTest::mouseClick(info.Sq_Quit_Close, Qt::LeftButton); });
    MessageRecorder messages;
    QTest::mouseClick(info.Sq_Start, Qt::LeftButton);
    QVERIFY(messages.empty());
    QCOMPARE(QDir(out_->path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             (QStringList{"VORTEX01.bmp", "vortex.gif"}));
    QCOMPARE(info.Sq_FileName_Edit->text(), gifPath);
    const gifdecode::Animation gif = gifdecode::read(gifPath);
    QVERIFY2(gif.error.isEmpty(), qPrintable(gif.error));
    QCOMPARE(gif.frames.size(), 1);
    QCOMPARE(gif.frames[0], rgb(QImage(out_->filePath(QStringLiteral("VORTEX01.bmp")))));
  }

  // An animation that cannot be written does not stop the bitmaps; it is reported once, at
  // the end, with the system's reason.
  void animationFailureIsReported() {
    setUpVortexSeries(3);
    const QString gifPath = out_->filePath(QStringLiteral("missing/vortex.gif"));
    animate(gifPath);
    TSequential_Info info(main_);
    MessageRecorder messages;
    info.Sq_StartClick();
    QCOMPARE(QDir(out_->path()).entryList(QDir::Files).size(), 3);
    QCOMPARE(messages.texts().size(), 1);
    QVERIFY2(messages.texts()[0].startsWith(
                 QStringLiteral("入出力エラー: アニメーションファイルを書き込めません\n") +
                 gifPath + QStringLiteral("\nNo such file or directory")),
             qPrintable(messages.texts()[0]));
  }

  // ffmpeg that takes no frame does not hold the run: the stop button and the close box are
  // handled while Nami waits on it, the run ends after the first file, ffmpeg is ended, the
  // old video stays and the user is told why.
  void stopWhileFfmpegHangs_data() {
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("stop button") << false;
    QTest::newRow("close box") << true;
  }
  void stopWhileFfmpegHangs() {
    QFETCH(bool, closeBox);
    if (FfprobeProgram().isEmpty()) QSKIP("ffprobe is not installed");
    QTemporaryDir programs;
    QVERIFY(!WriteFakeProgram(programs.path(), "ffmpeg", "touch \"$here/started\"\nexec sleep 60")
                 .isEmpty());
    const SearchPathFirst fakeFirst(programs.path());
    setUpVortexSeries(3);
    const QString mp4 = out_->filePath(QStringLiteral("vortex.mp4"));
    QVERIFY(PutFileBytes(mp4, "old video"));
    animate(mp4);
    // Only a stop can end this wait before the test's own time runs out.
    Sequence_Outputs.helperLimits = {600000, 200};

    TSequential_Info info(main_);
    info.show();
    QVERIFY(QTest::qWaitForWindowExposed(&info));
    QTimer stopper;
    stopper.setInterval(10);
    QObject::connect(&stopper, &QTimer::timeout, &info, [&] {
      if (!QFile::exists(programs.filePath("started"))) return;
      stopper.stop();
      if (closeBox)
        info.close();
      else
        QTest::mouseClick(info.Sq_Quit_Close, Qt::LeftButton);
    });
    stopper.start();
    MessageRecorder messages;
    QTest::mouseClick(info.Sq_Start, Qt::LeftButton);

    QVERIFY(!sq_running);
    QVERIFY(info.isVisible());
    QCOMPARE(messages.texts(),
             QStringList{AnimationWriteErrorText(mp4, HelperHungReason("ffmpeg", 200))});
    QCOMPARE(FileBytes(mp4), QByteArray("old video"));
    QCOMPARE(FolderEntries(out_->path()), (QStringList{"VORTEX01.bmp", "vortex.mp4"}));
  }
};

QTEST_MAIN(TestSequentialAnimation)
#include "test_sequential_animation.moc"
