// The sums of a receipt as the paper shows them and as the FN keeps them: a position's sum
// from its price and quantity, and the payments against the total.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "Emulator.h"
#include "FnSale.h"
#include "Zentor.h"
#include "behaviours/FiscalStorage.h"
#include "behaviours/Receipts.h"
#include "behaviours/Registers.h"
#include "behaviours/Status.h"
#include "behaviours/Tags.h"

using namespace zentor;
using ::testing::Contains;
using ::testing::ElementsAreArray;

namespace {

// A sum as its text, the way the paper and the FN's tags show it.
std::string sumText(int64_t kopecks) {
  return std::to_string(kopecks / 100) + "." + (kopecks % 100 < 10 ? "0" : "") + std::to_string(kopecks % 100);
}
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
       [](TZentor& d, Currency total) {
         d.setSumm1(total);
         d.setSumm2(Currency{});
         d.setStringForPrinting("");
         return d.CloseCheck();
       }},
      {"ReturnSale (by card)", [](TZentor& d) { return d.ReturnSale(); },
       [](TZentor& d, Currency total) {
         d.setSumm1(Currency{});
         d.setSumm2(total);
         d.setStringForPrinting("");
         return d.CloseCheck();
       }},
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
         d.setSumm1(cash);
         d.setSumm2(card);
         d.setStringForPrinting("");
         return d.CloseCheck();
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

}  // namespace
