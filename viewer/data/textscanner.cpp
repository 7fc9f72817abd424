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

constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kLargestExactPower = 22;  // the largest power of ten a double holds exactly
constexpr std::uint64_t kExactMantissa = 1ULL << 53;  // every integer up to here is a double
constexpr int kMostDigits = 19;                       // 19 digits always fit in 64 bits

inline unsigned digitValue(char c) {
  return static_cast<unsigned>(static_cast<unsigned char>(c)) - '0';
}

constexpr std::uint64_t kEachByte = 0x0101010101010101ULL;
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
constexpr std::uint64_t kPowersOfTen[] = {1,      10,      100,      1000,     10000,
                                          100000, 1000000, 10000000, 100000000};

// The next eight bytes as one little-endian word, so that the first byte is the lowest.
inline std::uint64_t loadWord(const char *p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

// How many of the eight bytes of `word` lead with digits (0 to 8). A byte is flagged when it
// is below '0' (the subtraction sets its top bit) or above '9' (the addition does); a carry
// or borrow can only reach the bytes after the first flagged one, which are not counted.
inline int leadingDigitCount(std::uint64_t word) {
  const std::uint64_t flagged = ((word + 0x46 * kEachByte) | (word - 0x30 * kEachByte)) & kHighBits;
  return flagged == 0 ? 8 : __builtin_ctzll(flagged) / 8;
}

// The number written by the first `count` (1 to 8) bytes of `word`, all digits: the digit
// values are moved to the top of the word, where the bytes below read as leading zeros, and
// neighbours are then combined in three multiplications.
inline std::uint32_t leadingDigitsValue(std::uint64_t word, int count) {
  word = (word - 0x30 * kEachByte) << (8 * (8 - count));
  word = (word * 10) + (word >> 8);
  word = (((word & 0x000000FF000000FFULL) * (100 + (1000000ULL << 32))) +
          (((word >> 16) & 0x000000FF000000FFULL) * (1 + (10000ULL << 32)))) >>
         32;
  return static_cast<std::uint32_t>(word);
}

// The quick conversion looks at most this many bytes from the start of a number (sign, 19
// digits and the one that fails, point, the last word of the fraction, exponent): with as
// many left in the text it runs without checking for the end.
constexpr std::ptrdiff_t kQuickReach = 64;

// Reads the digits from `p` on into `mantissa`, counting them in `digits`; false when there
// are more than fit (leading zeros count too: numbers written with that many are rare and
// take the general conversion). `NearEnd` checks every step against `end`.
template <bool NearEnd>
inline bool readDigits(const char *&p, const char *end, std::uint64_t &mantissa, int &digits) {
  while (!NearEnd || end - p >= 8) {
    const std::uint64_t word = loadWord(p);
    const int count = leadingDigitCount(word);
    if (count == 0) return true;
    digits += count;
    if (digits > kMostDigits) return false;
    mantissa = mantissa * kPowersOfTen[count] + leadingDigitsValue(word, count);
    p += count;
    if (count < 8) return true;
  }
  while (p != end && digitValue(*p) <= 9) {
    if (++digits > kMostDigits) return false;
    mantissa = mantissa * 10 + digitValue(*p);
    ++p;
  }
  return true;
}

// The quick conversion of a number starting at `p`: returns the end of the number, which is
// `end` or a separator, or nullptr when the number is not of the quick kind (or no number).
template <bool NearEnd>
__attribute__((always_inline)) inline const char *quickDecimal(const char *p, const char *end,
                                                               double &value) {
  const auto more = [end](const char *at) { return !NearEnd || at != end; };
  const bool negative = more(p) && *p == '-';
  if (negative) ++p;
  std::uint64_t mantissa = 0;
  int digits = 0;
  // The integer part is mostly one or two digits: taken one at a time.
  while (more(p) && digitValue(*p) <= 9) {
    if (++digits > kMostDigits) return nullptr;
    mantissa = mantissa * 10 + digitValue(*p);
    ++p;
  }
  int exponent = 0;
  if (more(p) && *p == '.') {
    ++p;
    const int integerDigits = digits;
    if (!readDigits<NearEnd>(p, end, mantissa, digits)) return nullptr;
    exponent = integerDigits - digits;
  }
  if (digits == 0) return nullptr;
  if (more(p) && (*p | 0x20) == 'e') {
    ++p;
    const bool negativeExponent = more(p) && *p == '-';
    if (more(p) && (*p == '-' || *p == '+')) ++p;
    const char *const exponentStart = p;
    int written = 0;
    while (more(p) && digitValue(*p) <= 9) {
      if (p - exponentStart == 4) return nullptr;  // beyond any exponent the quick path takes
      written = written * 10 + static_cast<int>(digitValue(*p));
      ++p;
    }
    if (p == exponentStart) return nullptr;
    exponent += negativeExponent ? -written : written;
  }
  if (more(p) && !isSeparator(*p)) return nullptr;
  double result = 0;
  if (mantissa != 0) {
    if (mantissa > kExactMantissa || exponent < -kLargestExactPower ||
        exponent > kLargestExactPower)
      return nullptr;
    result = static_cast<double>(mantissa);
    if (exponent < 0)
      result /= kExactPowersOfTen[-exponent];
    else
      result *= kExactPowersOfTen[exponent];
  }
  value = negative ? -result : result;
  return p;
}

__attribute__((always_inline)) inline const char *quickDecimal(const char *p, const char *end,
                                                               double &value) {
  return end - p >= kQuickReach ? quickDecimal<false>(p, end, value)
                                : quickDecimal<true>(p, end, value);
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
  if (QuickDecimalToken(std::string_view(first, static_cast<std::size_t>(last - first)), value))
    return true;
  return convertReal(first, last, value);
}

bool QuickDecimalToken(std::string_view token, double &value) {
  const char *last = token.data() + token.size();
  double result = 0;
  if (quickDecimal(token.data(), last, result) != last) return false;
  value = result;
  return true;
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
  // The numbers solvers write take the quick conversion straight from the text; the token is
  // cut out only for the others.
  double quick = 0;
  if (const char *numberEnd = quickDecimal(pos_, end_, quick)) {
    const bool fits = static_cast<std::size_t>(numberEnd - pos_) <= kMaxTokenLength;
    pos_ = numberEnd;
    if (!fits) return false;
    value = quick;
    return true;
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
