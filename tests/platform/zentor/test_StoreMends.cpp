// The register's store where a part of it cannot be read and cannot be set aside.
#include <gtest/gtest.h>

#include "StoreTesting.h"
#include "WorkedFn.h"
#include "behaviours/FiscalStorage.h"

namespace {

using namespace storetest;

using StoreMends = StoreFixture;

// A paper line count that does not read is damage like any other: never overwritten.
TEST_F(StoreMends, AMalformedPaperLineCountIsDamageNotSkipped) {
  ASSERT_EQ(restart(), World::StoreState::Open);
  {
    TZentor d;
    ASSERT_EQ(sellOne(d, 100), kOk);
  }
  World::instance().reset();
  const std::string malformed("\x06\x00", 2);  // a count, then a byte too many
  ASSERT_TRUE(putStored(path, "paper", malformed));

  ASSERT_EQ(restart(), World::StoreState::Damaged);
  ASSERT_TRUE(World::instance().storeProblem());
  EXPECT_EQ(World::instance().storeProblem()->key, "paper");
  TZentor d;
  EXPECT_EQ(sellOne(d, 100), kStoreDamaged);
  World::instance().closeStore();
  EXPECT_EQ(storedForm(path, "paper"), malformed);
}

// The records cannot be read while a cash-in is being kept (their table is gone under the
// register; the first the commit asks for are the receipt's lines): the cash-in is undone
// whole, the till included, and the method after it, which only reads, still reads.
TEST_F(StoreMends, AStateUnreadableAtTheCommitUndoesTheWholeMethod) {
  ASSERT_EQ(restart(), World::StoreState::Open);
  {
    TZentor d;
    ASSERT_EQ(sellOne(d, 100), kOk);
  }
  ASSERT_EQ(restart(), World::StoreState::Open);
  TZentor d;
  const Currency till = drawer(d);
  ASSERT_TRUE(sqlOn(path, "DROP TABLE records"));

  d.setSumm1(Currency::fromUnits(100));
  EXPECT_EQ(d.CashIncome(), kStoreDamaged);
  ASSERT_TRUE(World::instance().storeProblem());
  EXPECT_EQ(World::instance().storeProblem()->key, "receipt");
  EXPECT_EQ(drawer(d), till);
}

// "Новая ККТ" that cannot set the damaged file aside leaves what can be read readable: an
// old FN document still answers, not "no such document".
TEST_F(StoreMends, AFreshRegisterThatCannotSetTheFileAsideKeepsItReadable) {
  // A name the file can have, but "<name>.unreadable-1" cannot.
  path = (dir / (std::string(244, 'r') + ".db")).string();
  workFn(device(), 1500);
  ASSERT_EQ(World::instance().openStore(path), World::StoreState::Open);
  ASSERT_TRUE(World::instance().saveChanges());
  World::instance().reset();
  ASSERT_TRUE(putStored(path, "registers", std::string("\x09\x00", 2)));
  const std::string damaged = readAll(path);

  ASSERT_EQ(restart(), World::StoreState::Damaged);
  EXPECT_FALSE(World::instance().freshRegister());
  TZentor d;
  d.setDocumentNumber(5);
  EXPECT_EQ(d.FNFindDocument(), kOk);
  EXPECT_EQ(World::instance().storeState(), World::StoreState::Damaged);
  World::instance().closeStore();
  EXPECT_EQ(readAll(path), damaged);
}

}  // namespace
