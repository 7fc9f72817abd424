#pragma once
// Nami's arithmetic and number formats, kept in one place: rounding, checked division and
// the fixed and general formats of the readouts, dumps and dialogs.
#include <QString>
#include <cstdint>

namespace numbers {

// Nearest integer, halves to even. Not finite or out of the 32-bit range: ArithmeticError.
std::int32_t Round(double value);
// Towards zero, with the same error rule.
std::int32_t Trunc(double value);
// Checked real division: a zero divisor or a result that is not finite is an ArithmeticError.
double Divide(double numerator, double denominator);

// The fixed formats shown and stored by the program ("0.0000000", "0.000", "0.00", "0.0",
// "0"): `decimals` digits after the point (none and no point for 0), at least one integer
// digit, no exponent, the exact value rounded with halves away from zero (0.5625 gives
// "0.563", -2.5 gives "-3"), and a minus sign only when the shown value is not zero. Round
// above still takes halves to even: only the shown texts round this way.
QString FormatFixed(double value, int decimals);
inline QString Format7(double value) { return FormatFixed(value, 7); }

// The shortest general real format: up to 15 significant digits, no trailing zeros,
// exponent form (1.5E-5, 1E20) only for very large or small magnitudes.
QString FormatGeneral(double value);

// C's printf for one value.
QString CFormat(const char *format, double value);
QString CFormat(const char *format, int value);

// A real typed into an edit: optional sign, digits, optional fraction and exponent,
// blanks around it ignored. Returns false on anything else.
bool ParseReal(const QString &text, double *value);
// An integer typed into an edit, blanks around it ignored.
bool ParseInt(const QString &text, int *value);

}  // namespace numbers
