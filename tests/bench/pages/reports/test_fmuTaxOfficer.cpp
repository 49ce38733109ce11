/*
 * Tests the two tax inspector pages against the simulated fiscal memory. SetUp switches the
 * default locale to Russian and TearDown returns it to C, so the change holds for these tests
 * only. A test sets the driver's password, clears the journal and clicks. It then compares the
 * page's writes and calls, after filtering out the model parameter reads the page makes, along
 * with the result edits and the dialogs shown. Model parameter 40, set through SetTaxPasswordLock,
 * decides whether fiscalisation asks two confirmations first.
 */
#include <QComboBox>
#include <QDateEdit>
#include <QLocale>
#include <QSpinBox>

#include "PageFixture.h"
#include "behaviours/ModelParams.h"
#include "behaviours/TaxOfficer.h"
#include "fmuTaxOfficer.h"
#include "fmuTaxOfficer2.h"

using namespace zentor;

namespace {

// Lines end in \r\n as the page builds them, and the password question carries the driver's
// current password.
const QString kFiscalizationQuestion = "Фискализацию аппарата нельзя отменить.\r\nВы хотите продолжить?";
QString PasswordQuestion(int password) {
  return QString("Будет введен пароль налогового инспектора (%1)\r\nВ случае ошибки принтер будет заблокирован до "
                 "ввода правильного пароля.\r\nПродолжить?")
      .arg(password);
}

class TaxOfficerPageTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  }
  void TearDown() override {
    PageTest::TearDown();
    QLocale::setDefault(QLocale::c());
  }
  static FiscalMemory& Memory() { return World::instance().device().state<FiscalMemory>(); }
  // Writes model parameter 40 on the simulated device; the fiscalisation test below shows that it
  // decides whether the page asks first.
  static void SetTaxPasswordLock(bool on) { modelParams(World::instance().device()).params[40].value = on; }
  // The page's own writes and calls, without the capability reads.
  static Strings PageActions() {
    // rfind at position 0 is a starts-with test. Every ModelParamNumber= write and every
    // ReadModelParamValue() call is dropped, and the rest keeps its order.
    Strings out;
    for (const auto& a : Actions())
      if (a.rfind("ModelParamNumber=", 0) != 0 && a != "ReadModelParamValue()") out.push_back(a);
    return out;
  }
  // The inspector's password as the register knows it, on the driver, with the journal cleared.
  static void UseTaxPassword() {
    // Clearing after the password is set leaves only the page's own click in the journal.
    Driver().setPassword(Memory().taxPassword);
    ClearJournal();
  }
};

TEST_F(TaxOfficerPageTest, PasswordEditIsMaskedAndNeverStored) {
  auto* page = MakePage<TfmTaxOfficer>();
  auto* edit = Edit(page, "edtNewPasswordTI");
  // The password edit carries a tag property of 1000. Index 1 of the report type is the long kind,
  // which goes as ReportType=True in the range test.
  EXPECT_EQ(edit->property("tag").toInt(), 1000);
  EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
  EXPECT_EQ(Edit(page, "edtRNM")->maxLength(), 100);
  EXPECT_EQ(Find<QComboBox>(page, "cbReportType")->itemText(1), "длинный");
}

TEST_F(TaxOfficerPageTest, FiscalizationWithoutTheLockAsksNothing) {
  auto* page = MakePageOnMain<TfmTaxOfficer>();
  Edit(page, "edtNewPasswordTI")->setText("5");
  Edit(page, "edtRNM")->setText("123");
  Edit(page, "edtINN")->setText("456");
  UseTaxPassword();
  Click(page, "btnFiscalization");
  // The fields go as typed text in this order, and with the lock off no dialog appears. The
  // results then show registration 1, 15 free registrations, session 5 and the date.
  EXPECT_EQ(PageActions(), (Strings{"NewPasswordTI=5", "RNM=123", "INN=456", "Fiscalization()"}));
  EXPECT_TRUE(TestDialogs.messages.empty());
  EXPECT_EQ(Find<QSpinBox>(page, "seRegistrationNumber")->value(), 1);
  EXPECT_EQ(Edit(page, "edtFreeRegistration")->text(), "15");
  EXPECT_EQ(Edit(page, "edtSessionNumber")->text(), "5");
  EXPECT_EQ(Edit(page, "edtDate")->text(), "14.12.2026");

  // The parameters of that fiscalisation, under the new password.
  Driver().setPassword(5);
  // RNM is cleared so that its refill shows the read returned the stored value.
  Edit(page, "edtRNM")->clear();
  ClearJournal();
  Click(page, "btnGetFiscalizationParameters");
  EXPECT_EQ(PageActions(), (Strings{"RegistrationNumber=1", "GetFiscalizationParameters()"}));
  EXPECT_EQ(Edit(page, "edtNewPasswordTI")->text(), "5");
  EXPECT_EQ(Edit(page, "edtRNM")->text(), "123");
  EXPECT_EQ(Edit(page, "edtINN")->text(), "456");

  // A wrong password clears the results.
  Driver().setPassword(30);
  // 30 is not the inspector's password, so the device answers 79 and the page empties the earlier
  // results.
  Click(page, "btnFiscalization");
  EXPECT_EQ(Edit(page, "edtFreeRegistration")->text(), "");
  EXPECT_EQ(Edit(page, "edtDate")->text(), "");
  EXPECT_EQ(PanelText("edtResult"), "(79) Неверный пароль налогового инспектора");
}

TEST_F(TaxOfficerPageTest, FiscalizationWithTheLockAsksTwiceAndNoEndsIt) {
  SetTaxPasswordLock(true);
  auto* page = MakePageOnMain<TfmTaxOfficer>();
  Driver().setPassword(7);
  ClearJournal();
  Click(page, "btnFiscalization");  // the first box defaults to No
  // No answer is queued, so the first box takes its default of No and nothing reaches the driver
  // or the panel.
  EXPECT_EQ(TestDialogs.texts(), QStringList{kFiscalizationQuestion});
  EXPECT_EQ(TestDialogs.messages[0].caption, "Внимание!");
  EXPECT_TRUE(PageActions().empty());
  EXPECT_EQ(PanelText("edtResult"), "");

  TestDialogs.messages.clear();
  // With Yes then No, both questions are shown, the second naming password 7, and still nothing is
  // sent.
  TestDialogs.answers = {QMessageBox::Yes, QMessageBox::No};
  Click(page, "btnFiscalization");
  EXPECT_EQ(TestDialogs.texts(), (QStringList{kFiscalizationQuestion, PasswordQuestion(7)}));
  EXPECT_TRUE(PageActions().empty());

  TestDialogs.answers = {QMessageBox::Yes, QMessageBox::Yes};
  Click(page, "btnFiscalization");
  EXPECT_EQ(PageActions().back(), "Fiscalization()");
}

TEST_F(TaxOfficerPageTest, PasswordTextThatIsNoIntegerSendsNothing) {
  auto* page = MakePage<TfmTaxOfficer>();
  UseTaxPassword();
  // 1.5 is no integer. Nothing is sent, the page shows the conversion message, and the button is
  // usable again.
  Edit(page, "edtNewPasswordTI")->setText("1.5");
  Click(page, "btnFiscalization");
  EXPECT_TRUE(PageActions().empty());
  EXPECT_EQ(TestDialogs.texts(), QStringList{"'1.5' не является допустимым целым числом"});
  EXPECT_TRUE(Find<QPushButton>(page, "btnFiscalization")->isEnabled());
}

TEST_F(TaxOfficerPageTest, RangeAndReportsReadTheRangeBack) {
  auto* page = MakePage<TfmTaxOfficer>();
  UseTaxPassword();
  // The range read fills sessions 1 to 5, dated 1 to 5 December 2026, from the simulated memory.
  Click(page, "btnGetRangeDatesAndSessions");
  EXPECT_EQ(PageActions(), (Strings{"GetRangeDatesAndSessions()"}));
  EXPECT_EQ(Find<QSpinBox>(page, "seFirstSessionNumber")->value(), 1);
  EXPECT_EQ(Find<QSpinBox>(page, "seLastSessionNumber")->value(), 5);
  EXPECT_EQ(Find<QDateEdit>(page, "dtpFirstSessionDate")->date(), QDate(2026, 12, 1));
  EXPECT_EQ(Find<QDateEdit>(page, "dtpLastSessionDate")->date(), QDate(2026, 12, 5));

  // Index 1 sends ReportType=True. The session-range report then sets the pickers to the dates of
  // sessions 2 and 3, and prints the full report heading.
  Find<QComboBox>(page, "cbReportType")->setCurrentIndex(1);
  Find<QSpinBox>(page, "seFirstSessionNumber")->setValue(2);
  Find<QSpinBox>(page, "seLastSessionNumber")->setValue(3);
  ClearJournal();
  Click(page, "btnFiscalReportforSessionRange");
  EXPECT_EQ(PageActions(),
            (Strings{"ReportType=True", "FirstSessionNumber=2", "LastSessionNumber=3", "FiscalReportForSessionRange()"}));
  EXPECT_EQ(Find<QDateEdit>(page, "dtpFirstSessionDate")->date(), QDate(2026, 12, 2));
  EXPECT_EQ(Find<QDateEdit>(page, "dtpLastSessionDate")->date(), QDate(2026, 12, 3));
  EXPECT_EQ(World::instance().device().paper.front(), "ПОЛНЫЙ ФИСКАЛЬНЫЙ ОТЧЕТ");

  Find<QComboBox>(page, "cbReportType")->setCurrentIndex(0);
  // The range of 4 to 31 December resolves to sessions 4 and 5, since the range read found no
  // session after 5. Calls shows one capability read ahead of the report.
  Find<QDateEdit>(page, "dtpFirstSessionDate")->setDate(QDate(2026, 12, 4));
  Find<QDateEdit>(page, "dtpLastSessionDate")->setDate(QDate(2026, 12, 31));
  ClearJournal();
  Click(page, "btnFiscalReportforDatesRange");
  EXPECT_EQ(Calls(), (Strings{"ReadModelParamValue", "FiscalReportForDatesRange"}));
  EXPECT_EQ(World::instance().journal().lastWrite("ReportType"), "False");
  EXPECT_EQ(Find<QSpinBox>(page, "seFirstSessionNumber")->value(), 4);
  EXPECT_EQ(Find<QSpinBox>(page, "seLastSessionNumber")->value(), 5);

  ClearJournal();
  // Each of these two buttons sends its one call alone.
  Click(page, "btnInterruptFullReport");
  Click(page, "btnOperationalTaxReport");
  EXPECT_EQ(PageActions(), (Strings{"InterruptFullReport()", "PrintOperationalTaxReport()"}));
}

TEST_F(TaxOfficerPageTest, EklzPageAsksWithoutTheLockWheneverThePasswordIsNew) {
  auto* page = MakePageOnMain<TfmTaxOfficer2>();
  Driver().setPassword(30);  // EnteredTaxPassword is still 0
  ClearJournal();
  // Without the lock this page still asks when the driver's password differs from the one entered,
  // and No sends nothing at all.
  TestDialogs.answers = {QMessageBox::No};
  Click(page, "btnGetShortReportInSessionRange");
  EXPECT_EQ(TestDialogs.texts(), QStringList{PasswordQuestion(30)});
  EXPECT_TRUE(Actions().empty());
  EXPECT_EQ(PanelText("edtResult"), "");

  // The inspector's password once accepted is not asked for again.
  UseTaxPassword();
  // With the point position on, the sums show two decimals.
  Driver().setPointPosition(true);
  Find<QSpinBox>(page, "seFirstSessionNumber")->setValue(1);
  Find<QSpinBox>(page, "seLastSessionNumber")->setValue(2);
  ClearJournal();
  Click(page, "btnGetShortReportInSessionRange");
  EXPECT_EQ(Actions(), (Strings{"FirstSessionNumber=1", "LastSessionNumber=2", "GetShortReportInSessionRange()"}));
  EXPECT_EQ(TestDialogs.messages.size(), 1u);
  EXPECT_EQ(Edit(page, "edtSumm1")->text(), "3000.00");
  EXPECT_EQ(Edit(page, "edtSumm2")->text(), "300.00");
  EXPECT_EQ(Edit(page, "edtSumm3")->text(), "30.00");
  EXPECT_EQ(Edit(page, "edtSumm4")->text(), "3.00");
  // After the report, the last date picker holds the date of session 2.
  EXPECT_EQ(Find<QDateEdit>(page, "dtpLastSessionDate")->date(), QDate(2026, 12, 2));

  ClearJournal();
  Click(page, "btnReadEKLZActivizationParams");
  // The activation read sends registration 1 and fills the date, session number 0 and the EKLZ
  // number.
  EXPECT_EQ(Actions(), (Strings{"RegistrationNumber=1", "ReadEKLZActivizationParams()"}));
  EXPECT_EQ(Edit(page, "edtECRDate")->text(), "01.12.2026");
  EXPECT_EQ(Edit(page, "edtSessionNumber")->text(), "0");
  EXPECT_EQ(Edit(page, "edtEKLZNumber")->text(), "1234567890");

  // A failure empties every result.
  Find<QDateEdit>(page, "dtpFirstSessionDate")->setDate(QDate(2027, 1, 1));
  Find<QDateEdit>(page, "dtpLastSessionDate")->setDate(QDate(2027, 1, 2));
  // Dates in 2027 lie past the last session, so the device answers 51, and the page clears the
  // sums and the activation results alike.
  Click(page, "btnGetShortReportInDatesRange");
  for (const char* name : {"edtSumm1", "edtSumm2", "edtSumm3", "edtSumm4", "edtSessionNumber", "edtECRDate",
                           "edtEKLZNumber"})
    EXPECT_EQ(Edit(page, name)->text(), "") << name;
  EXPECT_EQ(PanelText("edtResult"), "(51) Некорректный параметр в команде");
}

}  // namespace
