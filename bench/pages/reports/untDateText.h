#pragma once
// Driver dates and amounts as the user's system writes them, and the date pickers' dates
// as driver values.

#include <QDate>
#include <QDateTime>
#include <QString>

#include "ZentorTypes.h"

QDateTime DriverToDateTime(zentor::TDateTime Value);
QDate DriverToDate(zentor::TDateTime Value);
// The day at midnight.
zentor::TDateTime DateToDriver(const QDate& Value);

// The date in the system's short format.
QString DateToStr(zentor::TDateTime Value);
// Date and time in the system's short format.
QString DateTimeToStr(zentor::TDateTime Value);
// A date and a time of day that the driver gives as two properties.
QString DateTimeToStr(zentor::TDateTime Date, zentor::TDateTime Time);
// The amount with as many decimals as it needs, the system's decimal separator and no
// thousands separator.
QString CurrToStr(zentor::Currency Value);
