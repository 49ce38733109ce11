#pragma once
// Dates as the user's locale orders and writes them, but with the names of months and
// weekdays in Russian whatever the locale: the tools speak Russian, and a C locale would
// otherwise show "15 Dec 2026". Numbers are left to the locale.

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>

class QDateTimeEdit;

// The locale that writes Format: Locale itself, or Russian when Format names a month or a
// weekday.
QLocale DateNamesLocale(const QLocale& Locale, const QString& Format);

// The date (date and time) in Locale's format of that type.
QString LocaleDateText(const QDate& Value, QLocale::FormatType Type, const QLocale& Locale = QLocale());
QString LocaleDateTimeText(const QDateTime& Value, QLocale::FormatType Type, const QLocale& Locale = QLocale());

// An edit whose format names months or weekdays takes Russian's own short format instead,
// in digits, and shows its calendar in Russian: a date is typed in digits, whatever
// keyboard the locale goes with. Any other edit stays as it is.
void UseRussianDateInput(QDateTimeEdit* Edit);
