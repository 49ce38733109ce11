/*
 * Lays out twelve report and shift buttons two per row above a result memo. The ten print buttons
 * clear the memo and call one driver method each through PrintReport. Opening the shift on model
 * 254 also reads the short status and writes the key-update state to the memo. The settlement
 * state report writes its document number, fiscal sign, count of unconfirmed documents and date of
 * the first unconfirmed one.
 */
#include "fmuReports.h"

#include <QGridLayout>
#include <QPlainTextEdit>
#include <QPushButton>

#include "LangUtils.h"
#include "PrinterTypes.h"
#include "SysUtils.h"
#include "untDateText.h"
#include "untDriver.h"
#include "untMemoLines.h"
#include "untPageControls.h"

namespace {

// The model whose shift opening also reports the key update.
constexpr int kKeyUpdateModel = 254;

}  // namespace

TfmReports::TfmReports(QWidget* parent) : TPage(parent, "fmReports", "Отчеты") {
  memResult = ResultMemo("memResult");

  // Each entry holds the object name, caption, driver method name and handler of one button.
  struct Item {
    const char* name;
    const char* caption;
    const char* method;
    void (TfmReports::*handler)();
  };
  const Item items[] = {
      {"btnPrintReportWithoutCleaning", "Снять отчёт без гашения", "PrintReportWithoutCleaning",
       &TfmReports::btnPrintReportWithoutCleaningClick},
      {"btnPrintReportWithCleaning", "Закрыть смену", "PrintReportWithCleaning",
       &TfmReports::btnPrintReportWithCleaningClick},
      {"btnPrintDepartmentReport", "Снять отчёт по отделам", "PrintDepartmentReport",
       &TfmReports::btnPrintDepartmentReportClick},
      {"btnPrintTaxReport", "Снять отчет по налогам", "PrintTaxReport", &TfmReports::btnPrintTaxReportClick},
      {"btnPrintCashierReport", "Снять отчёт по кассирам", "PrintCashierReport",
       &TfmReports::btnPrintCashierReportClick},
      {"btnPrintHourlyReport", "Снять отчёт почасовой", "PrintHourlyReport", &TfmReports::btnPrintHourlyReportClick},
      {"btnPrintWareReport", "Снять отчёт по товарам", "PrintWareReport", &TfmReports::btnPrintWareReportClick},
      {"btnPrintZReportInBuffer", "Снять отчёт с гашением в буфер", "PrintZReportInBuffer",
       &TfmReports::btnPrintZReportInBufferClick},
      {"btnPrintZReportFromBuffer", "Распечатать отчёт с гашением из буфера", "PrintZReportFromBuffer",
       &TfmReports::btnPrintZReportFromBufferClick},
      {"btnPrintOperationReg", "Печать операционных регистров", "PrintOperationReg",
       &TfmReports::btnPrintOperationRegClick},
      {"btnOpenSession", "Открыть смену", "OpenSession", &TfmReports::btnOpenSessionClick},
      {"btnBuildCalculationStateReport", "Отчет о состоянии расчетов", "FNBuildCalculationStateReport",
       &TfmReports::btnBuildCalculationStateReportClick},
  };
  auto* grid = new QGridLayout(this);
  int row = 0;
  for (const Item& item : items) {
    // Item i goes to row i/2, column i%2, so the fifth item (i = 4) sits at row 2, column 0.
    grid->addWidget(ActionButton(item.name, item.caption, item.method, item.handler), row / 2, row % 2);
    ++row;
  }
  // The memo takes the row after the last button row. (row + 1) / 2 rounds up, so 12 buttons give
  // row 6, and 11 would too.
  grid->addWidget(memResult, (row + 1) / 2, 0, 1, 2);
  grid->setRowStretch((row + 1) / 2, 1);
}

// The leading space indents these lines.
void TfmReports::AddMemoLine(const QString& Text) { memResult->appendPlainText(" " + Text); }

void TfmReports::AddLine(const QString& Name, const QString& Value) {
  memResult->appendPlainText(NameValueLine(Name, Value));
}

void TfmReports::PrintReport(int (TDriver::*Method)()) {
  // The memo is cleared so no lines of an earlier action stay beside a report; the method's return
  // code is not checked here.
  memResult->clear();
  (Driver().*Method)();
}

void TfmReports::btnPrintDepartmentReportClick() { PrintReport(&TDriver::PrintDepartmentReport); }
void TfmReports::btnPrintReportWithCleaningClick() { PrintReport(&TDriver::PrintReportWithCleaning); }
void TfmReports::btnPrintTaxReportClick() { PrintReport(&TDriver::PrintTaxReport); }
void TfmReports::btnPrintOperationRegClick() { PrintReport(&TDriver::PrintOperationReg); }
void TfmReports::btnPrintReportWithoutCleaningClick() { PrintReport(&TDriver::PrintReportWithoutCleaning); }
void TfmReports::btnPrintZReportInBufferClick() { PrintReport(&TDriver::PrintZReportInBuffer); }
void TfmReports::btnPrintZReportFromBufferClick() { PrintReport(&TDriver::PrintZReportFromBuffer); }
void TfmReports::btnPrintCashierReportClick() { PrintReport(&TDriver::PrintCashierReport); }
void TfmReports::btnPrintHourlyReportClick() { PrintReport(&TDriver::PrintHourlyReport); }
void TfmReports::btnPrintWareReportClick() { PrintReport(&TDriver::PrintWareReport); }

QString TfmReports::GetUpdateKeysResult(int ResultCode, int Status) {
  QString text;
  switch (ResultCode) {
    case 0:
      // The bits of Status above the two low ones hold the count of updated keys, so Status 0x0A
      // gives 2.
      text = QString::fromStdString(
          Format(GetRes("ОБНОВЛЕНО КЛЮЧЕЙ: %d, ОШИБОК НЕТ").toStdString().c_str(), Status >> 2));
      break;
    // Codes 254 and 255 get fixed texts; any other nonzero code gets the FN error description.
    case 254:
      text = GetRes("Обновление не требуется");
      break;
    case 255:
      text = GetRes("НЕТ СВЯЗИ");
      break;
    default:
      text = QString::fromStdString(GetFNErrorDescription(ResultCode));
  }
  // The two low bits flag a failed update, and bit 1 adds the support hint. For example, 0x0A has
  // bit 1 set, while 0x09 has only bit 0.
  if (Status & 0x03) {
    text += '\n';
    text += (Status & 0x02)
                ? GetRes("Обновление ключей проверки не выполнено. Обратитесь в службу технической поддержки")
                : GetRes("Обновление ключей проверки не выполнено.");
  }
  return text;
}

void TfmReports::btnOpenSessionClick() {
  TDriver& d = Driver();
  memResult->clear();
  Check(d.OpenSession());
  // On any other model the memo stays empty after the shift opens.
  if (d.GetModelID() != kKeyUpdateModel) return;
  // The key-update fields come from the short status, so it is read after the opening.
  Check(d.GetShortECRStatus());
  AddMemoLine(GetRes("Состояние обновления ключей:"));
  AddMemoLine(GetUpdateKeysResult(d.UpdateKeysResultCode(), d.UpdateKeysStatus()));
}

void TfmReports::btnBuildCalculationStateReportClick() {
  TDriver& d = Driver();
  memResult->clear();
  Check(d.FNBuildCalculationStateReport());
  // Values are shown as unsigned 32-bit numbers, so -1 prints as 4294967295.
  auto u32 = [](int v) { return QString::number(static_cast<uint32_t>(v)); };
  AddLine(GetRes("Номер ФД"), u32(d.DocumentNumber()));
  AddLine(GetRes("Фискальный признак"), u32(d.FiscalSign()));
  AddLine(GetRes("Кол-во неподтвержденных документов"), u32(d.DocumentCount()));
  AddLine(GetRes("Дата первого неподтвержденного документа"), DateTimeToStr(d.Date(), d.Time()));
}
