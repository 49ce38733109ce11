/*
 * Tests how the long and short status, model parameters, error texts and FN status come out of
 * TZentor. The emulated device's EcrStatus and FiscalStorage are set directly, then read back
 * through the driver's getters.
 */
#include <gtest/gtest.h>

#include "Emulator.h"
#include "Zentor.h"
#include "behaviours/ModelParams.h"
#include "behaviours/FiscalStorage.h"
#include "behaviours/Status.h"

using namespace zentor;

namespace {

class StatusTest : public ::testing::Test {
 protected:
  void SetUp() override { World::instance().reset(); }
  static EcrStatus& status() { return World::instance().device().state<EcrStatus>(); }
};

// The flag words set here come back as the raw word and also split into their booleans.
TEST_F(StatusTest, FlagWordsGiveTheirBooleans) {
  TZentor d;
  status().ecrFlags = (1 << kQuantityPointPosition) | (1 << kIsDrawerOpen) | (1 << kJournalRibbonIsPresent);
  status().fmFlags = (1 << kIsBatteryLow) | (1 << kFM2IsPresent);
  status().fmFlagsEx = 1 << kIsBlockedByWrongTaxPassword;
  ASSERT_EQ(d.GetECRStatus(), 0);
  // The three bits set above make up the whole word. Any flag not set must read false.
  EXPECT_EQ(d.ECRFlags(), 0x8801);
  EXPECT_TRUE(d.QuantityPointPosition());
  EXPECT_TRUE(d.IsDrawerOpen());
  EXPECT_TRUE(d.JournalRibbonIsPresent());
  EXPECT_FALSE(d.PointPosition());
  EXPECT_FALSE(d.ReceiptRibbonIsPresent());
  EXPECT_EQ(d.FMFlags(), 0x12);
  EXPECT_TRUE(d.IsBatteryLow());
  EXPECT_TRUE(d.FM2IsPresent());
  EXPECT_FALSE(d.FM1IsPresent());
  EXPECT_TRUE(d.IsBlockedByWrongTaxPassword());
  EXPECT_FALSE(d.IsASPDMode());
  // The short status answers the same device flags.
  status().ecrFlags = 1 << kPointPosition;
  ASSERT_EQ(d.GetShortECRStatus(), 0);
  EXPECT_TRUE(d.PointPosition());
  EXPECT_FALSE(d.IsDrawerOpen());
}

// Date() keeps the whole days and Time() the fraction, so 6:00 is a quarter of a day, 0.25.
TEST_F(StatusTest, ClockSplitsIntoDateAndTime) {
  TZentor d;
  status().dateTime = encodeDateTime(2026, 12, 14, 6, 0, 0);
  ASSERT_EQ(d.GetECRStatus(), 0);
  EXPECT_EQ(d.Date(), encodeDateTime(2026, 12, 14));
  EXPECT_DOUBLE_EQ(d.Time().value, 0.25);
  EXPECT_EQ(d.ECRModeDescription(), "Закрытая смена");
}

TEST_F(StatusTest, ModelParametersByPositionAndErrorTexts) {
  TZentor d;
  ASSERT_EQ(d.GetDeviceMetrics(), 0);
  const int count = d.ModelParamCount();
  EXPECT_EQ(count, static_cast<int>(modelParams(World::instance().device()).params.size()));
  // The last valid index is count - 1, and index == count is refused.
  d.setModelParamIndex(count - 1);
  ASSERT_EQ(d.ReadModelParam(), 0);
  EXPECT_EQ(d.ModelParamNumber(), 75);
  d.setModelParamIndex(count);
  EXPECT_EQ(d.ReadModelParam(), kBadParam);

  // Codes 0 to 255 have a description, with unknown codes described as such. 256 is out of range.
  d.setErrorCode(255);
  ASSERT_EQ(d.ReadErrorDescription(), 0);
  EXPECT_EQ(d.ErrorDescription(), "Неизвестная ошибка");
  d.setErrorCode(256);
  EXPECT_EQ(d.ReadErrorDescription(), kBadParam);
}

TEST_F(StatusTest, FNStatusAndSerialNumber) {
  TZentor d;
  World::instance().device().state<FiscalStorage>().status.sessionState = 1;
  ASSERT_EQ(d.FNGetStatus(), 0);
  EXPECT_EQ(d.FNLifeState(), 3);
  EXPECT_EQ(d.FNSessionState(), 1);
  // Before ReadSerialNumber, SerialNumber holds the FN's number from FNGetStatus. ReadSerialNumber
  // replaces it with the register's own.
  EXPECT_EQ(d.SerialNumber(), "9999078900001234");
  ASSERT_EQ(d.ReadSerialNumber(), 0);
  EXPECT_EQ(d.SerialNumber(), "0012345678901234");
  EXPECT_EQ(d.ShowTablesDlg(), 0);
  World::instance().device().linkDown = true;
  // ShowTablesDlg still succeeds with the link down, while any call that asks the register fails
  // with kNoLink.
  EXPECT_EQ(d.ShowTablesDlg(), 0);  // the driver's own dialog needs no link
  EXPECT_EQ(d.GetECRStatus(), kNoLink);
}

}  // namespace
