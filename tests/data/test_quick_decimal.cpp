// The quick conversion of plain decimal numbers against the general one (std::from_chars, with
// strtod for values too small to hold): every value bit for bit, every refusal, the scanner's
// position after the number, over awkward hand-picked numbers and a million random ones in
// the formats solvers write.
#include <QtTest>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "data/tables.h"
#include "data/textscanner.h"

namespace {

std::uint64_t bitsOf(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// The general conversion of one real token as the reader does it without the quick path: a
// plus sign taken off (never in front of a minus), from_chars over the whole token, values
// too small to hold read as zero, values beyond the held range refused.
bool generalConversion(const std::string &token, double &value) {
  if (token.empty()) {
    value = 0;
    return true;
  }
  if (token.size() > TextScanner::kMaxTokenLength) return false;
  const char *first = token.data();
  const char *last = first + token.size();
  if (*first == '+') {
    ++first;
    if (first == last || *first == '-') return false;
  }
  double result = 0;
  const auto [ptr, ec] = std::from_chars(first, last, result);
  if (ec == std::errc::result_out_of_range) {
    result = std::strtod(std::string(first, last).c_str(), nullptr);
    if (std::fabs(result) > 1.0) return false;
  } else if (ec != std::errc() || ptr != last) {
    return false;
  }
  if (!std::isfinite(result) || std::fabs(result) > kRealLimit) return false;
  value = result;
  return true;
}

// Reads `token` through the scanner, between blanks and followed by a second number, and
// compares value, refusal and the position after it with the general conversion. Returns an
// empty string when they agree, else what differs.
QString compareWithGeneral(const std::string &token) {
  double expected = -99;
  const bool expectedOk = generalConversion(token, expected);
  const std::string text = "  " + token + "  7\n";
  TextScanner scanner(std::string_view(text.data(), text.size()));
  double read = -99;
  const bool ok = scanner.readReal(read);
  double next = 0;
  const bool nextOk = scanner.readReal(next);
  if (ok != expectedOk || bitsOf(read) != bitsOf(expected))
    return QStringLiteral("%1: read %2 (%3), general %4 (%5)")
        .arg(QString::fromStdString(token))
        .arg(read, 0, 'g', 17)
        .arg(ok)
        .arg(expected, 0, 'g', 17)
        .arg(expectedOk);
  if (!nextOk || next != 7.0)
    return QStringLiteral("%1: the next number was not found after it")
        .arg(QString::fromStdString(token));
  // A token cut out by hand converts alike.
  double parsed = -99;
  const bool parsedOk = ParseRealToken(token, parsed);
  if (!token.empty() && token.size() <= TextScanner::kMaxTokenLength &&
      (parsedOk != expectedOk || bitsOf(parsed) != bitsOf(expected)))
    return QStringLiteral("%1: ParseRealToken differs").arg(QString::fromStdString(token));
  return QString();
}

// The quick conversion alone: where it takes a token, its value is from_chars' to the bit.
QString compareQuickWithFromChars(const std::string &token, bool *taken) {
  double quick = -99;
  *taken = QuickDecimalToken(token, quick);
  if (!*taken) return QString();
  double exact = -99;
  const auto [ptr, ec] = std::from_chars(token.data(), token.data() + token.size(), exact);
  if (ec != std::errc() || ptr != token.data() + token.size())
    return QStringLiteral("%1: taken quickly, refused by from_chars")
        .arg(QString::fromStdString(token));
  if (bitsOf(quick) != bitsOf(exact))
    return QStringLiteral("%1: quick %2, from_chars %3")
        .arg(QString::fromStdString(token))
        .arg(quick, 0, 'g', 17)
        .arg(exact, 0, 'g', 17);
  return QString();
}

std::string format(const char *pattern, double value) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, pattern, value);
  return buffer;
}

}  // namespace

class TestQuickDecimal : public QObject {
  Q_OBJECT
 private slots:
  // `quick` says whether the quick conversion must take the token itself, so that the cases
  // meant to exercise it cannot slip through to the general one unnoticed.
  void awkwardNumbers_data() {
    QTest::addColumn<QByteArray>("token");
    QTest::addColumn<bool>("quick");
    const auto add = [](const char *name, const QByteArray &token, bool quick) {
      QTest::newRow(name) << token << quick;
    };
    add("solver grid value", "1.0511963E+00", true);
    add("solver zero", "0.0000000E+00", true);
    add("negative zero", "-0.0000000E+00", true);
    add("bare negative zero", "-0", true);
    add("small negative", "-3.2E-05", true);
    add("integer", "12", true);
    add("half", "0.5", true);
    add("no integer digits", ".5", true);
    add("negative, no integer digits", "-.5", true);
    add("no fraction digits", "5.", true);
    add("point and exponent only", "1.E3", true);
    add("lower-case exponent", "2.5e+2", true);
    add("leading zeros", "00012.500", true);
    add("zeros in the exponent", "1.5E-0005", true);
    add("zero with a large exponent", "0e99", true);
    add("1e22, largest exact power", "1e22", true);
    add("1e-22", "1e-22", true);
    add("1e23, not exact", "1e23", false);
    add("1e-23", "1e-23", false);
    add("2^53", "9007199254740992", true);
    add("2^53 + 1, halfway", "9007199254740993", false);
    add("2^53 - 1", "9007199254740991", true);
    add("2^53 + 2", "9007199254740994", false);
    add("2^53 as a fraction", "9.007199254740992E15", true);
    add("2^53 times 10^22", "9007199254740992e22", true);
    add("19 digits", "1234567890123456789", false);
    add("19 digits, small mantissa", "0000000000000000001", true);
    add("20 digits", "12345678901234567890", false);
    add("20 digits of leading zeros", "00000000000000000001", false);
    add("16 significant digits", "0.1000000000000001", true);
    add("17 significant digits", "0.10000000000000001", false);
    add("0.1", "0.1", true);
    add("0.3", "0.3", true);
    add("halfway between doubles", "2.0000000000000004", false);
    add("rounded quotient", "8.123456789012345E-7", true);
    add("rounded product", "4.503599627370497E22", true);
    add("just above halfway", "2.00000000000000045", false);
    add("below halfway", "1.00000000000000011", false);
    add("ninths", "0.999999999999999999", false);
    add("17 nines", "0.99999999999999999", false);
    add("15 nines", "0.999999999999999", true);
    add("largest held", "1.7E38", false);
    add("largest quick", "9.007199254740992E37", true);
    add("beyond the held range", "1.7000001E38", false);
    add("near the smallest normal", "2.2250738585072014E-308", false);
    add("subnormal", "4.9E-324", false);
    add("below the subnormals", "1E-400", false);
    add("negative below the subnormals", "-1E-400", false);
    add("beyond double", "1E400", false);
    add("five exponent digits", "1E00001", false);
    add("long fraction of zeros", "0.000000000000000000000000000001", false);
    add("exactly 64 characters", "1." + QByteArray(62, '0'), false);
    add("65 characters, few digits", QByteArray(64, '0') + "1", false);
    add("plus sign", "+3.25", true);
    add("two signs", "+-1", false);
    add("minus plus", "-+1", false);
    add("sign only", "-", false);
    add("point only", ".", false);
    add("minus point", "-.", false);
    add("exponent without digits", "1E", false);
    add("exponent sign only", "1E+", false);
    add("two points", "1.2.3", false);
    add("point in the exponent", "1E2.5", false);
    add("trailing letter", "12a", false);
    add("decimal comma", "1,5", false);
    add("Fortran D exponent", "1.0D+00", false);
    add("hexadecimal", "0x10", false);
    add("infinity", "inf", false);
    add("not a number", "nan", false);
    add("high byte after digits", "12\xe3\x81\x82", false);
  }
  void awkwardNumbers() {
    QFETCH(QByteArray, token);
    QFETCH(bool, quick);
    const std::string text = token.toStdString();
    const QString general = compareWithGeneral(text);
    QVERIFY2(general.isEmpty(), qPrintable(general));
    std::string unsignedText = text;
    // The reader takes a plus sign off before converting, but never one in front of a minus.
    if (unsignedText.size() > 1 && unsignedText[0] == '+' && unsignedText[1] != '-')
      unsignedText.erase(0, 1);
    bool taken = false;
    const QString direct = compareQuickWithFromChars(unsignedText, &taken);
    QVERIFY2(direct.isEmpty(), qPrintable(direct));
    QCOMPARE(taken, quick);
  }

  // Numbers near the end of the text take the careful path, which must end them exactly there.
  void numbersAtTheEnd_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("digit last") << QByteArray("1.25") << 1.25;
    QTest::newRow("exponent last") << QByteArray("-3.2E-05") << -3.2e-05;
    QTest::newRow("eight fraction digits last") << QByteArray("0.12345678") << 0.12345678;
    QTest::newRow("point last") << QByteArray("7.") << 7.0;
    QTest::newRow("end-of-file mark after it") << QByteArray(
                                                      "2.5\x1a"
                                                      "99")
                                               << 2.5;
  }
  void numbersAtTheEnd() {
    QFETCH(QByteArray, text);
    QFETCH(double, value);
    // Longer and longer runs of blanks before the number move it through the place where the
    // scanner changes between its two paths.
    for (int blanks = 0; blanks < 80; ++blanks) {
      const QByteArray padded = QByteArray(blanks, ' ') + text;
      TextScanner scanner(std::string_view(padded.constData(), std::size_t(padded.size())));
      double read = -99;
      QVERIFY(scanner.readReal(read));
      QCOMPARE(bitsOf(read), bitsOf(value));
      double after = -99;
      QVERIFY(scanner.readReal(after));
      QCOMPARE(after, 0.0);  // nothing is left to read
    }
  }

  // A million random numbers in the ways solvers print them; fixed seed.
  void randomSolverNumbers() {
    std::mt19937_64 random(20261217);
    std::uniform_int_distribution<int> style(0, 7);
    std::uniform_int_distribution<int> exponent(-40, 40);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> digitCount(1, 22);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<long long> integer(-1000000000000LL, 1000000000000LL);
    int takenQuickly = 0;
    const int count = 1000000;
    for (int n = 0; n < count; ++n) {
      const double value = unit(random) * std::pow(10.0, exponent(random));
      std::string token;
      switch (style(random)) {
        case 0:
          token = format("%.7E", value);
          break;
        case 1:
          token = format("%.15E", value);
          break;
        case 2:
          token = format("%.6f", value);
          break;
        case 3:
          token = format("%g", value);
          break;
        case 4:
          token = format("%.17g", value);
          break;
        case 5:
          token = format("%.10e", value);
          break;
        case 6:
          token = std::to_string(integer(random));
          break;
        default: {
          // Any digits, a point anywhere, an exponent: rounding cases far from printed doubles.
          const int digits = digitCount(random);
          const int point = std::uniform_int_distribution<int>(0, digits)(random);
          if (value < 0) token += '-';
          for (int d = 0; d < digits; ++d) {
            if (d == point) token += '.';
            token += static_cast<char>('0' + digit(random));
          }
          token += 'E' + std::to_string(exponent(random) / 2);
        }
      }
      const QString general = compareWithGeneral(token);
      if (!general.isEmpty()) QFAIL(qPrintable(general));
      bool taken = false;
      const QString direct = compareQuickWithFromChars(token, &taken);
      if (!direct.isEmpty()) QFAIL(qPrintable(direct));
      if (taken) ++takenQuickly;
    }
    // Most of these are of the quick kind; far fewer would mean the quick path went unused.
    QVERIFY2(takenQuickly > count / 2, qPrintable(QString::number(takenQuickly)));
  }
};

QTEST_GUILESS_MAIN(TestQuickDecimal)
#include "test_quick_decimal.moc"
