/*
 * Tests the reports page and the non-clearable sums page. Each button should make exactly one
 * driver call and leave a title on the simulated paper. Opening a session on model 254 also reads
 * the short status and shows the key-update result. GetUpdateKeysResult builds its text from a
 * code and a status byte. The sums page prints labelled amounts for one check type or for types 1
 * to 4, and it stops at the first failed request.
 */
#include <QComboBox>
#include <QDateTime>
#include <QLocale>
#include <QPlainTextEdit>

#include "DateNames.h"
#include "PageFixture.h"
#include "PrinterTypes.h"
#include "behaviours/FiscalStorage.h"
#include "behaviours/Printing.h"
#include "behaviours/Registers.h"
#include "behaviours/Reports.h"
#include "behaviours/Status.h"
#include "behaviours/Wizard.h"
#include "fmuNonClearableSumm.h"
#include "fmuReports.h"

using namespace zentor;

namespace {

class ReportsPageTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    page = MakePageOnMain<TfmReports>();
    ClearJournal();
  }
  QString memo() { return Find<QPlainTextEdit>(page, "memResult")->toPlainText(); }
  Device& device() { return World::instance().device(); }

  TfmReports* page = nullptr;
};

TEST_F(ReportsPageTest, EachReportButtonCallsItsMethodAndPrints) {
  const struct {
    const char* button;
    const char* method;
    const char* title;
  } cases[] = {
      {"btnPrintReportWithoutCleaning", "PrintReportWithoutCleaning", "СУТОЧНЫЙ ОТЧЕТ БЕЗ ГАШЕНИЯ"},
      {"btnPrintReportWithCleaning", "PrintReportWithCleaning", "СУТОЧНЫЙ ОТЧЕТ С ГАШЕНИЕМ"},
      {"btnPrintDepartmentReport", "PrintDepartmentReport", "ОТЧЕТ ПО ОТДЕЛАМ"},
      {"btnPrintTaxReport", "PrintTaxReport", "ОТЧЕТ ПО НАЛОГАМ"},
      {"btnPrintCashierReport", "PrintCashierReport", "ОТЧЕТ ПО КАССИРАМ"},
      {"btnPrintHourlyReport", "PrintHourlyReport", "ПОЧАСОВОЙ ОТЧЕТ"},
      {"btnPrintWareReport", "PrintWareReport", "ОТЧЕТ ПО ТОВАРАМ"},
      {"btnPrintOperationReg", "PrintOperationReg", "ОПЕРАЦИОННЫЕ РЕГИСТРЫ"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    // The Z report closes the open shift.
    if (std::string(c.method) == "PrintReportWithCleaning") {
      ASSERT_EQ(openShift(device()), kOk);
    }
    Find<QPlainTextEdit>(page, "memResult")->setPlainText("old");
    device().paper.clear();
    ClearJournal();
    Click(page, c.button);
    EXPECT_EQ(Actions(), (Strings{std::string(c.method) + "()"}));
    // Each button's tooltip is the name of the driver method it calls.
    EXPECT_EQ(Find<QPushButton>(page, c.button)->toolTip().toStdString(), c.method);
    EXPECT_EQ(memo(), "");
    ASSERT_FALSE(device().paper.empty());
    EXPECT_EQ(device().paper.front(), c.title);
  }
}

TEST_F(ReportsPageTest, ZReportThroughTheBufferAndAnEmptyBuffer) {
  ASSERT_EQ(openShift(device()), kOk);
  device().paper.clear();
  Click(page, "btnPrintZReportFromBuffer");
  // Printing from an empty buffer fails with code 8 and prints nothing.
  EXPECT_EQ(PanelText("edtResult"), "(8) Данные отсутствуют");
  EXPECT_TRUE(device().paper.empty());
  // Writing the Z report to the buffer prints nothing. Only the following FromBuffer click prints
  // it.
  Click(page, "btnPrintZReportInBuffer");
  EXPECT_TRUE(device().paper.empty());
  Click(page, "btnPrintZReportFromBuffer");
  EXPECT_EQ(PanelText("edtResult"), "(0) Ошибок нет");
  EXPECT_EQ(device().paper.front(), "СУТОЧНЫЙ ОТЧЕТ С ГАШЕНИЕМ");
  EXPECT_EQ(Calls(), (Strings{"PrintZReportFromBuffer", "PrintZReportInBuffer", "PrintZReportFromBuffer"}));
}

TEST_F(ReportsPageTest, OpenSessionOfAnOrdinaryModelShowsNothing) {
  Click(page, "btnOpenSession");
  // After opening, the page reads parameter 32. On an ordinary model it goes no further and the
  // memo stays empty.
  EXPECT_EQ(Actions(), (Strings{"OpenSession()", "ModelParamNumber=32", "ReadModelParamValue()"}));
  EXPECT_EQ(memo(), "");
}

TEST_F(ReportsPageTest, OpenSessionOfModel254ShowsTheKeyUpdate) {
  device().modelId = 254;
  World::instance().script("GetShortECRStatus", {0});
  Driver().setUpdateKeysResultCode(0);
  // Bits 2 and up give the number of keys updated, here 5. Bit 1 adds the line about contacting
  // technical support.
  Driver().setUpdateKeysStatus(5 << 2 | 2);
  ClearJournal();
  Click(page, "btnOpenSession");
  EXPECT_EQ(Calls(), (Strings{"OpenSession", "ReadModelParamValue", "GetShortECRStatus"}));
  EXPECT_EQ(memo(),
            " Состояние обновления ключей:\n"
            " ОБНОВЛЕНО КЛЮЧЕЙ: 5, ОШИБОК НЕТ\n"
            "Обновление ключей проверки не выполнено. Обратитесь в службу технической поддержки");
}

TEST_F(ReportsPageTest, OpenSessionFailingEndsTheAction) {
  device().modelId = 254;
  World::instance().script("OpenSession", {80});
  Click(page, "btnOpenSession");
  // A failed OpenSession stops the action before any further driver call.
  EXPECT_EQ(Calls(), (Strings{"OpenSession"}));
  EXPECT_EQ(PanelText("edtResult").left(4), "(80)");
  World::instance().script("GetShortECRStatus", {51});
  Click(page, "btnOpenSession");
  EXPECT_EQ(memo(), "");
}

TEST(UpdateKeysResult, TextsByCodeAndStatusBits) {
  const struct {
    int code, status;
    QString text;
  } cases[] = {
      {0, 12, "ОБНОВЛЕНО КЛЮЧЕЙ: 3, ОШИБОК НЕТ"},
      {254, 0, "Обновление не требуется"},
      {255, 0, "НЕТ СВЯЗИ"},
      {2, 0, QString::fromStdString(GetFNErrorDescription(2))},
      {254, 1, "Обновление не требуется\nОбновление ключей проверки не выполнено."},
      {255, 3, "НЕТ СВЯЗИ\nОбновление ключей проверки не выполнено. Обратитесь в службу технической поддержки"},
  };
  for (const auto& c : cases) EXPECT_EQ(TfmReports::GetUpdateKeysResult(c.code, c.status), c.text) << c.code;
}

TEST_F(ReportsPageTest, CalculationStateReportShowsUnsignedNumbersAndTheDate) {
  // A shift opened and closed at 14:30 on a register whose clock stands there, not yet
  // confirmed by the OFD; the FN's serial is one whose third document has a sign above 2^31.
  World::instance().nowMs = [] { return int64_t{0}; };
  Device& dev = device();
  dev.state<EcrStatus>().dateTime = encodeDateTime(2024, 3, 5, 14, 30, 0);
  std::string serial = "9999078900000000";
  // Tries serials one after another until document 3's fiscal sign is at least 3000000000. The
  // printed value then only matches if it is shown unsigned.
  for (int n = 0; fnFiscalSign(serial, 3) < 3000000000u; ++n) serial = "99990789" + std::to_string(10000000 + n);
  replaceFN(dev, serial);
  dev.state<FiscalStorage>().status.lifeState = 3;
  ASSERT_EQ(openShift(dev), kOk);
  ASSERT_EQ(closeShift(dev), kOk);
  dev.paper.clear();
  Click(page, "btnBuildCalculationStateReport");
  // The date is formatted with the system locale's short date-time format, as the page does it.
  const QString when = LocaleDateTimeText(QDateTime(QDate(2024, 3, 5), QTime(14, 30)), QLocale::ShortFormat, QLocale::system());
  EXPECT_EQ(memo(),
            " Номер ФД                : 3\n"
            " Фискальный признак      : " + QString::number(fnFiscalSign(serial, 3)) + "\n"
            " Кол-во неподтвержденных документов: 2\n"
            " Дата первого неподтвержденного документа: " + when);
  EXPECT_EQ(device().paper.front(), "ОТЧЕТ О ТЕКУЩЕМ СОСТОЯНИИ РАСЧЕТОВ");
}

class NonClearablePageTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    page = MakePageOnMain<TfmNonClearableSumm>();
    regs = &deviceRegisters(World::instance().device());
    ClearJournal();
  }
  QString memo() { return Find<QPlainTextEdit>(page, "Memo")->toPlainText(); }

  TfmNonClearableSumm* page = nullptr;
  DeviceRegisters* regs = nullptr;
};

TEST_F(NonClearablePageTest, ShortSums) {
  // Raw 123456 is shown as 12.35, so the raw value has more decimals than are printed and is
  // rounded.
  regs->nonClearable = {Currency::fromDouble(1.5), Currency::fromUnits(2), {}, Currency::fromRaw(123456)};
  Click(page, "btnFNGetNonClearableSumm");
  EXPECT_EQ(Calls(), (Strings{"FNGetNonClearableSumm"}));
  EXPECT_EQ(memo(), "Приход: 1.50\nВозврат прихода: 2.00\nРасход: 0.00\nВозврат расхода: 12.35");
}

TEST_F(NonClearablePageTest, ExtendedSumsOfTheChosenTypeWithTheirTotal) {
  auto& sums = regs->nonClearableEx[3];
  sums[0] = Currency::fromDouble(0.1);
  sums[15] = Currency::fromDouble(0.2);
  // Combo index 2 sends CheckType 3, which gives the expense heading.
  Find<QComboBox>(page, "cbCheckType")->setCurrentIndex(2);
  Click(page, "btnFNGetNonClearableSummEx");
  EXPECT_EQ(Actions(), (Strings{"CheckType=3", "FNGetNonClearableSummEx()"}));
  const QStringList lines = memo().split('\n');
  // The heading, 16 Summ lines, a separator and the total make 19 lines. The total here is 0.10 +
  // 0.20 = 0.30.
  ASSERT_EQ(lines.size(), 19);
  EXPECT_EQ(lines[0], "Необн. суммы расхода:");
  EXPECT_EQ(lines[1], "Summ1 : 0.10");
  EXPECT_EQ(lines[9], "Summ9 : 0.00");
  EXPECT_EQ(lines[16], "Summ16: 0.20");
  EXPECT_EQ(lines[17], "-------------------------");
  EXPECT_EQ(lines[18], "Total : 0.30");
}

TEST_F(NonClearablePageTest, CorrectionSumsHaveTheirOwnLabels) {
  regs->nonClearableEx[5][1] = Currency::fromUnits(7);
  // Index 4 sends CheckType 5, which prints four correction labels and no total.
  Find<QComboBox>(page, "cbCheckType")->setCurrentIndex(4);
  Click(page, "btnFNGetNonClearableSummEx");
  EXPECT_EQ(memo(),
            "Необн. суммы коррекции:\n"
            "Коррекция прихода         : 0.00\n"
            "Коррекция возврата прихода: 7.00\n"
            "Коррекция расхода         : 0.00\n"
            "Коррекция возврата расхода: 0.00");
}

TEST_F(NonClearablePageTest, AllSumsCoverTypesOneToFourAndStopAtAFailure) {
  Click(page, "btnReadAllNonClearableSumm");
  EXPECT_EQ(Actions(), (Strings{"CheckType=1", "FNGetNonClearableSummEx()", "CheckType=2", "FNGetNonClearableSummEx()",
                                "CheckType=3", "FNGetNonClearableSummEx()", "CheckType=4",
                                "FNGetNonClearableSummEx()"}));
  const QStringList lines = memo().split('\n');
  EXPECT_EQ(lines.size(), 4 * 20);
  EXPECT_EQ(lines[20], "Необн. суммы возврата прихода:");
  EXPECT_EQ(lines.last(), "-------------------------");
  EXPECT_EQ(Find<QPlainTextEdit>(page, "Memo")->textCursor().position(), 0);

  // The third request fails with 51. Only types 1 and 2 are shown, two blocks of 20 lines.
  World::instance().script("FNGetNonClearableSummEx", {0, 0, 51});
  Click(page, "btnReadAllNonClearableSumm");
  EXPECT_EQ(memo().split('\n').size(), 2 * 20);
}

}  // namespace
