// A method the register cannot keep is undone whole at the undo's own edges: when what the
// store holds no longer reads back during the undo, when a behaviour throws midway, and when
// another driver call runs inside the method. The disk under the store is wrapped in process.
#include <gtest/gtest.h>

#include <stdexcept>

#include "StoreTesting.h"
#include "behaviours/FiscalStorage.h"
#include "behaviours/Printing.h"
#include "behaviours/Registers.h"

namespace {

using namespace storetest;

// The disk under the store while this lives: once writes fail ("disk full"), reads fail too,
// as on a disk that goes bad, until it is mended.
class FailingDisk {
 public:
  void goBad() { bad_ = true; }
  void mend() { bad_ = failedWrite_ = false; }
  // A write failed since the disk went bad: from then on its reads fail.
  bool failedWrite() const { return failedWrite_; }

 private:
  static FailingDisk& of(sqlite3_file* file) { return WrappedFileLayer::ownerOf<FailingDisk>(file); }
  static const sqlite3_io_methods& own(sqlite3_file* file) { return WrappedFileLayer::base(file); }
  static int write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    if (!of(file).bad_) return own(file).xWrite(file, data, amount, offset);
    of(file).failedWrite_ = true;
    return SQLITE_FULL;
  }
  static int read(sqlite3_file* file, void* data, int amount, sqlite3_int64 offset) {
    if (of(file).failedWrite_) return SQLITE_IOERR_READ;
    return own(file).xRead(file, data, amount, offset);
  }
  // Every read of the store begins with a shared lock on its log's index: without it, not
  // even what SQLite holds in memory is read.
  static int shmLock(sqlite3_file* file, int offset, int n, int flags) {
    if (of(file).failedWrite_ && (flags & SQLITE_SHM_LOCK) && (flags & SQLITE_SHM_SHARED)) return SQLITE_IOERR_SHMLOCK;
    return own(file).xShmLock(file, offset, n, flags);
  }

  bool bad_ = false;
  bool failedWrite_ = false;
  WrappedFileLayer layer_{"qx-failing-disk", this, [](sqlite3_io_methods& methods) {
                            methods.xWrite = write;
                            methods.xRead = read;
                            methods.xShmLock = shmLock;
                          }};
};

class StoreUndo : public StoreFixture {
 protected:
  // One receipt sold; the till and the paper after it.
  void sell(TZentor& d) {
    ASSERT_EQ(sellOne(d, 100), kOk);
    till = drawer(d);
    paper = device().paperLines();
  }
  Currency till;
  size_t paper = 0;
};

// The close cannot be written, and the FN's documents cannot be read back to undo it: the
// register is as before the close, the receipt still open, and it is that register (not one
// half undone) that is taken as kept from then on, so what reads it still answers.
TEST_F(StoreUndo, AFailedCommitFollowedByAFailedReReadLeavesTheRegisterAsBefore) {
  FailingDisk disk;
  ASSERT_EQ(restart(), World::StoreState::Open);
  TZentor d;
  ASSERT_NO_FATAL_FAILURE(sell(d));
  ASSERT_EQ(fnPosition(d, "Товар", Currency::fromUnits(50)), kOk);
  paper = device().paperLines();

  disk.goBad();
  EXPECT_EQ(fnCloseCash(d, Currency::fromUnits(50)), kStoreDamaged);
  ASSERT_TRUE(disk.failedWrite());
  ASSERT_TRUE(World::instance().storeProblem());
  EXPECT_EQ(World::instance().storeProblem()->key, "fiscalStorage");
  disk.mend();

  EXPECT_EQ(device().paperLines(), paper);
  EXPECT_EQ(drawer(d), till);
  ASSERT_EQ(d.GetECRStatus(), kOk);
  EXPECT_EQ(d.ECRMode(), 8);
  // Refused again for the FN it cannot read, it still leaves the receipt open.
  EXPECT_EQ(fnCloseCash(d, Currency::fromUnits(50)), kStoreDamaged);
  ASSERT_EQ(d.GetECRStatus(), kOk);
  EXPECT_EQ(d.ECRMode(), 8);
  EXPECT_EQ(drawer(d), till);
}

// A behaviour that throws midway (a programming error) has changed the till, printed and
// answered a property: all of it goes as a refused change does, so the method after it keeps
// nothing of it, in memory or in the store.
TEST_F(StoreUndo, ABehaviourThatThrowsMidwayLeavesNothingForTheNextMethod) {
  ASSERT_EQ(restart(), World::StoreState::Open);
  TZentor d;
  ASSERT_NO_FATAL_FAILURE(sell(d));
  const int document = d.DocumentNumber();
  World::instance().replaceBehaviour("CashIncome", [](CallContext& c) -> int {
    addCashInDrawer(*c.device(), Currency::fromUnits(500).raw);
    printText(*c.device(), "ВНЕСЕНИЕ");
    c.setInt("DocumentNumber", 999);
    throw std::runtime_error("midway");
  });

  d.setSumm1(Currency::fromUnits(500));
  EXPECT_THROW(d.CashIncome(), std::runtime_error);
  EXPECT_EQ(d.DocumentNumber(), document);
  EXPECT_EQ(device().paperLines(), paper);
  EXPECT_EQ(drawer(d), till);  // the method after it, which commits what is touched
  ASSERT_EQ(restart(), World::StoreState::Open);
  TZentor after;
  EXPECT_EQ(drawer(after), till);
}

// A driver call made while a method runs (as the driver's own dialog does) keeps what it did
// and leaves the method's notes to the method: refused, the method still takes back what it
// printed and paid out after that call.
TEST_F(StoreUndo, ACallWithinARefusedMethodLeavesTheMethodItsNotes) {
  ASSERT_EQ(restart(), World::StoreState::Open);
  TZentor d;
  ASSERT_NO_FATAL_FAILURE(sell(d));
  World::instance().replaceBehaviour("ShowProperties", [](CallContext& c) -> int {
    TZentor inner;
    if (const int rc = inner.GetECRStatus()) return rc;
    addCashInDrawer(*c.device(), -Currency::fromUnits(1).raw);
    printText(*c.device(), "ВЫПЛАТА");
    return kOk;
  });
  ASSERT_TRUE(sqlOn(path, "CREATE TRIGGER full BEFORE INSERT ON states BEGIN SELECT RAISE(ABORT, 'disk full'); END;"));

  EXPECT_EQ(d.ShowProperties(), kStoreFailed);
  EXPECT_EQ(device().paperLines(), paper);
  ASSERT_TRUE(sqlOn(path, "DROP TRIGGER full"));
  EXPECT_EQ(drawer(d), till);
}

}  // namespace
