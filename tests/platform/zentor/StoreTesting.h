#pragma once
// What the register store's tests share: a store in a temporary folder of the test's own,
// restarts, children that end as killed programs do, the SQLite file under the store, and
// a few driver calls.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "Emulator.h"
#include "Zentor.h"

namespace storetest {

using namespace zentor;
namespace fs = std::filesystem;

// A run of the register in a child that ends with _exit, as a killed program does (no
// destructor, no orderly close). Its exit status, or minus the signal that ended it.
inline pid_t runChild(const std::function<int()>& body) {
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    int rc = 100;
    try {
      rc = body();
    } catch (...) {
    }
    _exit(rc);
  }
  return pid;
}

inline int childExit(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// One receipt of one position at the price given (in kopecks), paid in cash.
inline int sellOne(TZentor& d, int64_t kopecks) {
  d.setCheckType(1);
  d.setPaymentTypeSign(4);
  d.setPaymentItemSign(1);
  d.setStringForPrinting("Товар");
  d.setPrice(Currency::fromRaw(kopecks * 100));
  d.setQuantity(1);
  d.setSumm1Enabled(false);
  if (const int rc = d.FNOperation()) return rc;
  d.setSumm1(Currency::fromRaw(kopecks * 100));
  d.setTaxType(1);
  d.setStringForPrinting("");
  return d.FNCloseCheckEx();
}

inline Currency salesTotal(TZentor& d) {
  EXPECT_EQ(d.FNGetNonClearableSumm(), kOk);
  return d.Summ1();
}

inline int64_t tableValue(TZentor& d, int table, int row, int field) {
  d.setTableNumber(table);
  d.setRowNumber(row);
  d.setFieldNumber(field);
  EXPECT_EQ(d.ReadTable(), kOk);
  return d.ValueOfFieldInteger();
}

inline int writeTableValue(TZentor& d, int table, int row, int field, int value) {
  d.setTableNumber(table);
  d.setRowNumber(row);
  d.setFieldNumber(field);
  d.setValueOfFieldInteger(value);
  return d.WriteTable();
}

inline std::string fileBytes(const fs::path& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Runs SQL on the store's file through a connection of the test's own; false when it fails.
inline bool sqlOn(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK;
  char* error = nullptr;
  if (ok) ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) == SQLITE_OK;
  if (error) ADD_FAILURE() << error;
  sqlite3_free(error);
  sqlite3_close(db);
  return ok;
}

// Replaces one stored value (a state's form, or a record of it with number > 0).
inline bool putStored(const std::string& path, const std::string& key, const std::string& bytes, int64_t number = 0) {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK;
  sqlite3_stmt* st = nullptr;
  const char* sql = number ? "UPDATE records SET value=?1 WHERE device=0 AND key=?2 AND number=?3"
                           : "UPDATE states SET value=?1 WHERE device=0 AND key=?2";
  ok = ok && sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK;
  if (ok) {
    sqlite3_bind_blob(st, 1, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, key.c_str(), -1, SQLITE_TRANSIENT);
    if (number) sqlite3_bind_int64(st, 3, number);
    ok = sqlite3_step(st) == SQLITE_DONE && sqlite3_changes(db) == 1;
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return ok;
}

// A store in a folder of the test's own; restart() is a program's restart on it.
class StoreFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    World::instance().reset();
    dir = fs::temp_directory_path() / ("qx-register-" + std::to_string(getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    path = (dir / "register.db").string();
  }
  void TearDown() override {
    World::instance().reset();
    World::instance().paperFile.clear();
    World::instance().onStoreProblem = nullptr;
    std::error_code ec;
    fs::permissions(dir, fs::perms::owner_all, ec);
    fs::remove_all(dir, ec);
  }
  // What a program's restart does: a new world in memory, then the store it finds.
  World::StoreState restart() {
    World::instance().reset();
    return World::instance().openStore(path);
  }
  Device& device() { return World::instance().device(); }

  fs::path dir;
  std::string path;
};

}  // namespace storetest
