/*
 * Checks the amount helpers. FormatCurr2 rounds a fixed-point raw value to two places, half away
 * from zero, using the separator it is given. The raw value holds four decimals, so 150 is 0.0150.
 * StrToFloat, StrToCurr and CurrToStr read and print in the default locale, which the fixture sets
 * to Russian, so the comma is the separator.
 */
#include "AmountText.h"

#include <QLocale>
#include <climits>
#include <gtest/gtest.h>

#include "SysUtils.h"

namespace {

// Sets the default locale before each test and resets it after, so tests that depend on the locale
// see the comma separator.
class AmountTextTest : public ::testing::Test {
 protected:
  void SetUp() override { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
  // Restores the C locale so later tests in the same process do not inherit the comma.
  void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

// Amounts print from their four exact decimals: 0.015 is no 0.01499999... here.
TEST(FormatCurr2, HalvesAwayFromZeroFromTheFixedPoint) {
  // raw is in ten-thousandths: 10050 is exactly 1.0050, and its half rounds up to 1.01; -49 is
  // -0.0049 and prints as "0.00", with no minus sign.
  struct Case {
    int64_t raw;
    const char* text;
  } cases[] = {
      {150, "0.02"},           {-150, "-0.02"},      {10050, "1.01"},     {149, "0.01"},
      {-49, "0.00"},           {0, "0.00"},          {1500000, "150.00"}, {12345678000, "1234567.80"},
      {INT64_MIN, "-922337203685477.58"},            {INT64_MAX, "922337203685477.58"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatCurr2(zentor::Currency::fromRaw(c.raw), "."), c.text) << c.raw;
  EXPECT_EQ(FormatCurr2(zentor::Currency::fromRaw(-12345), ","), "-1,23");
}

// Typed numbers follow the user's locale; what is no finite number is refused with the
// conversion error's text.
TEST_F(AmountTextTest, TypedNumbersInTheUsersLocale) {
  EXPECT_DOUBLE_EQ(StrToFloat(" 12,5 "), 12.5);
  EXPECT_DOUBLE_EQ(StrToFloat("-0,001"), -0.001);
  // Five decimals are given, so the fifth (6) rounds the raw value from 12345 up to 12346.
  EXPECT_EQ(StrToCurr("1,23456").raw, 12346);
  for (const char* bad : {"", "abc", "12.5.1", "inf", "nan", "1e400"}) {
    try {
      StrToFloat(bad);
      ADD_FAILURE() << bad;
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.what(), InvalidFloatText(bad)) << bad;
    }
  }
  // This is above INT64_MAX / 10000 (922337203685477.58...), so it cannot be held and is refused.
  EXPECT_THROW(StrToCurr("922337203685478"), EConvertError);
  EXPECT_EQ(CurrToStr(zentor::Currency::fromRaw(-12345)), "-1,2345");
}

}  // namespace
