// Reports onto the paper record: X and Z reports, department, tax, cashier, hour and
// goods reports, the Z report through the device buffer, the operation registers and
// the FN settlement state report.
#include "Reports.h"

#include <cstdio>

#include "../Behaviours.h"
#include "../Emulator.h"
#include "BinUtils.h"
#include "FiscalStorage.h"
#include "Printing.h"
#include "Receipts.h"
#include "Registers.h"
#include "Status.h"
#include "TagCodec.h"
#include "Wizard.h"

namespace zentor {

namespace {

// The title is followed by a full cut, so each such report ends as a separate document on the
// paper record.
void printReport(Device& d, std::string_view title) {
  printText(d, title);
  d.paper.emplace_back(kFullCutLine);
}

void addReport(World& w, const char* method, const char* title) {
  // The title is captured as a pointer, which stays valid because every caller passes a string
  // literal.
  w.addBehaviour(method, [title](CallContext& c) {
    // The document number is taken before printing, so each of these reports uses one number even
    // though it prints only its title.
    takeRegisterDocumentNumber(*c.device());
    printReport(*c.device(), title);
    return kOk;
  });
}

// The shift's totals as the X and Z reports print them.
std::vector<std::string> shiftTotals(Device& d) {
  // deviceRegisters fills the registers if no receipt has touched them yet, so a fresh device
  // reports zero counts and sums.
  DeviceRegisters& r = deviceRegisters(d);
  static const char* kinds[] = {"ПРОДАЖ", "ПОКУПОК", "ВОЗВРАТОВ ПРОДАЖ", "ВОЗВРАТОВ ПОКУПОК"};
  // The lines are the session number, then one "count =amount" line for each of the four kinds in
  // the older order, then cash in, cash out and the drawer balance.
  std::vector<std::string> lines{"СМЕНА: " + std::to_string(d.state<FiscalStorage>().sessionNumber)};
  for (int k = 0; k < 4; ++k)
    lines.push_back(std::string(kinds[k]) + ": " +
                    std::to_string(r.operation[static_cast<size_t>(kShiftReceiptCount + k)].content) + " =" +
                    amountText(r.cash[kShiftReceiptSum + k].content));
  lines.push_back("ВНЕСЕНИЙ: " + std::to_string(r.operation[kShiftCashInCount].content) + " =" +
                  amountText(r.cash[kShiftCashInSum].content));
  lines.push_back("ВЫПЛАТ: " + std::to_string(r.operation[kShiftCashOutCount].content) + " =" +
                  amountText(r.cash[kShiftCashOutSum].content));
  lines.push_back("НАЛИЧНОСТЬ В КАССЕ =" + amountText(r.cash[kCashInDrawer].content));
  return lines;
}

void printReportLines(Device& d, const std::vector<std::string>& lines) {
  for (const std::string& l : lines) printText(d, l);
}

}  // namespace

int closeShift(Device& d, std::vector<std::string>* printed) {
  // The checks run in this order, so an open receipt is reported before a closed shift, and the FN
  // state and clock are checked only for an open shift.
  if (receiptState(d).open) return kReceiptOpen;
  if (!shiftOpen(d)) return kWrongMode;
  if (d.state<FiscalStorage>().status.lifeState != qx::kFnRegistered) return kFNWrongState;
  if (const int rc = fnClockCheck(d)) return rc;
  FiscalStorage& s = d.state<FiscalStorage>();
  DeviceRegisters& r = deviceRegisters(d);
  int receipts = 0;
  // The receipts of all four kinds are summed before the registers are cleared; for example, 3
  // sales and 1 sale return give tag 1118 the value 4.
  for (int k = 0; k < 4; ++k) receipts += r.operation[static_cast<size_t>(kShiftReceiptCount + k)].content;
  std::vector<std::string> lines{"СУТОЧНЫЙ ОТЧЕТ С ГАШЕНИЕМ"};
  // The totals are read here, before clearShiftRegisters runs, so the report shows the shift being
  // closed rather than zeros.
  for (std::string& l : shiftTotals(d)) lines.push_back(std::move(l));
  const int unsent = unsentCount(d);
  // The FN close-shift document carries the receipt count in tag 1118 and the unsent document
  // count in tag 1097. Its number, fiscal sign and date are printed below.
  const FnDocumentInfo& doc = makeFnDocument(
      d, kDocCloseShift, 0, {},
      {fnUInt32Tag(1118, static_cast<uint32_t>(receipts)), fnUInt32Tag(1097, static_cast<uint32_t>(unsent))});
  lines.push_back("ФН: " + d.state<FiscalStorage>().status.serialNumber);
  lines.push_back("ФД: " + std::to_string(doc.number));
  lines.push_back("ФП: " + std::to_string(doc.fiscalSign));
  lines.push_back(dateTimeText(doc.date));
  // The shift is marked closed both in the FN state and in its status copy, so the FN status
  // queries and the shift checks agree.
  s.sessionState = 0;
  d.state<FiscalStorage>().status.sessionState = 0;
  EcrStatus& ecr = d.state<EcrStatus>();
  // Mode 4 is the closed shift in ecrModeDescription, and clearing the session-open FM flag makes
  // the status queries report it closed.
  ecr.ecrMode = 4;
  ecr.fmFlags &= ~(1 << kIsFMSessionOpen);
  ecr.sessionNumber = s.sessionNumber;
  s.sessionOpened = {};
  clearShiftRegisters(d);
  // When the caller asks for the lines back, nothing is printed and no cut is added; the caller
  // decides where they go.
  if (printed) {
    *printed = std::move(lines);
  } else {
    printReportLines(d, lines);
    d.paper.emplace_back(kFullCutLine);
  }
  return kOk;
}

void registerReportBehaviours(World& w) {
  // The X report: the shift's totals, nothing cleared.
  w.addBehaviour("PrintReportWithoutCleaning", [](CallContext& c) -> int {
    Device& d = *c.device();
    // The X report refuses only an open receipt: it needs neither an open shift nor a registered
    // FN, and it changes no register.
    if (receiptState(d).open) return kReceiptOpen;
    takeRegisterDocumentNumber(d);
    printText(d, "СУТОЧНЫЙ ОТЧЕТ БЕЗ ГАШЕНИЯ");
    printReportLines(d, shiftTotals(d));
    d.paper.emplace_back(kFullCutLine);
    return kOk;
  });
  // The Z report closes the shift.
  w.addBehaviour("PrintReportWithCleaning", [](CallContext& c) { return closeShift(*c.device()); });
  addReport(w, "PrintDepartmentReport", "ОТЧЕТ ПО ОТДЕЛАМ");
  addReport(w, "PrintTaxReport", "ОТЧЕТ ПО НАЛОГАМ");
  addReport(w, "PrintCashierReport", "ОТЧЕТ ПО КАССИРАМ");
  addReport(w, "PrintHourlyReport", "ПОЧАСОВОЙ ОТЧЕТ");
  addReport(w, "PrintWareReport", "ОТЧЕТ ПО ТОВАРАМ");
  w.addBehaviour("PrintOperationReg", [](CallContext& c) {
    Device& d = *c.device();
    printText(d, "ОПЕРАЦИОННЫЕ РЕГИСТРЫ");
    // deviceRegisters is used, not readRegisters, so the registers are filled here if nothing has
    // filled them yet.
    const auto& regs = deviceRegisters(d).operation;
    for (size_t n = 0; n < regs.size(); ++n) {
      char line[32];
      // n stays below 200, so each line fits the buffer; for example, register 7 holding 12 prints
      // as "  7: 12".
      std::snprintf(line, sizeof line, "%3zu: %d", n, regs[n].content);
      printText(d, line);
    }
    d.paper.emplace_back(kFullCutLine);
    return kOk;
  });
  // The shift closes at once; its report waits in the buffer.
  w.addBehaviour("PrintZReportInBuffer", [](CallContext& c) {
    std::vector<std::string> lines;
    // A failed close returns its code and adds nothing to the buffer; a successful one leaves the
    // shift closed with its lines waiting.
    if (const int rc = closeShift(*c.device(), &lines)) return rc;
    c.device()->state<ReportState>().bufferedZReports.push_back(std::move(lines));
    return static_cast<int>(kOk);
  });
  w.addBehaviour("PrintZReportFromBuffer", [](CallContext& c) {
    Device& d = *c.device();
    ReportState& s = d.state<ReportState>();
    // An empty buffer answers kEndOfData and prints nothing.
    if (s.bufferedZReports.empty()) return static_cast<int>(kEndOfData);
    // Every waiting report is printed oldest first, each with its own cut, and then the buffer is
    // emptied so none prints twice.
    for (const auto& lines : s.bufferedZReports) {
      printReportLines(d, lines);
      d.paper.emplace_back(kFullCutLine);
    }
    s.bufferedZReports.clear();
    return static_cast<int>(kOk);
  });
  // The settlement state: the documents the OFD has not confirmed and the date of the first.
  w.addBehaviour("FNBuildCalculationStateReport", [](CallContext& c) -> int {
    Device& d = *c.device();
    if (receiptState(d).open) return kReceiptOpen;
    if (d.state<FiscalStorage>().status.lifeState != qx::kFnRegistered) return kFNWrongState;
    if (const int rc = fnClockCheck(d)) return rc;
    const int unsent = unsentCount(d);
    const FnDocumentInfo* first = firstUnsent(d);
    // With no unsent document the date is 0, both for the tag and for the Date and Time
    // properties.
    const TDateTime firstDate = first ? first->date : TDateTime{0};
    std::vector<TagRecord> tags{fnUInt32Tag(1097, static_cast<uint32_t>(unsent))};
    TagRecord when = fnTimeTag(1098, firstDate);
    // Without an unsent document, tag 1098 carries four zero bytes instead of an encoded time.
    if (!first) when.bytes = IntToBin(0, 4);
    tags.push_back(std::move(when));
    const FnDocumentInfo& doc = makeFnDocument(d, kDocCalculationState, 0, {}, std::move(tags));
    c.setInt("DocumentNumber", doc.number);
    // The fiscal sign is narrowed to int for the property.
    c.setInt("FiscalSign", static_cast<int>(doc.fiscalSign));
    c.setInt("DocumentCount", unsent);
    // The date and the time of day travel apart, as the page adds them back together.
    putDateTime(c, firstDate);
    printText(d, "ОТЧЕТ О ТЕКУЩЕМ СОСТОЯНИИ РАСЧЕТОВ");
    printText(d, "НЕПЕРЕДАННЫХ ФД: " + std::to_string(unsent));
    // The "not sent since" line is printed only when there is an unsent document.
    if (first) printText(d, "ФД НЕ ПЕРЕДАНЫ С: " + dateTimeText(firstDate));
    printText(d, "ФН: " + d.state<FiscalStorage>().status.serialNumber);
    printText(d, "ФД: " + std::to_string(doc.number));
    printText(d, "ФП: " + std::to_string(doc.fiscalSign));
    d.paper.emplace_back(kFullCutLine);
    return kOk;
  });
}

}  // namespace zentor
