/*
 * Drives the fiscal-storage correction-receipt page through its widgets and checks three things:
 * the driver writes it journals, the text in its memo, and the document the simulated fiscal
 * storage keeps. Each test fills edits and lists, clicks one button, and compares Actions() or
 * Calls() against the expected sequence. The full form writes sixteen sums, then the flags and the
 * list choices, then calls the build. The obsolete form writes one sum and the check type. The tag
 * form starts a receipt and sends two basis tags before the same writes. SumWrites turns edit
 * values into the expected sum writes.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QPlainTextEdit>

#include "PageFixture.h"
#include "behaviours/FNDocuments.h"
#include "behaviours/FNReceipts.h"
#include "behaviours/Status.h"
#include "fmuFNOperation2.h"

using namespace zentor;

namespace {

class FNOperation2Test : public PageTest {
 protected:
  // SetUp fixes the date, which the basis tag later sends. It then clears the journal, so that
  // writes made while building the page never appear in Actions().
  void SetUp() override {
    PageTest::SetUp();
    page = MakePageOnMain<TfmFNOperation2>();
    Find<QDateEdit>(page, "dtpDate")->setDate(QDate(2026, 3, 8));
    ClearJournal();
  }
  QString memo() { return Find<QPlainTextEdit>(page, "Memo")->toPlainText(); }
  QComboBox* Combo(const char* name) { return Find<QComboBox>(page, name); }
  // The writes of the full form for the sums as the edits hold them.
  static Strings SumWrites(const Strings& Values) {
    Strings out;
    const int numbers[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 17, 18, 19, 20};
    for (size_t i = 0; i < Values.size(); ++i) out.push_back("Summ" + std::to_string(numbers[i]) + "=" + Values[i]);
    return out;
  }
  Device& device() { return World::instance().device(); }
  TfmFNOperation2* page = nullptr;
};

TEST_F(FNOperation2Test, FullFormWritesEverySumThenTheKindAndShowsTheDocument) {
  Edit(page, "edtSumm1")->setText("150");
  Edit(page, "edtSumm3")->setText("150");
  Edit(page, "edtSumm7")->setText("25");
  // The comma decimal is accepted, and the write uses a point with four places: "1.5000" at index
  // 12, which is Summ17.
  Edit(page, "edtSumm17")->setText("1,5");
  Find<QCheckBox>(page, "chkAddTaxes")->setChecked(true);
  // List indexes are not written as they stand. Index 1 of cbCalculationSign becomes
  // CalculationSign=3, and index 3 of cbTaxSystem becomes TaxType=8.
  Combo("cbCorrectionType")->setCurrentIndex(1);
  Combo("cbCalculationSign")->setCurrentIndex(1);
  Combo("cbTaxSystem")->setCurrentIndex(3);  // ЕНВД
  Click(page, "btnFNBuildCorrectionReceipt2");
  Strings expected(16, "0.0000");
  expected[0] = expected[2] = "150.0000";
  expected[6] = "25.0000";
  expected[12] = "1.5000";
  expected = SumWrites(expected);
  expected.insert(expected.end(), {"AddTaxesEnabled=True", "CorrectionType=1", "CalculationSign=3", "TaxType=8",
                                   "FNBuildCorrectionReceipt2()"});
  EXPECT_EQ(Actions(), expected);
  // The receipt number, the FD number taken from the simulated storage, and the fiscal sign form
  // the memo's three lines. The fiscal sign is cast to uint32_t so that it prints unsigned.
  const int number = device().state<FiscalStorage>().status.documentNumber;
  EXPECT_EQ(memo(), QString(" Номер чека              : 1\n Номер ФД                : %1\n"
                            " Фискальный признак      : %2")
                        .arg(number)
                        .arg(static_cast<uint32_t>(Driver().FiscalSign())));
  const FnDocumentInfo& doc = device().state<FiscalStorage>().documents.at(number);
  EXPECT_EQ(doc.type, 31);
  EXPECT_EQ(doc.operationType, 3);
  // The stored sum is 150 although Summ1 and Summ3 each hold 150, so it is not their 300 total.
  EXPECT_EQ(doc.sum, Currency::fromUnits(150));
}

// The tax type is 1 shifted left by the list index: 0 gives 1, 3 gives 8, 5 gives 32.
TEST_F(FNOperation2Test, TaxSystemIsOneBitByItsIndex) {
  const struct {
    int index, taxType;
  } cases[] = {{0, 1}, {3, 8}, {5, 32}};
  for (const auto& c : cases) {
    Combo("cbTaxSystem")->setCurrentIndex(c.index);
    ClearJournal();
    Click(page, "btnFNBuildCorrectionReceipt2");
    const Strings a = Actions();
    // TaxType is the last write before the build call, so it sits second from the end.
    EXPECT_EQ(a[a.size() - 2], "TaxType=" + std::to_string(c.taxType));
  }
}

// An index of -1 leaves a list without a selection. Its key is then left out rather than written
// as a default, and the obsolete form drops CheckType as well.
TEST_F(FNOperation2Test, ListsWithoutASelectionWriteNothing) {
  Combo("cbTaxSystem")->setCurrentIndex(-1);
  Combo("cbCalculationSign")->setCurrentIndex(-1);
  Click(page, "btnFNBuildCorrectionReceipt2");
  const Strings a = Actions();
  EXPECT_EQ(Strings(a.end() - 3, a.end()), (Strings{"AddTaxesEnabled=False", "CorrectionType=0",
                                                     "FNBuildCorrectionReceipt2()"}));
  ClearJournal();
  Click(page, "btnFNBuildCorrectionReceipt");
  EXPECT_EQ(Actions(), (Strings{"Summ1=0.0000", "FNBuildCorrectionReceipt()"}));
}

TEST_F(FNOperation2Test, ObsoleteFormWritesOneSumAndTheCheckType) {
  Edit(page, "edtSumm1")->setText("10");
  Edit(page, "edtSumm2")->setText("x");  // not read by this form
  Combo("cbCalculationSign")->setCurrentIndex(1);
  Click(page, "btnFNBuildCorrectionReceipt");
  // CheckType uses the same index mapping as CalculationSign. The "x" in Summ2 raises no error
  // dialog, because this form reads only Summ1.
  EXPECT_EQ(Actions(), (Strings{"Summ1=10.0000", "CheckType=3", "FNBuildCorrectionReceipt()"}));
  EXPECT_TRUE(memo().startsWith(" Номер чека"));
  EXPECT_TRUE(TestDialogs.texts().isEmpty());
}

TEST_F(FNOperation2Test, BasisGoesBetweenTheStartAndTheBuildAtMidnight) {
  Edit(page, "edtDocNumber")->setText("");
  Edit(page, "edtSumm1")->setText("5");
  Edit(page, "edtSumm2")->setText("5");
  // The empty document number goes out as an empty string tag 1179. The page date goes out as tag
  // 1178 at midnight. Then come the full form's writes, with the lists at their start values,
  // which give CalculationSign=1 and TaxType=1.
  Click(page, "btnCorrectionReceiptWithTags");
  Strings expected{"FNBeginCorrectionReceipt()", "TagNumber=1179", "TagType=7", "TagValueStr=", "FNSendTag()",
                   "TagNumber=1178", "TagType=6", "TagValueDateTime=2026-03-08 00:00:00.000", "FNSendTag()"};
  Strings sums(16, "0.0000");
  sums[0] = sums[1] = "5.0000";
  for (const auto& w : SumWrites(sums)) expected.push_back(w);
  expected.insert(expected.end(), {"AddTaxesEnabled=False", "CorrectionType=0", "CalculationSign=1", "TaxType=1",
                                   "FNBuildCorrectionReceipt2()"});
  EXPECT_EQ(Actions(), expected);
  // Two newlines mean the three result lines were shown.
  EXPECT_EQ(memo().count('\n'), 2);
  // The basis is in the correction receipt the FN keeps.
  const FnDocumentInfo& doc =
      device().state<FiscalStorage>().documents.at(device().state<FiscalStorage>().status.documentNumber);
  EXPECT_NE(doc.tlv.find(std::string("\x9B\x04\x00\x00", 4)), std::string::npos);  // 1179, empty
  EXPECT_NE(doc.tlv.find(std::string("\x9A\x04\x04\x00", 4)), std::string::npos);  // 1178, four bytes
}

TEST_F(FNOperation2Test, ATypoStartsNoCorrectionReceipt) {
  // "1,2,3" is not a number. Validation runs before any driver call and names the field in its
  // message, so the receipt is never begun. The full-form button also writes nothing while the
  // edit keeps the bad text.
  Edit(page, "edtSumm19")->setText("1,2,3");
  Click(page, "btnCorrectionReceiptWithTags");
  EXPECT_TRUE(Actions().empty());
  EXPECT_EQ(TestDialogs.texts(), (QStringList{"Некорректное значение в поле\n\"Summ19\""}));
  EXPECT_FALSE(fnReceipt(device()).correctionBegun);
  Click(page, "btnFNBuildCorrectionReceipt2");
  EXPECT_TRUE(Actions().empty());
}

TEST_F(FNOperation2Test, AFailedCallEndsTheActionWithoutResultLines) {
  // script makes the named call return the given code. The journal then stops at the failing call,
  // and no result lines reach the memo.
  World::instance().script("FNSendTag", {2});
  Click(page, "btnCorrectionReceiptWithTags");
  EXPECT_EQ(Calls(), (Strings{"FNBeginCorrectionReceipt", "FNSendTag"}));
  EXPECT_EQ(memo(), "");
  ClearJournal();
  World::instance().script("FNBuildCorrectionReceipt2", {51});
  Click(page, "btnFNBuildCorrectionReceipt2");
  EXPECT_EQ(memo(), "");
  // The failing code is shown at the start of the result panel in parentheses.
  EXPECT_EQ(PanelText("edtResult").left(4), "(51)");
}

}  // namespace
