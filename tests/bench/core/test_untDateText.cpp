/*
 * Checks the text helpers for dates, times and amounts, and the conversions between driver date
 * values and Qt dates. DateTextTest sets a Russian default locale for each of its tests and puts
 * the C locale back afterwards. The last test sets the C locale itself, so its expectations do not
 * depend on test order.
 */
#include <QDateEdit>
#include <QLocale>
#include <memory>
#include <gtest/gtest.h>

#include "AmountText.h"
#include "untDateText.h"
#include "untPageControls.h"

using zentor::encodeDateTime;
using zentor::TDateTime;

namespace {

class DateTextTest : public ::testing::Test {
 protected:
  // The Russian locale supplies the dd.MM.yyyy dates, the HH:mm:ss times and the comma decimal
  // separator that the cases expect.
  void SetUp() override { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
  // Restoring the C locale keeps the Russian one from leaking into later tests that run in the
  // same process.
  void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

TEST_F(DateTextTest, DriverValuesAndBack) {
  const TDateTime value = encodeDateTime(2024, 3, 5, 14, 30, 15, 250);
  EXPECT_EQ(DriverToDateTime(value), QDateTime(QDate(2024, 3, 5), QTime(14, 30, 15, 250)));
  EXPECT_EQ(DateToDriver(QDate(2024, 3, 5)), encodeDateTime(2024, 3, 5));
  // A bare time goes onto day zero, 30 December 1899, so it equals encodeDateTime with that date.
  EXPECT_EQ(TimeToDriver(QTime(8, 9, 10)), encodeDateTime(1899, 12, 30, 8, 9, 10));
}

TEST_F(DateTextTest, TextsInTheSystemFormats) {
  EXPECT_FALSE(LongTimeFormat().contains('t'));  // a register's clock has no zone
  struct Case {
    QString text, expected;
  };
  // A day-zero value with a time shows only the time, and TDateTime{0} shows only the date. As the
  // amount cases read, a raw currency value carries four decimal places: 12345000 is 1234.5,
  // written without trailing zeros.
  const Case cases[] = {
      {DateToStr(encodeDateTime(2024, 3, 5, 14, 30)), "05.03.2024"},
      {TimeToStr(encodeDateTime(1899, 12, 30, 8, 9, 10)), "08:09:10"},
      {DateAndTimeToStr(encodeDateTime(2024, 3, 5)), "05.03.2024"},
      {DateAndTimeToStr(encodeDateTime(2024, 3, 5, 14, 30, 15)), "05.03.2024 14:30:15"},
      {VarDateTimeToStr(encodeDateTime(1899, 12, 30, 10, 30, 5)), "10:30:05"},
      {VarDateTimeToStr(TDateTime{0}), "30.12.1899"},
      {CurrToStr(zentor::Currency::fromRaw(12345000)), "1234,5"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, c.expected);
}

// A C locale writes month names in its short formats: they show in Russian; the time and
// the amounts stay as the locale writes them. A date picker takes digits.
TEST(DateTextInTheCLocale, MonthNamesAreRussian) {
  QLocale::setDefault(QLocale::c());
  EXPECT_EQ(DateToStr(encodeDateTime(2026, 12, 15, 14, 30)), "15 дек. 2026");
  EXPECT_EQ(DateTimeToStr(encodeDateTime(2026, 12, 15, 14, 30, 5)), "15 дек. 2026 14:30:05");
  EXPECT_EQ(DateAndTimeToStr(encodeDateTime(2026, 12, 15, 14, 30, 5)), "15 дек. 2026 14:30:05");
  EXPECT_EQ(CurrToStr(zentor::Currency::fromRaw(12345000)), "1234.5");
  // The picker shows the date in digits even under the C locale, unlike DateToStr above.
  std::unique_ptr<QDateEdit> picker(DatePicker("dtpDate", nullptr));
  picker->setDate(QDate(2026, 12, 15));
  EXPECT_EQ(picker->text(), "15.12.2026");
}

}  // namespace
