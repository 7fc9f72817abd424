/*
 * Both pictures are brought to 32-bit RGB and then compared scan line by scan line. An empty
 * picture is turned away before update mode is considered, so it cannot replace a baseline. Update
 * mode and a match both delete the actual and difference pictures of an earlier failure.
 */
#include "golden.h"

#include <QDir>
#include <QFile>

namespace {

// A null image stays null here, which the checks in CompareWithGolden rely on; the 32-bit format
// is what lets its scan lines be read as QRgb.
QImage opaque(const QImage &image) { return image.convertToFormat(QImage::Format_RGB32); }

bool updating() { return qEnvironmentVariable("NAMI_UPDATE_GOLDEN") == QLatin1String("1"); }

QImage differenceImage(const QImage &expected, const QImage &actual) {
  // Covers the larger extent each way: 10x5 against 8x7 gives 10x7, and whatever lies outside
  // either picture turns red.
  const int width = qMax(expected.width(), actual.width());
  const int height = qMax(expected.height(), actual.height());
  QImage diff(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool inExpected = x < expected.width() && y < expected.height();
      const bool inActual = x < actual.width() && y < actual.height();
      if (inExpected && inActual && expected.pixel(x, y) == actual.pixel(x, y)) {
        const QRgb c = expected.pixel(x, y);
        // Each channel lands in 191..254 (0 gives 191, 255 gives 254), so a faded pixel cannot be
        // mistaken for pure red.
        diff.setPixel(x, y, qRgb(191 + qRed(c) / 4, 191 + qGreen(c) / 4, 191 + qBlue(c) / 4));
      } else {
        diff.setPixel(x, y, qRgb(255, 0, 0));
      }
    }
  }
  return diff;
}

}  // namespace

QString GoldenDirectory() { return QStringLiteral(NAMI_GOLDEN_DIR); }

QString CompareWithGolden(const QImage &actualImage, const QString &name) {
  const QDir dir(GoldenDirectory());
  const QString baselinePath = dir.filePath(name + QStringLiteral(".png"));
  const QString actualPath = dir.filePath(name + QStringLiteral("-actual.png"));
  const QString diffPath = dir.filePath(name + QStringLiteral("-diff.png"));
  const QImage actual = opaque(actualImage);
  if (actual.isNull()) return QStringLiteral("%1: the picture is empty").arg(name);

  if (updating()) {
    QFile::remove(actualPath);
    QFile::remove(diffPath);
    if (!actual.save(baselinePath, "PNG"))
      return QStringLiteral("%1: cannot write baseline %2").arg(name, baselinePath);
    return {};
  }

  const QImage expected = opaque(QImage(baselinePath));
  // A baseline that exists but cannot be decoded also loads as null and fails here.
  if (expected.isNull()) {
    actual.save(actualPath, "PNG");
    return QStringLiteral(
               "%1: no baseline %2 (actual picture written to %3; "
               "scripts/update_golden.sh creates the baselines)")
        .arg(name, baselinePath, actualPath);
  }

  int differing = 0;
  QPoint first(-1, -1);
  if (expected.size() == actual.size()) {
    for (int y = 0; y < actual.height(); ++y) {
      const QRgb *a = reinterpret_cast<const QRgb *>(actual.constScanLine(y));
      const QRgb *e = reinterpret_cast<const QRgb *>(expected.constScanLine(y));
      for (int x = 0; x < actual.width(); ++x) {
        // The top byte of an RGB32 pixel carries no colour, so it is forced to the same value on
        // both sides.
        if ((a[x] | 0xFF000000u) != (e[x] | 0xFF000000u)) {
          if (differing == 0) first = QPoint(x, y);
          ++differing;
        }
      }
    }
    if (differing == 0) {
      QFile::remove(actualPath);
      QFile::remove(diffPath);
      return {};
    }
  }

  actual.save(actualPath, "PNG");
  differenceImage(expected, actual).save(diffPath, "PNG");
  // Pictures of different size were not counted, so the message below would report 0 pixels at
  // (-1, -1).
  if (expected.size() != actual.size())
    return QStringLiteral("%1: size %2x%3, baseline %4x%5 (see %6, %7)")
        .arg(name)
        .arg(actual.width())
        .arg(actual.height())
        .arg(expected.width())
        .arg(expected.height())
        .arg(actualPath, diffPath);
  return QStringLiteral("%1: %2 pixels differ, first at (%3, %4) (see %5, %6)")
      .arg(name)
      .arg(differing)
      .arg(first.x())
      .arg(first.y())
      .arg(actualPath, diffPath);
}
