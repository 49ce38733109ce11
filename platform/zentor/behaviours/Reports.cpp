// Reports onto the paper record: X and Z reports, department, tax, cashier, hour and
// goods reports, the Z report through the device buffer, the operation registers and
// the FN settlement state report.
#include "Reports.h"

#include <cstdio>

#include "../Behaviours.h"
#include "../Emulator.h"
#include "FiscalStorage.h"
#include "Printing.h"
#include "Registers.h"
#include "Status.h"

namespace zentor {

namespace {

void printReport(Device& d, std::string_view title) {
  printText(d, title);
  d.paper.emplace_back(kFullCutLine);
}

// A report that the FN keeps as a document.
void printFnReport(Device& d, std::string_view title) {
  takeDocumentNumber(d);
  printReport(d, title);
}

void addReport(World& w, const char* method, const char* title) {
  w.addBehaviour(method, [title](CallContext& c) {
    printReport(*c.device(), title);
    return kOk;
  });
}

}  // namespace

void registerReportBehaviours(World& w) {
  addReport(w, "PrintReportWithoutCleaning", "СУТОЧНЫЙ ОТЧЕТ БЕЗ ГАШЕНИЯ");
  // The Z report closes the shift (not while a receipt is open).
  w.addBehaviour("PrintReportWithCleaning", [](CallContext& c) -> int {
    EcrStatus& s = c.device()->state<EcrStatus>();
    if (s.ecrMode == 8) return kBadParam;
    printFnReport(*c.device(), "СУТОЧНЫЙ ОТЧЕТ С ГАШЕНИЕМ");
    s.ecrMode = 4;
    return kOk;
  });
  addReport(w, "PrintDepartmentReport", "ОТЧЕТ ПО ОТДЕЛАМ");
  addReport(w, "PrintTaxReport", "ОТЧЕТ ПО НАЛОГАМ");
  addReport(w, "PrintCashierReport", "ОТЧЕТ ПО КАССИРАМ");
  addReport(w, "PrintHourlyReport", "ПОЧАСОВОЙ ОТЧЕТ");
  addReport(w, "PrintWareReport", "ОТЧЕТ ПО ТОВАРАМ");
  w.addBehaviour("PrintOperationReg", [](CallContext& c) {
    Device& d = *c.device();
    printText(d, "ОПЕРАЦИОННЫЕ РЕГИСТРЫ");
    const auto& regs = deviceRegisters(d).operation;
    for (size_t n = 0; n < regs.size(); ++n) {
      char line[32];
      std::snprintf(line, sizeof line, "%3zu: %d", n, regs[n].content);
      printText(d, line);
    }
    d.paper.emplace_back(kFullCutLine);
    return kOk;
  });
  w.addBehaviour("PrintZReportInBuffer", [](CallContext& c) {
    ++c.device()->state<ReportState>().bufferedZReports;
    return kOk;
  });
  w.addBehaviour("PrintZReportFromBuffer", [](CallContext& c) {
    Device& d = *c.device();
    ReportState& s = d.state<ReportState>();
    if (s.bufferedZReports == 0) return static_cast<int>(kEndOfData);
    for (; s.bufferedZReports > 0; --s.bufferedZReports) printFnReport(d, "СУТОЧНЫЙ ОТЧЕТ С ГАШЕНИЕМ");
    return static_cast<int>(kOk);
  });
  w.addBehaviour("FNBuildCalculationStateReport", [](CallContext& c) {
    Device& d = *c.device();
    ReportState& s = d.state<ReportState>();
    c.setInt("DocumentNumber", takeDocumentNumber(d));
    c.setInt("FiscalSign", static_cast<int>(s.fiscalSign));
    c.setInt("DocumentCount", s.unconfirmedCount);
    // The date and the time of day travel apart, as the page adds them back together.
    const double day = static_cast<double>(static_cast<int64_t>(s.firstUnconfirmed.value));
    c.set<PropType::DateTime>("Date", TDateTime{day});
    c.set<PropType::DateTime>("Time", TDateTime{s.firstUnconfirmed.value - day});
    printReport(d, "ОТЧЕТ О ТЕКУЩЕМ СОСТОЯНИИ РАСЧЕТОВ");
    return kOk;
  });
}

}  // namespace zentor
