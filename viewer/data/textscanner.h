#pragma once
// The number reader shared by the grid, vector and scalar files. The whole file is in memory;
// a number is a token of at most 64 bytes ending at any byte of code 32 or lower; the first
// end-of-file mark (byte 26) ends the text. Blanks and line ends before a number are skipped,
// and a number asked for beyond the end of the text reads as 0.
#include <cstdint>
#include <string_view>

class TextScanner {
 public:
  static constexpr std::size_t kMaxTokenLength = 64;

  explicit TextScanner(std::string_view text);

  // Each returns false when the token is not a number of its syntax (the value is then left
  // as it was). Integers: optional sign and digits, within 32 bits. Reals: optional sign,
  // digits with an optional fraction, optional exponent (1.5E-03), magnitude at most 1.7e38.
  bool readInt(std::int32_t &value);
  bool readReal(double &value);

  // Skips to the start of the next line (after LF, CR LF or a lone CR).
  void skipLine();
  // Skips blanks and line ends; false when no token is left before the end of the text.
  bool skipToToken();

  bool atEnd() const { return pos_ == end_; }
  // The text ended at an end-of-file mark rather than at its last byte.
  bool endsAtMark() const { return endsAtMark_; }

 private:
  std::string_view nextToken();

  const char *pos_;
  const char *end_;
  bool endsAtMark_ = false;
};

// The syntax checks and conversions alone, for a token already cut out.
bool ParseIntToken(std::string_view token, std::int32_t &value);
bool ParseRealToken(std::string_view token, double &value);
