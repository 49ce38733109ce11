/*
 * Tests for the FN registration page. It validates the INN, then writes the time zone, the automat
 * number and the extended modes to device tables before building the report. The report is built
 * with the driver timeout raised to 10000 and then set back to its previous value. Other tests
 * read the registration results back into the page and memo, send a reregistration with its reason
 * code, read registration TLV and text, ask about OSU support, and edit the reason mask through
 * its dialog. Each test starts from an unregistered FN and a fixed register clock.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLocale>
#include <QPlainTextEdit>
#include <algorithm>

#include "PageFixture.h"
#include "behaviours/FiscalStorage.h"
#include "behaviours/ModelParams.h"
#include "behaviours/Status.h"
#include "behaviours/Tables.h"
#include "behaviours/Wizard.h"
#include "fmuFNFiscalization.h"
#include "fmuReasonCodes.h"

using namespace zentor;

namespace {

// Fixture for the registration page, with helpers for its boxes, combos, the emulated FN and
// device tables.
class FNFiscalizationTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    // A new FN, not yet registered, in a register whose clock says 14.12.2026 10:00.
    Device& dev = World::instance().device();
    // Replacing the FN under its own serial number leaves it unregistered, so every test registers
    // from scratch.
    replaceFN(dev, dev.state<FiscalStorage>().status.serialNumber);
    dev.state<EcrStatus>().dateTime = encodeDateTime(2026, 12, 14, 10);
    page = MakePageOnMain<TfmFNFiscalization>();
    Main->show();  // the page shows: its time zone choice starts empty
    // 3000 is the timeout the page must put back after building a report.
    Driver().setTimeout(3000);
    ClearJournal();
  }
  QString memo() { return Find<QPlainTextEdit>(page, "Memo")->toPlainText(); }
  QCheckBox* Box(const char* name) { return Find<QCheckBox>(page, name); }
  QComboBox* Combo(const char* name) { return Find<QComboBox>(page, name); }
  FiscalStorage& fn() { return World::instance().device().state<FiscalStorage>(); }
  Table& table(int n) { return *deviceTables(World::instance().device()).find(n); }
  // The actions from the first write of Name on.
  static Strings From(const std::string& first) {
    Strings a = Actions();
    auto it = std::find(a.begin(), a.end(), first);
    return Strings(it, a.end());
  }
  TfmFNFiscalization* page = nullptr;
};

TEST_F(FNFiscalizationTest, Defaults) {
  // A page made apart from the shown window has a default INN, reason index 1 and no time zone.
  // The automat number is enabled only when work mode 2 is checked.
  auto* alone = MakePage<TfmFNFiscalization>();
  EXPECT_EQ(Edit(alone, "edtINN")->text(), "123456789012");
  EXPECT_EQ(Find<QComboBox>(alone, "cbReasonCode")->currentIndex(), 1);
  EXPECT_EQ(Find<QComboBox>(alone, "cbTimeZone")->currentIndex(), -1);
  EXPECT_FALSE(Edit(alone, "edtAutomatNumber")->isEnabled());
  Find<QCheckBox>(alone, "chbWorkMode2")->setChecked(true);
  EXPECT_TRUE(Edit(alone, "edtAutomatNumber")->isEnabled());
  // The fixture's shown page also starts with no time zone.
  EXPECT_EQ(Combo("cbTimeZone")->currentIndex(), -1);
}

// The page reads model parameter 75 and writes the automat number to the table it names (24 in the
// emulated model), row 1, field 1.
TEST_F(FNFiscalizationTest, AutomatNumberGoesToTheTableOfModelParameterSeventyFive) {
  Box("chbWorkMode2")->setChecked(true);
  Edit(page, "edtAutomatNumber")->setText("A-17");
  Click(page, "btnFNFiscalization");
  const Strings a = From("ModelParamNumber=75");
  ASSERT_GE(a.size(), 7u);
  EXPECT_EQ(Strings(a.begin(), a.begin() + 7),
            (Strings{"ModelParamNumber=75", "ReadModelParamValue()", "TableNumber=24", "RowNumber=1", "FieldNumber=1",
                     "ValueOfFieldString=A-17", "WriteTable()"}));
  EXPECT_EQ(table(kAutomatTable).strAt(1, 1), "A-17");
}

// The registration number is trimmed of blanks. Tax boxes 0 and 5 give 1 + 32 = 33, work mode 3
// gives 2^3 = 8, and extended mode 1 gives 2.
TEST_F(FNFiscalizationTest, RegistrationWritesTheDataThenTheReportUnderALongerTimeout) {
  Edit(page, "edtKKTRegistrationNumber")->setText(" 0000000001043105 ");
  Box("chbTax0")->setChecked(true);
  Box("chbTax5")->setChecked(true);
  Box("chbWorkMode3")->setChecked(true);
  Box("chkWorkModeEx1")->setChecked(true);
  Edit(page, "edtReasonCodeEx")->setText("4294967297");  // low 32 bits: 1
  EXPECT_EQ(Edit(page, "edtTaxType")->text(), "33");
  EXPECT_EQ(Edit(page, "edtWorkMode")->text(), "8");
  EXPECT_EQ(Edit(page, "edtWorkModeEx")->text(), "2");
  Click(page, "btnFNFiscalization");
  const Strings a = Actions();
  ASSERT_GE(a.size(), 4u);
  EXPECT_EQ(Strings(a.begin(), a.begin() + 4),
            (Strings{"INN=123456789012", "KKTRegistrationNumber=0000000001043105", "TaxType=33", "WorkMode=8"}));
  // Field 21 gets the extended mode. Table 17, field 17 is then read before field 22 of table 11
  // is written. The report is built between Timeout=10000 and the restored 3000.
  EXPECT_EQ(From("FieldNumber=21"), (Strings{"FieldNumber=21", "ValueOfFieldInteger=2", "WriteTable()",
                                             "RowNumber=1", "TableNumber=17", "FieldNumber=17", "ReadTable()",
                                             "TableNumber=11", "RowNumber=1", "FieldNumber=22",
                                             "ValueOfFieldInteger=1", "WriteTable()", "Timeout=10000",
                                             "FNBuildRegistrationReport()", "Timeout=3000"}));
  EXPECT_EQ(table(kFSTable).intAt(1, 22), 1);
  ASSERT_EQ(fn().registrations.size(), 1u);
  EXPECT_EQ(fn().registrations[0].workModeEx, 2);
  // The report is the FN's next document.
  EXPECT_EQ(fn().registrations[0].documentNumber, World::instance().device().state<FiscalStorage>().status.documentNumber);
  // The memo starts with the title, a line of 40 dashes and then the document number.
  EXPECT_TRUE(memo().startsWith(" Сформировать отчет о регистрации ККТ\n " + QString(40, '-') + "\n Номер ФД"));
  EXPECT_EQ(Driver().Timeout(), 3000);
}

// A report failing with 2 still restores the timeout, and the memo keeps only its title and
// separator.
TEST_F(FNFiscalizationTest, TheTimeoutIsRestoredWhenTheReportFails) {
  World::instance().script("FNBuildRegistrationReport", {2});
  Click(page, "btnFNFiscalization");
  const Strings a = Actions();
  EXPECT_EQ(Strings(a.end() - 3, a.end()), (Strings{"Timeout=10000", "FNBuildRegistrationReport()", "Timeout=3000"}));
  EXPECT_EQ(memo().count('\n'), 1);  // title and separator only

  // The timeout restored is whatever was set before, here 20000, not a fixed 3000.
  Driver().setTimeout(20000);
  ClearJournal();
  Click(page, "btnFNFiscalization");
  const Strings b = Actions();
  EXPECT_EQ(Strings(b.end() - 2, b.end()), (Strings{"FNBuildRegistrationReport()", "Timeout=20000"}));
}

// INN type index 1 requires 10 characters, so a 12-character INN is refused before any driver
// call, by both report buttons.
TEST_F(FNFiscalizationTest, INNLengthIsCheckedBeforeAnyWrite) {
  Combo("cbINNType")->setCurrentIndex(1);
  Edit(page, "edtINN")->setText("123456789012");
  Click(page, "btnFNFiscalization");
  Click(page, "btnFNBuildReregistrationReport");
  EXPECT_TRUE(Actions().empty());
  EXPECT_EQ(TestDialogs.texts(), (QStringList{"Длина ИНН должна быть 10 символов", "Длина ИНН должна быть 10 символов"}));
}

// Time-zone index 2 is written as 3 to table 17, row 1, field 66, ahead of every other action.
TEST_F(FNFiscalizationTest, TheTimeZoneIsWrittenFirstAndAnyBoxClearsIt) {
  Combo("cbTimeZone")->setCurrentIndex(2);
  Click(page, "btnFNFiscalization");
  const Strings a = Actions();
  EXPECT_EQ(Strings(a.begin(), a.begin() + 5),
            (Strings{"TableNumber=17", "RowNumber=1", "FieldNumber=66", "ValueOfFieldInteger=3", "WriteTable()"}));
  EXPECT_EQ(table(17).intAt(1, 66), 3);

  // Checking any extended-mode box empties the time zone choice, so the next report writes no
  // field 66.
  Box("chkWorkModeEx0")->setChecked(true);
  EXPECT_EQ(Combo("cbTimeZone")->currentIndex(), -1);
  ClearJournal();
  Click(page, "btnFNBuildReregistrationReport");
  for (const auto& s : Actions()) EXPECT_NE(s, "FieldNumber=66");
}

// With table 17, field 17 set to 2, field 22 is never written, yet the registration still goes
// through.
TEST_F(FNFiscalizationTest, NoFieldTwentyTwoBelowFFDThree) {
  table(17).at(1, 17) = int64_t{2};
  Click(page, "btnFNFiscalization");
  for (const auto& s : Actions()) EXPECT_NE(s, "FieldNumber=22");
  EXPECT_EQ(fn().registrations.size(), 1u);
}

// With model parameter 32 at this value, registration writes no table and reading the results
// reads none. The memo shows the extended flags as 0.
TEST_F(FNFiscalizationTest, AModelOfTypeTwoGetsNoExtendedModeAndShowsItAsRead) {
  modelParams(World::instance().device()).params[32].value = int64_t{19};
  Click(page, "btnFNFiscalization");
  for (const auto& s : Actions()) EXPECT_NE(s, "WriteTable()") << testing::PrintToString(Actions());
  ClearJournal();
  Click(page, "btnFNGetFiscalizationResult");
  for (const auto& s : Actions()) EXPECT_NE(s, "ReadTable()");
  EXPECT_TRUE(memo().contains(" Расширенные признаки работы ККТ: 0\n"));
}

// The first click registers; reregistration with reason index 3 sends code 4 before the INN and
// adds a second registration record.
TEST_F(FNFiscalizationTest, ReregistrationSendsItsReasonFirst) {
  Click(page, "btnFNFiscalization");
  Combo("cbReasonCode")->setCurrentIndex(3);
  ClearJournal();
  Click(page, "btnFNBuildReregistrationReport");
  const Strings a = Actions();
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a[0], "RegistrationReasonCode=4");
  EXPECT_EQ(a[1], "INN=123456789012");
  EXPECT_EQ(Strings(a.end() - 2, a.end()), (Strings{"FNBuildReregistrationReport()", "Timeout=3000"}));
  EXPECT_TRUE(memo().startsWith(" Сформировать отчет о перерегистрации\n"));
  EXPECT_EQ(fn().registrations.size(), 2u);
}

// The OFD INN is placed in the FS table so the results can show it.
TEST_F(FNFiscalizationTest, ResultsFillTheMemoAndThePage) {
  auto& fs = table(kFSTable);
  fs.at(1, 12) = std::string("7704358518");
  Edit(page, "edtKKTRegistrationNumber")->setText("0000000001043105");
  Box("chbTax1")->setChecked(true);
  Box("chkWorkModeEx3")->setChecked(true);
  Click(page, "btnFNFiscalization");
  // The page forgets what it sent; the results bring it back.
  Box("chbTax1")->setChecked(false);
  Box("chkWorkModeEx3")->setChecked(false);
  Edit(page, "edtINN")->setText("");
  ClearJournal();
  Click(page, "btnFNGetFiscalizationResult");
  const QStringList lines = memo().split('\n');
  EXPECT_EQ(lines[0], " Запрос итогов фискализации ФН");
  EXPECT_TRUE(lines.contains(" ИНН ОФД                 : 7704358518"));
  // Reason code 0 has no text, so the line ends after "0, ".
  EXPECT_TRUE(lines.contains(" Код причины перерегистрации: 0, "));
  // The registration date comes from the register clock set in SetUp.
  EXPECT_TRUE(lines.contains(" Дата                    : 14.12.2026"));
  EXPECT_EQ(Edit(page, "edtINN")->text(), "123456789012");
  EXPECT_EQ(Edit(page, "edtKKTRegistrationNumber")->text(), "0000000001043105");
  EXPECT_TRUE(Box("chbTax1")->isChecked());
  EXPECT_EQ(Edit(page, "edtTaxType")->text(), "2");
  EXPECT_TRUE(Box("chkWorkModeEx3")->isChecked());
  EXPECT_EQ(Edit(page, "edtWorkModeEx")->text(), "8");

  Edit(page, "edtRegistrationNumber")->setText("1");
  ClearJournal();
  Click(page, "btnFNGetFiscalizationResultByNumber");
  EXPECT_EQ(Actions(), (Strings{"RegistrationNumber=1", "FNGetFiscalizationResultByNumber()"}));
  EXPECT_TRUE(memo().startsWith(" Запрос итогов фискализации ФН по номеру\n"));
}

// After registering, tag 1018 of registration 1 is requested and shown as space-separated hex
// bytes.
TEST_F(FNFiscalizationTest, RegistrationTagAsHex) {
  Click(page, "btnFNFiscalization");
  Edit(page, "edtTagNumber")->setText("1018");
  ClearJournal();
  Click(page, "btnReadRegistrationTag");
  EXPECT_EQ(Actions(), (Strings{"TagNumber=1018", "RegistrationNumber=1", "FNRequestRegistrationTLV()"}));
  EXPECT_EQ(memo(), "FA 03 0C 00 31 32 33 34 35 36 37 38 39 30 31 32");
}

TEST_F(FNFiscalizationTest, RegistrationDocumentAsText) {
  Click(page, "btnReadRegistrationDoc");
  EXPECT_EQ(Actions(), (Strings{"RequestDocumentType=1", "ShowTagNumber=True", "RegistrationNumber=1",
                                "FNGetDocumentAsString()"}));
}

// Without an OSU box, the begin button goes straight to FNBeginRegistrationReport.
TEST_F(FNFiscalizationTest, OSUQuestion) {
  // Without the OSU boxes nothing is asked.
  Click(page, "btnFNBeginFiscalization");
  EXPECT_TRUE(TestDialogs.messages.empty());
  EXPECT_EQ(Actions(), (Strings{"ReportTypeInt=0", "FNBeginRegistrationReport()"}));

  Box("chbWorkMode6")->setChecked(true);
  // A scripted error 55 from the OSU query brings a firmware warning. Answering Cancel stops the
  // action after that query.
  World::instance().script("FNGetOSUSupportStatus", {55});
  TestDialogs.answers = {QMessageBox::Cancel};
  ClearJournal();
  Click(page, "btnFNFiscalization");
  EXPECT_EQ(Calls(), (Strings{"FNGetOSUSupportStatus"}));
  ASSERT_EQ(TestDialogs.messages.size(), 1u);
  EXPECT_EQ(TestDialogs.messages[0].caption, "Внимание");
  EXPECT_TRUE(TestDialogs.messages[0].text.startsWith("Текущая прошивка ККТ \n"));

  // Status 255 makes the page warn that the FN lacks OSU. Answering Ok lets the begin report
  // follow.
  World::instance().replaceBehaviour("FNGetOSUSupportStatus", [](CallContext& c) {
    c.setInt("FNOSUSupportStatus", 255);
    return 0;
  });
  TestDialogs.answers = {QMessageBox::Ok};
  ClearJournal();
  Click(page, "btnFNBeginFiscalization");
  EXPECT_TRUE(TestDialogs.messages.back().text.startsWith("ФН не поддерживает ОСУ.\n"));
  EXPECT_EQ(Calls(), (Strings{"FNGetOSUSupportStatus", "FNBeginRegistrationReport"}));
}

// The global fmReasonCodes points at a local dialog only for the click and is reset after it.
TEST_F(FNFiscalizationTest, ReasonMaskThroughTheDialog) {
  TfmReasonCodes dialog;
  fmReasonCodes = &dialog;
  // 2147483649 is 0x80000001, the mask the dialog is opened with. The dialog's answer, 0x80000004,
  // comes back as 2147483652.
  Edit(page, "edtReasonCodeEx")->setText("2147483649");
  uint32_t shown = 0;
  TestDialogs.onExec = [&](QDialog*) {
    shown = dialog.GetCode();
    dialog.SetCode(0x80000004u);
    return int(QDialog::Accepted);
  };
  Click(page, "btn1");
  fmReasonCodes = nullptr;
  EXPECT_EQ(shown, 0x80000001u);
  EXPECT_EQ(Edit(page, "edtReasonCodeEx")->text(), "2147483652");
}

// Code 0 maps to an empty text, a known code to its description, and an unknown one to
// "Неизвестный код".
TEST(ReasonCodeToStr, Texts) {
  EXPECT_EQ(ReasonCodeToStr(0), "");
  EXPECT_EQ(ReasonCodeToStr(4), "Изменение настроек ККТ");
  EXPECT_EQ(ReasonCodeToStr(5), "Неизвестный код");
}

}  // namespace
