/*
 * Turns the active window's plot into a complete PNG, SVG or PDF document in memory and then
 * writes it to disk in one step. PNG encodes the bitmap already on show, while SVG and PDF first
 * redraw the plot with its drawing calls recorded, then replay the record on a Qt paint device. An
 * empty byte array is the sign of failure between the steps, so the target file is touched only
 * once a whole document exists.
 */
#include "view/vector_export.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include "common/safe_file.h"
#include "main/redraw.h"
#include "main/viewstate.h"
#include "platform/vector_sink.h"
#include "view/subform.h"

namespace {

// The resolution the picture's texts are measured at: a picture pixel is 1/96 inch.
constexpr int kPictureDotsPerInch = 96;
// A PDF page is measured in whole points: a picture pixel is one point, so that the page is
// exactly the picture.
constexpr int kPdfDotsPerInch = 72;

QString pictureTitle() {
  TNami_Sub_Form *form = ActivePlotWindow();
  return form ? form->caption() : QString();
}

}  // namespace

QByteArray PngDocument(const QImage &picture) {
  if (picture.isNull()) return {};
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // Bytes written before a failure are dropped, since callers test only for an empty result.
  if (!picture.save(&buffer, "PNG")) return {};
  return bytes;
}

QByteArray SvgDocument(const VectorDrawing &drawing, QSize picture, const QString &title) {
  if (picture.isEmpty()) return {};
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  svg.setSize(picture);
  // The view box equals the size, so a 640 by 480 picture gets 640 by 480 user units and recorded
  // coordinates need no scaling.
  svg.setViewBox(QRect(QPoint(0, 0), picture));
  svg.setResolution(kPictureDotsPerInch);
  svg.setTitle(title);
  svg.setDescription(QStringLiteral("NAMI"));
  QPainter painter;
  if (!painter.begin(&svg)) return {};
  drawing.paint(painter, picture);
  // The generator writes the document out when painting ends, so the bytes are complete only after
  // this call.
  if (!painter.end()) return {};
  return bytes;
}

QByteArray PdfDocument(const VectorDrawing &drawing, QSize picture, const QString &title) {
  if (picture.isEmpty()) return {};
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter pdf(&buffer);
    pdf.setResolution(kPdfDotsPerInch);
    // The page is the picture: its size exactly (not the nearest paper size), no margins.
    const QPageSize page(QSizeF(picture), QPageSize::Point, QString(), QPageSize::ExactMatch);
    // Portrait means the page size is taken as given, even for a wide picture; Landscape would
    // swap width and height. At 72 dots per inch a 640 by 480 picture fills its 640 by 480 point
    // page, while at 96 it would cover only three quarters of each side.
    pdf.setPageLayout(QPageLayout(page, QPageLayout::Portrait, QMarginsF()));
    pdf.setTitle(title);
    pdf.setCreator(QStringLiteral("NAMI"));
    QPainter painter;
    if (!painter.begin(&pdf)) return {};
    drawing.paint(painter, picture);
    if (!painter.end()) return {};
  }
  return bytes;
}

bool RecordActivePlot(VectorDrawing *drawing, QSize *picture) {
  TNami_Sub_Form *form = ActivePlotWindow();
  if (!form) return false;
  // The picture on the screen stays shared here while the redraw makes its own.
  const QImage shown = form->Image1->picture();
  bool drawn = false;
  {
    // The capture lives only for this block, so it spans the redraw and nothing after it.
    VectorCapture capture(*drawing);
    drawn = RedrawActive();
  }
  *picture = form->Image1->picture().size();
  // The size had to be read before this, as the redraw's picture is now replaced by the earlier
  // one. This happens even when the redraw did not finish.
  form->Image1->picture() = shown;
  form->Image1->pictureChanged();
  return drawn;
}

bool WriteActivePlot(PictureFormat format, const QString &path, QString *error) {
  auto fail = [error](const QString &reason) {
    if (error) *error = reason;
    return false;
  };
  TNami_Sub_Form *form = ActivePlotWindow();
  if (!form || form->Image1->picture().isNull())
    return fail(QStringLiteral("保存する図がありません。"));
  QByteArray bytes;
  // Only this branch keeps the marker and rubber band, because it takes the bitmap without a
  // redraw.
  if (format == PictureFormat::Png) {
    bytes = PngDocument(form->Image1->picture());
  } else {
    VectorDrawing drawing;
    QSize size;
    if (!RecordActivePlot(&drawing, &size))
      return fail(QStringLiteral("図を描き終えられませんでした。"));
    bytes = format == PictureFormat::Svg ? SvgDocument(drawing, size, pictureTitle())
                                         : PdfDocument(drawing, size, pictureTitle());
  }
  // Returning here leaves an existing file at the path untouched, as nothing has been opened yet.
  if (bytes.isEmpty()) return fail(QStringLiteral("図を書き出せませんでした。"));
  QString reason;
  if (!WriteFileSafely(path, bytes, &reason)) return fail(reason);
  return true;
}
