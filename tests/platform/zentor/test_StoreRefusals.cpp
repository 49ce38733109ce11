// A method the store refuses (238 on a read-only store or a full disk) leaves no trace: the
// paper (memory and file) stays as it was, and so does the receipt in progress, open with
// its positions or not open at all, and so do the properties it would have answered, so the
// caller can retry the close or cancel. Once the store takes writes again the retried sale
// is counted once.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "StoreTesting.h"
#include "behaviours/FiscalStorage.h"
#include "Emulator.h"
#include "Zentor.h"

using namespace zentor;
using namespace storetest;
namespace fs = std::filesystem;

namespace {

class StoreRefusals : public StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    // The paper file stays writable whatever happens to the store's folder.
    fs::create_directory(paperDir);
    fs::permissions(paperDir, fs::perms::all);
  }

  // The register as a program finds it: its paper file, its store open.
  World::StoreState open() {
    const World::StoreState state = restart();
    World::instance().paperFile = paperFile;
    return state;
  }
  size_t paperFileSize() const { return fs::exists(paperFile) ? static_cast<size_t>(fs::file_size(paperFile)) : 0; }
  size_t paperLines() { return device().paperLines(); }
  static int mode(TZentor& d) {
    EXPECT_EQ(d.GetECRStatus(), kOk);
    return d.ECRMode();
  }
  static Currency subtotal(TZentor& d) {
    EXPECT_EQ(d.CheckSubTotal(), kOk);
    return d.Summ1();
  }

  // What a method answers besides its result: a document the FN did not take is not named.
  struct Answered {
    int document, sign, receipt;
    Currency change;
    bool operator==(const Answered&) const = default;
    friend void PrintTo(const Answered& a, std::ostream* os) {
      *os << "document " << a.document << ", sign " << a.sign << ", receipt " << a.receipt << ", change "
          << a.change.raw;
    }
  };
  static Answered answered(TZentor& d) { return {d.DocumentNumber(), d.FiscalSign(), d.ReceiptNumber(), d.Change()}; }

  // Each method is refused and leaves the paper, the register's status and the properties it
  // answers as they were: the open shift (mode 2), or a receipt open with its one position of
  // 50.00 (mode 8). The result and the exchange are the refused call's.
  void expectRefusedWithoutTrace(TZentor& d, const std::function<int(TZentor&)>& method, int expectedMode) {
    const size_t file = paperFileSize(), lines = paperLines();
    const Currency till = drawer(d);
    const Answered before = answered(d);
    const std::string exchange = d.ECRInput();
    EXPECT_EQ(method(d), kStoreFailed);
    EXPECT_EQ(d.ResultCodeDescription(), "Ошибка записи в память ККТ");
    EXPECT_EQ(answered(d), before);
    EXPECT_NE(d.ECRInput(), exchange);
    EXPECT_EQ(paperFileSize(), file);
    EXPECT_EQ(paperLines(), lines);
    EXPECT_EQ(mode(d), expectedMode);
    if (expectedMode == 8) {
      EXPECT_EQ(subtotal(d), Currency::fromUnits(50));
    }
    EXPECT_EQ(drawer(d), till);
  }

  // A cash-in, an X report and a sale's position, each refused in the open shift.
  void refuseCashInReportAndPosition(TZentor& d) {
    SCOPED_TRACE("refused in the shift");
    expectRefusedWithoutTrace(d, cashIn, 2);
    expectRefusedWithoutTrace(d, xReport, 2);
    expectRefusedWithoutTrace(d, position, 2);
    EXPECT_EQ(d.CheckSubTotal(), 115);
  }
  // With a receipt open (its one position of 50.00): the close, twice, and a position more,
  // each refused; a cash-in is refused for the receipt, not for the store.
  void refuseCloseAndPosition(TZentor& d) {
    SCOPED_TRACE("refused in the receipt");
    auto close = [](TZentor& z) { return fnCloseCash(z, Currency::fromUnits(50)); };
    expectRefusedWithoutTrace(d, close, 8);
    expectRefusedWithoutTrace(d, position, 8);
    expectRefusedWithoutTrace(d, close, 8);
    EXPECT_EQ(cashIn(d), 74);
  }

  static int cashIn(TZentor& z) {
    z.setSumm1(Currency::fromUnits(100));
    return z.CashIncome();
  }
  static int xReport(TZentor& z) { return z.PrintReportWithoutCleaning(); }
  static int position(TZentor& z) { return fnPosition(z, "Товар", Currency::fromUnits(50)); }

  fs::path paperDir = dir / "paper";
  std::string paperFile = (paperDir / "paper.txt").string();
};

// A full disk: the register goes on once the disk takes writes again, and the retried close
// makes one document, counted once.
TEST_F(StoreRefusals, OnAFullDiskTheReceiptWaitsForTheRetriedClose) {
  ASSERT_EQ(open(), World::StoreState::Open);
  TZentor d;
  ASSERT_EQ(sellOne(d, 100), kOk);
  const int documents = device().state<FiscalStorage>().status.documentNumber;
  const Currency sales = salesTotal(d);
  const Currency till = drawer(d);
  auto diskFull = [this](bool full) {
    for (const char* table : {"states", "records"})
      ASSERT_TRUE(sqlOn(path, full ? std::string("CREATE TRIGGER full_") + table + " BEFORE INSERT ON " + table +
                                         " BEGIN SELECT RAISE(ABORT, 'disk full'); END;"
                                   : std::string("DROP TRIGGER full_") + table));
  };

  diskFull(true);
  refuseCashInReportAndPosition(d);
  EXPECT_EQ(World::instance().storeState(), World::StoreState::Unwritable);
  diskFull(false);
  ASSERT_EQ(position(d), kOk);
  EXPECT_EQ(World::instance().storeState(), World::StoreState::Open);
  diskFull(true);
  refuseCloseAndPosition(d);
  EXPECT_EQ(World::instance().storeState(), World::StoreState::Unwritable);

  diskFull(false);
  ASSERT_EQ(fnCloseCash(d, Currency::fromUnits(50)), kOk);
  EXPECT_EQ(World::instance().storeState(), World::StoreState::Open);
  EXPECT_EQ(mode(d), 2);
  EXPECT_EQ(device().state<FiscalStorage>().status.documentNumber, documents + 1);
  EXPECT_EQ(salesTotal(d), Currency::fromRaw(sales.raw + Currency::fromUnits(50).raw));
  EXPECT_EQ(drawer(d), Currency::fromRaw(till.raw + Currency::fromUnits(50).raw));
  // The fiscal attributes on paper are those of the document the FN took, printed once.
  const std::string paper = readAll(paperFile), fd = "ФД: " + std::to_string(documents + 1) + "\n";
  const size_t first = paper.find(fd);
  EXPECT_NE(first, std::string::npos);
  EXPECT_EQ(paper.find(fd, first + 1), std::string::npos);
}

// A receipt opened in a closed shift would open the shift: refused, it leaves no receipt
// open, so nothing answers "a receipt is open" and there is nothing to cancel.
TEST_F(StoreRefusals, ARefusedOpeningLeavesNoReceiptOpen) {
  ASSERT_EQ(open(), World::StoreState::Open);
  TZentor d;
  ASSERT_EQ(sellOne(d, 100), kOk);
  ASSERT_EQ(d.PrintReportWithCleaning(), kOk);
  ASSERT_TRUE(sqlOn(path, "CREATE TRIGGER full BEFORE INSERT ON records BEGIN SELECT RAISE(ABORT, 'disk full'); END;"));
  const size_t file = paperFileSize();

  d.setCheckType(0);
  EXPECT_EQ(d.OpenCheck(), kStoreFailed);
  EXPECT_EQ(mode(d), 4);
  EXPECT_EQ(d.CancelCheck(), 115);
  d.setSumm1(Currency::fromUnits(100));
  EXPECT_EQ(d.CashIncome(), kStoreFailed);
  EXPECT_EQ(paperFileSize(), file);
}

// A store in a folder nobody may write (run by a user the folder refuses: root is refused
// nothing), holding a receipt left open with its position. Once the folder may be written,
// the next run closes that receipt and sells, each counted once.
TEST_F(StoreRefusals, OnAReadOnlyStoreNothingIsPrintedOrLost) {
  ASSERT_EQ(open(), World::StoreState::Open);
  Currency sales;
  {
    TZentor d;
    ASSERT_EQ(sellOne(d, 100), kOk);
    sales = salesTotal(d);
    ASSERT_EQ(position(d), kOk);
  }
  World::instance().reset();
  fs::permissions(paperFile, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                 fs::perms::group_write | fs::perms::others_read | fs::perms::others_write);
  makeReadOnly(dir);
  const pid_t child = runChildRefusedWriting([&] {
    if (open() != World::StoreState::Unwritable) return 1;
    TZentor d;
    refuseCloseAndPosition(d);
    expectRefusedWithoutTrace(d, [](TZentor& z) { return z.CancelCheck(); }, 8);
    World::instance().closeStore();
    return ::testing::Test::HasFailure() ? 2 : 0;
  });
  EXPECT_EQ(childExit(child), 0);
  fs::permissions(dir, fs::perms::owner_all);

  ASSERT_EQ(open(), World::StoreState::Open);
  TZentor d;
  EXPECT_EQ(subtotal(d), Currency::fromUnits(50));
  ASSERT_EQ(fnCloseCash(d, Currency::fromUnits(50)), kOk);
  ASSERT_EQ(sellOne(d, 5000), kOk);
  EXPECT_EQ(salesTotal(d), Currency::fromRaw(sales.raw + Currency::fromUnits(100).raw));
}

}  // namespace
