/*
 * Turns typed text into numbers through the parsers in numbers; a failed parse is reported with
 * the text quoted, and the caller must check the returned bool.
 */
#include "platform/textconvert.h"

#include "platform/namiapplication.h"
#include "platform/numbers.h"

QString ConversionErrorText(const QString &text) {
  return QStringLiteral("'%1' は正しい数値ではありません").arg(text);
}

bool ConvertReal(const QString &text, double *value) {
  if (numbers::ParseReal(text, value)) return true;
  ReportGeneralError(ConversionErrorText(text));
  return false;
}

bool ConvertInt(const QString &text, int *value) {
  if (numbers::ParseInt(text, value)) return true;
  ReportGeneralError(ConversionErrorText(text));
  return false;
}
