// Programs on the driver contract that end as programs do, returning from main with the
// register's store open: what one sold, put in and saved, the next reads back whole. Each
// is a process of its own (zentor_store_program), not a fork of the test.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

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

}  // namespace
