#include "plot/scalar_common.h"

#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QVector>
#include <algorithm>
#include <stdexcept>

#include "data/host.h"
#include "platform/picture_memory.h"
#include "platform/vector_sink.h"
#include "plot/frame.h"

namespace scalar {

void CheckWorkingRange() {
  const auto inside = [](int position) { return position >= 1 && position <= kMaxNodes; };
  if (!inside(cur_x_start) || !inside(cur_x_end) || !inside(cur_y_start) || !inside(cur_y_end))
    throw std::out_of_range("working range outside the node tables");
}

ViewInfo &ActiveViewInfo() { return ViewInfoTable.at(static_cast<size_t>(current_active_window)); }

const NodeArray &ActiveScalar() { return ScalarData.at(static_cast<size_t>(data_slot)).S; }

ScaleEnds ScalarScaleEnds(const ViewInfo &info, const NodeArray &S) {
  ScaleEnds ends{};
  ends.Smin = info.min_changed ? info.Scalar_min : ArrayMin(S);
  ends.Smax = info.max_changed ? info.Scalar_max : ArrayMax(S);
  return ends;
}

CellPainter::CellPainter(Canvas &canvas) : canvas_(canvas) {
  if (canvas.penStyle() != PenStyle::Solid || canvas.penWidth() > 1 ||
      canvas.penMode() != PenMode::Copy || canvas.image().isNull())
    return;
  copyPen_ = true;
  QImage &image = canvas.image();
  // The canvas's own format, the one the cell rasterizer is checked in.
  if (image.format() == QImage::Format_RGB32) {
    target_.bits = reinterpret_cast<QRgb *>(image.bits());
    target_.stride = image.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
    target_.width = image.width();
    target_.height = image.height();
  }
}

CellPainter::~CellPainter() = default;

QPainter &CellPainter::painter() {
  if (!painter_) {
    QImage &image = canvas_.image();
    painter_ = std::make_unique<QPainter>(&image);
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    penColour_ = canvas_.penColor();
    brushColour_ = canvas_.brushColor();
    painter_->setPen(QPen(QColor(penColour_), 0));
    painter_->setBrush(QColor(brushColour_));
    // The cells inside the picture go on into the pixels the painter draws into.
    if (target_.bits) target_.bits = reinterpret_cast<QRgb *>(image.bits());
  }
  return *painter_;
}

void CellPainter::fill(const QPoint (&corners)[4]) {
  if (!copyPen_) {
    canvas_.polygon(QVector<QPoint>{corners[0], corners[1], corners[2], corners[3]});
    return;
  }
  if (VectorSink *sink = canvas_.vectorSink()) {
    const VectorPen pen = canvas_.vectorPen();
    const QRgb brush = canvas_.brushColor();
    sink->polygon({corners[0], corners[1], corners[2], corners[3]}, &pen, &brush);
  }
  if (target_.bits && cellfill::Fits(target_, corners)) {
    cellfill::Draw(target_, corners, canvas_.brushColor(), canvas_.penColor());
    return;
  }
  QPainter &cells = painter();
  if (canvas_.penColor() != penColour_) {
    penColour_ = canvas_.penColor();
    cells.setPen(QPen(QColor(penColour_), 0));
  }
  if (canvas_.brushColor() != brushColour_) {
    brushColour_ = canvas_.brushColor();
    cells.setBrush(QColor(brushColour_));
  }
  cells.drawPolygon(corners, 4);
}

void ExtendPlotHeight(Canvas &canvas, int height) {
  QImage &image = canvas.image();
  if (image.isNull() || height <= image.height()) return;
  // The rows beyond the old picture stay white.
  QImage extended = NewPlotBitmap(image.width(), height);
  QPainter painter(&extended);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(0, 0, image);
  painter.end();
  picture_memory::GiveBack(image);
  image = std::move(extended);
  Host().fitActivePlotWindow(image.width(), height);
}

QFont PlotFontWithCellHeight(int cellHeight) {
  if (cellHeight <= 0) return PlotFont(9);
  QFont font = PlotFont(9);
  // Every size tried loads a font, which costs more than the whole drawing; the size found
  // for a height stays the same as long as the font's substitutions do, so it is kept.
  static QHash<QString, int> sizes;
  const QString key = QFont::substitutes(font.family()).join(QLatin1Char('\n')) +
                      QLatin1Char('\t') + QString::number(cellHeight);
  const auto known = sizes.constFind(key);
  if (known != sizes.constEnd()) {
    font.setPixelSize(*known);
    return font;
  }
  // Qt sizes a font by its em square; the cell adds the internal leading, so shrink the
  // request until the cell fits.
  int pixels = cellHeight;
  font.setPixelSize(pixels);
  while (pixels > 1 && QFontMetrics(font).height() > cellHeight) {
    --pixels;
    font.setPixelSize(pixels);
  }
  sizes.insert(key, pixels);
  return font;
}

}  // namespace scalar
