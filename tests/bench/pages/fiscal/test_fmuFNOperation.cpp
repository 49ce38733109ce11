/*
 * Exercises the FN receipt page: writing positions; opening, closing, correcting and cancelling
 * receipts; subtotals, non-clearable sums and cash income; and positions carrying the agent page's
 * tags. It then reads the finished document back from the emulated FN as TLV and paper lines. The
 * fixture builds a main window whose page tree holds both the receipt page and the agent page,
 * since the agent button looks the agent page up through it. ParseTlv splits a block into tag and
 * value pairs, Value and Tags query it, Number reads a little-endian integer, and Cp866 encodes
 * expected texts the way the FN stores them.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLocale>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStringEncoder>
#include <algorithm>

#include "PageFixture.h"
#include "behaviours/FNDocuments.h"
#include "behaviours/FNReceipts.h"
#include "behaviours/Printing.h"
#include "behaviours/Registers.h"
#include "behaviours/Status.h"
#include "fmuExPayments.h"
#include "fmuFNAgent.h"
#include "fmuFNOperation.h"

using namespace zentor;

namespace {

// The TLVs of a block: (tag, value) in order.
std::vector<std::pair<int, std::string>> ParseTlv(const std::string& data) {
  // Each entry is a 2-byte tag and a 2-byte length, both little-endian, then the value; tag bytes
  // 23 04 give 0x0423 = 1059. Parsing stops when fewer than four bytes remain, and a length
  // running past the end yields a shorter value because substr clamps.
  std::vector<std::pair<int, std::string>> out;
  size_t i = 0;
  while (i + 4 <= data.size()) {
    const int tag = static_cast<uint8_t>(data[i]) | static_cast<uint8_t>(data[i + 1]) << 8;
    const size_t len = static_cast<uint8_t>(data[i + 2]) | static_cast<size_t>(static_cast<uint8_t>(data[i + 3])) << 8;
    out.emplace_back(tag, data.substr(i + 4, len));
    i += 4 + len;
  }
  return out;
}
std::vector<int> Tags(const std::string& data) {
  std::vector<int> tags;
  for (const auto& [tag, value] : ParseTlv(data)) tags.push_back(tag);
  return tags;
}
std::string Value(const std::string& data, int tag) {
  for (const auto& [t, value] : ParseTlv(data))
    if (t == tag) return value;
  // A missing tag yields this marker, which tests compare against.
  return "<none>";
}
// A text as the FN keeps it: code page 866.
std::string Cp866(const char* utf8) {
  QStringEncoder encoder("IBM866");
  return QByteArray(encoder(QString::fromUtf8(utf8))).toStdString();
}

uint64_t Number(const std::string& bytes) {
  uint64_t v = 0;
  // Bytes are folded from last to first, so 10 27 gives 0x2710 = 10000.
  for (size_t i = bytes.size(); i-- > 0;) v = v << 8 | static_cast<uint8_t>(bytes[i]);
  return v;
}

class FNOperationTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    // The receipts page and the agent page, as the tree holds them.
    Main = std::make_unique<TfmMain>(TPageTree{
        {"ФН чеки", true, {{"Операции ФН", &CreatePage<TfmFNOperation>}, {"Агент", &CreatePage<TfmFNAgent>}}}});
    // Both pages come from the same tree, so the receipt page can reach this agent page.
    page = Main->Pages()->PageByClass<TfmFNOperation>();
    agent = Main->Pages()->PageByClass<TfmFNAgent>();
    ClearJournal();
  }
  void TearDown() override {
    // One test points this global at a form it owns; clearing it here keeps later tests from
    // seeing a destroyed form.
    fmExPayments = nullptr;
    PageTest::TearDown();
  }
  QString memo() { return Find<QPlainTextEdit>(page, "memResult")->toPlainText(); }
  QComboBox* Combo(const char* name) { return Find<QComboBox>(page, name); }
  static Strings From(const std::string& first) {
    Strings a = Actions();
    // Returns the actions from the first one equal to first onward, or an empty list when it never
    // occurs.
    return Strings(std::find(a.begin(), a.end(), first), a.end());
  }
  Device& device() { return World::instance().device(); }

  TfmFNOperation* page = nullptr;
  TfmFNAgent* agent = nullptr;
};

TEST_F(FNOperationTest, PositionWritesItsBlockInOrder) {
  Edit(page, "edtName")->setText("Молоко");
  Edit(page, "edtPrice")->setText("12,50");
  Edit(page, "edtQuantity")->setText("1,5");
  Find<QCheckBox>(page, "chbTaxValue")->setChecked(true);
  Edit(page, "edtTaxValue")->setText("2,08");
  Combo("cbTax1")->setCurrentIndex(1);
  Combo("cbPaymentTypeSign")->setCurrentIndex(3);
  Combo("cbPaymentItemSign")->setCurrentIndex(3);  // 4. Услуга
  Combo("cbMeasureUnit")->setCurrentIndex(2);      // 11. Килограмм
  Combo("cbDepartment")->setCurrentIndex(16);
  Click(page, "btnFNOperation");
  // Combo indexes become codes: tax index 1 sends 2, payment type and item index 3 send 4, and
  // unit index 2 sends 11. Comma inputs go out with a dot and four decimals.
  EXPECT_EQ(Actions(),
            (Strings{"TaxValueEnabled=True", "Summ1Enabled=False", "CheckType=1", "TaxValue=2.0800", "Tax1=2",
                     "Summ1=0.0000", "PaymentTypeSign=4", "PaymentItemSign=4", "ProductAssignedStatus=0",
                     "Department=16", "Price=12.5000", "Quantity=1.5", "StringForPrinting=Молоко", "MeasureUnit=11",
                     "DivisionalQuantity=False", "Numerator=1", "Denominator=1", "FNOperation()"}));
  ASSERT_EQ(fnReceipt(device()).positions.size(), 1u);
  // 12.50 × 1.5 = 18.75, held as 187500 in ten-thousandths.
  EXPECT_EQ(fnReceipt(device()).positions[0].amount, Currency::fromRaw(187500));
}

TEST_F(FNOperationTest, FractionalQuantityStillWritesTheDisabledQuantity) {
  Find<QCheckBox>(page, "chkDivisionalQuantity")->click();
  EXPECT_FALSE(Edit(page, "edtQuantity")->isEnabled());
  EXPECT_TRUE(Edit(page, "edtNumerator")->isEnabled());
  Edit(page, "edtNumerator")->setText("1");
  Edit(page, "edtDenominator")->setText("4");
  Click(page, "btnFNOperation");
  // Quantity is still written as 1 though its edit is disabled, followed by the fraction.
  EXPECT_EQ(From("Quantity=1"), (Strings{"Quantity=1", "StringForPrinting=Товар", "MeasureUnit=0",
                                          "DivisionalQuantity=True", "Numerator=1", "Denominator=4", "FNOperation()"}));
  // The default price of 100 times 1/4 gives 25.
  EXPECT_EQ(fnReceipt(device()).positions.at(0).amount, Currency::fromUnits(25));
}

TEST_F(FNOperationTest, AssignedStatusOnlyForMarkedItemSigns) {
  const struct {
    int itemIndex, itemCode;
    bool enabled;
  } cases[] = {{0, 1, false}, {26, 27, false}, {27, 30, true}, {30, 33, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.itemCode);
    Combo("cbPaymentItemSign")->setCurrentIndex(c.itemIndex);
    Combo("cbProductAssignedStatus")->setCurrentIndex(7);  // 255
    EXPECT_EQ(Combo("cbProductAssignedStatus")->isEnabled(), c.enabled);
    ClearJournal();
    Click(page, "btnFNOperation");
    const Strings a = Actions();
    EXPECT_NE(std::find(a.begin(), a.end(), "PaymentItemSign=" + std::to_string(c.itemCode)), a.end());
    // A disabled combo still sends 0 even with the 255 entry selected.
    EXPECT_NE(std::find(a.begin(), a.end(), std::string("ProductAssignedStatus=") + (c.enabled ? "255" : "0")), a.end());
    // Cancelling makes each iteration start without an open receipt.
    Click(page, "btnCancelCheck");
  }
}

TEST_F(FNOperationTest, OpenButtonsMapTheTypeWhilePositionsSendIndexPlusOne) {
  // OpenCheck swaps indexes 1 and 2, unlike the position's index plus one.
  const int opened[] = {0, 2, 1, 3};
  for (int index = 0; index < 4; ++index) {
    SCOPED_TRACE(index);
    Combo("cbCheckType")->setCurrentIndex(index);
    ClearJournal();
    Click(page, "btnOpenCheck");
    EXPECT_EQ(Actions(), (Strings{"CheckType=" + std::to_string(opened[index]), "OpenCheck()"}));
    ClearJournal();
    Click(page, "btnFNOperation");
    EXPECT_EQ(Actions()[2], "CheckType=" + std::to_string(index + 1));
    EXPECT_EQ(PanelText("edtResult"), "(0) Ошибок нет");  // the open receipt is of the same kind
    Click(page, "btnCancelCheck");
  }
  Combo("cbCheckType")->setCurrentIndex(2);  // Расход
  ClearJournal();
  Click(page, "btnFNOpenCorrectionReceipt");
  // The correction button uses the OpenCheck mapping: index 2 sends 1.
  EXPECT_EQ(Actions(), (Strings{"CheckType=1", "FNOpenCheckCorrection()"}));
  EXPECT_TRUE(fnReceipt(device()).correction);
}

TEST_F(FNOperationTest, CloseWritesEverySumAndShowsChangeNumberAndUnsignedSign) {
  // The shift is open (document 2) on an FN whose serial gives document 3 a sign above 2^31.
  std::string serial = "9999078900000000";
  // Tries serials until document 3's fiscal sign reaches 3000000000, above the 2147483647 that a
  // signed 32-bit value holds, so the memo must show it unsigned.
  for (int n = 0; fnFiscalSign(serial, 3) < 3000000000u; ++n) serial = "99990789" + std::to_string(10000000 + n);
  device().state<FiscalStorage>().status.serialNumber = serial;
  ASSERT_EQ(openShift(device()), kOk);
  Driver().setPointPosition(true);
  auto payments = std::make_unique<TfmExPayments>();
  // The extra payments form supplies 1 for sum 3 and 2 for sum 13, which appear in the close's
  // actions.
  payments->Summ[3] = Currency::fromUnits(1);
  payments->Summ[13] = Currency::fromUnits(2);
  fmExPayments = payments.get();
  // One position at the default price of 100 opens the receipt to be closed.
  Click(page, "btnFNOperation");
  Edit(page, "edtSumm1")->setText("100");
  Edit(page, "edtSumm2")->setText("0,5");
  Edit(page, "edtTaxValue1")->setText("16,67");
  Edit(page, "edtRoundingSumm")->setText("50");
  Combo("cbTaxSystem")->setCurrentIndex(4);  // ПСН
  ClearJournal();
  Click(page, "btnFNCloseCheckEx");
  Strings expected{"Summ1=100.0000", "Summ2=0.5000", "Summ3=1.0000"};
  for (int i = 4; i <= 12; ++i) expected.push_back("Summ" + std::to_string(i) + "=0.0000");
  expected.insert(expected.end(), {"Summ13=2.0000", "Summ14=0.0000", "Summ15=0.0000", "Summ16=0.0000",
                                   "TaxValue1=16.6700"});
  for (int i = 2; i <= 10; ++i) expected.push_back("TaxValue" + std::to_string(i) + "=0.0000");
  expected.insert(expected.end(), {"AddTaxesEnabled=False", "RoundingSumm=50.0000", "TaxType=32",
                                   "StringForPrinting=Строка для печати", "FNCloseCheckEx()"});
  // All 16 sums and 10 tax values are written, zeros included, with tax system index 4 sent as
  // TaxType 32.
  EXPECT_EQ(Actions(), expected);
  // 100 less 50 kopecks of rounding, paid 103.50: 4.00 back.
  EXPECT_EQ(memo(), "Сдача: 4.00\n№ ФД : 3\nФП   : " + QString::number(fnFiscalSign(serial, 3)));
  // The emulated FN's counter confirms that document 3 was made.
  EXPECT_EQ(device().state<FiscalStorage>().status.documentNumber, 3);
}

TEST_F(FNOperationTest, AnUnderpaidCloseShowsNothingButTheResult) {
  Click(page, "btnFNOperation");
  Edit(page, "edtSumm1")->setText("99,99");
  Click(page, "btnFNCloseCheckEx");
  EXPECT_EQ(memo(), "");
  // 99.99 against a total of 100 is refused with code 69 and no memo text.
  EXPECT_EQ(PanelText("edtResult"), "(69) Сумма оплаты меньше итога чека");
  Edit(page, "edtSumm1")->setText("100");
  Click(page, "btnFNCloseCheckEx");
  // An exact payment gives zero change.
  EXPECT_TRUE(memo().startsWith("Сдача: 0.00\n"));
}

TEST_F(FNOperationTest, BadInputCallsNoMethod) {
  // The price holds a letter O among digits, the rounding sum needs an integer, and a 1025-digit
  // sum is rejected for cash income.
  const struct {
    const char* edit;
    std::string text;
    const char* button;
    QString message;
  } cases[] = {
      {"edtPrice", "1O0", "btnFNOperation", "Некорректное значение в поле\n\"Price\""},
      {"edtQuantity", "", "btnFNOperation", "'' не является допустимым вещественным числом"},
      {"edtSumm15", "x", "btnFNCloseCheckEx", "Некорректное значение в поле\n\"Summ15\""},
      {"edtRoundingSumm", "0,5", "btnFNCloseCheckEx", "'0,5' не является допустимым целым числом"},
      {"edtSumm1", std::string(1025, '1'), "btnCashIncome",
       "Некорректное значение в поле \"Сумма 1\""},
  };
  // Each bad value stops before any driver call with one message and leaves its button enabled;
  // the edit is restored afterwards.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.edit);
    const QString old = Edit(page, c.edit)->text();
    Edit(page, c.edit)->setText(QString::fromStdString(c.text));
    TestDialogs.messages.clear();
    ClearJournal();
    Click(page, c.button);
    EXPECT_TRUE(Calls().empty());
    ASSERT_EQ(TestDialogs.texts().size(), 1);
    EXPECT_EQ(TestDialogs.texts()[0], c.message);
    EXPECT_TRUE(Find<QPushButton>(page, c.button)->isEnabled());
    Edit(page, c.edit)->setText(old);
  }
}

TEST_F(FNOperationTest, CancelClearsTheBlockLineEvenWhenItFails) {
  World::instance().script("SysAdminCancelCheck", {115});
  Click(page, "btnCancelCheck");
  // OperationBlockFirstString=0 is written after the failed call, and the panel keeps the error.
  EXPECT_EQ(Actions(), (Strings{"SysAdminCancelCheck()", "OperationBlockFirstString=0"}));
  EXPECT_EQ(PanelText("edtResult"), "(115) Команда не поддерживается в данном режиме");
}

TEST_F(FNOperationTest, SubtotalCashAndNonClearableSums) {
  Click(page, "btnSubtotal");
  EXPECT_EQ(memo(), "");  // no receipt: the check ends the action
  Click(page, "btnFNOperation");
  Click(page, "btnSubtotal");
  EXPECT_EQ(memo(), "Подытог чека: 100.00");
  Click(page, "btnCancelCheck");

  deviceRegisters(device()).nonClearable = {Currency::fromRaw(12345), Currency::fromUnits(7), {}, {}};
  ClearJournal();
  Click(page, "btnFNGetClearableSumm");
  EXPECT_EQ(Actions(), (Strings{"FNGetNonClearableSumm()"}));
  // Raw 12345 shows as 1,2345 in this locale; whole units show without decimals and empty sums as
  // 0.
  EXPECT_EQ(memo(), "Сумма 1: 1,2345\nСумма 2: 7\nСумма 3: 0\nСумма 4: 0");

  Edit(page, "edtSumm1")->setText("5");
  ClearJournal();
  Click(page, "btnCashIncome");
  EXPECT_EQ(Actions(), (Strings{"Summ1=5.0000", "CashIncome()"}));
  EXPECT_EQ(memo(), "Сумма 1: 1,2345\nСумма 2: 7\nСумма 3: 0\nСумма 4: 0");  // kept
}

TEST_F(FNOperationTest, AgentButtonSendsTheAgentPagesPositionTags) {
  Find<QCheckBox>(agent, "chkAgent6")->setChecked(true);
  Find<QRadioButton>(agent, "rbTagsDocument")->setChecked(true);  // the position form all the same
  for (const char* box : {"chkUse1044", "chkUse1073", "chkUse1074", "chkUse1026", "chkUse1005", "chkUse1016",
                          "chkUse1171", "chkUse1225"})
    Find<QCheckBox>(agent, box)->setChecked(false);
  Edit(agent, "edt1075")->setText("+7900, +7901");
  Edit(agent, "edtSupplierINN")->setText("7700000000");
  Click(page, "btnFNOperationAgent");
  // chkAgent6 gives 1222 the value 64, bit 6. The two phones split at the comma into two 1075 tags
  // inside 1223, the INN goes as tag 1226, and an empty 1224 structure is still sent.
  EXPECT_EQ(From("FNOperation()"),
            (Strings{"FNOperation()", "TagNumber=1222", "TagType=0", "TagValueInt=64", "FNSendTagOperation()",
                     "TagNumber=1223", "FNBeginSTLVTag()", "TagNumber=1075", "TagType=7", "TagValueStr=+7900",
                     "FNAddTag()", "TagNumber=1075", "TagType=7", "TagValueStr=+7901", "FNAddTag()",
                     "FNSendSTLVTagOperation()", "TagNumber=1226", "TagType=7", "TagValueStr=7700000000",
                     "FNSendTagOperation()", "TagNumber=1224", "FNBeginSTLVTag()", "FNSendSTLVTagOperation()"}));
  EXPECT_EQ(PanelText("edtResult"), "(0) Ошибок нет");

  // Without agent data no structure 1223 goes out; the supplier's always does.
  Find<QCheckBox>(agent, "chkUse1075")->setChecked(false);
  ClearJournal();
  Click(page, "btnFNOperationAgent");
  const Strings calls = Calls();
  // Only structure 1224 remains.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "FNBeginSTLVTag"), 1);
}

TEST_F(FNOperationTest, AgentButtonWithoutTheAgentPage) {
  auto* alone = MakePage<TfmFNOperation>();
  ClearJournal();
  Click(alone, "btnFNOperationAgent");
  // The position is still written before the missing page is reported.
  EXPECT_EQ(Calls(), (Strings{"FNOperation"}));
  EXPECT_EQ(TestDialogs.texts(), (QStringList{"Cannot find Agent page"}));

  // A refused position ends the action before the agent's tags.
  World::instance().script("FNOperation", {51});
  ClearJournal();
  Click(page, "btnFNOperationAgent");
  EXPECT_EQ(Calls(), (Strings{"FNOperation"}));
}

TEST_F(FNOperationTest, ReceiptIsReadBackFromTheFN) {
  Click(page, "btnOpenCheck");
  Edit(page, "edtName")->setText("Хлеб");
  Edit(page, "edtPrice")->setText("40");
  Click(page, "btnFNOperation");
  Edit(page, "edtName")->setText("Билет");
  Edit(page, "edtPrice")->setText("60");
  Combo("cbTax1")->setCurrentIndex(3);
  // chkAgent2 gives 1222 the value 4, on this second position only.
  Find<QCheckBox>(agent, "chkAgent2")->setChecked(true);
  Edit(agent, "edt1044")->setText("Оплата");
  Edit(agent, "edt1171")->setText("+7495");
  Edit(agent, "edt1225")->setText("ООО Поставщик");
  // The FN takes no empty agent texts and no INN that is not one: unused fields stay unsent.
  for (const char* use : {"chkUse1026", "chkUse1005", "chkUse1016", "chkUse1226"}) Find<QCheckBox>(agent, use)->setChecked(false);
  Click(page, "btnFNOperationAgent");
  Edit(page, "edtSumm1")->setText("50");
  Edit(page, "edtSumm2")->setText("50");
  Edit(page, "edtTaxValue1")->setText("6,67");
  Click(page, "btnFNCloseCheckEx");
  ASSERT_EQ(PanelText("edtResult"), "(0) Ошибок нет");

  // The receipt just closed is the latest document in the emulated FN.
  const int number = device().state<FiscalStorage>().status.documentNumber;
  const auto& docs = device().state<FiscalStorage>().documents;
  ASSERT_EQ(docs.count(number), 1u);
  const FnDocumentInfo& doc = docs.at(number);
  EXPECT_EQ(doc.type, 3);
  EXPECT_EQ(doc.operationType, 1);
  EXPECT_EQ(doc.sum, Currency::fromUnits(100));
  // The memo ends with this document's number and sign.
  EXPECT_TRUE(memo().endsWith("№ ФД : " + QString::number(number) + "\nФП   : " + QString::number(doc.fiscalSign)));

  const std::vector<int> tags = Tags(doc.tlv);
  EXPECT_EQ(std::count(tags.begin(), tags.end(), 1059), 2);
  // Amounts are stored in hundredths: the 100.00 total reads 10000, the two 50.00 payments 5000
  // each, and the 6.67 tax 667.
  EXPECT_EQ(Number(Value(doc.tlv, 1020)), 10000u);
  EXPECT_EQ(Number(Value(doc.tlv, 1031)), 5000u);
  EXPECT_EQ(Number(Value(doc.tlv, 1081)), 5000u);
  EXPECT_EQ(Number(Value(doc.tlv, 1102)), 667u);
  EXPECT_EQ(Number(Value(doc.tlv, 1040)), static_cast<uint64_t>(number));
  EXPECT_EQ(Number(Value(doc.tlv, 1055)), 1u);
  // The second position carries its agent and supplier data.
  const auto items = ParseTlv(doc.tlv);
  // The last 1059 found scanning backwards is the second position.
  const auto second = std::find_if(items.rbegin(), items.rend(), [](const auto& t) { return t.first == 1059; });
  EXPECT_EQ(Value(second->second, 1030), Cp866("Билет"));
  // Tax index 3 is sent as 4, as with the other combos.
  EXPECT_EQ(Number(Value(second->second, 1199)), 4u);
  EXPECT_EQ(Number(Value(second->second, 1222)), 4u);
  EXPECT_EQ(Value(Value(second->second, 1223), 1044), Cp866("Оплата"));
  EXPECT_EQ(Tags(Value(second->second, 1224)), (std::vector<int>{1171, 1225}));
  // The first position is the third top-level entry of this document.
  EXPECT_EQ(Value(ParseTlv(doc.tlv)[2].second, 1030), Cp866("Хлеб"));
  EXPECT_EQ(Value(ParseTlv(doc.tlv)[2].second, 1222), "<none>");  // the first has no agent data

  // On the paper record, tags included.
  const auto& paper = device().paper;
  for (const char* line : {"ПРОДАЖА", "Хлеб", "Билет", "ИТОГ =100.00", "НАЛИЧНЫМИ =50.00", "БЕЗНАЛИЧНЫМИ =50.00",
                           "СУММА НДС 20% =6.67"})
    EXPECT_NE(std::find(paper.begin(), paper.end(), line), paper.end()) << line;
  // The supplier name tag is printed with its number and title.
  EXPECT_NE(std::find(paper.begin(), paper.end(), "  1225 Наименование поставщика: ООО Поставщик"), paper.end());
}

}  // namespace
