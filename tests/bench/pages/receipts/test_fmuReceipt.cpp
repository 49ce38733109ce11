/*
 * Checks the receipt page. Each item button writes the item fields, connects, then calls its
 * method. The three closing variants write their sums and show the change, and invalid input is
 * refused with a message before the method runs. The combos send the codes of the chosen operation
 * and receipt types, and the button captions follow a model parameter. The select helper picks a
 * combo item by its visible text, so the tests name items as the user sees them.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "PageFixture.h"
#include "behaviours/ModelParams.h"
#include "fmuExPayments2.h"
#include "fmuReceipt.h"

using namespace zentor;

namespace {

class ReceiptPageTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    page = MakePageOnMain<TfmReceipt>();
    ClearJournal();
  }
  QString text(const char* name) { return Edit(page, name)->text(); }
  void select(const char* combo, const QString& item) {
    auto* c = Find<QComboBox>(page, combo);
    c->setCurrentIndex(c->findText(item));
  }
  TfmReceipt* page = nullptr;
};

TEST_F(ReceiptPageTest, SaleWithTheDefaults) {
  Click(page, "btnSale");
  // The numeric fields are written before Connect, the item text after it, and Sale comes last.
  EXPECT_EQ(Actions(), (Strings{"Summ1=0.0000", "Price=100.0000", "Quantity=1", "Department=1", "Tax1=0", "Tax2=0",
                                "Tax3=0", "Tax4=0", "UseWareCode=False", "WareCode=1", "Connect()",
                                "StringForPrinting=Булка", "Sale()"}));
  EXPECT_EQ(PanelText("edtResult"), "(0) Ошибок нет");
  EXPECT_EQ(Find<QPushButton>(page, "btnSale")->toolTip(), "Sale");
}

TEST_F(ReceiptPageTest, ItemButtonsCallTheirMethods) {
  const std::vector<std::pair<const char*, const char*>> buttons = {
      {"btnBuy", "Buy"},         {"btnReturnSale", "ReturnSale"},     {"btnReturnBuy", "ReturnBuy"},
      {"btnStorno", "Storno"},   {"btnSaleEx", "SaleEx"},             {"btnCharge", "Charge"},
      {"btnStornoCharge", "StornoCharge"}, {"btnDiscount", "Discount"}, {"btnStornoDiscount", "StornoDiscount"}};
  for (const auto& [button, method] : buttons) {
    ClearJournal();
    Click(page, button);
    // Calls lists only method calls, so the property writes in between are not part of this check.
    EXPECT_EQ(Calls(), (Strings{"Connect", method})) << button;
  }
}

TEST_F(ReceiptPageTest, ReceiptWithSubtotalChangeAndKpk) {
  Click(page, "btnSale");
  Click(page, "btnCheckSubTotal");
  EXPECT_EQ(text("edtCheckSubTotal"), "100.00");  // the page connected: PointPosition is known
  Edit(page, "edtSumm1")->setText("150");
  // The comma decimal is accepted: 150 + 0.5 paid against the 100 sale gives a change of 50.50.
  Edit(page, "edtSumm4")->setText("0,5");
  ClearJournal();
  Click(page, "btnCloseCheckKPK");
  EXPECT_EQ(Actions(), (Strings{"Summ1=150.0000", "Summ2=0.0000", "Summ3=0.0000", "Summ4=0.5000", "Tax1=0", "Tax2=0",
                                "Tax3=0", "Tax4=0", "DiscountOnCheck=0", "StringForPrinting=Строка для печати",
                                "CloseCheckWithKPK()"}));
  EXPECT_EQ(text("edtChange"), "50.50");
  // The KPK number is shown zero-padded to ten digits.
  EXPECT_EQ(text("edtKPKStr"), "0000000001");
  // No receipt open now: the subtotal and a close fail and empty their fields.
  Click(page, "btnCheckSubTotal");
  EXPECT_EQ(text("edtCheckSubTotal"), "");
  Click(page, "btnCloseCheckKPK");
  EXPECT_EQ(text("edtChange"), "");
  EXPECT_EQ(text("edtKPKStr"), "");
  // The result panel keeps the error of the last failed close.
  EXPECT_EQ(PanelText("edtResult"), "(115) Команда не поддерживается в данном режиме");
}

TEST_F(ReceiptPageTest, InvalidInputStopsBeforeTheMethodAndNamesTheField) {
  struct Case {
    const char* edit;
    QString value;
    const char* button;
    QString message;
  };
  const std::vector<Case> cases = {
      {"edtPrice", "abc", "btnSale", "Некорректное значение в поле\n\"Price\""},
      {"edtSumm3", "x", "btnCloseCheckKPK", "Некорректное значение в поле\n\"Summ3\""},
      {"edtQuantity", "1.2.3", "btnSale", "'1.2.3' не является допустимым вещественным числом"},
      {"edtDiscountValue", "?", "btnCloseCheckBel", "Некорректное значение в поле\n\"DiscountValue\""},
      {"edtSumm2", QString(1025, '1'), "btnCloseCheckEx", "Некорректное значение в поле \"Сумма 2\""},
  };
  for (const auto& c : cases) {
    auto* e = Edit(page, c.edit);
    const QString old = e->text();
    // The length limit is raised so that the 1025-digit value reaches the page in full.
    e->setMaxLength(32767);
    e->setText(c.value);
    TestDialogs.messages.clear();
    ClearJournal();
    Click(page, c.button);
    // Most messages name the property. A bad quantity gives the number-conversion message instead,
    // and the extended close names its field by caption.
    EXPECT_EQ(TestDialogs.texts(), QStringList{c.message}) << c.edit;
    // Connect is the only call allowed before the refusal; the method itself is never reached.
    for (const auto& call : Calls()) EXPECT_EQ(call, "Connect") << c.edit;
    EXPECT_TRUE(Find<QPushButton>(page, c.button)->isEnabled());
    // The old text is restored so the next case starts with valid fields.
    e->setText(old);
  }
}

TEST_F(ReceiptPageTest, ExciseOperationSendsTheCodeOfTheChosenType) {
  select("cbOperationType", "Сторно возврата покупки");
  Edit(page, "edtBarcode")->setText("4600000000001");
  Click(page, "btnExciseOperation");
  // The chosen operation type is sent as code 19, written before the other item fields; the
  // barcode goes last, just before the method.
  EXPECT_EQ(Actions(), (Strings{"OperationType=19", "ExciseCode=1", "Department=1", "Price=100.0000", "Tax1=0",
                                "Tax2=0", "Tax3=0", "Tax4=0", "StringForPrinting=Строка для печати",
                                "BarCode=4600000000001", "ExcisableOperation()"}));
  select("cbCheckType", "Возврат покупки");
  ClearJournal();
  Click(page, "btnOpenCheck");
  EXPECT_EQ(Actions(), (Strings{"CheckType=3", "OpenCheck()"}));
  ClearJournal();
  Click(page, "btnCancelCheck");
  // Cancelling also writes OperationBlockFirstString=0 after the method.
  EXPECT_EQ(Actions(), (Strings{"CancelCheck()", "OperationBlockFirstString=0"}));
}

TEST_F(ReceiptPageTest, CorrectionWordingFollowsModelParameter31) {
  auto* storno = Find<QPushButton>(page, "btnStorno");
  // With ModelIndex 0 the value 3 changes nothing. Once the index is 1, the same value switches
  // the storno captions to "Коррекция", while the cancel caption stays the same.
  modelParams(World::instance().device()).params[31].value = TVariant(int64_t{3});
  page->UpdatePage();
  EXPECT_EQ(storno->text(), "Сторно");  // ModelIndex 0: the captions stay
  Driver().setModelIndex(1);
  page->UpdatePage();
  EXPECT_EQ(storno->text(), "Коррекция");
  EXPECT_EQ(Find<QPushButton>(page, "btnCancelCheck")->text(), "Отменить чек");
  modelParams(World::instance().device()).params[31].value = TVariant(int64_t{10});
  page->UpdatePage();
  EXPECT_EQ(storno->text(), "Сторно");
  EXPECT_EQ(Find<QPushButton>(page, "btnStornoDiscount")->text(), "Сторно скидки");
  // A failed read keeps what is shown.
  modelParams(World::instance().device()).params[31].value = TVariant(int64_t{3});
  // The read answers 51, so the captions keep the state of the previous update.
  World::instance().script("ReadModelParamValue", {51});
  page->UpdatePage();
  EXPECT_EQ(storno->text(), "Сторно");
}

TEST_F(ReceiptPageTest, ExtendedCloseSendsTheSumsOfTheLastOk) {
  TfmExPayments2 dialog;
  // The page reaches the dialog through this global pointer. It is reset before the local dialog
  // goes out of scope.
  fmExPayments2 = &dialog;
  TestDialogs.onExec = [](QDialog* d) {
    d->findChild<QLineEdit*>("edtSumm17")->setText("16");
    d->findChild<QPushButton*>("btnOk")->click();
    return int(QDialog::Accepted);
  };
  Click(page, "btnSummEx");
  TestDialogs.onExec = [](QDialog* d) {
    d->findChild<QLineEdit*>("edtSumm5")->setText("5");  // closed by the window button: not taken
    return int(QDialog::Rejected);
  };
  // The rejected dialog leaves the sums from the accepted one in effect.
  Click(page, "btnSummEx");
  Edit(page, "edtSumm1")->setText("84");
  Click(page, "btnSale");
  ClearJournal();
  Click(page, "btnCloseCheckEx");
  fmExPayments2 = nullptr;
  const Strings a = Actions();
  // The count is four page sums, twelve dialog sums, four taxes, two more properties and the
  // method.
  ASSERT_EQ(a.size(), 4u + 12 + 4 + 2 + 1);
  EXPECT_EQ(a[4], "Summ5=0.0000");
  EXPECT_EQ(a[15], "Summ16=16.0000");
  EXPECT_EQ(a.back(), "CloseCheckEx()");
  // 84 from the page plus 16 from the dialog pays the 100 sale exactly, so the change is 0.00.
  EXPECT_EQ(text("edtChange"), "0.00");
}

TEST_F(ReceiptPageTest, AbsoluteCloseLeavesTaxesAndTextAsTheyWere) {
  Click(page, "btnSale");
  Edit(page, "edtSumm1")->setText("100");
  Edit(page, "edtDiscountValue")->setText("10");
  ClearJournal();
  Click(page, "btnCloseCheckBel");
  // This close writes no taxes and no text. 100 paid against 100 less a discount of 10 leaves
  // 10.00 in change.
  EXPECT_EQ(Actions(), (Strings{"Summ1=100.0000", "Summ2=0.0000", "Summ3=0.0000", "Summ4=0.0000",
                                "DiscountValue=10.0000", "ChargeValue=0.0000", "DiscountOnCheck=0",
                                "CloseCheckBel()"}));
  EXPECT_EQ(text("edtChange"), "10.00");
}

TEST_F(ReceiptPageTest, NumberChoiceEnablesTheNumber) {
  auto* number = Find<QWidget>(page, "seNumber");
  EXPECT_FALSE(number->isEnabled());
  // Index 1 of cbNumber is the choice that enables the number field.
  Find<QComboBox>(page, "cbNumber")->setCurrentIndex(1);
  EXPECT_TRUE(number->isEnabled());
}

}  // namespace
