#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "Emulator.h"
#include "FnSale.h"
#include "Zentor.h"
#include "behaviours/Firmware.h"
#include "behaviours/Printing.h"
#include "behaviours/Receipts.h"
#include "behaviours/Registers.h"
#include "behaviours/Status.h"

using namespace zentor;
using ::testing::ElementsAre;

class ReceiptsTest : public ::testing::Test {
 protected:
  void SetUp() override { World::instance().reset(); }
  Device& device() { return World::instance().device(); }
  int ecrMode() {
    EXPECT_EQ(d.GetECRStatus(), kOk);
    return d.ECRMode();
  }
  void item(const char* name, int64_t priceRaw, double quantity) {
    d.setStringForPrinting(name);
    d.setPrice(Currency::fromRaw(priceRaw));
    d.setQuantity(quantity);
  }
  TZentor d;
};

TEST_F(ReceiptsTest, SaleSubtotalAndCloseWithChange) {
  ASSERT_EQ(d.OpenSession(), kOk);
  device().paper.clear();
  item("Булка", 1234500, 2);  // 123.45 x 2
  ASSERT_EQ(d.Sale(), kOk);
  EXPECT_EQ(ecrMode(), 8);
  item("Чай", 10000, 0.333);  // 1.00 x 0.333 = 0.333 -> 0.33
  ASSERT_EQ(d.Sale(), kOk);
  ASSERT_EQ(d.CheckSubTotal(), kOk);
  EXPECT_EQ(d.Summ1(), Currency::fromRaw(2472300));
  d.setSumm1(Currency::fromUnits(300));
  d.setStringForPrinting("");
  ASSERT_EQ(d.CloseCheck(), kOk);
  EXPECT_EQ(d.Change(), Currency::fromRaw(527700));
  EXPECT_EQ(ecrMode(), 2);
  EXPECT_THAT(device().paper, ElementsAre("ПРОДАЖА", "Булка", "2.000 X 123.45", "=246.90", "Чай", "0.333 X 1.00",
                                          "=0.33", "ИТОГ =247.23", "НАЛИЧНЫМИ =300.00", "СДАЧА =52.77",
                                          "ФД: 3", ::testing::StartsWith("ФП: "), std::string(kFullCutLine)));
  ASSERT_EQ(d.FNGetStatus(), kOk);
  EXPECT_EQ(d.DocumentNumber(), FnStatus{}.documentNumber + 2);  // the shift's opening, the receipt
}

// The short status counts the operations of the receipt open now, as the register does.
TEST_F(ReceiptsTest, TheShortStatusCountsTheOpenReceiptsOperations) {
  const auto operations = [&] {
    EXPECT_EQ(d.GetShortECRStatus(), kOk);
    return d.QuantityOfOperations();
  };
  ASSERT_EQ(d.OpenSession(), kOk);
  EXPECT_EQ(operations(), 0);
  item("Булка", 1000000, 1);
  ASSERT_EQ(d.Sale(), kOk);
  ASSERT_EQ(d.Sale(), kOk);
  EXPECT_EQ(operations(), 2);
  d.setSumm1(Currency::fromUnits(200));
  ASSERT_EQ(d.CloseCheck(), kOk);
  EXPECT_EQ(operations(), 0);
}

// Only what the FN stores takes an FN number: the shift's opening and closing, receipts,
// the settlement report. Cash moves, text documents and the X report take the register's.
TEST_F(ReceiptsTest, OnlyFnDocumentsTakeTheFNsNextNumber) {
  auto fnNumber = [&] {
    EXPECT_EQ(d.FNGetStatus(), kOk);
    return d.DocumentNumber();
  };
  auto registerNumber = [&] {
    EXPECT_EQ(d.GetECRStatus(), kOk);
    return d.OpenDocumentNumber();
  };
  const int first = fnNumber(), own = registerNumber();
  d.setSumm1(Currency::fromUnits(5));
  ASSERT_EQ(d.CashIncome(), kOk);  // opens the shift
  EXPECT_EQ(fnNumber(), first + 1);
  EXPECT_EQ(d.OpenDocumentNumber(), own + 2);
  item("x", 10000, 1);
  ASSERT_EQ(d.Sale(), kOk);
  d.setSumm1(Currency::fromUnits(1));
  ASSERT_EQ(d.CloseCheck(), kOk);
  EXPECT_EQ(fnNumber(), first + 2);
  ASSERT_EQ(d.OpenNonFiscalDocument(), kOk);
  ASSERT_EQ(d.CloseNonFiscalDocument(), kOk);
  d.setDocumentName("Док");
  ASSERT_EQ(d.PrintDocumentTitle(), kOk);
  ASSERT_EQ(d.PrintReportWithoutCleaning(), kOk);
  EXPECT_EQ(fnNumber(), first + 2);
  EXPECT_EQ(registerNumber(), own + 6);
  ASSERT_EQ(d.PrintReportWithCleaning(), kOk);
  EXPECT_EQ(fnNumber(), first + 3);
  EXPECT_EQ(d.PrintReportWithCleaning(), kWrongMode);  // no shift open
  EXPECT_EQ(d.PrintZReportInBuffer(), kWrongMode);
  ASSERT_EQ(d.FNBuildCalculationStateReport(), kOk);
  EXPECT_EQ(d.DocumentNumber(), first + 4);
  EXPECT_EQ(d.PrintZReportFromBuffer(), kEndOfData);
}

TEST_F(ReceiptsTest, ClosesRejectWhatTheRegisterCannotDo) {
  EXPECT_EQ(d.CloseCheck(), kWrongMode);
  EXPECT_EQ(d.CheckSubTotal(), kWrongMode);
  EXPECT_EQ(d.CancelCheck(), kWrongMode);
  EXPECT_EQ(d.RepeatDocument(), kWrongMode);
  item("x", 1000000, 1);
  ASSERT_EQ(d.Sale(), kOk);
  EXPECT_EQ(d.Buy(), kReceiptOpen);  // a sale receipt is open
  d.setCheckType(0);
  EXPECT_EQ(d.OpenCheck(), kReceiptOpen);
  d.setSumm1(Currency::fromUnits(99));
  EXPECT_EQ(d.CloseCheck(), kPaymentTooSmall);
  d.setDiscountOnCheck(100);
  EXPECT_EQ(d.CloseCheck(), kBadParam);
  d.setDiscountOnCheck(1);  // 100.00 - 1% = 99.00
  ASSERT_EQ(d.CloseCheck(), kOk);
  EXPECT_EQ(d.Change(), Currency{});
  d.setQuantity(0);
  EXPECT_EQ(d.Sale(), kBadParam);
  EXPECT_EQ(ecrMode(), 2);
}

TEST_F(ReceiptsTest, DiscountsChargesStornoAndTheAbsoluteClose) {
  item("", 1000000, 1);
  ASSERT_EQ(d.Sale(), kOk);
  d.setSumm1(Currency::fromUnits(10));
  ASSERT_EQ(d.Discount(), kOk);  // 90
  ASSERT_EQ(d.StornoDiscount(), kOk);  // 100
  d.setSumm1(Currency::fromUnits(5));
  ASSERT_EQ(d.Charge(), kOk);  // 105
  ASSERT_EQ(d.StornoCharge(), kOk);  // 100
  d.setSumm1(Currency::fromUnits(101));
  EXPECT_EQ(d.Discount(), kBadParam);
  item("", 200000, 1);
  EXPECT_EQ(d.Storno(), kBadParam);  // the receipt holds no 20.00 item
  item("", 1000000, 0.2);
  ASSERT_EQ(d.Storno(), kOk);  // 80: off the 100.00 item
  d.setDiscountValue(Currency::fromUnits(30));
  d.setChargeValue(Currency::fromUnits(10));
  d.setSumm1(Currency::fromUnits(60));
  ASSERT_EQ(d.CloseCheckBel(), kOk);  // 80 - 30 + 10
  EXPECT_EQ(d.Change(), Currency{});
  ASSERT_EQ(d.RepeatDocument(), kOk);
  EXPECT_EQ(device().paper[device().paper.size() - 4], "НАЛИЧНЫМИ =60.00");
  // The FN's one position holds what is left of the item, the close's discount and charge on it.
  d.setShowTagNumber(true);
  ASSERT_EQ(d.FNGetDocumentAsString(), kOk);
  EXPECT_THAT(d.StringForPrinting(), ::testing::HasSubstr("(1023) Количество предмета расчета: 0.8\n"
                                                          "  (1043) Стоимость предмета расчета: 60.00\n"));
}

TEST_F(ReceiptsTest, ExtendedCloseCountsSixteenPaymentsAndKpkCloseGivesACode) {
  item("", 1000000, 1);
  ASSERT_EQ(d.Sale(), kOk);
  d.setSumm1(Currency{});
  d.setSumm16(Currency::fromUnits(100));
  ASSERT_EQ(d.CloseCheckEx(), kOk);
  ASSERT_EQ(d.Sale(), kOk);
  d.setSumm16(Currency{});
  d.setSumm4(Currency::fromUnits(100));
  ASSERT_EQ(d.CloseCheckWithKPK(), kOk);
  EXPECT_EQ(d.KPKStr(), "0000000001");
}

TEST_F(ReceiptsTest, CashInAndOut) {
  d.setSumm1(Currency::fromUnits(50));
  ASSERT_EQ(d.CashIncome(), kOk);
  d.setSumm1(Currency::fromUnits(51));
  EXPECT_EQ(d.CashOutcome(), kNotEnoughCash);
  d.setSumm1(Currency::fromUnits(50));
  EXPECT_EQ(d.CashOutcome(), kOk);
  EXPECT_EQ(cashInDrawer(device()), Currency{});
  d.setCheckType(1);
  ASSERT_EQ(d.OpenCheck(), kOk);
  EXPECT_EQ(d.CashIncome(), kReceiptOpen);
  ASSERT_EQ(d.SysAdminCancelCheck(), kOk);
  EXPECT_EQ(device().paper[device().paper.size() - 2], "ЧЕК АННУЛИРОВАН");
}

// FN receipts count their cash into the drawer as the older closes do: one value, cash
// register 241, that the reports print and the payout checks.
TEST_F(ReceiptsTest, FnReceiptsCountTheirCashInTheDrawer) {
  auto sell = [&](int checkType, int64_t units, int64_t cash, int64_t card) {
    EXPECT_EQ(fnPosition(d, "Товар", Currency::fromUnits(units), checkType), kOk);
    return fnCloseCash(d, Currency::fromUnits(cash), Currency::fromUnits(card));
  };
  ASSERT_EQ(sell(1, 100, 150, 0), kOk);  // 50.00 change
  ASSERT_EQ(sell(1, 30, 0, 30), kOk);    // by card: no cash
  ASSERT_EQ(sell(2, 20, 20, 0), kOk);    // a return of income pays cash out
  d.setRegisterNumber(kCashInDrawer);
  ASSERT_EQ(d.GetCashReg(), kOk);
  EXPECT_EQ(d.ContentsOfCashRegister(), Currency::fromUnits(80));
  ASSERT_EQ(d.PrintReportWithoutCleaning(), kOk);
  EXPECT_EQ(device().paper[device().paper.size() - 2], "НАЛИЧНОСТЬ В КАССЕ =80.00");
  d.setSumm1(Currency::fromRaw(800100));
  EXPECT_EQ(d.CashOutcome(), kNotEnoughCash);
  d.setSumm1(Currency::fromUnits(80));
  ASSERT_EQ(d.CashOutcome(), kOk);
  ASSERT_EQ(d.GetCashReg(), kOk);
  EXPECT_EQ(d.ContentsOfCashRegister(), Currency{});
}

// A receipt that pays cash out takes no more than the till holds: its close is refused
// with 70, as a payout is, before anything is printed or kept, and the receipt stays open.
// Paid by card it closes. A correction receipt corrects the till as it is.
TEST_F(ReceiptsTest, AReceiptPaysOutNoMoreCashThanTheTillHolds) {
  ASSERT_EQ(d.OpenSession(), kOk);
  auto fnReturn = [&](int checkType) {
    EXPECT_EQ(fnPosition(d, "Товар", Currency::fromUnits(50), checkType), kOk);
    return fnCloseCash(d, Currency::fromUnits(50), Currency{});
  };
  const struct {
    const char* name;
    std::function<int()> receipt;
  } cases[] = {
      {"return of income", [&] { return fnReturn(2); }},
      {"expense", [&] { return fnReturn(3); }},
      {"older return of sale",
       [&] {
         item("Товар", 500000, 1);
         EXPECT_EQ(d.ReturnSale(), kOk);
         d.setSumm1(Currency::fromUnits(50));
         return d.CloseCheck();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(d.FNGetStatus(), kOk);
    const int documents = d.DocumentNumber();
    device().paper.clear();
    EXPECT_EQ(c.receipt(), kNotEnoughCash);
    EXPECT_EQ(d.ResultCodeDescription(), "Недостаточно наличности в кассе");
    EXPECT_EQ(device().paper.size(), 4u);  // the receipt's title and its position alone
    EXPECT_EQ(ecrMode(), 8);
    EXPECT_EQ(cashInDrawer(device()), Currency{});
    ASSERT_EQ(d.FNGetStatus(), kOk);
    EXPECT_EQ(d.DocumentNumber(), documents);
    ASSERT_EQ(d.SysAdminCancelCheck(), kOk);
  }
  EXPECT_EQ(fnPosition(d, "Товар", Currency::fromUnits(50), 2), kOk);
  EXPECT_EQ(fnCloseCash(d, Currency{}, Currency::fromUnits(50)), kOk);
  d.setSumm1(Currency::fromUnits(80));
  ASSERT_EQ(d.CashIncome(), kOk);
  EXPECT_EQ(fnReturn(2), kOk);
  EXPECT_EQ(cashInDrawer(device()), Currency::fromUnits(30));

  d.setCheckType(2);
  ASSERT_EQ(d.FNOpenCheckCorrection(), kOk);
  EXPECT_EQ(fnReturn(2), kOk);
  EXPECT_EQ(cashInDrawer(device()), Currency::fromUnits(-20));
}

TEST_F(ReceiptsTest, FnReceiptWithOneTaxSystem) {
  ASSERT_EQ(d.OpenSession(), kOk);
  device().paper.clear();
  d.setCheckType(2);  // the older code of a return of income
  ASSERT_EQ(d.OpenCheck(), kOk);
  item("1 Товар", 1000000, 1);
  d.setCheckType(2);
  d.setPaymentTypeSign(4);
  d.setPaymentItemSign(1);
  d.setSumm1Enabled(false);
  ASSERT_EQ(d.FNOperation(), kOk);
  d.setCheckType(3);  // expense: the older 1, not the open receipt's kind
  EXPECT_EQ(d.FNOperation(), kReceiptOpen);
  d.setSumm1(Currency{});
  d.setSumm16(Currency::fromUnits(100));  // the last of the sixteen payment sums
  d.setTaxType(3);  // two systems
  EXPECT_EQ(d.FNCloseCheckEx(), kBadParam);
  d.setTaxType(4);
  ASSERT_EQ(d.FNCloseCheckEx(), kOk);
  EXPECT_EQ(device().paper.front(), "ВОЗВРАТ ПРОДАЖИ");
}

TEST_F(ReceiptsTest, ExcisableOperationsAndTheirStorno) {
  d.setOperationType(0);
  d.setPrice(Currency::fromUnits(20));
  ASSERT_EQ(d.ExcisableOperation(), kOk);
  d.setOperationType(17);  // storno of a buy while a sale is open
  EXPECT_EQ(d.ExcisableOperation(), kReceiptOpen);
  d.setOperationType(16);
  ASSERT_EQ(d.ExcisableOperation(), kOk);
  ASSERT_EQ(d.CheckSubTotal(), kOk);
  EXPECT_EQ(d.Summ1(), Currency{});
  d.setOperationType(4);
  EXPECT_EQ(d.ExcisableOperation(), kBadParam);
}

// One quantity on either command set: rounded half away from zero to the register's
// decimals, then held in the FN (1023), printed and priced (1043).
TEST_F(ReceiptsTest, TheQuantityHeldIsTheQuantityPrintedAndPriced) {
  struct Case {
    double quantity;
    bool sixDecimals;  // the status's increased quantity precision
    const char* printed;
    const char* held;
    const char* sum;
  };
  const Case cases[] = {
      {1.123456789, false, "1.123", "1.123", "112.30"},
      {1.123456789, true, "1.123457", "1.123457", "112.35"},
      {1.0005, false, "1.001", "1.001", "100.10"},  // a half, though its double lies below
      {0.0005, false, "0.001", "0.001", "0.10"},
      {0.0001, true, "0.000100", "0.0001", "0.01"},
  };
  for (const bool fnSet : {true, false}) {
    for (const Case& k : cases) {
      SCOPED_TRACE(std::string(fnSet ? "FNOperation " : "Sale ") + k.printed);
      World::instance().reset();
      if (k.sixDecimals) device().state<EcrStatus>().ecrFlags |= 1 << kQuantityPointPosition;
      setFnPosition(d, "Чай", Currency::fromUnits(100));
      d.setQuantity(k.quantity);
      ASSERT_EQ(fnSet ? d.FNOperation() : d.Sale(), kOk);
      EXPECT_THAT(device().paper, ::testing::IsSupersetOf({std::string(k.printed) + " X 100.00", "=" + std::string(k.sum)}));
      ASSERT_EQ(fnCloseCash(d, Currency::fromUnits(200)), kOk);
      d.setShowTagNumber(true);
      ASSERT_EQ(d.FNGetDocumentAsString(), kOk);
      EXPECT_THAT(d.StringForPrinting(), ::testing::HasSubstr(std::string("(1023) Количество предмета расчета: ") + k.held +
                                                              "\n  (1043) Стоимость предмета расчета: " + k.sum + "\n"));
    }
  }
}

TEST_F(ReceiptsTest, AQuantityThatRoundsToNothingIsRefused) {
  const struct {
    double quantity;
    bool sixDecimals;
  } cases[] = {{0.0001, false}, {0.0004999, false}, {0.0000004, true}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.quantity);
    World::instance().reset();
    if (k.sixDecimals) device().state<EcrStatus>().ecrFlags |= 1 << kQuantityPointPosition;
    setFnPosition(d, "Чай", Currency::fromUnits(100));
    d.setQuantity(k.quantity);
    EXPECT_EQ(d.FNOperation(), kBadParam);
    EXPECT_EQ(d.Sale(), kBadParam);
    EXPECT_EQ(d.Storno(), kBadParam);
    EXPECT_TRUE(device().paper.empty());
    EXPECT_EQ(ecrMode(), EcrStatus{}.ecrMode);
  }
}

// The name the FN holds (1030) is the line the paper shows, on either command set; a text
// the FN holds prints as it stands, what reads as a reference included.
TEST_F(ReceiptsTest, ANamePrintsAsTheFNHoldsIt) {
  const struct {
    const char* sent;
    const char* held;
  } cases[] = {
      {"Кофе ☕ эспрессо €", "Кофе ? эспрессо ?"},
      {"&#128;&#38;#66;", "А&#66;"},
  };
  for (const bool fnSet : {true, false}) {
    for (const auto& k : cases) {
      SCOPED_TRACE(std::string(fnSet ? "FNOperation " : "Sale ") + k.sent);
      World::instance().reset();
      ASSERT_EQ(d.OpenSession(), kOk);
      device().paper.clear();
      setFnPosition(d, k.sent, Currency::fromUnits(100));
      ASSERT_EQ(fnSet ? d.FNOperation() : d.Sale(), kOk);
      d.setTagNumber(1008);
      d.setTagType(7);
      d.setTagValueStr("a&#66;@example.com");
      ASSERT_EQ(d.FNSendTag(), kOk);
      ASSERT_EQ(fnCloseCash(d, Currency::fromUnits(100)), kOk);
      EXPECT_EQ(device().paper.at(1), k.held);
      EXPECT_THAT(device().paper, ::testing::Contains("1008 Телефон или электронный адрес покупателя: a&#66;@example.com"));
      d.setShowTagNumber(true);
      ASSERT_EQ(d.FNGetDocumentAsString(), kOk);
      EXPECT_THAT(d.StringForPrinting(),
                  ::testing::HasSubstr(std::string("(1030) Наименование предмета расчета: ") + k.held + "\n"));
    }
  }
}
