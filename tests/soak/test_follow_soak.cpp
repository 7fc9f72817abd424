// Follow mode left running: a solver keeps rewriting the velocity and three scalar files of a
// calculation, and at every check the clock of the checks says one interval has passed, so
// every round re-reads the files, redraws a window of every plot kind and saves each data
// window's numbered bitmap. Over the rounds the process must not grow: its resident memory,
// its open files and its widgets and other objects stay where they were after the first
// rounds, and every bitmap written is whole and shows the window's picture.
//
// NAMI_SOAK_ROUNDS sets the number of refresh rounds (150 by default; scripts/soak.sh runs
// 10 000). Follow mode ends after its set number of repetitions (at most 1000, as the set-up
// window allows), so a long soak starts it again, as a user would, every 999 rounds.
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <QtTest>
#include <cmath>

#include "batch/follow_run.h"
#include "data/batch_tables.h"
#include "data/host.h"
#include "data/readers.h"
#include "data/tables.h"
#include "main/mainform.h"
#include "main/viewstate.h"
#include "main_window_fixture.h"
#include "platform/messages.h"
#include "view/subform.h"

namespace {

constexpr int kAround = 61;  // i round the body, line 60 is line 0 again
constexpr int kOut = 31;     // j outwards
constexpr double kPi = 3.14159265358979323846;
constexpr int kRoundsPerStart = 999;  // refresh rounds of one start with 1000 repetitions
constexpr int kWarmUpRounds =
    100;  // rounds before the figures are taken (the hidden memos fill up to their limit)

// Figures of the process from /proc/self/status, in kilobytes.
qint64 statusKb(const char *field) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  const QByteArray wanted = QByteArray(field) + ':';
  for (const QByteArray &line : status.readAll().split('\n'))
    if (line.startsWith(wanted))
      return line.mid(wanted.size()).trimmed().split(' ').value(0).toLongLong();
  return -1;
}

int openFiles() {
  return static_cast<int>(
      QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}

// Every object under the application's windows, counted by class: plot windows, dialogs,
// timers, menus. A window or handle left behind by a round shows up here.
QMap<QString, int> objectCensus() {
  QMap<QString, int> census;
  auto count = [&census](QObject *object) {
    const QString name = QString::fromLatin1(object->metaObject()->className());
    // A text document makes its frames when they are first asked for; their memory counts
    // with the resident memory.
    if (!name.startsWith(QLatin1String("QText"))) census[name] += 1;
  };
  for (QWidget *top : QApplication::topLevelWidgets()) {
    count(top);
    for (QObject *child : top->findChildren<QObject *>()) count(child);
  }
  return census;
}

QString censusChange(const QMap<QString, int> &before, const QMap<QString, int> &after) {
  QStringList changes;
  QMap<QString, int> all = before;
  all.insert(after);
  for (auto it = all.cbegin(); it != all.cend(); ++it)
    if (before.value(it.key()) != after.value(it.key()))
      changes << QStringLiteral("%1 %2 -> %3")
                     .arg(it.key())
                     .arg(before.value(it.key()))
                     .arg(after.value(it.key()));
  return changes.join(QStringLiteral(", "));
}

int total(const QMap<QString, int> &census) {
  int n = 0;
  for (int count : census) n += count;
  return n;
}

QString value(double v) { return QString::number(v, 'E', 7); }

// One node file: the header, then one line per node, i outer and j inner.
bool writeNodes(const QString &path, const std::function<QString(int, int)> &line) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  QByteArray text = QByteArrayLiteral("0 60 0 30\r\n");
  for (int i = 0; i < kAround; ++i)
    for (int j = 0; j < kOut; ++j) text += line(i % (kAround - 1), j).toLatin1() + "\r\n";
  return file.write(text) == text.size();
}

double radius(int j) { return std::pow(10.0, static_cast<double>(j) / (kOut - 1)); }
double angle(int i) { return 2.0 * kPi * i / (kAround - 1); }

}  // namespace

class TestFollowSoak : public QObject {
  Q_OBJECT

  TNami_Main_Form *main_ = nullptr;
  QTemporaryDir dir_;
  std::int64_t clock_ = 0;
  QDateTime stampBase_ = QDateTime::currentDateTime().addDays(-30);
  int solverStep_ = 0;

  QString path(const char *name) const { return dir_.filePath(QString::fromLatin1(name)); }

  // One step of the solver: the flow past the body with a circulation that swings with the
  // step, its pressure and two turbulence fields, each file with a stamp of its own (ten
  // seconds on, as the stamps follow mode compares count in steps of two seconds).
  void solverStep() {
    ++solverStep_;
    const double gamma = 2.0 * std::sin(0.05 * solverStep_);
    auto velocity = [gamma](int i, int j, double *u, double *v) {
      const double r = radius(j), t = angle(i), a2 = 1.0 / (r * r);
      const double ur = (1.0 - a2) * std::cos(t);
      const double ut = -(1.0 + a2) * std::sin(t) + gamma / (2.0 * kPi * r);
      *u = ur * std::cos(t) - ut * std::sin(t);
      *v = ur * std::sin(t) + ut * std::cos(t);
    };
    QVERIFY(writeNodes(path("SOAK.V"), [&](int i, int j) {
      double u, v;
      velocity(i, j, &u, &v);
      return "  " + value(u) + "  " + value(v);
    }));
    QVERIFY(writeNodes(path("SOAK.P"), [&](int i, int j) {
      double u, v;
      velocity(i, j, &u, &v);
      return "  " + value(1.0 - (u * u + v * v));
    }));
    QVERIFY(writeNodes(path("SOAK.K"), [&](int i, int j) {
      return "  " + value(0.01 + 0.05 * std::exp(-radius(j) / 3.0) *
                                     (1.2 + std::cos(angle(i) + 0.1 * solverStep_)));
    }));
    QVERIFY(writeNodes(path("SOAK.E"), [&](int i, int j) {
      return "  " + value(0.002 + 0.01 * std::exp(-radius(j) / 2.0) *
                                      (1.1 + std::sin(angle(i) - 0.07 * solverStep_)));
    }));
    for (const char *name : {"SOAK.V", "SOAK.P", "SOAK.K", "SOAK.E"}) {
      QFile file(path(name));
      QVERIFY(file.open(QIODevice::ReadWrite));
      QVERIFY(file.setFileTime(stampBase_.addSecs(10 * solverStep_),
                               QFileDevice::FileModificationTime));
    }
  }

  // The project of the calculation, with a window of every plot kind (some files shown in
  // more than one window, as in use).
  void openWindows() {
    QVERIFY(writeNodes(path("SOAK.GRD"), [](int i, int j) {
      return "  " + value(radius(j) * std::cos(angle(i))) + "  " +
             value(0.7 * radius(j) * std::sin(angle(i)));
    }));
    solverStep();
    Grid_File_Name = path("SOAK.GRD");
    grid_count = 1;
    Vector_File_Number = 1;
    Vector_File_Name[1] = path("SOAK.V");
    Scalar_File_Number = 3;
    Scalar_File_Name[1] = path("SOAK.P");
    Scalar_File_Name[2] = path("SOAK.K");
    Scalar_File_Name[3] = path("SOAK.E");
    ReadGridFile(Grid_File_Name);

    OpenGridWindow(Grid_File_Name);
    OpenVectorWindow(Vector_File_Name[1]);
    OpenVectorWindow(Vector_File_Name[1]);
    view().grid_x_mode = false;  // dot thinning
    view().grid_y_mode = false;
    struct ScalarView {
      int file;
      ScalarViewType type;
      bool colour;
    };
    const ScalarView views[] = {
        {1, ScalarViewType::Contour, false}, {1, ScalarViewType::Contour, true},
        {2, ScalarViewType::Fill, false},    {2, ScalarViewType::KEpsilon, false},
        {3, ScalarViewType::Column, false},  {3, ScalarViewType::Row, false},
        {1, ScalarViewType::Detail, false}};
    for (const ScalarView &s : views) {
      OpenScalarWindow(Scalar_File_Name[s.file]);
      view().ScalarViewType = s.type;
      view().Color = s.colour;
      view().line_num = s.colour ? 20 : 60;
      view().XPos = (view().x_start + view().x_end) / 2;
      view().YPos = (view().y_start + view().y_end) / 2;
    }
    QCoreApplication::processEvents();
    QCOMPARE(PlotWindows().size(), 10);
  }

  static ViewInfo &view() { return ViewInfoTable[current_active_window]; }

  void startFollowing() {
    Repeat_Time = 1;
    Time_Limit = 720;
    Repeat_Number = kRoundsPerStart + 1;
    Read_Forced = false;
    Auto_Bitmap = true;
    FollowRun().controller().start();
  }

  // Every data window's bitmap of the round just made: there, readable, of the picture's
  // size and, when `compare` is set, the picture itself. The bitmaps are then taken away, as
  // whoever records a calculation would, so that the disk does not fill.
  void checkBitmaps(int round, bool compare) {
    int checked = 0;
    for (TNami_Sub_Form *form : PlotWindows()) {
      const int n = FindViewEntry(form);
      QVERIFY(n != 0);
      const FileType kind = ViewInfoTable[size_t(n)].FileType;
      if (kind != FileType::Vector && kind != FileType::Scalar) continue;
      const QString name = FollowRun().RoundBitmapName(n, round);
      QVERIFY2(name.contains(QStringLiteral("%1").arg(round, 4, 10, QLatin1Char('0'))),
               qPrintable(name));
      QImage bitmap;
      QVERIFY2(bitmap.load(name, "BMP"), qPrintable(name));
      const QImage &picture = form->Image1->picture();
      QCOMPARE(bitmap.size(), picture.size());
      if (compare)
        QVERIFY2(bitmap.convertToFormat(QImage::Format_RGB32) ==
                     picture.convertToFormat(QImage::Format_RGB32),
                 qPrintable(name));
      QVERIFY(QFile::remove(name));
      ++checked;
    }
    QCOMPARE(checked, 9);
    QCOMPARE(QDir(path("bitmaps")).entryList(QDir::Files).size(), 0);
  }

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    QVERIFY(QDir().mkpath(path("bitmaps")));
    setMessageBackend([](const MessageRequest &request) {
      qWarning("message box: %s", qPrintable(request.text));
      return MessageResult::Ok;
    });
    main_ = ShowMainWindow(QSize(1400, 1000));
    QVERIFY(main_);
    FollowRun().Clock = [this] { return clock_; };
    Path_Sequential_Save = path("bitmaps");
    openWindows();
  }

  void cleanupTestCase() {
    FollowRun().controller().stop();
    FollowRun().Clock = nullptr;
    CloseMainWindow(main_);
  }

  void refreshRounds() {
    const int rounds = qEnvironmentVariableIsSet("NAMI_SOAK_ROUNDS")
                           ? qEnvironmentVariableIntValue("NAMI_SOAK_ROUNDS")
                           : 150;
    QVERIFY(rounds > kWarmUpRounds);
    qint64 rssStart = 0, peakStart = 0;
    int filesStart = 0;
    qsizetype memoStart[3] = {};
    QMap<QString, int> objectsStart;
    QElapsedTimer timer;
    qint64 msStart = 0;
    timer.start();

    int done = 0;
    while (done < rounds) {
      startFollowing();
      for (int k = 0; k < kRoundsPerStart && done < rounds; ++k, ++done) {
        solverStep();
        const int round = follow_round;
        clock_ += 60000;  // one interval of one minute
        FollowRun().Follow_TimerTimer();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QCOMPARE(follow_round, round + 1);
        checkBitmaps(round, done % 50 == 0 || done == rounds - 1);
        if (done + 1 == kWarmUpRounds) {
          rssStart = statusKb("VmRSS");
          peakStart = statusKb("VmHWM");
          filesStart = openFiles();
          objectsStart = objectCensus();
          msStart = timer.elapsed();
          for (Memo memo : {Memo::Memo1, Memo::Memo2, Memo::Memo3})
            memoStart[int(memo)] = Host().memoLines(memo).size();
        }
      }
      FollowRun().controller().stop();
    }
    const qint64 rssEnd = statusKb("VmRSS"), peakEnd = statusKb("VmHWM");
    const int filesEnd = openFiles();
    const QMap<QString, int> objectsEnd = objectCensus();
    const double msPerRound = double(timer.elapsed() - msStart) / (rounds - kWarmUpRounds);
    qInfo("soak: %d refresh rounds of 10 windows (9 bitmaps each), %.1f ms per round", rounds,
          msPerRound);
    qInfo("soak: resident memory after %d rounds %lld kB, at the end %lld kB (%+lld kB)",
          kWarmUpRounds, rssStart, rssEnd, rssEnd - rssStart);
    qInfo("soak: peak resident memory after %d rounds %lld kB, at the end %lld kB", kWarmUpRounds,
          peakStart, peakEnd);
    qInfo("soak: open files %d -> %d, objects under the windows %d -> %d", filesStart, filesEnd,
          total(objectsStart), total(objectsEnd));
    for (Memo memo : {Memo::Memo1, Memo::Memo2, Memo::Memo3})
      qInfo("soak: hidden memo %d: %lld lines -> %lld lines", int(memo) + 1,
            static_cast<long long>(memoStart[int(memo)]),
            static_cast<long long>(Host().memoLines(memo).size()));
    QCOMPARE(filesEnd, filesStart);
    QVERIFY2(objectsEnd == objectsStart, qPrintable(censusChange(objectsStart, objectsEnd)));
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer holds freed memory back for a while to catch late uses, so resident
    // memory grows under it whatever the program does; the figures are shown, not judged.
    return;
#endif
    // Flat: what a round keeps is not more than a few bytes; one picture or one dump kept per
    // round would be tens of kilobytes.
    const qint64 allowedKb = 8 * 1024 + (rounds - kWarmUpRounds) / 4;
    QVERIFY2(
        rssEnd - rssStart <= allowedKb,
        qPrintable(QStringLiteral("resident memory grew by %1 kB over %2 rounds (allowed %3 kB)")
                       .arg(rssEnd - rssStart)
                       .arg(rounds - kWarmUpRounds)
                       .arg(allowedKb)));
  }
};

QTEST_MAIN(TestFollowSoak)
#include "test_follow_soak.moc"
