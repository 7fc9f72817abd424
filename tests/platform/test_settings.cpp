// The settings store when it cannot be used: a store that cannot be read whole is never
// written over, a run that must leave the settings alone writes nothing, and a write that
// fails is reported once.
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <QtTest>

#include "data/tables.h"
#include "file_size_limit.h"
#include "folder_snapshot.h"
#include "main/registry_paths.h"
#include "platform/messages.h"
#include "platform/settings.h"

namespace {

const QByteArray kStoreText = "[General]\nPath_Images=\"/kept/images\"\n";

// A store that holds a value and is larger than the store's limit of 1 MiB.
QByteArray oversizedStore() {
  QByteArray bytes = kStoreText;
  const QByteArray comment = "; " + QByteArray(1021, 'x') + '\n';
  while (bytes.size() <= 1024 * 1024) bytes += comment;
  return bytes;
}

}  // namespace

class TestSettings : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  int round_ = 0;
  QString configHome_;

  QString store() const { return configHome_ + "/NAMI/Nami.conf"; }
  // The settings folder as it is; the empty lock file that a write takes beside the store does
  // not count.
  QMap<QString, QByteArray> snapshot() const { return FolderSnapshot(configHome_, ".flock"); }

 private slots:
  // Each test gets a settings folder of its own inside the temporary folder.
  void init() {
    QVERIFY(dir_.isValid());
    configHome_ = dir_.filePath(QStringLiteral("config%1").arg(++round_));
    QVERIFY(QDir().mkpath(configHome_ + "/NAMI"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome_));
    QCOMPARE(registry::StorePath(), store());
  }

  // A store that exists but cannot be read whole reads as empty and is left exactly as it
  // is: writing only the changed value would lose every other one.
  void unreadableStoreIsNeverWritten_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("why");
    QTest::newRow("larger than 1 MiB") << "oversized"
                                       << "File larger than 1048576 bytes";
    QTest::newRow("no read access") << "write-only"
                                    << "Permission denied";
    QTest::newRow("a FIFO") << "fifo"
                            << "Not a regular file";
    QTest::newRow("a folder") << "folder"
                              << "Not a regular file";
  }
  void unreadableStoreIsNeverWritten() {
    QFETCH(QString, kind);
    QFETCH(QString, why);
    const QByteArray path = QFile::encodeName(store());
    if (kind == "oversized") {
      QVERIFY(PutFileBytes(store(), oversizedStore()));
    } else if (kind == "write-only") {
      if (geteuid() == 0) QSKIP("the super-user reads any file");
      QVERIFY(PutFileBytes(store(), kStoreText));
      QCOMPARE(::chmod(path.constData(), 0200), 0);
    } else if (kind == "fifo") {
      QCOMPARE(::mkfifo(path.constData(), 0600), 0);
    } else {
      QVERIFY(QDir().mkpath(store() + "/inside"));
    }
    const QMap<QString, QByteArray> before = snapshot();

    QCOMPARE(registry::ReadString("Path_Images", "fallback"), QString("fallback"));
    QString reason;
    QVERIFY(!registry::WriteString("Path_Project_Load", "/new", &reason));
    QVERIFY2(reason.contains(why), qPrintable(reason));

    ::chmod(path.constData(), 0600);
    QCOMPARE(snapshot(), before);
  }

  // While a read-only scope lives, writes succeed without touching the disk: no store, no
  // folder, no lock file is made, and an existing store keeps its bytes.
  void readOnlyScopeWritesNothing() {
    QVERIFY(QDir(configHome_).removeRecursively());
    {
      registry::ReadOnlyScope keep;
      QVERIFY(registry::WriteString("Path_Images", "/somewhere"));
    }
    QVERIFY(!QFileInfo::exists(configHome_));

    QVERIFY(QDir().mkpath(configHome_ + "/NAMI"));
    QVERIFY(PutFileBytes(store(), kStoreText));
    const QMap<QString, QByteArray> before = snapshot();
    {
      registry::ReadOnlyScope keep;
      { registry::ReadOnlyScope nested; }
      QVERIFY(registry::WriteString("Path_Images", "/somewhere"));
      QCOMPARE(registry::ReadString("Path_Images"), QString("/kept/images"));
    }
    QCOMPARE(snapshot(), before);
    QVERIFY(!QFileInfo::exists(store() + ".flock"));
    // The scope is over: writes reach the store again.
    QVERIFY(registry::WriteString("Path_Images", "/somewhere"));
    QCOMPARE(registry::ReadString("Path_Images"), QString("/somewhere"));
  }

  // The remembered folders: the first write that fails brings up one warning with the store
  // and the reason; later failures of the same run bring up none.
  void failedWriteIsReportedOnce_data() {
    QTest::addColumn<bool>("oversized");
    QTest::addColumn<QString>("why");
    QTest::newRow("store that cannot be read") << true << "File larger than 1048576 bytes";
    QTest::newRow("disk full") << false << FileTooLargeReason();
  }
  void failedWriteIsReportedOnce() {
    QFETCH(bool, oversized);
    QFETCH(QString, why);
    QVERIFY(PutFileBytes(store(), oversized ? oversizedStore() : kStoreText));
    ReadRegistryPaths();
    ForgetRegistryWriteFailure();
    const QMap<QString, QByteArray> before = snapshot();

    MessageRecorder messages;
    {
      FileSizeLimit full(oversized ? RLIM_INFINITY : 10);
      Path_Images = "/first/change";
      WriteRegistryPaths();
      Path_Project_Load = "/second/change";
      WriteRegistryPath(Path_Project_Load);
    }
    QCOMPARE(messages.messages().size(), size_t(1));
    QCOMPARE(messages.messages()[0].icon, MessageIcon::Warning);
    const QString text = messages.texts()[0];
    QVERIFY2(
        text.startsWith(
            QStringLiteral("設定ファイル %1 にフォルダの設定を保存できません。\n").arg(store())),
        qPrintable(text));
    QVERIFY2(text.contains(why), qPrintable(text));
    QCOMPARE(snapshot(), before);
  }

  // A write that succeeds is not reported.
  void successfulWriteIsSilent() {
    ReadRegistryPaths();
    ForgetRegistryWriteFailure();
    MessageRecorder messages;
    Path_Images = "/written";
    WriteRegistryPaths();
    QVERIFY(messages.empty());
    QCOMPARE(registry::ReadString("Path_Images"), QString("/written"));
  }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
