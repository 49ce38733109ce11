// The emulated register keeps its state between runs: in one process (a restart is a
// reset and a new openStore on the same file) and across processes (fork), through a
// kill -9, and refused to a second process while the first holds it. Every store here
// lives in a temporary folder of the test's own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "DurableFile.h"
#include "StoreTesting.h"
#include "behaviours/FiscalStorage.h"
#include "behaviours/Status.h"
#include "behaviours/Wizard.h"
#include "Emulator.h"
#include "Store.h"
#include "Zentor.h"
#include "behaviours/Graphics.h"

using namespace zentor;
using namespace storetest;
namespace fs = std::filesystem;

namespace {

using StoreTest = StoreFixture;

TEST_F(StoreTest, TablesRegistersGoodsSettingsAndPaperNumberingOutliveARestart) {
  ASSERT_EQ(restart(), World::StoreState::Open);
  {
    TZentor d;
    ASSERT_EQ(writeTableValue(d, 1, 1, 5, 42), kOk);
    ASSERT_EQ(sellOne(d, 1234), kOk);
    d.setWareCode(7);
    d.setDepartment(2);
    d.setPrice(Currency::fromUnits(15));
    d.setStringForPrinting("Хлеб");
    ASSERT_EQ(d.UpdateWare(), kOk);
    d.setTimeout(250);
    d.setTollexCashRegisterCode("CR-7");
    ASSERT_EQ(d.SaveParams(), kOk);
  }
  const size_t printed = device().paperLines();
  ASSERT_GT(printed, 0u);

  ASSERT_EQ(restart(), World::StoreState::Open);
  TZentor d;
  EXPECT_EQ(d.Timeout(), 250);
  EXPECT_EQ(d.TollexCashRegisterCode(), "CR-7");
  EXPECT_EQ(tableValue(d, 1, 1, 5), 42);
  EXPECT_EQ(salesTotal(d), Currency::fromRaw(123400));
  d.setWareCode(7);
  ASSERT_EQ(d.ReadWare(), kOk);
  EXPECT_EQ(d.StringForPrinting(), "Хлеб");
  EXPECT_EQ(d.Price(), Currency::fromUnits(15));
  // Paper numbering goes on where the last run ended.
  EXPECT_EQ(device().paperLines(), printed);
  d.setStringForPrinting("дальше");
  ASSERT_EQ(d.PrintString(), kOk);
  EXPECT_EQ(device().paperLines(), printed + 1);
  ASSERT_NE(device().paperLine(printed), nullptr);
  EXPECT_EQ(*device().paperLine(printed), "дальше");

  // A test's world forgets: reset alone opens no store.
  World::instance().reset();
  TZentor fresh;
  EXPECT_EQ(tableValue(fresh, 1, 1, 5), 1);
  EXPECT_EQ(salesTotal(fresh), Currency{});
}

// Counts, while it lives, the syncs SQLite asks of the files it opens (through the default
// VFS, which it wraps): a sync is what makes a write outlive a power cut.
class SyncCounter {
 public:
  int syncs() const { return syncs_; }

 private:
  static int sync(sqlite3_file* file, int flags) {
    ++WrappedFileLayer::ownerOf<SyncCounter>(file).syncs_;
    return WrappedFileLayer::base(file).xSync(file, flags);
  }

  int syncs_ = 0;
  WrappedFileLayer layer_{"qx-sync-counter", this, [](sqlite3_io_methods& methods) { methods.xSync = sync; }};
};

// A method answers once its change is on the disk, not only handed to the system: what a
// fiscal storage acknowledges outlives a power cut.
TEST_F(StoreTest, EachCommitReachesTheDiskBeforeTheMethodAnswers) {
  SyncCounter counter;
  ASSERT_EQ(restart(), World::StoreState::Open);
  TZentor d;
  for (int n = 0; n < 3; ++n) {
    const int before = counter.syncs();
    d.setSumm1(Currency::fromUnits(10));
    ASSERT_EQ(d.CashIncome(), kOk);
    EXPECT_GT(counter.syncs(), before) << n;
  }
}

TEST_F(StoreTest, ANewFNStartsItsArchiveAfresh) {
  ASSERT_EQ(restart(), World::StoreState::Open);
  {
    TZentor d;
    ASSERT_EQ(sellOne(d, 100), kOk);
    ASSERT_EQ(sellOne(d, 200), kOk);
  }
  replaceFN(device(), "9999078900009999");
  ASSERT_TRUE(World::instance().saveChanges());
  EXPECT_EQ(sqlInt(path, "SELECT count(*) FROM records WHERE key='fiscalStorage'"), 0);

  ASSERT_EQ(restart(), World::StoreState::Open);
  const FiscalStorage& fn = device().state<FiscalStorage>();
  EXPECT_EQ(fn.status.serialNumber, "9999078900009999");
  EXPECT_EQ(fn.status.documentNumber, 0);
  EXPECT_TRUE(fn.documents.empty());
}

TEST_F(StoreTest, MemoryKeepsTheLatestFNDocumentsAndTheStoreEveryOne) {
  ASSERT_EQ(restart(), World::StoreState::Open);
  // Thousands of commits: what they cost on the disk is another test's (and a benchmark's).
  ASSERT_TRUE(World::instance().store()->setDurable(false));
  // A receipt a second, so the OFD confirms each a few seconds later.
  int64_t clockMs = 1000000;
  World::instance().nowMs = [&] { return clockMs; };
  {
    TZentor d;
    for (int n = 1; n <= 2100; ++n) {
      ASSERT_EQ(sellOne(d, n), kOk) << n;
      clockMs += 1000;
    }
    clockMs += 10000;
    ASSERT_EQ(d.FNGetStatus(), kOk);  // the OFD has confirmed them all
  }
  const FiscalStorage& fn = device().state<FiscalStorage>();
  EXPECT_EQ(fn.status.documentNumber, 2102);  // registration, shift opening, the receipts
  EXPECT_LE(fn.documents.size(), 2000u);
  // Receipt n is document n + 2, of n kopecks.
  const auto early = findFnDocument(device(), 5);
  ASSERT_NE(early, nullptr);
  EXPECT_EQ(early->type, kDocReceipt);
  EXPECT_EQ(early->sum, Currency::fromRaw(300));

  ASSERT_EQ(restart(), World::StoreState::Open);
  EXPECT_LE(device().state<FiscalStorage>().documents.size(), 1000u);
  for (int number : {1, 2, 700, 2102}) {
    const auto doc = findFnDocument(device(), number);
    ASSERT_NE(doc, nullptr) << number;
    EXPECT_EQ(doc->number, number);
  }
  EXPECT_EQ(findFnDocument(device(), 700)->sum, Currency::fromRaw(69800));
  EXPECT_EQ(findFnDocument(device(), 2103), nullptr);
}

TEST_F(StoreTest, AReceiptSoldByOneProcessIsFoundByTheNext) {
  const pid_t seller = runChild([&] {
    if (World::instance().openStore(path) != World::StoreState::Open) return 1;
    TZentor d;
    if (sellOne(d, 5000) != kOk || sellOne(d, 700) != kOk) return 2;
    return writeTableValue(d, 1, 1, 5, 9) == kOk ? 0 : 3;
  });
  ASSERT_EQ(childExit(seller), 0);

  ASSERT_EQ(World::instance().openStore(path), World::StoreState::Open);
  TZentor d;
  EXPECT_EQ(salesTotal(d), Currency::fromUnits(57));
  EXPECT_EQ(tableValue(d, 1, 1, 5), 9);
  EXPECT_GT(device().paperLines(), 0u);
  // The FN: its registration, the shift the first receipt opened, the two receipts.
  const FiscalStorage& fn = device().state<FiscalStorage>();
  EXPECT_EQ(fn.status.documentNumber, 4);
  EXPECT_EQ(fn.sessionNumber, 1);
  const auto shift = findFnDocument(device(), 2);
  ASSERT_NE(shift, nullptr);
  EXPECT_EQ(shift->type, kDocOpenShift);
  const auto last = findFnDocument(device(), 4);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->type, kDocReceipt);
  EXPECT_EQ(last->session, 1);
  EXPECT_EQ(last->sum, Currency::fromUnits(7));
  EXPECT_EQ(last->tlv, fn.documents.at(4).tlv);
  EXPECT_FALSE(last->tags.empty());
  EXPECT_TRUE(shiftOpen(device()));
}

TEST_F(StoreTest, AProcessKilledMidStreamLeavesEveryAcknowledgedReceipt) {
  int acks[2];
  ASSERT_EQ(pipe(acks), 0);
  const pid_t seller = runChild([&] {
    close(acks[0]);
    if (World::instance().openStore(path) != World::StoreState::Open) return 1;
    TZentor d;
    for (;;) {
      if (sellOne(d, 100) != kOk) return 2;
      if (write(acks[1], "+", 1) != 1) return 3;  // the register answered 0 for this one
    }
  });
  close(acks[1]);
  char c;
  int acknowledged = 0;
  while (acknowledged < 200 && read(acks[0], &c, 1) == 1) ++acknowledged;
  ASSERT_EQ(acknowledged, 200);
  kill(seller, SIGKILL);
  EXPECT_EQ(childExit(seller), -SIGKILL);
  while (read(acks[0], &c, 1) == 1) ++acknowledged;
  close(acks[0]);

  ASSERT_EQ(World::instance().openStore(path), World::StoreState::Open);
  TZentor d;
  // Every acknowledged receipt, and perhaps the one the kill cut short of its answer.
  const int64_t kept = salesTotal(d).raw / Currency::fromUnits(1).raw;
  EXPECT_GE(kept, acknowledged);
  EXPECT_LE(kept, acknowledged + 1);
  // Registration, shift opening, then one FN document a receipt.
  EXPECT_EQ(device().state<FiscalStorage>().status.documentNumber, kept + 2);
  EXPECT_NE(findFnDocument(device(), static_cast<int>(kept + 2)), nullptr);
}

TEST_F(StoreTest, ASecondProcessIsToldTheRegisterIsBusyUntilTheFirstEnds) {
  HeldRegister holder(path, [](const HeldRegister::Hold& hold) {
    TZentor d;
    if (writeTableValue(d, 1, 1, 5, 33) != kOk) return 2;
    return hold() ? 0 : 4;
  });
  ASSERT_TRUE(holder.ready());

  EXPECT_EQ(World::instance().openStore(path), World::StoreState::Busy);
  TZentor d;
  EXPECT_EQ(d.GetECRStatus(), kPortHeld);
  EXPECT_EQ(d.ResultCodeDescription(), "Порт занят другим приложением");
  d.setTableNumber(1);
  EXPECT_EQ(d.ReadTable(), kPortHeld);

  ASSERT_EQ(holder.release(), 0);
  // Let go: the next call takes the register with what the first program left.
  EXPECT_EQ(tableValue(d, 1, 1, 5), 33);
  EXPECT_EQ(World::instance().storeState(), World::StoreState::Open);
}

// What reports a link or a device tells a second process the register is busy too, and
// opens no link to a register it does not hold; a wait for the link waits for the first
// process to let go, until its timeout.
TEST_F(StoreTest, ASecondProcessWaitingOrSearchingIsToldTheRegisterIsBusy) {
  HeldRegister holder(path, [](const HeldRegister::Hold& hold) { return hold() ? 0 : 4; });
  ASSERT_TRUE(holder.ready());
  World& w = World::instance();
  EXPECT_EQ(w.openStore(path), World::StoreState::Busy);
  int64_t now = 0;
  int pauses = 0;
  std::function<void()> onPause = [] {};
  w.nowMs = [&] { return now; };
  w.sleepMs = [&](int ms) {
    now += ms;
    ++pauses;
    onPause();
  };
  TZentor d;
  d.setConnectionTimeout(250);
  for (const char* m : {"WaitConnection", "FindDevice", "LockPort", "DBFindDocument"}) {
    EXPECT_EQ(d.call(m), kPortHeld) << m;
    EXPECT_EQ(d.ResultCodeDescription(), "Порт занят другим приложением") << m;
  }
  EXPECT_EQ(now, 250);  // the wait waited its whole timeout
  d.setConnected(true);
  EXPECT_FALSE(d.Connected());

  // The first process lets go during a wait: the wait answers once the register is this one's.
  now = pauses = 0;
  onPause = [&] {
    if (pauses == 2) {
      EXPECT_EQ(holder.release(), 0);
    }
  };
  d.setConnectionTimeout(10000);
  EXPECT_EQ(d.WaitConnection(), kOk);
  EXPECT_EQ(pauses, 2);
  EXPECT_EQ(w.storeState(), World::StoreState::Open);
  EXPECT_TRUE(d.Connected());
  EXPECT_EQ(d.FindDevice(), kOk);
}

TEST_F(StoreTest, AFreshRegisterForgetsTheRegisterButNotTheDriverSettings) {
  ASSERT_EQ(restart(), World::StoreState::Open);
  {
    TZentor d;
    ASSERT_EQ(writeTableValue(d, 1, 1, 5, 42), kOk);
    ASSERT_EQ(sellOne(d, 100), kOk);
    d.setTimeout(250);
    ASSERT_EQ(d.SaveParams(), kOk);
    ASSERT_TRUE(World::instance().freshRegister());
    EXPECT_EQ(tableValue(d, 1, 1, 5), 1);
    EXPECT_EQ(device().paperLines(), 0u);
  }
  ASSERT_EQ(restart(), World::StoreState::Open);
  {
    TZentor d;
    EXPECT_EQ(tableValue(d, 1, 1, 5), 1);
    EXPECT_EQ(salesTotal(d), Currency{});
    EXPECT_EQ(d.Timeout(), 250);
    ASSERT_EQ(writeTableValue(d, 1, 1, 5, 42), kOk);
  }
  // The same from the environment, at start.
  setenv("QX_FRESH_REGISTER", "1", 1);
  const World::StoreState opened = restart();
  unsetenv("QX_FRESH_REGISTER");
  ASSERT_EQ(opened, World::StoreState::Open);
  TZentor d;
  EXPECT_EQ(tableValue(d, 1, 1, 5), 1);
}

// The form a growing state (an FN's documents) takes: a count in its form, one record a
// document, written once.
struct GrowingLog {
  std::vector<std::string> entries;
  int64_t stored = 0;  // entries on record before this run
};

void persistGrowingLog() {
  static bool once = [] {
    World::instance().persist<GrowingLog>(
        "test.growingLog",
        [](const GrowingLog& log, StateWriter& w) {
          const int64_t count = log.stored + static_cast<int64_t>(log.entries.size());
          for (int64_t n = w.lastRecord() + 1; n <= count; ++n)
            w.putRecord(n, log.entries[static_cast<size_t>(n - log.stored - 1)]);
          ByteWriter form;
          form.num(count);
          w.put(form.take());
        },
        [](GrowingLog& log, const StateReader& r) {
          ByteReader form(r.form());
          log.stored = form.num(0, INT64_MAX);  // the records stay in the store until asked for
          return form.atEnd() && r.lastRecord() == log.stored;
        });
    return true;
  }();
  (void)once;
}

TEST_F(StoreTest, AGrowingStateWritesOnlyItsNewRecordsAndReadsThemWhenAsked) {
  persistGrowingLog();
  ASSERT_EQ(restart(), World::StoreState::Open);
  TZentor d;
  for (const char* entry : {"первый", "второй", "третий"}) {
    device().state<GrowingLog>().entries.push_back(entry);
    ASSERT_EQ(d.GetECRStatus(), kOk);  // the method commits what was touched
  }
  Store& store = *World::instance().store();
  EXPECT_EQ(store.lastRecord(0, "test.growingLog"), 3);
  // A record is written once: a second of one number is refused and the first kept. A
  // commit writes only what is new (the records before it would be refused the same way).
  EXPECT_FALSE(store.write({.states = {{0, "test.growingLog", std::nullopt, {{2, "переписан"}}, false}}}));
  ASSERT_TRUE(store.duplicate());
  EXPECT_EQ(store.duplicate()->number, 2);
  device().state<GrowingLog>().entries.push_back("четвертый");
  ASSERT_EQ(d.GetECRStatus(), kOk);
  EXPECT_EQ(store.record(0, "test.growingLog", 2), "второй");
  EXPECT_EQ(store.record(0, "test.growingLog", 4), "четвертый");

  ASSERT_EQ(restart(), World::StoreState::Open);
  EXPECT_EQ(device().state<GrowingLog>().stored, 4);
  EXPECT_TRUE(device().state<GrowingLog>().entries.empty());
  EXPECT_EQ(World::instance().storedRecord(device(), "test.growingLog", 1), "первый");
  EXPECT_THAT(World::instance().store()->records(0, "test.growingLog", 3, 4),
              ::testing::ElementsAre(std::pair<int64_t, std::string>{3, "третий"},
                                     std::pair<int64_t, std::string>{4, "четвертый"}));
}

TEST_F(StoreTest, ARunningProgramKeepsABoundedTailOfThePaperAndTheFileKeepsAll) {
  World& w = World::instance();
  w.keepWholePaper(false);
  w.paperFile = (dir / "paper.txt").string();
  TZentor d;
  const size_t lines = 3 * World::kPaperTail + 5;
  for (size_t n = 0; n < lines; ++n) {
    d.setStringForPrinting("Строка " + std::to_string(n));
    ASSERT_EQ(d.PrintString(), kOk);
  }
  EXPECT_LE(device().paper.size(), 2 * World::kPaperTail);
  EXPECT_EQ(device().paperLines(), lines);
  EXPECT_EQ(device().paperLine(0), nullptr);
  ASSERT_NE(device().paperLine(lines - 1), nullptr);
  EXPECT_EQ(*device().paperLine(lines - 1), "Строка " + std::to_string(lines - 1));
  std::ifstream file(w.paperFile);
  size_t inFile = 0;
  for (std::string line; std::getline(file, line); ++inFile) {
    if (inFile == 0) {
      EXPECT_EQ(line, "Строка 0");
    }
  }
  EXPECT_EQ(inFile, lines);

  for (size_t n = 0; n < World::kPictureTail + 3; ++n) printPicture(w, device(), Picture(8, 8));
  const auto& pictures = paperPictures(device());
  ASSERT_EQ(pictures.size(), World::kPictureTail);
  EXPECT_EQ(pictures.back().line, device().paperLines() - 1);
}

// SaveParams is the driver's own: it needs no register, so what it saves while another
// program holds the register is kept, read back now and after the register is taken.
TEST_F(StoreTest, SettingsSavedWhileAnotherProgramHoldsTheRegisterAreKept) {
  HeldRegister holder(path, [](const HeldRegister::Hold& hold) {
    TZentor d;
    if (d.GetECRStatus() != kOk) return 2;
    if (!hold()) return 4;
    World::instance().closeStore();  // the holder ends as a program does
    return 0;
  });
  ASSERT_TRUE(holder.ready());

  ASSERT_EQ(World::instance().openStore(path), World::StoreState::Busy);
  {
    TZentor d;
    d.setTimeout(250);
    d.setTollexCashRegisterCode("CR-9");
    ASSERT_EQ(d.SaveParams(), kOk);
  }
  EXPECT_EQ(TZentor().Timeout(), 250);

  ASSERT_EQ(holder.release(), 0);
  {
    TZentor d;
    ASSERT_EQ(d.GetECRStatus(), kOk);  // takes the register, with what the store holds
    EXPECT_EQ(World::instance().storeState(), World::StoreState::Open);
  }
  TZentor after;
  EXPECT_EQ(after.Timeout(), 250);
  EXPECT_EQ(after.TollexCashRegisterCode(), "CR-9");
  ASSERT_EQ(restart(), World::StoreState::Open);
  EXPECT_EQ(TZentor().Timeout(), 250);
}

// The paper file stays open, starts anew at its bound with the previous one beside it as
// "<name>.1", and the lines' numbers run on across the files.
TEST_F(StoreTest, ThePaperFileStartsAnewAtItsBoundKeepingThePreviousOne) {
  World& w = World::instance();
  w.paperFile = (dir / "paper.txt").string();
  w.paperFileLimit = 1000;
  TZentor d;
  const int lines = 300;
  for (int n = 0; n < lines; ++n) {
    d.setStringForPrinting("Строка " + std::to_string(n));
    ASSERT_EQ(d.PrintString(), kOk);
  }
  const std::string now = readAll(w.paperFile), before = readAll(w.paperFile + ".1");
  EXPECT_LE(now.size(), 1000u + 64u);
  EXPECT_GE(before.size(), 1000u);
  EXPECT_FALSE(fs::exists(w.paperFile + ".2"));
  // The two files hold the latest lines in order, without a gap.
  std::vector<std::string> kept;
  for (const std::string* text : {&before, &now}) {
    std::istringstream in(*text);
    for (std::string line; std::getline(in, line);) kept.push_back(line);
  }
  ASSERT_FALSE(kept.empty());
  const int first = lines - static_cast<int>(kept.size());
  for (size_t n = 0; n < kept.size(); ++n) EXPECT_EQ(kept[n], "Строка " + std::to_string(first + static_cast<int>(n)));
  EXPECT_EQ(device().paperLines(), static_cast<size_t>(lines));

  // A file that cannot be written is given up; the register prints on, in memory.
  w.paperFile = (dir / "no-such-folder" / "paper.txt").string();
  d.setStringForPrinting("дальше");
  EXPECT_EQ(d.PrintString(), kOk);
  EXPECT_EQ(*device().paperLine(lines), "дальше");
}

// The clock the user set on the register runs on from there after a restart, as many
// seconds off the computer's as it was.
TEST_F(StoreTest, TheRegistersClockKeepsItsOffsetAcrossARestart) {
  ASSERT_EQ(restart(), World::StoreState::Open);
  const auto computer = [] { return computerNow(true).value; };
  {
    TZentor d;
    d.setDate(TDateTime{std::floor(computer()) + 5});
    ASSERT_EQ(d.SetDate(), kOk);
    ASSERT_EQ(d.ConfirmDate(), kOk);
  }
  const double offset = registerNow(device()).value - computer();
  ASSERT_GT(offset, 4.0);
  ASSERT_EQ(restart(), World::StoreState::Open);
  EXPECT_NEAR(registerNow(device()).value - computer(), offset, 3.0 / 86400);
}

// What a close or a cancel reads of the receipt in progress outlives a restart: a marking
// code checked and accepted for it gives the sale's notification when it closes; cancelled
// instead, a receipt is annulled on paper and the FN makes no document.
TEST_F(StoreTest, AReceiptInProgressIsClosedOrCancelledAfterARestart) {
  ASSERT_EQ(restart(), World::StoreState::Open);
  {
    TZentor d;
    d.setBarCode("0104600439931256" "21JgXJ5.T" "\x1D" "91EE06" "\x1D" "92" + std::string(44, 'A'));
    d.setItemStatus(1);
    ASSERT_EQ(d.FNCheckItemBarcode(), kOk);
    ASSERT_EQ(d.FNAcceptMakringCode(), kOk);
    ASSERT_EQ(fnPosition(d, "Товар", Currency::fromUnits(50)), kOk);
  }
  ASSERT_EQ(restart(), World::StoreState::Open);
  const int notifications = device().state<FiscalStorage>().notifications.lastNumber;
  {
    TZentor d;
    ASSERT_EQ(fnCloseCash(d, Currency::fromUnits(50)), kOk);
    EXPECT_EQ(device().state<FiscalStorage>().notifications.lastNumber, notifications + 1);
    ASSERT_EQ(fnPosition(d, "Товар", Currency::fromUnits(30)), kOk);
  }
  ASSERT_EQ(restart(), World::StoreState::Open);
  const int documents = device().state<FiscalStorage>().status.documentNumber;
  TZentor d;
  ASSERT_EQ(d.CancelCheck(), kOk);
  EXPECT_THAT(device().paper, ::testing::Contains("ЧЕК АННУЛИРОВАН"));
  ASSERT_EQ(d.GetECRStatus(), kOk);
  EXPECT_EQ(d.ECRMode(), 2);
  EXPECT_EQ(device().state<FiscalStorage>().status.documentNumber, documents);
}

// The folders a new store makes, and the one they were made in, are put on the disk before
// the register answers, or a power cut could take the store with them; a folder that cannot
// be synced leaves the store open.
TEST_F(StoreTest, TheFoldersANewStoreMakesAreSynced) {
  struct Made {
    const char* folders;
    std::vector<const char*> synced;  // below the test's folder ("": the folder itself)
  };
  for (const Made& m : {Made{"", {}}, Made{"one", {"one", ""}}, Made{"a/b/c", {"a/b/c", "a/b", "a", ""}}}) {
    SCOPED_TRACE(m.folders);
    std::vector<std::string> synced;
    SetDurableWriteFault([&synced](EDurableWrite::TStage stage, const std::string& folder) {
      if (stage != EDurableWrite::SyncFolder) return 0;
      synced.push_back(fs::path(folder).lexically_normal().string());
      return EIO;
    });
    path = (dir / m.folders / "register.db").string();
    EXPECT_EQ(restart(), World::StoreState::Open);
    SetDurableWriteFault({});
    std::vector<std::string> expected;
    for (const char* f : m.synced) expected.push_back((*f ? dir / f : dir).lexically_normal().string());
    EXPECT_THAT(synced, ::testing::UnorderedElementsAreArray(expected));
  }
}

// What a program's register prints goes to paper.txt beside its store, unless a file is
// named; the tests' register in memory writes none.
TEST_F(StoreTest, ThePaperFileLiesBesideTheStore) {
  World& w = World::instance();
  const auto print = [](const char* line) {
    TZentor d;
    d.setStringForPrinting(line);
    EXPECT_EQ(d.PrintString(), kOk);
  };
  const std::string beside = (dir / "paper.txt").string();
  ASSERT_EQ(restart(), World::StoreState::Open);
  print("у хранилища");
  EXPECT_THAT(readAll(beside), ::testing::EndsWith("у хранилища\n"));

  w.reset();
  EXPECT_EQ(w.paperFile, "");
  print("в памяти");
  EXPECT_THAT(readAll(beside), ::testing::Not(::testing::HasSubstr("в памяти")));

  w.paperFile = (dir / "named.txt").string();
  ASSERT_EQ(restart(), World::StoreState::Open);
  print("в названном");
  EXPECT_THAT(readAll(w.paperFile), ::testing::EndsWith("в названном\n"));
  EXPECT_THAT(readAll(beside), ::testing::Not(::testing::HasSubstr("в названном")));
}

}  // namespace
