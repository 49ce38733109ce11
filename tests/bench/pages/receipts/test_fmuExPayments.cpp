/*
 * Checks the two extra-payment dialogs, whose Summ arrays hold amounts converted from the edits'
 * texts. Conversion runs when OK is clicked, and again when a dialog is built from text kept in
 * the parameters key. In both cases it goes edit by edit and stops at the first text that is not
 * an amount, showing a message that names that property.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <gtest/gtest.h>

#include "PageFixture.h"
#include "fmuExPayments.h"
#include "fmuExPayments2.h"
#include "DriverTypes.h"
#include "untUtil.h"

namespace {

using zentor::Currency;

class ExPaymentsTest : public PageTest {};

TEST_F(ExPaymentsTest, FirstStartHoldsZeros) {
  TfmExPayments ex;
  TfmExPayments2 ex2;
  // Only the indices the dialogs use are checked: 3 to 13 in the first dialog and 5 to 16 in the
  // second.
  for (int i = 3; i <= 13; ++i) EXPECT_EQ(ex.Summ[i], Currency{}) << i;
  for (int i = 5; i <= 16; ++i) EXPECT_EQ(ex2.Summ[i], Currency{}) << i;
  // The tooltip holds the property name, which for this edit is one less than the number in the
  // edit's name.
  EXPECT_EQ(Edit(&ex2, "edtSumm17")->toolTip(), "Summ16");
  EXPECT_EQ(Edit(&ex2, "edtSumm5")->maxLength(), 16);
  EXPECT_EQ(ex.windowTitle(), "Доп. типы оплаты");
}

TEST_F(ExPaymentsTest, OkConvertsEveryEdit) {
  TfmExPayments2 ex2;
  Edit(&ex2, "edtSumm14")->setText("12,5");
  Edit(&ex2, "edtSumm17")->setText("1 000.01");
  Click(&ex2, "btnOk");
  EXPECT_EQ(ex2.result(), QDialog::Accepted);
  // Raw values carry four decimal places, so "12,5" becomes 125000 and "1 000.01" becomes
  // 10000100. A comma as the separator and a space as grouping are both accepted.
  EXPECT_EQ(ex2.Summ[14], Currency::fromRaw(125000));
  EXPECT_EQ(ex2.Summ[16], Currency::fromRaw(10000100));  // sum 16 from the edit "edtSumm17"
  EXPECT_EQ(ex2.Summ[15], Currency{});
}

TEST_F(ExPaymentsTest, AnInvalidSumNamesItsPropertyAndKeepsTheDialogOpen) {
  TfmExPayments2 ex2;
  Edit(&ex2, "edtSumm5")->setText("5");
  Edit(&ex2, "edtSumm7")->setText("abc");
  Edit(&ex2, "edtSumm8")->setText("8");
  // The result is reset so that the check below shows OK did not accept the dialog.
  ex2.setResult(0);
  Click(&ex2, "btnOk");
  EXPECT_EQ(TestDialogs.texts(), QStringList{"Некорректное значение в поле\n\"Summ7\""});
  EXPECT_EQ(ex2.result(), 0);
  EXPECT_EQ(ex2.Summ[5], Currency::fromUnits(5));  // converted before the bad edit
  EXPECT_EQ(ex2.Summ[8], Currency{});               // after it: the old value
}

TEST_F(ExPaymentsTest, ClosingWithoutOkKeepsTheSumsAndTheTypedTextIsConvertedAtTheNextStart) {
  {
    TfmExPayments ex;
    Edit(&ex, "edtSumm3")->setText("3.33");
    ex.reject();
    EXPECT_EQ(ex.Summ[3], Currency{});
  }
  // The text typed into the first dialog outlives it through the parameters key, and the new
  // dialog converts it while being built: "3.33" gives raw 33300.
  TfmExPayments again;
  EXPECT_EQ(Edit(&again, "edtSumm3")->text(), "3.33");
  EXPECT_EQ(again.Summ[3], Currency::fromRaw(33300));
  EXPECT_TRUE(OpenParamsKey(false)->contains("fmExPayments.edtSumm3"));
}

TEST_F(ExPaymentsTest, AnAmountThatFailsAtStartIsShownAndTheDialogStillExists) {
  {
    auto key = OpenParamsKey(true);
    key->setValue("fmExPayments.edtSumm3", "1");
    key->setValue("fmExPayments.edtSumm4", "bad");
    key->setValue("fmExPayments.edtSumm5", "5");
  }
  TfmExPayments ex;
  EXPECT_EQ(TestDialogs.texts(), QStringList{"Некорректное значение в поле\n\"Summ4\""});
  EXPECT_EQ(ex.Summ[3], Currency::fromUnits(1));
  // Conversion stopped at "bad", so index 5 keeps its zero although its text is valid.
  EXPECT_EQ(ex.Summ[5], Currency{});
  EXPECT_EQ(Edit(&ex, "edtSumm4")->text(), "bad");
}

}  // namespace
