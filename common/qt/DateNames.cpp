/*
 * Formats dates with a Russian locale when the format spells month or weekday names, and otherwise
 * with the given locale; date edits are switched the same way.
 */
#include "DateNames.h"

#include <QDateTimeEdit>

QLocale DateNamesLocale(const QLocale& Locale, const QString& Format) {
  // "MMM" also matches "MMMM" and "ddd" matches "dddd", so short and long names both count.
  const bool names = Format.contains(QLatin1String("MMM")) || Format.contains(QLatin1String("ddd"));
  return names ? QLocale(QLocale::Russian, QLocale::Russia) : Locale;
}

QString LocaleDateText(const QDate& Value, QLocale::FormatType Type, const QLocale& Locale) {
  const QString format = Locale.dateFormat(Type);
  return DateNamesLocale(Locale, format).toString(Value, format);
}

QString LocaleDateTimeText(const QDateTime& Value, QLocale::FormatType Type, const QLocale& Locale) {
  const QString format = Locale.dateTimeFormat(Type);
  return DateNamesLocale(Locale, format).toString(Value, format);
}

void UseRussianDateInput(QDateTimeEdit* Edit) {
  const QLocale locale = DateNamesLocale(Edit->locale(), Edit->displayFormat());
  // An edit whose format has no names, or that already uses the chosen locale, is left untouched.
  if (locale == Edit->locale()) return;
  // Whether the edit shows a time section chooses between the date-time and the date short format.
  const bool time = Edit->displayedSections() & QDateTimeEdit::TimeSections_Mask;
  Edit->setLocale(locale);
  Edit->setDisplayFormat(time ? locale.dateTimeFormat(QLocale::ShortFormat) : locale.dateFormat(QLocale::ShortFormat));
}
