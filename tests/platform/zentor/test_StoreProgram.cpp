// Programs on the driver contract that end as programs do, returning from main with the
// register's store open: what one sold, put in and saved, the next reads back whole. Each
// is a process of its own (zentor_store_program), not a fork of the test.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "StoreTesting.h"
#include "behaviours/Wizard.h"

extern char** environ;

using namespace storetest;
namespace fs = std::filesystem;

namespace {

using StoreProgramTest = StoreFixture;

// The program built beside this test; its exit status, or minus the signal that ended it.
int runStoreProgram(const std::string& mode, const std::string& store, std::string extra = {}) {
  const std::string program = (fs::read_symlink("/proc/self/exe").parent_path() / "zentor_store_program").string();
  std::string a0 = program, a1 = mode, a2 = store;
  char* argv[] = {a0.data(), a1.data(), a2.data(), extra.empty() ? nullptr : extra.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return -1000;
  return childExit(pid);
}

TEST_F(StoreProgramTest, WhatAProgramSavedBeforeReturningFromMainIsReadBackByTheNext) {
  EXPECT_EQ(runStoreProgram("sell", path), 0);
  EXPECT_EQ(runStoreProgram("check", path), 0);
  // And by this one: the payout the second program made is kept too.
  ASSERT_EQ(restart(), World::StoreState::Open);
  TZentor d;
  d.setRegisterNumber(241);
  ASSERT_EQ(d.GetCashReg(), kOk);
  EXPECT_EQ(d.ContentsOfCashRegister(), Currency::fromUnits(140));
  EXPECT_EQ(d.TollexCashRegisterCode(), "CR-7");
  EXPECT_EQ(d.SysAdminPassword(), 29);
  EXPECT_EQ(d.TCPConnectionTimeout(), 7000);
}

// A program that finds the FN's counter damaged refuses every change and leaves the file,
// and its write-ahead log, byte for byte as they were.
struct CounterDamage {
  const char* name;
  int (*counter)(int last);  // from the number of the last stored document
};

class StoreProgramCounter : public StoreFixture, public ::testing::WithParamInterface<CounterDamage> {};

TEST_P(StoreProgramCounter, ADamagedFnCounterIsRefusedAndTheFileKept) {
  ASSERT_EQ(runStoreProgram("sell", path), 0);
  const auto last = sqlInt(path, "SELECT max(number) FROM records WHERE key='fiscalStorage'");
  ASSERT_TRUE(last);
  ASSERT_TRUE(putFnCounter(path, GetParam().counter(static_cast<int>(*last))));
  const std::string before = readAll(path) + "|" + readAll(path + "-wal");

  EXPECT_EQ(runStoreProgram("refuse", path), 0);
  EXPECT_EQ(readAll(path) + "|" + readAll(path + "-wal"), before);
}

INSTANTIATE_TEST_SUITE_P(Counters, StoreProgramCounter,
                         ::testing::Values(CounterDamage{"Lowered", [](int last) { return last - 2; }},
                                           CounterDamage{"Raised", [](int last) { return last + 1024; }},
                                           CounterDamage{"Negative", [](int) { return -33; }}),
                         [](const ::testing::TestParamInfo<CounterDamage>& info) {
                           return std::string(info.param.name);
                         });

// A receipt left open by a program that returns from main, or by one killed, is open in the
// next (mode 8, its subtotal: "close" checks both), and its close stores one receipt holding
// all it was given. The next receipt is its own, across a restart too.
class StoreProgramReceipt : public StoreFixture, public ::testing::WithParamInterface<bool> {};

// The names of a receipt's positions (tag 1030 in each 1059).
std::vector<std::string> positionNames(const FnDocumentInfo& doc) {
  std::vector<std::string> names;
  for (const TagRecord& t : doc.tags)
    for (const TagRecord& item : t.items)
      if (t.number == 1059 && item.number == 1030) names.push_back(tagText(item));
  return names;
}
// Whether a document holds the tag among its own (not a position's).
bool holdsTag(const FnDocumentInfo& doc, int number) {
  return std::any_of(doc.tags.begin(), doc.tags.end(), [number](const TagRecord& t) { return t.number == number; });
}

TEST_P(StoreProgramReceipt, AReceiptLeftOpenIsClosedByTheNextProgram) {
  const bool killed = GetParam();
  EXPECT_EQ(runStoreProgram("open", path, killed ? "kill" : ""), killed ? -SIGKILL : 0);
  EXPECT_EQ(runStoreProgram("close", path), 0);

  ASSERT_EQ(restart(), World::StoreState::Open);
  // The registration, the shift the receipt opened, the receipt.
  EXPECT_EQ(device().state<FiscalStorage>().status.documentNumber, 3);
  const auto receipt = findFnDocument(device(), 3);
  ASSERT_NE(receipt, nullptr);
  EXPECT_EQ(receipt->type, kDocReceipt);
  EXPECT_EQ(receipt->sum, Currency::fromUnits(120));
  EXPECT_THAT(positionNames(*receipt), ::testing::ElementsAre("Хлеб", "Молоко"));
  EXPECT_TRUE(holdsTag(*receipt, 1008));
  TZentor d;
  ASSERT_EQ(d.GetECRStatus(), kOk);
  EXPECT_EQ(d.ECRMode(), 2);

  ASSERT_EQ(fnPosition(d, "Чай", Currency::fromUnits(40)), kOk);
  ASSERT_EQ(restart(), World::StoreState::Open);
  TZentor next;
  ASSERT_EQ(fnCloseCash(next, Currency::fromUnits(40)), kOk);
  const auto tea = findFnDocument(device(), 4);
  ASSERT_NE(tea, nullptr);
  EXPECT_THAT(positionNames(*tea), ::testing::ElementsAre("Чай"));
  EXPECT_FALSE(holdsTag(*tea, 1008));
}

INSTANTIATE_TEST_SUITE_P(Exits, StoreProgramReceipt, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Killed" : "Returned");
                         });

// A new FN, put in and not yet registered, has made no document: its counter 0 over no
// records is what it holds.
TEST_F(StoreProgramTest, ANewFnWithNoDocumentsLoads) {
  ASSERT_EQ(runStoreProgram("sell", path), 0);
  ASSERT_EQ(restart(), World::StoreState::Open);
  replaceFN(device(), "9999078900009999");
  ASSERT_TRUE(World::instance().saveChanges());
  World::instance().reset();

  EXPECT_EQ(runStoreProgram("status", path, "0"), 0);
}

// "Новая ККТ" on a store whose damage sits in its write-ahead log, not yet in its file, the
// program killed after each step of setting the file aside: the file and its log stay
// together, whole, under their own name or the one set aside, and the next start never makes
// a store beside a log without its file. A "Новая ККТ" repeated after a kill ends the setting
// aside under the name it began: one copy, with its log.
TEST_F(StoreProgramTest, AFreshRegisterKilledBetweenItsStepsKeepsTheFileWithItsLog) {
  const auto bytes = [](const std::string& store) { return readAll(store) + "|" + readAll(store + "-wal"); };
  for (int step = 1; step < 20; ++step) {
    SCOPED_TRACE(step);
    const std::string store = (dir / std::to_string(step) / "register.db").string();
    const std::string aside = store + ".unreadable-1";
    ASSERT_EQ(runStoreProgram("sell", store), 0);
    ASSERT_TRUE(sqlOn(store, "UPDATE states SET value=x'0900' WHERE key='registers'", true));
    ASSERT_GT(readAll(store + "-wal").size(), 0u);
    const std::string before = bytes(store);

    const int renewed = runStoreProgram("renew", store, std::to_string(step));
    ASSERT_TRUE(renewed == 0 || renewed == 50) << renewed;
    const int started = runStoreProgram("state", store);
    if (bytes(store) == before) {
      EXPECT_EQ(started, 60 + static_cast<int>(World::StoreState::Damaged));
      if (renewed == 50) {
        EXPECT_EQ(runStoreProgram("renew", store, "0"), 0);
        EXPECT_TRUE(bytes(aside) == before);  // EXPECT_EQ would print both stores whole
        EXPECT_FALSE(fs::exists(store + ".unreadable-2"));
      }
    } else {
      EXPECT_EQ(bytes(aside), before);
      EXPECT_EQ(started, 60 + static_cast<int>(World::StoreState::Open));
    }
    if (renewed == 0) return;
  }
  ADD_FAILURE() << "the setting aside never ended";
}

}  // namespace
