#include "platform/numbers.h"

#include <QByteArray>
#include <cerrno>
#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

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

QString FormatFixed(double value, int decimals) {
  if (!std::isfinite(value)) return QStringLiteral("NAN");
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  QString text = QString::fromLatin1(buffer);
  // printf keeps the sign of a negative value that rounds to zero ("-0.00"); Nami shows "0.00".
  if (text.startsWith(QLatin1Char('-'))) {
    bool allZero = true;
    for (QChar c : text)
      if (c.isDigit() && c != QLatin1Char('0')) allZero = false;
    if (allZero) text.remove(0, 1);
  }
  return text;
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
