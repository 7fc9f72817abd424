#include "view/gra_file.h"

#include <QIODevice>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "data/tables.h"
#include "platform/errors.h"
#include "platform/numbers.h"

namespace {

// Bytes of lines collected before they go to the device.
constexpr std::size_t kCollected = 64 * 1024;

// A4 portrait in GRA units.
constexpr std::int64_t kPageWidth = 21000;
constexpr std::int64_t kPageHeight = 29700;
// Width / height of the page, as the page box compares it.
constexpr double kPageRatio = 0.707070707;

std::int64_t checkedSum(std::int64_t a, std::int64_t b) {
  std::int64_t sum = a + b;  // both stay far inside 64 bits: each is a 32-bit value
  if (sum < std::numeric_limits<std::int32_t>::min() ||
      sum > std::numeric_limits<std::int32_t>::max())
    GraFail(QStringLiteral("GRA座標が整数の範囲を超えました。"));
  return sum;
}

// numbers::Round of a page coordinate: std::nearbyint (ties to even) at once where the result
// lies in the 32-bit range, numbers::Round with its error elsewhere. A contour export rounds tens
// of thousands of coordinates.
std::int64_t roundOnPage(double value) {
  if (value > -2147483648.0 && value < 2147483647.0)
    return static_cast<std::int64_t>(std::nearbyint(value));
  return numbers::Round(value);
}

GraColourTable buildColourRamp() {
  // Round(c × 255 / 63), with 1/63 as the real 0.015873015873.
  auto ramp = [](int c) { return numbers::Round((c * 255) * 0.015873015873); };
  GraColourTable table{};
  for (int k = 0; k < 256; ++k) {
    if (k <= 63)
      table[k] = {0, ramp(k), 255};
    else if (k <= 127)
      table[k] = {0, 255, ramp(127 - k)};
    else if (k <= 191)
      table[k] = {ramp(k - 128), 255, 0};
    else
      table[k] = {255, ramp(255 - k), 0};
  }
  return table;
}

GraColourTable buildGreyRamp() {
  GraColourTable table{};
  for (int k = 0; k < 256; ++k) table[k] = {255 - k, 255 - k, 255 - k};
  return table;
}

}  // namespace

void GraFail(const QString &reason) { throw ArithmeticError(reason.toStdString()); }

// ---- GraStream ---------------------------------------------------------------------------

GraStream::GraStream(QIODevice &device) : device_(device), buffer_(new char[kCollected]) {}

GraStream::~GraStream() = default;

void GraStream::flush() {
  if (used_ == 0) return;
  const auto size = static_cast<qint64>(used_);
  used_ = 0;
  if (device_.write(buffer_.get(), size) != size)
    throw PlatformError(device_.errorString().toStdString());
}

char *GraStream::room(std::size_t size) {
  if (used_ + size > kCollected) flush();
  return buffer_.get() + used_;
}

void GraStream::append(const char *bytes, std::size_t size) {
  if (size > kCollected) {  // a text longer than the collection goes straight to the device
    flush();
    const auto length = static_cast<qint64>(size);
    if (device_.write(bytes, length) != length)
      throw PlatformError(device_.errorString().toStdString());
    return;
  }
  std::memcpy(room(size), bytes, size);
  used_ += size;
}

void GraStream::line(const QByteArray &text) {
  append(text.constData(), static_cast<std::size_t>(text.size()));
  append("\r\n", 2);
}

namespace {

// A number of the file into `at` (room for 11 characters); returns the end.
char *formatNumber(char *at, std::int64_t value) {
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max())
    GraFail(QStringLiteral("GRA座標が整数の範囲を超えました。"));
  return std::to_chars(at, at + 11, static_cast<std::int32_t>(value)).ptr;
}

// "X,n,a1,...,an" and CR LF into `at`, which has room for them; returns the end.
char *formatCommand(char *at, char letter, std::initializer_list<std::int64_t> arguments) {
  *at++ = letter;
  *at++ = ',';
  if (arguments.size() < 10)
    *at++ = static_cast<char>('0' + arguments.size());
  else
    at = std::to_chars(at, at + 20, arguments.size()).ptr;
  for (std::int64_t value : arguments) {
    *at++ = ',';
    at = formatNumber(at, value);
  }
  *at++ = '\r';
  *at++ = '\n';
  return at;
}

}  // namespace

void GraStream::command(char letter, std::initializer_list<std::int64_t> arguments) {
  const std::size_t most = 24 + 12 * arguments.size();
  if (most > kCollected) {  // never for the commands of the writers, at most a dozen arguments
    std::string text(most, '\0');
    text.resize(
        static_cast<std::size_t>(formatCommand(text.data(), letter, arguments) - text.data()));
    append(text.data(), text.size());
    return;
  }
  char *const start = room(most);
  used_ += static_cast<std::size_t>(formatCommand(start, letter, arguments) - start);
}

GraPointText::GraPointText(GraPoint p) {
  char *at = formatNumber(text_, p.x);
  *at++ = ',';
  at = formatNumber(at, p.y);
  size_ = static_cast<unsigned char>(at - text_);
}

void GraStream::line(const GraPointText &from, const GraPointText &to) {
  char *const start = room(4 + sizeof from.text_ + 1 + sizeof to.text_ + 2);
  char *at = start;
  std::memcpy(at, "L,4,", 4);
  at += 4;
  // Whole texts copied (a fixed size copies fastest), the ends then set by their lengths.
  std::memcpy(at, from.text_, sizeof from.text_);
  at += from.size_;
  *at++ = ',';
  std::memcpy(at, to.text_, sizeof to.text_);
  at += to.size_;
  *at++ = '\r';
  *at++ = '\n';
  used_ += static_cast<std::size_t>(at - start);
}

void GraStream::attributes(GraWidth width) {
  command('A', {0, static_cast<std::int64_t>(width), 0, 0, 1000});
}

void GraStream::colour(int red, int green, int blue) { command('G', {red, green, blue}); }

void GraStream::moveTo(GraPoint p) { command('M', {p.x, p.y}); }

void GraStream::lineTo(GraPoint p) { command('T', {p.x, p.y}); }

void GraStream::line(GraPoint from, GraPoint to) { command('L', {from.x, from.y, to.x, to.y}); }

void GraStream::box(GraPoint corner0, GraPoint corner1) {
  command('B', {corner0.x, corner0.y, corner1.x, corner1.y, 1});
}

void GraStream::polygon(GraPoint p1, GraPoint p2, GraPoint p3, GraPoint p4) {
  command('D', {5, 1, p1.x, p1.y, p2.x, p2.y, p3.x, p3.y, p4.x, p4.y, p1.x, p1.y});
}

void GraStream::circle(GraPoint centre, std::int64_t radius) {
  command('C', {centre.x, centre.y, radius, radius, 0, 36000, 0});
}

void GraStream::font(const QString &name) { line("F" + name.toUtf8()); }

void GraStream::fontHeight(std::int64_t height) { command('H', {height, 0, 0}); }

void GraStream::text(const QString &text) { line("S" + text.toUtf8()); }

// ---- Export values -----------------------------------------------------------------------

std::int64_t GraGrownHeight(std::int64_t height, const GraGrowth &growth) {
  for (double factor : growth) height = numbers::Round(static_cast<double>(height) * factor);
  return height;
}

QSize GraPageBox(double ratio, const GraGrowth &growth) {
  if (!(ratio > 0) || !std::isfinite(ratio))
    GraFail(QStringLiteral("プロット画像の大きさが0です。"));
  double grown = 1;
  for (double factor : growth) grown *= factor;
  // The plot area as wide as the page, when the box with its growth is relatively wider
  // than the page; a last unit of rounding that would still reach past the page's foot
  // gives the box the page's height instead.
  if (ratio / grown >= kPageRatio) {
    const std::int64_t height = numbers::Round(kPageWidth / ratio);
    if (GraGrownHeight(height, growth) <= kPageHeight)
      return QSize(static_cast<int>(kPageWidth), static_cast<int>(height));
  }
  std::int64_t height = numbers::Round(kPageHeight / grown);
  while (height > 1 && GraGrownHeight(height, growth) > kPageHeight) --height;
  return QSize(numbers::Round(static_cast<double>(height) * ratio), static_cast<int>(height));
}

double GraPlotRatio() {
  const QString noExtent = QStringLiteral("表示範囲の幅または高さが0です。");
  const double width = std::fabs(differ_x * map_scale_x);
  const double height = std::fabs(differ_y * map_scale_y);
  if (!(width > 0) || !std::isfinite(width)) GraFail(noExtent);
  return GraDivide(width, height, noExtent);
}

GraValues ComputeGraValues(double plotRatio, const GraGrowth &growth) {
  const QSize box = GraPageBox(plotRatio, growth);
  if (box.width() <= 0 || box.height() <= 0)
    GraFail(QStringLiteral("プロット画像の大きさが0です。"));
  const QString noExtent = QStringLiteral("表示範囲の幅または高さが0です。");

  GraValues v;
  v.gra_width = box.width();
  v.gra_height = box.height();
  const double w = static_cast<double>(v.gra_width);
  const double h = static_cast<double>(v.gra_height);
  v.gra_scale_x = GraDivide(w * 0.9, differ_x, noExtent);
  v.gra_scale_y = GraDivide(h * 0.9, differ_y, noExtent);
  v.gra_scale_xy = GraDivide(w * 0.9, differ_y, noExtent);
  v.gra_offset_x = numbers::Round(w * 0.05 - x_min * v.gra_scale_x);
  v.gra_offset_y = v.gra_height - numbers::Round(h * 0.05 - y_min * v.gra_scale_y);
  v.gra_mark_small = (v.gra_width * 3) / 500;
  v.gra_mark_large = v.gra_width / 100;
  return v;
}

GraPoint GraGridPoint(const GraValues &values, double x, double y) {
  GraPoint p;
  p.x = checkedSum(roundOnPage(x * values.gra_scale_x), values.gra_offset_x);
  p.y = checkedSum(values.gra_offset_y, -roundOnPage(y * values.gra_scale_y));
  return p;
}

GraPoint GraNodePoint(const GraValues &values, int i, int j) {
  return GraGridPoint(values, grid_x[i][j], grid_y[i][j]);
}

double GraDivide(double numerator, double denominator, const QString &reason) {
  if (denominator == 0.0) GraFail(reason);
  const double result = numerator / denominator;
  if (!std::isfinite(result)) GraFail(reason);
  return result;
}

std::int64_t GraIntDiv(std::int64_t numerator, std::int64_t denominator, const QString &reason) {
  if (denominator == 0) GraFail(reason);
  return numerator / denominator;
}

int GraDataSlot() {
  if (data_slot < 1 || data_slot > kDataSlotCount)
    GraFail(QStringLiteral("ウインドウのデータが読み込まれていません。"));
  return data_slot;
}

const GraColourTable &GraColourRamp() {
  static const GraColourTable table = buildColourRamp();
  return table;
}

const GraColourTable &GraGreyRamp() {
  static const GraColourTable table = buildGreyRamp();
  return table;
}
