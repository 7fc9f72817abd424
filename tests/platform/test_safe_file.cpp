// The one file writer and the settings store that uses it: a write that fails part-way keeps
// the old file byte for byte and leaves no temporary file, with the system's reason; targets
// that are no regular files are refused; links are written through; and the remembered
// folders are written one value at a time, so that two viewers keep each other's folders.
#include <sys/stat.h>
#include <unistd.h>

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include "common/safe_file.h"
#include "data/tables.h"
#include "file_size_limit.h"
#include "main/registry_paths.h"
#include "platform/settings.h"

namespace {

const QByteArray kOld = "old contents, kept byte for byte\r\n";

QByteArray bigContent() { return QByteArray(64 * 1024, 'n'); }

QString settingsPath() {
  return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("NAMI"),
                   QStringLiteral("Nami"))
      .fileName();
}

}  // namespace

class TestSafeFile : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  QString at(const QString &name) const { return dir_.filePath(name); }

 private slots:
  void init() {
    QVERIFY(dir_.isValid());
    for (const QString &name : FolderEntries(dir_.path())) {
      const QFileInfo entry(at(name));
      if (entry.isDir() && !entry.isSymLink())
        QDir(at(name)).removeRecursively();
      else
        QFile::remove(at(name));
    }
  }

  // ---- writing -------------------------------------------------------------------------

  void writesNewAndReplacesOld_data() {
    QTest::addColumn<bool>("oldFile");
    QTest::newRow("new file") << false;
    QTest::newRow("old file replaced") << true;
  }
  void writesNewAndReplacesOld() {
    QFETCH(bool, oldFile);
    if (oldFile) QVERIFY(PutFileBytes(at("out.dat"), kOld));
    QString reason = "untouched";
    QVERIFY(WriteFileSafely(at("out.dat"), "new", &reason));
    QCOMPARE(reason, QString("untouched"));
    QCOMPARE(FileBytes(at("out.dat")), QByteArray("new"));
    QCOMPARE(FolderEntries(dir_.path()), QStringList{"out.dat"});
  }

  // A write cut short at each place it can fail: at once (limit 0), after the first bytes,
  // and with the file written through the streaming device instead of in one piece.
  void failedWriteKeepsTheOldFile_data() {
    QTest::addColumn<int>("limit");
    QTest::addColumn<bool>("streamed");
    QTest::addColumn<bool>("oldFile");
    QTest::newRow("no byte fits") << 0 << false << true;
    QTest::newRow("cut part-way") << 1000 << false << true;
    QTest::newRow("cut part-way, streamed") << 1000 << true << true;
    QTest::newRow("cut part-way, no old file") << 1000 << false << false;
  }
  void failedWriteKeepsTheOldFile() {
    QFETCH(int, limit);
    QFETCH(bool, streamed);
    QFETCH(bool, oldFile);
    if (oldFile) QVERIFY(PutFileBytes(at("out.dat"), kOld));
    const QStringList before = FolderEntries(dir_.path());
    bool written = true;
    QString reason;
    {
      FileSizeLimit full(rlim_t(limit) + 0);
      if (streamed) {
        SafeFile file(at("out.dat"));
        QVERIFY(file.open());
        for (int k = 0; k < 64; ++k) file.device().write(QByteArray(1024, 's'));  // unchecked
        written = file.commit();
        reason = file.errorString();
      } else {
        written = WriteFileSafely(at("out.dat"), bigContent(), &reason);
      }
    }
    QVERIFY(!written);
    QCOMPARE(reason, FileTooLargeReason());
    QCOMPARE(FolderEntries(dir_.path()), before);
    if (oldFile) QCOMPARE(FileBytes(at("out.dat")), kOld);
  }

  // The new file keeps the access rights of the file it replaces.
  void keepsAccessRights() {
    QVERIFY(PutFileBytes(at("mode.dat"), kOld));
    QVERIFY(::chmod(QFile::encodeName(at("mode.dat")).constData(), 0640) == 0);
    QVERIFY(WriteFileSafely(at("mode.dat"), "new", nullptr));
    struct stat status {};
    QVERIFY(::stat(QFile::encodeName(at("mode.dat")).constData(), &status) == 0);
    QCOMPARE(int(status.st_mode & 07777), 0640);
  }

  // ---- targets ---------------------------------------------------------------------------

  // A pipe, a device node and a folder are never replaced by a regular file, also not when
  // a symbolic link leads to them.
  void refusesWhatIsNoRegularFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("throughLink");
    for (const bool link : {false, true}) {
      const char *suffix = link ? ", through a link" : "";
      QTest::addRow("pipe%s", suffix) << "fifo" << link;
      QTest::addRow("device /dev/null%s", suffix) << "device" << link;
      QTest::addRow("folder%s", suffix) << "folder" << link;
    }
  }
  void refusesWhatIsNoRegularFile() {
    QFETCH(QString, kind);
    QFETCH(bool, throughLink);
    QString target;
    if (kind == "fifo") {
      target = at("pipe");
      QVERIFY(::mkfifo(QFile::encodeName(target).constData(), 0600) == 0);
    } else if (kind == "device") {
      target = "/dev/null";
    } else {
      target = at("folder");
      QVERIFY(QDir().mkdir(target));
    }
    QString path = target;
    if (throughLink) {
      path = at("link");
      QVERIFY(QFile::link(target, path));
    }
    const QStringList before = FolderEntries(dir_.path());
    QString reason;
    QVERIFY(!WriteFileSafely(path, "bytes", &reason));
    QCOMPARE(reason, QString::fromUtf8(kNotRegularFileReason));
    QCOMPARE(FolderEntries(dir_.path()), before);
    QFileInfo info(target);
    if (kind == "folder") QVERIFY(info.isDir());
    if (kind != "folder") {
      struct stat status {};
      QVERIFY(::stat(QFile::encodeName(target).constData(), &status) == 0);
      QVERIFY(kind == "fifo" ? S_ISFIFO(status.st_mode) : S_ISCHR(status.st_mode));
    }
    if (throughLink) QVERIFY(QFileInfo(path).isSymLink());
  }

  // A link to a regular file stays a link; the file it leads to gets the bytes, or keeps its
  // old ones when the write fails.
  void writesThroughLinks_data() {
    QTest::addColumn<bool>("fails");
    QTest::newRow("written") << false;
    QTest::newRow("failed") << true;
  }
  void writesThroughLinks() {
    QFETCH(bool, fails);
    QDir(dir_.path()).mkdir("real");
    QVERIFY(PutFileBytes(at("real/target.dat"), kOld));
    QVERIFY(QFile::link("real/target.dat", at("link.dat")));  // relative, as ln -s makes it
    bool written = false;
    {
      FileSizeLimit full(fails ? 100 : RLIM_INFINITY);
      written = WriteFileSafely(at("link.dat"), bigContent(), nullptr);
    }
    QCOMPARE(written, !fails);
    QVERIFY(QFileInfo(at("link.dat")).isSymLink());
    QCOMPARE(FileBytes(at("real/target.dat")), fails ? kOld : bigContent());
    QCOMPARE(FolderEntries(at("real")), QStringList{"target.dat"});
  }

  // A name as long as a folder takes still leaves room for its temporary file.
  void longestNameIsWritten() {
    const QString name = QString(255, QLatin1Char('n'));
    QVERIFY(WriteFileSafely(at(name), "bytes", nullptr));
    QCOMPARE(FolderEntries(dir_.path()), QStringList{name});
  }

  void missingFolderIsReported() {
    QString reason;
    QVERIFY(!WriteFileSafely(at("nowhere/out.dat"), "x", &reason));
    QCOMPARE(reason, QString::fromLocal8Bit(strerror(ENOENT)));
  }

  // ---- the settings store --------------------------------------------------------------

  // Values written here read back the same through QSettings, and values QSettings wrote
  // read back the same here.
  void settingsReadAsQSettingsReadsThem_data() {
    QTest::addColumn<QString>("value");
    QTest::newRow("plain") << "/home/user/data";
    QTest::newRow("Japanese") << "/home/ユーザー/計算結果";
    QTest::newRow("comma, semicolon, equals") << "/a,b;c=d";
    QTest::newRow("quotes and backslashes") << "C:\\dir \"x\"\\";
    QTest::newRow("blanks at both ends") << "  /spaced/  ";
    QTest::newRow("leading at-sign") << "@home";
    QTest::newRow("tab then hex digit") << QString(
        "a\tb\x01"
        "f");
    QTest::newRow("empty") << "";
  }
  void settingsReadAsQSettingsReadsThem() {
    QFETCH(QString, value);
    QFile::remove(settingsPath());
    QVERIFY(registry::WriteString("Path_Images", value));
    {
      QSettings settings(settingsPath(), QSettings::IniFormat);
      QCOMPARE(settings.value("Path_Images").toString(), value);
      settings.setValue("Path_Project_Load", value);
    }
    QCOMPARE(registry::ReadString("Path_Project_Load"), value);
    QCOMPARE(registry::ReadString("Path_Images"), value);
    QCOMPARE(registry::ReadString("missing", "fallback"), QString("fallback"));
  }

  // Two viewers at once: the folder one of them changed is kept when the other writes its own.
  void foldersOfAnotherViewerAreKept() {
    QFile::remove(settingsPath());
    for (const char *name : kRegistryPathNames)
      QVERIFY(registry::WriteString(QString::fromLatin1(name), "/start"));
    ReadRegistryPaths();
    QVERIFY(registry::WriteString("Path_Images", "/other/viewer/images"));  // the other viewer
    Path_Project_Save = "/this/viewer/project";
    WriteRegistryPaths();
    QCOMPARE(registry::ReadString("Path_Images"), QString("/other/viewer/images"));
    QCOMPARE(registry::ReadString("Path_Project_Save"), QString("/this/viewer/project"));
    QCOMPARE(registry::ReadString("Path_Project_Load"), QString("/start"));
    // A command that sets a folder writes it, also when this viewer had that folder already.
    WriteRegistryPath(Path_Images);
    QCOMPARE(registry::ReadString("Path_Images"), QString("/start"));
    QCOMPARE(registry::ReadString("Path_Project_Save"), QString("/this/viewer/project"));
  }

  // The store keeps its other lines and sections, and a failed write leaves it as it was.
  void settingsWriteKeepsTheRest() {
    QDir().mkpath(QFileInfo(settingsPath()).absolutePath());
    const QByteArray before =
        "[General]\nPath_Images=/a\nPath_Sequential_Load=/b\n\n"
        "[Other]\nPath_Images=/not/this/one\n";
    QVERIFY(PutFileBytes(settingsPath(), before));
    QString reason;
    {
      FileSizeLimit full(10);
      QVERIFY(!registry::WriteString("Path_Images", "/changed", &reason));
    }
    QCOMPARE(reason, FileTooLargeReason());
    QCOMPARE(FileBytes(settingsPath()), before);
    QVERIFY(registry::WriteString("Path_Images", "/changed"));
    QCOMPARE(FileBytes(settingsPath()),
             QByteArray("[General]\nPath_Images=\"/changed\"\nPath_Sequential_Load=/b\n\n"
                        "[Other]\nPath_Images=/not/this/one\n"));
    QVERIFY(registry::WriteString("Path_Project_Load", "/new"));
    QCOMPARE(registry::ReadString("Path_Project_Load"), QString("/new"));
    QCOMPARE(registry::ReadString("Path_Sequential_Load"), QString("/b"));
  }

  // A key written twice by hand: the write changes its first line, and the read answers it.
  void settingsKeyWrittenTwice() {
    QDir().mkpath(QFileInfo(settingsPath()).absolutePath());
    QVERIFY(PutFileBytes(settingsPath(), "[General]\nPath_Images=/a\nPath_Images=/b\n"));
    QVERIFY(registry::WriteString("Path_Images", "/changed"));
    QCOMPARE(registry::ReadString("Path_Images"), QString("/changed"));
  }

  // A FIFO where the settings file belongs reads as no settings instead of blocking.
  void settingsStoreThatIsAFifo() {
    const QString store = settingsPath();  // asked before the FIFO is there: QSettings reads it
    QDir().mkpath(QFileInfo(store).absolutePath());
    QFile::remove(store);
    QVERIFY(::mkfifo(QFile::encodeName(store).constData(), 0600) == 0);
    QCOMPARE(registry::ReadString("Path_Images", "fallback"), QString("fallback"));
    QFile::remove(store);
  }
};

QTEST_GUILESS_MAIN(TestSafeFile)
#include "test_safe_file.moc"
