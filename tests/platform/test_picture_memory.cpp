// The reuse of emptied plot pictures: a picture given back is taken by the next picture of its
// size, white again; a picture still shared with another copy is not kept.
#include <QtTest>

#include "platform/picture_memory.h"

namespace {
bool allWhite(const QImage &image) {
  for (int y = 0; y < image.height(); ++y) {
    const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if (row[x] != 0xFFFFFFFFu) return false;
  }
  return true;
}
}  // namespace

class TestPictureMemory : public QObject {
  Q_OBJECT

 private slots:
  void givenBackPictureIsTakenAgainWhite() {
    QImage first = picture_memory::NewWhiteImage(64, 48);
    QVERIFY(allWhite(first));
    first.fill(Qt::red);
    const uchar *bits = first.constBits();
    picture_memory::GiveBack(first);
    QVERIFY(first.isNull());
    const QImage second = picture_memory::NewWhiteImage(64, 48);
    QCOMPARE(second.constBits(), bits);
    QVERIFY(allWhite(second));
  }

  // Kept, it would make the window's next marker copy the whole picture before drawing.
  void sharedPictureIsNotKept() {
    QImage picture = picture_memory::NewWhiteImage(32, 24);
    QImage shownElsewhere = picture;  // the window still shows it
    picture_memory::GiveBack(picture);
    QVERIFY(shownElsewhere.isDetached());
    const QImage next = picture_memory::NewWhiteImage(32, 24);
    QVERIFY(next.constBits() != shownElsewhere.constBits());
    QVERIFY(allWhite(next));
  }
};

QTEST_GUILESS_MAIN(TestPictureMemory)
#include "test_picture_memory.moc"
