#include "data/textscanner.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/tables.h"

namespace {

constexpr char kEndOfFileMark = 26;

bool isSeparator(char c) { return static_cast<unsigned char>(c) <= 32; }

// Converts a token without its plus sign. from_chars in its general format takes exactly the
// decimal syntax (sign, digits, fraction, exponent) plus the words inf and nan, which give no
// finite value and are refused with the values beyond the held range. It refuses values
// beyond the range of double in both directions; a value too small to hold is 0, not an error.
bool convertReal(const char *first, const char *last, double &value) {
  double result = 0;
  const auto [ptr, ec] = std::from_chars(first, last, result);
  if (ec == std::errc::result_out_of_range) {
    result = std::strtod(std::string(first, last).c_str(), nullptr);
    if (std::fabs(result) > 1.0) return false;  // overflow
  } else if (ec != std::errc() || ptr != last) {
    return false;
  }
  if (!std::isfinite(result) || std::fabs(result) > kRealLimit) return false;
  value = result;
  return true;
}

}  // namespace

// from_chars reads no plus sign; one is taken off here, but never in front of a minus.
static bool stripPlus(const char *&first, const char *last) {
  if (first != last && *first == '+') {
    ++first;
    if (first == last || *first == '-') return false;
  }
  return true;
}

bool ParseIntToken(std::string_view token, std::int32_t &value) {
  const char *first = token.data();
  const char *last = first + token.size();
  if (!stripPlus(first, last) || first == last) return false;
  std::int32_t result = 0;
  const auto [ptr, ec] = std::from_chars(first, last, result);
  if (ec != std::errc() || ptr != last) return false;
  value = result;
  return true;
}

bool ParseRealToken(std::string_view token, double &value) {
  const char *first = token.data();
  const char *last = first + token.size();
  if (!stripPlus(first, last)) return false;
  return convertReal(first, last, value);
}

TextScanner::TextScanner(std::string_view text)
    : pos_(text.data()), end_(text.data() + text.size()) {
  if (const void *mark = std::memchr(pos_, kEndOfFileMark, text.size())) {
    end_ = static_cast<const char *>(mark);
    endsAtMark_ = true;
  }
}

std::string_view TextScanner::nextToken() {
  while (pos_ != end_ && isSeparator(*pos_)) ++pos_;
  const char *start = pos_;
  while (pos_ != end_ && !isSeparator(*pos_)) ++pos_;
  return std::string_view(start, static_cast<std::size_t>(pos_ - start));
}

bool TextScanner::readInt(std::int32_t &value) {
  const std::string_view token = nextToken();
  if (token.empty()) {
    value = 0;
    return true;
  }
  if (token.size() > kMaxTokenLength) return false;
  return ParseIntToken(token, value);
}

bool TextScanner::readReal(double &value) {
  while (pos_ != end_ && isSeparator(*pos_)) ++pos_;
  // A number that ends at a separator, as solvers write them, is converted straight from the
  // text; a plus sign, a value out of range or anything that is not a number is cut out as a
  // token first.
  if (pos_ != end_ && *pos_ != '+') {
    double result = 0;
    const auto [ptr, ec] = std::from_chars(pos_, end_, result);
    if (ec == std::errc() && (ptr == end_ || isSeparator(*ptr)) &&
        static_cast<std::size_t>(ptr - pos_) <= kMaxTokenLength) {
      pos_ = ptr;
      if (!std::isfinite(result) || std::fabs(result) > kRealLimit) return false;
      value = result;
      return true;
    }
  }
  const std::string_view token = nextToken();
  if (token.empty()) {
    value = 0;
    return true;
  }
  if (token.size() > kMaxTokenLength) return false;
  return ParseRealToken(token, value);
}

bool TextScanner::skipToToken() {
  while (pos_ != end_ && isSeparator(*pos_)) ++pos_;
  return pos_ != end_;
}

void TextScanner::skipLine() {
  while (pos_ != end_) {
    const char c = *pos_++;
    if (c == '\n') return;
    if (c == '\r') {
      if (pos_ != end_ && *pos_ == '\n') ++pos_;
      return;
    }
  }
}
