// Month and weekday names in Russian whatever the locale; the rest as the locale writes it.
#include <QDateEdit>
#include <gtest/gtest.h>

#include "DateNames.h"

namespace {

TEST(DateNames, MonthNamesAreRussianInEveryLocale) {
  const QDate date(2026, 12, 15);
  const QDateTime time(date, QTime(9, 5, 7));
  struct Case {
    QLocale locale;
    QString date, dateTime;
  };
  const Case cases[] = {
      {QLocale::c(), "15 дек. 2026", "15 дек. 2026 09:05:07"},
      {QLocale(QLocale::Russian, QLocale::Russia), "15.12.2026", "15.12.2026 09:05"},
      {QLocale(QLocale::English, QLocale::UnitedStates), "12/15/26", "12/15/26 9:05 AM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale.name().toStdString());
    EXPECT_EQ(LocaleDateText(date, QLocale::ShortFormat, c.locale), c.date);
    EXPECT_EQ(LocaleDateTimeText(time, QLocale::ShortFormat, c.locale), c.dateTime);
  }
  EXPECT_EQ(LocaleDateText(date, QLocale::LongFormat, QLocale(QLocale::German, QLocale::Germany)),
            "вторник, 15. декабря 2026");
}

// A date edit in a format with month names would take them typed: it takes digits, in
// Russian's format, and its calendar speaks Russian.
TEST(DateNames, ADateEditWithMonthNamesTakesRussianDigits) {
  QLocale::setDefault(QLocale::c());
  QDateEdit edit(QDate(2026, 12, 15));
  ASSERT_TRUE(edit.displayFormat().contains("MMM"));
  UseRussianDateInput(&edit);
  EXPECT_EQ(edit.text(), "15.12.2026");
  EXPECT_EQ(edit.locale().language(), QLocale::Russian);

  // A format in digits stays as the locale has it.
  QDateEdit numeric(QDate(2026, 12, 15));
  numeric.setDisplayFormat("yyyy-MM-dd");
  UseRussianDateInput(&numeric);
  EXPECT_EQ(numeric.text(), "2026-12-15");
  EXPECT_EQ(numeric.locale(), QLocale::c());
}

}  // namespace
