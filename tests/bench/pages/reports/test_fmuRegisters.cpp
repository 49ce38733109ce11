/*
 * Tests the register pages. One page reads a single operation, cash or extended cash register into
 * two edits. The others list all registers into a memo under a heading and a 54-dash line. The
 * operation list ends quietly on code 51 but names any other error. The cash lists stop on any
 * error. A "Прервать" button stops a loop, which keeps processing events. Parameter 71 decides
 * which operation-register pairs are joined into a 32-bit total.
 */
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "PageFixture.h"
#include "behaviours/ModelParams.h"
#include "behaviours/Registers.h"
#include "fmuCashTotalizer.h"
#include "fmuTotalizers.h"
#include "fmuWorkTotalizer.h"

using namespace zentor;

namespace {

class RegistersTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    regs = &deviceRegisters(World::instance().device());
  }
  static QStringList memoLines(QWidget* page) { return Find<QPlainTextEdit>(page, "Memo")->toPlainText().split('\n'); }
  // The page reads parameter 71 during the operation-register loop, and this test uses it to
  // choose the pair positions.
  void setCapFN(bool value) { modelParams(World::instance().device()).params[71].value = TVariant(value); }

  DeviceRegisters* regs = nullptr;
};

TEST_F(RegistersTest, SingleRegistersShowNameAndContent) {
  auto* page = MakePageOnMain<TfmTotalizers>();
  regs->operation[5] = {"Чеков продаж", 1234};
  regs->cash[7] = {"Наличные", Currency::fromDouble(12.5)};
  regs->cash[4243] = {"Счетчик", Currency::fromUnits(3)};
  Driver().setPointPosition(true);
  Find<QSpinBox>(page, "seRegisterNumber")->setValue(5);
  ClearJournal();
  Click(page, "btnGetOperationReg");
  EXPECT_EQ(Actions(), (Strings{"RegisterNumber=5", "GetOperationReg()"}));
  EXPECT_EQ(Edit(page, "edtRegName")->text(), "Чеков продаж");
  EXPECT_EQ(Edit(page, "edtRegContent")->text(), "1234.00");  // whole units as an amount

  Find<QSpinBox>(page, "seRegisterNumber")->setValue(7);
  ClearJournal();
  Click(page, "btnGetCashReg");
  EXPECT_EQ(Actions(), (Strings{"RegisterNumber=7", "GetCashReg()"}));
  EXPECT_EQ(Edit(page, "edtRegContent")->text(), "12.50");

  Find<QSpinBox>(page, "seRegisterNumber")->setValue(4243);
  Click(page, "btnGetCashRegEx");
  EXPECT_EQ(Edit(page, "edtRegName")->text(), "Счетчик");
  EXPECT_EQ(Edit(page, "edtRegContent")->text(), "3.00");

  // A failed read clears both edits.
  Find<QSpinBox>(page, "seRegisterNumber")->setValue(-1);
  Click(page, "btnGetCashReg");
  EXPECT_EQ(Edit(page, "edtRegName")->text(), "");
  EXPECT_EQ(Edit(page, "edtRegContent")->text(), "");
  EXPECT_EQ(PanelText("edtResult"), "(51) Некорректный параметр в команде");
}

TEST_F(RegistersTest, OperationRegistersEndQuietlyAtCode51) {
  auto* page = MakePageOnMain<TfmWorkTotalizer>();
  // Only 100 registers exist, so reading register 100 returns 51. That code ends the list without
  // an error line, giving a blank line, the heading, the separator and 100 register lines.
  regs->operation.resize(100);
  regs->operation[0] = {"Первый", 7};
  ClearJournal();
  Click(page, "btnReadAll");
  const QStringList lines = memoLines(page);
  ASSERT_EQ(lines.size(), 3 + 100);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], " ОПЕРАЦИОННЫЕ РЕГИСТРЫ:");
  EXPECT_EQ(lines[2], " " + QString(54, '-'));
  EXPECT_EQ(lines[3], "   0.Первый" + QString(44, ' ') + " : 7");
  EXPECT_TRUE(lines.last().startsWith("  99.Операционный регистр 99"));
  const Strings a = Actions();
  // Parameter 71 is read after the first register.
  EXPECT_EQ((Strings{a.begin(), a.begin() + 3}),
            (Strings{"RegisterNumber=0", "GetOperationReg()", "ModelParamNumber=71"}));
  EXPECT_EQ(Calls().back(), "GetOperationReg");
  EXPECT_EQ(Find<QPlainTextEdit>(page, "Memo")->textCursor().position(), 0);
  EXPECT_FALSE(Find<QPushButton>(page, "btnStop")->isEnabled());
  EXPECT_TRUE(Find<QPushButton>(page, "btnReadAll")->isEnabled());
}

TEST_F(RegistersTest, OperationRegisterPairsGiveA32BitTotal) {
  auto* page = MakePageOnMain<TfmWorkTotalizer>();
  const struct {
    bool fn;
    int first, second;
    int low, high;
    const char* total;
  } cases[] = {
      {false, 195, 196, 0x0001, 0x0002, "(Total: 131073)"},
      {true, 196, 197, 0x0001, 0x0002, "(Total: 131073)"},
      {false, 185, 186, 0x10005, 0x30001, "(Total: 65541)"},  // only the low halves count
      {true, 198, 199, 0, 0x8000, "(Total: -2147483648)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.second);
    // Resets the model parameters, so each case starts without any value set by an earlier case.
    World::instance().device().state<ModelParams>() = {};
    setCapFN(c.fn);
    regs->operation.assign(200, {"Регистр", 0});
    regs->operation[static_cast<size_t>(c.first)].content = c.low;
    // In the third case the low halves are 5 and 1, giving 65536 + 5 = 65541. In the fourth,
    // 0x8000 in the high half makes the 32-bit total negative: -2147483648.
    regs->operation[static_cast<size_t>(c.second)].content = c.high;
    Click(page, "btnReadAll");
    const QStringList lines = memoLines(page);
    EXPECT_TRUE(lines[3 + c.first].endsWith(" : " + QString::number(c.low))) << lines[3 + c.first].toStdString();
    EXPECT_EQ(lines[3 + c.second].toStdString(),
              QString("%1.Регистр").arg(c.second, 4).toStdString() + std::string(43, ' ') + " : " +
                  std::to_string(c.high) + " " + c.total);
  }
}

TEST_F(RegistersTest, OperationLoopEndsOnErrorsAndAFailedCapabilityRead) {
  auto* page = MakePageOnMain<TfmWorkTotalizer>();
  // The second read fails with 80, so the memo has the blank line, the heading, the separator,
  // register 0 and the error line.
  World::instance().script("GetOperationReg", {0, 80});
  Click(page, "btnReadAll");
  QStringList lines = memoLines(page);
  ASSERT_EQ(lines.size(), 5);
  EXPECT_EQ(lines[4], "<Прервано в результате ошибки: 80 Идет печать предыдущей команды>");

  // A failing parameter read ends the list with "Operation aborted" and no message box.
  World::instance().script("ReadModelParamValue", {0, 51});
  Click(page, "btnReadAll");
  lines = memoLines(page);
  ASSERT_EQ(lines.size(), 5);
  EXPECT_EQ(lines[4], "Operation aborted");
  EXPECT_TRUE(TestDialogs.messages.empty());
}

TEST_F(RegistersTest, StopEndsTheLoopWithTheUserMessage) {
  auto* page = MakePageOnMain<TfmWorkTotalizer>();
  auto* stop = Find<QPushButton>(page, "btnStop");
  bool enabledDuringLoop = false;
  // Event passes also run before the loop (the result panel's redraw): wait for "Прервать"
  // and the first register read.
  std::function<void()> tick = [&] {
    // Keeps rescheduling itself with a zero timer, without blocking, until "Прервать" is enabled
    // and at least one register has been read. Only then does it click.
    if (!stop->isEnabled() || std::ranges::count(Calls(), "GetOperationReg") == 0)
      return QTimer::singleShot(0, stop, tick);
    enabledDuringLoop = !Find<QPushButton>(page, "btnReadAll")->isEnabled();
    stop->click();
  };
  QTimer::singleShot(0, stop, tick);
  // Click returns only after the loop ends, and the timers run inside the loop's own event
  // processing.
  Click(page, "btnReadAll");
  const QStringList lines = memoLines(page);
  ASSERT_EQ(lines.size(), 5);
  EXPECT_EQ(lines[4], "<Прервано пользователем>");
  EXPECT_TRUE(enabledDuringLoop);
  EXPECT_FALSE(stop->isEnabled());
}

TEST_F(RegistersTest, CashRegistersAllOrUntilAnyError) {
  auto* page = MakePageOnMain<TfmCashTotalizer>();
  regs->cash[1].content = Currency::fromUnits(5);
  Click(page, "btnReadAll");
  QStringList lines = memoLines(page);
  ASSERT_EQ(lines.size(), 3 + 256);
  EXPECT_EQ(lines[1], " ДЕНЕЖНЫЕ РЕГИСТРЫ:");
  // A cash register without a name gets a default name padded to 56 columns.
  EXPECT_EQ(lines[4], "   1." + QString("Денежный регистр 1").leftJustified(56) + " : 5.00");
  EXPECT_TRUE(lines.last().startsWith(" 255.Денежный регистр 255"));

  // The second read fails with 51, which here is named as an error, unlike the operation list.
  World::instance().script("GetCashReg", {0, 51});
  Click(page, "btnReadAll");
  lines = memoLines(page);
  ASSERT_EQ(lines.size(), 5);
  EXPECT_EQ(lines[4], "<Прервано в результате ошибки: 51 Некорректный параметр в команде>");
}

TEST_F(RegistersTest, ExtendedRegistersShowCountsAsWholeNumbers) {
  auto* page = MakePageOnMain<TfmCashTotalizer>();
  Driver().setPointPosition(true);
  regs->cash[4243].content = Currency::fromUnits(12);
  regs->cash[4244].content = Currency::fromUnits(12);
  Click(page, "btnReadExCashReg");
  const QStringList lines = memoLines(page);
  // Extended registers 4096 to 4490 make 395 lines, after the three header lines.
  ASSERT_EQ(lines.size(), 3 + 4490 - 4096 + 1);
  EXPECT_EQ(lines[1], " ДЕНЕЖНЫЕ РЕГИСТРЫ (К):");
  // 4243 is a count register and is shown as a whole number. 4244 is shown as an amount with two
  // decimals.
  EXPECT_TRUE(lines[3 + 4243 - 4096].endsWith(" : 12")) << lines[3 + 4243 - 4096].toStdString();
  EXPECT_TRUE(lines[3 + 4244 - 4096].endsWith(" : 12.00"));
  EXPECT_TRUE(TfmCashTotalizer::IsCountRegister(4228));
  EXPECT_TRUE(TfmCashTotalizer::IsCountRegister(4361));
  EXPECT_FALSE(TfmCashTotalizer::IsCountRegister(4244));
}

TEST_F(RegistersTest, SyncWithFNCounters) {
  auto* page = MakePageOnMain<TfmCashTotalizer>();
  ClearJournal();
  Click(page, "btnReadFNCounters");
  EXPECT_EQ(Actions(), (Strings{"FNCountersSync()"}));
}

}  // namespace
