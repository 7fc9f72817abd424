// One-pixel lines of the canvas against a plain reference drawn pixel by pixel: Bresenham from
// the start towards the end, the end pixel left out, pixels outside the picture skipped, the
// dash pattern carried along a polyline, the pixel combined in the pen's mode. The canvas takes
// shortcuts for solid lines whose ends lie inside the picture; whichever way it goes, every
// pixel must be the reference's.
#include <QRandomGenerator>
#include <QtTest>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "platform/canvas.h"

namespace {

struct Pen {
  QRgb colour;
  PenMode mode;
  PenStyle style;
};

// The reference canvas: one pixel at a time, every check made for every pixel.
class ReferenceLines {
 public:
  ReferenceLines(QImage &image, Pen pen) : image_(image), pen_(pen) {}

  void moveTo(QPoint p) {
    pos_ = p;
    step_ = 0;
  }
  void lineTo(QPoint to) {
    if (pen_.style != PenStyle::Clear) line(pos_, to);
    pos_ = to;
  }

 private:
  bool patternOn() {
    int on = 1, off = 0;
    if (pen_.style == PenStyle::Dash) {
      on = 18;
      off = 6;
    } else if (pen_.style == PenStyle::Dot) {
      on = 3;
      off = 3;
    } else
      return true;
    const bool drawn = step_ < on;
    step_ = (step_ + 1) % (on + off);
    return drawn;
  }

  void plot(int x, int y) {
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) return;
    const QRgb src = pen_.colour & 0x00FFFFFFu;
    const QRgb dst = image_.pixel(x, y) & 0x00FFFFFFu;
    QRgb out = src;
    switch (pen_.mode) {
      case PenMode::Copy:
        out = src;
        break;
      case PenMode::Mask:
        out = src & dst;
        break;
      case PenMode::Xor:
        out = src ^ dst;
        break;
      case PenMode::NotXor:
        out = ~(src ^ dst) & 0x00FFFFFFu;
        break;
    }
    image_.setPixel(x, y, out | 0xFF000000u);
  }

  void line(QPoint from, QPoint to) {
    const int dx = std::abs(to.x() - from.x()), sx = from.x() < to.x() ? 1 : -1;
    const int dy = -std::abs(to.y() - from.y()), sy = from.y() < to.y() ? 1 : -1;
    int err = dx + dy;
    int x = from.x(), y = from.y();
    while (!(x == to.x() && y == to.y())) {
      if (patternOn()) plot(x, y);
      const int e2 = 2 * err;
      if (e2 >= dy) {
        err += dy;
        x += sx;
      }
      if (e2 <= dx) {
        err += dx;
        y += sy;
      }
    }
  }

  QImage &image_;
  Pen pen_;
  QPoint pos_;
  int step_ = 0;
};

constexpr int kWidth = 61, kHeight = 47;

// A background of many colours, so that every raster mode changes what it draws over.
QImage background(int width = kWidth, int height = kHeight) {
  QImage image(width, height, QImage::Format_RGB32);
  QRandomGenerator random(7);
  for (int y = 0; y < height; ++y) {
    QRgb *row = reinterpret_cast<QRgb *>(image.scanLine(y));
    for (int x = 0; x < width; ++x) row[x] = 0xFF000000u | random.bounded(0x1000000u);
  }
  return image;
}

// The first pixel where the two pictures differ, for the failure message.
QString firstDifference(const QImage &actual, const QImage &expected) {
  for (int y = 0; y < expected.height(); ++y)
    for (int x = 0; x < expected.width(); ++x)
      if (actual.pixel(x, y) != expected.pixel(x, y))
        return QStringLiteral("(%1, %2): %3 instead of %4")
            .arg(x)
            .arg(y)
            .arg(actual.pixel(x, y), 8, 16)
            .arg(expected.pixel(x, y), 8, 16);
  return QString();
}

const Pen kPens[] = {
    {0xFF000000u, PenMode::Copy, PenStyle::Solid},   {0xFF3366CCu, PenMode::Copy, PenStyle::Solid},
    {0xFF0F0FF0u, PenMode::Mask, PenStyle::Solid},   {0xFFFFFFFFu, PenMode::Xor, PenStyle::Solid},
    {0xFF00FF00u, PenMode::NotXor, PenStyle::Solid}, {0xFF000000u, PenMode::Copy, PenStyle::Dash},
    {0xFFAA5500u, PenMode::Xor, PenStyle::Dot},      {0xFF000000u, PenMode::Copy, PenStyle::Clear},
};

QString penName(const Pen &pen) {
  static const char *const modes[] = {"copy", "mask", "xor", "notxor"};
  static const char *const styles[] = {"solid", "dash", "dot", "clear"};
  return QStringLiteral("%1 %2 %3")
      .arg(modes[int(pen.mode)])
      .arg(styles[int(pen.style)])
      .arg(pen.colour, 8, 16);
}

}  // namespace

Q_DECLARE_METATYPE(QVector<QPoint>)

class TestCanvasThinLines : public QObject {
  Q_OBJECT
 private slots:
  // Polylines in every pen: hand-picked awkward ones, then random ones inside the picture
  // (the solid shortcut) and crossing or lying beyond its edges (the checked way).
  void polylinesMatchTheReference_data() {
    QTest::addColumn<QVector<QPoint>>("points");
    const int r = kWidth - 1, b = kHeight - 1;
    const QVector<QPair<const char *, QVector<QPoint>>> picked = {
        {"zero length", {{5, 5}, {5, 5}}},
        {"one step", {{5, 5}, {6, 5}}},
        {"horizontal leftwards", {{40, 3}, {2, 3}}},
        {"vertical upwards", {{7, 45}, {7, 0}}},
        {"diagonal corner to corner", {{0, 0}, {r, b}}},
        {"anti-diagonal corner to corner", {{r, 0}, {0, b}}},
        {"steep and shallow", {{3, 2}, {5, 44}, {58, 40}, {1, 39}}},
        {"slope one half", {{0, 10}, {40, 30}}},
        {"along every edge", {{0, 0}, {r, 0}, {r, b}, {0, b}, {0, 0}}},
        {"end one beyond the right edge", {{50, 20}, {kWidth, 25}}},
        {"end one beyond the bottom edge", {{20, 40}, {22, kHeight}}},
        {"start left of the picture", {{-1, 20}, {30, 22}}},
        {"start above the picture", {{10, -1}, {12, 30}}},
        {"through the picture from far outside", {{-100, -80}, {160, 120}}},
        {"beyond the picture", {{-30, -5}, {-2, 60}}},
        {"back over the same pixels", {{10, 10}, {30, 20}, {10, 10}, {30, 20}}},
        {"long dashed run", {{1, 1}, {59, 2}, {58, 45}, {2, 44}, {3, 3}}},
    };
    for (const auto &row : picked) QTest::newRow(row.first) << row.second;

    QRandomGenerator random(20240601);
    for (int n = 0; n < 150; ++n) {
      QVector<QPoint> points;
      const bool inside = n % 3 != 2;
      const int count = 2 + int(random.bounded(5));
      for (int k = 0; k < count; ++k) {
        if (inside)
          points.append(QPoint(random.bounded(kWidth), random.bounded(kHeight)));
        else
          points.append(
              QPoint(random.bounded(-20, kWidth + 20), random.bounded(-20, kHeight + 20)));
      }
      QTest::newRow(
          qPrintable(QStringLiteral("random %1 %2").arg(inside ? "inside" : "anywhere").arg(n)))
          << points;
    }
  }
  void polylinesMatchTheReference() {
    QFETCH(QVector<QPoint>, points);
    for (const Pen &pen : kPens) {
      QImage expected = background();
      QImage actual = expected.copy();
      ReferenceLines reference(expected, pen);
      Canvas canvas(actual);
      canvas.setPenColor(pen.colour);
      canvas.setPenMode(pen.mode);
      canvas.setPenStyle(pen.style);
      reference.moveTo(points.first());
      canvas.moveTo(points.first().x(), points.first().y());
      for (int k = 1; k < points.size(); ++k) {
        reference.lineTo(points[k]);
        canvas.lineTo(points[k].x(), points[k].y());
      }
      const QImage &drawn = canvas.image();
      QVERIFY2(drawn == expected, qPrintable(penName(pen) + QStringLiteral(" at ") +
                                             firstDifference(drawn, expected)));
    }
  }

  // A picture shared with a copy is not changed behind the copy's back by a line drawn on
  // the other one.
  void lineOnSharedPictureLeavesTheCopyAlone() {
    QImage image = background();
    const QImage copy = image;
    Canvas canvas(image);
    canvas.moveTo(1, 1);
    canvas.lineTo(40, 30);
    QVERIFY(canvas.image() != copy);
    QCOMPARE(copy, background());
  }

  // Between two lines the picture is copied, replaced (also by one of another size), written
  // through its own bits or by a wide line: the second line lands on the picture as it is
  // then, and a copy keeps the picture as it was when it was taken.
  void picturesChangedBetweenLines_data() {
    QTest::addColumn<QString>("between");
    for (const char *between : {"copy", "copy dropped", "replaced", "replaced smaller",
                                "written through bits", "wide line"})
      QTest::newRow(between) << QString::fromLatin1(between);
  }
  void picturesChangedBetweenLines() {
    QFETCH(QString, between);
    QImage image = background();
    Canvas canvas(image);
    canvas.setPenColor(0xFF0000FFu);
    canvas.moveTo(1, 1);
    canvas.lineTo(40, 1);
    QImage copy;
    if (between == "copy") {
      copy = image;
    } else if (between == "copy dropped") {
      copy = image;
      copy = QImage();
    } else if (between == "replaced") {
      image = background();
    } else if (between == "replaced smaller") {
      image = QImage(20, 10, QImage::Format_RGB32);
      image.fill(0xFFFFFFFFu);
    } else if (between == "written through bits") {
      reinterpret_cast<QRgb *>(image.scanLine(5))[5] = 0xFF00FF00u;
    } else {
      canvas.setPenWidth(3);
      canvas.moveTo(30, 20);
      canvas.lineTo(30, 25);
      canvas.setPenWidth(1);
    }
    const QImage before = image.copy();
    canvas.moveTo(0, 3);
    canvas.lineTo(60, 3);
    const QImage &after = canvas.image();
    QCOMPARE(&after, &image);
    for (int y = 0; y < after.height(); ++y)
      for (int x = 0; x < after.width(); ++x)
        QCOMPARE(after.pixel(x, y), y == 3 && x < 60 ? 0xFF0000FFu : before.pixel(x, y));
    if (between == "copy") {
      QCOMPARE(copy.pixel(10, 1), 0xFF0000FFu);
      QCOMPARE(copy.pixel(10, 3), background().pixel(10, 3));
    }
  }
};

QTEST_MAIN(TestCanvasThinLines)
#include "test_canvas_thin_lines.moc"
