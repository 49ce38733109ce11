// The sums of a receipt as the paper shows them and as the FN keeps them: a position's sum
// from its price and quantity, the payments against the total, and the positions against
// the total after stornos, discounts and charges.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <numeric>

#include "Emulator.h"
#include "FnSale.h"
#include "StoreTesting.h"
#include "Zentor.h"
#include "behaviours/FiscalStorage.h"
#include "behaviours/Printing.h"
#include "behaviours/Receipts.h"
#include "behaviours/Registers.h"
#include "behaviours/Status.h"
#include "behaviours/Tags.h"

using namespace zentor;
using ::testing::Contains;
using ::testing::ElementsAreArray;

namespace {

// A sum in kopecks as its text, the way the paper and the FN's tags show it.
std::string sumText(int64_t kopecks) { return amountText(Currency::fromRaw(kopecks * 100)); }
int64_t kopecksOf(const TagRecord& t) {
  std::string digits = tagText(t);
  std::erase(digits, '.');
  return std::stoll(digits);
}

const FnDocumentInfo& lastDocument() {
  return World::instance().device().state<FiscalStorage>().documents.rbegin()->second;
}
// The sums of the last FN document's positions (1043 of each 1059), in kopecks.
std::vector<int64_t> positionSums() {
  std::vector<int64_t> sums;
  for (const TagRecord& t : lastDocument().tags)
    if (t.number == 1059)
      for (const TagRecord& item : t.items)
        if (item.number == 1043) sums.push_back(kopecksOf(item));
  return sums;
}

class ReceiptSumsTest : public ::testing::Test {
 protected:
  void SetUp() override { World::instance().reset(); }
  Device& device() { return World::instance().device(); }

  void item(const std::string& name, int64_t priceRaw, double quantity) {
    setFnPosition(d, name, Currency::fromRaw(priceRaw));
    d.setQuantity(quantity);
    d.setDepartment(1);
  }
  void sell(const std::string& name, int64_t units, double quantity = 1) {
    item(name, units * 10000, quantity);
    ASSERT_EQ(d.Sale(), kOk);
  }
  // The older close, paid `cash` in cash and `card` by card.
  int closeOlder(Currency cash, Currency card) {
    d.setSumm1(cash);
    d.setSumm2(card);
    d.setStringForPrinting("");
    return d.CloseCheck();
  }
  // The older close, paid in full in cash.
  int closeOlder() {
    EXPECT_EQ(d.CheckSubTotal(), kOk);
    return closeOlder(d.Summ1(), Currency{});
  }

  // A tag of the last document, in kopecks (0 when it holds none).
  int64_t tagSum(int number) {
    for (const TagRecord& t : lastDocument().tags)
      if (t.number == number) return kopecksOf(t);
    return 0;
  }
  std::string printedTotal() {
    for (auto it = device().paper.rbegin(); it != device().paper.rend(); ++it)
      if (it->rfind("ИТОГ =", 0) == 0) return it->substr(std::string("ИТОГ =").size());
    return "";
  }

  TZentor d;
};

// A position's sum is its exact price times its quantity, rounded once to the kopeck, half
// away from zero, on either command set: printed, kept as the position's sum and the total.
TEST_F(ReceiptSumsTest, APositionsSumIsTheExactProductRoundedOnce) {
  const struct {
    int64_t priceRaw;
    double quantity;
    const char* line;
    int64_t kopecks;
  } cases[] = {
      {1500, 2.3, "2.300 X 0.15", 35},
      {500, 0.5, "0.500 X 0.05", 3},
      {10000, 1.005, "1.005 X 1.00", 101},
      {1500, 1024.1, "1024.100 X 0.15", 15362},
      {9999999900, 999999.999, "999999.999 X 999999.99", 99999998900000},
  };
  const struct {
    const char* name;
    std::function<int(TZentor&)> add;
    std::function<int(TZentor&, Currency)> close;
  } ways[] = {
      {"Sale", [](TZentor& d) { return d.Sale(); },
       [this](TZentor&, Currency total) { return closeOlder(total, Currency{}); }},
      {"ReturnSale (by card)", [](TZentor& d) { return d.ReturnSale(); },
       [this](TZentor&, Currency total) { return closeOlder(Currency{}, total); }},
      {"FNOperation", [](TZentor& d) { return d.FNOperation(); },
       [](TZentor& d, Currency total) { return fnCloseCash(d, total, Currency{}); }},
  };
  for (const auto& way : ways) {
    for (const auto& k : cases) {
      SCOPED_TRACE(std::string(way.name) + " " + k.line);
      World::instance().reset();
      item("Чай", k.priceRaw, k.quantity);
      ASSERT_EQ(way.add(d), kOk);
      const std::string sum = sumText(k.kopecks);
      EXPECT_THAT(device().paper, Contains(k.line));
      EXPECT_THAT(device().paper, Contains("=" + sum));
      ASSERT_EQ(way.close(d, Currency::fromRaw(k.kopecks * 100)), kOk);
      EXPECT_EQ(printedTotal(), sum);
      EXPECT_THAT(positionSums(), ElementsAreArray({k.kopecks}));
      EXPECT_EQ(tagSum(1020), k.kopecks);
    }
  }
}

// A sum the FN could not keep is refused, never wrapped: nothing is printed or opened.
TEST_F(ReceiptSumsTest, ASumBeyondWhatTheFNKeepsIsRefused) {
  for (const bool fnSet : {false, true}) {
    SCOPED_TRACE(fnSet ? "FNOperation" : "Sale");
    World::instance().reset();
    item("Чай", 99999999999900, 999999.999);  // 9 999 999 999.99 x 999 999.999
    EXPECT_EQ(fnSet ? d.FNOperation() : d.Sale(), kBadParam);
    EXPECT_TRUE(device().paper.empty());
    EXPECT_FALSE(device().state<ReceiptState>().open);
  }
}

// The FN's payment sums add up to the total: the cash part is the cash handed over less
// the change, at either close and in a correction; the paper still shows what was handed over.
TEST_F(ReceiptSumsTest, ThePaymentSumsAddUpToTheTotal) {
  const int64_t total = 21240;
  const struct {
    const char* name;
    int64_t cash, card;
  } payments[] = {{"change", 30000, 0}, {"exact, cash and card", 10000, 11240}};
  const struct {
    const char* name;
    std::function<int(Currency, Currency)> pay;
    bool countsCash;  // the one-step correction leaves the till alone
  } closes[] = {
      {"CloseCheck",
       [&](Currency cash, Currency card) {
         item("Товар", total * 100, 1);
         EXPECT_EQ(d.Sale(), kOk);
         return closeOlder(cash, card);
       },
       true},
      {"FNCloseCheckEx",
       [&](Currency cash, Currency card) {
         EXPECT_EQ(fnPosition(d, "Товар", Currency::fromRaw(total * 100)), kOk);
         return fnCloseCash(d, cash, card);
       },
       true},
      {"FNBuildCorrectionReceipt2",
       [&](Currency cash, Currency card) {
         d.setCalculationSign(1);
         d.setCorrectionType(0);
         d.setTaxType(1);
         d.setSumm1(Currency::fromRaw(total * 100));
         d.setSumm2(cash);
         d.setSumm3(card);
         return d.FNBuildCorrectionReceipt2();
       },
       false},
  };
  for (const auto& close : closes) {
    for (const auto& p : payments) {
      SCOPED_TRACE(std::string(close.name) + ", " + p.name);
      World::instance().reset();
      ASSERT_EQ(d.OpenSession(), kOk);
      ASSERT_EQ(close.pay(Currency::fromRaw(p.cash * 100), Currency::fromRaw(p.card * 100)), kOk);
      EXPECT_EQ(tagSum(1020), total);
      EXPECT_EQ(tagSum(1031), total - p.card);
      EXPECT_EQ(tagSum(1031) + tagSum(1081) + tagSum(1215) + tagSum(1216) + tagSum(1217), tagSum(1020));
      EXPECT_THAT(device().paper, Contains("НАЛИЧНЫМИ =" + sumText(p.cash)));
      if (close.countsCash) {
        EXPECT_EQ(cashInDrawer(device()), Currency::fromRaw((total - p.card) * 100));
      }
    }
    // The other payments alone above the total leave no cash for the change: refused.
    SCOPED_TRACE(std::string(close.name) + ", card above the total");
    World::instance().reset();
    ASSERT_EQ(d.OpenSession(), kOk);
    EXPECT_EQ(close.pay(Currency{}, Currency::fromRaw((total + 100) * 100)), kBadParam);
  }
}

// After stornos, discounts and charges the FN's positions add up to the total the paper shows.
TEST_F(ReceiptSumsTest, ThePositionsAddUpToTheTotal) {
  auto threePositions = [&] {
    sell("Хлеб", 120);
    sell("Сыр", 89);
    sell("Чай", 45);
  };
  auto summ1 = [&](int64_t kopecks) { d.setSumm1(Currency::fromRaw(kopecks * 100)); };
  const struct {
    const char* name;
    std::function<void()> receipt;
    std::vector<int64_t> positions;
  } cases[] = {
      {"storno of a whole position",
       [&] {
         threePositions();
         item("Чай", 450000, 1);
         ASSERT_EQ(d.Storno(), kOk);
       },
       {12000, 8900}},
      {"storno of part of a position",
       [&] {
         sell("Хлеб", 10, 3);
         item("Хлеб", 100000, 1);
         ASSERT_EQ(d.Storno(), kOk);
       },
       {2000}},
      {"two stornos take what is left, rounding and all",
       [&] {
         sell("Хлеб", 10);
         item("Чай", 1500, 2.3);  // 0.35
         ASSERT_EQ(d.Sale(), kOk);
         item("Чай", 1500, 1.15);  // 0.17
         ASSERT_EQ(d.Storno(), kOk);
         ASSERT_EQ(d.Storno(), kOk);  // the 0.18 left
       },
       {1000}},
      {"storno matching nothing",
       [&] {
         threePositions();
         item("Чай", 460000, 1);  // another price
         EXPECT_EQ(d.Storno(), kBadParam);
         item("Чай", 450000, 2);  // more than the position holds
         EXPECT_EQ(d.Storno(), kBadParam);
         item("Чай", 450000, 1);
         d.setDepartment(2);
         EXPECT_EQ(d.Storno(), kBadParam);
       },
       {12000, 8900, 4500}},
      {"discount of 10.00 over three positions",
       [&] {
         threePositions();
         summ1(1000);
         ASSERT_EQ(d.Discount(), kOk);
       },
       {11528, 8550, 4322}},
      {"a discount and its storno cancel",
       [&] {
         threePositions();
         summ1(1000);
         ASSERT_EQ(d.Discount(), kOk);
         ASSERT_EQ(d.StornoDiscount(), kOk);
       },
       {12000, 8900, 4500}},
      {"charge, then a storno",
       [&] {
         sell("Хлеб", 100);
         sell("Сыр", 50);
         summ1(500);
         ASSERT_EQ(d.Charge(), kOk);
         sell("Чай", 45);
         item("Чай", 450000, 1);
         ASSERT_EQ(d.Storno(), kOk);
       },
       {10333, 5167}},
      {"DiscountOnCheck 5%",
       [&] {
         threePositions();
         d.setDiscountOnCheck(5);
       },
       {11400, 8455, 4275}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    World::instance().reset();
    d.setDiscountOnCheck(0);
    k.receipt();
    ASSERT_EQ(closeOlder(), kOk);
    const std::vector<int64_t> sums = positionSums();
    EXPECT_THAT(sums, ElementsAreArray(k.positions));
    EXPECT_EQ(printedTotal(), sumText(tagSum(1020)));
    EXPECT_EQ(std::accumulate(sums.begin(), sums.end(), int64_t{0}), tagSum(1020));
  }
}

// A discount or charge with no position to carry it is refused, and so is a storno that
// would leave one without.
TEST_F(ReceiptSumsTest, AReceiptWideChangeNeedsAPosition) {
  d.setCheckType(0);
  ASSERT_EQ(d.OpenCheck(), kOk);
  d.setSumm1(Currency::fromUnits(5));
  EXPECT_EQ(d.Charge(), kBadParam);
  sell("Хлеб", 10);
  ASSERT_EQ(d.Charge(), kOk);
  item("Хлеб", 100000, 1);
  EXPECT_EQ(d.Storno(), kBadParam);
  ASSERT_EQ(closeOlder(), kOk);
  EXPECT_THAT(positionSums(), ElementsAreArray({1500}));
}

using ReceiptSumsStoreTest = storetest::StoreFixture;

// A receipt open at a restart comes back with its stornos and discounts, applied at the close.
TEST_F(ReceiptSumsStoreTest, AStornoAndADiscountOutliveARestart) {
  ASSERT_EQ(restart(), World::StoreState::Open);
  auto sell = [](TZentor& d, const char* name, int64_t units) {
    setFnPosition(d, name, Currency::fromUnits(units));
    d.setDepartment(1);
    return d.Sale();
  };
  {
    TZentor d;
    ASSERT_EQ(sell(d, "Хлеб", 120), kOk);
    ASSERT_EQ(sell(d, "Сыр", 89), kOk);
    ASSERT_EQ(sell(d, "Чай", 45), kOk);
    d.setSumm1(Currency::fromUnits(10));
    ASSERT_EQ(d.Discount(), kOk);
  }
  ASSERT_EQ(restart(), World::StoreState::Open);
  {
    TZentor d;
    setFnPosition(d, "Сыр", Currency::fromUnits(89));
    d.setDepartment(1);
    ASSERT_EQ(d.Storno(), kOk);
  }
  ASSERT_EQ(restart(), World::StoreState::Open);
  TZentor d;
  d.setSumm1(Currency::fromUnits(155));
  d.setStringForPrinting("");
  ASSERT_EQ(d.CloseCheck(), kOk);
  EXPECT_EQ(d.Change(), Currency{});
  EXPECT_THAT(positionSums(), ::testing::ElementsAre(11273, 4227));  // 10.00 off 120.00 and 45.00
}

}  // namespace
