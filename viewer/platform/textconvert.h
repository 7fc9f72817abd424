#pragma once
// Numbers typed into edits. A text that is not a number is a conversion error: it is shown
// in the application's general error report and the caller stores nothing.
#include <QString>

// The message of a conversion error for `text`.
QString ConversionErrorText(const QString &text);

// True with `value` set when `text` is a real (optional sign, fraction and exponent, blanks
// around it ignored); otherwise reports the conversion error and returns false.
bool ConvertReal(const QString &text, double *value);
// The same for an integer.
bool ConvertInt(const QString &text, int *value);
