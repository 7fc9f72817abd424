// The writer thread of a sequential run: every bitmap as SavePictureBitmap writes it, in
// order, complete on disk when the run finishes; the first failure stops it and names its file.
#include <QBuffer>
#include <QTemporaryDir>
#include <QtTest>

#include "batch/sequential_run.h"
#include "file_size_limit.h"

namespace {

// A picture that differs from its neighbours in every row.
QImage numberedPicture(int n) {
  QImage picture(37 + n, 23, QImage::Format_RGB32);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      picture.setPixel(x, y, qRgb((x * 7 + n) & 255, (y * 13 + n * 3) & 255, (x ^ y ^ n) & 255));
  return picture;
}

QByteArray qtBitmap(const QImage &picture) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "BMP");
  return buffer.data();
}

QByteArray fileBytes(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QByteArray();
  return file.readAll();
}

}  // namespace

class TestSeriesBitmapWriter : public QObject {
  Q_OBJECT
 private slots:
  void writesEveryBitmapInFull_data() {
    QTest::addColumn<int>("waiting");
    QTest::newRow("one waiting") << 1;
    QTest::newRow("three waiting") << 3;
  }
  void writesEveryBitmapInFull() {
    QFETCH(int, waiting);
    QTemporaryDir dir;
    const int count = 20;
    {
      SeriesBitmapWriter writer(waiting);
      QImage picture;
      for (int n = 0; n < count; ++n) {
        picture = numberedPicture(n);
        QVERIFY(writer.submit(picture, dir.filePath(QStringLiteral("B%1.bmp").arg(n))));
        // The window draws the next file into the same picture at once: the queued bitmap
        // must keep what the picture showed when it was handed over.
        picture.fill(Qt::red);
      }
      QCOMPARE(writer.finish(), QString());
      for (int n = 0; n < count; ++n)
        QCOMPARE(fileBytes(dir.filePath(QStringLiteral("B%1.bmp").arg(n))),
                 qtBitmap(numberedPicture(n)));
      QVERIFY(writer.submit(numberedPicture(99), dir.filePath(QStringLiteral("after.bmp"))));
    }
    // Leaving the writer finishes what was queued.
    QCOMPARE(fileBytes(dir.filePath(QStringLiteral("after.bmp"))), qtBitmap(numberedPicture(99)));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), count + 1);  // no temporary left
  }

  void replacesAnOldBitmap() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("B.bmp"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(5000, 'x'));
    old.close();
    SeriesBitmapWriter writer;
    QVERIFY(writer.submit(numberedPicture(1), path));
    QCOMPARE(writer.finish(), QString());
    QCOMPARE(fileBytes(path), qtBitmap(numberedPicture(1)));
  }

  // A bitmap that cannot be written (its folder is missing) stops the writer there: the ones
  // before it are complete, none after it is written, and later hand-overs are refused.
  void stopsAtTheFirstFailure_data() {
    QTest::addColumn<int>("failing");
    QTest::newRow("first") << 0;
    QTest::newRow("third") << 2;
    QTest::newRow("last") << 5;
  }
  void stopsAtTheFirstFailure() {
    QFETCH(int, failing);
    QTemporaryDir dir;
    const auto pathOf = [&](int n) {
      return n == failing ? dir.filePath(QStringLiteral("missing/B%1.bmp").arg(n))
                          : dir.filePath(QStringLiteral("B%1.bmp").arg(n));
    };
    SeriesBitmapWriter writer(2);
    int handedOver = 0;
    for (int n = 0; n < 6; ++n) {
      if (!writer.submit(numberedPicture(n), pathOf(n))) break;
      ++handedOver;
    }
    QCOMPARE(writer.finish(), pathOf(failing));
    QCOMPARE(writer.failedPath(), pathOf(failing));
    QVERIFY(handedOver > failing);
    for (int n = 0; n < failing; ++n) QCOMPARE(fileBytes(pathOf(n)), qtBitmap(numberedPicture(n)));
    for (int n = failing + 1; n < 6; ++n) QVERIFY(!QFile::exists(pathOf(n)));
    QVERIFY(!writer.submit(numberedPicture(7), dir.filePath(QStringLiteral("B7.bmp"))));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("B7.bmp"))));
  }

  // A disk that fills up part-way through a bitmap, for the series writer and for the single
  // bitmap of follow mode: the old bitmap stays byte for byte, no temporary file is left, and
  // the report names the bitmap and the system's reason.
  void fullDiskKeepsTheOldBitmap_data() {
    QTest::addColumn<bool>("series");
    QTest::newRow("series writer") << true;
    QTest::newRow("follow mode's bitmap") << false;
  }
  void fullDiskKeepsTheOldBitmap() {
    QFETCH(bool, series);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("B.bmp"));
    QVERIFY(PutFileBytes(path, "old bitmap"));
    QString reportText;
    {
      FileSizeLimit full(1000);  // the picture takes about 2 700 bytes
      if (series) {
        SeriesBitmapWriter writer;
        QVERIFY(writer.submit(numberedPicture(1), path));
        QCOMPARE(writer.finish(), path);
        QCOMPARE(writer.failureReason(), FileTooLargeReason());
        reportText = BitmapWriteErrorText(path, writer.failureReason());
      } else {
        QVERIFY(!SavePictureBitmap(numberedPicture(1), path));
        reportText = BitmapWriteErrorText(path);
      }
    }
    QCOMPARE(reportText, QStringLiteral("入出力エラー: ビットマップファイルを書き込めません\n") +
                             path + "\n" + FileTooLargeReason());
    QCOMPARE(FileBytes(path), QByteArray("old bitmap"));
    QCOMPARE(FolderEntries(dir.path()), QStringList{"B.bmp"});
  }

  void emptyPictureIsRefused() {
    QTemporaryDir dir;
    SeriesBitmapWriter writer;
    QVERIFY(!writer.submit(QImage(), dir.filePath(QStringLiteral("B.bmp"))));
    QCOMPARE(writer.finish(), QString());
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("B.bmp"))));
  }
};

QTEST_GUILESS_MAIN(TestSeriesBitmapWriter)
#include "test_series_bitmap_writer.moc"
