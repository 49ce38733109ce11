/*
 * Tests the value helpers of the test-receipt page: plain mappings from choices to register codes,
 * TReceiptValues drawing each value from TTestReceiptParams and a seeded TRandom, and
 * RepeatWhileBusy's retry loop. Each value is either fixed, cycled by the receipt number, or
 * random, as the params' apply types choose. The tests change the params after the values object
 * is built and expect the change to show, so TReceiptValues must see the params as they are at
 * each call. The busy test swaps World's sleep for a recorder and resets World before and after.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "Emulator.h"
#include "untDriver.h"
#include "untTestReceipt.h"

using zentor::Currency;

namespace {

// The cycle cases fit ((n - 1) % m) + 1, e.g. 6 over 4 gives 2. A cycle length of zero throws. Tax
// systems are bits: system n gives 1 << (n - 1), so 6 gives 32.
TEST(TestReceiptValues, CycleTypeCodesAndTaxSystems) {
  const std::vector<std::tuple<int, int, int>> cycles = {{1, 4, 1}, {4, 4, 4}, {5, 4, 1}, {6, 4, 2}, {7, 1, 1}};
  for (const auto& [n, m, v] : cycles) EXPECT_EQ(GetCycleValue(n, m), v) << n << " " << m;
  EXPECT_THROW(GetCycleValue(1, 0), std::runtime_error);
  const std::vector<std::pair<int, int>> types = {{1, 0}, {2, 2}, {3, 1}, {4, 3}, {0, 0}, {5, 0}};
  for (const auto& [t, old] : types) EXPECT_EQ(CheckTypeToOldType(t), old) << t;
  EXPECT_EQ(SetSNO(1), 1);
  EXPECT_EQ(SetSNO(6), 32);
  EXPECT_EQ(SetSNO(8), 128);
}

// p and random are declared before v so they exist when v is built from them; reordering the
// members would hand v unbuilt objects.
class ValuesTest : public ::testing::Test {
 protected:
  TTestReceiptParams p;
  TRandom random{7};
  TReceiptValues v{p, random};
};

// With selection 4 the receipt types run 1..4 and wrap; with payment 3 they run 1..3.
TEST_F(ValuesTest, CycledValuesDependOnTheReceiptNumber) {
  p.ReceiptTypeApplyType = atCycle;
  p.ReceiptType = 4;
  p.PaymentApplyType = atCycle;
  p.PaymentType = 3;
  std::vector<int> types, payments;
  for (int r = 1; r <= 6; ++r) {
    types.push_back(v.ReceiptType(r));
    payments.push_back(v.PaymentNumber(r, 10));
  }
  EXPECT_EQ(types, (std::vector<int>{1, 2, 3, 4, 1, 2}));
  EXPECT_EQ(payments, (std::vector<int>{1, 2, 3, 1, 2, 3}));
  // Fixed payment: the list's current selection, not the one read at the start.
  p.PaymentApplyType = atFixed;
  // A fixed payment is the selected index plus one: 10 gives 11.
  EXPECT_EQ(v.PaymentNumber(1, 10), 11);
  p.SNOApplyType = atCycle;
  // Receipt 3 gives tax bit 4, and receipt 7 has wrapped back to bit 1.
  EXPECT_EQ(v.TaxType(3, 5), 4);
  EXPECT_EQ(v.TaxType(7, 5), 1);
}

// Index 27 holds code 30, so codes 28 and 29 are not in the list; receipt 28 gets the selected
// code 30 and receipt 29 starts again at 1.
TEST_F(ValuesTest, CycledSubjectsRunFromTheFirstToTheSelectedOne) {
  p.ItemSignApplyType = atCycle;
  const int selected = 27;  // "30. АТНМ"
  ASSERT_EQ(ItemSigns()[selected].Code, 30);
  std::vector<int> codes;
  for (int r = 1; r <= 29; ++r) codes.push_back(v.ItemSign(r, selected));
  std::vector<int> expected;
  for (int c = 1; c <= 27; ++c) expected.push_back(c);
  expected.push_back(30);
  expected.push_back(1);
  EXPECT_EQ(codes, expected);
  EXPECT_EQ(ItemSigns().size(), 31u);
}

// Over 2000 draws every value stays in its range; a random receipt type never comes out as 4, and
// a random subject never as 28 or 29.
TEST_F(ValuesTest, RandomValuesStayInTheirRanges) {
  p.RandomPrice = p.RandomQuantity = p.RandomReceiptCount = p.RandomOperationCount = true;
  p.ReceiptTypeApplyType = p.DepartmentApplyType = p.TaxApplyType = p.ItemTypeApplyType = p.ItemSignApplyType =
      p.PaymentApplyType = p.SNOApplyType = atRandom;
  bool sawReturnOfExpense = false;
  for (int i = 0; i < 2000; ++i) {
    const Currency price = v.Price();
    EXPECT_GE(price.raw, 10000);
    EXPECT_LE(price.raw, 10010000);
    const double q = v.Quantity();
    EXPECT_TRUE(q >= 1 && q < 11);
    const int rc = v.ReceiptCount(), oc = v.OperationCount(), t = v.ReceiptType(1), dep = v.Department(1),
              tax = v.Tax(1), it = v.ItemType(1), pay = v.PaymentNumber(1, 0), sno = v.TaxType(1, 0);
    EXPECT_TRUE(rc >= 1 && rc <= 100);
    EXPECT_TRUE(oc >= 1 && oc <= 20);
    EXPECT_TRUE(t >= 1 && t <= 3);
    sawReturnOfExpense |= t == 4;
    EXPECT_TRUE(dep >= 0 && dep <= 15);
    EXPECT_TRUE(tax >= 1 && tax <= 6);
    EXPECT_TRUE(it >= 1 && it <= 7);
    EXPECT_TRUE(pay >= 1 && pay <= 16);
    EXPECT_TRUE(sno >= 1 && sno <= 32 && (sno & (sno - 1)) == 0) << sno;
    const int sign = v.ItemSign(1, 0);
    EXPECT_TRUE(sign >= 1 && sign <= 33 && sign != 28 && sign != 29);
    const long long barcode = std::stoll(v.BarCode());
    EXPECT_TRUE(barcode >= 0 && barcode < 1234567890);
  }
  EXPECT_FALSE(sawReturnOfExpense);
}

TEST_F(ValuesTest, SameSeedSameValues) {
  p.RandomPrice = true;
  TRandom other{7};
  TReceiptValues w{p, other};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(v.Price(), w.Price());
}

// The name with its number is cut to 128 characters: "12 " leaves room for 125 of the 127.
TEST_F(ValuesTest, PositionNameWithNumberCutTo128Characters) {
  EXPECT_EQ(v.PositionName(3), "3 Товар");
  p.PositionAddNumber = false;
  EXPECT_EQ(v.PositionName(3), "Товар");
  p.PositionAddNumber = true;
  p.PositionName = std::string(127, 'x');
  EXPECT_EQ(v.PositionName(12), "12 " + std::string(125, 'x'));
  p.PositionName.clear();
  for (int i = 0; i < 128; ++i) p.PositionName += "ж";
  // Each "ж" is two bytes in UTF-8, so 126 characters are 252 bytes.
  EXPECT_EQ(v.PositionName(1), "1 " + p.PositionName.substr(0, 126 * 2));  // characters, not bytes
}

// Answers 80, 80, 0 against busy code 80: three calls, a pause and a hook call before each retry,
// then the final 0.
TEST(RepeatWhileBusy, RepeatsWithAPauseAndGivesUp) {
  auto& w = zentor::World::instance();
  w.reset();
  std::vector<int> pauses;
  w.sleepMs = [&](int ms) { pauses.push_back(ms); };
  std::vector<int> answers = {80, 80, 0};
  size_t n = 0;
  int hooks = 0;
  EXPECT_EQ(RepeatWhileBusy(80, [&] { return answers[n++]; }, [&] { ++hooks; }), 0);
  EXPECT_EQ(n, 3u);
  EXPECT_EQ(pauses, (std::vector<int>{kBusyPauseMs, kBusyPauseMs}));
  EXPECT_EQ(hooks, 2);
  // Another code ends at once; a register that stays busy is given up.
  EXPECT_EQ(RepeatWhileBusy(50, [] { return 80; }), 80);
  int calls = 0;
  // A register that answers busy every time is called kBusyAttempts times and its last code
  // returned.
  EXPECT_EQ(RepeatWhileBusy(80, [&] { ++calls; return 80; }), 80);
  EXPECT_EQ(calls, kBusyAttempts);
  w.reset();
}

}  // namespace
