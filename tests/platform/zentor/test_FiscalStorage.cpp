#include <gtest/gtest.h>

#include "Emulator.h"
#include "Zentor.h"
#include "behaviours/FiscalStorage.h"
#include "behaviours/Wizard.h"

using namespace zentor;

class FiscalStorageTest : public ::testing::Test {
 protected:
  // A new FN, not yet registered.
  void SetUp() override {
    World::instance().reset();
    replaceFN(World::instance().device(), "9999078900005555");
  }
  TZentor d;

  int registerWith(const char* inn) {
    d.setINN(inn);
    d.setKKTRegistrationNumber("0000000001043105");
    d.setTaxType(1);
    d.setWorkMode(0);
    return d.FNBuildRegistrationReport();
  }
};

TEST_F(FiscalStorageTest, ReregistrationNeedsARegistrationAndUsesAReport) {
  d.setRegistrationReasonCode(1);
  EXPECT_EQ(d.FNBuildReregistrationReport(), kFNWrongState);
  EXPECT_EQ(d.FNGetFiscalizationResult(), kBadParam);
  EXPECT_EQ(registerWith("770123456"), kBadParam);  // an INN of 9 digits
  ASSERT_EQ(registerWith("7701234567"), kOk);
  EXPECT_EQ(registerWith("7701234567"), kFNWrongState);  // registered once only
  d.setINN("7709999999");
  d.setRegistrationReasonCode(3);
  ASSERT_EQ(d.FNBuildReregistrationReport(), kOk);
  ASSERT_EQ(d.FNGetExpirationTime(), kOk);
  EXPECT_EQ(d.FreeRegistration(), 29);
  EXPECT_EQ(d.RegistrationNumber(), 1);

  d.setRegistrationNumber(1);
  ASSERT_EQ(d.FNGetFiscalizationResultByNumber(), kOk);
  EXPECT_EQ(d.INN(), "7701234567");
  EXPECT_EQ(d.RegistrationReasonCode(), 0);
  d.setRegistrationNumber(3);
  EXPECT_EQ(d.FNGetFiscalizationResultByNumber(), kBadParam);
  ASSERT_EQ(d.FNGetFiscalizationResult(), kOk);
  EXPECT_EQ(d.INN(), "7709999999");
  EXPECT_EQ(d.RegistrationReasonCode(), 3);
}

TEST_F(FiscalStorageTest, RegistrationTagsEndWithCodeEight) {
  ASSERT_EQ(registerWith("7701234567"), kOk);
  d.setRegistrationNumber(1);
  d.setTagNumber(1037);
  ASSERT_EQ(d.FNRequestRegistrationTLV(), kOk);
  EXPECT_EQ(d.TLVData(), std::string("\x0D\x04\x10\x00", 4) + "0000000001043105");
  d.setTagNumber(1040);
  ASSERT_EQ(d.FNRequestRegistrationTLV(), kOk);
  EXPECT_EQ(d.TLVData(), std::string("\x10\x04\x04\x00\x01\x00\x00\x00", 8));
  d.setTagNumber(1101);  // no reason in the registration itself
  EXPECT_EQ(d.FNRequestRegistrationTLV(), kEndOfData);
  d.setTagNumber(9999);
  EXPECT_EQ(d.FNRequestRegistrationTLV(), kEndOfData);
}

TEST_F(FiscalStorageTest, KeyUpdateWantsThePassword) {
  d.setBinaryConversion(1);
  d.setTransferBytes("FE E1 00 00 00 00");
  EXPECT_EQ(d.ExchangeBytes(), kBadParam);
  d.setTransferBytes("FE E1 5A 17 C3 08");
  ASSERT_EQ(d.ExchangeBytes(), kOk);
  EXPECT_EQ(d.TransferBytes(), "FE E1 00 02");
  EXPECT_EQ(World::instance().device().state<FiscalStorage>().keyUpdates, 1);
}
