/*
 * Tests registration and re-registration on an emulated FN, reading registration data back by
 * number and as TLV, the key-update exchange, and the FN's clock rules. FiscalStorageTest starts
 * each test on a newly fitted FN that has no registration. FnClockTest instead fixes the world's
 * clock and sets the register's clock, so a test moves time only by setting that clock again or by
 * changing nowMs. The helpers read the document number and mode with EXPECT, so a failed read
 * marks the test but still returns a value.
 */
#include <gtest/gtest.h>

#include "Emulator.h"
#include "FnSale.h"
#include "Zentor.h"
#include "behaviours/FiscalStorage.h"
#include "behaviours/Receipts.h"
#include "behaviours/Status.h"
#include "behaviours/Tables.h"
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

  // Fills every field a registration report needs and returns the driver's code, so a test can
  // check a refusal as well as a success.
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
  // Only the INN's length differs from the next call, so kBadParam here comes from the 9 digits
  // alone.
  EXPECT_EQ(registerWith("770123456"), kBadParam);  // an INN of 9 digits
  ASSERT_EQ(registerWith("7701234567"), kOk);
  EXPECT_EQ(registerWith("7701234567"), kFNWrongState);  // registered once only
  d.setINN("7709999999");
  d.setRegistrationReasonCode(3);
  ASSERT_EQ(d.FNBuildReregistrationReport(), kOk);
  ASSERT_EQ(d.FNGetExpirationTime(), kOk);
  EXPECT_EQ(d.FreeRegistration(), 29);
  EXPECT_EQ(d.RegistrationNumber(), 1);

  // Registration 1 still reads back with its first INN and reason 0, while
  // FNGetFiscalizationResult returns the latest, the re-registration with the new INN and reason
  // 3.
  d.setRegistrationNumber(1);
  ASSERT_EQ(d.FNGetFiscalizationResultByNumber(), kOk);
  EXPECT_EQ(d.INN(), "7701234567");
  EXPECT_EQ(d.RegistrationReasonCode(), 0);
  d.setRegistrationNumber(3);
  // Only two registrations exist, so asking for number 3 is refused.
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
  // The header is the tag in two little-endian bytes (0x040D is 1037), then the length 0x0010 =
  // 16, the length of the 16-digit registration number that follows.
  EXPECT_EQ(d.TLVData(), std::string("\x0D\x04\x10\x00", 4) + "0000000001043105");
  d.setTagNumber(1040);
  ASSERT_EQ(d.FNRequestRegistrationTLV(), kOk);
  // Tag 1040 (0x0410) with length 4 and value 1 as a 4-byte little-endian number: the
  // registration's document number.
  EXPECT_EQ(d.TLVData(), std::string("\x10\x04\x04\x00\x01\x00\x00\x00", 8));
  d.setTagNumber(1101);  // no reason in the registration itself
  // A tag that the registration does not hold, known or not, ends with kEndOfData and is not an
  // error.
  EXPECT_EQ(d.FNRequestRegistrationTLV(), kEndOfData);
  d.setTagNumber(9999);
  EXPECT_EQ(d.FNRequestRegistrationTLV(), kEndOfData);
}

TEST_F(FiscalStorageTest, KeyUpdateWantsThePassword) {
  // With binary conversion on, TransferBytes is read and written as space-separated hex bytes.
  d.setBinaryConversion(1);
  d.setTransferBytes("FE E1 00 00 00 00");
  // The same command with other password bytes is refused and the FN's key-update counter does not
  // move.
  EXPECT_EQ(d.ExchangeBytes(), kBadParam);
  d.setTransferBytes("FE E1 5A 17 C3 08");
  ASSERT_EQ(d.ExchangeBytes(), kOk);
  EXPECT_EQ(d.TransferBytes(), "FE E1 00 02");
  // The counter shows that exactly one update took place, from the accepted frame.
  EXPECT_EQ(World::instance().device().state<FiscalStorage>().keyUpdates, 1);
}

// A fresh register, made on a clock the test sets first: the world's clock runs it.
class FnClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::instance().reset();
    World::instance().nowMs = [this] { return nowMs; };
    // The register's clock starts at 2026-11-20 10:00, and the factory registration takes that
    // day.
    setRegisterClock(device(), encodeDateTime(2026, 11, 20, 10));
  }
  void TearDown() override { World::instance().reset(); }
  Device& device() { return World::instance().device(); }
  int documentNumber() {
    EXPECT_EQ(d.FNGetStatus(), kOk);
    return d.DocumentNumber();
  }
  int ecrMode() {
    EXPECT_EQ(d.GetECRStatus(), kOk);
    return d.ECRMode();
  }
  // Every position in these tests costs 10 units.
  void position(const std::string& name) { setFnPosition(d, name, Currency::fromUnits(10)); }
  int64_t nowMs = 5000000;
  TZentor d;
};

TEST_F(FnClockTest, AFreshRegisterIsRegisteredByItsClockWithItsOwnIdentity) {
  d.setRegistrationNumber(1);
  ASSERT_EQ(d.FNGetFiscalizationResultByNumber(), kOk);
  EXPECT_EQ(d.Date(), encodeDateTime(2026, 11, 20));
  EXPECT_EQ(d.INN(), kFactoryInn);
  EXPECT_EQ(d.KKTRegistrationNumber(), kFactoryRnm);
  // The status, the FS table and the registration tell the same identity.
  ASSERT_EQ(d.GetECRStatus(), kOk);
  EXPECT_EQ(d.INN(), kFactoryInn);
  EXPECT_EQ(d.SerialNumber(), kFactorySerial);
  // Row 1 of the FS table holds the serial, INN and registration number in columns 1 to 3.
  Table& fs = *deviceTables(device()).find(kFSTable);
  EXPECT_EQ(fs.strAt(1, 1), kFactorySerial);
  EXPECT_EQ(fs.strAt(1, 2), kFactoryInn);
  EXPECT_EQ(fs.strAt(1, 3), kFactoryRnm);
  // A shift can be opened on the same day as the registration.
  ASSERT_EQ(d.OpenSession(), kOk);  // the same day, after its registration
}

TEST_F(FnClockTest, TheFNRefusesADocumentDatedBeforeItsLast) {
  ASSERT_EQ(d.OpenSession(), kOk);
  const int last = documentNumber();
  const size_t printed = device().paper.size();
  // Setting the clock back to 23:59 on the day before puts it before the shift's opening document.
  setRegisterClock(device(), encodeDateTime(2026, 11, 19, 23, 59));
  position("Булка");
  // Each call that would make an FN document is refused with the wrong-date code before it changes
  // anything.
  EXPECT_EQ(d.FNOperation(), kFNWrongDate);
  EXPECT_EQ(d.ResultCodeDescription(), "Неверные дата и/или время");
  d.setStringForPrinting("Булка");
  EXPECT_EQ(d.Sale(), kFNWrongDate);
  EXPECT_EQ(d.PrintReportWithCleaning(), kFNWrongDate);
  EXPECT_EQ(d.FNBuildCalculationStateReport(), kFNWrongDate);
  // Nothing was made or printed, and the shift is as it was.
  EXPECT_EQ(documentNumber(), last);
  EXPECT_EQ(device().paper.size(), printed);
  // Mode 2 is the mode of the shift that was opened earlier.
  EXPECT_EQ(ecrMode(), 2);

  // The clock set right again: the same second as the last document is taken.
  setRegisterClock(device(), encodeDateTime(2026, 11, 20, 10));
  position("Булка");
  // nowMs never moves in this fixture, so 10:00 is the exact second of the opening document, and a
  // document at the same second is allowed.
  ASSERT_EQ(d.FNOperation(), kOk);
  // A receipt under way when the clock goes back is not closed.
  setRegisterClock(device(), encodeDateTime(2026, 11, 20, 9));
  d.setSumm1(Currency::fromUnits(10));
  d.setTaxType(1);
  EXPECT_EQ(d.FNCloseCheckEx(), kFNWrongDate);
  // The close is refused and the mode stays 8, so the receipt is still open and can be closed once
  // the clock is past the last document.
  EXPECT_EQ(ecrMode(), 8);
  setRegisterClock(device(), encodeDateTime(2026, 11, 20, 10, 5));
  EXPECT_EQ(d.FNCloseCheckEx(), kOk);
  EXPECT_EQ(documentNumber(), last + 1);
}

TEST_F(FnClockTest, AShiftOfMoreThan24HoursTakesNoReceiptUntilItsZReport) {
  ASSERT_EQ(d.OpenSession(), kOk);
  // 24 × 3600 × 1000 = 86,400,000 ms; a shift of exactly that length still counts as within its
  // time.
  nowMs += 24 * 3600 * 1000;  // 24 hours to the second: not more
  EXPECT_EQ(ecrMode(), 2);
  nowMs += 1000;
  // One second more and the mode becomes 3, both in the full status and in the short one.
  EXPECT_EQ(ecrMode(), 3);
  EXPECT_EQ(d.ECRModeDescription(), "Открытая смена, 24 часа кончились");
  ASSERT_EQ(d.GetShortECRStatus(), kOk);
  EXPECT_EQ(d.ECRMode(), 3);

  position("Булка");
  EXPECT_EQ(d.FNOperation(), kShiftOver24Hours);
  EXPECT_EQ(d.ResultCodeDescription(), "Продолжительность смены более 24 часов");
  EXPECT_EQ(d.Sale(), kShiftOver24Hours);
  d.setCheckType(0);
  EXPECT_EQ(d.OpenCheck(), kShiftOver24Hours);
  d.setSumm1(Currency::fromUnits(5));
  EXPECT_EQ(d.CashIncome(), kShiftOver24Hours);
  // CashOutcome on an empty till returns the 24-hour error, so the shift's age is checked before
  // the cash.
  EXPECT_EQ(d.CashOutcome(), kShiftOver24Hours);  // the shift first, not the empty till
  EXPECT_EQ(d.OpenSession(), kWrongMode);
  EXPECT_EQ(ecrMode(), 3);

  // The Z report closes it; the next receipt opens a new shift.
  ASSERT_EQ(d.PrintReportWithCleaning(), kOk);
  EXPECT_EQ(ecrMode(), 4);
  position("Булка");
  ASSERT_EQ(d.FNOperation(), kOk);
  // The first position after the Z report opens shift 2 by itself and leaves a receipt open (mode
  // 8).
  EXPECT_EQ(ecrMode(), 8);
  ASSERT_EQ(d.FNGetCurrentSessionParams(), kOk);
  EXPECT_EQ(d.SessionNumber(), 2);
}
