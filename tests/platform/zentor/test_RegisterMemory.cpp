// What the register holds across a restart and how much of its FN it keeps in memory:
// the cash in the drawer, the shift's opening time, documents read back from the store.
// Each store lives in a temporary folder of the test's own.
#include <gtest/gtest.h>

#include "Emulator.h"
#include "Store.h"
#include "StoreTesting.h"
#include "WorkedFn.h"
#include "Zentor.h"
#include "behaviours/FiscalStorage.h"
#include "behaviours/Receipts.h"
#include "behaviours/Registers.h"
#include "behaviours/Status.h"

using namespace zentor;
using namespace storetest;

namespace {

class RegisterMemoryTest : public StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    ASSERT_EQ(restart(), World::StoreState::Open);
  }
  void reopen() { ASSERT_EQ(restart(), World::StoreState::Open); }
};

TEST_F(RegisterMemoryTest, TheCashInTheDrawerIsPaidOutAfterARestart) {
  {
    TZentor d;
    d.setSumm1(Currency::fromUnits(50));
    ASSERT_EQ(d.CashIncome(), kOk);
  }
  reopen();
  TZentor d;
  EXPECT_EQ(drawer(d), Currency::fromUnits(50));
  d.setSumm1(Currency::fromUnits(10));
  ASSERT_EQ(d.CashOutcome(), kOk);
  d.setSumm1(Currency::fromRaw(400100));
  EXPECT_EQ(d.CashOutcome(), kNotEnoughCash);
  EXPECT_EQ(drawer(d), Currency::fromUnits(40));
}

TEST_F(RegisterMemoryTest, AShiftRunsOutItsHoursAcrossARestart) {
  int64_t nowMs = 1000000;
  World::instance().nowMs = [&] { return nowMs; };
  setRegisterClock(device(), encodeDateTime(2026, 12, 20, 9));
  {
    TZentor d;
    ASSERT_EQ(d.OpenSession(), kOk);
  }
  reopen();
  // The computer's clock is the register's after a restart: a day and more past the opening.
  const TDateTime opened = device().state<FiscalStorage>().sessionOpened;
  EXPECT_EQ(opened, encodeDateTime(2026, 12, 20, 9));
  World::instance().nowMs = [&] { return nowMs; };
  setRegisterClock(device(), TDateTime{opened.value + 1.5});
  TZentor d;
  ASSERT_EQ(d.GetECRStatus(), kOk);
  EXPECT_EQ(d.ECRMode(), 3);
  d.setStringForPrinting("Булка");
  d.setPrice(Currency::fromUnits(1));
  d.setQuantity(1);
  EXPECT_EQ(d.Sale(), kShiftOver24Hours);
}

// Documents read back from the store are not kept beyond a few: reading every one holds
// memory to the latest documents, and a document handed out stays whole after the FN has
// let it go.
TEST_F(RegisterMemoryTest, ReadingEveryDocumentKeepsMemoryBounded) {
  workFn(device(), 2500);
  reopen();
  const FiscalStorage& fn = device().state<FiscalStorage>();
  const size_t inMemory = fn.documents.size();
  ASSERT_LE(inMemory, fnDocumentsInMemory());

  const auto early = findFnDocument(device(), 5);
  ASSERT_NE(early, nullptr);
  const std::string earlyTlv = early->tlv;
  TZentor d;
  for (int number = 1; number <= 2500; ++number) {
    d.setDocumentNumber(number);
    ASSERT_EQ(d.FNFindDocument(), kOk) << number;
    ASSERT_EQ(d.DocumentNumber(), number);
  }
  EXPECT_EQ(fn.documents.size(), inMemory);
  EXPECT_LE(fn.readBack.size(), FiscalStorage::kReadBackDocuments);
  EXPECT_EQ(early->number, 5);
  EXPECT_EQ(early->tlv, earlyTlv);
  EXPECT_FALSE(early->tags.empty());
}

}  // namespace
