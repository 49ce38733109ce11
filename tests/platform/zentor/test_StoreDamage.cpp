// A register store that cannot be read or written: the file stays as it is (never written
// over, never moved without the user), the problem names the file and the record, and
// every method that would change the register (or needs what cannot be read) answers an
// error, so nothing is acknowledged that is not kept. A method whose change cannot be
// written leaves the register as its memory holds it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "CodePage.h"
#include "DurableFile.h"
#include "EmulatorTestTools.h"
#include "StoreTesting.h"
#include "WorkedFn.h"
#include "behaviours/FiscalStorage.h"
#include "Emulator.h"
#include "PersistedStates.h"
#include "Store.h"
#include "Zentor.h"

using namespace zentor;
using namespace storetest;
namespace fs = std::filesystem;

namespace {

using StoreDamageTest = StoreFixture;

// Every byte of the store, its write-ahead log included.
std::string storeBytes(const std::string& path) { return readAll(path) + "|" + readAll(path + "-wal"); }

struct Damage {
  const char* name;
  std::function<void(const std::string& path)> spoil;
  const char* key;  // what the problem names ("" the file as a whole)
  int64_t record;
  bool newer;
};

class StoreDamageAtOpen : public StoreFixture, public ::testing::WithParamInterface<Damage> {};

// A store of five FN documents, a table value, the sales and a saved setting.
void fillStore(TZentor& d) {
  ASSERT_EQ(writeTableValue(d, 1, 1, 5, 42), kOk);
  for (int n = 1; n <= 3; ++n) ASSERT_EQ(sellOne(d, 100 * n), kOk);
  d.setTimeout(250);
  ASSERT_EQ(d.SaveParams(), kOk);
}

TEST_P(StoreDamageAtOpen, TheFileStaysAsItIsAndChangesAreRefused) {
  ASSERT_EQ(restart(), World::StoreState::Open);
  {
    TZentor d;
    fillStore(d);
  }
  World::instance().reset();  // the program ends: the store is closed
  GetParam().spoil(path);
  const std::string before = storeBytes(path);

  ASSERT_EQ(restart(), World::StoreState::Damaged);
  const auto problem = World::instance().storeProblem();
  ASSERT_TRUE(problem);
  EXPECT_EQ(problem->state, World::StoreState::Damaged);
  EXPECT_EQ(problem->path, path);
  EXPECT_EQ(problem->key, GetParam().key);
  EXPECT_EQ(problem->record, GetParam().record);
  EXPECT_EQ(problem->newer, GetParam().newer);
  {
    TZentor d;
    EXPECT_EQ(sellOne(d, 500), kStoreDamaged);
    EXPECT_EQ(d.ResultCodeDescription(), "Ошибка чтения памяти ККТ");
    EXPECT_EQ(writeTableValue(d, 1, 1, 5, 7), kStoreDamaged);
    d.setTimeout(300);
    EXPECT_EQ(d.SaveParams(), kStoreDamaged);
  }
  World::instance().reset();
  EXPECT_EQ(storeBytes(path), before);
  // Nothing was lost: the next start finds the same damage, and what it holds.
  ASSERT_EQ(restart(), World::StoreState::Damaged);
  World::instance().reset();
  EXPECT_EQ(storeBytes(path), before);
  for (const auto& entry : fs::directory_iterator(dir))
    EXPECT_EQ(entry.path().string().find(".unreadable"), std::string::npos) << entry.path();
}

INSTANTIATE_TEST_SUITE_P(
    Damages, StoreDamageAtOpen,
    ::testing::Values(
        Damage{"MalformedFnDocument",
               [](const std::string& path) { ASSERT_TRUE(putStored(path, "fiscalStorage", "\x01\x7F", 3)); },
               "fiscalStorage", 3, false},
        Damage{"UnknownFormVersion",
               [](const std::string& path) { ASSERT_TRUE(putStored(path, "registers", std::string("\x09\x00", 2))); },
               "registers", 0, false},
        Damage{"NewerStore",
               [](const std::string& path) {
                 ASSERT_TRUE(sqlOn(path, "PRAGMA user_version=" + std::to_string(Store::kSchemaVersion + 1)));
               },
               "", 0, true},
        // Refused with the change in its log, not yet in the file: closing copies nothing in.
        Damage{"NewerStoreInItsLog",
               [](const std::string& path) {
                 ASSERT_TRUE(sqlOn(path, "PRAGMA user_version=" + std::to_string(Store::kSchemaVersion + 1), true));
               },
               "", 0, true},
        Damage{"NoRecordsTableInItsLog",
               [](const std::string& path) { ASSERT_TRUE(sqlOn(path, "DROP TABLE records", true)); }, "", 0, false},
        // One byte changed inside a value that still reads: the checksum finds it. A sale's
        // name in an FN document ("Товар" made "Шовар"), the till's 6.00 in the registers.
        Damage{"ChangedFnDocumentName",
               [](const std::string& path) {
                 ASSERT_TRUE(changeStored(path, "fiscalStorage", 5, utf8ToCodePage(CodePage::Cp866, "Товар"),
                                          utf8ToCodePage(CodePage::Cp866, "Шовар")));
               },
               "fiscalStorage", 5, false},
        Damage{"ChangedRegisters",
               [](const std::string& path) {
                 ByteWriter till;
                 till.num(Currency::fromUnits(6).raw);
                 std::string changed = till.bytes();
                 changed[0] = static_cast<char>(changed[0] ^ 0x04);
                 ASSERT_TRUE(changeStored(path, "registers", 0, till.bytes(), changed));
               },
               "registers", 0, false},
        Damage{"NotADatabase", [](const std::string& path) { spoil(path, 0, std::string(100, '\x5A')); }, "", 0,
               false},
        // The FN's counter against its five stored documents: lowered, raised or negative,
        // it is damage, never a reason to drop, replace or skip a document.
        Damage{"LoweredFnCounter", [](const std::string& path) { ASSERT_TRUE(putFnCounter(path, 3)); },
               "fiscalStorage", 0, false},
        Damage{"RaisedFnCounter", [](const std::string& path) { ASSERT_TRUE(putFnCounter(path, 6)); },
               "fiscalStorage", 0, false},
        Damage{"NegativeFnCounter", [](const std::string& path) { ASSERT_TRUE(putFnCounter(path, -30)); },
               "fiscalStorage", 0, false},
        // Other counts the FN keeps beside its documents.
        Damage{"FnDocumentMissing",
               [](const std::string& path) {
                 ASSERT_TRUE(sqlOn(path, "DELETE FROM records WHERE key='fiscalStorage' AND number=3"));
               },
               "fiscalStorage", 3, false},
        Damage{"FnFormMissing",
               [](const std::string& path) {
                 ASSERT_TRUE(sqlOn(path, "DELETE FROM states WHERE key='fiscalStorage'"));
               },
               "fiscalStorage", 0, false},
        Damage{"OfdConfirmedBeyondTheCounter",
               [](const std::string& path) { ASSERT_TRUE(putFnForm(path, [](FiscalStorage& s) { s.ofdSent = 9; })); },
               "fiscalStorage", 0, false},
        Damage{"NotificationNumberedPastTheLast",
               [](const std::string& path) {
                 ASSERT_TRUE(putFnForm(path, [](FiscalStorage& s) {
                   s.notifications.items = {{1, "\x01", {}}, {2, "\x01", {}}};
                   s.notifications.lastNumber = 1;
                 }));
               },
               "fiscalStorage", 0, false},
        // Not a store that cannot be written, nor a fresh register over the file's receipts.
        Damage{"NoRecordsTable", [](const std::string& path) { ASSERT_TRUE(sqlOn(path, "DROP TABLE records")); }, "",
               0, false},
        // The page after the schema's holds the states: one page of garbage.
        Damage{"DamagedPage", [](const std::string& path) { spoil(path, 4096, std::string(4096, '\xA5')); },
               "settings", 0, false}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

// A part not damaged still answers; only what needs the damaged part, or would change the
// register, is refused.
TEST_F(StoreDamageTest, WhatCanBeReadStillAnswers) {
  ASSERT_EQ(restart(), World::StoreState::Open);
  {
    TZentor d;
    fillStore(d);
  }
  World::instance().reset();
  ASSERT_TRUE(putStored(path, "registers", std::string("\x09\x00", 2)));
  ASSERT_EQ(restart(), World::StoreState::Damaged);
  TZentor d;
  EXPECT_EQ(tableValue(d, 1, 1, 5), 42);
  EXPECT_EQ(d.Timeout(), 250);
  EXPECT_EQ(d.FNGetNonClearableSumm(), kStoreDamaged);
  // A report that needs the damaged part prints nothing.
  const size_t lines = device().paperLines();
  EXPECT_EQ(d.PrintReportWithoutCleaning(), kStoreDamaged);
  EXPECT_EQ(device().paperLines(), lines);
}

// Overwrites the leaf page that holds the record (an interior page may hold its key too);
// the file compacted first, so no page left over holds an old copy.
void spoilRecordPage(const std::string& path, const std::string& record) {
  ASSERT_TRUE(sqlOn(path, "VACUUM"));
  const std::string file = readAll(path);
  size_t at = file.find(record);
  while (at != std::string::npos && file[at / 4096 * 4096] != '\x0A') at = file.find(record, at + 1);
  ASSERT_NE(at, std::string::npos);
  ASSERT_GE(at, 4096u);
  spoil(path, at / 4096 * 4096, std::string(4096, '\xA5'));
}

using SpoilRecord = std::function<void(const std::string& path, const std::string& record)>;

// The store of an FN that has made 1 500 documents, then spoiled (given the stored record of
// document 5).
void spoiledWorkedStore(const std::string& path, const SpoilRecord& spoil) {
  workFn(World::instance().device(), 1500);  // in memory, every document
  ASSERT_EQ(World::instance().openStore(path), World::StoreState::Open);
  ASSERT_TRUE(World::instance().saveChanges());
  const auto record = World::instance().store()->record(0, "fiscalStorage", 5);
  ASSERT_TRUE(record);
  World::instance().reset();
  spoil(path, *record);
}

struct LaterDamage {
  const char* name;
  SpoilRecord spoil;
};

class StoreDamageLater : public StoreFixture, public ::testing::WithParamInterface<LaterDamage> {};

// An old FN document, read back from the store only when asked for, cannot be read: the
// read is an error, not "no such document", and from then on the register changes nothing.
TEST_P(StoreDamageLater, AnUnreadableOldDocumentIsAnErrorNotAbsent) {
  ASSERT_NO_FATAL_FAILURE(spoiledWorkedStore(path, GetParam().spoil));

  ASSERT_EQ(restart(), World::StoreState::Open);  // document 5 is not read at start
  TZentor d;
  d.setDocumentNumber(1400);
  ASSERT_EQ(d.FNFindDocument(), kOk);
  d.setDocumentNumber(5);
  EXPECT_EQ(d.FNFindDocument(), kStoreDamaged);
  EXPECT_EQ(World::instance().storeState(), World::StoreState::Damaged);
  const auto problem = World::instance().storeProblem();
  ASSERT_TRUE(problem);
  EXPECT_EQ(problem->key, "fiscalStorage");
  EXPECT_EQ(problem->record, 5);
  EXPECT_EQ(sellOne(d, 100), kStoreDamaged);
  World::instance().reset();
  // The archive is whole but for what was damaged.
  const char* last = "SELECT number FROM records WHERE device=0 AND key='fiscalStorage' ORDER BY number DESC LIMIT 1";
  EXPECT_EQ(sqlInt(path, last), 1500);
}

INSTANTIATE_TEST_SUITE_P(
    Damages, StoreDamageLater,
    ::testing::Values(LaterDamage{"MissingRecord",
                                  [](const std::string& path, const std::string&) {
                                    ASSERT_TRUE(sqlOn(path, "DELETE FROM records WHERE number=5"));
                                  }},
                      LaterDamage{"MalformedRecord",
                                  [](const std::string& path, const std::string&) {
                                    ASSERT_TRUE(putStored(path, "fiscalStorage", "\x01\x7F", 5));
                                  }},
                      LaterDamage{"DamagedPage", spoilRecordPage}),
    [](const ::testing::TestParamInfo<LaterDamage>& info) { return std::string(info.param.name); });

// Damage found while another driver object waits for its link is answered by the method that
// found it; the register then changes nothing more, and what changes nothing still answers
// (the wait holds no change of its own open meanwhile).
TEST_F(StoreDamageTest, DamageFoundDuringAnotherObjectsWaitStopsOnlyChanges) {
  ASSERT_NO_FATAL_FAILURE(spoiledWorkedStore(path, [](const std::string& p, const std::string&) {
    ASSERT_TRUE(sqlOn(p, "DELETE FROM records WHERE number=5"));
  }));
  ASSERT_EQ(restart(), World::StoreState::Open);
  World& w = World::instance();
  Device second;
  second.comNumber = 2;
  second.linkDown = true;
  w.addDevice(second);
  StandingClock clock;
  clock.install(w);
  LinkWaiter waiter(clock, 2);

  TZentor d;
  d.setDocumentNumber(5);
  EXPECT_EQ(d.FNFindDocument(), kStoreDamaged);
  d.setTableNumber(1);
  d.setRowNumber(1);
  d.setFieldNumber(1);
  EXPECT_EQ(d.ReadTable(), kOk);
  EXPECT_EQ(sellOne(d, 100), kStoreDamaged);
  EXPECT_EQ(waiter.answer, 1);  // the wait went on throughout
  EXPECT_EQ(waiter.end(), kNoLink);
}

// A settlement state report as stored, its count of documents not sent changed: the count is
// read from the tag's bytes, as the FN keeps them; bytes of another length make the document
// unreadable, never an error out of the driver call.
struct StoredCount {
  const char* name;
  std::string bytes;
  bool readable;
};

class StoreStoredCount : public StoreFixture, public ::testing::WithParamInterface<StoredCount> {};

TEST_P(StoreStoredCount, ASettlementReportIsReadFromItsTagsBytes) {
  ASSERT_EQ(restart(), World::StoreState::Open);
  int number = 0;
  {
    TZentor d;
    ASSERT_EQ(sellOne(d, 100), kOk);
    ASSERT_EQ(d.FNBuildCalculationStateReport(), kOk);
    number = d.DocumentNumber();
  }
  const auto stored = World::instance().store()->record(0, "fiscalStorage", number);
  World::instance().reset();
  FnDocumentInfo doc;
  ASSERT_TRUE(stored && readFnDocument(*stored, doc));
  for (TagRecord& t : doc.tags)
    if (t.number == 1097) t.bytes = GetParam().bytes;
  ASSERT_TRUE(putStored(path, "fiscalStorage", fnDocumentForm(doc), number));

  ASSERT_EQ(restart(), World::StoreState::Open);
  TZentor d;
  d.setDocumentNumber(number);
  if (GetParam().readable) {
    EXPECT_EQ(d.FNFindDocument(), kOk);
    EXPECT_EQ(d.DocumentCount(), 7);
    return;
  }
  EXPECT_EQ(d.FNFindDocument(), kStoreDamaged);
  const auto problem = World::instance().storeProblem();
  ASSERT_TRUE(problem);
  EXPECT_EQ(problem->key, "fiscalStorage");
  EXPECT_EQ(problem->record, number);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, StoreStoredCount,
    ::testing::Values(StoredCount{"OfFourBytes", std::string("\x07\x00\x00\x00", 4), true},
                      StoredCount{"OfThreeBytes", std::string("\x01\x00\x00", 3), false}),
    [](const ::testing::TestParamInfo<StoredCount>& info) { return std::string(info.param.name); });

// A record of a number the FN has not reached is not the register's to replace: the next
// document of that number is refused as damage, and the record stays as it was.
TEST_F(StoreDamageTest, AStoredRecordIsNeverReplaced) {
  ASSERT_EQ(restart(), World::StoreState::Open);
  TZentor d;
  ASSERT_EQ(sellOne(d, 100), kOk);
  const int next = device().state<FiscalStorage>().status.documentNumber + 1;
  ASSERT_TRUE(sqlOn(path, "INSERT INTO records VALUES(0, 'fiscalStorage', " + std::to_string(next) + ", x'0102')"));

  EXPECT_EQ(sellOne(d, 200), kStoreDamaged);
  const auto problem = World::instance().storeProblem();
  ASSERT_TRUE(problem);
  EXPECT_EQ(problem->key, "fiscalStorage");
  EXPECT_EQ(problem->record, next);
  World::instance().reset();
  EXPECT_EQ(sqlInt(path, "SELECT value = x'0102' FROM records WHERE key='fiscalStorage' AND number=" +
                             std::to_string(next)),
            1);
}

// Starting a fresh register keeps the damaged file aside under a name no earlier one took,
// and the driver's settings go on.
TEST_F(StoreDamageTest, AFreshRegisterKeepsEachDamagedFileAside) {
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_EQ(restart(), World::StoreState::Open);
    {
      TZentor d;
      fillStore(d);
    }
    World::instance().reset();
    ASSERT_TRUE(putStored(path, "registers", std::string("\x09\x00", 2)));
    const std::string damaged = storeBytes(path);

    ASSERT_EQ(restart(), World::StoreState::Damaged);
    std::string keptAs;
    ASSERT_TRUE(World::instance().freshRegister(&keptAs));
    EXPECT_EQ(keptAs, path + ".unreadable-" + std::to_string(round));
    EXPECT_EQ(storeBytes(keptAs), damaged);
    EXPECT_EQ(World::instance().storeState(), World::StoreState::Open);
    TZentor d;
    EXPECT_EQ(d.Timeout(), 250);
    EXPECT_EQ(tableValue(d, 1, 1, 5), 1);
    ASSERT_EQ(sellOne(d, 100), kOk);
  }
  EXPECT_TRUE(fs::exists(path + ".unreadable-1"));
  ASSERT_EQ(restart(), World::StoreState::Open);
  TZentor d;
  EXPECT_EQ(d.Timeout(), 250);
  EXPECT_EQ(salesTotal(d), Currency::fromUnits(1));
}

// "Новая ККТ" puts the live file's removal on the disk before its log's: a power cut between
// the two removals leaves the file with its log, or the log alone, which the next start knows
// as the set-aside copy's; never the file alone, which would open as an older register.
TEST_F(StoreDamageTest, AFreshRegisterSyncsTheFilesRemovalBeforeItsLogs) {
  ASSERT_EQ(restart(), World::StoreState::Open);
  {
    TZentor d;
    ASSERT_EQ(sellOne(d, 100), kOk);
  }
  World::instance().reset();
  ASSERT_TRUE(sqlOn(path, "UPDATE states SET value=x'0900' WHERE key='registers'", true));
  ASSERT_TRUE(fs::exists(path + "-wal"));
  ASSERT_EQ(restart(), World::StoreState::Damaged);

  int syncs = 0;  // of a folder
  std::vector<int> syncsAtRemoval;
  SetDurableWriteFault([&](EDurableWrite::TStage stage) {
    if (stage == EDurableWrite::SyncFolder) ++syncs;
    return 0;
  });
  Store::afterSetAsideStep = [&](Store::SetAsideStep step) {
    if (step == Store::SetAsideStep::Removed) syncsAtRemoval.push_back(syncs);
  };
  const bool renewed = World::instance().freshRegister();
  Store::afterSetAsideStep = nullptr;
  SetDurableWriteFault({});
  ASSERT_TRUE(renewed);
  ASSERT_GE(syncsAtRemoval.size(), 2u);  // the file, then its log
  EXPECT_GT(syncsAtRemoval[1], syncsAtRemoval[0]);
}

// Nowhere to write: the register shows what it holds and answers 238 to every change.
struct Unwritable {
  const char* name;
  std::function<void(const std::string& path)> make;
};

class StoreUnwritable : public StoreFixture, public ::testing::WithParamInterface<Unwritable> {};

TEST_P(StoreUnwritable, ChangesAreAnsweredWriteErrorAndNothingIsCreated) {
  GetParam().make(path);
  ASSERT_EQ(restart(), World::StoreState::Unwritable);
  const auto problem = World::instance().storeProblem();
  ASSERT_TRUE(problem);
  EXPECT_EQ(problem->path, path);
  EXPECT_FALSE(problem->reason.empty());
  TZentor d;
  EXPECT_EQ(d.GetECRStatus(), kOk);
  EXPECT_EQ(sellOne(d, 100), kStoreFailed);
  EXPECT_EQ(d.ResultCodeDescription(), "Ошибка записи в память ККТ");
  EXPECT_EQ(salesTotal(d), Currency{});  // the refused sale left nothing behind
  EXPECT_EQ(writeTableValue(d, 1, 1, 5, 42), kStoreFailed);
  EXPECT_EQ(tableValue(d, 1, 1, 5), 1);
  d.setTimeout(250);
  EXPECT_EQ(d.SaveParams(), kStoreFailed);
  EXPECT_EQ(TZentor().Timeout(), 100);
  EXPECT_FALSE(fs::is_regular_file(path));
}

INSTANTIATE_TEST_SUITE_P(
    Places, StoreUnwritable,
    ::testing::Values(Unwritable{"FolderInPlaceOfTheFile", [](const std::string& path) { fs::create_directory(path); }},
                      Unwritable{"FolderInPlaceOfTheLock",
                                 [](const std::string& path) { fs::create_directory(path + ".lock"); }},
                      Unwritable{"LockIsALink",
                                 [](const std::string& path) {
                                   fs::create_symlink(path + ".elsewhere", path + ".lock");
                                 }}),
    [](const ::testing::TestParamInfo<Unwritable>& info) { return std::string(info.param.name); });

// A store in a folder nobody may write: what it holds is shown, not a fresh register, and
// every change is answered 238. Run by a user the folder refuses (root is refused nothing).
TEST_F(StoreDamageTest, AReadOnlyFolderShowsItsReceiptsAndRefusesChanges) {
  ASSERT_EQ(restart(), World::StoreState::Open);
  {
    TZentor d;
    fillStore(d);
  }
  World::instance().reset();
  const std::string before = storeBytes(path);
  makeReadOnly(dir);
  const pid_t child = runChildRefusedWriting([&] {
    if (World::instance().openStore(path) != World::StoreState::Unwritable) return 1;
    TZentor d;
    if (salesTotal(d) != Currency::fromUnits(6)) return 2;
    if (tableValue(d, 1, 1, 5) != 42 || d.Timeout() != 250) return 3;
    if (sellOne(d, 100) != kStoreFailed) return 4;
    if (salesTotal(d) != Currency::fromUnits(6)) return 5;
    World::instance().closeStore();
    return 0;
  });
  EXPECT_EQ(childExit(child), 0);
  fs::permissions(dir, fs::perms::owner_all);
  EXPECT_EQ(storeBytes(path), before);
}

// A commit that fails (a full disk) is answered 238 and leaves the register as its memory
// holds it: the refused close is neither in memory nor written later, and the receipt stays
// open, so repeating the close counts the sale once. Meanwhile the register changes nothing;
// once the store takes writes again, it goes on.
TEST_F(StoreDamageTest, AFailedCommitLeavesTheRegisterAsItsMemoryHoldsIt) {
  ASSERT_EQ(restart(), World::StoreState::Open);
  TZentor d;
  ASSERT_EQ(sellOne(d, 100), kOk);
  ASSERT_EQ(sellOne(d, 200), kOk);
  ASSERT_EQ(fnPosition(d, "Товар", Currency::fromUnits(3)), kOk);
  const int documents = device().state<FiscalStorage>().status.documentNumber;
  ASSERT_TRUE(sqlOn(path, "CREATE TRIGGER full BEFORE INSERT ON records BEGIN SELECT RAISE(ABORT, 'disk full'); END;"));

  EXPECT_EQ(fnCloseCash(d, Currency::fromUnits(3)), kStoreFailed);
  EXPECT_EQ(World::instance().storeState(), World::StoreState::Unwritable);
  // The trigger's refusal, in the user's words (SQLite's own text never reaches them).
  EXPECT_EQ(World::instance().storeProblem()->reason, "нарушено ограничение базы данных");
  EXPECT_EQ(device().state<FiscalStorage>().status.documentNumber, documents);
  EXPECT_EQ(salesTotal(d), Currency::fromUnits(3));
  EXPECT_EQ(d.GetECRStatus(), kOk);
  EXPECT_EQ(fnCloseCash(d, Currency::fromUnits(3)), kStoreFailed);

  ASSERT_TRUE(sqlOn(path, "DROP TRIGGER full"));
  ASSERT_EQ(fnCloseCash(d, Currency::fromUnits(3)), kOk);
  EXPECT_EQ(World::instance().storeState(), World::StoreState::Open);
  ASSERT_EQ(restart(), World::StoreState::Open);
  TZentor after;
  EXPECT_EQ(salesTotal(after), Currency::fromUnits(6));
  EXPECT_EQ(device().state<FiscalStorage>().status.documentNumber, documents + 1);
}

// A program that does not hold the register reads the store as its own start would before
// it writes the driver's settings there: a damaged store gets nothing, whether the holder
// found the damage or not (a page its start did not read).
struct HeldDamage {
  const char* name;
  SpoilRecord spoil;
  World::StoreState holderFinds;
};

class StoreHeldDamage : public StoreFixture, public ::testing::WithParamInterface<HeldDamage> {};

TEST_P(StoreHeldDamage, SettingsAreNotWrittenIntoIt) {
  ASSERT_NO_FATAL_FAILURE(spoiledWorkedStore(path, GetParam().spoil));
  HeldRegister holder(path, [](const HeldRegister::Hold& hold) { return hold() ? 0 : 4; }, GetParam().holderFinds);
  ASSERT_TRUE(holder.ready());
  const std::string before = storeBytes(path);

  ASSERT_EQ(World::instance().openStore(path), World::StoreState::Busy);
  TZentor d;
  d.setTimeout(300);
  EXPECT_EQ(d.SaveParams(), kStoreDamaged);
  EXPECT_EQ(TZentor().Timeout(), 100);
  EXPECT_TRUE(storeBytes(path) == before) << "the store was written";
  EXPECT_EQ(holder.release(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Damages, StoreHeldDamage,
    ::testing::Values(HeldDamage{"NewerRegistersForm",
                                 [](const std::string& path, const std::string&) {
                                   ASSERT_TRUE(putStored(path, "registers", std::string("\x09\x00", 2)));
                                 },
                                 World::StoreState::Damaged},
                      HeldDamage{"MalformedPage", spoilRecordPage, World::StoreState::Open}),
    [](const ::testing::TestParamInfo<HeldDamage>& info) { return std::string(info.param.name); });

// The store's folder goes whole with its fixture, whatever the test's name holds (a
// parameterised test's name has a '/' in it).
class StoreFolder : public ::testing::TestWithParam<int> {};

TEST_P(StoreFolder, GoesWholeWithItsFixture) {
  struct Probe : StoreFixture {
    void TestBody() override {}
    fs::path run() {
      SetUp();
      EXPECT_EQ(restart(), World::StoreState::Open);
      TearDown();
      return dir;
    }
  };
  const fs::path temp = fs::temp_directory_path();
  fs::path made;
  {
    Probe probe;
    made = temp / *fs::relative(probe.run(), temp).begin();
    EXPECT_TRUE(fs::exists(made));
  }
  EXPECT_FALSE(fs::exists(made)) << made;
}

INSTANTIATE_TEST_SUITE_P(Named, StoreFolder, ::testing::Values(1));

}  // namespace
