/*
 * Converts fixed-point currency amounts, held as an integer in ten-thousandths, to and from text:
 * display goes through the user's Qt locale, the two-decimal form is built from the integer alone,
 * and parsing goes through a checked double.
 */
#include "AmountText.h"

#include <clocale>
#include <cmath>

#include "SysUtils.h"

QLocale NumberLocale() {
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return locale;
}

QString CurrToStr(zentor::Currency Value) {
  return NumberLocale().toString(Value.toDouble(), 'f', QLocale::FloatingPointShortest);
}

std::string FormatCurr2(zentor::Currency value, std::string_view point) {
  const int64_t raw = value.raw;
  // Negating in unsigned arithmetic keeps the most negative raw value from overflowing.
  const uint64_t mag = raw < 0 ? 0 - static_cast<uint64_t>(raw) : static_cast<uint64_t>(raw);
  // Example: raw -150 gives mag 150 and cents 2, so "-0.02"; raw -49 gives cents 0, so "0.00" with
  // no sign.
  const uint64_t cents = (mag + 50) / 100;  // four decimals to two
  const std::string fraction = std::to_string(cents % 100);
  // A sign only where a digit is not zero, as "%.2f" of the rounded value.
  return (raw < 0 && cents != 0 ? "-" : "") + std::to_string(cents / 100) + std::string(point) +
         (fraction.size() < 2 ? "0" : "") + fraction;
}

std::string FormatDecimalPoint() {
  const char* point = std::localeconv()->decimal_point;
  return point && *point ? point : ".";
}

std::string FormatCurr2(zentor::Currency value) { return FormatCurr2(value, FormatDecimalPoint()); }

double StrToFloat(const QString& Text) {
  bool ok = false;
  const double value = QLocale().toDouble(Text.trimmed(), &ok);
  if (!ok || !std::isfinite(value))
    throw EConvertError(InvalidFloatText(Text.toStdString()));
  return value;
}

zentor::Currency StrToCurr(const QString& Text) {
  const double value = StrToFloat(Text);
  // The currency range: 922337203685477.5807.
  if (std::fabs(value) >= 922337203685477.0)
    throw EConvertError(InvalidFloatText(Text.toStdString()));
  // Example: "1.23456" gives 12345.6, which rounds to raw 12346.
  return zentor::Currency::fromRaw(std::llround(value * 10000));
}
