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

extern char** environ;

using namespace storetest;
namespace fs = std::filesystem;

namespace {

using StoreProgramTest = StoreFixture;

// The program built beside this test; its exit status, or minus the signal that ended it.
int runStoreProgram(const std::string& mode, const std::string& store) {
  const std::string program = (fs::read_symlink("/proc/self/exe").parent_path() / "zentor_store_program").string();
  std::string a0 = program, a1 = mode, a2 = store;
  char* argv[] = {a0.data(), a1.data(), a2.data(), nullptr};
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

}  // namespace
