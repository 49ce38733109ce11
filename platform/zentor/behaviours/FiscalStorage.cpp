// The FN's queries, the registration reports and their documents, the OKP key update.
// The status block (FNGetStatus, FNGetVersion) and the OSU query live with the status
// and service behaviours.
#include "FiscalStorage.h"

#include "../Behaviours.h"
#include "../Emulator.h"
#include "ExtendedService.h"
#include "RawCommands.h"
#include "Status.h"
#include "Tables.h"

namespace zentor {

namespace {

FiscalStorage& fn(CallContext& c) { return c.device()->state<FiscalStorage>(); }

int fiscalSign(int documentNumber) { return static_cast<int>(fnFiscalSign(documentNumber)); }

void setDateTime(CallContext& c, TDateTime dt) {
  c.set<PropType::DateTime>("Date", TDateTime{static_cast<double>(static_cast<int64_t>(dt.value))});
  c.set<PropType::DateTime>("Time", TDateTime{dt.value - static_cast<double>(static_cast<int64_t>(dt.value))});
}

TDateTime now(CallContext& c) { return fnNow(c); }

// A first registration is refused once any registration exists, and a re-registration is refused
// while none exists. Both need a free registration left, but only a re-registration uses one up. A
// first registration may be built without FNBeginRegistrationReport having been called, and a
// successful build clears that flag.
int buildReport(CallContext& c, bool reregistration) {
  FiscalStorage& s = fn(c);
  if (reregistration && s.registrations.empty()) return kBadParam;
  if (!reregistration && !s.registrations.empty()) return kBadParam;
  if (s.freeRegistrations <= 0) return kBadParam;
  FnRegistration r;
  r.inn = c.getStr("INN");
  r.rnm = c.getStr("KKTRegistrationNumber");
  r.taxType = c.getInt("TaxType");
  r.workMode = c.getInt("WorkMode");
  if (reregistration) r.reasonCode = c.getInt("RegistrationReasonCode");
  // The extended work mode, the reason mask and the OFD's INN are what the FS table holds.
  Table* fs = deviceTables(*c.device()).find(kFSTable);
  // The FS table is used only when it has at least 22 fields, the highest one read here. Otherwise
  // the record keeps an empty OFD INN and zero extended codes, and the table is left unchanged.
  if (fs && fs->fields.size() >= 22) {
    r.innOfd = fs->strAt(1, 12);
    r.workModeEx = static_cast<int>(fs->intAt(1, 21));
    if (reregistration) r.reasonCodeEx = static_cast<int>(fs->intAt(1, 22));
    // The table shows what the register is registered with.
    fs->at(1, 2) = r.inn;
    fs->at(1, 3) = r.rnm;
    fs->at(1, 5) = int64_t{r.taxType};
    fs->at(1, 6) = int64_t{r.workMode};
  }
  r.date = now(c);
  // Registration reports are FN documents: they take its next number, as receipts do.
  r.documentNumber = takeDocumentNumber(*c.device());
  r.fiscalSign = fiscalSign(r.documentNumber);
  s.registrations.push_back(r);
  if (reregistration) --s.freeRegistrations;
  s.registrationBegun = false;
  // A successful build always leaves the FN in life state 3, whatever state it was in before.
  c.device()->state<FnStatus>().lifeState = 3;  // fiscal mode
  c.setInt("DocumentNumber", r.documentNumber);
  c.setInt("FiscalSign", r.fiscalSign);
  // The sign is stored as a signed int, so it is cast back to unsigned for the text form. A sign
  // of 0x80000000 is stored as a negative int but reads as 2147483648 here.
  c.setStr("FiscalSignAsString", std::to_string(static_cast<uint32_t>(r.fiscalSign)));
  return kOk;
}

void showRegistration(CallContext& c, const FnRegistration& r) {
  c.setStr("INN", r.inn);
  c.setStr("INNOFD", r.innOfd);
  c.setStr("KKTRegistrationNumber", r.rnm);
  c.setInt("TaxType", r.taxType);
  c.setInt("WorkMode", r.workMode);
  c.setInt("WorkModeEx", r.workModeEx);
  c.setInt("RegistrationReasonCode", r.reasonCode);
  c.setInt("RegistrationReasonCodeEx", r.reasonCodeEx);
  setDateTime(c, r.date);
  c.setInt("DocumentNumber", r.documentNumber);
  c.setInt("FiscalSign", r.fiscalSign);
  c.setStr("FiscalSignAsString", std::to_string(static_cast<uint32_t>(r.fiscalSign)));
}

// The registration with the given number (from 1), or null.
const FnRegistration* registrationByNumber(CallContext& c) {
  const auto& regs = fn(c).registrations;
  const int n = c.getInt("RegistrationNumber");
  // The number is 1-based. For example, 2 gives regs[1]. Zero, negative values and values past the
  // count give null, which callers answer with kBadParam.
  return n >= 1 && n <= static_cast<int>(regs.size()) ? &regs[static_cast<size_t>(n - 1)] : nullptr;
}

}  // namespace

TDateTime fnNow(CallContext& c) {
  // The world's clock counts milliseconds; the date is fixed so answers stay repeatable.
  return TDateTime{encodeDateTime(2026, 12, 14, 10).value + static_cast<double>(c.world.nowMs() % 3600000) / 86400000.0};
}

// Fiscal signs are 32-bit values; any fixed rule of the document number will do here.
int takeDocumentNumber(Device& d) { return ++d.state<FnStatus>().documentNumber; }

// The unsigned product wraps modulo 2^32. Document 0 gives sign 0.
uint32_t fnFiscalSign(int documentNumber) { return 0x9E3779B1u * static_cast<uint32_t>(documentNumber); }

// The layout is tag low byte, tag high byte, then length low byte, length high byte, then the
// value. Only the low 16 bits of the length are kept. For example, tag 1018 (0x03FA) with a
// 12-byte value starts FA 03 0C 00.
std::string fnTlv(int tag, const std::string& value) {
  std::string out;
  out += static_cast<char>(tag & 0xFF);
  out += static_cast<char>((tag >> 8) & 0xFF);
  out += static_cast<char>(value.size() & 0xFF);
  out += static_cast<char>((value.size() >> 8) & 0xFF);
  return out + value;
}

void registerFiscalStorageBehaviours(World& w) {
  w.addBehaviour("FNGetSerial", [](CallContext& c) {
    c.setStr("SerialNumber", c.device()->state<FnStatus>().serialNumber);
    return kOk;
  });
  w.addBehaviour("FNGetExpirationTime", [](CallContext& c) {
    const FiscalStorage& s = fn(c);
    c.set<PropType::DateTime>("Date", s.expiration);
    c.setInt("FreeRegistration", s.freeRegistrations);
    // This counts re-registrations only. It is 0 both with no registration and with just the first
    // one, and 2 after two re-registrations.
    c.setInt("RegistrationNumber", s.registrations.empty() ? 0 : static_cast<int>(s.registrations.size()) - 1);
    return kOk;
  });
  w.addBehaviour("FNGetImplementation", [](CallContext& c) {
    c.setStr("FNImplementation", fn(c).implementation);
    return kOk;
  });
  w.addBehaviour("FNGetDocumentSize", [](CallContext& c) {
    c.setInt("DocumentSize", fn(c).documentSize);
    c.setInt("NotificationSize", fn(c).notificationSize);
    return kOk;
  });
  w.addBehaviour("FNGetFreeMemoryResource", [](CallContext& c) {
    const FiscalStorage& s = fn(c);
    c.setInt("FN5YearResource", static_cast<int>(s.fiveYearResource));
    c.setInt("FN30DayResource", static_cast<int>(s.thirtyDayResource));
    c.setInt("FNMarkingFillPercentage", s.markingFillPercentage);
    return kOk;
  });
  w.addBehaviour("FNGetCurrentSessionParams", [](CallContext& c) {
    const FiscalStorage& s = fn(c);
    c.setInt("SessionNumber", s.sessionNumber);
    c.setInt("FNSessionState", s.sessionState);
    c.setInt("ReceiptNumber", s.receiptNumber);
    return kOk;
  });

  w.addBehaviour("FNBeginRegistrationReport", [](CallContext& c) {
    const int type = c.getInt("ReportTypeInt");
    // Only report types 0 to 2 are accepted. The type itself is not stored.
    if (type < 0 || type > 2) return static_cast<int>(kBadParam);
    fn(c).registrationBegun = true;
    return static_cast<int>(kOk);
  });
  w.addBehaviour("FNBuildRegistrationReport", [](CallContext& c) { return buildReport(c, false); });
  w.addBehaviour("FNBuildReregistrationReport", [](CallContext& c) { return buildReport(c, true); });
  w.addBehaviour("FNGetFiscalizationResult", [](CallContext& c) {
    const auto& regs = fn(c).registrations;
    if (regs.empty()) return static_cast<int>(kBadParam);
    // This shows the newest report, which after a re-registration is the re-registration rather
    // than the first registration.
    showRegistration(c, regs.back());
    return static_cast<int>(kOk);
  });
  w.addBehaviour("FNGetFiscalizationResultByNumber", [](CallContext& c) {
    const FnRegistration* r = registrationByNumber(c);
    if (!r) return static_cast<int>(kBadParam);
    showRegistration(c, *r);
    return static_cast<int>(kOk);
  });
  w.addBehaviour("FNRequestRegistrationTLV", [](CallContext& c) {
    const FnRegistration* r = registrationByNumber(c);
    if (!r) return static_cast<int>(kBadParam);
    std::string value;
    switch (c.getInt("TagNumber")) {
      case 1018: value = r->inn; break;
      case 1037: value = r->rnm; break;
      // Only the low byte of the document number goes into the value. For example, document 300
      // gives byte 44.
      case 1040: value = std::string(1, static_cast<char>(r->documentNumber & 0xFF)); break;
      case 1062: value = std::string(1, static_cast<char>(r->taxType)); break;
      // The first registration has reason code 0, so tag 1101 is answered like an unknown tag,
      // with kEndOfData.
      case 1101: if (r->reasonCode == 0) return static_cast<int>(kEndOfData);
                 value = std::string(1, static_cast<char>(r->reasonCode)); break;
      default: return static_cast<int>(kEndOfData);
    }
    // TagNumber is read again here. It matches the case already chosen, because nothing in between
    // writes it.
    c.set<PropType::Bytes>("TLVData", fnTlv(c.getInt("TagNumber"), value));
    return static_cast<int>(kOk);
  });

  // OKP key update: FE E1 and the service password; the answer's first byte is the
  // number of keys updated, 254 or 255 for the failures.
  addRawCommand(w, "\xFE\xE1", [](CallContext& c, std::string_view request, std::string& data) {
    // The request must be exactly six bytes: the two command bytes, then four bytes compared whole
    // with the service password.
    if (request.size() != 6 || request.substr(2) != kServicePassword) return static_cast<int>(kBadParam);
    FiscalStorage& s = fn(c);
    ++s.keyUpdates;
    // The call is counted in keyUpdates, but the answer byte is keysUpdated, which this call does
    // not change. Tests set keysUpdated to get the failure codes.
    data = std::string(1, static_cast<char>(s.keysUpdated));
    return static_cast<int>(kOk);
  });
}

}  // namespace zentor
