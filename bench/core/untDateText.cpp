/*
 * Converts the driver's date-times to Qt values and back through zentor's encode and decode, and
 * writes them as text through the default locale. Each TDateTime overload of a text function
 * decodes first and then formats the Qt value, so all of them share the same locale formats.
 */
#include "untDateText.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

#include "DateNames.h"

QDateTime DriverToDateTime(zentor::TDateTime Value) {
  int y, mo, d, h, mi, s, ms;
  zentor::decodeDateTime(Value, y, mo, d, h, mi, s, ms);
  return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}

QDate DriverToDate(zentor::TDateTime Value) { return DriverToDateTime(Value).date(); }

QTime DriverToTime(zentor::TDateTime Value) { return DriverToDateTime(Value).time(); }

zentor::TDateTime DateToDriver(const QDate& Value) {
  return zentor::encodeDateTime(Value.year(), Value.month(), Value.day());
}

zentor::TDateTime TimeToDriver(const QTime& Value) {
  // 1899-12-30 is day zero, so the result holds only the fraction: 12:00 gives 0.5.
  return zentor::encodeDateTime(1899, 12, 30, Value.hour(), Value.minute(), Value.second(), Value.msec());
}

QString LongTimeFormat() {
  QString format = QLocale().timeFormat(QLocale::LongFormat);
  // Drops each run of "t" (the time zone) with the blanks before it: "HH:mm:ss t" becomes
  // "HH:mm:ss".
  format.remove(QRegularExpression("\\s*t+"));
  return format.trimmed();
}

QString DateToStr(const QDate& Value) { return LocaleDateText(Value, QLocale::ShortFormat); }

QString DateToStr(zentor::TDateTime Value) { return DateToStr(DriverToDate(Value)); }

QString TimeToStr(const QTime& Value) { return QLocale().toString(Value, LongTimeFormat()); }

QString TimeToStr(zentor::TDateTime Value) { return TimeToStr(DriverToTime(Value)); }

QString DateTimeToStr(zentor::TDateTime Value) {
  return LocaleDateTimeText(DriverToDateTime(Value), QLocale::ShortFormat);
}

QString DateTimeToStr(zentor::TDateTime Date, zentor::TDateTime Time) {
  // Works because the Time property sits on day zero: whole days from Date plus the fraction from
  // Time.
  return DateTimeToStr(zentor::TDateTime{Date.value + Time.value});
}

QString DateAndTimeToStr(zentor::TDateTime Value) {
  const QDateTime value = DriverToDateTime(Value);
  QString text = DateToStr(value.date());
  if (value.time() != QTime(0, 0)) text += ' ' + TimeToStr(value.time());
  return text;
}

QString VarDateTimeToStr(zentor::TDateTime Value) {
  // A zero integer part means day zero. Its midnight falls through and shows as the date.
  if (std::trunc(Value.value) == 0 && DriverToTime(Value) != QTime(0, 0)) return TimeToStr(Value);
  return DateAndTimeToStr(Value);
}

