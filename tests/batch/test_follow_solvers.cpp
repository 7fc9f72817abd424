// Follow mode against simulated solvers. Each solver writes the velocity and pressure files of a
// small calculation step by step in its own way: in place, anew and renamed over the old file,
// truncated and written, stalling inside the last number, writing its files 1.5 seconds apart,
// starting from rest, removing and creating its output folder again, pausing in the middle of
// a file. Every numbered bitmap recorded must be the picture that `Nami --export` draws of a
// whole state the solver wrote, and the numbers run from 1 without gaps, the same for both
// windows.
//
// The clock of the checks is the test's: time goes on in steps of 100 ms, at each of which the
// settle timer's expiry and the check timer's tick are played as the timers would fire. The
// main window's own timers run but their signals are blocked, so that the event loop of a wait
// never runs a check. Where the file-system watch is exercised, each write is waited for until
// the watch has seen it.
#include <sys/stat.h>

#include <QCryptographicHash>
#include <QLineEdit>
#include <QProcess>
#include <QSignalBlocker>
#include <QTimer>
#include <filesystem>

#include "batch/follow_core.h"
#include "batch/follow_run.h"
#include "data/batch_tables.h"
#include "data/host.h"
#include "data/readers.h"
#include "main/redraw.h"
#include "main_window_fixture.h"
#include "platform/messages.h"
#include "test_sequential_fixture.h"

using namespace batchfixture;

namespace {
constexpr int kNi = 9;  // grid nodes in i and j
constexpr int kNj = 7;

QByteArray nodeText(const std::function<QByteArray(int, int)> &line) {
  QByteArray text = QByteArray::number(0) + ' ' + QByteArray::number(kNi - 1) + " 0 " +
                    QByteArray::number(kNj - 1) + '\n';
  for (int i = 0; i < kNi; ++i)
    for (int j = 0; j < kNj; ++j) text += line(i, j) + '\n';
  return text;
}

QByteArray gridText() {
  return nodeText([](int i, int j) { return QByteArray::number(i) + ' ' + QByteArray::number(j); });
}

// The velocity of a step: a swirl turning from step to step; at rest (every component 0) when
// `rest` is set.
QByteArray velocityText(int step, bool rest = false) {
  return nodeText([step, rest](int i, int j) {
    if (rest) return QByteArray("0 0");
    const double angle = 0.7 * step + 0.25 * i - 0.15 * j;
    const double speed = 1.0 + 0.1 * ((i * 3 + j + step) % 5);
    return QByteArray::number(speed * std::cos(angle), 'f', 4) + ' ' +
           QByteArray::number(speed * std::sin(angle), 'f', 4);
  });
}

// The pressure of a step: a saw-tooth moving on with the step. Every step holds the values 0
// to 875, so the contour levels (fixed when the window opened) suit every step as they suit a
// fresh export of it; the values are whole numbers, so a cut last number reads as another one.
QByteArray pressureText(int step) {
  return nodeText(
      [step](int i, int j) { return QByteArray::number(((i + 2 * j + step) % 8) * 125); });
}

enum class Mode { Timer, Watch };

// How a solver puts a whole file in place.
enum class Write {
  InPlace,          // rewrites the old file from its start, then cuts it to the new length
  RenameOver,       // writes a new file and renames it over the old one
  TruncateAndWrite  // empties the old file, then writes it
};
}  // namespace

class TestFollowSolvers : public QObject {
  Q_OBJECT

  TNami_Main_Form *main_ = nullptr;
  std::unique_ptr<QTemporaryDir> dir_;
  QTemporaryDir exports_;               // pictures of `Nami --export`, kept for all tests
  QHash<QByteArray, QImage> exported_;  // by the file's kind and content
  std::int64_t clock_ = 0;
  QDateTime base_;
  std::int64_t timerStartMs_ = 0;  // when the played check timer was started
  int timerInterval_ = 0;
  int timerRound_ = 0;
  QList<QByteArray> velocities_;  // every whole state the solver wrote, in order
  QList<QByteArray> pressures_;
  std::unique_ptr<QSignalBlocker> blockFollowTimer_;
  std::unique_ptr<QSignalBlocker> blockProgressTimer_;

  QString runDir() const { return dir_->filePath(QStringLiteral("run")); }
  QString runFile(const char *name) const { return runDir() + '/' + QString::fromLatin1(name); }
  QString pictures() const { return dir_->filePath(QStringLiteral("pictures")); }
  FollowWatch &watch() { return FollowRun().watch(); }

  // ---- the solver's writes ---------------------------------------------------------------

  // The file's modification time is the test clock's, as a solver's write would leave it.
  void stamp(const QString &path) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(base_.addMSecs(clock_), QFileDevice::FileModificationTime));
  }

  void write(const QString &path, const QByteArray &text, Write how) {
    if (how == Write::RenameOver) {
      const QString fresh = path + QStringLiteral(".new");
      writeText(fresh, text);
      stamp(fresh);
      std::filesystem::rename(fresh.toStdString(), path.toStdString());
      return;
    }
    QFile file(path);
    const auto openMode =
        how == Write::InPlace ? QIODevice::ReadWrite : QIODevice::WriteOnly | QIODevice::Truncate;
    QVERIFY(file.open(openMode));
    QCOMPARE(file.write(text), text.size());
    if (how == Write::InPlace) QVERIFY(file.resize(text.size()));
    file.close();
    stamp(path);
  }

  // Whole writes: the state is one the recording may show.
  void writeVelocity(const QByteArray &text, Write how = Write::TruncateAndWrite) {
    write(runFile("FLOW.V"), text, how);
    velocities_ << text;
  }
  void writePressure(const QByteArray &text, Write how = Write::TruncateAndWrite) {
    write(runFile("PRES.P"), text, how);
    pressures_ << text;
  }

  // A part of a file: the first part empties the file, the others are appended.
  void writePart(const QString &path, const QByteArray &part, bool first) {
    QFile file(path);
    QVERIFY(file.open(first ? QIODevice::WriteOnly | QIODevice::Truncate
                            : QIODevice::WriteOnly | QIODevice::Append));
    QCOMPARE(file.write(part), part.size());
    file.close();
    stamp(path);
  }

  // Writes `part` at `offset` of the file, leaving what follows it, as a solver rewriting a
  // file in place does; then cuts the file to `length` bytes (-1: leaves its length).
  void writeAt(const QString &path, qint64 offset, const QByteArray &part, qint64 length) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.seek(offset));
    QCOMPARE(file.write(part), part.size());
    if (length >= 0) QVERIFY(file.resize(length));
    file.close();
    stamp(path);
  }

  // Waits until the watch has seen the last write.
  void seenByTheWatch() {
    if (watch().watching()) QTRY_COMPARE_WITH_TIMEOUT(watch().lastChangeMs(), clock_, 10000);
  }

  // ---- time -------------------------------------------------------------------------------

  // The check timer as it would fire: every interval after it was last started. A new
  // interval or a round starts it again.
  void playTimers() {
    QTimer *timer = main_->Follow_Timer;
    if (timer->interval() != timerInterval_ || follow_round != timerRound_) {
      timerInterval_ = timer->interval();
      timerRound_ = follow_round;
      timerStartMs_ = clock_;
    }
    if (timer->isActive() && clock_ - timerStartMs_ >= timer->interval()) {
      timerStartMs_ = clock_;
      FollowRun().Follow_TimerTimer();
      timerInterval_ = timer->interval();
      timerRound_ = follow_round;
    }
    if (clock_ % 1000 == 0 && main_->Progress_Timer->isActive()) FollowRun().Progress_TimerTimer();
  }

  void advance(std::int64_t ms) {
    for (std::int64_t t = 0; t < ms; t += 100) {
      clock_ += 100;
      if (watch().watching()) watch().settleTimerTimeout();
      playTimers();
    }
  }

  // ---- the project -----------------------------------------------------------------------

  void openProject() {
    QVERIFY(QDir().mkpath(runDir()));
    QVERIFY(QDir().mkpath(pictures()));
    writeText(runFile("CASE.GRD"), gridText());
    writeVelocity(velocityText(0));
    writePressure(pressureText(0));
    Grid_File_Name = runFile("CASE.GRD");
    grid_count = 1;
    Vector_File_Number = 1;
    Vector_File_Name[1] = runFile("FLOW.V");
    Scalar_File_Number = 1;
    Scalar_File_Name[1] = runFile("PRES.P");
    ReadGridFile(Grid_File_Name);
    OpenVectorWindow(Vector_File_Name[1]);
    OpenScalarWindow(Scalar_File_Name[1]);
    QCOMPARE(PlotWindows().size(), 2);
  }

  void startFollowing(Mode mode, int settleMs = 1000, double minutes = 10, bool forced = false,
                      int repeats = 1000) {
    video_mode = true;
    Auto_Bitmap = true;
    Path_Sequential_Save = pictures();
    Repeat_Time = minutes;
    Time_Limit = 10;
    Repeat_Number = repeats;
    Read_Forced = forced;
    Follow_Watch = mode == Mode::Watch;
    Settle_Time = settleMs / 1000.0;
    FollowRun().controller().start();
    timerInterval_ = main_->Follow_Timer->interval();
    timerRound_ = follow_round;
    timerStartMs_ = clock_;
  }

  // ---- the pictures ----------------------------------------------------------------------

  // The picture `Nami --export` draws of the window on one state of a file, in video mode.
  QImage exported(const QByteArray &text, bool vector) {
    const QByteArray key =
        (vector ? "V" : "P") + QCryptographicHash::hash(text, QCryptographicHash::Sha1).toHex();
    if (exported_.contains(key)) return exported_.value(key);
    const QString folder = exports_.filePath(QString::fromLatin1(key));
    if (!QDir().mkpath(folder)) return QImage();
    writeText(folder + "/CASE.GRD", gridText());
    writeText(folder + "/FLOW.V", vector ? text : velocityText(0));
    writeText(folder + "/PRES.P", vector ? pressureText(0) : text);
    QProcess nami;
    nami.start(QStringLiteral(NAMI_EXECUTABLE),
               {"--export", "--grid", folder + "/CASE.GRD", "--vector", folder + "/FLOW.V",
                "--scalar", folder + "/PRES.P", "--open", vector ? "FLOW.V" : "PRES.P", "--set",
                "video_mode=1", "--bmp", folder + "/picture.bmp"});
    if (!nami.waitForFinished(60000) || nami.exitCode() != 0) {
      qWarning() << "export failed:" << nami.readAllStandardError();
      return QImage();
    }
    const QImage picture = rgb(QImage(folder + "/picture.bmp", "BMP"));
    exported_.insert(key, picture);
    return picture;
  }

  // The numbers of one window's bitmaps, in order.
  QList<int> bitmapNumbers(const QString &prefix) const {
    QList<int> numbers;
    for (const QString &name :
         QDir(pictures()).entryList({prefix + "0????.bmp"}, QDir::Files, QDir::Name))
      numbers << name.mid(prefix.size() + 1, 4).toInt();
    return numbers;
  }

  // The step whose whole state of the file the bitmap shows, or -1.
  int stepShown(const QString &bitmap, const QList<QByteArray> &states, bool vector) {
    const QImage picture = rgb(QImage(bitmap, "BMP"));
    for (int s = 0; s < states.size(); ++s)
      if (picture == exported(states[s], vector)) return s;
    return -1;
  }

  // Both windows have the bitmaps 1 .. N, each the export of a whole state the solver wrote;
  // the states' positions in the solver's writes, round by round, are `steps`.
  void verifyRecording(const QList<int> &steps) {
    QList<int> expectedNumbers;
    for (int k = 1; k <= steps.size(); ++k) expectedNumbers << k;
    QCOMPARE(bitmapNumbers(QStringLiteral("Vec")), expectedNumbers);
    QCOMPARE(bitmapNumbers(QStringLiteral("Cnt")), expectedNumbers);
    QList<int> velocitySteps, pressureSteps;
    for (int k = 1; k <= steps.size(); ++k) {
      const QString number = QString::asprintf("0%04d.bmp", k);
      velocitySteps << stepShown(pictures() + "/Vec" + number, velocities_, true);
      pressureSteps << stepShown(pictures() + "/Cnt" + number, pressures_, false);
    }
    QCOMPARE(velocitySteps, steps);
    QCOMPARE(pressureSteps, steps);
  }

 private slots:
  void initTestCase() {
    main_ = ShowMainWindow(QSize(1400, 1000));
    QVERIFY(main_);
    FollowRun().Clock = [this] { return clock_; };
    blockFollowTimer_ = std::make_unique<QSignalBlocker>(main_->Follow_Timer);
    blockProgressTimer_ = std::make_unique<QSignalBlocker>(main_->Progress_Timer);
  }
  void cleanupTestCase() {
    blockFollowTimer_.reset();
    blockProgressTimer_.reset();
    resetAll();
    delete main_;
  }
  void init() {
    resetAll();
    dir_ = std::make_unique<QTemporaryDir>();
    base_ = QDateTime::currentDateTime().addDays(-1);
    clock_ = 0;
    velocities_.clear();
    pressures_.clear();
    openProject();
  }
  void cleanup() {
    FollowRun().controller().stop();
    follow_mode = false;
    Follow_Watch = false;
    Settle_Time = 1.0;
  }

  // Solvers that write whole files, each in its own way, one step every ten seconds: every
  // step is recorded once, soon after its last write.
  void wholeWrites_data() {
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<Write>("how");
    QTest::newRow("watched, in place") << Mode::Watch << Write::InPlace;
    QTest::newRow("watched, renamed over") << Mode::Watch << Write::RenameOver;
    QTest::newRow("watched, truncated and written") << Mode::Watch << Write::TruncateAndWrite;
    QTest::newRow("timed, renamed over") << Mode::Timer << Write::RenameOver;
  }
  void wholeWrites() {
    QFETCH(Mode, mode);
    QFETCH(Write, how);
    MessageRecorder messages;
    startFollowing(mode, 1000, 0.05);  // timed checks every 3 seconds after the first round
    for (int step = 1; step <= 3; ++step) {
      advance(5000);
      writeVelocity(velocityText(step), how);
      writePressure(pressureText(step), how);
      seenByTheWatch();
      advance(5000);
    }
    verifyRecording({1, 2, 3});
    QVERIFY(messages.empty());
  }

  // A solver that stalls before the last bytes of its pressure file: the file ends inside its
  // last number for fifteen seconds. Its earlier versions ended with a line end, so it is
  // still being written however long it stays so: nothing of the cut field is drawn or
  // recorded, and the notice says the file is being written.
  void stallInsideTheLastNumber_data() {
    QTest::addColumn<Mode>("mode");
    QTest::newRow("timed") << Mode::Timer;
    QTest::newRow("watched") << Mode::Watch;
  }
  void stallInsideTheLastNumber() {
    QFETCH(Mode, mode);
    MessageRecorder messages;
    startFollowing(mode, 1000, 0.05);
    TNami_Sub_Form *pressureWindow = PlotWindows()[1];
    for (int step = 1; step <= 3; ++step) {
      advance(5000);
      const QByteArray whole = pressureText(step);
      const QByteArray cut = whole.chopped(3);  // "625\n" stops at "6"
      QVERIFY(exported(cut, false) != exported(whole, false));
      writeVelocity(velocityText(step));
      writePart(runFile("PRES.P"), cut, true);
      seenByTheWatch();
      const QImage before = rgb(pressureWindow->Image1->picture());
      advance(15000);
      QCOMPARE(rgb(pressureWindow->Image1->picture()), before);
      QCOMPARE(main_->Follow_Info_Edit->text(), QStringLiteral("計算出力結果書き込み中!"));
      writePart(runFile("PRES.P"), whole.right(3), false);
      pressures_ << whole;
      seenByTheWatch();
      advance(5000);
    }
    verifyRecording({1, 2, 3});
    QVERIFY(messages.empty());
  }

  // A solver that writes its velocity file and, 1.5 seconds later, its pressure file: a check
  // between the two sees only one of them rewritten and records nothing, the check after both
  // records the step.
  void filesWrittenApart_data() {
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<int>("settleMs");
    QTest::newRow("timed") << Mode::Timer << 1000;
    QTest::newRow("watched, 1 s settle time") << Mode::Watch << 1000;
    QTest::newRow("watched, 3 s settle time") << Mode::Watch << 3000;
  }
  void filesWrittenApart() {
    QFETCH(Mode, mode);
    QFETCH(int, settleMs);
    startFollowing(mode, settleMs, 0.05);
    for (int step = 1; step <= 4; ++step) {
      advance(5000);
      writeVelocity(velocityText(step));
      seenByTheWatch();
      advance(1500);
      writePressure(pressureText(step));
      seenByTheWatch();
      advance(6000);
    }
    verifyRecording({1, 2, 3, 4});
  }

  // A solver that starts from rest: its first step is a whole, valid velocity file with every
  // component 0. That is data: the frame and outline are drawn without arrows, the status bar
  // says so, and follow mode goes on recording the steps after it.
  void startFromRest() {
    MessageRecorder messages;
    startFollowing(Mode::Watch);
    for (int step = 1; step <= 3; ++step) {
      advance(5000);
      writeVelocity(velocityText(step, step == 1));
      writePressure(pressureText(step));
      seenByTheWatch();
      advance(5000);
      if (step == 1)
        QCOMPARE(Host().statusText(kStatusNoticeEdit), QStringLiteral("速度がすべて0です"));
    }
    QVERIFY2(messages.empty(), qPrintable(messages.texts().join('\n')));
    QCOMPARE(PlotWindows().size(), 2);
    QVERIFY(follow_mode && !FollowRun().controller().finished());
    verifyRecording({1, 2, 3});
    QCOMPARE(Host().statusText(kStatusNoticeEdit), QString());
  }

  // A solver that removes its output folder and creates it again at every step: a round
  // while the files are gone records nothing and says so; the watch follows the new folder and
  // its files, and every step is drawn within two seconds of its last write (the timed checks
  // are ten minutes apart).
  void recreatedFolder() {
    startFollowing(Mode::Watch);
    std::int64_t latest = 0;
    for (int step = 1; step <= 3; ++step) {
      advance(5000);
      QVERIFY(QDir(runDir()).removeRecursively());
      QTRY_VERIFY_WITH_TIMEOUT(!watch().watchedPaths().contains(runDir()), 10000);
      const QList<int> recorded = bitmapNumbers(QStringLiteral("Vec"));
      advance(3000);
      QCOMPARE(bitmapNumbers(QStringLiteral("Vec")), recorded);
      QCOMPARE(main_->Follow_Info_Edit->text(), QStringLiteral("計算出力結果書き込み中!"));
      QVERIFY(QDir().mkpath(runDir()));
      writeText(runFile("CASE.GRD"), gridText());
      writeVelocity(velocityText(step));
      writePressure(pressureText(step));
      seenByTheWatch();
      const std::int64_t written = clock_;
      const int round = follow_round;
      while (follow_round == round && clock_ - written < 10000) advance(100);
      latest = std::max(latest, clock_ - written);
    }
    QVERIFY2(latest <= 2000, qPrintable(QString::number(latest)));
    verifyRecording({1, 2, 3});
  }

  // A solver that pauses twenty seconds in the middle of its pressure file, after a first step
  // written whole. Truncated and written, the file is short of its nodes meanwhile and nothing
  // is recorded, even with a reading forced at every check; in place without truncating, its
  // content cannot tell, and a settle time longer than the pause keeps the watch from reading
  // it (the timed checks are ten minutes apart).
  void pauseInTheMiddleOfAFile_data() {
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<bool>("forced");
    QTest::addColumn<Write>("how");
    QTest::addColumn<int>("settleMs");
    QTest::newRow("watched, truncated") << Mode::Watch << false << Write::TruncateAndWrite << 1000;
    QTest::newRow("timed and forced, truncated")
        << Mode::Timer << true << Write::TruncateAndWrite << 1000;
    QTest::newRow("watched, in place, settle time over the pause")
        << Mode::Watch << false << Write::InPlace << 30000;
  }
  void pauseInTheMiddleOfAFile() {
    QFETCH(Mode, mode);
    QFETCH(bool, forced);
    QFETCH(Write, how);
    QFETCH(int, settleMs);
    MessageRecorder messages;
    // Timed: a check every 6 seconds after the first round.
    startFollowing(mode, settleMs, mode == Mode::Watch ? 10 : 0.1, forced);
    advance(5000);
    writeVelocity(velocityText(1));
    writePressure(pressureText(1));
    seenByTheWatch();
    advance(5000);
    const QString path = runFile("PRES.P");
    for (int step = 2; step <= 3; ++step) {
      writeVelocity(velocityText(step));
      const QByteArray whole = pressureText(step);
      const qsizetype half = whole.indexOf('\n', whole.size() / 2) + 1;
      if (how == Write::InPlace)
        writeAt(path, 0, whole.left(half), -1);
      else
        writePart(path, whole.left(half), true);
      seenByTheWatch();
      advance(20000);
      if (how == Write::InPlace)
        writeAt(path, half, whole.mid(half), whole.size());
      else
        writePart(path, whole.mid(half), false);
      pressures_ << whole;
      seenByTheWatch();
      advance(settleMs + 5000);
    }
    QVERIFY(messages.empty());
    if (!forced) {
      verifyRecording({1, 2, 3});
      return;
    }
    // Forced rounds record whatever whole state there is, the same state more than once; the
    // rounds in the pauses record nothing.
    QList<int> steps;
    for (int k = 1; k <= bitmapNumbers(QStringLiteral("Cnt")).size(); ++k)
      steps << stepShown(pictures() + QString::asprintf("/Cnt0%04d.bmp", k), pressures_, false);
    QVERIFY(std::is_sorted(steps.begin(), steps.end()));
    for (int step : {1, 2, 3}) QVERIFY(steps.contains(step));
    verifyRecording(steps);
  }
};

QTEST_MAIN(TestFollowSolvers)
#include "test_follow_solvers.moc"
