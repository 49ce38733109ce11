// The forms of what the register keeps: every kept state written and read back whole by its
// one field list, and a store written by an earlier build (a fixture) read back whole by
// this one.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "PersistedStates.h"
#include "StoreTesting.h"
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
#include "Emulator.h"
#include "Store.h"
#include "Zentor.h"

using namespace zentor;
using namespace storetest;
namespace fs = std::filesystem;

namespace {

// The first field of a kind in the register's tables: (table, row, field), from 1.
std::tuple<int, int, int> firstField(Device& d, bool text) {
  // Walks the tables in map order and stops at the first table with at least one row that has a
  // field of the wanted kind. It returns row 1 and a 1-based field index: a table whose field at
  // index 0 matches gives (table, 1, 1).
  for (auto& [number, t] : deviceTables(d).tables)
    for (size_t f = 0; f < t.fields.size(); ++f)
      if (t.fields[f].isString == text && t.rows > 0) return {number, 1, static_cast<int>(f) + 1};
  // Reached only when no table that has rows holds a field of this kind.
  return {0, 0, 0};
}

// Returns the number of the first model parameter whose variant holds alternative `kind`, or -1 if
// none does. Callers pass 2 to get a parameter they store an int64_t in, and 1 to get one they
// read with std::get<bool>.
int firstParam(Device& d, size_t kind) {
  for (auto& [n, p] : modelParams(d).params)
    if (p.value.index() == kind) return n;
  return -1;
}

// One entry for each kept state. `key` names the state's form for stateForm and loadStateForm, and
// `change` and `check` bracket a write and read-back of that form.
struct KeptState {
  const char* key;
  std::function<void(Device&)> change;  // away from a fresh register's
  std::function<void(Device&)> check;   // read back as changed
};

// The first test requires these keys to equal the persisted keys, apart from those starting with
// "test.". A new kept state therefore needs an entry here.
const KeptState kKeptStates[] = {
    {"tables",
     [](Device& d) {
       // The first numeric field gets 42 and the first text field gets a Cyrillic string, so the
       // form carries both value kinds and non-ASCII text.
       auto [t, r, f] = firstField(d, false);
       deviceTables(d).find(t)->at(r, f) = int64_t{42};
       auto [ts, rs, fs] = firstField(d, true);
       deviceTables(d).find(ts)->at(rs, fs) = std::string("Кассир Иванова");
     },
     [](Device& d) {
       auto [t, r, f] = firstField(d, false);
       EXPECT_EQ(deviceTables(d).find(t)->intAt(r, f), 42);
       auto [ts, rs, fs] = firstField(d, true);
       EXPECT_EQ(deviceTables(d).find(ts)->strAt(rs, fs), "Кассир Иванова");
     }},
    {"registers",
     [](Device& d) {
       DeviceRegisters& r = deviceRegisters(d);
       // One entry of each register kind is changed, including a nested index of nonClearableEx,
       // so every container passes through the form.
       r.operation[kShiftReceiptCount].content = 7;
       r.cash[kCashInDrawer].content = Currency::fromUnits(50);
       r.nonClearable[2] = Currency::fromRaw(1234500);
       r.nonClearableEx[3][15] = Currency::fromUnits(9);
     },
     [](Device& d) {
       DeviceRegisters& r = deviceRegisters(d);
       EXPECT_EQ(r.operation[kShiftReceiptCount].content, 7);
       EXPECT_EQ(r.cash[kCashInDrawer].content, Currency::fromUnits(50));
       EXPECT_EQ(r.nonClearable[2], Currency::fromRaw(1234500));
       EXPECT_EQ(r.nonClearableEx[3][15], Currency::fromUnits(9));
     }},
    {"wares",
     [](Device& d) {
       // operator[] makes ware 7 if it is absent. The check uses at(7), which throws if the ware
       // was not read back.
       Ware& w = d.state<WareBase>().wares[7];
       w.department = 2;
       w.price = Currency::fromUnits(15);
       w.name = "Хлеб";
       w.taxes[1] = 3;
       w.regs[6] = Currency::fromUnits(4);
     },
     [](Device& d) {
       const Ware& w = d.state<WareBase>().wares.at(7);
       EXPECT_EQ(w.department, 2);
       EXPECT_EQ(w.price, Currency::fromUnits(15));
       EXPECT_EQ(w.name, "Хлеб");
       EXPECT_EQ(w.taxes[1], 3);
       EXPECT_EQ(w.regs[6], Currency::fromUnits(4));
     }},
    {"drawers",
     [](Device& d) {
       CashDrawers& c = d.state<CashDrawers>();
       c.count = 3;
       // Two entries, so both the size and the order of the map must survive the form.
       c.openings = {{0, 2}, {2, 1}};
     },
     [](Device& d) {
       const CashDrawers& c = d.state<CashDrawers>();
       EXPECT_EQ(c.count, 3);
       EXPECT_EQ(c.openings, (std::map<int, int>{{0, 2}, {2, 1}}));
     }},
    {"modelParams",
     [](Device& d) {
       // The first int64 parameter gets 77, and the first bool parameter is flipped. The flipped
       // flag differs from its default whatever that default is.
       modelParams(d).params[firstParam(d, 2)].value = int64_t{77};
       auto& flag = modelParams(d).params[firstParam(d, 1)].value;
       flag = !std::get<bool>(flag);
     },
     [](Device& d) {
       // A fresh Device supplies the default value. Inequality with it shows that the flipped flag
       // was carried.
       Device fresh;
       EXPECT_EQ(modelParams(d).params[firstParam(d, 2)].value, TVariant(int64_t{77}));
       const int n = firstParam(d, 1);
       EXPECT_NE(modelParams(d).params[n].value, modelParams(fresh).params[n].value);
     }},
    {"fiscalStorage",
     [](Device& d) {
       FiscalStorage& s = d.state<FiscalStorage>();
       s.status.documentNumber = 12;
       s.sessionNumber = 3;
       s.sessionState = 1;
       s.sessionOpened = encodeDateTime(2026, 12, 20, 9, 30);
       s.ofdSent = 11;
       FnRegistration r;
       r.inn = "7709999999";
       r.reasonCode = 3;
       r.documentNumber = 7;
       r.date = encodeDateTime(2026, 12, 18);
       s.registrations.push_back(r);
       // The data is built with an explicit length of 21, so its embedded zero byte counts as
       // data. The check compares the same 21 bytes.
       s.notifications.items.push_back({5, std::string("\x00\x01\xFFуведомление", 21), encodeDateTime(2026, 12, 19)});
       s.notifications.lastNumber = 5;
     },
     [](Device& d) {
       const FiscalStorage& s = d.state<FiscalStorage>();
       EXPECT_EQ(s.status.documentNumber, 12);
       EXPECT_EQ(s.sessionNumber, 3);
       EXPECT_EQ(s.sessionOpened, encodeDateTime(2026, 12, 20, 9, 30));
       EXPECT_EQ(s.ofdSent, 11);
       // Only one registration is pushed, yet two are expected: a fresh register already holds
       // one, and the pushed one lands at index 1.
       ASSERT_EQ(s.registrations.size(), 2u);
       EXPECT_EQ(s.registrations[1].inn, "7709999999");
       EXPECT_EQ(s.registrations[1].reasonCode, 3);
       EXPECT_EQ(s.registrations[1].date, encodeDateTime(2026, 12, 18));
       ASSERT_EQ(s.notifications.items.size(), 1u);
       EXPECT_EQ(s.notifications.items[0].data, std::string("\x00\x01\xFFуведомление", 21));
       EXPECT_EQ(s.notifications.lastNumber, 5);
     }},
    {"ecrStatus",
     [](Device& d) {
       EcrStatus& e = d.state<EcrStatus>();
       e.ecrMode = 8;  // a receipt open: kept open, as its states are
       e.sessionNumber = 3;
       e.openDocumentNumber = 40;
       e.serialNumber = "0099887766554433";
       e.dateTime = encodeDateTime(2026, 12, 20, 9);  // a clock standing still
     },
     [](Device& d) {
       const EcrStatus& e = d.state<EcrStatus>();
       EXPECT_EQ(e.ecrMode, 8);
       EXPECT_EQ(e.sessionNumber, 3);
       EXPECT_EQ(e.openDocumentNumber, 40);
       EXPECT_EQ(e.serialNumber, "0099887766554433");
       EXPECT_EQ(e.dateTime, encodeDateTime(2026, 12, 20, 9));
     }},
    // The receipt in progress. Its lists (lines, positions, accepted codes) are kept in records
    // (a store's, read back in test_StoreProgram); a form on its own holds only the last
    // position, which the operation tags that follow may still change.
    {"receipt",
     [](Device& d) {
       ReceiptState& r = receiptState(d);
       r.open = true;
       r.type = 2;
       r.total = Currency::fromRaw(1234500);
       r.items = 3;
       r.kpk = 7;
     },
     [](Device& d) {
       const ReceiptState& r = receiptState(d);
       EXPECT_TRUE(r.open);
       EXPECT_EQ(r.type, 2);
       EXPECT_EQ(r.total, Currency::fromRaw(1234500));
       EXPECT_EQ(r.items, 3);
       EXPECT_EQ(r.kpk, 7);
     }},
    {"fnReceipt",
     [](Device& d) {
       FnReceipt& r = fnReceipt(d);
       r.correction = true;
       // Two positions are made but only the last is filled. The form keeps only the last
       // position, so the read-back holds one, at index 0, with these values.
       r.positions.resize(2);
       FnPosition& p = r.positions.back();
       p.entry = kFnStornoEntry;
       p.checkType = 3;
       p.name = "Чай";
       p.price = Currency::fromUnits(40);
       p.quantity = 1.125;
       p.divisional = true;
       p.numerator = "1";
       p.denominator = "8";
       p.amount = Currency::fromUnits(5);
       p.tax = 6;
       p.taxValueEnabled = true;
       p.taxValue = Currency::fromRaw(8300);
       p.paymentTypeSign = 4;
       p.paymentItemSign = 33;
       p.measureUnit = 11;
       p.productAssignedStatus = 2;
       p.department = 16;
       // A structured tag that holds one string tag. The check reaches into its items to read the
       // text.
       p.tags = {fnStructuredTag(1223, {fnStringTag(1073, "+70000000000")})};
     },
     [](Device& d) {
       const FnReceipt& r = fnReceipt(d);
       EXPECT_TRUE(r.correction);
       ASSERT_EQ(r.positions.size(), 1u);
       const FnPosition& p = r.positions[0];
       EXPECT_EQ(p.entry, kFnStornoEntry);
       EXPECT_EQ(p.checkType, 3);
       EXPECT_EQ(p.name, "Чай");
       EXPECT_EQ(p.price, Currency::fromUnits(40));
       EXPECT_EQ(p.quantity, 1.125);
       EXPECT_TRUE(p.divisional);
       EXPECT_EQ(p.numerator + "/" + p.denominator, "1/8");
       EXPECT_EQ(p.amount, Currency::fromUnits(5));
       EXPECT_EQ(p.tax, 6);
       EXPECT_TRUE(p.taxValueEnabled);
       EXPECT_EQ(p.taxValue, Currency::fromRaw(8300));
       EXPECT_EQ(p.paymentTypeSign, 4);
       EXPECT_EQ(p.paymentItemSign, 33);
       EXPECT_EQ(p.measureUnit, 11);
       EXPECT_EQ(p.productAssignedStatus, 2);
       EXPECT_EQ(p.department, 16);
       ASSERT_EQ(p.tags.size(), 1u);
       ASSERT_EQ(p.tags[0].items.size(), 1u);
       EXPECT_EQ(tagText(p.tags[0].items[0]), "+70000000000");
     }},
    {"fiscalTags",
     [](Device& d) {
       FiscalTags& t = d.state<FiscalTags>();
       // Each of the three tag lists gets a different shape: one string tag, a string tag plus a
       // byte tag, and a structured tag with a nested item.
       t.document = {fnStringTag(1008, "buyer@example.org")};
       t.operation = {fnStringTag(1191, "доп."), fnByteTag(1222, 4)};
       t.open = {fnStructuredTag(1224, {fnStringTag(1225, "Поставщик")})};
     },
     [](Device& d) {
       const FiscalTags& t = d.state<FiscalTags>();
       ASSERT_EQ(t.document.size(), 1u);
       EXPECT_EQ(tagText(t.document[0]), "buyer@example.org");
       ASSERT_EQ(t.operation.size(), 2u);
       EXPECT_EQ(t.operation[1].number, 1222);
       ASSERT_EQ(t.open.size(), 1u);
       ASSERT_EQ(t.open[0].items.size(), 1u);
       EXPECT_EQ(tagText(t.open[0].items[0]), "Поставщик");
     }},
    {"marking",
     [](Device& d) {
       MarkingState& m = d.state<MarkingState>();
       m.pending = true;
       m.pendingStatus = 15;
       m.pendingCode = "0104601234567890215abcde";
       m.savedResults = 2;
       m.realizationCount = 5;
       m.commandFlags = 3;
     },
     [](Device& d) {
       const MarkingState& m = d.state<MarkingState>();
       EXPECT_TRUE(m.pending);
       EXPECT_EQ(m.pendingStatus, 15);
       EXPECT_EQ(m.pendingCode, "0104601234567890215abcde");
       EXPECT_EQ(m.savedResults, 2);
       EXPECT_EQ(m.realizationCount, 5);
       EXPECT_EQ(m.commandFlags, 3);
     }},
};

// For each kept state: reset, change, take the form, reset, load the form, check. The state's form
// must then reproduce the bytes it was loaded from, and both a form one byte short and a form one
// byte long are refused.
TEST(StoreFormsTest, EveryKeptStateReadsBackAsWritten) {
  World& w = World::instance();
  std::set<std::string> covered;
  for (const KeptState& k : kKeptStates) {
    SCOPED_TRACE(k.key);
    covered.insert(k.key);
    w.reset();
    k.change(w.device());
    // An empty result means the key has no form, so the remaining steps for that key are skipped.
    const auto form = w.stateForm(w.device(), k.key);
    ASSERT_TRUE(form);
    w.reset();
    ASSERT_TRUE(w.loadStateForm(w.device(), k.key, *form));
    k.check(w.device());
    // A byte-for-byte match shows that no field was dropped, reordered or re-encoded between
    // writing and reading.
    EXPECT_EQ(w.stateForm(w.device(), k.key), form);
    // Cut short or grown by a byte, it is not the form: refused whole.
    EXPECT_FALSE(w.loadStateForm(w.device(), k.key, form->substr(0, form->size() - 1)));
    EXPECT_FALSE(w.loadStateForm(w.device(), k.key, *form + '\0'));
  }
  // The covered keys must equal the persisted ones, so a kept state without an entry in
  // kKeptStates fails here.
  std::set<std::string> kept;
  for (const std::string& key : w.persistedKeys())
    if (key.rfind("test.", 0) != 0) kept.insert(key);  // a test's own kept states aside
  EXPECT_EQ(covered, kept);
  // Reset so the shared World does not carry the last state's changes into other tests.
  w.reset();
}

// An FN document goes through its form and back, and driver settings go through theirs.
TEST(StoreFormsTest, AnFnDocumentAndTheSettingsReadBackAsWritten) {
  FnDocumentInfo doc;
  doc.number = 9;
  doc.type = kDocReceipt;
  doc.operationType = 1;
  doc.session = 2;
  doc.sum = Currency::fromRaw(4000000);
  doc.date = encodeDateTime(2026, 12, 15, 9, 4);
  // This value is above 2147483647, so a path through a signed 32-bit integer would change it.
  doc.fiscalSign = 4000000000u;
  doc.tags = {fnStringTag(1030, "Чай"), fnStructuredTag(1059, {fnAmountTag(1079, Currency::fromUnits(40))})};
  // The explicit length keeps the embedded zero byte and the high bytes as part of the TLV.
  doc.tlv = std::string("\x06\x04\x03\x00\x80\x81\x82", 7);
  const std::string form = fnDocumentForm(doc);
  FnDocumentInfo read;
  ASSERT_TRUE(readFnDocument(form, read));
  EXPECT_EQ(fnDocumentForm(read), form);
  EXPECT_EQ(read.fiscalSign, 4000000000u);
  ASSERT_EQ(read.tags.size(), 2u);
  ASSERT_EQ(read.tags[1].items.size(), 1u);
  EXPECT_EQ(read.tags[1].items[0].bytes, doc.tags[1].items[0].bytes);
  // Without its first byte the form must not read.
  EXPECT_FALSE(readFnDocument(form.substr(1), read));

  // Three settings of different value types (int, bool, string) are changed from their defaults,
  // and all of them must come back equal.
  SettingValues settings = defaultDriverSettings();
  settings["Timeout"] = 250;
  settings["UseIPAddress"] = false;
  settings["TollexCashRegisterCode"] = std::string("CR-7");
  SettingValues back = defaultDriverSettings();
  ASSERT_TRUE(loadSettingsForm(settingsForm(settings), back));
  EXPECT_EQ(back, settings);
  // A name the driver does not save, or a value of another type, is not taken.
  FormOut io(1);
  for (auto [name, kind] : {std::pair<std::string, uint8_t>{"ResultCode", 0}, {"Timeout", 2}}) {
    io(name);
    io.byte(kind);
    if (kind == 0) io(0);
    else io(std::string("x"));
  }
  back = defaultDriverSettings();
  // The form as a whole still loads, but neither entry may change the defaults.
  ASSERT_TRUE(loadSettingsForm(io.take(), back));
  EXPECT_EQ(back, defaultDriverSettings());
}

// A store written before the store had a form of its own (PRAGMA user_version 0): a few
// sales, a marked one among them, cash in, a Z report, a re-registration, a table value, a
// ware, a drawer opened, a model parameter and the driver's settings.
using StoreFixtureTest = StoreFixture;

// Two runs over a copy of the fixture. Run 0 reads the earlier-build store, prints a line and
// closes. Run 1 reopens the file and must read the same values, with one more paper line: 86
// becomes 87.
TEST_F(StoreFixtureTest, AStoreOfAnEarlierBuildReadsBackWhole) {
  fs::copy_file(fs::path(QX_TEST_FIXTURES) / "register-unversioned.db", path);
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    ASSERT_EQ(restart(), World::StoreState::Open);
    TZentor d;
    EXPECT_EQ(d.Timeout(), 250);
    EXPECT_EQ(d.TollexCashRegisterCode(), "CR-7");
    EXPECT_EQ(d.SysAdminPassword(), 29);
    EXPECT_EQ(d.TCPConnectionTimeout(), 7000);
    EXPECT_EQ(d.IPAddress(), "10.0.0.5");
    EXPECT_FALSE(d.UseIPAddress());
    EXPECT_EQ(device().paperLines(), 86u + (run ? 1 : 0));

    Device& dev = device();
    const FiscalStorage& fn = dev.state<FiscalStorage>();
    EXPECT_EQ(fn.status.documentNumber, 9);
    EXPECT_EQ(fn.status.serialNumber, "9999078900001234");
    EXPECT_EQ(fn.sessionNumber, 2);
    ASSERT_EQ(fn.registrations.size(), 2u);
    EXPECT_EQ(fn.registrations[0].inn, "7701234567");
    EXPECT_EQ(fn.registrations[1].inn, "7709999999");
    EXPECT_EQ(fn.registrations[1].reasonCode, 3);
    ASSERT_EQ(fn.notifications.items.size(), 1u);
    EXPECT_EQ(fn.notifications.lastNumber, fn.notifications.items[0].number);
    // Expected document type for FN documents 1 to 9, indexed by number − 1.
    const int types[] = {1, 2, 3, 3, 3, 5, 11, 2, 3};
    for (int n = 1; n <= 9; ++n) {
      const auto doc = findFnDocument(dev, n);
      ASSERT_NE(doc, nullptr) << n;
      EXPECT_EQ(doc->type, types[n - 1]) << n;
      EXPECT_FALSE(doc->tlv.empty()) << n;
    }
    EXPECT_EQ(findFnDocument(dev, 3)->sum, Currency::fromRaw(1234500));
    EXPECT_EQ(findFnDocument(dev, 9)->sum, Currency::fromUnits(40));
    // Raw amounts, compared exactly against what the fixture kept.
    EXPECT_EQ(deviceRegisters(dev).nonClearable[0], Currency::fromRaw(7624500));
    EXPECT_EQ(deviceRegisters(dev).cash.at(kCashInDrawer).content, Currency::fromRaw(8424500));
    const Ware& ware = dev.state<WareBase>().wares.at(7);
    EXPECT_EQ(ware.name, "Хлеб");
    EXPECT_EQ(ware.price, Currency::fromUnits(15));
    EXPECT_EQ(ware.department, 2);
    EXPECT_EQ(dev.state<CashDrawers>().openings, (std::map<int, int>{{0, 1}}));
    EXPECT_EQ(modelParams(dev).params.at(12).value, TVariant(int64_t{77}));
    const EcrStatus& ecr = dev.state<EcrStatus>();
    EXPECT_EQ(ecr.ecrMode, 2);
    EXPECT_EQ(ecr.inn, "7709999999");
    EXPECT_EQ(ecr.serialNumber, "0012345678901234");
    EXPECT_EQ(tableValue(d, 1, 1, 5), 42);
    // The next change is written in this build's forms, and read back the same.
    if (run == 0) {
      d.setStringForPrinting("строка");
      ASSERT_EQ(d.PrintString(), kOk);
      // Closing the store lets the next run's restart open the file afresh and read what run 0
      // wrote.
      World::instance().closeStore();
    }
  }
}

// The FN documents of that store are records of the earlier form, each tag's text beside its
// bytes: they read as their bytes, whose text is the one they kept, and are written anew in
// this build's form, which holds the value once.
TEST_F(StoreFixtureTest, AnFnDocumentRecordOfTheEarlierFormReadsAsItsBytes) {
  fs::copy_file(fs::path(QX_TEST_FIXTURES) / "register-unversioned.db", path);
  ASSERT_EQ(restart(), World::StoreState::Open);
  for (int number = 1; number <= 9; ++number) {
    SCOPED_TRACE(number);
    // The stored record of FN document `number` as bytes, read straight from the store. The assert
    // that follows checks its leading byte, which marks the earlier form.
    const auto stored = World::instance().store()->record(0, "fiscalStorage", number);
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->front(), '\x01');
    FnDocumentInfo doc;
    ASSERT_TRUE(readFnDocument(*stored, doc));
    const std::string form = fnDocumentForm(doc);
    EXPECT_EQ(form.front(), '\x02');
    // This build's form holds each tag's value once instead of text beside bytes, so it must be
    // shorter than the stored record.
    EXPECT_LT(form.size(), stored->size());
    FnDocumentInfo back;
    ASSERT_TRUE(readFnDocument(form, back));
    EXPECT_EQ(fnDocumentForm(back), form);
  }
  // The texts the records kept, one tag of each type (1030 and on: the sale's position).
  struct KeptText {
    int document, tag;
    const char* text;
  };
  // Pairs of document number, tag number and the text the earlier record kept. Documents 1 and 3
  // are covered.
  const KeptText kept[] = {
      {1, 1018, "7701234567"}, {1, 1062, "1"},      {1, 1012, "2026-12-01 09:00:00.000"}, {1, 1040, "1"},
      {1, 1077, "772490418"},  {3, 1031, "150.00"}, {3, 1030, "Молоко"},                  {3, 1079, "123.45"},
      {3, 1023, "1"},
  };
  for (const KeptText& k : kept) {
    SCOPED_TRACE(k.tag);
    const auto doc = findFnDocument(device(), k.document);
    ASSERT_NE(doc, nullptr);
    const TagRecord* tag = findTag(doc->tags, k.tag);
    // Position tags sit inside structured tag 1059, so a tag not found at the top level is looked
    // for among its items.
    if (!tag && findTag(doc->tags, 1059)) tag = findTag(findTag(doc->tags, 1059)->items, k.tag);
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tagText(*tag), k.text);
  }
}

// A store of the form before values carried checksums (written here by stripping them): it
// loads and reads as it was; a state gains its checksum when it is next written, an FN
// document, written once, never does.
TEST_F(StoreFixtureTest, AStoreOfTheFormBeforeChecksumsLoadsAndGainsThemAsItIsWritten) {
  // First a store in this build's form gets a sale and a saved Timeout. The sales total and the
  // till are recorded for comparison after the stripping.
  ASSERT_EQ(restart(), World::StoreState::Open);
  Currency sales, till;
  {
    TZentor d;
    ASSERT_EQ(sellOne(d, 12345), kOk);
    d.setTimeout(250);
    ASSERT_EQ(d.SaveParams(), kOk);
    sales = salesTotal(d);
    till = drawer(d);
  }
  // Reset before the file is edited directly with SQL.
  World::instance().reset();
  // Matches values that start with a zero byte and are longer than 5 bytes. substr(value, 2,
  // length − 5) drops that first byte and the last four, so a 20-byte value becomes bytes 2 to 16,
  // 15 in all.
  const char* checked = "substr(value, 1, 1) = x'00' AND length(value) > 5";
  for (const char* table : {"states", "records"})
    ASSERT_TRUE(sqlOn(path, std::string("UPDATE ") + table + " SET value = substr(value, 2, length(value) - 5) WHERE " +
                                checked));
  // user_version 1 marks the file as having the form before checksums.
  ASSERT_TRUE(sqlOn(path, "PRAGMA user_version=1"));
  const auto isChecked = [&](const std::string& where) {
    return sqlInt(path, std::string("SELECT ") + checked + " FROM " + where);
  };
  // Confirms that the registers state really lost its checksum before the runs.
  ASSERT_EQ(isChecked("states WHERE key='registers'"), 0);

  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    ASSERT_EQ(restart(), World::StoreState::Open);
    TZentor d;
    EXPECT_EQ(salesTotal(d), sales);
    // In run 1 the till must be higher by the 100 units that run 0 took in with CashIncome.
    EXPECT_EQ(drawer(d).raw, till.raw + (run ? Currency::fromUnits(100).raw : 0));
    EXPECT_EQ(d.Timeout(), 250);
    // The newest FN document record, found by the highest record number, must still be found after
    // the stripping.
    d.setDocumentNumber(static_cast<int>(*sqlInt(path, "SELECT max(number) FROM records")));
    EXPECT_EQ(d.FNFindDocument(), kOk);
    if (run == 0) {
      d.setSumm1(Currency::fromUnits(100));
      ASSERT_EQ(d.CashIncome(), kOk);
    }
  }
  World::instance().reset();
  // CashIncome wrote the registers again, so they regained a checksum. The settings were not saved
  // in either run and stay without one. FN document 1 is written once and never gains one.
  EXPECT_EQ(isChecked("states WHERE key='registers'"), 1);
  EXPECT_EQ(isChecked("states WHERE key='settings'"), 0);
  EXPECT_EQ(isChecked("records WHERE key='fiscalStorage' AND number=1"), 0);
}

}  // namespace
