// The bitmap files of the series, of follow mode and of "save as bitmap" are encoded from the
// picture's bits by WriteBitmap: every byte must be what QImage's own BMP writer gives for the
// same picture. SavePictureAsBitmap, which all of them call, leaves the old file as it was
// when the disk fills up.
#include <QBuffer>
#include <QTemporaryDir>
#include <QtTest>
#include <random>

#include "file_size_limit.h"
#include "view/bitmap_file.h"

namespace {

QImage randomPicture(int width, int height, QImage::Format format, std::mt19937 &random) {
  QImage picture(width, height, format);
  if (format == QImage::Format_Indexed8) {
    picture.setColorCount(256);
    for (int c = 0; c < 256; ++c) picture.setColor(c, qRgb(c, 255 - c, c / 2));
  }
  for (int y = 0; y < height; ++y) {
    uchar *line = picture.scanLine(y);
    // Every byte at random, the unused fourth byte of 32-bit RGB included: the file must not
    // depend on it.
    for (qsizetype b = 0; b < picture.bytesPerLine(); ++b) line[b] = uchar(random());
  }
  return picture;
}

QByteArray qtBitmap(const QImage &picture) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  if (!picture.save(&buffer, "BMP")) return QByteArray("(QImage wrote nothing)");
  return buffer.data();
}

QByteArray ourBitmap(const QImage &picture) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  if (!WriteBitmap(picture, buffer)) return QByteArray("(WriteBitmap wrote nothing)");
  return buffer.data();
}

// Where two files first differ, for the failure message.
QByteArray firstDifference(const QByteArray &a, const QByteArray &b) {
  if (a.size() != b.size())
    return "sizes " + QByteArray::number(a.size()) + " and " + QByteArray::number(b.size());
  for (qsizetype i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return "byte " + QByteArray::number(i);
  return QByteArray();
}

}  // namespace

class TestBitmapEncoding : public QObject {
  Q_OBJECT
 private slots:
  void sameBytesAsQImage_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("dotsPerMeter");
    const int rgb = QImage::Format_RGB32;
    QTest::newRow("series picture") << 640 << 480 << rgb << 3780;
    // Rows of every padding, and widths around the four-pixel steps.
    for (int width = 1; width <= 9; ++width)
      QTest::addRow("width %d", width) << width << 3 << rgb << 3780;
    QTest::newRow("one pixel") << 1 << 1 << rgb << 3780;
    QTest::newRow("one column") << 1 << 700 << rgb << 3780;
    QTest::newRow("one long row") << 5003 << 1 << rgb << 3780;
    QTest::newRow("800 % picture") << 4000 << 450 << rgb << 3780;
    QTest::newRow("rows past one write") << 333 << 1001 << rgb << 3780;
    QTest::newRow("no resolution") << 10 << 10 << rgb << 0;
    QTest::newRow("odd resolution") << 10 << 10 << rgb << 123457;
    // Pictures of other formats are QImage's to write.
    QTest::newRow("with alpha") << 7 << 5 << int(QImage::Format_ARGB32) << 3780;
    QTest::newRow("premultiplied") << 7 << 5 << int(QImage::Format_ARGB32_Premultiplied) << 3780;
    QTest::newRow("indexed") << 7 << 5 << int(QImage::Format_Indexed8) << 3780;
    QTest::newRow("16 bits") << 7 << 5 << int(QImage::Format_RGB16) << 3780;
  }
  void sameBytesAsQImage() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, format);
    QFETCH(int, dotsPerMeter);
    std::mt19937 random(width * 7919 + height);
    QImage picture = randomPicture(width, height, QImage::Format(format), random);
    picture.setDotsPerMeterX(dotsPerMeter);
    picture.setDotsPerMeterY(dotsPerMeter / 2 + 1);
    const QByteArray expected = qtBitmap(picture);
    const QByteArray written = ourBitmap(picture);
    QVERIFY2(written == expected, firstDifference(written, expected).constData());
  }

  // Many random sizes, each written twice in a row, so that the buffer kept from one bitmap
  // to the next cannot leak old bytes into the padding of a narrower or wider picture.
  void randomPictures() {
    std::mt19937 random(20261217);
    std::uniform_int_distribution<int> side(1, 300);
    for (int n = 0; n < 200; ++n) {
      const QImage picture =
          randomPicture(side(random), side(random), QImage::Format_RGB32, random);
      const QByteArray expected = qtBitmap(picture);
      for (int again = 0; again < 2; ++again) {
        const QByteArray written = ourBitmap(picture);
        if (written != expected)
          QFAIL(qPrintable(QStringLiteral("%1 x %2: %3")
                               .arg(picture.width())
                               .arg(picture.height())
                               .arg(QString::fromLatin1(firstDifference(written, expected)))));
      }
    }
  }

  void refusals() {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(!WriteBitmap(QImage(), buffer));
    QCOMPARE(buffer.size(), 0);
    // A device that takes no bytes.
    QBuffer closed;
    QTest::ignoreMessage(QtWarningMsg, "QIODevice::write (QBuffer): device not open");
    QVERIFY(!WriteBitmap(QImage(4, 4, QImage::Format_RGB32), closed));
  }

  // A disk that fills up part-way through a bitmap: the old bitmap stays byte for byte, no
  // temporary file is left, and the reason is the system's.
  void fullDiskKeepsTheOldBitmap() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("B.bmp"));
    QVERIFY(PutFileBytes(path, "old bitmap"));
    std::mt19937 random(3);
    const QImage picture = randomPicture(40, 23, QImage::Format_RGB32, random);  // 2 814 bytes
    QString reason;
    {
      FileSizeLimit full(1000);
      QVERIFY(!SavePictureAsBitmap(picture, path, &reason));
    }
    QCOMPARE(reason, FileTooLargeReason());
    QCOMPARE(FileBytes(path), QByteArray("old bitmap"));
    QCOMPARE(FolderEntries(dir.path()), QStringList{"B.bmp"});
    QVERIFY(SavePictureAsBitmap(picture, path, &reason));
    QCOMPARE(FileBytes(path), qtBitmap(picture));
  }
};

QTEST_GUILESS_MAIN(TestBitmapEncoding)
#include "test_bitmap_encoding.moc"
