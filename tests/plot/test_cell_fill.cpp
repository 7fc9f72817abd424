// Grid cells written straight into the picture against the painter's own drawPolygon with a
// cosmetic pen, pixel for pixel: awkward cells one by one, long runs of random overlapping
// cells in changing colours, and the cell painter's mix of written and painted cells at the
// picture's edge.
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <QRandomGenerator>
#include <QtTest>
#include <algorithm>

#include "platform/canvas.h"
#include "plot/cell_fill.h"
#include "plot/scalar_common.h"

namespace {

constexpr QRgb kWhite = 0xFFFFFFFFu;

struct Cell {
  QPoint corners[4];
};

Cell CellOf(const QPolygon &polygon) {
  Cell cell;
  for (int k = 0; k < 4; ++k) cell.corners[k] = polygon.at(k);
  return cell;
}

QString Describe(const Cell &cell) {
  QString text;
  for (const QPoint &p : cell.corners) text += QStringLiteral("(%1, %2) ").arg(p.x()).arg(p.y());
  return text.trimmed();
}

QImage WhitePicture(QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(kWhite);
  return image;
}

cellfill::Target TargetOf(QImage &image) {
  cellfill::Target target;
  target.bits = reinterpret_cast<QRgb *>(image.bits());
  target.stride = image.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
  target.width = image.width();
  target.height = image.height();
  return target;
}

// The painter as the cell painter sets it up.
void PrepareCellPainter(QPainter &painter) {
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void PaintWithQt(QPainter &painter, const Cell &cell, QRgb brush, QRgb pen) {
  painter.setPen(QPen(QColor(pen), 0));
  painter.setBrush(QColor(brush));
  painter.drawPolygon(cell.corners, 4);
}

// The first pixel of `area` where the pictures differ, as text; empty when none does.
QString FirstDifference(const QImage &expected, const QImage &actual, QRect area) {
  area &= expected.rect();
  for (int y = area.top(); y <= area.bottom(); ++y) {
    const auto *e = reinterpret_cast<const QRgb *>(expected.constScanLine(y));
    const auto *a = reinterpret_cast<const QRgb *>(actual.constScanLine(y));
    for (int x = area.left(); x <= area.right(); ++x) {
      if (e[x] != a[x]) {
        return QStringLiteral("pixel (%1, %2): painter %3, written %4")
            .arg(x)
            .arg(y)
            .arg(e[x], 8, 16, QLatin1Char('0'))
            .arg(a[x], 8, 16, QLatin1Char('0'));
      }
    }
  }
  return QString();
}

// The pixels a cell can reach: its corners' box and one pixel around.
QRect Reach(const Cell &cell) {
  QRect box(cell.corners[0], cell.corners[0]);
  for (const QPoint &p : cell.corners) box |= QRect(p, p);
  return box.adjusted(-2, -2, 2, 2);
}

// Random cells for one run: a base point and corners around it within `spread` (either way), with a
// share of degenerate ones (a corner repeated, collinear corners, a single point, a cell folded
// over), kept where the cells may be written straight into the picture.
class CellSource {
 public:
  CellSource(quint32 seed, QSize picture, QSize spread)
      : random_(seed), picture_(picture), spread_(spread) {}

  Cell next() {
    const cellfill::Target bounds{nullptr, 0, picture_.width(), picture_.height()};
    for (;;) {
      Cell cell = shaped();
      if (cellfill::Fits(bounds, cell.corners)) return cell;
    }
  }

  QRgb colour() {
    // A few colours, so that neighbours often differ and sometimes agree.
    static constexpr QRgb kColours[] = {0xFF000000u, 0xFFFF0000u, 0xFF00C000u,
                                        0xFF0000FFu, 0xFF808080u, 0xFFFFFF00u};
    return kColours[random_.bounded(6)];
  }

  int bounded(int high) { return random_.bounded(high); }

 private:
  QPoint around(QPoint base) {
    return base + QPoint(random_.bounded(-spread_.width(), spread_.width() + 1),
                         random_.bounded(-spread_.height(), spread_.height() + 1));
  }

  Cell shaped() {
    const QPoint base(random_.bounded(picture_.width()), random_.bounded(picture_.height()));
    Cell cell;
    for (QPoint &corner : cell.corners) corner = around(base);
    switch (random_.bounded(12)) {
      case 0:  // a triangle: one corner twice
        cell.corners[2] = cell.corners[1];
        break;
      case 1:  // closed back onto the first corner
        cell.corners[3] = cell.corners[0];
        break;
      case 2: {  // a corner on the line through two others
        const QPoint step = cell.corners[1] - cell.corners[0];
        cell.corners[2] = cell.corners[1] + step * random_.bounded(-2, 3);
        break;
      }
      case 3:  // a segment drawn there and back
        cell.corners[2] = cell.corners[0];
        cell.corners[3] = cell.corners[1];
        break;
      case 4:  // a single point
        for (QPoint &corner : cell.corners) corner = base;
        break;
      case 5: {  // a parallelogram, as the cells of a smooth grid are
        cell.corners[3] = cell.corners[0] + (cell.corners[2] - cell.corners[1]);
        break;
      }
      default:
        break;
    }
    return cell;
  }

  QRandomGenerator random_;
  QSize picture_;
  QSize spread_;
};

}  // namespace

class TestCellFill : public QObject {
  Q_OBJECT

 private slots:
  // Each cell alone on a white picture, once with the pen in the brush's colour (as the colour
  // fill draws) and once in another colour, so that the fill and the outline are each checked.
  void singleCellsMatchThePainter_data() {
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QPolygon>("corners");
    const auto cell = [&](const char *name, QPolygon corners, QSize picture = QSize(40, 40)) {
      QTest::newRow(name) << picture << corners;
    };
    cell("one pixel square", QPolygon({{10, 10}, {11, 10}, {11, 11}, {10, 11}}));
    cell("square", QPolygon({{5, 5}, {25, 5}, {25, 25}, {5, 25}}));
    cell("square anticlockwise", QPolygon({{5, 5}, {5, 25}, {25, 25}, {25, 5}}));
    cell("single point", QPolygon({{7, 9}, {7, 9}, {7, 9}, {7, 9}}));
    cell("horizontal there and back", QPolygon({{5, 10}, {20, 10}, {20, 10}, {5, 10}}));
    cell("vertical there and back", QPolygon({{10, 5}, {10, 20}, {10, 5}, {10, 20}}));
    cell("diagonal there and back", QPolygon({{5, 5}, {20, 20}, {5, 5}, {20, 20}}));
    cell("steep line folded", QPolygon({{5, 5}, {8, 30}, {6, 15}, {5, 5}}));
    cell("diamond through pixel centres", QPolygon({{20, 5}, {35, 20}, {20, 35}, {5, 20}}));
    cell("bow-tie", QPolygon({{5, 5}, {30, 30}, {30, 5}, {5, 30}}));
    cell("bow-tie crossing on a pixel centre", QPolygon({{5, 5}, {8, 8}, {8, 5}, {5, 8}}));
    cell("thin bow-tie", QPolygon({{5, 5}, {35, 6}, {35, 5}, {5, 6}}));
    cell("dart", QPolygon({{5, 5}, {30, 20}, {5, 35}, {15, 20}}));
    cell("three corners on a line", QPolygon({{5, 5}, {15, 5}, {25, 5}, {15, 20}}));
    cell("corner beyond its neighbours on a line", QPolygon({{5, 5}, {15, 10}, {10, 7}, {2, 30}}));
    cell("triangle, corner repeated", QPolygon({{5, 5}, {30, 12}, {30, 12}, {9, 33}}));
    cell("triangle, closed on the first", QPolygon({{19, 21}, {18, 16}, {17, 23}, {19, 21}}));
    cell("slope one third", QPolygon({{2, 2}, {5, 38}, {6, 38}, {3, 2}}));
    cell("slope three", QPolygon({{2, 2}, {38, 14}, {38, 15}, {2, 3}}));
    cell("almost vertical", QPolygon({{10, 1}, {11, 38}, {12, 38}, {11, 1}}));
    cell("almost horizontal", QPolygon({{1, 10}, {38, 11}, {38, 12}, {1, 11}}));
    cell("sharp turn", QPolygon({{5, 5}, {35, 6}, {5, 7}, {6, 6}}));
    cell("tiny diamond", QPolygon({{10, 10}, {11, 11}, {10, 12}, {9, 11}}));
    cell("two pixel sliver", QPolygon({{10, 10}, {12, 11}, {12, 11}, {10, 11}}));
    cell("one pixel inside the border", QPolygon({{1, 1}, {38, 1}, {38, 38}, {1, 38}}));
    cell("border to border, crossing", QPolygon({{1, 1}, {38, 38}, {1, 38}, {38, 1}}));
    cell(
        "far along a wide picture",
        QPolygon(
            {{1, 1}, {cellfill::kLargestCoordinate, 2}, {cellfill::kLargestCoordinate, 5}, {1, 6}}),
        QSize(cellfill::kLargestCoordinate + 2, 8));
    cell(
        "far down a tall picture",
        QPolygon(
            {{1, 1}, {4, cellfill::kLargestCoordinate}, {6, cellfill::kLargestCoordinate}, {2, 1}}),
        QSize(8, cellfill::kLargestCoordinate + 2));
    cell("long shallow bow-tie", QPolygon({{1, 1}, {9000, 6}, {9000, 1}, {1, 6}}), QSize(9002, 8));
  }
  void singleCellsMatchThePainter() {
    QFETCH(QSize, picture);
    QFETCH(QPolygon, corners);
    const Cell cell = CellOf(corners);
    QImage probe = WhitePicture(picture);
    QVERIFY2(cellfill::Fits(TargetOf(probe), cell.corners), "the cell must be one to write");
    for (const QRgb pen : {0xFF2040C0u, 0xFFE08000u}) {
      QImage expected = WhitePicture(picture), actual = WhitePicture(picture);
      {
        QPainter painter(&expected);
        PrepareCellPainter(painter);
        PaintWithQt(painter, cell, 0xFF2040C0u, pen);
      }
      cellfill::Draw(TargetOf(actual), cell.corners, 0xFF2040C0u, pen);
      const QString difference = FirstDifference(expected, actual, expected.rect());
      QVERIFY2(difference.isEmpty(),
               qPrintable(Describe(cell) + QStringLiteral(": ") + difference));
    }
  }

  // Long runs of random cells drawn one over the other, after each cell the pixels it can
  // reach compared, at the end the whole picture.
  void randomRunsMatchThePainter_data() {
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("spread");
    QTest::addColumn<int>("cells");
    QTest::addColumn<quint32>("seed");
    const int far = cellfill::kLargestCoordinate;
    QTest::newRow("cells of a few pixels") << QSize(64, 48) << QSize(3, 3) << 150000 << 11u;
    QTest::newRow("cells of a grid at 100 %") << QSize(160, 120) << QSize(10, 10) << 100000 << 12u;
    QTest::newRow("cells of a grid at 800 %") << QSize(400, 300) << QSize(60, 60) << 12000 << 13u;
    QTest::newRow("cells across the picture") << QSize(1000, 800) << QSize(1000, 800) << 400 << 14u;
    QTest::newRow("cells along a wide picture")
        << QSize(far + 2, 40) << QSize(far, 20) << 300 << 15u;
    QTest::newRow("cells down a tall picture")
        << QSize(40, far + 2) << QSize(20, far) << 300 << 16u;
  }
  void randomRunsMatchThePainter() {
    QFETCH(QSize, picture);
    QFETCH(QSize, spread);
    QFETCH(int, cells);
    QFETCH(quint32, seed);
    QImage expected = WhitePicture(picture), actual = WhitePicture(picture);
    const cellfill::Target target = TargetOf(actual);
    QPainter painter(&expected);
    PrepareCellPainter(painter);
    CellSource source(seed, picture, spread);
    for (int n = 0; n < cells; ++n) {
      const Cell cell = source.next();
      const QRgb brush = source.colour();
      // Mostly the pen in the brush's colour, as the colour fill draws.
      const QRgb pen = source.bounded(4) == 0 ? source.colour() : brush;
      PaintWithQt(painter, cell, brush, pen);
      cellfill::Draw(target, cell.corners, brush, pen);
      const QString difference = FirstDifference(expected, actual, Reach(cell));
      if (!difference.isEmpty())
        QFAIL(qPrintable(QStringLiteral("cell %1 %2: ").arg(n).arg(Describe(cell)) + difference));
    }
    painter.end();
    const QString difference = FirstDifference(expected, actual, expected.rect());
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    QVERIFY(expected != WhitePicture(picture));
  }

  // The cell painter writes the cells inside the picture and paints the others; drawn in
  // turn, cells that reach over the edge or lie far outside overlap written ones in the order
  // they were given.
  void cellPainterKeepsTheOrderAtTheEdge() {
    const QSize picture(90, 70);
    QImage expected = WhitePicture(picture), actual = WhitePicture(picture);
    QRandomGenerator random(21);
    int written = 0, painted = 0;
    {
      QPainter painter(&expected);
      PrepareCellPainter(painter);
      Canvas canvas(actual);
      canvas.setPenWidth(0);
      canvas.setPenStyle(PenStyle::Solid);
      canvas.setBrushStyle(BrushStyle::Solid);
      scalar::CellPainter cells(canvas);
      const cellfill::Target bounds{nullptr, 0, picture.width(), picture.height()};
      for (int n = 0; n < 20000; ++n) {
        const QPoint base(random.bounded(-10, picture.width() + 10),
                          random.bounded(-10, picture.height() + 10));
        Cell cell;
        for (QPoint &corner : cell.corners)
          corner = base + QPoint(random.bounded(-8, 9), random.bounded(-8, 9));
        if (n % 50 == 0) cell.corners[2] = QPoint(random.bounded(-40000, 40000), base.y());
        const QRgb colour = 0xFF000000u | random.bounded(0x1000000);
        const QRgb pen = n % 3 == 0 ? 0xFF000000u | random.bounded(0x1000000) : colour;
        (cellfill::Fits(bounds, cell.corners) ? written : painted)++;
        PaintWithQt(painter, cell, colour, pen);
        canvas.setBrushColor(colour);
        canvas.setPenColor(pen);
        cells.fill(cell.corners);
      }
    }
    QVERIFY(written > 1000);
    QVERIFY(painted > 1000);
    const QString difference = FirstDifference(expected, actual, expected.rect());
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
  }
};

QTEST_MAIN(TestCellFill)
#include "test_cell_fill.moc"
