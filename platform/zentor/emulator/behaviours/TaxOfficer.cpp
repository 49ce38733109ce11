// Fiscalisation, fiscal-memory reports and EKLZ reports of the tax inspector.
#include "TaxOfficer.h"

#include <string>

#include "../Behaviours.h"
#include "../Emulator.h"
#include "Printing.h"

namespace zentor {

// Seeds five shifts, shift n dated on day n of one month, with sums falling tenfold from sale to
// purchase return. For example, shift 3 holds sale fromUnits(3000), purchase fromUnits(300), sale
// return fromUnits(30) and purchase return fromUnits(3).
FiscalMemory::FiscalMemory() {
  for (int n = 1; n <= 5; ++n)
    sessions.push_back({n, encodeDateTime(2026, 12, n), Currency::fromUnits(1000 * n), Currency::fromUnits(100 * n),
                        Currency::fromUnits(10 * n), Currency::fromUnits(n)});
  // There is only one activation, at shift 0, so ReadEKLZActivizationParams answers only for
  // RegistrationNumber 1.
  activations.push_back({encodeDateTime(2026, 12, 1), 0, 1234567890});
}

namespace {

FiscalMemory& memory(CallContext& c) { return c.device()->state<FiscalMemory>(); }

// An empty text is refused, so an RNM or INN has to hold at least one digit; its length is not
// checked.
bool digits(const std::string& s) {
  if (s.empty()) return false;
  for (char ch : s)
    if (ch < '0' || ch > '9') return false;
  return true;
}

// This is the number of the last stored shift, or 0 when no shift is kept. Fiscalization records
// it as the shift the registration follows.
int lastSession(const FiscalMemory& fm) { return fm.sessions.empty() ? 0 : fm.sessions.back().number; }

// Every command first checks the inspector's password.
Behaviour taxCommand(std::function<int(CallContext&, FiscalMemory&)> f) {
  // The password is checked before f runs, so a wrong one returns kWrongTaxPassword with no
  // property or state changed. taxPassword starts at 0, so Password 0 passes until the first
  // Fiscalization sets another.
  return [f = std::move(f)](CallContext& c) {
    FiscalMemory& fm = memory(c);
    if (c.getInt("Password") != fm.taxPassword) return static_cast<int>(kWrongTaxPassword);
    c.setInt("EnteredTaxPassword", fm.taxPassword);
    return f(c, fm);
  };
}

// The shifts whose number or date lies in a range; the range actually covered goes back.
int selectSessions(CallContext& c, FiscalMemory& fm, bool byDate, std::vector<const FiscalMemory::Session*>& out) {
  const int first = c.getInt("FirstSessionNumber"), last = c.getInt("LastSessionNumber");
  const double firstDate = c.get<PropType::DateTime>("FirstSessionDate").value;
  const double lastDate = c.get<PropType::DateTime>("LastSessionDate").value;
  for (const auto& s : fm.sessions) {
    // Dates are compared by whole parts: anything from the integer part of firstDate up to below
    // the integer part of lastDate plus one counts. With 3.7 and 5.2, values from 3 up to below 6
    // are kept.
    const bool in = byDate ? s.date.value >= static_cast<long long>(firstDate) &&
                                 s.date.value < static_cast<long long>(lastDate) + 1
                           : s.number >= first && s.number <= last;
    if (in) out.push_back(&s);
  }
  // When no shift falls in the range, the range properties stay as the client wrote them.
  if (out.empty()) return kBadParam;
  // The range actually covered is written back: asking for shifts 4 to 9 returns 4 and 5 with
  // their dates.
  c.setInt("FirstSessionNumber", out.front()->number);
  c.setInt("LastSessionNumber", out.back()->number);
  c.set<PropType::DateTime>("FirstSessionDate", out.front()->date);
  c.set<PropType::DateTime>("LastSessionDate", out.back()->date);
  return kOk;
}

int fiscalReport(CallContext& c, FiscalMemory& fm, bool byDate) {
  std::vector<const FiscalMemory::Session*> sessions;
  if (int rc = selectSessions(c, fm, byDate, sessions); rc != kOk) return rc;
  Device& d = *c.device();
  // True prints a line per shift. Both kinds print the range and the total.
  const bool full = c.getBool("ReportType");
  printText(d, full ? "ПОЛНЫЙ ФИСКАЛЬНЫЙ ОТЧЕТ" : "СОКРАЩЕННЫЙ ФИСКАЛЬНЫЙ ОТЧЕТ");
  printText(d, "СМЕНЫ " + std::to_string(sessions.front()->number) + " - " + std::to_string(sessions.back()->number));
  Currency total;
  for (const auto* s : sessions) {
    if (full) printText(d, "СМЕНА " + std::to_string(s->number) + " ПРОДАЖИ " + amountText(s->sale));
    // Only sales add up into the printed total; purchases and returns do not appear in this
    // report.
    total.raw += s->sale.raw;
  }
  printText(d, "ИТОГ ПРОДАЖ " + amountText(total));
  return kOk;
}

int shortReport(CallContext& c, FiscalMemory& fm, bool byDate) {
  std::vector<const FiscalMemory::Session*> sessions;
  if (int rc = selectSessions(c, fm, byDate, sessions); rc != kOk) return rc;
  // The sums go out as Summ1 sale, Summ2 purchase, Summ3 sale return and Summ4 purchase return,
  // each totalled over the selected shifts.
  Currency sums[4];
  for (const auto* s : sessions) {
    sums[0].raw += s->sale.raw;
    sums[1].raw += s->purchase.raw;
    sums[2].raw += s->saleReturn.raw;
    sums[3].raw += s->purchaseReturn.raw;
  }
  for (int i = 0; i < 4; ++i) c.set<PropType::Currency>("Summ" + std::to_string(i + 1), sums[i]);
  return kOk;
}

}  // namespace

void registerTaxOfficerBehaviours(World& w) {
  w.addDescription(kWrongTaxPassword, "Неверный пароль налогового инспектора");
  w.addDescription(kNoFreeRegistrations, "Исчерпан лимит фискализаций");

  w.addBehaviour("Fiscalization", taxCommand([](CallContext& c, FiscalMemory& fm) {
    const std::string rnm = c.getStr("RNM"), inn = c.getStr("INN");
    if (!digits(rnm) || !digits(inn)) return static_cast<int>(kBadParam);
    // The limit is checked before anything is stored, so a refused fiscalization leaves the memory
    // and the password as they were.
    if (fm.registrations.size() >= kMaxRegistrations) return static_cast<int>(kNoFreeRegistrations);
    const int newPassword = c.getInt("NewPasswordTI");
    fm.registrations.push_back({newPassword, rnm, inn, lastSession(fm), fm.today});
    // The new password replaces the old one at once, so the next command must send NewPasswordTI
    // as Password.
    fm.taxPassword = newPassword;
    c.setInt("RegistrationNumber", static_cast<int>(fm.registrations.size()));
    // After the first registration this gives 16 - 1 = 15.
    c.setInt("FreeRegistration", kMaxRegistrations - static_cast<int>(fm.registrations.size()));
    c.setInt("SessionNumber", lastSession(fm));
    c.set<PropType::DateTime>("Date", fm.today);
    return static_cast<int>(kOk);
  }));
  w.addBehaviour("GetFiscalizationParameters", taxCommand([](CallContext& c, FiscalMemory& fm) {
    const int n = c.getInt("RegistrationNumber");
    // RegistrationNumber counts from 1, in the order the registrations were made.
    if (n < 1 || n > static_cast<int>(fm.registrations.size())) return static_cast<int>(kBadParam);
    const auto& r = fm.registrations[static_cast<size_t>(n - 1)];
    c.setInt("NewPasswordTI", r.newPassword);
    c.setStr("RNM", r.rnm);
    c.setStr("INN", r.inn);
    c.setInt("SessionNumber", r.session);
    c.set<PropType::DateTime>("Date", r.date);
    return static_cast<int>(kOk);
  }));
  w.addBehaviour("GetRangeDatesAndSessions", taxCommand([](CallContext& c, FiscalMemory& fm) {
    // The whole range from the first to the last stored shift is reported; with no shift it is
    // refused.
    if (fm.sessions.empty()) return static_cast<int>(kBadParam);
    c.setInt("FirstSessionNumber", fm.sessions.front().number);
    c.setInt("LastSessionNumber", fm.sessions.back().number);
    c.set<PropType::DateTime>("FirstSessionDate", fm.sessions.front().date);
    c.set<PropType::DateTime>("LastSessionDate", fm.sessions.back().date);
    return static_cast<int>(kOk);
  }));
  w.addBehaviour("FiscalReportForDatesRange",
                 taxCommand([](CallContext& c, FiscalMemory& fm) { return fiscalReport(c, fm, true); }));
  w.addBehaviour("FiscalReportForSessionRange",
                 taxCommand([](CallContext& c, FiscalMemory& fm) { return fiscalReport(c, fm, false); }));
  // Nothing is stopped here; only the password is checked.
  w.addBehaviour("InterruptFullReport", taxCommand([](CallContext&, FiscalMemory&) { return static_cast<int>(kOk); }));
  w.addBehaviour("PrintOperationalTaxReport", taxCommand([](CallContext& c, FiscalMemory& fm) {
    printText(*c.device(), "ОПЕРАТИВНЫЙ ОТЧЕТ НИ");
    printText(*c.device(), "ФИСКАЛИЗАЦИЙ " + std::to_string(fm.registrations.size()));
    return static_cast<int>(kOk);
  }));
  w.addBehaviour("GetShortReportInSessionRange",
                 taxCommand([](CallContext& c, FiscalMemory& fm) { return shortReport(c, fm, false); }));
  w.addBehaviour("GetShortReportInDatesRange",
                 taxCommand([](CallContext& c, FiscalMemory& fm) { return shortReport(c, fm, true); }));
  w.addBehaviour("ReadEKLZActivizationParams", taxCommand([](CallContext& c, FiscalMemory& fm) {
    const int n = c.getInt("RegistrationNumber");
    // Activations are picked by RegistrationNumber, counted from 1 like registrations.
    if (n < 1 || n > static_cast<int>(fm.activations.size())) return static_cast<int>(kBadParam);
    const auto& a = fm.activations[static_cast<size_t>(n - 1)];
    c.set<PropType::DateTime>("Date", a.date);
    c.setInt("SessionNumber", a.session);
    c.set<PropType::Int64>("EKLZNumber", a.eklzNumber);
    return static_cast<int>(kOk);
  }));
}

}  // namespace zentor
