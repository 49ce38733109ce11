#pragma once
// What the register store's tests share: a store in a temporary folder of the test's own,
// restarts, children that end as killed programs do (or hold the register meanwhile), the
// SQLite file under the store, and a few driver calls.

#include <gtest/gtest.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "Emulator.h"
#include "FnSale.h"
#include "Store.h"
#include "TempDir.h"
#include "Zentor.h"
#include "behaviours/FiscalStorage.h"
#include "behaviours/Registers.h"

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

// A run in a child as a user a read-only folder refuses: nobody, when the test runs as root
// (root is refused nothing). 10 when the child cannot become that user.
inline pid_t runChildRefusedWriting(const std::function<int()>& body) {
  return runChild([&] {
    if (geteuid() == 0) {
      const passwd* nobody = getpwnam("nobody");
      if (!nobody || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0) return 10;
    }
    return body();
  });
}

// Takes the writing away from a folder, its owner's included.
inline void makeReadOnly(const fs::path& folder) {
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
}

inline int childExit(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// Another program holding the register: a child that opens the store (finding it as
// expected) and runs its body, which calls hold() where it keeps the register until the
// test releases it (false when the test is gone first). Made, it has waited for the child to get there; release() is
// the child's exit status. One the test did not release is released at the end, so a
// failed assertion leaves no child blocked.
class HeldRegister {
 public:
  using Hold = std::function<bool()>;
  HeldRegister(const std::string& path, const std::function<int(const Hold& hold)>& body,
               World::StoreState expected = World::StoreState::Open) {
    if (pipe(FReady) != 0 || pipe(FRelease) != 0) return;
    FPid = runChild([&] {
      close(FReady[0]);
      close(FRelease[1]);
      if (World::instance().openStore(path) != expected) return 1;
      return body([this] {
        char c = 'r';
        return write(FReady[1], &c, 1) == 1 && read(FRelease[0], &c, 1) == 1;
      });
    });
    close(FReady[1]);
    close(FRelease[0]);
    FReady[1] = FRelease[0] = -1;
    char c;
    FIsReady = read(FReady[0], &c, 1) == 1;
  }
  ~HeldRegister() { release(); }
  HeldRegister(const HeldRegister&) = delete;
  HeldRegister& operator=(const HeldRegister&) = delete;

  bool ready() const { return FIsReady; }
  int release() {
    // Only a child that waits reads the pipe: writing to one gone would end the test.
    if (FIsReady && write(FRelease[1], "x", 1) != 1) ADD_FAILURE() << "the holder was not released";
    FIsReady = false;
    for (int* fd : {&FReady[0], &FReady[1], &FRelease[0], &FRelease[1]}) {
      if (*fd >= 0) close(*fd);
      *fd = -1;
    }
    const int rc = FPid > 0 ? childExit(FPid) : -1;
    FPid = -1;
    return rc;
  }

 private:
  int FReady[2] = {-1, -1};
  int FRelease[2] = {-1, -1};
  pid_t FPid = -1;
  bool FIsReady = false;
};

// One receipt of one position at the price given (in kopecks), paid in cash.
inline int sellOne(TZentor& d, int64_t kopecks) {
  if (const int rc = fnPosition(d, "Товар", Currency::fromRaw(kopecks * 100))) return rc;
  return fnCloseCash(d, Currency::fromRaw(kopecks * 100));
}

inline Currency salesTotal(TZentor& d) {
  EXPECT_EQ(d.FNGetNonClearableSumm(), kOk);
  return d.Summ1();
}

inline Currency drawer(TZentor& d) {
  d.setRegisterNumber(kCashInDrawer);
  EXPECT_EQ(d.GetCashReg(), kOk);
  return d.ContentsOfCashRegister();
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

// Overwrites bytes of a file in place.
inline void spoil(const std::string& path, size_t offset, const std::string& bytes) {
  std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
  f.seekp(static_cast<std::streamoff>(offset));
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs SQL on the store's file through a connection of the test's own; false when it fails.
// keepLog: what it wrote stays in the write-ahead log, not yet copied into the file.
inline bool sqlOn(const std::string& path, const std::string& sql, bool keepLog = false) {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK;
  if (ok && keepLog) ok = sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr) == SQLITE_OK;
  char* error = nullptr;
  if (ok) ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) == SQLITE_OK;
  if (error) ADD_FAILURE() << error;
  sqlite3_free(error);
  sqlite3_close(db);
  return ok;
}

// The first column of the first row a query gives, read through a connection of the test's
// own; none when the query fails or gives no row.
inline std::optional<int64_t> sqlInt(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_stmt* st = nullptr;
  std::optional<int64_t> value;
  if (sqlite3_open(path.c_str(), &db) == SQLITE_OK && sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW)
    value = sqlite3_column_int64(st, 0);
  sqlite3_finalize(st);
  sqlite3_close(db);
  return value;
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

// One stored value as its bytes lie in the file (device 0): a state's form, or a record of
// it with number > 0; empty when it is not stored.
inline std::string storedBytes(const std::string& path, const std::string& key, int64_t number = 0) {
  sqlite3* db = nullptr;
  std::string value;
  sqlite3_stmt* st = nullptr;
  const char* sql = number ? "SELECT value FROM records WHERE device=0 AND key=?1 AND number=?2"
                           : "SELECT value FROM states WHERE device=0 AND key=?1";
  if (sqlite3_open(path.c_str(), &db) == SQLITE_OK && sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK) {
    sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    if (number) sqlite3_bind_int64(st, 2, number);
    if (sqlite3_step(st) == SQLITE_ROW)
      value.assign(static_cast<const char*>(sqlite3_column_blob(st, 0)),
                   static_cast<size_t>(sqlite3_column_bytes(st, 0)));
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return value;
}

// One stored state's form (device 0), without the checksum it carries; empty when it is not
// stored.
inline std::string storedForm(const std::string& path, const std::string& key) {
  const std::string stored = storedBytes(path, key);
  std::string form;
  return Store::withoutChecksum(stored, form) ? form : stored;
}

// Changes the first bytes `from` of a stored value to `to` (as long), as a disk or a hand
// would, checksum and all left as they were.
inline bool changeStored(const std::string& path, const std::string& key, int64_t number, const std::string& from,
                         const std::string& to) {
  std::string bytes = storedBytes(path, key, number);
  const size_t at = bytes.find(from);
  if (at == std::string::npos || from.size() != to.size()) return false;
  bytes.replace(at, from.size(), to);
  return putStored(path, key, bytes, number);
}

// Changes the FN's stored form, its records left as they are: a damaged count. Uses (and
// resets) the world in memory.
inline bool putFnForm(const std::string& path, const std::function<void(FiscalStorage&)>& change) {
  World& w = World::instance();
  w.reset();
  bool ok = w.loadStateForm(w.device(), "fiscalStorage", storedForm(path, "fiscalStorage"));
  change(w.device().state<FiscalStorage>());
  const auto form = w.stateForm(w.device(), "fiscalStorage");
  w.reset();
  return ok && form && putStored(path, "fiscalStorage", *form);
}

// The FN's document counter set in its stored form: a damaged counter.
inline bool putFnCounter(const std::string& path, int counter) {
  return putFnForm(path, [counter](FiscalStorage& s) { s.status.documentNumber = counter; });
}

// The file layer SQLite opens files through (its default one), wrapped while this lives:
// each file opened meanwhile gets the methods wrap makes of its own; a wrapped method finds
// the owner it was made for and the file's own methods. The world's store is closed before
// this goes, whatever ends the test: an owner declares it last, so it lives until then.
class WrappedFileLayer {
 public:
  WrappedFileLayer(const char* name, void* owner, void (*wrap)(sqlite3_io_methods& methods))
      : base_(sqlite3_vfs_find(nullptr)), vfs_(*base_), owner_(owner), wrap_(wrap) {
    vfs_.zName = name;
    vfs_.pAppData = this;
    vfs_.xOpen = open;
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~WrappedFileLayer() {
    World::instance().reset();
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(base_, 1);
  }
  WrappedFileLayer(const WrappedFileLayer&) = delete;
  WrappedFileLayer& operator=(const WrappedFileLayer&) = delete;

  template <class Owner> static Owner& ownerOf(sqlite3_file* file) {
    return *static_cast<Owner*>(wrapping(file).layer->owner_);
  }
  static const sqlite3_io_methods& base(sqlite3_file* file) { return *wrapping(file).base; }

 private:
  // The methods a wrapped file has, first, so the file's methods pointer leads back here.
  struct Wrapping {
    sqlite3_io_methods wrapped;
    const sqlite3_io_methods* base;
    WrappedFileLayer* layer;
  };
  static const Wrapping& wrapping(sqlite3_file* file) { return *reinterpret_cast<const Wrapping*>(file->pMethods); }
  static int open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* self = static_cast<WrappedFileLayer*>(vfs->pAppData);
    const int rc = self->base_->xOpen(self->base_, name, file, flags, outFlags);
    if (rc != SQLITE_OK || !file->pMethods) return rc;
    auto [it, added] = self->wrappings_.try_emplace(file->pMethods, Wrapping{*file->pMethods, file->pMethods, self});
    if (added) self->wrap_(it->second.wrapped);
    file->pMethods = &it->second.wrapped;
    return rc;
  }

  sqlite3_vfs* base_;
  sqlite3_vfs vfs_;
  void* owner_;
  void (*wrap_)(sqlite3_io_methods& methods);
  std::map<const sqlite3_io_methods*, Wrapping> wrappings_;
};

// A store in a folder of the test's own, removed whole with the fixture; restart() is a
// program's restart on it.
class StoreFixture : public ::testing::Test {
 protected:
  void SetUp() override { World::instance().reset(); }
  void TearDown() override {
    World::instance().reset();
    World::instance().paperFile.clear();
    World::instance().onStoreProblem = nullptr;
    std::error_code ec;
    fs::permissions(dir, fs::perms::owner_all, ec);  // a test may have taken the writing away
  }
  // What a program's restart does: a new world in memory, then the store it finds.
  World::StoreState restart() {
    World::instance().reset();
    return World::instance().openStore(path);
  }
  Device& device() { return World::instance().device(); }

  TempDir folder;
  fs::path dir = folder.path();
  std::string path = (dir / "register.db").string();
};

}  // namespace storetest
