#pragma once
// A second consumer of what a Canvas draws: each primitive in picture coordinates, with the
// pen and brush it was drawn with, so that the same drawing can be written as vector
// graphics (SVG, PDF) that scale without steps. The canvas hands every primitive to the sink
// attached to it; the colour fill's cell painter hands its cells too.
//
// VectorDrawing records the primitives in their order and paints them later on any
// QPainter. A picture replaced in the middle of a redraw (the colour bar starts a new one)
// restarts the recording, so that it always holds exactly what the final picture shows.
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QSize>
#include <QString>
#include <QVector>
#include <vector>

#include "platform/canvas.h"

class QPainter;

// The pen of one primitive as the canvas holds it.
struct VectorPen {
  QRgb color = 0xFF000000u;
  int width = 1;
  PenStyle style = PenStyle::Solid;
  PenMode mode = PenMode::Copy;
};

class VectorSink {
 public:
  virtual ~VectorSink() = default;
  // The pen moved without drawing: a dash pattern starts again from here.
  virtual void move(QPoint) {}
  // A straight line between two pixel centres.
  virtual void line(QPoint from, QPoint to, const VectorPen &pen) = 0;
  // A closed polygon; `outline` and `fill` are null where the shape has none.
  virtual void polygon(const QVector<QPoint> &points, const VectorPen *outline,
                       const QRgb *fill) = 0;
  // The ellipse in the box left..right-1 × top..bottom-1.
  virtual void ellipse(const QRect &box, const VectorPen *outline, const QRgb *fill) = 0;
  // Pixels left..right-1 × top..bottom-1 filled in one colour, no outline.
  virtual void fillRect(int left, int top, int right, int bottom, QRgb color) = 0;
  // A text with the top-left corner of its cell at `topLeft`.
  virtual void text(QPoint topLeft, const QString &text, const QFont &font, QRgb color) = 0;
  // The picture was replaced by a new, white one: nothing drawn before shows any more.
  virtual void restart() = 0;
};

// The sink given to every canvas made while it is installed: an export installs it around
// one redraw. Not nested; the previous sink (normally none) comes back at the end.
class VectorCapture {
 public:
  explicit VectorCapture(VectorSink &sink);
  ~VectorCapture();
  VectorCapture(const VectorCapture &) = delete;
  VectorCapture &operator=(const VectorCapture &) = delete;
  // The installed sink, or nullptr.
  static VectorSink *current();

 private:
  VectorSink *previous_;
};

// The recording of one drawing, painted back in its order.
class VectorDrawing : public VectorSink {
 public:
  void line(QPoint from, QPoint to, const VectorPen &pen) override;
  void polygon(const QVector<QPoint> &points, const VectorPen *outline, const QRgb *fill) override;
  void ellipse(const QRect &box, const VectorPen *outline, const QRgb *fill) override;
  void fillRect(int left, int top, int right, int bottom, QRgb color) override;
  void text(QPoint topLeft, const QString &text, const QFont &font, QRgb color) override;
  void restart() override;
  void move(QPoint) override { moved_ = true; }

  bool isEmpty() const { return items_.empty(); }
  std::size_t size() const { return items_.size(); }
  // Paints the drawing on a painter whose units are picture pixels: a white page of the
  // picture's size first, then every primitive.
  void paint(QPainter &painter, QSize picture) const;

  // One recorded primitive; a polyline gathers the lines that continue one another with
  // the same pen, so that a dash pattern runs on along it as on the screen (a dashed line
  // after a move starts a new one, as its pattern does).
  enum class Kind { Polyline, Polygon, Ellipse, Rect, Text };
  struct Item {
    explicit Item(Kind k) : kind(k) {}
    Kind kind;
    QVector<QPoint> points;  // polyline and polygon
    QRect box;               // ellipse, rectangle (right and bottom exclusive), text cell
    VectorPen pen;
    bool outlined = false;
    bool filled = false;
    QRgb fill = 0;
    QString text;
    QFont font;
    bool beneath = false;  // drawn with a mask pen (see add)
  };
  const std::vector<Item> &items() const { return items_; }

 private:
  // A mask pen combines with what is drawn (grey over black stays black): its lines and
  // shapes go beneath the lines and texts drawn since the last filled area, and above
  // that area, which keeps them visible over a colour fill, in their own colour.
  void add(Item item, bool beneath);
  // A polygon or ellipse with its outline and fill as they come out on white paper; nothing
  // when neither shows.
  void addShape(Item shape, const VectorPen *outline, const QRgb *fill);

  std::vector<Item> items_;
  std::size_t underLines_ = 0;  // where the next item drawn with a mask pen goes
  bool moved_ = false;          // a move since the last line
};
