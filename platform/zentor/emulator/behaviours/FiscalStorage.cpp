// The FN's documents and shift, its queries, the registration reports, the OKP key
// update. The status block (FNGetStatus, FNGetVersion) and the OSU query live with the
// status and service behaviours; receipts with the receipt behaviours.
#include "FiscalStorage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "../Behaviours.h"
#include "../Emulator.h"
#include "BinUtils.h"
#include "CodePage.h"
#include "ExtendedService.h"
#include "FNReceipts.h"
#include "Printing.h"
#include "RawCommands.h"
#include "Reports.h"
#include "Receipts.h"
#include "Registers.h"
#include "Status.h"
#include "TagCodec.h"
#include "Tables.h"
#include "Utf8.h"
#include "Wizard.h"

namespace zentor {

namespace {

// Shortcut to the device's FiscalStorage; state<> makes it on first use, so every behaviour below
// can call this without checking.
FiscalStorage& fn(CallContext& c) { return c.device()->state<FiscalStorage>(); }

// The FN's own tags after the document's, and the TLV of them all. The methods that make
// documents take only values that fit, so every tag frames.
void sealDocument(FnDocumentInfo& doc, const std::string& serial) {
  // The FN's own tags are appended after the caller's in a fixed order: date 1012, number 1040, FN
  // serial 1041, shift 1038, fiscal sign 1077.
  doc.tags.push_back(fnTimeTag(1012, doc.date));
  doc.tags.push_back(fnUInt32Tag(1040, static_cast<uint32_t>(doc.number)));
  doc.tags.push_back(fnStringTag(1041, serial));
  // Registration and re-registration reports never carry the shift tag, and neither does any
  // document made while the shift number is still 0.
  if (doc.session && doc.type != kDocRegistration && doc.type != kDocReregistration)
    doc.tags.push_back(fnUInt32Tag(1038, static_cast<uint32_t>(doc.session)));
  // The four-byte fiscal sign goes into 1077 behind a fixed two-byte prefix, as a byte array.
  doc.tags.push_back({1077, kTagByteArray, "\x31\x04" + IntToBin(doc.fiscalSign, 4), {}});
  // tlv is rebuilt from the whole tag list. A tag that encodeTagTlv refuses stays in tags but is
  // left out of tlv.
  doc.tlv.clear();
  std::string tlv;
  for (const TagRecord& t : doc.tags)
    if (encodeTagTlv(t, tlv)) doc.tlv += tlv;
}

// The tags of a registration report.
std::vector<TagRecord> registrationTags(const FnRegistration& r) {
  // INN, RNM and tax system are always present. OFD INN, reason code and reason mask are added
  // only when non-empty or nonzero, so a first registration (reasonCode 0) has no 1101.
  std::vector<TagRecord> tags{fnStringTag(1018, r.inn), fnStringTag(1037, r.rnm), fnByteTag(1062, r.taxType)};
  if (!r.innOfd.empty()) tags.push_back(fnStringTag(1017, r.innOfd));
  if (r.reasonCode) tags.push_back(fnByteTag(1101, r.reasonCode));
  if (r.reasonCodeEx) tags.push_back(fnUInt32Tag(1205, static_cast<uint32_t>(r.reasonCodeEx)));
  return tags;
}

// Footer shared by the FN reports: FN serial, document number, fiscal sign and date, then a full
// cut line on the paper.
void printDocumentEnd(Device& d, const FnDocumentInfo& doc) {
  printText(d, "ФН: " + d.state<FiscalStorage>().status.serialNumber);
  printText(d, "ФД: " + std::to_string(doc.number));
  printText(d, "ФП: " + std::to_string(doc.fiscalSign));
  printText(d, dateTimeText(doc.date));
  d.paper.emplace_back(kFullCutLine);
}

void setDateTime(CallContext& c, TDateTime dt) { putDateTime(c, dt); }

// Every refusal (FN state, open shift, no free registrations, clock) comes before any change, so a
// refused report leaves the FN and the tables untouched. Registration needs an FN ready to
// register; re-registration needs a registered FN with at least one earlier report.
int buildReport(CallContext& c, bool reregistration) {
  Device& d = *c.device();
  FiscalStorage& s = fn(c);
  FnStatus& status = d.state<FiscalStorage>().status;
  if (reregistration ? status.lifeState != qx::kFnRegistered || s.registrations.empty()
                     : status.lifeState != qx::kFnReadyToRegister)
    return kFNWrongState;
  if (reregistration && shiftOpen(d)) return kWrongMode;
  // Both reports need a free registration, but only re-registration uses one up (see the decrement
  // further down).
  if (s.freeRegistrations <= 0) return kBadParam;
  if (const int rc = fnClockCheck(d)) return rc;
  FnRegistration r;
  r.inn = c.getStr("INN");
  r.rnm = c.getStr("KKTRegistrationNumber");
  r.taxType = c.getInt("TaxType");
  r.workMode = c.getInt("WorkMode");
  if (reregistration) r.reasonCode = c.getInt("RegistrationReasonCode");
  // The FN checks what it keeps: an INN of 10 or 12 digits, an RNM that fits its tag.
  if (!fnTextFits(1018, r.inn) || !tagValueAccepted(fnStringTag(1018, r.inn)) || !fnTextFits(1037, r.rnm))
    return kBadParam;
  // The extended work mode, the reason mask and the OFD's INN are what the FS table holds.
  Table* fs = deviceTables(d).find(kFSTable);
  // Only a FS table of at least 22 fields is read: row 1, columns 12, 21 and 22 give the OFD's
  // INN, the extended mode and the reason mask. Columns 2, 3, 5 and 6 then get the new values.
  // Without the table those three fields stay empty or 0.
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
  // No refusal is possible past this point: the life state changes first, then the document is
  // made.
  status.lifeState = qx::kFnRegistered;
  // doc refers into s.documents and holds only until the next makeFnDocument, which may trim the
  // map. Its number, date and sign are copied into r at once.
  const FnDocumentInfo& doc =
      makeFnDocument(d, reregistration ? kDocReregistration : kDocRegistration, 0, {}, registrationTags(r));
  r.date = doc.date;
  r.documentNumber = doc.number;
  // The sign is kept as int. The unsigned cast when it is answered restores the value: a sign of
  // 3000000000 is stored negative and still reads back as "3000000000".
  r.fiscalSign = static_cast<int>(doc.fiscalSign);
  s.registrations.push_back(r);
  if (reregistration) --s.freeRegistrations;
  s.registrationBegun = false;
  // The register's own status takes the newly registered INN.
  d.state<EcrStatus>().inn = r.inn;

  printText(d, reregistration ? "ОТЧЕТ ОБ ИЗМ. ПАРАМЕТРОВ РЕГИСТРАЦИИ" : "ОТЧЕТ О РЕГИСТРАЦИИ");
  printText(d, "ИНН: " + r.inn);
  printText(d, "РН ККТ: " + r.rnm);
  printText(d, "СНО: " + std::to_string(r.taxType));
  printText(d, "РЕЖИМ: " + std::to_string(r.workMode));
  if (!r.innOfd.empty()) printText(d, "ИНН ОФД: " + r.innOfd);
  if (reregistration) printText(d, "ПРИЧИНА: " + std::to_string(r.reasonCode));
  printDocumentEnd(d, doc);

  c.setInt("DocumentNumber", r.documentNumber);
  c.setInt("FiscalSign", r.fiscalSign);
  c.setStr("FiscalSignAsString", std::to_string(static_cast<uint32_t>(r.fiscalSign)));
  return kOk;
}

// Answers a stored registration the way the build methods answer a new one, with the same unsigned
// string for the fiscal sign.
void showRegistration(CallContext& c, const FnRegistration& r) {
  showRegistrationData(c, r);
  setDateTime(c, r.date);
  c.setInt("DocumentNumber", r.documentNumber);
  c.setInt("FiscalSign", r.fiscalSign);
  c.setStr("FiscalSignAsString", std::to_string(static_cast<uint32_t>(r.fiscalSign)));
}

// The registration with the given number (from 1), or null.
const FnRegistration* registrationByNumber(CallContext& c) {
  const auto& regs = fn(c).registrations;
  // RegistrationNumber counts from 1. With 3 reports, 3 gives regs[2], while 0 or 4 give null.
  const int n = c.getInt("RegistrationNumber");
  return n >= 1 && n <= static_cast<int>(regs.size()) ? &regs[static_cast<size_t>(n - 1)] : nullptr;
}

}  // namespace

// ---- Tags the FN makes ----

int fnTextLimit(int number) {
  const FnTagInfo* info = fnTagInfo(number);
  // Only a string tag that fnTagInfo knows has its own limit. An unknown tag, or a known one of
  // another type, gets 0xFFFF.
  return info && info->type == kTagString ? info->length : 0xFFFF;
}

bool fnTextFits(int number, std::string_view utf8) {
  // Characters are counted rather than UTF-8 bytes, since CP866 takes one byte a character. For
  // example, 12 Cyrillic letters (24 UTF-8 bytes) fit a limit of 12.
  return utf8Length(utf8) <= static_cast<size_t>(fnTextLimit(number));
}

TagRecord fnByteTag(int number, int value) {
  // Only the low byte is kept: 300 becomes 44.
  return {number, kTagByte, IntToBin(value & 0xFF, 1), {}};
}
TagRecord fnUInt32Tag(int number, uint32_t value) {
  return {number, kTagUInt32, IntToBin(value, 4), {}};
}
TagRecord fnAmountTag(int number, Currency amount) {
  // raw / 100 truncates to whole kopecks (12399 gives 123), and a negative amount becomes 0.
  const uint64_t kopecks = static_cast<uint64_t>(std::max<int64_t>(0, amount.raw / 100));
  TagRecord t{number, kTagVLN, {}, {}};
  encodeVariable(kopecks, 0, t.bytes);
  return t;
}
TagRecord fnStringTag(int number, const std::string& utf8) {
  // A character without a CP866 form (or a malformed one) becomes "?": the FN keeps the
  // bytes alone, and its text is what they say.
  return {number, kTagString, utf8ToCodePage(CodePage::Cp866, utf8), {}};
}
TagRecord fnTimeTag(int number, TDateTime value) {
  TagRecord t{number, kTagUnixTime, {}, {}};
  // A date that encodeUnixTime cannot encode becomes four zero bytes, so the tag still frames.
  if (!encodeUnixTime(value, t.bytes)) t.bytes = IntToBin(0, 4);
  return t;
}
TagRecord fnQuantityTag(int number, double value) {
  TagRecord t{number, kTagFVLN, {}, {}};
  // A quantity that FVLN cannot hold becomes two zero bytes.
  if (!encodeFvln(value, 0, t.bytes)) t.bytes = std::string("\0\0", 2);
  return t;
}
TagRecord fnStructuredTag(int number, std::vector<TagRecord> items) {
  return {number, kTagSTLV, {}, std::move(items)};
}

// Linear scan that returns the first match, or null.
const TagRecord* findTag(const std::vector<TagRecord>& tags, int number) {
  for (const TagRecord& t : tags)
    if (t.number == number) return &t;
  return nullptr;
}

// ---- Documents ----

FiscalStorage FiscalStorage::blank() {
  // The Blank constructor skips the factory registration, leaving no registrations and no
  // documents; the document counter starts at 0.
  FiscalStorage s(Blank{});
  s.status.lifeState = qx::kFnReadyToRegister;
  s.status.documentNumber = 0;
  return s;
}

// Factory FN registered at the register's current time.
FiscalStorage::FiscalStorage(Device& d) : FiscalStorage(registerNow(d)) {}

FiscalStorage::FiscalStorage(TDateTime registered) {
  // Registered with the register's factory identity: document 1, confirmed by the OFD.
  FnRegistration r;
  r.inn = kFactoryInn;
  r.rnm = kFactoryRnm;
  r.taxType = 1;
  r.date = registered;
  r.documentNumber = 1;
  FnDocumentInfo doc;
  doc.number = 1;
  doc.type = kDocRegistration;
  doc.date = r.date;
  doc.fiscalSign = fnFiscalSign(status.serialNumber, 1);
  // Document 1 is already confirmed while ofdSent stays 0. The next ofdProgress walks past it and
  // moves ofdSent to 1.
  doc.ofdTicket = true;
  doc.tags = registrationTags(r);
  sealDocument(doc, status.serialNumber);
  r.fiscalSign = static_cast<int>(doc.fiscalSign);
  registrations.push_back(r);
  documents[1] = std::move(doc);
}

uint32_t fnFiscalSign(const std::string& fnSerial, int documentNumber) {
  // Any fixed rule of the FN and the number will do: FNV-1a of both.
  uint32_t h = 2166136261u;
  // 32-bit FNV-1a over "serial:number": the same serial and number always give the same sign.
  for (char ch : fnSerial + ":" + std::to_string(documentNumber)) h = (h ^ static_cast<uint8_t>(ch)) * 16777619u;
  return h;
}

const FnDocumentInfo& makeFnDocument(Device& d, int type, int operationType, Currency sum, std::vector<TagRecord> tags) {
  FiscalStorage& s = d.state<FiscalStorage>();
  FnStatus& status = d.state<FiscalStorage>().status;
  FnDocumentInfo doc;
  // The FN number comes from the status block. The register's own through number is advanced
  // separately below, so the two counters can differ.
  doc.number = ++status.documentNumber;
  doc.type = type;
  doc.operationType = operationType;
  doc.sum = sum;
  doc.session = s.sessionNumber;
  doc.date = registerNow(d);
  doc.fiscalSign = fnFiscalSign(status.serialNumber, doc.number);
  doc.madeMs = tickCountMs();
  doc.tags = std::move(tags);
  sealDocument(doc, status.serialNumber);
  takeRegisterDocumentNumber(d);
  const int number = doc.number;
  s.documents[number] = std::move(doc);
  // Forget the oldest confirmed documents, written to the store by the methods that made them.
  const size_t keep = fnDocumentsInMemory();
  // Confirmations are brought up to date first, so documents now old enough can be trimmed.
  if (keep > 0 && s.documents.size() > 2 * keep) ofdProgress(d);
  if (keep > 0 && s.documents.size() > 2 * keep)
    while (s.documents.size() > keep && s.documents.begin()->first <= s.ofdSent &&
           s.documents.begin()->first < number)
      s.documents.erase(s.documents.begin());
  // The returned reference holds until the next document is made.
  return s.documents[number];
}

void ofdProgress(Device& d) {
  // The state must exist before changeByTime can act on it.
  if (!d.peek<FiscalStorage>()) d.state<FiscalStorage>();  // made on first use, as any state is
  // Only a confirmation is a change to keep. Documents go to the OFD in their order, so the
  // confirmed ones are a prefix.
  const int64_t now = tickCountMs();
  // The callback's result says whether anything changed that must be kept. The walk starts after
  // ofdSent and stops at the first document younger than kOfdConfirmMs that has no ticket yet, so
  // confirmations stay a prefix. For example, with documents made at 0 and 2000 ms and now at
  // 3500, only the first is confirmed.
  d.changeByTime<FiscalStorage>([now](FiscalStorage& s) {
    bool confirmed = false;
    for (auto it = s.documents.upper_bound(s.ofdSent); it != s.documents.end(); ++it) {
      FnDocumentInfo& doc = it->second;
      if (!doc.ofdTicket && now - doc.madeMs < kOfdConfirmMs) break;
      doc.ofdTicket = true;
      s.ofdSent = it->first;
      confirmed = true;
    }
    return confirmed;
  });
}

int fnClockCheck(Device& d) {
  const FiscalStorage& s = d.state<FiscalStorage>();
  if (s.documents.empty()) return kOk;
  // Both clocks count whole seconds: the same second is not before.
  const double last = s.documents.rbegin()->second.date.value;
  return registerNow(d).value < last - 0.5 / 86400.0 ? kFNWrongDate : kOk;
}

std::shared_ptr<const FnDocumentInfo> findFnDocument(Device& d, int number) {
  ofdProgress(d);
  FiscalStorage& s = d.state<FiscalStorage>();
  auto it = s.documents.find(number);
  // Even a document held in memory is handed out as a copy, so later trimming cannot pull it from
  // under the caller.
  if (it != s.documents.end()) return std::make_shared<const FnDocumentInfo>(it->second);
  if (number < 1 || number > s.status.documentNumber) return nullptr;
  // An older one from the store; the last few read stay at hand for the next question.
  auto& recent = s.readBack;
  for (auto r = recent.begin(); r != recent.end(); ++r)
    if ((*r)->number == number) {
      std::shared_ptr<const FnDocumentInfo> doc = *r;
      recent.erase(r);
      recent.push_back(doc);
      return doc;
    }
  std::optional<FnDocumentInfo> older = storedFnDocument(d, number);
  if (!older) return nullptr;
  // A document's confirmation is derived from ofdSent, since confirmations are a prefix of the
  // numbers.
  older->ofdTicket = number <= s.ofdSent;
  auto doc = std::make_shared<const FnDocumentInfo>(std::move(*older));
  recent.push_back(doc);
  if (recent.size() > FiscalStorage::kReadBackDocuments) recent.pop_front();
  return doc;
}

int unsentCount(Device& d) {
  ofdProgress(d);
  const FiscalStorage& s = d.state<FiscalStorage>();
  // Counts the documents after ofdSent. This relies on trimming never dropping an unconfirmed
  // document.
  return static_cast<int>(std::distance(s.documents.upper_bound(s.ofdSent), s.documents.end()));
}

const FnDocumentInfo* firstUnsent(Device& d) {
  ofdProgress(d);
  const FiscalStorage& s = d.state<FiscalStorage>();
  auto it = s.documents.upper_bound(s.ofdSent);
  // A pointer into the map, null when every document is confirmed.
  return it == s.documents.end() ? nullptr : &it->second;
}

int takeRegisterDocumentNumber(Device& d) { return ++d.state<EcrStatus>().openDocumentNumber; }

bool shiftOpen(Device& d) {
  const int mode = d.state<EcrStatus>().ecrMode;
  // Modes 2, 3 and 8 all count as an open shift.
  return mode == 2 || mode == 3 || mode == 8;
}

bool shiftOver24Hours(Device& d) {
  if (!d.peek<EcrStatus>()) d.state<EcrStatus>();  // made on first use, as any state is
  // Time passing changes nothing to keep until the hours run out.
  d.changeByTime<EcrStatus>([&d](EcrStatus& e) {
    if (e.ecrMode != 2) return false;
    const FiscalStorage* s = d.peek<FiscalStorage>();
    if (!s || s->sessionOpened.value == 0 || registerNow(d).value - s->sessionOpened.value <= 1.0) return false;
    e.ecrMode = 3;
    return true;
  });
  // True in mode 3, whether it was set just now or earlier.
  return d.peek<EcrStatus>()->ecrMode == 3;
}

int openShift(Device& d) {
  if (d.state<FiscalStorage>().status.lifeState != qx::kFnRegistered) return kFNWrongState;
  if (shiftOpen(d)) return kWrongMode;
  if (const int rc = fnClockCheck(d)) return rc;
  FiscalStorage& s = d.state<FiscalStorage>();
  // The shift number is raised before the document is made, so the opening report carries the new
  // shift in 1038.
  ++s.sessionNumber;
  s.sessionState = 1;
  s.receiptNumber = 0;
  d.state<FiscalStorage>().status.sessionState = 1;
  d.state<EcrStatus>().ecrMode = 2;
  d.state<EcrStatus>().fmFlags |= 1 << kIsFMSessionOpen;
  const FnDocumentInfo& doc = makeFnDocument(d, kDocOpenShift, 0, {}, {});
  // The opening time comes from the document's date, which is what the 24-hour check compares
  // against.
  s.sessionOpened = doc.date;
  printText(d, "ОТЧЕТ ОБ ОТКРЫТИИ СМЕНЫ");
  printText(d, "СМЕНА: " + std::to_string(s.sessionNumber));
  printDocumentEnd(d, doc);
  return kOk;
}

void registerFiscalStorageBehaviours(World& w) {
  w.addDescription(kFNWrongDate, "Неверные дата и/или время");
  w.addDescription(kShiftOver24Hours, "Продолжительность смены более 24 часов");
  w.addBehaviour("FNGetSerial", [](CallContext& c) {
    c.setStr("SerialNumber", c.device()->state<FiscalStorage>().status.serialNumber);
    return kOk;
  });
  w.addBehaviour("FNGetExpirationTime", [](CallContext& c) {
    const FiscalStorage& s = fn(c);
    c.set<PropType::DateTime>("Date", s.expiration);
    c.setInt("FreeRegistration", s.freeRegistrations);
    // Answers the count minus one, so re-registrations are counted: 3 reports give 2, and none
    // gives 0.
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
  w.addBehaviour("OpenSession", [](CallContext& c) -> int {
    // An open receipt refuses the call before any shift check runs.
    if (receiptState(*c.device()).open) return kReceiptOpen;
    return openShift(*c.device());
  });

  w.addBehaviour("FNBeginRegistrationReport", [](CallContext& c) {
    const int type = c.getInt("ReportTypeInt");
    // Types 0 to 2 are accepted. The call only sets registrationBegun.
    if (type < 0 || type > 2) return static_cast<int>(kBadParam);
    fn(c).registrationBegun = true;
    return static_cast<int>(kOk);
  });
  w.addBehaviour("FNBuildRegistrationReport", [](CallContext& c) { return buildReport(c, false); });
  w.addBehaviour("FNBuildReregistrationReport", [](CallContext& c) { return buildReport(c, true); });
  w.addBehaviour("FNGetFiscalizationResult", [](CallContext& c) {
    const auto& regs = fn(c).registrations;
    if (regs.empty()) return static_cast<int>(kBadParam);
    showRegistration(c, regs.back());
    return static_cast<int>(kOk);
  });
  w.addBehaviour("FNGetFiscalizationResultByNumber", [](CallContext& c) {
    const FnRegistration* r = registrationByNumber(c);
    if (!r) return static_cast<int>(kBadParam);
    showRegistration(c, *r);
    return static_cast<int>(kOk);
  });
  // A tag of a registration report, as the FN keeps it.
  w.addBehaviour("FNRequestRegistrationTLV", [](CallContext& c) {
    // The tag is read from the report's stored document. Only top-level tags are searched, and a
    // missing document or tag answers kEndOfData.
    const FnRegistration* r = registrationByNumber(c);
    if (!r) return static_cast<int>(kBadParam);
    const auto doc = findFnDocument(*c.device(), r->documentNumber);
    const TagRecord* t = doc ? findTag(doc->tags, c.getInt("TagNumber")) : nullptr;
    std::string tlv;
    if (!t || !encodeTagTlv(*t, tlv)) return static_cast<int>(kEndOfData);
    c.set<PropType::Bytes>("TLVData", tlv);
    return static_cast<int>(kOk);
  });

  // OKP key update: FE E1 and the service password; the answer's first byte is the
  // number of keys updated, 254 or 255 for the failures.
  addRawCommand(w, "\xFE\xE1", [](CallContext& c, std::string_view request, std::string& data) {
    // The request must be exactly the two command bytes and the four-byte password; anything else
    // is kBadParam. keyUpdates counts accepted calls, and the answer byte is keysUpdated as tests
    // set it.
    if (request.size() != 6 || request.substr(2) != kServicePassword) return static_cast<int>(kBadParam);
    FiscalStorage& s = fn(c);
    ++s.keyUpdates;
    data = std::string(1, static_cast<char>(s.keysUpdated));
    return static_cast<int>(kOk);
  });
}

// Fields without a value are answered as empty or 0, such as the reason code of a first
// registration.
void showRegistrationData(CallContext& c, const FnRegistration& r) {
  c.setStr("INN", r.inn);
  c.setStr("INNOFD", r.innOfd);
  c.setStr("KKTRegistrationNumber", r.rnm);
  c.setInt("TaxType", r.taxType);
  c.setInt("WorkMode", r.workMode);
  c.setInt("WorkModeEx", r.workModeEx);
  c.setInt("RegistrationReasonCode", r.reasonCode);
  c.setInt("RegistrationReasonCodeEx", r.reasonCodeEx);
}

}  // namespace zentor
