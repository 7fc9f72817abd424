#include "data/textscanner.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/tables.h"

namespace {

constexpr char kEndOfFileMark = 26;

bool isSeparator(char c) { return static_cast<unsigned char>(c) <= 32; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Converts a token that has passed the syntax check. from_chars refuses values beyond the
// range of double in both directions; a value too small to hold is 0, not an error.
bool convertReal(const char *first, const char *last, double &value) {
  double result = 0;
  const auto [ptr, ec] = std::from_chars(first, last, result);
  if (ec == std::errc::result_out_of_range) {
    const std::string copy(first, last);
    errno = 0;
    result = std::strtod(copy.c_str(), nullptr);
    if (std::fabs(result) > 1.0) return false;  // overflow
  } else if (ec != std::errc() || ptr != last) {
    return false;
  }
  if (!std::isfinite(result) || std::fabs(result) > kRealLimit) return false;
  value = result;
  return true;
}

}  // namespace

bool ParseIntToken(std::string_view token, std::int32_t &value) {
  const char *first = token.data();
  const char *last = first + token.size();
  if (first != last && *first == '+') ++first;
  if (first == last) return false;
  std::int32_t result = 0;
  const auto [ptr, ec] = std::from_chars(first, last, result);
  if (ec != std::errc() || ptr != last) return false;
  value = result;
  return true;
}

bool ParseRealToken(std::string_view token, double &value) {
  const char *first = token.data();
  const char *last = first + token.size();
  const char *p = first;
  if (p != last && (*p == '+' || *p == '-')) ++p;
  const char *mantissa = p;
  int digits = 0;
  while (p != last && isDigit(*p)) ++p, ++digits;
  if (p != last && *p == '.') {
    ++p;
    while (p != last && isDigit(*p)) ++p, ++digits;
  }
  if (digits == 0) return false;
  if (p != last && (*p == 'E' || *p == 'e')) {
    ++p;
    if (p != last && (*p == '+' || *p == '-')) ++p;
    const char *exponent = p;
    while (p != last && isDigit(*p)) ++p;
    if (p == exponent) return false;
  }
  if (p != last) return false;
  // from_chars takes no plus sign; a minus sign it reads itself.
  const char *start = (first != mantissa && *first == '+') ? mantissa : first;
  return convertReal(start, last, value);
}

TextScanner::TextScanner(std::string_view text) : pos_(text.data()), end_(text.data() + text.size()) {
  if (const void *mark = std::memchr(pos_, kEndOfFileMark, text.size())) {
    end_ = static_cast<const char *>(mark);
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
  const std::string_view token = nextToken();
  if (token.empty()) {
    value = 0;
    return true;
  }
  if (token.size() > kMaxTokenLength) return false;
  return ParseRealToken(token, value);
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
