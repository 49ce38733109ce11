#pragma once
// The bench's one date and time unit: the driver's date-times (days since 1899-12-30, the
// time of day as the fraction) as Qt values and back, and dates and times as the user's
// system writes them (the default locale): short dates, long times without a time zone;
// names of months in Russian whatever the locale. Amounts: AmountText.h.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include "ZentorTypes.h"

QDateTime DriverToDateTime(zentor::TDateTime Value);
QDate DriverToDate(zentor::TDateTime Value);
QTime DriverToTime(zentor::TDateTime Value);
// The day at midnight.
zentor::TDateTime DateToDriver(const QDate& Value);
// The time of day alone (on 1899-12-30), as the driver's Time takes it.
zentor::TDateTime TimeToDriver(const QTime& Value);

// The system's long time format without the time zone Qt adds to it (a register's clock
// has none).
QString LongTimeFormat();

// The date in the system's short format.
QString DateToStr(const QDate& Value);
QString DateToStr(zentor::TDateTime Value);
// The time of day in the long time format.
QString TimeToStr(const QTime& Value);
QString TimeToStr(zentor::TDateTime Value);
// Date and time in the system's short date-time format.
QString DateTimeToStr(zentor::TDateTime Value);
// A date and a time of day that the driver gives as two properties.
QString DateTimeToStr(zentor::TDateTime Date, zentor::TDateTime Time);
// The date, then the long time unless it is midnight.
QString DateAndTimeToStr(zentor::TDateTime Value);
// A date-time as a variant shows it: DateAndTimeToStr, but a value without a date part
// shows the time alone.
QString VarDateTimeToStr(zentor::TDateTime Value);

