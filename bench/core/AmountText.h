#pragma once
// Amounts and numbers as the user's system writes and reads them: the decimal separator of
// the user's locale, no thousands separator. The register's own amounts are fixed point
// (four decimals), so they are shown from that value, never through a rounded double.

#include <QLocale>
#include <QString>
#include <string>
#include <string_view>

#include "ZentorTypes.h"

// The user's locale without its thousands separator: every number shown goes through it.
QLocale NumberLocale();

// The amount with as many decimals as it needs, the system's decimal separator and no
// thousands separator.
QString CurrToStr(zentor::Currency Value);

// "%.2f" of an amount from its exact fixed point, halves away from zero (through a double
// 0.015 would print "0.01"); Point separates the decimals.
std::string FormatCurr2(zentor::Currency value, std::string_view point);
// The decimal separator of the C library's "%f": the user's once the program set its locale.
std::string FormatDecimalPoint();
// FormatCurr2 with FormatDecimalPoint, as the register's amounts are written.
std::string FormatCurr2(zentor::Currency value);

// Text typed in the user's locale format as a number; EConvertError with InvalidFloatText
// for anything else, infinity and not-a-number included.
double StrToFloat(const QString& Text);
// Text as a currency amount, rounded to four decimals; the same error outside the
// currency's range.
zentor::Currency StrToCurr(const QString& Text);
