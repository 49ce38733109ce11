// The device states the emulated register keeps between runs, each with its byte form.
// A form starts with its version; a loader refuses what it cannot read whole, and takes
// from a form only what still fits the register (a table field that still exists, with
// the same kind of value), so a store written by an older build never breaks a newer one.
#include <algorithm>
#include <bit>
#include <limits>

#include "Emulator.h"
#include "Store.h"
#include "behaviours/FiscalStorage.h"
#include "behaviours/ModelParams.h"
#include "behaviours/Peripherals.h"
#include "behaviours/Registers.h"
#include "behaviours/Status.h"
#include "behaviours/Tables.h"

namespace zentor {

namespace {

// Bounds passed to r.num keep read values within int range before the narrowing casts.
constexpr int64_t kIntMax = std::numeric_limits<int>::max();
constexpr int64_t kIntMin = std::numeric_limits<int>::min();

void putCurrency(ByteWriter& w, Currency c) { w.num(c.raw); }
Currency getCurrency(ByteReader& r) { return Currency::fromRaw(r.num()); }

// The tag byte is the variant's alternative index, followed by the payload; index 0 has no
// payload. getVariant reads indexes 0 to 4 as empty, bool, int64, double and string, so those must
// be TVariant's alternatives in that order.
void putVariant(ByteWriter& w, const TVariant& v) {
  w.u8(static_cast<uint8_t>(v.index()));
  if (const bool* b = std::get_if<bool>(&v)) w.u8(*b ? 1 : 0);
  if (const int64_t* i = std::get_if<int64_t>(&v)) w.num(*i);
  // A double is stored by its bit pattern, so it comes back exactly.
  if (const double* d = std::get_if<double>(&v)) w.num(std::bit_cast<int64_t>(*d));
  if (const std::string* s = std::get_if<std::string>(&v)) w.str(*s);
}

TVariant getVariant(ByteReader& r) {
  switch (r.u8()) {
    case 0: return {};
    case 1: return r.u8() != 0;
    case 2: return r.num();
    case 3: return std::bit_cast<double>(r.num());
    case 4: return r.str();
    default: r.num(1, 0); return {};  // fails the reader
  }
}

// ---- settings tables: the values, by table, row and field ----

void saveTables(const Tables& ts, StateWriter& out) {
  // Layout: version 1, the number of tables, then for each table its number, row count and field
  // count, then every cell as a kind byte (0 number, 1 text) and its value.
  ByteWriter w;
  w.u8(1);
  w.num(static_cast<int64_t>(ts.tables.size()));
  for (const auto& [number, t] : ts.tables) {
    w.num(number);
    w.num(static_cast<int64_t>(t.values.size()));
    w.num(static_cast<int64_t>(t.fields.size()));
    for (const auto& row : t.values)
      for (size_t f = 0; f < t.fields.size(); ++f) {
        // A short row is padded with 0, so each row writes fields.size() cells and the reader
        // stays in step.
        const FieldValue& v = f < row.size() ? row[f] : FieldValue{int64_t{0}};
        if (const int64_t* i = std::get_if<int64_t>(&v)) {
          w.u8(0);
          w.num(*i);
        } else {
          w.u8(1);
          w.str(std::get<std::string>(v));
        }
      }
  }
  out.put(w.take());
}

bool loadTables(Tables&, const StateReader& in) {
  // The Tables argument is not used; the device's tables are filled instead.
  Tables& ts = deviceTables(in.device());  // the structure comes from the register's firmware
  ByteReader r(in.form());
  if (r.u8() != 1) return false;
  // Counts are bounded, so a damaged form cannot ask for endless loops; r.ok() stops the loops
  // once a read fails.
  const int64_t count = r.num(0, 100000);
  std::vector<std::tuple<Table*, size_t, size_t, FieldValue>> values;
  for (int64_t n = 0; n < count && r.ok(); ++n) {
    Table* t = ts.find(static_cast<int>(r.num(kIntMin, kIntMax)));
    const int64_t rows = r.num(0, 1 << 20), fields = r.num(0, 1 << 16);
    for (int64_t row = 0; row < rows && r.ok(); ++row)
      for (int64_t f = 0; f < fields && r.ok(); ++f) {
        FieldValue v;
        // Each cell is read even when it will be dropped, to keep the reader in step with the
        // form.
        if (r.u8() == 0) v = r.num();
        else v = r.str();
        // Cells that no longer fit are read and dropped. Example: a stored table with 12 fields
        // against a current one with 10 loses fields 10 and 11, and a table number the firmware
        // lacks loses all its cells.
        if (!t || static_cast<size_t>(row) >= t->values.size() || static_cast<size_t>(f) >= t->fields.size()) continue;
        const TableField& field = t->fields[static_cast<size_t>(f)];
        // A cell whose kind changed (number against text) keeps the firmware's value.
        if (field.isString != std::holds_alternative<std::string>(v)) continue;
        values.emplace_back(t, static_cast<size_t>(row), static_cast<size_t>(f), std::move(v));
      }
  }
  // Changes are gathered first and applied only after the form is read to its end, so a refused
  // form leaves the tables untouched.
  if (!r.atEnd()) return false;
  for (auto& [t, row, f, v] : values) t->values[row][f] = std::move(v);
  return true;
}

// ---- operation and cash registers, non-clearable sums: the contents ----

void saveRegisters(const DeviceRegisters& regs, StateWriter& out) {
  // Layout: version 1, the count and the (number, content) pairs of the nonzero operation
  // registers, the same for cash registers, the non-clearable sums, then per extended type its 16
  // sums.
  ByteWriter w;
  w.u8(1);
  // Most registers hold 0, as a fresh register's do: only the others are written.
  int64_t used = 0;
  // A counting pass comes first, because the count is written ahead of the entries.
  for (const auto& op : regs.operation) used += op.content != 0;
  w.num(used);
  for (size_t n = 0; n < regs.operation.size(); ++n)
    if (regs.operation[n].content != 0) {
      w.num(static_cast<int64_t>(n));
      w.num(regs.operation[n].content);
    }
  used = 0;
  for (const auto& [n, cash] : regs.cash) used += cash.content.raw != 0;
  w.num(used);
  for (const auto& [n, cash] : regs.cash)
    if (cash.content.raw != 0) {
      w.num(n);
      putCurrency(w, cash.content);
    }
  // Written without a count: the loader reads as many sums as its own list holds.
  for (Currency c : regs.nonClearable) putCurrency(w, c);
  w.num(static_cast<int64_t>(regs.nonClearableEx.size()));
  for (const auto& [type, sums] : regs.nonClearableEx) {
    w.num(type);
    for (Currency c : sums) putCurrency(w, c);
  }
  out.put(w.take());
}

bool loadRegisters(DeviceRegisters&, const StateReader& in) {
  // A copy of the firmware's registers is filled and assigned back only after the whole form
  // reads, so a refused form changes nothing.
  DeviceRegisters read = deviceRegisters(in.device());  // names and numbers as the firmware has them
  ByteReader r(in.form());
  if (r.u8() != 1) return false;
  const int64_t ops = r.num(0, 1 << 16);
  for (int64_t k = 0; k < ops && r.ok(); ++k) {
    const int64_t n = r.num(0, 1 << 16);
    const int content = static_cast<int>(r.num(kIntMin, kIntMax));
    // Operation numbers beyond the current list are read and dropped.
    if (static_cast<size_t>(n) < read.operation.size()) read.operation[static_cast<size_t>(n)].content = content;
  }
  const int64_t cash = r.num(0, 1 << 16);
  for (int64_t k = 0; k < cash && r.ok(); ++k) {
    const int n = static_cast<int>(r.num(kIntMin, kIntMax));
    const Currency content = getCurrency(r);
    // Cash register numbers the firmware lacks are dropped, as are the extended types below.
    if (auto it = read.cash.find(n); it != read.cash.end()) it->second.content = content;
  }
  for (Currency& c : read.nonClearable) c = getCurrency(r);
  const int64_t types = r.num(0, 1 << 16);
  for (int64_t k = 0; k < types && r.ok(); ++k) {
    const int type = static_cast<int>(r.num(kIntMin, kIntMax));
    std::array<Currency, 16> sums;
    for (Currency& c : sums) c = getCurrency(r);
    if (auto it = read.nonClearableEx.find(type); it != read.nonClearableEx.end()) it->second = sums;
  }
  if (!r.atEnd()) return false;
  deviceRegisters(in.device()) = std::move(read);
  return true;
}

// ---- goods base and cash drawers ----

void saveWares(const WareBase& base, StateWriter& out) {
  ByteWriter w;
  w.u8(1);
  w.num(static_cast<int64_t>(base.wares.size()));
  for (const auto& [code, ware] : base.wares) {
    w.num(code);
    w.num(ware.department);
    putCurrency(w, ware.price);
    w.str(ware.name);
    for (int tax : ware.taxes) w.num(tax);
    for (Currency c : ware.regs) putCurrency(w, c);
  }
  out.put(w.take());
}

// Unlike tables, the goods base is replaced as a whole by what the form holds, and is not merged
// with the current one.
bool loadWares(WareBase& base, const StateReader& in) {
  ByteReader r(in.form());
  if (r.u8() != 1) return false;
  WareBase read;
  const int64_t count = r.num(0, 1 << 20);
  for (int64_t n = 0; n < count && r.ok(); ++n) {
    // operator[] creates the entry; a code stored twice keeps the later one.
    Ware& ware = read.wares[static_cast<int>(r.num(kIntMin, kIntMax))];
    ware.department = static_cast<int>(r.num(kIntMin, kIntMax));
    ware.price = getCurrency(r);
    ware.name = r.str();
    // Taxes and register sums are fixed in number by Ware, so the form stores no count for them.
    for (int& tax : ware.taxes) tax = static_cast<int>(r.num(kIntMin, kIntMax));
    for (Currency& c : ware.regs) c = getCurrency(r);
  }
  if (!r.atEnd()) return false;
  base = std::move(read);
  return true;
}

void saveDrawers(const CashDrawers& drawers, StateWriter& out) {
  ByteWriter w;
  w.u8(1);
  w.num(drawers.count);
  w.num(static_cast<int64_t>(drawers.openings.size()));
  for (const auto& [n, times] : drawers.openings) {
    w.num(n);
    w.num(times);
  }
  out.put(w.take());
}

bool loadDrawers(CashDrawers& drawers, const StateReader& in) {
  ByteReader r(in.form());
  if (r.u8() != 1) return false;
  CashDrawers read;
  // The drawer count must be non-negative.
  read.count = static_cast<int>(r.num(0, kIntMax));
  const int64_t count = r.num(0, 1 << 16);
  for (int64_t n = 0; n < count && r.ok(); ++n) {
    const int drawer = static_cast<int>(r.num(kIntMin, kIntMax));
    read.openings[drawer] = static_cast<int>(r.num(kIntMin, kIntMax));
  }
  if (!r.atEnd()) return false;
  drawers = std::move(read);
  return true;
}

// ---- model parameters: the values, by number ----

void saveModelParams(const ModelParams& mp, StateWriter& out) {
  ByteWriter w;
  w.u8(1);
  w.num(static_cast<int64_t>(mp.params.size()));
  for (const auto& [n, p] : mp.params) {
    w.num(n);
    putVariant(w, p.value);
  }
  out.put(w.take());
}

bool loadModelParams(ModelParams&, const StateReader& in) {
  // Only parameters the device still has, and whose value keeps the same variant kind, take the
  // stored value. Example: a parameter now held as text keeps its firmware value if an int64 was
  // stored.
  ModelParams& mp = modelParams(in.device());
  ByteReader r(in.form());
  if (r.u8() != 1) return false;
  std::vector<std::pair<ModelParam*, TVariant>> values;
  const int64_t count = r.num(0, 1 << 16);
  for (int64_t k = 0; k < count && r.ok(); ++k) {
    const int n = static_cast<int>(r.num(kIntMin, kIntMax));
    TVariant v = getVariant(r);
    auto it = mp.params.find(n);
    if (it != mp.params.end() && it->second.value.index() == v.index()) values.emplace_back(&it->second, std::move(v));
  }
  if (!r.atEnd()) return false;
  for (auto& [p, v] : values) p->value = std::move(v);
  return true;
}


// ---- the fiscal storage: its state whole, its documents one record each ----

constexpr const char* kFnKey = "fiscalStorage";
// How many of the latest documents a load keeps in memory.
constexpr int64_t kFnDocumentsInMemory = 1000;

// A date is stored as its double's bit pattern.
void putDate(ByteWriter& w, TDateTime t) { w.num(std::bit_cast<int64_t>(t.value)); }
TDateTime getDate(ByteReader& r) { return TDateTime{std::bit_cast<double>(r.num())}; }
int getInt(ByteReader& r) { return static_cast<int>(r.num(kIntMin, kIntMax)); }

void putTag(ByteWriter& w, const TagRecord& t) {
  w.num(t.number);
  w.num(t.type);
  w.str(t.value);
  w.str(t.bytes);
  w.num(static_cast<int64_t>(t.items.size()));
  for (const TagRecord& item : t.items) putTag(w, item);
}

// Reads one tag and its items recursively. A tag at depth 5 or deeper that has items refuses the
// form, which bounds the recursion on a damaged store.
bool getTag(ByteReader& r, TagRecord& t, int depth) {
  t.number = getInt(r);
  t.type = getInt(r);
  t.value = r.str();
  t.bytes = r.str();
  const int64_t items = r.num(0, 1 << 16);
  if (items > 0 && depth > 4) return false;  // the FN nests structures one level deep
  // After a failed read no items are allocated.
  t.items.resize(static_cast<size_t>(r.ok() ? items : 0));
  for (TagRecord& item : t.items)
    if (!getTag(r, item, depth + 1)) return false;
  return r.ok();
}

// One document's record: version 1, its fields, its tags, and its TLV text.
std::string documentForm(const FnDocumentInfo& doc) {
  ByteWriter w;
  w.u8(1);
  w.num(doc.number);
  w.num(doc.type);
  w.num(doc.operationType);
  w.num(doc.session);
  putCurrency(w, doc.sum);
  putDate(w, doc.date);
  w.num(doc.fiscalSign);
  w.num(static_cast<int64_t>(doc.tags.size()));
  for (const TagRecord& t : doc.tags) putTag(w, t);
  w.str(doc.tlv);
  return w.take();
}

bool readDocument(std::string_view form, FnDocumentInfo& doc) {
  ByteReader r(form);
  if (r.u8() != 1) return false;
  doc.number = getInt(r);
  doc.type = getInt(r);
  doc.operationType = getInt(r);
  doc.session = getInt(r);
  doc.sum = getCurrency(r);
  doc.date = getDate(r);
  // The fiscal sign is read back as an unsigned 32-bit value.
  doc.fiscalSign = static_cast<uint32_t>(r.num(0, 0xFFFFFFFFll));
  const int64_t tags = r.num(0, 1 << 16);
  doc.tags.resize(static_cast<size_t>(r.ok() ? tags : 0));
  for (TagRecord& t : doc.tags)
    if (!getTag(r, t, 0)) return false;
  doc.tlv = r.str();
  // A record must be read exactly to its end.
  return r.atEnd();
}

// The state form holds version 1, the status, counters, registrations and the notification queue.
// Documents go to separate records keyed by their number.
void saveFiscalStorage(const FiscalStorage& s, StateWriter& out) {
  ByteWriter w;
  w.u8(1);
  const FnStatus& st = s.status;
  for (int v : {st.lifeState, st.currentDocument, st.documentData, st.sessionState, st.warningFlags, st.documentNumber})
    w.num(v);
  w.str(st.serialNumber);
  putDate(w, s.expiration);
  w.num(s.freeRegistrations);
  w.str(s.implementation);
  // Widened to int64 to form a single list; the loader must read them in this same order.
  for (int64_t v : {int64_t{s.documentSize}, int64_t{s.notificationSize}, int64_t{s.fiveYearResource},
                    int64_t{s.thirtyDayResource}, int64_t{s.markingFillPercentage}, int64_t{s.sessionNumber},
                    int64_t{s.sessionState}, int64_t{s.receiptNumber}, int64_t{s.registrationBegun}, int64_t{s.ofdSent},
                    int64_t{s.keysUpdated}, int64_t{s.keyUpdates}})
    w.num(v);
  w.num(static_cast<int64_t>(s.registrations.size()));
  for (const FnRegistration& r : s.registrations) {
    w.str(r.inn);
    w.str(r.rnm);
    w.str(r.innOfd);
    for (int v : {r.taxType, r.workMode, r.workModeEx, r.reasonCode, r.reasonCodeEx, r.documentNumber, r.fiscalSign})
      w.num(v);
    putDate(w, r.date);
  }
  const NotificationQueue& q = s.notifications;
  w.num(static_cast<int64_t>(q.items.size()));
  for (const SaleNotification& n : q.items) {
    w.num(n.number);
    w.str(n.data);
    putDate(w, n.date);
  }
  for (int v : {q.lastNumber, q.blockSize, q.messageState, q.freeMemoryPercent}) w.num(v);
  out.put(w.take());

  // Documents are written once, when made. A new FN numbers from 1 again: its first commit
  // finds the stored numbers above its own and starts the records afresh.
  const int last = s.documents.empty() ? 0 : s.documents.rbegin()->first;
  // Example: records stored up to 120 and documents up to 125 write records 121 to 125. If records
  // reach 120 but a new FN's last document is 3, all records are dropped and 1 to 3 are written.
  // With no documents, last is 0, so any stored records are dropped.
  int64_t from = out.lastRecord();
  if (from > last) {
    out.dropRecords();
    from = 0;
  }
  // upper_bound starts at the first document numbered above the last stored record.
  for (auto it = s.documents.upper_bound(static_cast<int>(from)); it != s.documents.end(); ++it)
    out.putRecord(it->first, documentForm(it->second));
}

bool loadFiscalStorage(FiscalStorage& s, const StateReader& in) {
  ByteReader r(in.form());
  if (r.u8() != 1) return false;
  // Built from a blank storage, so anything the form does not set keeps its blank value.
  FiscalStorage read = FiscalStorage::blank();
  FnStatus& st = read.status;
  for (int* v : {&st.lifeState, &st.currentDocument, &st.documentData, &st.sessionState, &st.warningFlags,
                 &st.documentNumber})
    *v = getInt(r);
  st.serialNumber = r.str();
  read.expiration = getDate(r);
  read.freeRegistrations = getInt(r);
  read.implementation = r.str();
  read.documentSize = getInt(r);
  read.notificationSize = getInt(r);
  read.fiveYearResource = static_cast<unsigned>(r.num(0, 0xFFFFFFFFll));
  read.thirtyDayResource = static_cast<unsigned>(r.num(0, 0xFFFFFFFFll));
  read.markingFillPercentage = getInt(r);
  read.sessionNumber = getInt(r);
  read.sessionState = getInt(r);
  read.receiptNumber = getInt(r);
  // Only 0 or 1 is accepted.
  read.registrationBegun = r.num(0, 1) != 0;
  read.ofdSent = getInt(r);
  read.keysUpdated = getInt(r);
  read.keyUpdates = getInt(r);
  const int64_t registrations = r.num(0, 1 << 16);
  for (int64_t k = 0; k < registrations && r.ok(); ++k) {
    FnRegistration reg;
    reg.inn = r.str();
    reg.rnm = r.str();
    reg.innOfd = r.str();
    for (int* v : {&reg.taxType, &reg.workMode, &reg.workModeEx, &reg.reasonCode, &reg.reasonCodeEx,
                   &reg.documentNumber, &reg.fiscalSign})
      *v = getInt(r);
    reg.date = getDate(r);
    read.registrations.push_back(std::move(reg));
  }
  NotificationQueue& q = read.notifications;
  const int64_t notifications = r.num(0, 1 << 24);
  for (int64_t k = 0; k < notifications && r.ok(); ++k) {
    SaleNotification n;
    n.number = getInt(r);
    n.data = r.str();
    n.date = getDate(r);
    q.items.push_back(std::move(n));
  }
  for (int* v : {&q.lastNumber, &q.blockSize, &q.messageState, &q.freeMemoryPercent}) *v = getInt(r);
  if (!r.atEnd()) return false;

  // In memory: the latest documents and every one the OFD has not confirmed, which it
  // goes on with from the time the program starts; older ones are read when asked for.
  const int64_t now = tickCountMs();
  const int64_t last = in.lastRecord();
  // from = max(1, min(ofdSent + 1, last - 999)). Example: last 5000 and ofdSent 4500 give 4001, so
  // 4001 to 5000 are loaded. ofdSent 3000 gives 3001. With last 200 the result is 1.
  const int64_t from = std::max<int64_t>(1, std::min<int64_t>(read.ofdSent + 1, last - kFnDocumentsInMemory + 1));
  for (auto& [number, form] : in.records(from, last)) {
    FnDocumentInfo doc;
    // A record whose number disagrees with its key refuses the whole state.
    if (!readDocument(form, doc) || doc.number != number) return false;
    // Documents numbered at or below ofdSent count as confirmed by the OFD.
    doc.ofdTicket = doc.number <= read.ofdSent;
    doc.madeMs = now;
    read.documents[doc.number] = std::move(doc);
  }
  s = std::move(read);
  return true;
}

// ---- the register's own status: shift, document and registration counters, identity ----

void saveEcrStatus(const EcrStatus& e, StateWriter& out) {
  ByteWriter w;
  w.u8(1);
  // A receipt or report under way is not kept: the register comes back with its shift
  // open or closed.
  const bool shiftOpen = e.ecrMode == 2 || e.ecrMode == 3 || e.ecrMode == 8;
  w.num(shiftOpen ? (e.ecrMode == 3 ? 3 : 2) : 4);
  for (int v : {e.openDocumentNumber, e.registrationNumber, e.freeRegistration, e.sessionNumber, e.logicalNumber})
    w.num(v);
  w.str(e.serialNumber);
  w.str(e.inn);
  out.put(w.take());
}

bool loadEcrStatus(EcrStatus& e, const StateReader& in) {
  ByteReader r(in.form());
  if (r.u8() != 1) return false;
  // Starts from the current status, so fields the form lacks keep their values.
  EcrStatus read = e;
  // Only 2 to 4 are accepted, the values the save writes.
  read.ecrMode = static_cast<int>(r.num(2, 4));
  for (int* v : {&read.openDocumentNumber, &read.registrationNumber, &read.freeRegistration, &read.sessionNumber,
                 &read.logicalNumber})
    *v = getInt(r);
  read.serialNumber = r.str();
  read.inn = r.str();
  if (!r.atEnd()) return false;
  e = std::move(read);
  return true;
}

}  // namespace

// 1000 while the store is Open; 0 otherwise.
size_t fnDocumentsInMemory() {
  return World::instance().storeState() == World::StoreState::Open ? static_cast<size_t>(kFnDocumentsInMemory) : 0;
}

// nullopt when the store has no such record, the record cannot be read, or its number differs.
std::optional<FnDocumentInfo> storedFnDocument(Device& d, int number) {
  std::optional<std::string> form = World::instance().storedRecord(d, kFnKey, number);
  FnDocumentInfo doc;
  if (!form || !readDocument(*form, doc) || doc.number != number) return std::nullopt;
  return doc;
}

// Adds texts for the two store error codes, then ties each state to a store key with its save and
// load functions.
void registerPersistedStates(World& w) {
  w.addDescription(kRegisterHeld, "Порт занят другим приложением");
  w.addDescription(kStoreFailed, "Ошибка записи в память ККТ");
  w.persist<Tables>("tables", saveTables, loadTables);
  w.persist<DeviceRegisters>("registers", saveRegisters, loadRegisters);
  w.persist<WareBase>("wares", saveWares, loadWares);
  w.persist<CashDrawers>("drawers", saveDrawers, loadDrawers);
  w.persist<ModelParams>("modelParams", saveModelParams, loadModelParams);
  w.persist<FiscalStorage>(kFnKey, saveFiscalStorage, loadFiscalStorage);
  w.persist<EcrStatus>("ecrStatus", saveEcrStatus, loadEcrStatus);
}

}  // namespace zentor
