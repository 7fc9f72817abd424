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

// from_chars in its general format takes exactly the decimal syntax (sign, digits, fraction,
// exponent) plus the words inf and nan, which give no finite value and are refused with the
// values beyond the held range.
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
