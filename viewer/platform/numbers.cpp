#include "platform/numbers.h"

#include <QByteArray>
#include <algorithm>
#include <cerrno>
#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "platform/errors.h"

namespace numbers {

namespace {
std::int32_t checkedInt(double value, const char *what) {
  if (!std::isfinite(value) || value < -2147483648.0 || value > 2147483647.0)
    throw ArithmeticError(std::string(what) + ": value out of integer range");
  return static_cast<std::int32_t>(value);
}
}  // namespace

std::int32_t Round(double value) {
  if (!std::isfinite(value)) throw ArithmeticError("Round: value not finite");
  return checkedInt(std::nearbyint(value), "Round");
}

std::int32_t Trunc(double value) {
  if (!std::isfinite(value)) throw ArithmeticError("Trunc: value not finite");
  return checkedInt(std::trunc(value), "Trunc");
}

double Divide(double numerator, double denominator) {
  if (denominator == 0.0) throw ArithmeticError("division by zero");
  double result = numerator / denominator;
  if (!std::isfinite(result)) throw ArithmeticError("floating point overflow");
  return result;
}

namespace {
// The exact decimal expansion of a finite, non-negative double with at least `decimals` digits
// after the point. A double's lowest bit is 2^(exponent − 53), so 53 − exponent digits after
// the point write it in full, and printf writes that many without rounding.
std::string exactDecimal(double magnitude, int decimals) {
  int exponent = 0;
  std::frexp(magnitude, &exponent);
  const int digits = std::max(decimals, 53 - exponent);
  // 309 integer digits at most, 1126 fractional digits for the smallest subnormal.
  char buffer[1500];
  std::snprintf(buffer, sizeof buffer, "%.*f", digits, magnitude);
  return buffer;
}

// Adds one unit in the last place of a string of decimal digits.
void incrementDigits(std::string &digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return;
    }
    *it = '0';
  }
  digits.insert(digits.begin(), '1');
}
}  // namespace

QString FormatFixed(double value, int decimals) {
  if (!std::isfinite(value)) return QStringLiteral("NAN");
  decimals = std::clamp(decimals, 0, 100);
  // The shown digits are cut from the exact expansion and rounded there, halves away from
  // zero: printf would take an exact half to the even digit (0.5625 to "0.562").
  const std::string exact = exactDecimal(std::fabs(value), decimals + 1);
  const size_t point = exact.find('.');
  std::string digits = exact.substr(0, point) + exact.substr(point + 1, size_t(decimals));
  if (exact[point + 1 + size_t(decimals)] >= '5') incrementDigits(digits);
  const size_t integerDigits = digits.size() - size_t(decimals);
  std::string text = digits.substr(0, integerDigits);
  if (decimals > 0) text += '.' + digits.substr(integerDigits);
  // A negative value that rounds to zero is shown without its sign ("0.00", not "-0.00").
  const bool shownZero = digits.find_first_not_of('0') == std::string::npos;
  if (value < 0 && !shownZero) text.insert(text.begin(), '-');
  return QString::fromLatin1(text.data(), int(text.size()));
}

QString FormatGeneral(double value) {
  if (!std::isfinite(value)) return QStringLiteral("NAN");
  if (value == 0.0) return QStringLiteral("0");
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.15G", value);
  QString text = QString::fromLatin1(buffer);
  int e = text.indexOf(QLatin1Char('E'));
  QString mantissa = e < 0 ? text : text.left(e);
  QString exponent = e < 0 ? QString() : text.mid(e + 1);
  if (mantissa.contains(QLatin1Char('.'))) {
    while (mantissa.endsWith(QLatin1Char('0'))) mantissa.chop(1);
    if (mantissa.endsWith(QLatin1Char('.'))) mantissa.chop(1);
  }
  if (exponent.isEmpty()) return mantissa;
  int power = exponent.toInt();
  return mantissa + QLatin1Char('E') + QString::number(power);
}

QString CFormat(const char *format, double value) {
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, format, value);
  return QString::fromLatin1(buffer);
}

QString CFormat(const char *format, int value) {
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, format, value);
  return QString::fromLatin1(buffer);
}

bool ParseReal(const QString &text, double *value) {
  QByteArray bytes = text.trimmed().toLatin1();
  const char *p = bytes.constData();
  const char *start = p;
  if (*p == '+' || *p == '-') ++p;
  bool digits = false;
  while (*p >= '0' && *p <= '9') {
    ++p;
    digits = true;
  }
  if (*p == '.') {
    ++p;
    while (*p >= '0' && *p <= '9') {
      ++p;
      digits = true;
    }
  }
  if (!digits) return false;
  if (*p == 'e' || *p == 'E') {
    ++p;
    if (*p == '+' || *p == '-') ++p;
    if (!(*p >= '0' && *p <= '9')) return false;
    while (*p >= '0' && *p <= '9') ++p;
  }
  if (*p != '\0') return false;
  errno = 0;
  double parsed = std::strtod(start, nullptr);
  if (!std::isfinite(parsed)) return false;
  *value = parsed;
  return true;
}

bool ParseInt(const QString &text, int *value) {
  bool ok = false;
  int parsed = text.trimmed().toInt(&ok, 10);
  if (!ok) return false;
  *value = parsed;
  return true;
}

}  // namespace numbers
