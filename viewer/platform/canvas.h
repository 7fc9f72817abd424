#pragma once
// A drawing surface over a QImage with the drawing rules the plot routines rely on:
// MoveTo/LineTo leave out the last pixel of a line, a zero-length line with a
// pen wider than one pixel paints a round dot, dashed and dotted pens wider than one pixel
// draw solid at their width, pens draw in copy, mask, exclusive-or or
// not-xor mode, rectangles leave out their right and bottom edge, and text is placed by the
// top-left corner of its cell. Thin lines are drawn pixel by pixel, so that they are exact
// and a marker drawn twice in exclusive-or or not-xor mode gives the picture back. Wide lines
// are drawn by one painter that stays open from one wide line to the next and is closed by
// any other access to the image, image() included.
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QVector>
#include <array>
#include <memory>
#include <vector>

class QPainter;
class VectorSink;
struct VectorPen;

enum class PenMode { Copy, Mask, Xor, NotXor };
enum class PenStyle { Solid, Dash, Dot, Clear };
enum class BrushStyle { Solid, Clear };

using PaletteTable = std::array<QRgb, 256>;

class Canvas {
 public:
  // The image must be Format_RGB32 (it is converted when it is not).
  explicit Canvas(QImage &image);
  ~Canvas();
  Canvas(const Canvas &) = delete;
  Canvas &operator=(const Canvas &) = delete;

  QImage &image() {
    endPainter();
    return image_;
  }
  int width() const { return image_.width(); }
  int height() const { return image_.height(); }

  // Pen
  void setPenColor(QRgb color) { penColor_ = color | 0xFF000000u; }
  void setPenWidth(int width) { penWidth_ = width < 1 ? 1 : width; }
  void setPenStyle(PenStyle style) { penStyle_ = style; }
  void setPenMode(PenMode mode) { penMode_ = mode; }
  QRgb penColor() const { return penColor_; }
  int penWidth() const { return penWidth_; }
  PenStyle penStyle() const { return penStyle_; }
  PenMode penMode() const { return penMode_; }

  // Brush and font
  void setBrushColor(QRgb color) { brushColor_ = color | 0xFF000000u; }
  void setBrushStyle(BrushStyle style) { brushStyle_ = style; }
  QRgb brushColor() const { return brushColor_; }
  void setFont(const QFont &font) { font_ = font; }
  void setFontColor(QRgb color) { fontColor_ = color | 0xFF000000u; }
  const QFont &font() const { return font_; }

  // Palette-index colours: an index selects an entry of the selected palette.
  void setPalette(const PaletteTable &palette) { palette_ = palette; }
  QRgb paletteColor(int index) const;
  void setPenIndex(int index) { setPenColor(paletteColor(index)); }
  void setBrushIndex(int index) { setBrushColor(paletteColor(index)); }

  // Lines
  void moveTo(int x, int y);
  void lineTo(int x, int y);
  QPoint penPos() const { return pos_; }

  // Polylines gathered to be drawn in one call, each begun with a move.
  struct Polylines {
    std::vector<QPoint> points;
    std::vector<std::size_t> starts;  // the index in points of each polyline's first point
    void moveTo(int x, int y) {
      starts.push_back(points.size());
      points.emplace_back(x, y);
    }
    void lineTo(int x, int y) { points.emplace_back(x, y); }
  };
  // Draws the polylines as moveTo and lineTo along each would, with the same pixels and the
  // same calls to the vector sink, and leaves the pen at the last point. A wide pen in copy
  // or mask mode, where a pixel drawn twice comes out as drawn once, draws the union of the
  // segments' round-capped strokes: a straight run along a row or a column as one segment,
  // a segment drawn before not again, and the rest handed to the painter together.
  void polylines(const Polylines &lines);

  // Shapes: filled with the brush, outlined with the pen.
  void polygon(const QVector<QPoint> &points);
  void rectangle(int left, int top, int right, int bottom);
  void ellipse(int left, int top, int right, int bottom);
  // Fills left..right-1 × top..bottom-1 with the brush colour, no outline.
  void fillRect(int left, int top, int right, int bottom);
  // Text with the top-left corner of its cell at (x, y); an opaque brush fills the cell first.
  void textOut(int x, int y, const QString &text);
  int textHeight(const QString &text) const;

  void setPixel(int x, int y, QRgb color);
  QRgb pixel(int x, int y) const;

  // The sink that receives every primitive as well (see vector_sink.h): the one installed
  // by a VectorCapture when the canvas was made, else none.
  VectorSink *vectorSink() const { return sink_; }
  void setVectorSink(VectorSink *sink) { sink_ = sink; }
  // Tells the sink that the picture was replaced by a new, white one.
  void pictureReplaced();
  // The pen as the sink receives it.
  VectorPen vectorPen() const;

 private:
  void thinLine(int x0, int y0, int x1, int y1);
  void wideLine(int x0, int y0, int x1, int y1);
  QPainter &widePainter();
  // A painter of a polygon or ellipse: aliased, the pen's mode, the pen (cosmetic when one
  // pixel wide) and the brush.
  void setUpShapePainter(QPainter &painter) const;
  void endPainter() const;
  void plot(int x, int y);
  void plotInto(QRgb *bits, qsizetype stride, int x, int y);
  bool patternOn();

  QImage &image_;
  QRgb penColor_ = 0xFF000000u;
  int penWidth_ = 1;
  PenStyle penStyle_ = PenStyle::Solid;
  PenMode penMode_ = PenMode::Copy;
  QRgb brushColor_ = 0xFFFFFFFFu;
  BrushStyle brushStyle_ = BrushStyle::Solid;
  QFont font_;
  QRgb fontColor_ = 0xFF000000u;
  PaletteTable palette_{};
  QPoint pos_;
  int patternStep_ = 0;  // position in the dash pattern, carried along a polyline
  // The painter of wide lines and the pen it holds; a painter per line costs more than the
  // line. Closed (reset) before anything else reads or writes the image.
  mutable std::unique_ptr<QPainter> painter_;
  QRgb painterColor_ = 0;
  int painterWidth_ = 0;
  PenMode painterMode_ = PenMode::Copy;
  const uchar *painterBits_ = nullptr;
  VectorSink *sink_ = nullptr;
};

// The font the plots use for their texts ("ＭＳ Ｐゴシック", substituted at start).
QFont PlotFont(int pointSize);
// Registers the substitution of the Windows font name by the installed IPA font.
void RegisterFontSubstitutions();
