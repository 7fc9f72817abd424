// Follow mode's stamps, change test, names, window lookup and check timing, driven by an
// injected clock, and the sequential conversion's bitmap names and time text.
#include <sys/stat.h>

#include <QFile>
#include <QFileSystemWatcher>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>

#include "batch/file_stamp.h"
#include "batch/follow_core.h"
#include "batch/follow_watch.h"
#include "batch/sequential_core.h"
#include "data/batch_tables.h"
#include "data/tables.h"
#include "platform/messages.h"

namespace {
void writeFile(const QString &path, const QByteArray &bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

void setStamp(const QString &path, const QDateTime &time) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::ReadWrite));
  QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
}

// The check interval (minutes), time limit (hours), repetition limit and forced reading.
void setFollowSettings(double minutes, double hours, int repeats, bool forced) {
  Repeat_Time = minutes;
  Time_Limit = hours;
  Repeat_Number = repeats;
  Read_Forced = forced;
}

// A project with one vector file, V.V in `dir`, stamped `time`.
void oneVectorFile(const QTemporaryDir &dir, const QDateTime &time) {
  Vector_File_Number = 1;
  Vector_File_Name[1] = dir.filePath(QStringLiteral("V.V"));
  writeFile(Vector_File_Name[1], "0 0 0 0\n1 1\n");
  setStamp(Vector_File_Name[1], time);
}

class FakeView : public FollowView {
 public:
  void setFollowInfoText(const QString &text) override { info = text; }
  void setFollowTimeText(const QString &text) override { time = text; }
  void setTimersRunning(bool on, int interval) override {
    running = on;
    intervalMs = interval;
  }
  RoundResult refreshAllWindows() override {
    ++rounds;
    return {notice.isEmpty(), notice};
  }
  std::int64_t nowMs() const override { return clock; }
  void setWatching(bool on) override { watching = on; }

  QString info, time;
  bool watching = false;
  bool running = false;
  int intervalMs = 0;
  int rounds = 0;
  QString notice;  // a round with a notice could not be recorded
  std::int64_t clock = 0;
};
}  // namespace

class TestFollowCore : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    ResetProject();
    for (auto &info : ViewInfoTable) info = ViewInfo{};
    Follow_Watch = false;
  }

  void dosStampHasTwoSecondSteps() {
    const QDateTime t(QDate(1997, 10, 1), QTime(13, 45, 31));
    const std::uint32_t packed = std::uint32_t(PackDosStamp(t));
    QCOMPARE(packed >> 25, 17u);
    QCOMPARE((packed >> 21) & 0xF, 10u);
    QCOMPARE((packed >> 16) & 0x1F, 1u);
    QCOMPARE((packed >> 11) & 0x1F, 13u);
    QCOMPARE((packed >> 5) & 0x3F, 45u);
    QCOMPARE(packed & 0x1F, 15u);
    QCOMPARE(PackDosStamp(t.addSecs(-1)), PackDosStamp(t));  // 30 and 31 share a step
    QVERIFY(PackDosStamp(t.addSecs(1)) != PackDosStamp(t));
    QCOMPARE(DosFileStamp(QStringLiteral("/no/such/file")), -1);
  }

  void filesChanged_data() {
    QTest::addColumn<QList<int>>("vectorShifts");  // seconds added to each vector file
    QTest::addColumn<QList<int>>("scalarShifts");
    QTest::addColumn<bool>("changed");
    QTest::newRow("all rewritten") << QList<int>{10, 10} << QList<int>{10} << true;
    QTest::newRow("none rewritten") << QList<int>{0, 0} << QList<int>{0} << false;
    QTest::newRow("only some") << QList<int>{10, 0} << QList<int>{10} << false;
    QTest::newRow("scalar unchanged") << QList<int>{10, 10} << QList<int>{0} << false;
    QTest::newRow("same two-second step") << QList<int>{1, 1} << QList<int>{1} << false;
  }
  void filesChanged() {
    QFETCH(QList<int>, vectorShifts);
    QFETCH(QList<int>, scalarShifts);
    QFETCH(bool, changed);
    QTemporaryDir dir;
    const QDateTime base(QDate(2026, 1, 1), QTime(10, 0, 0));
    Vector_File_Number = int(vectorShifts.size());
    Scalar_File_Number = int(scalarShifts.size());
    for (int k = 1; k <= Vector_File_Number; ++k) {
      Vector_File_Name[size_t(k)] = dir.filePath(QStringLiteral("V%1.V").arg(k));
      writeFile(Vector_File_Name[size_t(k)], "0 0 0 0\n1 1\n");
      setStamp(Vector_File_Name[size_t(k)], base);
    }
    for (int k = 1; k <= Scalar_File_Number; ++k) {
      Scalar_File_Name[size_t(k)] = dir.filePath(QStringLiteral("S%1.P").arg(k));
      writeFile(Scalar_File_Name[size_t(k)], "0 0 0 0\n1\n");
      setStamp(Scalar_File_Name[size_t(k)], base);
    }
    RecordFileAges();
    for (int k = 1; k <= Vector_File_Number; ++k)
      setStamp(Vector_File_Name[size_t(k)], base.addSecs(vectorShifts[k - 1]));
    for (int k = 1; k <= Scalar_File_Number; ++k)
      setStamp(Scalar_File_Name[size_t(k)], base.addSecs(scalarShifts[k - 1]));
    QCOMPARE(FilesChanged(), changed);
    // A check records nothing: the next one compares with the same stamps.
    QCOMPARE(FilesChanged(), changed);
    RecordFileAges(CurrentFileAges());
    QCOMPARE(FilesChanged(), false);
  }

  void projectWithoutDataFilesCountsAsChanged() { QVERIFY(FilesChanged()); }

  void repeatTime() {
    QCOMPARE(AutoRepeatTimeValue(2, 4), 30.0);
    QCOMPARE(RepeatTimeBound(720, 1000), 43);
    QCOMPARE(RepeatTimeBound(2, 4), 30);
    QCOMPARE(RepeatTimeBound(1, 1000), 1);
    QCOMPARE(RepeatTimeRangeText(1, 1), QStringLiteral("1 < Repeat Time < 60"));
  }

  void autoBitmapNames_data() {
    QTest::addColumn<int>("fileType");
    QTest::addColumn<int>("viewType");
    QTest::addColumn<int>("same");
    QTest::addColumn<int>("round");
    QTest::addColumn<QString>("name");
    QTest::newRow("contour first round") << 2 << 0 << 0 << 1 << "Cnt00001.bmp";
    QTest::newRow("contour second round") << 2 << 0 << 0 << 2 << "Cnt00002.bmp";
    QTest::newRow("k-e") << 2 << 1 << 3 << 12 << "All30012.bmp";
    QTest::newRow("row") << 2 << 2 << 0 << 1 << "Row00001.bmp";
    QTest::newRow("column") << 2 << 3 << 0 << 1 << "Col00001.bmp";
    QTest::newRow("detail") << 2 << 4 << 0 << 1 << "Det00001.bmp";
    QTest::newRow("fill") << 2 << 5 << 1 << 9999 << "Bet19999.bmp";
    QTest::newRow("vector") << 1 << 0 << 2 << 7 << "Vec20007.bmp";
  }
  void autoBitmapNames() {
    QFETCH(int, fileType);
    QFETCH(int, viewType);
    QFETCH(int, same);
    QFETCH(int, round);
    QFETCH(QString, name);
    Path_Sequential_Save = QStringLiteral("/tmp/shots");
    ViewInfoTable[3].FileType = static_cast<FileType>(fileType);
    ViewInfoTable[3].ScalarViewType = static_cast<ScalarViewType>(viewType);
    ViewInfoTable[3].Same_number = same;
    QCOMPARE(AutoBitmapName(3, round), QStringLiteral("/tmp/shots/") + name);
  }

  // Until the first round the checks come every second; after it every Repeat_Time minutes,
  // and the countdown shows the seconds to the next check.
  void checksFollowTheClock() {
    FakeView view;
    setFollowSettings(30, 2, 10, true);
    FollowController controller(view);
    controller.start();
    QVERIFY(follow_mode);
    QVERIFY(view.running);
    QCOMPARE(view.intervalMs, 1000);
    QCOMPARE(follow_countdown, 1);
    QCOMPARE(follow_round, 1);
    view.clock = 1000;
    controller.followTimerTick();
    QCOMPARE(view.rounds, 1);
    QCOMPARE(view.intervalMs, 30 * 60000);
    QCOMPARE(follow_countdown, 1800);
    for (int s = 1; s <= 3; ++s) {
      view.clock = 1000 + s * 1000;
      controller.progressTimerTick();
    }
    QCOMPARE(view.time, QStringLiteral("1797 秒"));
    QCOMPARE(view.info, QStringLiteral("UpDate Check まで"));
    // Three more checks within the time limit refresh three more rounds.
    for (int k = 1; k <= 3; ++k) {
      view.clock = 1000 + k * 1800 * 1000;
      controller.followTimerTick();
    }
    QCOMPARE(view.rounds, 4);
    QCOMPARE(follow_round, 5);
    QCOMPARE(follow_countdown, 1800);
    QVERIFY(view.running);
    // The next check falls after the two-hour limit: follow mode ends without a refresh.
    view.clock = 1000 + 4 * 1800 * 1000;
    controller.followTimerTick();
    QCOMPARE(view.rounds, 4);
    QVERIFY(!view.running);
    QCOMPARE(view.info, QStringLiteral("追尾終了"));
    QCOMPARE(follow_ticks, 7201);
    QVERIFY(follow_mode);  // ended, but on until the user ends it
  }

  // Before the first refresh unchanged files are checked again every second.
  void firstChecksComeEverySecondUntilARound() {
    QTemporaryDir dir;
    oneVectorFile(dir, QDateTime::currentDateTime());
    FakeView view;
    setFollowSettings(10, 1, 5, false);
    FollowController controller(view);
    controller.start();
    for (int s = 1; s <= 3; ++s) {
      view.clock = s * 1000;
      controller.followTimerTick();
      QCOMPARE(view.rounds, 0);
      QCOMPARE(view.intervalMs, 1000);
      QCOMPARE(follow_countdown, 1);
    }
    setStamp(Vector_File_Name[1], QDateTime::currentDateTime().addSecs(60));
    view.clock = 4000;
    controller.followTimerTick();
    QCOMPARE(view.rounds, 1);
    QCOMPARE(view.intervalMs, 600000);
    QCOMPARE(follow_countdown, 600);
  }

  // A round that could not be recorded (a file was being written) counts nothing and records
  // no stamps: the notice stays until a round is recorded, and the round is tried again every
  // second, every file still counting as rewritten.
  void unrecordedRoundIsTriedAgain() {
    QTemporaryDir dir;
    const QDateTime base(QDate(2026, 1, 1), QTime(10, 0, 0));
    oneVectorFile(dir, base);
    FakeView view;
    setFollowSettings(1, 1, 5, false);
    FollowController controller(view);
    controller.start();
    view.clock = 1000;
    controller.followTimerTick();
    QCOMPARE(view.rounds, 0);
    setStamp(Vector_File_Name[1], base.addSecs(10));
    view.notice = QStringLiteral("計算出力結果書き込み中");
    for (int k = 1; k <= 2; ++k) {
      view.clock = 1000 + k * 1000;
      controller.followTimerTick();
      QCOMPARE(view.rounds, k);
      QCOMPARE(follow_round, 1);
      QCOMPARE(view.intervalMs, 1000);
      QCOMPARE(view.info, view.notice);
      controller.progressTimerTick();
      QCOMPARE(view.info, view.notice);
      QCOMPARE(view.time, QStringLiteral("1 秒"));
    }
    view.notice.clear();
    view.clock = 4000;
    controller.followTimerTick();
    QCOMPARE(view.rounds, 3);
    QCOMPARE(follow_round, 2);
    QCOMPARE(view.intervalMs, 60000);
    controller.progressTimerTick();
    QCOMPARE(view.info, QStringLiteral("UpDate Check まで"));
    // The stamps of the recorded round are the ones compared with now.
    view.clock = 64000;
    controller.followTimerTick();
    QCOMPARE(view.rounds, 3);
  }

  // The countdown starts again at every tick of the check timer and never goes below 0, also
  // while a box keeps the check off.
  void countdownNeverGoesBelowZero() {
    FakeView view;
    setFollowSettings(1, 1, 5, true);
    FollowController controller(view);
    controller.start();
    view.clock = 1000;
    controller.followTimerTick();
    QCOMPARE(view.intervalMs, 60000);
    view.clock = 59500;
    controller.progressTimerTick();
    QCOMPARE(view.time, QStringLiteral("2 秒"));
    view.clock = 66000;  // the timer is late
    controller.progressTimerTick();
    QCOMPARE(view.time, QStringLiteral("0 秒"));
    {
      MessageRecorder messages;
      messages.whileOpen([&](const MessageRequest &) {
        controller.followTimerTick();  // put off: tried again every second
        QCOMPARE(view.intervalMs, 1000);
        QCOMPARE(view.time, QStringLiteral("1 秒"));
        for (int s = 1; s <= 5; ++s) {
          view.clock += 1000;
          controller.progressTimerTick();
          QCOMPARE(view.time, QStringLiteral("0 秒"));
          controller.followTimerTick();
          QCOMPARE(view.time, QStringLiteral("1 秒"));
        }
        QCOMPARE(view.rounds, 1);
      });
      warningBox(QStringLiteral("box"));
    }
    controller.followTimerTick();
    QCOMPARE(view.rounds, 2);
    QCOMPARE(view.time, QStringLiteral("60 秒"));
    QCOMPARE(follow_countdown, 60);
  }

  // The repetition limit is reached after Repeat_Number - 1 recorded rounds; a round that
  // could not be recorded does not count.
  void repetitionLimitCountsRecordedRounds() {
    FakeView view;
    setFollowSettings(1, 720, 3, true);
    FollowController controller(view);
    controller.start();
    for (int k = 1; k <= 6 && view.running; ++k) {
      view.notice = k == 2 ? QStringLiteral("計算出力結果書き込み中") : QString();
      view.clock = k * 60000;
      controller.followTimerTick();
    }
    QCOMPARE(view.rounds, 3);
    QCOMPARE(follow_round, 3);
    QCOMPARE(view.info, QStringLiteral("追尾終了"));
  }

  // A settled change runs the check of the check timer: a round when every file changed, and
  // then the interval starts again; without a change the timer and its countdown stay.
  void settledCheck_data() {
    QTest::addColumn<bool>("rewritten");
    QTest::addColumn<int>("rounds");
    QTest::addColumn<int>("countdown");  // after three countdown ticks and the check
    QTest::addColumn<int>("checks");     // times the check timer was set
    QTest::newRow("rewritten") << true << 1 << 600 << 1;
    QTest::newRow("unchanged") << false << 0 << 597 << 0;
  }
  void settledCheck() {
    QFETCH(bool, rewritten);
    QFETCH(int, rounds);
    QFETCH(int, countdown);
    QFETCH(int, checks);
    QTemporaryDir dir;
    const QDateTime base(QDate(2026, 1, 1), QTime(10, 0, 0));
    oneVectorFile(dir, base);
    FakeView view;
    setFollowSettings(10, 1, 5, true);
    Follow_Watch = true;
    FollowController controller(view);
    controller.start();
    QVERIFY(view.watching);
    view.clock = 1000;
    controller.followTimerTick();  // the first round: checks every ten minutes from now on
    Read_Forced = false;
    QCOMPARE(view.rounds, 1);
    for (int s = 1; s <= 3; ++s) {
      view.clock = 1000 + s * 1000;
      controller.progressTimerTick();
    }
    view.intervalMs = 0;
    if (rewritten) setStamp(Vector_File_Name[1], base.addSecs(60));
    view.clock = 4000;
    QVERIFY(controller.settledCheck());
    QCOMPARE(view.rounds, 1 + rounds);
    QCOMPARE(follow_round, 2 + rounds);
    QCOMPARE(follow_countdown, countdown);
    QCOMPARE(view.intervalMs, checks ? 600000 : 0);
    QVERIFY(view.running);
    QVERIFY(view.watching);
  }

  // Past the round limit or the time limit no settled change runs a check; the time limit is
  // also met by a settled check.
  void settledCheckKeepsTheLimits() {
    FakeView view;
    setFollowSettings(1, 1, 2, true);
    Follow_Watch = true;
    FollowController controller(view);
    controller.start();
    view.clock = 1000;
    QVERIFY(controller.settledCheck());
    QCOMPARE(view.rounds, 1);
    QVERIFY(controller.finished());  // round limit: Repeat_Number - 1 rounds
    QVERIFY(!view.watching);
    QVERIFY(controller.settledCheck());
    QCOMPARE(view.rounds, 1);

    Repeat_Number = 100;
    controller.start();
    QVERIFY(view.watching);
    view.clock = 1000 + 3600 * 1000;
    QVERIFY(controller.settledCheck());
    QCOMPARE(view.rounds, 1);
    QVERIFY(controller.finished());
    QCOMPARE(view.info, QStringLiteral("追尾終了"));
    QVERIFY(!view.watching);
    controller.stop();
    QVERIFY(!view.watching);
  }

  // A settled change that comes during a round is asked for again, not lost; switching the
  // watch while following starts or stops it at once.
  void settledCheckDuringARoundIsAskedAgain() {
    struct ReentrantView : FakeView {
      FollowController *controller = nullptr;
      QList<bool> answers;
      RoundResult refreshAllWindows() override {
        answers << controller->settledCheck();
        return FakeView::refreshAllWindows();
      }
    } view;
    setFollowSettings(1, 1, 100, true);
    FollowController controller(view);
    view.controller = &controller;
    controller.start();
    QVERIFY(!view.watching);
    Follow_Watch = true;
    controller.watchSettingChanged();
    QVERIFY(view.watching);
    view.clock = 1000;
    controller.followTimerTick();
    QCOMPARE(view.answers, QList<bool>{false});
    QCOMPARE(view.rounds, 1);
    Follow_Watch = false;
    controller.watchSettingChanged();
    QVERIFY(!view.watching);
  }

  // The watch asks for a check once the followed files have been quiet for the settle time;
  // each change starts the settle time again. A followed file replaced by a rename is watched
  // again, and other files written in the folder do not count. The clock is the test's: the
  // settle timer's expiry is played by calling its handler at each step of the clock.
  void watchAsksWhenTheFilesHaveSettled() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("V.V"));
    writeFile(file, "0 0 0 0\n1 1\n");
    std::int64_t clock = 0;
    int asked = 0;
    FollowWatch watch([&] { return clock; },
                      [&] {
                        ++asked;
                        return true;
                      });
    watch.watch({file, dir.filePath(QStringLiteral("MISSING.P"))}, 1000);
    QCOMPARE(watch.watchedPaths(), (QStringList{file, dir.path()}));
    const QDateTime base(QDate(2026, 1, 1), QTime(10, 0, 0));
    // The solver writes files of one size; each write has a stamp of its own.
    int writes = 0;
    auto solverWrite = [&](const QString &path, const QByteArray &bytes) {
      writeFile(path, bytes);
      setStamp(path, base.addSecs(++writes));
    };
    // The steps at which the clock stands when the check is asked for.
    auto stepUntilAsked = [&](std::int64_t until) {
      const int before = asked;
      while (asked == before && clock < until) {
        clock += 100;
        watch.settleTimerTimeout();
      }
      return asked > before ? clock : -1;
    };

    clock = 1000;
    solverWrite(file, "0 0 0 0\n2 2\n");
    QTRY_COMPARE(watch.lastChangeMs(), std::int64_t(1000));
    QVERIFY(watch.changePending());
    clock = 1600;  // written again within the settle time
    solverWrite(file, "0 0 0 0\n3 3\n");
    QTRY_COMPARE(watch.lastChangeMs(), std::int64_t(1600));
    QCOMPARE(stepUntilAsked(5000), std::int64_t(2600));
    QVERIFY(!watch.changePending());
    QCOMPARE(stepUntilAsked(4000), std::int64_t(-1));  // asked once per change

    // Written anew and renamed over the followed file.
    clock = 10000;
    const QString fresh = dir.filePath(QStringLiteral("V.V.new"));
    solverWrite(fresh, "0 0 0 0\n4 4\n");
    std::filesystem::rename(fresh.toStdString(), file.toStdString());
    QTRY_COMPARE(watch.lastChangeMs(), std::int64_t(10000));
    QCOMPARE(stepUntilAsked(15000), std::int64_t(11000));
    QTRY_VERIFY(watch.watchedPaths().contains(file));
    clock = 20000;
    solverWrite(file, "0 0 0 0\n5 5\n");
    QTRY_COMPARE(watch.lastChangeMs(), std::int64_t(20000));
    QCOMPARE(stepUntilAsked(25000), std::int64_t(21000));

    // A bitmap written beside the followed file: the folder changes, the followed file not.
    QFileSystemWatcher folder({dir.path()});
    QSignalSpy folderChanges(&folder, &QFileSystemWatcher::directoryChanged);
    clock = 30000;
    writeFile(dir.filePath(QStringLiteral("Vec00001.bmp")), "BM");
    QTRY_VERIFY(!folderChanges.isEmpty());
    QTest::qWait(100);
    QVERIFY(!watch.changePending());
    QCOMPARE(watch.lastChangeMs(), std::int64_t(20000));

    // The missing file appears: it is a change, and it is watched from then on.
    writeFile(dir.filePath(QStringLiteral("MISSING.P")), "0 0 0 0\n1\n");
    QTRY_COMPARE(watch.lastChangeMs(), std::int64_t(30000));
    QTRY_VERIFY(watch.watchedPaths().contains(dir.filePath(QStringLiteral("MISSING.P"))));

    watch.stopWatching();
    QVERIFY(watch.watchedPaths().isEmpty());
    QVERIFY(!watch.changePending());
  }

  // A check that cannot run yet (a round is in progress) is asked for again.
  void watchAsksAgainWhenTheCheckCannotRun() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("S.P"));
    writeFile(file, "0 0 0 0\n1\n");
    std::int64_t clock = 0;
    QList<bool> answers{false, true};
    int asked = 0;
    FollowWatch watch([&] { return clock; }, [&] { return answers.value(asked++, true); });
    watch.watch({file}, 500);
    writeFile(file, "0 0 0 0\n2.5\n");
    QTRY_VERIFY(watch.changePending());
    clock = 500;
    watch.settleTimerTimeout();
    QCOMPARE(asked, 1);
    QVERIFY(watch.changePending());
    watch.settleTimerTimeout();
    QCOMPARE(asked, 2);
    QVERIFY(!watch.changePending());
  }

  // What a read of a window's file gives, by the file's own history: a file whose whole
  // versions ended with a line end is still being written while it ends inside its last
  // number, however long it stays so; a file whose whole versions never had a line end after
  // the last number is taken as it stands (the first time once it has not changed by the next
  // read). Files that are short, missing, no regular file or hold a bad number are never used.
  void readsByTheFilesHistory_data() {
    QTest::addColumn<QByteArray>("atStart");          // the file when follow mode starts
    QTest::addColumn<QList<QByteArray>>("versions");  // "": the file removed; "fifo"
    QTest::addColumn<QList<bool>>("used");            // each version read whole or not
    const QByteArray head = "0 0 0 1\n1.5 2\n";
    QTest::newRow("line ends, then a stall inside the last number")
        << head + "3 4\n"
        << QList<QByteArray>{head + "3 5\n", head + "3 6", head + "3 6", head + "3 6",
                             head + "3 65\n"}
        << QList<bool>{true, false, false, false, true};
    QTest::newRow("never a line end")
        << head + "3 4"
        << QList<QByteArray>{head + "3 5", head + "3 5", head + "3 6", head + "3 7\n", head + "3 8"}
        << QList<bool>{false, true, true, true, false};
    QTest::newRow("being written at the start")
        << head + "3" << QList<QByteArray>{head + "3 4\n", head + "3 5"}
        << QList<bool>{true, false};
    QTest::newRow("unusable files")
        << head + "3 4\n"
        << QList<QByteArray>{head, "", "fifo", head + "3 x\n", head + "3 4\n"}
        << QList<bool>{false, false, false, false, true};
  }
  void readsByTheFilesHistory() {
    QFETCH(QByteArray, atStart);
    QFETCH(QList<QByteArray>, versions);
    QFETCH(QList<bool>, used);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("FLOW.V"));
    const QDateTime base(QDate(2026, 1, 1), QTime(10, 0, 0));
    writeFile(path, atStart);
    setStamp(path, base);
    Vector_File_Number = 1;
    Vector_File_Name[1] = path;
    vector_slot_count = 1;
    VectorData[1].Name = QStringLiteral("FLOW.V");
    ViewInfoTable[1].Caption = QStringLiteral("FLOW.V");
    ViewInfoTable[1].FileType = FileType::Vector;
    LearnFileEnds();
    for (int k = 0; k < versions.size(); ++k) {
      const QByteArray &text = versions[k];
      const bool same = k > 0 && text == versions[k - 1];
      if (text.isEmpty() || text == "fifo") {
        QFile::remove(path);
        if (text == "fifo") QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
      } else if (!same) {
        QFile::remove(path);
        writeFile(path, text);
        setStamp(path, base.addSecs(10 * (k + 1)));
      }
      VectorData[1].Vx[1][2] = -1;
      file_j_last = 99;
      const ReReadResult result = FollowReReadFile(1);
      QCOMPARE(result == ReReadResult::Read, used[k]);
      // A file not used leaves the slot and the header range as they were.
      QCOMPARE(VectorData[1].Vx[1][2] == -1, !used[k]);
      QCOMPARE(file_j_last == 99, !used[k]);
    }
  }

  // A round reads every window's files before any slot changes: when one window's file cannot
  // be used, no slot takes what was read, and the notice names the kind of that window.
  void roundFilesAreUsedAllOrNone() {
    QTemporaryDir dir;
    Vector_File_Number = 1;
    Vector_File_Name[1] = dir.filePath(QStringLiteral("FLOW.V"));
    writeFile(Vector_File_Name[1], "0 0 0 0\n1.5 2\n");
    Scalar_File_Number = 1;
    Scalar_File_Name[1] = dir.filePath(QStringLiteral("PRES.P"));
    writeFile(Scalar_File_Name[1], "0 0 0 0\n7\n");
    vector_slot_count = scalar_slot_count = 1;
    VectorData[1].Name = QStringLiteral("FLOW.V");
    ScalarData[1].Name = QStringLiteral("PRES.P");
    for (int n : {1, 2, 3}) {
      ViewInfoTable[size_t(n)].Caption =
          n == 3 ? QStringLiteral("PRES.P") : QStringLiteral("FLOW.V");
      ViewInfoTable[size_t(n)].FileType = n == 3 ? FileType::Scalar : FileType::Vector;
    }
    LearnFileEnds();
    VectorData[1].Vx[1][1] = ScalarData[1].S[1][1] = 0;
    file_j_last = 99;
    {
      FollowRoundFiles files;
      QCOMPARE(files.read(1), ReReadResult::Read);
      QCOMPARE(files.read(2), ReReadResult::Read);  // the same slot, read once
      writeFile(Scalar_File_Name[1], "0 0 0 1\n7\n");
      QCOMPARE(files.read(3), ReReadResult::Unusable);
      QCOMPARE(files.notice(), QStringLiteral("計算出力結果書き込み中!"));
      QCOMPARE(files.unusableFile(), Scalar_File_Name[1]);
    }
    QCOMPARE(VectorData[1].Vx[1][1], 0.0);
    QCOMPARE(file_j_last, 99);
    writeFile(Scalar_File_Name[1], "0 0 0 0\n7\n");
    FollowRoundFiles files;
    for (int n : {1, 2, 3}) QCOMPARE(files.read(n), ReReadResult::Read);
    QCOMPARE(VectorData[1].Vx[1][1], 0.0);
    files.commit();
    QCOMPARE(VectorData[1].Vx[1][1], 1.5);
    QCOMPARE(ScalarData[1].S[1][1], 7.0);
  }

  // A followed folder that is removed and created again is watched again: its new files are
  // changes, and so are later writes to them.
  void watchFollowsARecreatedFolder() {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("run"));
    const QString file = folder + QStringLiteral("/V.V");
    QVERIFY(QDir().mkpath(folder));
    writeFile(file, "0 0 0 0\n1 1\n");
    std::int64_t clock = 0;
    FollowWatch watch([&] { return clock; }, [] { return true; });
    watch.watch({file}, 1000);
    QCOMPARE(watch.watchedPaths(), (QStringList{file, folder}));
    clock = 1000;
    QVERIFY(QDir(folder).removeRecursively());
    QTRY_COMPARE(watch.lastChangeMs(), std::int64_t(1000));
    QTRY_COMPARE(watch.watchedPaths(), QStringList{dir.path()});
    clock = 2000;
    QVERIFY(QDir().mkpath(folder));
    writeFile(file, "0 0 0 0\n2 2\n");
    QTRY_COMPARE(watch.lastChangeMs(), std::int64_t(2000));
    QTRY_COMPARE(watch.watchedPaths(), (QStringList{file, folder}));
    clock = 3000;
    writeFile(file, "0 0 0 0\n3 3\n");
    setStamp(file, QDateTime::currentDateTime().addSecs(60));  // not within the same millisecond
    QTRY_COMPARE(watch.lastChangeMs(), std::int64_t(3000));
  }

  void settleTimeMs() {
    QCOMPARE(SettleTimeMs(1), 1000);
    QCOMPARE(SettleTimeMs(0.25), 250);
    QCOMPARE(SettleTimeMs(0), 1);
    QCOMPARE(SettleTimeMs(1e9), 60000);
  }

  void seriesBitmapNames_data() {
    QTest::addColumn<QStringList>("series");
    QTest::addColumn<QStringList>("bitmaps");
    QTest::newRow("distinct stems") << QStringList{"/in/VORTEX01.V", "/in/VORTEX02.V"}
                                    << QStringList{"/out/VORTEX01.bmp", "/out/VORTEX02.bmp"};
    QTest::newRow("no extension") << QStringList{"/in/RESULT"} << QStringList{"/out/RESULT.bmp"};
    QTest::newRow("steps as extensions")
        << QStringList{"/in/RESULT.001", "/in/RESULT.002", "/in/OTHER.V"}
        << QStringList{"/out/RESULT.001.bmp", "/out/RESULT.002.bmp", "/out/OTHER.bmp"};
    QTest::newRow("windows path") << QStringList{"C:\\IN\\A.P"} << QStringList{"/out/A.bmp"};
    QTest::newRow("one name in two folders")
        << QStringList{"/run1/STEP.V", "/run2/STEP.V", "/run3/STEP.V"}
        << QStringList{"/out/STEP.bmp", "/out/STEP-2.bmp", "/out/STEP-3.bmp"};
    QTest::newRow("the same file twice")
        << QStringList{"/in/A.V", "/in/A.V"} << QStringList{"/out/A.bmp", "/out/A-2.bmp"};
    QTest::newRow("a number another file has by name")
        << QStringList{"/run1/STEP.V", "/run2/STEP.V", "/in/STEP-2.V"}
        << QStringList{"/out/STEP.bmp", "/out/STEP-3.bmp", "/out/STEP-2.bmp"};
    QTest::newRow("steps and folders")
        << QStringList{"/run1/R.001", "/run2/R.001", "/run1/R.002"}
        << QStringList{"/out/R.001.bmp", "/out/R.001-2.bmp", "/out/R.002.bmp"};
    QTest::newRow("whole name that is another's plain name")
        << QStringList{"/in/A.V", "/in/A.P", "/in/A.V.X"}
        << QStringList{"/out/A.V.bmp", "/out/A.P.bmp", "/out/A.V-2.bmp"};
  }
  void seriesBitmapNames() {
    QFETCH(QStringList, series);
    QFETCH(QStringList, bitmaps);
    QCOMPARE(SeriesBitmapNames(series, QStringLiteral("/out")), bitmaps);
  }

  void elapsedTimeText() {
    QCOMPARE(ElapsedTimeText(12350), QStringLiteral("12.35 秒"));
    QCOMPARE(FinishedTimeText(12350), QStringLiteral("計算終了 12.35 秒"));
    QCOMPARE(FinishedTimeText(500), QStringLiteral("計算終了 0.50 秒"));
    QCOMPARE(SeriesPositionText(3, 20), QStringLiteral("3 / 20"));
  }

  void followReReadKeepsTheRange() {
    QTemporaryDir dir;
    Vector_File_Number = 1;
    Vector_File_Name[1] = dir.filePath(QStringLiteral("FLOW.V"));
    writeFile(Vector_File_Name[1], "0 1 0 0\n1.5 2\n3 4\n");
    vector_slot_count = 1;
    VectorData[1].Name = QStringLiteral("FLOW.V");
    ViewInfoTable[1].Caption = QStringLiteral("FLOW.V");
    ViewInfoTable[1].FileType = FileType::Vector;
    ViewInfoTable[1].Scalar_max = 7;
    QCOMPARE(FollowSlotOf(1), 1);
    QCOMPARE(FollowReReadFile(1), ReReadResult::Read);
    QCOMPARE(VectorData[1].Vx[1][1], 1.5);
    QCOMPARE(VectorData[1].Vy[2][1], 4.0);
    QCOMPARE(ViewInfoTable[1].Scalar_max, 7.0);
  }
};

QTEST_GUILESS_MAIN(TestFollowCore)
#include "test_follow_core.moc"
