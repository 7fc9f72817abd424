#pragma once
// The plot of the active window as a PNG file (the window's bitmap, lossless) or as a vector
// drawing in SVG or PDF: the same lines, arrows, contour lines, fill cells, colour bar and
// texts as the screen, at the picture's size, so that a figure scales without steps. The
// vector drawing is recorded from one redraw of the window (see vector_sink.h); the window's
// picture is put back as it was, marker and rubber band included, since they are not part
// of the plot. Every file is written through SafeFile.
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

class VectorDrawing;

enum class PictureFormat { Png, Svg, Pdf };

// The picture's PNG file: the same pixels as its bitmap file. Empty for an empty picture.
QByteArray PngDocument(const QImage &picture);
// The drawing as an SVG or PDF document of the picture's size (one picture pixel is one SVG
// user unit, 1/96 inch, and one point on the PDF page). Empty when the document could not be made.
QByteArray SvgDocument(const VectorDrawing &drawing, QSize picture, const QString &title);
QByteArray PdfDocument(const VectorDrawing &drawing, QSize picture, const QString &title);

// Redraws the active plot window once with its drawing recorded into `drawing`, and gives
// the size of the picture it made. The window keeps the picture it showed. False when no plot
// window is active or the redraw did not finish (its own warning has then been shown).
bool RecordActivePlot(VectorDrawing *drawing, QSize *picture);

// Writes the active window's plot in the format to `path`. False with the reason in `error`
// when there is no plot or the file could not be written; the old file is then unchanged.
bool WriteActivePlot(PictureFormat format, const QString &path, QString *error);
