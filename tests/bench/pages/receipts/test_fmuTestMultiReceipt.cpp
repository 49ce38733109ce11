/*
 * Checks the multi-receipt page, which locks the port, then opens receipts, adds FNOperation
 * items, takes a subtotal, closes with FNCloseCheckEx and can close shifts with a report. It
 * repeats all of this by the receipt, operation and shift counts, while each value is kept fixed,
 * cycled or drawn at random according to its apply-type combo. The fixture records every pause
 * length and then runs onPause, which lets a test press Stop while the page is waiting. RandomSeed
 * is fixed so the random choices are the same on each run. writes and count read the journal back
 * by property and by method.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "PageFixture.h"
#include "behaviours/Firmware.h"
#include "behaviours/Receipts.h"
#include "fmuTestMultiReceipt.h"

using namespace zentor;

namespace {

class MultiReceiptPageTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    World::instance().sleepMs = [this](int ms) {
      pauses.push_back(ms);
      // The pause is recorded before onPause runs, so the hook sees a count that includes the
      // current pause.
      if (onPause) onPause();
    };
    page = MakePageOnMain<TfmTestMultiReceipt>();
    page->RandomSeed = [] { return 1u; };
    ClearJournal();
  }
  void select(const char* combo, int index) { Find<QComboBox>(page, combo)->setCurrentIndex(index); }
  void check(const char* box, bool value = true) { Find<QCheckBox>(page, box)->setChecked(value); }
  void spin(const char* name, int value) { Find<QSpinBox>(page, name)->setValue(value); }
  // The values written to a property, in order.
  static Strings writes(const std::string& name) {
    Strings out;
    for (const auto& a : Actions())
      if (a.rfind(name + "=", 0) == 0) out.push_back(a.substr(name.size() + 1));
    return out;
  }
  static long count(const std::string& method) {
    const Strings calls = Calls();
    return std::count(calls.begin(), calls.end(), method);
  }
  void expectIdle() {
    // Every run, successful or not, ends with UnlockPort and the two buttons swapped back.
    EXPECT_EQ(Calls().back(), "UnlockPort");
    EXPECT_FALSE(Find<QPushButton>(page, "btnStop")->isEnabled());
    EXPECT_TRUE(Find<QPushButton>(page, "btnStart")->isEnabled());
  }

  TfmTestMultiReceipt* page = nullptr;
  std::vector<int> pauses;
  std::function<void()> onPause;
};

TEST_F(MultiReceiptPageTest, OneShiftOfOneReceiptWithTheDefaults) {
  Click(page, "btnStart");
  Strings actions = Actions();
  for (auto& a : actions)
    if (a.rfind("BarCode=", 0) == 0) a = "BarCode=*";
  Strings expected = {"LockPort()", "GetECRStatus()", "WaitForPrinting()", "CheckType=0", "OpenCheck()",
                      "Price=100.0000", "Quantity=1", "Department=0", "Tax1=1", "PaymentTypeSign=1",
                      "PaymentItemSign=1", "Tax2=0", "Tax3=0", "Tax4=0", "Summ1=0.0000", "Summ2=0.0000", "BarCode=*",
                      "Summ1Enabled=False", "TaxValueEnabled=False", "CheckType=1", "StringForPrinting=1 Товар",
                      "FNOperation()", "StringForPrinting=Чек #1 ", "CheckSubTotal()"};
  // The close writes all twenty sums as zero, then writes the total into Summ1.
  for (int i = 1; i <= 20; ++i) expected.push_back("Summ" + std::to_string(i) + "=0.0000");
  expected.push_back("Summ1=100.0000");
  expected.insert(expected.end(), {"Tax1=0", "Tax2=0", "Tax3=0", "Tax4=0", "RoundingSumm=0.0000"});
  for (int i = 1; i <= 10; ++i) expected.push_back("TaxValue" + std::to_string(i) + "=0.0000");
  expected.insert(expected.end(), {"DiscountOnCheck=0", "TaxType=1", "FNCloseCheckEx()", "WaitForPrinting()",
                                   "WaitForPrinting()", "UnlockPort()"});
  EXPECT_EQ(actions, expected);
  EXPECT_EQ(Edit(page, "edtRecCount")->text(), "1");
  EXPECT_EQ(Edit(page, "edtDayCount")->text(), "1");
  EXPECT_FALSE(Edit(page, "edtTimeLeft")->text().isEmpty());
  EXPECT_EQ(PanelText("edtResult"), "(0) Ошибок нет");
  expectIdle();
}

TEST_F(MultiReceiptPageTest, CycledTypesAndPaymentsFollowTheReceiptNumber) {
  select("cbReceiptType", 3);  // "возврат расхода"
  select("cbReceipTypeApplyType", atCycle);
  select("cbPaymentType", 2);  // "3 - иной тип оплаты"
  select("cbPaymentApplyType", atCycle);
  spin("seReceiptCount", 6);
  spin("seOperationCount", 2);
  check("chkPositionAddNumber");
  Click(page, "btnStart");
  Strings opened, items;
  const Strings types = writes("CheckType");
  // Each receipt writes CheckType once when it opens and once for each of its two items, hence the
  // step of 3 and the equal pair.
  for (size_t i = 0; i < types.size(); i += 3) {  // OpenCheck's code, then one per item
    opened.push_back(types[i]);
    items.push_back(types[i + 1]);
    EXPECT_EQ(types[i + 1], types[i + 2]);
  }
  // Cycling up to index 3 gives item codes 1 to 4 and back to 1, while the open code follows its
  // own order.
  EXPECT_EQ(opened, (Strings{"0", "2", "1", "3", "0", "2"}));
  EXPECT_EQ(items, (Strings{"1", "2", "3", "4", "1", "2"}));
  // The total goes into the payment of the cycled number: 1, 2, 3, 1, ...
  const Strings summ2 = writes("Summ2");
  const Strings summ3 = writes("Summ3");
  // Six receipts pay into 1, 2, 3, 1, 2, 3, so receipts 2 and 5 fill Summ2 and receipts 3 and 6
  // fill Summ3. The zero writes made by the items are left out of the count.
  EXPECT_EQ(std::count_if(summ2.begin(), summ2.end(), [](const std::string& s) { return s != "0.0000"; }), 2);
  EXPECT_EQ(std::count_if(summ3.begin(), summ3.end(), [](const std::string& s) { return s != "0.0000"; }), 2);
  // chkPositionAddNumber puts the item number before the name.
  EXPECT_EQ(writes("StringForPrinting")[1], "2 Товар");
  EXPECT_EQ(count("FNCloseCheckEx"), 6);
  EXPECT_EQ(PanelText("edtResult"), "(0) Ошибок нет");
}

TEST_F(MultiReceiptPageTest, ClosedShiftsFollowTheDocumentNumbers) {
  check("chkCloseDay");
  spin("seDayCount", 2);
  spin("seReceiptCount", 2);
  check("chkGetExchangeStatus");
  Click(page, "btnStart");
  EXPECT_EQ(count("PrintReportWithCleaning"), 2);
  EXPECT_EQ(count("FNGetStatus"), 1);
  EXPECT_EQ(count("FNGetInfoExchangeStatus"), 4);
  const Strings numbers = writes("DocumentNumber");
  ASSERT_EQ(numbers.size(), 4u);
  const int first = std::stoi(numbers[0]);
  // The report between the shifts takes a document number: receipts use first and first+1, the
  // report first+2, then first+3 and first+4.
  EXPECT_EQ(numbers, (Strings{std::to_string(first), std::to_string(first + 1), std::to_string(first + 3),
                              std::to_string(first + 4)}));
  EXPECT_EQ(Edit(page, "edtDayCount")->text(), "2");
  // The receipt count runs across both shifts.
  EXPECT_EQ(Edit(page, "edtRecCount")->text(), "4");
  expectIdle();
}

TEST_F(MultiReceiptPageTest, UnlimitedShiftsRunUntilStopped) {
  check("chkCloseDay");
  check("chkUnlimitedDayCount");
  EXPECT_FALSE(Find<QSpinBox>(page, "seDayCount")->isEnabled());
  int64_t ticks = 0;
  // Every clock read adds a second. Stop is clicked only while it is still enabled, so it is
  // pressed once.
  World::instance().nowMs = [&] {
    // The progress reads the clock after every receipt; the operator stops the run at the fifth.
    if (count("FNCloseCheckEx") == 5 && Find<QPushButton>(page, "btnStop")->isEnabled()) Click(page, "btnStop");
    return 1000 * ++ticks;
  };
  Click(page, "btnStart");
  EXPECT_EQ(count("FNCloseCheckEx"), 5);
  // Each shift of one receipt ends with a report, so at least two reports come before the stop.
  EXPECT_GE(count("PrintReportWithCleaning"), 2);
  EXPECT_TRUE(TestDialogs.messages.empty());
  expectIdle();
}

TEST_F(MultiReceiptPageTest, BusyRegisterIsAskedAgainAndTheOperatorCanStopWaiting) {
  // The first two closes answer 50, each followed by a pause and a retry, so the third succeeds.
  World::instance().script("FNCloseCheckEx", {50, 50});
  Click(page, "btnStart");
  EXPECT_EQ(count("FNCloseCheckEx"), 3);
  EXPECT_EQ(pauses.size(), 2u);
  ClearJournal();
  pauses.clear();
  // stick makes every FNOperation fail, so the page keeps retrying until Stop is pressed during
  // the third pause. The receipt is left open, and no message is shown.
  World::instance().stick("FNOperation", 80);
  onPause = [&] {
    if (pauses.size() == 3) Click(page, "btnStop");
  };
  Click(page, "btnStart");
  EXPECT_EQ(count("FNOperation"), 4);
  EXPECT_TRUE(receiptState(World::instance().device()).open);
  EXPECT_TRUE(TestDialogs.messages.empty());
  expectIdle();
}

TEST_F(MultiReceiptPageTest, InputErrorsEndTheRunWithAMessage) {
  Edit(page, "edtPrice")->setText("abc");
  Click(page, "btnStart");
  EXPECT_EQ(TestDialogs.texts(), QStringList{"'abc' не является допустимым вещественным числом"});
  // The price fails to convert before any other register call, but the port is still unlocked.
  EXPECT_EQ(Calls(), (Strings{"UnlockPort"}));
  expectIdle();
  // A department cycled up to "0" has no value: the first receipt stays open.
  Edit(page, "edtPrice")->setText("1");
  select("cbDepartment", 0);
  select("cbDepartmentApplyType", atCycle);
  TestDialogs.messages.clear();
  Click(page, "btnStart");
  EXPECT_EQ(TestDialogs.texts(), QStringList{"Граница перебора значений должна быть больше 0"});
  // The department check fails only after the first receipt has opened, so the register is left in
  // the receipt's mode.
  EXPECT_EQ(World::instance().device().state<EcrStatus>().ecrMode, 8);
  expectIdle();
}

TEST_F(MultiReceiptPageTest, InputsFollowTheirModes) {
  auto enabled = [&](const char* name) { return Find<QWidget>(page, name)->isEnabled(); };
  EXPECT_TRUE(enabled("cbTax"));
  // A random tax disables the tax choice, and cycling enables it again.
  select("cbTaxApplyType", atRandom);
  EXPECT_FALSE(enabled("cbTax"));
  select("cbTaxApplyType", atCycle);
  EXPECT_TRUE(enabled("cbTax"));
  check("chkRandomPrice");
  // A random price disables the price field. The shift controls stay disabled until chkCloseDay is
  // set.
  EXPECT_FALSE(enabled("edtPrice"));
  EXPECT_FALSE(enabled("chkUnlimitedDayCount"));
  EXPECT_FALSE(enabled("seDayCount"));
  check("chkCloseDay");
  EXPECT_TRUE(enabled("chkUnlimitedDayCount"));
  EXPECT_TRUE(enabled("seDayCount"));
  EXPECT_EQ(Find<QComboBox>(page, "cbItemSign")->count(), 31);
  EXPECT_EQ(Edit(page, "edtQuantity")->text(), "1");
}

}  // namespace
