// The device states the emulated register keeps between runs, each with its field list
// (PersistedStates.h). A loader refuses what it cannot read whole, and takes from a form
// only what still fits the register (a table field that still exists, with the same kind
// of value), so a store written by an older build never breaks a newer one.
#include "PersistedStates.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <span>

#include "Emulator.h"
#include "Store.h"
#include "Zentor.h"
#include "behaviours/FNDocuments.h"
#include "behaviours/FNReceipts.h"
#include "behaviours/FiscalStorage.h"
#include "behaviours/ModelParams.h"
#include "behaviours/Peripherals.h"
#include "behaviours/Receipts.h"
#include "behaviours/Registers.h"
#include "behaviours/Status.h"
#include "behaviours/Tables.h"
#include "behaviours/Tags.h"

namespace zentor {

void FormOut::operator()(const TVariant& v) {
  w_.u8(static_cast<uint8_t>(v.index()));
  if (const bool* b = std::get_if<bool>(&v)) w_.u8(*b ? 1 : 0);
  if (const int64_t* i = std::get_if<int64_t>(&v)) w_.num(*i);
  if (const double* d = std::get_if<double>(&v)) w_.num(std::bit_cast<int64_t>(*d));
  if (const std::string* s = std::get_if<std::string>(&v)) w_.str(*s);
}

void FormIn::operator()(TVariant& v) {
  switch (r_.u8()) {
    case 0: v = std::monostate{}; break;
    case 1: v = r_.u8() != 0; break;
    case 2: v = r_.num(); break;
    case 3: v = std::bit_cast<double>(r_.num()); break;
    case 4: v = r_.str(); break;
    default: fail();
  }
}

namespace {

// ---- settings tables: the values, by table, row and field ----

struct TableForm {
  int number = 0;
  int64_t rows = 0, fields = 0;
  std::vector<FieldValue> values;  // row by row
};
struct TablesForm {
  std::vector<TableForm> tables;
};
constexpr int kTablesForm = 1;

// A field's value: its kind (0 a number, 1 a text), then the value.
auto fieldValue = [](auto& io, auto& v) {
  uint8_t kind = std::holds_alternative<std::string>(v) ? 1 : 0;
  io.byte(kind);
  if constexpr (kReading<decltype(io)>) {
    if (kind == 0) v = int64_t{0};
    else if (kind == 1) v = std::string();
    else io.fail();
  }
  std::visit([&io](auto& x) { io(x); }, v);  // the number or the text
};

template <class Io, FormOf<TablesForm> S> void tablesFields(Io& io, S& f) {
  io.list(f.tables, [](auto& io, auto& t) {
    io(t.number);
    io.ranged(t.rows, 0, 1 << 20);
    io.ranged(t.fields, 0, 1 << 16);
    io.exactly(t.values, static_cast<size_t>(t.rows * t.fields), fieldValue);
  });
}

TablesForm tablesForm(const Tables& ts) {
  TablesForm f;
  for (const auto& [number, t] : ts.tables) {
    TableForm& tf = f.tables.emplace_back();
    tf.number = number;
    tf.rows = static_cast<int64_t>(t.values.size());
    tf.fields = static_cast<int64_t>(t.fields.size());
    for (const auto& row : t.values)
      for (size_t n = 0; n < t.fields.size(); ++n)
        tf.values.push_back(n < row.size() ? row[n] : FieldValue{int64_t{0}});
  }
  return f;
}

// The structure is the firmware's (ts comes filled): only values that still fit are taken.
void applyTables(Tables& ts, const TablesForm& f) {
  for (const TableForm& tf : f.tables) {
    Table* t = ts.find(tf.number);
    if (!t) continue;
    for (size_t row = 0; row < static_cast<size_t>(tf.rows); ++row)
      for (size_t n = 0; n < static_cast<size_t>(tf.fields); ++n) {
        const FieldValue& v = tf.values[row * static_cast<size_t>(tf.fields) + n];
        if (row >= t->values.size() || n >= t->fields.size()) continue;
        if (t->fields[n].isString != std::holds_alternative<std::string>(v)) continue;
        t->values[row][n] = v;
      }
  }
}

// ---- operation and cash registers, non-clearable sums: the contents ----

struct RegistersForm {
  std::map<int, int> operation;  // most registers hold 0, as a fresh register's do: only the others
  std::map<int, Currency> cash;
  std::array<Currency, 4> nonClearable{};
  std::map<int, std::array<Currency, 16>> nonClearableEx;
};
constexpr int kRegistersForm = 1;

template <class Io, FormOf<RegistersForm> S> void registersFields(Io& io, S& f) {
  io.map(f.operation, field);
  io.map(f.cash, field);
  io.each(f.nonClearable, field);
  io.map(f.nonClearableEx, [](auto& io, auto& sums) { io.each(sums, field); });
}

RegistersForm registersForm(const DeviceRegisters& regs) {
  RegistersForm f;
  for (size_t n = 0; n < regs.operation.size(); ++n)
    if (regs.operation[n].content != 0) f.operation[static_cast<int>(n)] = regs.operation[n].content;
  for (const auto& [n, cash] : regs.cash)
    if (cash.content.raw != 0) f.cash[n] = cash.content;
  f.nonClearable = regs.nonClearable;
  f.nonClearableEx = regs.nonClearableEx;
  return f;
}

// Names and numbers are the firmware's (regs comes filled).
void applyRegisters(DeviceRegisters& regs, const RegistersForm& f) {
  for (const auto& [n, content] : f.operation)
    if (n >= 0 && static_cast<size_t>(n) < regs.operation.size())
      regs.operation[static_cast<size_t>(n)].content = content;
  for (const auto& [n, content] : f.cash)
    if (auto it = regs.cash.find(n); it != regs.cash.end()) it->second.content = content;
  regs.nonClearable = f.nonClearable;
  for (const auto& [type, sums] : f.nonClearableEx)
    if (auto it = regs.nonClearableEx.find(type); it != regs.nonClearableEx.end()) it->second = sums;
}

// ---- goods base and cash drawers ----

constexpr int kWaresForm = 1;
template <class Io, FormOf<WareBase> S> void waresFields(Io& io, S& base) {
  io.map(base.wares, [](auto& io, auto& ware) {
    io(ware.department);
    io(ware.price);
    io(ware.name);
    io.each(ware.taxes, field);
    io.each(ware.regs, field);
  });
}

constexpr int kDrawersForm = 1;
template <class Io, FormOf<CashDrawers> S> void drawersFields(Io& io, S& drawers) {
  io.ranged(drawers.count, 0, INT_MAX);
  io.map(drawers.openings, field);
}

// ---- model parameters: the values, by number ----

struct ModelParamsForm {
  std::map<int, TVariant> values;
};
constexpr int kModelParamsForm = 1;

template <class Io, FormOf<ModelParamsForm> S> void modelParamsFields(Io& io, S& f) { io.map(f.values, field); }

ModelParamsForm modelParamsForm(const ModelParams& mp) {
  ModelParamsForm f;
  for (const auto& [n, p] : mp.params) f.values[n] = p.value;
  return f;
}

// The parameters are the model's (mp comes filled): a value is taken where its kind still fits.
void applyModelParams(ModelParams& mp, const ModelParamsForm& f) {
  for (const auto& [n, v] : f.values)
    if (auto it = mp.params.find(n); it != mp.params.end() && it->second.value.index() == v.index())
      it->second.value = v;
}

// ---- the fiscal storage: its state whole, its documents one record each ----

constexpr int64_t kFnDocumentsInMemory = 1000;
// 2: the time the shift was opened.
constexpr int kFiscalStorageForm = 2;
// 2: a tag's value once, as the bytes the FN keeps.
constexpr int kFnDocumentForm = 2;
constexpr const char* kDocumentMissing = "документа нет в памяти ККТ";
constexpr const char* kNotificationsPastTheLast = "уведомления ФН пронумерованы дальше последнего";
// The FN nests structures one level deep; a form nests them no deeper than this.
constexpr int kTagDepth = 4;

// textBeside: the form keeps the value's text beside its bytes (an FN document's form 1): read
// and dropped, the bytes are what the FN holds.
template <class Io, FormOf<TagRecord> S> void tagFields(Io& io, S& t, int depth, bool textBeside = false) {
  io(t.number);
  io(t.type);
  if (textBeside) {
    std::string text;
    io(text);
  }
  io(t.bytes);
  io.list(
      t.items, [depth, textBeside](auto& io, auto& item) { tagFields(io, item, depth + 1, textBeside); },
      depth <= kTagDepth ? SIZE_MAX : 0);
}
auto tagField = [](auto& io, auto& t) { tagFields(io, t, 0); };

template <class Io, FormOf<FnDocumentInfo> S> void fnDocumentFields(Io& io, S& doc) {
  io(doc.number);
  io(doc.type);
  io(doc.operationType);
  io(doc.session);
  io(doc.sum);
  io(doc.date);
  io(doc.fiscalSign);
  io.list(doc.tags, [](auto& io, auto& t) { tagFields(io, t, 0, io.version() < 2); });
  io(doc.tlv);
}

template <class Io, FormOf<FiscalStorage> S> void fiscalStorageFields(Io& io, S& s) {
  auto& st = s.status;
  io(st.lifeState);
  io(st.currentDocument);
  io(st.documentData);
  io(st.sessionState);
  io(st.warningFlags);
  io(st.documentNumber);
  io(st.serialNumber);
  io(s.expiration);
  io(s.freeRegistrations);
  io(s.implementation);
  io(s.documentSize);
  io(s.notificationSize);
  io(s.fiveYearResource);
  io(s.thirtyDayResource);
  io(s.markingFillPercentage);
  io(s.sessionNumber);
  io(s.sessionState);
  io(s.receiptNumber);
  io(s.registrationBegun);
  io(s.ofdSent);
  io(s.keysUpdated);
  io(s.keyUpdates);
  io.list(s.registrations, [](auto& io, auto& r) {
    io(r.inn);
    io(r.rnm);
    io(r.innOfd);
    io(r.taxType);
    io(r.workMode);
    io(r.workModeEx);
    io(r.reasonCode);
    io(r.reasonCodeEx);
    io(r.documentNumber);
    io(r.fiscalSign);
    io(r.date);
  });
  auto& q = s.notifications;
  io.list(q.items, [](auto& io, auto& n) {
    io(n.number);
    io(n.data);
    io(n.date);
  });
  io(q.lastNumber);
  io(q.blockSize);
  io(q.messageState);
  io(q.freeMemoryPercent);
  if (io.version() >= 2) io(s.sessionOpened);
}

void saveFiscalStorage(const FiscalStorage& s, StateWriter& out) {
  FormOut io(kFiscalStorageForm);
  fiscalStorageFields(io, s);
  out.put(io.take());

  // Documents are written once, when made. A new FN numbers from 1 again: the commit that
  // writes it drops the old FN's.
  int64_t from = 0;
  if (s.newArchive) out.dropRecords();
  else from = out.lastRecord();
  for (auto it = s.documents.upper_bound(static_cast<int>(from)); it != s.documents.end(); ++it)
    out.putRecord(it->first, fnDocumentForm(it->second));
}

bool loadFiscalStorage(FiscalStorage& s, const StateReader& in) {
  FormIn io(in.form(), kFiscalStorageForm);
  FiscalStorage read = FiscalStorage::blank();
  fiscalStorageFields(io, read);
  if (!io.whole()) return in.refuse(0, kFormNotRead);

  // In memory: the latest documents and every one the OFD has not confirmed, which it
  // goes on with from the time the program starts; older ones are read when asked for.
  const int64_t now = tickCountMs();
  const int64_t last = in.lastRecord();
  // The counter numbers the FN's last document, and every document is stored when made: a
  // counter that says otherwise is damage, never a reason to drop, replace or skip one.
  const int counter = read.status.documentNumber;
  if (counter < 0 || (in.holdsRecords() && counter != last))
    return in.refuse(0, "счётчик документов ФН показывает " + std::to_string(counter) +
                            ", а последний сохранённый документ — " + std::to_string(last));
  // So are the counts kept beside it: the documents the OFD confirmed, and the notifications
  // numbered one after another up to the last made.
  if (read.ofdSent < 0 || read.ofdSent > counter)
    return in.refuse(0, "подтверждения ОФД доходят до документа " + std::to_string(read.ofdSent) + " из " +
                            std::to_string(counter));
  const auto& queue = read.notifications;
  int64_t expected = int64_t{queue.lastNumber} - static_cast<int64_t>(queue.items.size()) + 1;
  if (expected < 1) return in.refuse(0, kNotificationsPastTheLast);
  for (const SaleNotification& n : queue.items)
    if (n.number != expected++) return in.refuse(0, kNotificationsPastTheLast);

  const int64_t from = std::max<int64_t>(1, std::min<int64_t>(read.ofdSent + 1, last - kFnDocumentsInMemory + 1));
  expected = from;
  for (auto& [number, form] : in.records(from, last)) {
    if (number != expected) return in.refuse(expected, kDocumentMissing);
    ++expected;
    FnDocumentInfo doc;
    if (!readFnDocument(form, doc) || doc.number != number)
      return in.refuse(number, kFormNotRead);
    doc.ofdTicket = doc.number <= read.ofdSent;
    doc.madeMs = now;
    read.documents[doc.number] = std::move(doc);
  }
  s = std::move(read);
  return true;
}

// ---- the receipt in progress: its lines, positions, pending tags and accepted marking codes ----

constexpr const char* kRecordsApart = "записи чека не сходятся со своими номерами";

// A list that grows at its end while a receipt is open and is emptied, or begun anew, when it
// ends (a receipt's lines, its positions, the marking codes accepted for it). Its first `fixed`
// items, which no longer change, are kept in records: each commit writes the items added since
// the last one as one record, numbered by the count of items up to its end, so a position costs
// what it adds, never the receipt so far. As every method's change is committed, the records
// are always the head of the list: a list shorter than they are is a new one, whose commit
// drops them.
template <class Item, class F>
void putGrown(const std::vector<Item>& items, size_t fixed, int version, F itemFields, StateWriter& out) {
  auto stored = static_cast<size_t>(out.lastRecord());
  if (fixed < stored) {
    out.dropRecords();
    stored = 0;
  }
  if (fixed == stored) return;
  FormOut io(version);
  io.list(std::span(items).subspan(stored, fixed - stored), itemFields);
  out.putRecord(static_cast<int64_t>(fixed), io.take());
}

// The records putGrown wrote, in order, as the list's head (none for a form read on its own).
template <class Item, class F>
bool readGrown(const StateReader& in, int version, F itemFields, std::vector<Item>& items) {
  items.clear();
  if (!in.holdsRecords()) return true;
  for (auto& [number, form] : in.records(1, in.lastRecord())) {
    FormIn io(form, version);
    std::vector<Item> added;
    io.list(added, itemFields);
    if (!io.whole()) return in.refuse(number, kFormNotRead);
    items.insert(items.end(), std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
    if (added.empty() || static_cast<int64_t>(items.size()) != number) return in.refuse(number, kRecordsApart);
  }
  return true;
}

// A receipt state kept as its fields and one growing list: the list's items in records
// (putGrown), but for its last `changing` ones, which may still change and go with the form.
template <class T, class Item, class Fields, class ItemFields>
void keepGrowing(World& w, const char* key, int version, Fields fields, std::vector<Item> T::*list,
                 size_t changing, ItemFields item) {
  w.persistGrowing<T>(
      key,
      [=](const T& s, StateWriter& out) {
        const std::vector<Item>& items = s.*list;
        const size_t fixed = items.size() - std::min(changing, items.size());
        FormOut io(version);
        fields(io, s);
        io.list(std::span(items).subspan(fixed), item);
        out.put(io.take());
        putGrown(items, fixed, version, item, out);
      },
      [=](T& s, const StateReader& in) {
        FormIn io(in.form(), version);
        T read = s;  // what the form does not hold stays as a fresh register has it
        fields(io, read);
        std::vector<Item> last;
        io.list(last, item, changing);
        if (!io.whole()) return in.refuse(0, kFormNotRead);
        std::vector<Item>& items = read.*list;
        if (!readGrown(in, version, item, items)) return false;
        items.insert(items.end(), std::make_move_iterator(last.begin()), std::make_move_iterator(last.end()));
        s = std::move(read);
        return true;
      });
}

// The receipt itself; its lines are the list. The copy of the last document is not kept.
constexpr int kReceiptForm = 1;
template <class Io, FormOf<ReceiptState> S> void receiptFields(Io& io, S& r) {
  io(r.open);
  io.ranged(r.type, 0, 3);
  io(r.total);
  io(r.items);
  io(r.kpk);
}

// The FN receipt; its entries are the list, the last one open to the operation tags that
// follow it. 2: what each entry is (a position, a storno, a discount or charge); a form 1
// holds positions alone.
constexpr int kFnReceiptForm = 2;
template <class Io, FormOf<FnReceipt> S> void fnReceiptFields(Io& io, S& r) {
  io(r.correction);
  io(r.correctionBegun);
}
auto positionField = [](auto& io, auto& p) {
  if (io.version() >= 2) io.ranged(p.entry, kFnPositionEntry, kFnAdjustmentEntry);
  io(p.checkType);
  io(p.name);
  io(p.price);
  io(p.quantity);
  io(p.divisional);
  io(p.numerator);
  io(p.denominator);
  io(p.amount);
  io(p.tax);
  io(p.taxValueEnabled);
  io(p.taxValue);
  io(p.paymentTypeSign);
  io(p.paymentItemSign);
  io(p.measureUnit);
  io(p.productAssignedStatus);
  io(p.department);
  io.list(p.tags, tagField);
};

// The tags sent for the document and for the operation, not yet bound to it.
constexpr int kFiscalTagsForm = 1;
template <class Io, FormOf<FiscalTags> S> void fiscalTagsFields(Io& io, S& t) {
  io.list(t.document, tagField);
  io.list(t.operation, tagField);
  io.list(t.open, tagField);
}

// The marking code checked and not yet decided, the counters the status reports; the codes
// accepted for the open receipt are the list. The marking server's answer and the codes sent
// with FNSendItemCodeData are not the register's memory.
constexpr int kMarkingForm = 1;
template <class Io, FormOf<MarkingState> S> void markingFields(Io& io, S& m) {
  io(m.pending);
  io(m.pendingStatus);
  io(m.pendingCode);
  io(m.savedResults);
  io(m.realizationCount);
  io(m.commandFlags);
}

// ---- the register's own status: shift, document and registration counters, identity, clock ----

// 2: the register's clock.
constexpr int kEcrStatusForm = 2;

// The register's clock as kept: the computer's (0); set by the user, so it runs that many
// seconds off the computer's (1), across restarts too; or standing still at a date-time (2).
struct ClockForm {
  int kind = 0;
  int64_t value = 0;
};

ClockForm clockForm(const EcrStatus& e) {
  if (!e.dateTime) return {};
  if (!e.dateTimeSetMs) return {2, std::bit_cast<int64_t>(e.dateTime->value)};
  const double now = e.dateTime->value + static_cast<double>(tickCountMs() - *e.dateTimeSetMs) / 86400000.0;
  return {1, std::llround((now - computerNow().value) * 86400.0)};
}

void setClock(EcrStatus& e, const ClockForm& c) {
  e.dateTime.reset();
  e.dateTimeSetMs.reset();
  if (c.kind == 1) {
    e.dateTime = TDateTime{computerNow().value + static_cast<double>(c.value) / 86400.0};
    e.dateTimeSetMs = tickCountMs();
  } else if (c.kind == 2) {
    e.dateTime = TDateTime{std::bit_cast<double>(c.value)};
  }
}

// A receipt under way is kept, with its states in the same commits: the register comes back
// with it open (8). A report or other document under way is not: the register comes back with
// its shift open (2, or 3 when its 24 hours are over) or closed (4).
int keptMode(int ecrMode) {
  if (ecrMode == 8) return 8;
  const bool shiftOpen = ecrMode == 2 || ecrMode == 3;
  return shiftOpen ? ecrMode : 4;
}

template <class Io, FormOf<EcrStatus> S> void ecrStatusFields(Io& io, S& e) {
  int mode = keptMode(e.ecrMode);
  io.ranged(mode, 2, 8);
  if (mode != keptMode(mode)) io.fail();
  if constexpr (kReading<Io>) e.ecrMode = mode;
  io(e.openDocumentNumber);
  io(e.registrationNumber);
  io(e.freeRegistration);
  io(e.sessionNumber);
  io(e.logicalNumber);
  io(e.serialNumber);
  io(e.inn);
  if (io.version() >= 2) {
    ClockForm clock = clockForm(e);
    io.ranged(clock.kind, 0, 2);
    io(clock.value);
    if constexpr (kReading<Io>) {
      // Seconds off the computer's clock within the years a date-time holds; a date that is one.
      if (clock.kind == 1 && std::abs(clock.value) > int64_t{400000} * 86400 * 366) io.fail();
      if (clock.kind == 2 && !isDateTimeValue(std::bit_cast<double>(clock.value))) io.fail();
      if (io.ok()) setClock(e, clock);
    }
  }
}

// ---- keeping a state by its field list ----

// A form that is read into a fresh state, which then replaces the one given.
template <class T, class Fields> void keepDirect(World& w, const char* key, int version, Fields fields) {
  w.persist<T>(
      key,
      [version, fields](const T& s, StateWriter& out) {
        FormOut io(version);
        fields(io, s);
        out.put(io.take());
      },
      [version, fields](T& s, const StateReader& in) {
        FormIn io(in.form(), version);
        T read = s;  // what the form does not hold stays as a fresh register has it
        fields(io, read);
        if (!io.whole()) return in.refuse(0, kFormNotRead);
        s = std::move(read);
        return true;
      });
}

// A form read whole, then applied onto the state as the firmware fills it (prepared):
// only what still fits is taken.
template <class T, class Form, class Fields, class ToForm, class Apply>
void keepApplied(World& w, const char* key, int version, Fields fields, ToForm toForm, Apply apply,
                 T& (*prepared)(Device&)) {
  w.persist<T>(
      key,
      [version, fields, toForm](const T& s, StateWriter& out) {
        FormOut io(version);
        const Form f = toForm(s);
        fields(io, f);
        out.put(io.take());
      },
      [version, fields, apply](T& s, const StateReader& in) {
        FormIn io(in.form(), version);
        Form f;
        fields(io, f);
        if (!io.whole()) return in.refuse(0, kFormNotRead);
        apply(s, f);
        return true;
      },
      prepared);
}

}  // namespace

std::string fnDocumentForm(const FnDocumentInfo& doc) {
  FormOut io(kFnDocumentForm);
  fnDocumentFields(io, doc);
  return io.take();
}

bool readFnDocument(std::string_view form, FnDocumentInfo& doc) {
  FormIn io(form, kFnDocumentForm);
  FnDocumentInfo read;
  fnDocumentFields(io, read);
  if (!io.whole()) return false;
  doc = std::move(read);
  return true;
}

// ---- the driver's settings ----

namespace {

struct Setting {
  std::string name;
  PropValue value;
};
constexpr int kSettingsForm = 1;

// Each setting: its name, its kind (0 a number, 1 a flag, 2 a text), its value.
template <class Io, FormOf<std::vector<Setting>> S> void settingsFields(Io& io, S& settings) {
  io.rest(settings, [](auto& io, auto& s) {
    io(s.name);
    uint8_t kind = std::holds_alternative<bool>(s.value) ? 1 : std::holds_alternative<std::string>(s.value) ? 2 : 0;
    io.byte(kind);
    if constexpr (kReading<decltype(io)>) {
      switch (kind) {
        case 0: s.value = 0; break;
        case 1: s.value = false; break;
        case 2: s.value = std::string(); break;
        default: io.fail(); return;
      }
    }
    if (auto* i = std::get_if<int>(&s.value)) io(*i);
    if (auto* b = std::get_if<bool>(&s.value)) {
      uint8_t flag = *b ? 1 : 0;
      io.byte(flag);
      if constexpr (kReading<decltype(io)>) *b = flag != 0;
    }
    if (auto* t = std::get_if<std::string>(&s.value)) io(*t);
  });
}

}  // namespace

std::string settingsForm(const SettingValues& settings) {
  std::vector<Setting> list;
  for (const std::string& name : World::settingNames()) {
    auto it = settings.find(name);
    if (it == settings.end()) continue;
    if (std::holds_alternative<int>(it->second) || std::holds_alternative<bool>(it->second) ||
        std::holds_alternative<std::string>(it->second))
      list.push_back({name, it->second});
  }
  FormOut io(kSettingsForm);
  settingsFields(io, list);
  return io.take();
}

bool loadSettingsForm(std::string_view form, SettingValues& settings) {
  FormIn io(form, kSettingsForm);
  std::vector<Setting> list;
  settingsFields(io, list);
  if (!io.whole()) return false;
  const auto& names = World::settingNames();
  for (Setting& s : list) {
    if (std::find(names.begin(), names.end(), s.name) == names.end()) continue;
    // Each of the type the driver declares for it.
    PropValue declared;
    switch (propertyType(s.name)) {
      case PropType::Int: declared = 0; break;
      case PropType::Bool: declared = false; break;
      case PropType::Str: declared = std::string(); break;
      default: continue;
    }
    if (declared.index() == s.value.index()) settings[s.name] = std::move(s.value);
  }
  return true;
}

size_t fnDocumentsInMemory() {
  return World::instance().keepsRecords() ? static_cast<size_t>(kFnDocumentsInMemory) : 0;
}

int fnDocumentUnreadable(Device& d, int number, std::string reason) {
  World::instance().recordUnreadable(d, kFiscalStorageKey, number, std::move(reason));
  return kStoreDamaged;
}

std::optional<FnDocumentInfo> storedFnDocument(Device& d, int number) {
  World& w = World::instance();
  std::optional<std::string> form = w.storedRecord(d, kFiscalStorageKey, number);
  if (!form) {
    // Every document up to the counter is stored: one that is not is lost, never absent.
    if (w.keepsRecords()) fnDocumentUnreadable(d, number, kDocumentMissing);
    return std::nullopt;
  }
  FnDocumentInfo doc;
  if (!readFnDocument(*form, doc) || doc.number != number) {
    fnDocumentUnreadable(d, number, kFormNotRead);
    return std::nullopt;
  }
  return doc;
}

void registerPersistedStates(World& w) {
  w.addDescription(kStoreFailed, "Ошибка записи в память ККТ");
  w.addDescription(kStoreDamaged, "Ошибка чтения памяти ККТ");
  keepApplied<Tables, TablesForm>(
      w, kTablesKey, kTablesForm, [](auto& io, auto& f) { tablesFields(io, f); }, tablesForm, applyTables,
      deviceTables);
  keepApplied<DeviceRegisters, RegistersForm>(
      w, kRegistersKey, kRegistersForm, [](auto& io, auto& f) { registersFields(io, f); }, registersForm,
      applyRegisters, deviceRegisters);
  keepDirect<WareBase>(w, kWaresKey, kWaresForm, [](auto& io, auto& s) { waresFields(io, s); });
  keepDirect<CashDrawers>(w, kDrawersKey, kDrawersForm, [](auto& io, auto& s) { drawersFields(io, s); });
  keepApplied<ModelParams, ModelParamsForm>(
      w, kModelParamsKey, kModelParamsForm, [](auto& io, auto& f) { modelParamsFields(io, f); }, modelParamsForm,
      applyModelParams, modelParams);
  w.persistGrowing<FiscalStorage>(kFiscalStorageKey, saveFiscalStorage, loadFiscalStorage,
                                  [](FiscalStorage& s) { s.newArchive = false; });
  keepDirect<EcrStatus>(w, kEcrStatusKey, kEcrStatusForm, [](auto& io, auto& s) { ecrStatusFields(io, s); });
  keepGrowing(w, kReceiptKey, kReceiptForm, [](auto& io, auto& s) { receiptFields(io, s); }, &ReceiptState::current,
              0, field);
  keepGrowing(w, kFnReceiptKey, kFnReceiptForm, [](auto& io, auto& s) { fnReceiptFields(io, s); },
              &FnReceipt::positions, 1, positionField);
  keepDirect<FiscalTags>(w, kFiscalTagsKey, kFiscalTagsForm, [](auto& io, auto& s) { fiscalTagsFields(io, s); });
  keepGrowing(w, kMarkingKey, kMarkingForm, [](auto& io, auto& s) { markingFields(io, s); }, &MarkingState::accepted,
              0, field);
  // Only on what the register holds: a state dropped as unreadable is not made anew.
  w.addTimeEffect([](Device& d) {
    if (d.peek<FiscalStorage>()) ofdProgress(d);
    if (d.peek<EcrStatus>()) shiftOver24Hours(d);
  });
}

}  // namespace zentor
