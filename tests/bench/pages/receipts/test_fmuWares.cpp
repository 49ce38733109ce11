/*
 * Exercises the wares, cash drawer and cash core pages against the emulated register, checking the
 * exact property writes and method calls that reach the driver and what each page then shows.
 * WaresTest builds the wares page on the main window and clears the journal, so Actions() holds
 * only what the test itself causes. Some tests put wares straight into the device's ware base and
 * read them through the page; others check the base after the page has written to it. Failed calls
 * are checked for leaving the fields as they were.
 */
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

#include "PageFixture.h"
#include "behaviours/Peripherals.h"
#include "fmuCashCore.h"
#include "fmuCashDrawer.h"
#include "fmuWares.h"

using namespace zentor;

namespace {

// Returns a reference into the device state, so wares put here are the ones that ReadWare and
// GetWareBaseCashRegs find.
WareBase& base() { return World::instance().device().state<WareBase>(); }

class WaresTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    page = MakePageOnMain<TfmWares>();
    ClearJournal();
  }
  // Builds the list's name from i, giving cbTax1 to cbTax4.
  QComboBox* tax(int i) { return Find<QComboBox>(page, ("cbTax" + std::to_string(i)).c_str()); }
  QString memo() { return Find<QPlainTextEdit>(page, "memOut")->toPlainText(); }
  void setCode(int code) { Find<QSpinBox>(page, "edtWareCode")->setValue(code); }

  TfmWares* page = nullptr;
};

TEST_F(WaresTest, UpdateThenReadBackThroughTheBase) {
  setCode(7);
  Find<QSpinBox>(page, "edtDepartment")->setValue(3);
  Edit(page, "edtPrice")->setText("12.5");
  Edit(page, "edtStringForPrinting")->setText("Молоко");
  // The selected index is written as the tax value, so index 2 gives Tax2=2 and index 4 gives
  // Tax4=4; untouched lists give 0.
  tax(2)->setCurrentIndex(2);
  tax(4)->setCurrentIndex(4);
  Click(page, "btnUpdateWare");
  EXPECT_EQ(Actions(), (Strings{"WareCode=7", "Department=3", "Price=12.5000", "StringForPrinting=Молоко", "Tax1=0",
                                "Tax2=2", "Tax3=0", "Tax4=4", "UpdateWare()"}));
  ASSERT_EQ(base().wares.count(7), 1u);
  EXPECT_EQ(base().wares[7].name, "Молоко");

  // A fresh page reads the good back into its fields.
  auto* other = MakePage<TfmWares>();
  Find<QSpinBox>(other, "edtWareCode")->setValue(7);
  // Two decimals make the stored 12.5 come back as "12.50".
  Driver().setPointPosition(true);  // as the last status read reports it: two decimals
  ClearJournal();
  Click(other, "btnReadWare");
  EXPECT_EQ(Actions(), (Strings{"WareCode=7", "ReadWare()"}));
  EXPECT_EQ(Find<QSpinBox>(other, "edtDepartment")->value(), 3);
  EXPECT_EQ(Edit(other, "edtPrice")->text(), "12.50");
  EXPECT_EQ(Edit(other, "edtStringForPrinting")->text(), "Молоко");
  EXPECT_EQ(Find<QComboBox>(other, "cbTax2")->currentText(), "2 группа");
  EXPECT_EQ(Find<QComboBox>(other, "cbTax4")->currentIndex(), 4);
  EXPECT_EQ(Find<QComboBox>(other, "cbTax1")->currentText(), "нет");
}

// A tax index the list does not have leaves that list without a selection; a failed
// read leaves the fields as they were.
TEST_F(WaresTest, ReadTaxOutOfRangeAndFailedRead) {
  Ware w;
  w.department = 1;
  w.price = Currency::fromUnits(5);
  w.name = "Хлеб";
  // Index 9 is past the end of the first tax list, which is why that list ends up with no
  // selection.
  w.taxes[0] = 9;
  w.taxes[1] = 1;
  base().wares[2] = w;
  setCode(2);
  Click(page, "btnReadWare");
  EXPECT_EQ(tax(1)->currentIndex(), -1);
  EXPECT_EQ(tax(2)->currentIndex(), 1);
  EXPECT_EQ(Edit(page, "edtStringForPrinting")->text(), "Хлеб");

  // Code 3 is not in the base, so the read fails with 51 and the fields keep Хлеб and department
  // 1.
  setCode(3);
  Click(page, "btnReadWare");
  EXPECT_EQ(Edit(page, "edtStringForPrinting")->text(), "Хлеб");
  EXPECT_EQ(Find<QSpinBox>(page, "edtDepartment")->value(), 1);
  EXPECT_TRUE(PanelText("edtResult").startsWith("(51)"));
}

TEST_F(WaresTest, PriceThatIsNotANumberStopsBeforeTheCall) {
  Edit(page, "edtPrice")->setText("abc");
  Click(page, "btnUpdateWare");
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(TestDialogs.texts(), QStringList{"'abc' не является допустимым вещественным числом"});
  EXPECT_TRUE(Find<QPushButton>(page, "btnUpdateWare")->isEnabled());
}

TEST_F(WaresTest, DeleteWare) {
  base().wares[4] = Ware{};
  setCode(4);
  Click(page, "btnDeleteWare");
  EXPECT_EQ(Actions(), (Strings{"WareCode=4", "RemoveWare()"}));
  EXPECT_EQ(base().wares.count(4), 0u);
}

TEST_F(WaresTest, RegisterListing) {
  Ware w;
  // Raw amounts are in ten-thousandths, so 12500 shows as 1.25 and register i holds (i + 1) ×
  // 1.25, up to 10.00 for the eighth.
  for (int i = 0; i < 8; ++i) w.regs[i] = Currency::fromRaw((i + 1) * 12500);
  base().wares[5] = w;
  setCode(5);
  Click(page, "btnGetWareBaseCashRegs");
  EXPECT_EQ(Actions(), (Strings{"WareCode=5", "GetWareBaseCashRegs()"}));
  const QStringList lines = memo().split('\n');
  // A header line, a blank line, then one line for each of the eight registers.
  ASSERT_EQ(lines.size(), 10);
  EXPECT_EQ(lines[0], "Запрос денежных регистров по коду товара: 5");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "Регистр продаж по данному товару в чеке: 1.25");
  EXPECT_EQ(lines[5], "Регистр возврата покупок по данному товару в чеке: 5.00");
  EXPECT_EQ(lines[9], "Регистр возврата покупок по данному товару за смену: 10.00");

  // A code the register rejects: the memo is emptied and stays empty.
  setCode(6);
  Click(page, "btnGetWareBaseCashRegs");
  EXPECT_TRUE(memo().isEmpty());
}

// A register of 0.015 prints 0.02: from the exact amount, not from a binary double.
TEST_F(WaresTest, RegistersPrintFromTheExactAmount) {
  Ware w;
  w.regs[0] = Currency::fromRaw(150);
  // −0.015 rounds away from zero to −0.02, and 1.005 (raw 10050) rounds up to 1.01.
  w.regs[1] = Currency::fromRaw(-150);
  w.regs[2] = Currency::fromRaw(10050);
  base().wares[5] = w;
  setCode(5);
  Click(page, "btnGetWareBaseCashRegs");
  const QStringList lines = memo().split('\n');
  ASSERT_EQ(lines.size(), 10);
  EXPECT_EQ(lines[2], "Регистр продаж по данному товару в чеке: 0.02");
  EXPECT_EQ(lines[3], "Регистр покупок по данному товару в чеке: -0.02");
  EXPECT_EQ(lines[4], "Регистр возврата продаж по данному товару в чеке: 1.01");
}

TEST_F(PageTest, CashDrawerOpensByNumber) {
  auto* page = MakePageOnMain<TfmCashDrawer>();
  ClearJournal();
  Find<QSpinBox>(page, "seDrawer")->setValue(1);
  Click(page, "btnOpenDrawer");
  EXPECT_EQ(Actions(), (Strings{"DrawerNumber=1", "OpenDrawer()"}));
  // Openings are counted per drawer number.
  EXPECT_EQ(World::instance().device().state<CashDrawers>().openings[1], 1);
  EXPECT_EQ(PanelText("edtResult"), "(0) Ошибок нет");

  // Drawer 5 is rejected with 51.
  Find<QSpinBox>(page, "seDrawer")->setValue(5);
  Click(page, "btnOpenDrawer");
  EXPECT_TRUE(PanelText("edtResult").startsWith("(51)"));
}

// The description shows only after a successful read; a failed read keeps the previous one.
TEST_F(PageTest, CashCoreDescription) {
  auto* page = MakePageOnMain<TfmCashCore>();
  ClearJournal();
  Find<QSpinBox>(page, "edtErrorCode")->setValue(2);
  // On this page the button named btnOpenDrawer reads the description for the error code.
  Click(page, "btnOpenDrawer");
  EXPECT_EQ(Actions(), (Strings{"ErrorCode=2", "ReadErrorDescription()"}));
  const QString shown = Edit(page, "edtErrorDescription")->text();
  EXPECT_EQ(shown.toStdString(), World::instance().describe(2));
  EXPECT_FALSE(shown.isEmpty());

  // Code −5 fails to read, so the description from code 2 stays in the field.
  Find<QSpinBox>(page, "edtErrorCode")->setValue(-5);
  Click(page, "btnOpenDrawer");
  EXPECT_EQ(Edit(page, "edtErrorDescription")->text(), shown);
}

}  // namespace
