// The picture memory: the bits of a picture that is gone serve the next picture that fits,
// only a bounded amount is kept, copies share and detach as any QImage does, the fill sets
// exactly the pixels QImage::fill sets, and a white picture is white whether its bits were
// made white in the background, are still being made white or come back written over.
#include <QtTest>
#include <atomic>
#include <cstring>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "platform/picture_memory.h"

namespace pm = picture_memory;

namespace {
constexpr QRgb kWhite = 0xFFFFFFFFu;

// A picture whose pixels say where they are, so that any pixel changed behind its back shows.
void paintPattern(QImage &image, quint32 seed) {
  for (int y = 0; y < image.height(); ++y) {
    QRgb *row = reinterpret_cast<QRgb *>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      row[x] = 0xFF000000u | ((seed + y * 7919u + x) & 0xFFFFFFu);
  }
}

bool hasPattern(const QImage &image, quint32 seed) {
  for (int y = 0; y < image.height(); ++y) {
    const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if (row[x] != (0xFF000000u | ((seed + y * 7919u + x) & 0xFFFFFFu))) return false;
  }
  return true;
}

// The first pixel that is not white, or (-1, -1).
QPoint firstNotWhite(const QImage &image) {
  for (int y = 0; y < image.height(); ++y) {
    const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if (row[x] != kWhite) return QPoint(x, y);
  }
  return QPoint(-1, -1);
}

// Kept bits written over whole, as a redraw leaves them: a picture of the full height painted
// and given back.
void giveBackWritten(int width, int height, quint32 seed) {
  QImage image = pm::NewImage(width, height);
  paintPattern(image, seed);
}

const uchar *bitsOf(int width, int height) {
  const QImage image = pm::NewImage(width, height);
  return image.constBits();
}
}  // namespace

class TestPictureMemory : public QObject {
  Q_OBJECT
 private slots:
  void init() { pm::Release(); }
  void cleanupTestCase() { pm::Release(); }

  void newImageIsAnOpaqueRgbPicture() {
    const QImage image = pm::NewImage(123, 45);
    QCOMPARE(image.size(), QSize(123, 45));
    QCOMPARE(image.format(), QImage::Format_RGB32);
    QCOMPARE(image.bytesPerLine(), qsizetype(123 * 4));
    QVERIFY(pm::NewImage(0, 10).isNull());
    QVERIFY(pm::NewImage(10, -1).isNull());
  }

  // Which kept buffer a request takes: one that holds it without being more than twice its
  // size, the smallest of those.
  void reuse_data() {
    QTest::addColumn<QSize>("first");
    QTest::addColumn<QSize>("second");
    QTest::addColumn<bool>("reused");
    QTest::newRow("same size") << QSize(500, 500) << QSize(500, 500) << true;
    QTest::newRow("same size, huge pages") << QSize(2000, 1000) << QSize(2000, 1000) << true;
    QTest::newRow("another shape, same bytes") << QSize(500, 400) << QSize(400, 500) << true;
    QTest::newRow("a little smaller") << QSize(2000, 1200) << QSize(2000, 1000) << true;
    QTest::newRow("larger") << QSize(500, 500) << QSize(500, 501) << false;
    QTest::newRow("less than half") << QSize(800, 800) << QSize(300, 300) << false;
  }
  void reuse() {
    QFETCH(QSize, first);
    QFETCH(QSize, second);
    QFETCH(bool, reused);
    const uchar *before = bitsOf(first.width(), first.height());
    QCOMPARE(pm::State().buffers, 1);
    QImage image = pm::NewImage(second.width(), second.height());
    QCOMPARE(image.constBits() == before, reused);
    QCOMPARE(pm::State().buffers, reused ? 0 : 1);
  }

  void smallestFittingBufferIsTaken() {
    const uchar *fittingBits = nullptr;
    {
      const QImage large = pm::NewImage(500, 600);
      const QImage fitting = pm::NewImage(500, 520);
      fittingBits = fitting.constBits();
    }
    QCOMPARE(pm::State().buffers, 2);
    QCOMPARE(pm::NewImage(500, 500).constBits(), fittingBits);
  }

  void keptBuffersAreBounded() {
    {
      std::vector<QImage> images;
      for (int i = 0; i < pm::kKeptBuffers + 3; ++i) images.push_back(pm::NewImage(300 + i, 300));
      for (QImage &image : images) image = QImage();  // given back in this order
    }
    QCOMPARE(pm::State().buffers, pm::kKeptBuffers);
    QVERIFY(pm::State().bytes <= pm::kKeptBytes);
    // The newest stay: the last two pictures given back are the ones a redraw asks for next.
    const QImage newest = pm::NewImage(300 + pm::kKeptBuffers + 2, 300);
    QCOMPARE(pm::State().buffers, pm::kKeptBuffers - 1);
  }

  void bufferBeyondTheByteBoundIsNotKept() {
    // Not touched, so the system only reserves the addresses.
    const int height = int(pm::kKeptBytes / (4 * 8192)) + 1;
    {
      const QImage huge = pm::NewImage(8192, height);
      QVERIFY(!huge.isNull());
    }
    QCOMPARE(pm::State().buffers, 0);
    QCOMPARE(pm::State().bytes, std::size_t{0});
  }

  void regrowKeepsTheRowsInPlace() {
    QImage image = pm::NewImage(300, 200, 240);
    paintPattern(image, 9);
    const uchar *bits = image.constBits();
    QImage grown = pm::Regrow(image, 240);
    QVERIFY(image.isNull());
    QCOMPARE(grown.size(), QSize(300, 240));
    QCOMPARE(grown.constBits(), bits);
    QVERIFY(hasPattern(grown.copy(0, 0, 300, 200), 9));
    QCOMPARE(pm::State().buffers, 0);  // the old image gave nothing back
    grown = QImage();
    QCOMPARE(pm::State().buffers, 1);
    QCOMPARE(pm::NewImage(300, 240).constBits(), bits);
  }

  // Where the bits cannot grow in place, nothing changes.
  void regrowRefused_data() {
    QTest::addColumn<QString>("why");
    QTest::newRow("no room") << QStringLiteral("room");
    QTest::newRow("shared with a copy") << QStringLiteral("copy");
    QTest::newRow("not from the pool") << QStringLiteral("qt");
  }
  void regrowRefused() {
    QFETCH(QString, why);
    QImage image = why == QLatin1String("qt")
                       ? QImage(300, 200, QImage::Format_RGB32)
                       : pm::NewImage(300, 200, why == QLatin1String("room") ? 0 : 240);
    paintPattern(image, 10);
    const QImage copy = why == QLatin1String("copy") ? image : QImage();
    const uchar *bits = image.constBits();
    QVERIFY(pm::Regrow(image, 240).isNull());
    QCOMPARE(image.constBits(), bits);
    QCOMPARE(image.size(), QSize(300, 200));
    QVERIFY(hasPattern(image, 10));
  }

  void pictureOutlivesAnother() {
    QImage kept = pm::NewImage(200, 150);
    paintPattern(kept, 1);
    {
      QImage gone = pm::NewImage(200, 150);
      paintPattern(gone, 2);
    }
    QImage next = pm::NewImage(200, 150);  // takes the bits of the one that is gone
    paintPattern(next, 3);
    QVERIFY(next.constBits() != kept.constBits());
    QVERIFY(hasPattern(kept, 1));
    QVERIFY(hasPattern(next, 3));
  }

  void copyWrittenDetachesFromPooledBits() {
    QImage pooled = pm::NewImage(64, 48);
    paintPattern(pooled, 4);
    QImage copy = pooled;
    QCOMPARE(copy.constBits(), pooled.constBits());
    copy.setPixel(5, 5, kWhite);  // the copy gets bits of its own
    QVERIFY(copy.constBits() != pooled.constBits());
    QVERIFY(hasPattern(pooled, 4));
    QCOMPARE(copy.pixel(5, 5), kWhite);
    const uchar *pooledBits = pooled.constBits();
    pooled = QImage();
    QCOMPARE(pm::State().buffers, 1);  // back in the pool
    QCOMPARE(pm::NewImage(64, 48).constBits(), pooledBits);
  }

  void bitsReturnOnlyWithTheLastCopy() {
    QImage pooled = pm::NewImage(64, 48);
    paintPattern(pooled, 5);
    QImage copy = pooled;
    pooled = QImage();
    QCOMPARE(pm::State().buffers, 0);  // the copy still shows them
    QVERIFY(hasPattern(copy, 5));
    QImage other = pm::NewImage(64, 48);
    QVERIFY(other.constBits() != copy.constBits());
    copy = QImage();
    QCOMPARE(pm::State().buffers, 1);
  }

  void poolIsSharedSafelyBetweenThreads() {
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
      threads.emplace_back([t, &wrong] {
        for (int i = 0; i < 200; ++i) {
          QImage image = pm::NewImage(40 + (i + t) % 3, 30);
          paintPattern(image, quint32(t * 1000 + i));
          std::this_thread::yield();
          if (!hasPattern(image, quint32(t * 1000 + i))) ++wrong;
        }
      });
    }
    for (std::thread &thread : threads) thread.join();
    QCOMPARE(wrong.load(), 0);
    QVERIFY(pm::State().buffers <= pm::kKeptBuffers);
  }

  // A white picture and its room, grown with RegrowWhite, over bits of every kind: new, given
  // back written over (below and from the size made white in the background), made white in
  // the background, still being made white, and taken white, written and given back again
  // (then only its rows are made white again).
  void whitePictureOverAnyBits_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("room");
    QTest::addColumn<QString>("before");
    const QSize small(300, 200), large(2000, 1800);  // 0.24 MB, 14 MB
    for (const QSize size : {small, large}) {
      const QString name = size == small ? QStringLiteral("small, ") : QStringLiteral("large, ");
      for (const char *before : {"new", "written", "background done", "background running",
                                 "white picture written", "grown picture written",
                                 "shrunk picture written"}) {
        QTest::newRow(qPrintable(name + QLatin1String(before)))
            << size << size.height() * 6 / 5 << QString::fromLatin1(before);
      }
    }
  }
  void whitePictureOverAnyBits() {
    QFETCH(QSize, size);
    QFETCH(int, room);
    QFETCH(QString, before);
    const int w = size.width(), h = size.height();
    // A second picture of the size shown meanwhile, so that the bits given back are taken
    // even while they are being made white, not a second buffer.
    QImage other;
    if (before == QLatin1String("background running")) other = pm::NewImage(w, room);
    if (before != QLatin1String("new")) {
      giveBackWritten(w, room, 11);
      if (before.contains(QLatin1String("picture written"))) {
        pm::WaitForBackground();
        QImage image = pm::NewWhiteImage(w, h, room);
        paintPattern(image, 12);
        if (before.startsWith(QLatin1String("grown"))) {
          image = pm::RegrowWhite(image, room);
          paintPattern(image, 12);
        } else if (before.startsWith(QLatin1String("shrunk"))) {
          image = pm::Regrow(image, h / 2);  // the rows given up stay written
        }
        QVERIFY(!image.isNull());
      }
      if (before != QLatin1String("background running")) pm::WaitForBackground();
    }
    QImage image = pm::NewWhiteImage(w, h, room);
    QCOMPARE(image.size(), size);
    QCOMPARE(image.format(), QImage::Format_RGB32);
    QCOMPARE(firstNotWhite(image), QPoint(-1, -1));
    const uchar *bits = image.constBits();
    paintPattern(image, 13);  // drawn on before the bar's rows are added
    QImage grown = pm::RegrowWhite(image, room);
    QCOMPARE(grown.constBits(), bits);
    QVERIFY(hasPattern(grown.copy(0, 0, w, h), 13));
    QCOMPARE(firstNotWhite(grown.copy(0, h, w, room - h)), QPoint(-1, -1));
  }

  // Bits taken as they are (NewImage) while they are being made white stay as written.
  void plainPictureStopsTheBackgroundFill() {
    giveBackWritten(2000, 2000, 21);
    QImage image = pm::NewImage(2000, 2000);
    paintPattern(image, 22);
    pm::WaitForBackground();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    QVERIFY(hasPattern(image, 22));
  }

  // A window redrawn again and again: every picture white, however far the background got,
  // and no more than two buffers in turn; pictures of other sizes in between (some with a
  // colour bar, some with a copy held over the next picture) too.
  void manyPicturesInARow() {
    std::mt19937 random(20261217);
    std::set<const uchar *> bits;
    QImage held;
    for (int redraw = 0; redraw < 40; ++redraw) {
      const bool same = redraw < 12;
      const int w = same ? 2000 : 200 + int(random() % 1900);
      const int h = same ? 2000 : 200 + int(random() % 1900);
      QImage image = pm::NewWhiteImage(w, h, h * 6 / 5);
      QCOMPARE(firstNotWhite(image), QPoint(-1, -1));
      if (same) bits.insert(image.constBits());
      if (random() % 3 == 0) {
        image = pm::RegrowWhite(image, h * 6 / 5);
        QCOMPARE(firstNotWhite(image), QPoint(-1, -1));
      }
      // A few rows written, as a plot draws, or all of them, as a colour fill does.
      if (random() % 2 == 0) {
        paintPattern(image, quint32(redraw));
      } else {
        for (int y = int(random() % 7); y < image.height(); y += 97)
          std::memset(image.scanLine(y), 0x40, size_t(image.bytesPerLine()));
      }
      if (random() % 4 == 0) held = image;  // shown until after the next picture is made
      else if (random() % 2 == 0) held = QImage();
      QVERIFY(pm::State().buffers <= pm::kKeptBuffers);
      QVERIFY(pm::State().bytes <= pm::kKeptBytes);
    }
    QVERIFY(bits.size() <= 2);
  }

  // A copy shown after its window is gone keeps its pixels; the bits go back, and are made
  // white, only when the copy is gone too.
  void copyOutlivesTheWindow() {
    QImage window = pm::NewWhiteImage(2000, 2000);
    paintPattern(window, 31);
    QImage shown = window;
    const uchar *bits = window.constBits();
    window = QImage();
    QCOMPARE(pm::State().buffers, 0);
    QImage next = pm::NewWhiteImage(2000, 2000);
    QVERIFY(next.constBits() != bits);
    next = QImage();
    pm::WaitForBackground();
    QVERIFY(hasPattern(shown, 31));
    shown = QImage();
    QCOMPARE(pm::State().buffers, 2);
    QCOMPARE(pm::State().white + pm::State().whitening, 2);
    pm::WaitForBackground();
    QCOMPARE(pm::State().white, 2);
  }

  // Release while bits are being made white: the fill stops before the bits are freed (a
  // fill going on in freed memory would crash or write into another allocation).
  void releaseDuringBackgroundFill() {
    for (int round = 0; round < 10; ++round) {
      giveBackWritten(4000, 4000, quint32(round));
      pm::Release();
      QCOMPARE(pm::State().buffers, 0);
      std::vector<quint32> other(1 << 16, 0x12345678u);  // memory the system may hand out again
      QImage image = pm::NewWhiteImage(1000, 1000);
      QCOMPARE(firstNotWhite(image), QPoint(-1, -1));
      QVERIFY(std::all_of(other.begin(), other.end(), [](quint32 v) { return v == 0x12345678u; }));
    }
  }

  // Large pictures made white, written and given back on several threads at once.
  void whitePicturesOnSeveralThreads() {
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t) {
      threads.emplace_back([t, &wrong] {
        for (int i = 0; i < 12; ++i) {
          QImage image = pm::NewWhiteImage(1100 + (i + t) % 2, 1000, 1200);
          if (firstNotWhite(image) != QPoint(-1, -1)) ++wrong;
          paintPattern(image, quint32(t * 100 + i));
          if (i % 3 == 0) image = pm::RegrowWhite(image, 1200);
          if (!hasPattern(image.copy(0, 0, image.width(), 1000), quint32(t * 100 + i))) ++wrong;
          if (firstNotWhite(image.copy(0, 1000, image.width(), image.height() - 1000)) !=
              QPoint(-1, -1))
            ++wrong;
        }
      });
    }
    for (std::thread &thread : threads) thread.join();
    QCOMPARE(wrong.load(), 0);
    QVERIFY(pm::State().buffers <= pm::kKeptBuffers);
  }

  // The fill against QImage::fill, below and above the size from which it bypasses the cache,
  // on rows that start unaligned or are padded.
  void fillMatchesQImageFill_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("format");
    QTest::addColumn<QRgb>("colour");
    QTest::addColumn<int>("offset");   // bytes from an aligned start
    QTest::addColumn<int>("padding");  // bytes after each row
    const int rgb32 = int(QImage::Format_RGB32), argb32 = int(QImage::Format_ARGB32);
    QTest::newRow("small") << 37 << 11 << rgb32 << kWhite << 0 << 0;
    QTest::newRow("transparent colour on RGB32")
        << 21 << 13 << rgb32 << QRgb(0x00123456u) << 0 << 0;
    QTest::newRow("ARGB32 keeps alpha") << 21 << 13 << argb32 << QRgb(0x40123456u) << 0 << 0;
    QTest::newRow("large, odd width") << 2051 << 2100 << rgb32 << kWhite << 0 << 0;
    QTest::newRow("large, unaligned start") << 2051 << 2100 << rgb32 << kWhite << 4 << 0;
    QTest::newRow("large, unaligned start 12")
        << 2048 << 2100 << rgb32 << QRgb(0xFF00FF00u) << 12 << 0;
    QTest::newRow("padded rows") << 301 << 50 << rgb32 << kWhite << 4 << 12;
  }
  void fillMatchesQImageFill() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, format);
    QFETCH(QRgb, colour);
    QFETCH(int, offset);
    QFETCH(int, padding);
    const qsizetype bytesPerLine = qsizetype(width) * 4 + padding;
    std::vector<uchar> storage(size_t(bytesPerLine * height + 64), 0x5A);
    uchar *start = storage.data() + (64 - reinterpret_cast<quintptr>(storage.data()) % 64) % 64;
    QImage actual(start + offset, width, height, bytesPerLine, QImage::Format(format));
    QImage expected = actual.copy();
    expected.fill(colour);
    pm::Fill(actual, colour);
    QCOMPARE(actual.constBits(), static_cast<const uchar *>(start + offset));  // filled in place
    for (int y = 0; y < height; ++y)
      QVERIFY2(memcmp(actual.constScanLine(y), expected.constScanLine(y), size_t(width) * 4) == 0,
               qPrintable(QStringLiteral("row %1").arg(y)));
    // Nothing beyond the rows is touched.
    if (padding > 0) QCOMPARE(actual.constScanLine(0)[width * 4], uchar(0x5A));
    QCOMPARE(start[offset + bytesPerLine * height], uchar(0x5A));
    if (offset > 0) QCOMPARE(start[offset - 1], uchar(0x5A));
  }

  // Rectangles against a plain loop: inside, clipped at every side, empty, and large enough
  // to be shared out to helpers and to bypass the cache (from 4 MB on).
  void fillRectMatchesPlainLoop_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("rect");  // left, top, right (excluded), bottom (excluded)
    QTest::newRow("inside") << QSize(50, 40) << QRect(QPoint(3, 4), QPoint(20, 30));
    QTest::newRow("one pixel") << QSize(50, 40) << QRect(QPoint(7, 8), QPoint(8, 9));
    QTest::newRow("clipped everywhere") << QSize(50, 40) << QRect(QPoint(-5, -7), QPoint(60, 45));
    QTest::newRow("clipped right and bottom")
        << QSize(50, 40) << QRect(QPoint(30, 20), QPoint(51, 41));
    QTest::newRow("empty") << QSize(50, 40) << QRect(QPoint(10, 10), QPoint(10, 30));
    QTest::newRow("inverted") << QSize(50, 40) << QRect(QPoint(20, 10), QPoint(10, 30));
    QTest::newRow("beyond") << QSize(50, 40) << QRect(QPoint(50, 0), QPoint(70, 40));
    QTest::newRow("shared, text cell at 800 %")
        << QSize(4000, 1500) << QRect(QPoint(750, 250), QPoint(4876, 1138));
    QTest::newRow("shared and streamed, odd columns")
        << QSize(4001, 1400) << QRect(QPoint(1, 3), QPoint(3999, 1399));
    QTest::newRow("whole picture, streamed")
        << QSize(2100, 2100) << QRect(QPoint(0, 0), QPoint(2100, 2100));
    QTest::newRow("one column, many rows")
        << QSize(300, 5000) << QRect(QPoint(17, 0), QPoint(18, 5000));
  }
  void fillRectMatchesPlainLoop() {
    QFETCH(QSize, size);
    QFETCH(QRect, rect);
    const int left = rect.left(), top = rect.top();
    const int right = rect.right(), bottom = rect.bottom();  // as given, not QRect's
    const quint32 value = 0xFF13579Bu;
    QImage actual = pm::NewImage(size.width(), size.height());
    paintPattern(actual, 8);
    QImage expected = actual.copy();
    for (int y = std::max(top, 0); y < std::min(bottom, size.height()); ++y)
      for (int x = std::max(left, 0); x < std::min(right, size.width()); ++x)
        reinterpret_cast<QRgb *>(expected.scanLine(y))[x] = value;
    pm::FillRect(actual, left, top, right, bottom, value);
    for (int y = 0; y < size.height(); ++y)
      QVERIFY2(
          memcmp(actual.constScanLine(y), expected.constScanLine(y), size_t(size.width()) * 4) == 0,
          qPrintable(QStringLiteral("row %1").arg(y)));
  }

  void fillOfPooledPictureCoversEveryPixel() {
    {
      QImage dirty = pm::NewImage(2100, 2100);  // beyond the size of cache-bypassing fills
      paintPattern(dirty, 6);
    }
    QImage image = pm::NewImage(2100, 2050);
    pm::Fill(image, kWhite);
    QImage expected(2100, 2050, QImage::Format_RGB32);
    expected.fill(kWhite);
    QCOMPARE(image, expected);
  }

  void fillLeavesSharingCopiesAlone() {
    QImage image = pm::NewImage(50, 40);
    paintPattern(image, 7);
    const QImage copy = image;
    pm::Fill(image, kWhite);
    QVERIFY(hasPattern(copy, 7));
    QCOMPARE(image.pixel(49, 39), kWhite);
  }
};

QTEST_GUILESS_MAIN(TestPictureMemory)
#include "test_picture_memory.moc"
