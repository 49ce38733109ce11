/*
 * Converts between the driver's date values and Qt dates, and writes driver dates and amounts in
 * the system locale's short formats. Date parts always come from zentor::decodeDateTime, and texts
 * from QLocale.
 */
#include "untDateText.h"

#include <QLocale>

QDateTime DriverToDateTime(zentor::TDateTime Value) {
  int y, mo, d, h, mi, s, ms;
  zentor::decodeDateTime(Value, y, mo, d, h, mi, s, ms);
  return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}

QDate DriverToDate(zentor::TDateTime Value) { return DriverToDateTime(Value).date(); }

zentor::TDateTime DateToDriver(const QDate& Value) {
  return zentor::encodeDateTime(Value.year(), Value.month(), Value.day());
}

QString DateToStr(zentor::TDateTime Value) { return QLocale().toString(DriverToDate(Value), QLocale::ShortFormat); }

QString DateTimeToStr(zentor::TDateTime Value) {
  return QLocale().toString(DriverToDateTime(Value), QLocale::ShortFormat);
}

QString DateTimeToStr(zentor::TDateTime Date, zentor::TDateTime Time) {
  // The date's value holds the day and the time's value the fraction of a day, so their sum is one
  // moment. For example, a date at midnight plus a time of 0.5 reads as noon of that day.
  return DateTimeToStr(zentor::TDateTime{Date.value + Time.value});
}

QString CurrToStr(zentor::Currency Value) {
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return locale.toString(Value.toDouble(), 'f', QLocale::FloatingPointShortest);
}
