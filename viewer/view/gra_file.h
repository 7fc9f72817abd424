#pragma once
// The GRA drawing file of Ngraph as the export writes it: a page of commands in 0.01 mm, x to
// the right and y downwards from the top left corner, one command per line, CR LF line ends.
// A command is a capital letter, a comma, the number of arguments and the arguments, all
// separated by commas; arguments are plain decimal integers. F (font) and S (text) carry their
// text directly after the letter.
//
// Also here: the export values of one export (the page box and the mapping of grid
// coordinates onto it) and the small helpers every plot writer shares.
#include <QByteArray>
#include <QSize>
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

class QIODevice;

// A point on the GRA page.
struct GraPoint {
  std::int64_t x = 0;
  std::int64_t y = 0;
};

// A point's numbers as the commands write them ("x,y"), formatted once for the commands that
// repeat the point. A coordinate beyond the 32-bit range throws ArithmeticError.
class GraPointText {
 public:
  explicit GraPointText(GraPoint p);

 private:
  friend class GraStream;
  char text_[24] = {};
  unsigned char size_ = 0;
};

// Line widths of the A command, in 0.01 mm.
enum class GraWidth { Thin = 16, Medium = 24, Thick = 48 };

// Lines are collected in memory and handed to the device in large pieces: a write per line
// cost more than forming the line. They reach the device when the collection is full and at
// flush(); every plot writer flushes before it returns, so what it wrote is on the device.
// Lines still collected when the stream ends (an export stopped by an error) are dropped.
class GraStream {
 public:
  // Writes to an open device. A failed write throws PlatformError.
  explicit GraStream(QIODevice &device);
  ~GraStream();
  GraStream(const GraStream &) = delete;
  GraStream &operator=(const GraStream &) = delete;

  // Hands the collected lines to the device.
  void flush();

  // A line as it is (comments and fixed lines); CR LF is appended.
  void line(const QByteArray &text);
  // "X,n,a1,...,an". An argument beyond the 32-bit range throws ArithmeticError, so that no
  // file ever carries a number Ngraph cannot read.
  void command(char letter, std::initializer_list<std::int64_t> arguments);

  // The commands the writers use.
  void attributes(GraWidth width);  // A: solid line of that width, cap 0, join 0
  void colour(int red, int green, int blue);
  void moveTo(GraPoint p);
  void lineTo(GraPoint p);                                           // T: from the current point
  void line(GraPoint from, GraPoint to);                             // L
  void line(const GraPointText &from, const GraPointText &to);       // L
  void box(GraPoint corner0, GraPoint corner1);                      // B, always filled
  void polygon(GraPoint p1, GraPoint p2, GraPoint p3, GraPoint p4);  // D, filled, p1 repeated
  void circle(GraPoint centre, std::int64_t radius);                 // C, full and unfilled
  void font(const QString &name);                                    // F
  void fontHeight(std::int64_t height);                              // H, in 0.01 point
  void text(const QString &text);                                    // S at the current point

 private:
  // Room for `size` more bytes at the end of the collection, flushing first when it is full.
  char *room(std::size_t size);
  void append(const char *bytes, std::size_t size);

  QIODevice &device_;
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
};

// The values of one export, computed from the proportions of the plot area and the extents of
// the shown range as the last screen redraw left them. gra_height grows while colour bars and
// the Detail scale are written; the mapping stays, so the plot keeps its place.
struct GraValues {
  std::int64_t gra_width = 0;
  std::int64_t gra_height = 0;
  double gra_scale_x = 0;
  double gra_scale_y = 0;
  double gra_scale_xy = 0;  // a y distance laid out horizontally (Detail along an i line)
  std::int64_t gra_offset_x = 0;
  std::int64_t gra_offset_y = 0;
  std::int64_t gra_mark_small = 0;  // point marks and the overhang of the Detail zero line
  std::int64_t gra_mark_large = 0;  // the mark of the maximum in the Detail plot
};

// How much the page box grows below the plot while the export is written: a colour bar adds
// a fifth of the height, the Detail scale a twentieth. The factors in the order the writers
// apply them, each growth rounded to whole units.
constexpr double kGraColourBarGrowth = 1.2;
constexpr double kGraDetailScaleGrowth = 1.05;
using GraGrowth = std::vector<double>;
std::int64_t GraGrownHeight(std::int64_t height, const GraGrowth &growth);

// The page box for a plot area of proportions width / height = ratio whose height grows by
// `growth` while the export is written. The plot area keeps its proportions, and the box with
// everything added below it fills the width or the height of an A4 portrait page without
// running off it. Without growth the box fills the width when ratio is at least the page's
// (0.707070707), else the height.
QSize GraPageBox(double ratio, const GraGrowth &growth = {});

// The proportions of the plot area of the last screen redraw: width / height of the shown
// range's bounding box in pixels, from the extents and the screen mapping. The range drawn
// true to scale on the screen is true to scale on the page; a ratio fixed by the ratio
// dialog stretches the page as it stretches the screen. Throws ArithmeticError when the
// range or the mapping has no extent.
double GraPlotRatio();

// The export values for a plot area of proportions width / height = plotRatio whose page box
// grows by `growth`. Throws ArithmeticError with a readable reason when the plot area or the
// shown range has no extent.
GraValues ComputeGraValues(double plotRatio, const GraGrowth &growth = {});

// The GRA point of the grid point (x, y) and of node (i, j).
GraPoint GraGridPoint(const GraValues &values, double x, double y);
GraPoint GraNodePoint(const GraValues &values, int i, int j);

// Ends the export with a readable reason (ArithmeticError).
[[noreturn]] void GraFail(const QString &reason);

// a / b that ends the export with `reason` instead of giving an infinite or undefined value.
double GraDivide(double numerator, double denominator, const QString &reason);
// Integer division truncating towards zero; a zero divisor ends the export with `reason`.
std::int64_t GraIntDiv(std::int64_t numerator, std::int64_t denominator, const QString &reason);

// data_slot, checked to lie inside the data tables.
int GraDataSlot();

// Colour table of the colour bars and fills: red, green, blue for each of 256 entries.
using GraRgb = std::array<int, 3>;
using GraColourTable = std::array<GraRgb, 256>;
// Blue through cyan, green and yellow to red.
const GraColourTable &GraColourRamp();
// White (entry 0) to black (entry 255).
const GraColourTable &GraGreyRamp();
