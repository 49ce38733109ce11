/*
 * Checks TStressCycle, the loop that prints lines, cuts, reads a range of cash registers and then
 * opens and cancels a receipt. It is run directly on the driver and also through the TfmTest page,
 * which runs it on a worker thread. OneCycleCalls builds the expected method calls of one cycle
 * for a given number of lines. The tests cover the error counting, the stop-on-error rules, and
 * stopping a run when the page is destroyed.
 */
#include <QLabel>
#include <algorithm>

#include "PageFixture.h"
#include "fmuTest.h"

using namespace zentor;

namespace {

int CountOf(const Strings& calls, const std::string& name) {
  return static_cast<int>(std::count(calls.begin(), calls.end(), name));
}

// Each line is a PrintString followed by a wait. The cut and its wait come next, then one
// GetCashReg for each of the 16 numbers from 193 to 208, then the receipt is opened and cancelled.
// A count of 0 gives the cycle with no lines.
Strings OneCycleCalls(int lines) {
  Strings calls;
  for (int i = 0; i < lines; ++i) {
    calls.push_back("PrintString");
    calls.push_back("WaitForPrinting");
  }
  calls.insert(calls.end(), {"CutCheck", "WaitForPrinting"});
  for (int n = 193; n <= 208; ++n) calls.push_back("GetCashReg");
  calls.insert(calls.end(), {"OpenCheck", "CancelCheck"});
  return calls;
}

TEST_F(PageTest, StressCycleRunsOnceInOrder) {
  TStressCycle cycle;
  cycle.TotalCount = 1;
  std::atomic<bool> stop{false};
  // The stop flag is atomic because the page checks it from another thread. Here it stays false,
  // so one cycle of 10 lines runs to its end.
  cycle.Run(Driver(), stop);
  EXPECT_EQ(Calls(), OneCycleCalls(10));
  const Strings actions = Actions();
  EXPECT_TRUE(actions[0].rfind("StringForPrinting=", 0) == 0);
  // RegisterNumber=208 appearing exactly once shows that the last number of the range is read
  // once.
  EXPECT_EQ(std::count(actions.begin(), actions.end(), "RegisterNumber=208"), 1);
  EXPECT_EQ(cycle.RepCount, 1);
  EXPECT_EQ(cycle.ErrCount, 0);
}

TEST(StressCycle, RandomTextIsShortAndFromTheRange) {
  // 200 draws check that the random text is at most 39 characters long and every character lies
  // between U+00C0 and U+00D3.
  for (int i = 0; i < 200; ++i) {
    const QString text = QString::fromStdString(GetRandomStr());
    EXPECT_LE(text.size(), 39);
    for (QChar c : text) EXPECT_TRUE(c.unicode() >= 0xC0 && c.unicode() <= 0xD3);
  }
}

// A failing line with stop-on-error ends only the lines; a failing cut ends the run.
TEST_F(PageTest, StressCycleStopOnErrorRules) {
  World::instance().script("PrintString", {51});
  TStressCycle cycle;
  cycle.TotalCount = 1;
  cycle.StopOnError = true;
  std::atomic<bool> stop{false};
  // The failed first line skips the other nine, but the cut, the register reads and the receipt
  // still run.
  cycle.Run(Driver(), stop);
  Strings expected = {"PrintString"};
  const Strings rest = OneCycleCalls(0);
  expected.insert(expected.end(), rest.begin(), rest.end());
  EXPECT_EQ(Calls(), expected);
  EXPECT_EQ(cycle.ErrCount, 1);

  ClearJournal();
  World::instance().script("CutCheck", {51});
  TStressCycle second;
  second.TotalCount = 5;
  second.StopOnError = true;
  // stop is still false, so only the failing cut ends this five-cycle run before any receipt is
  // opened.
  second.Run(Driver(), stop);
  const Strings calls = Calls();
  EXPECT_EQ(calls.back(), "CutCheck");
  EXPECT_EQ(CountOf(calls, "OpenCheck"), 0);
  EXPECT_EQ(second.ResultCode.load(), 51);
  EXPECT_FALSE(second.ResultDescription.empty());

  // Without stop-on-error the failures are only counted.
  ClearJournal();
  // Both failures fall in the first cycle's register reads, yet ErrCount reaches 2: each failing
  // call counts, not each cycle.
  World::instance().script("GetCashReg", {51, 51});
  TStressCycle third;
  third.TotalCount = 2;
  third.Run(Driver(), stop);
  EXPECT_EQ(third.RepCount, 2);
  EXPECT_EQ(third.ErrCount, 2);
  EXPECT_EQ(CountOf(Calls(), "CancelCheck"), 2);
}

TEST_F(PageTest, StressPageRunsOnTheWorkerAndShowsTheLastError) {
  // MakePage, unlike MakePageOnMain, lets the run go to the worker, so the test polls until the
  // page is no longer running.
  auto* page = MakePage<TfmTest>();
  Edit(page, "edtCount")->setText("3");
  ClearJournal();
  Click(page, "btnStart");
  ASSERT_TRUE(WaitFor([&] { return !page->Running(); }));
  EXPECT_EQ(Find<QLabel>(page, "lblRepCount")->text(), "3");
  EXPECT_EQ(Calls().back(), "Disconnect");
  EXPECT_EQ(CountOf(Calls(), "CancelCheck"), 3);
  EXPECT_TRUE(Find<QWidget>(page, "btnStart")->isEnabled());
  EXPECT_FALSE(Find<QWidget>(page, "btnStop")->isEnabled());

  Find<QCheckBox>(page, "chkStopOnError")->setChecked(true);
  World::instance().script("OpenCheck", {51});
  Click(page, "btnStart");
  ASSERT_TRUE(WaitFor([&] { return !page->Running(); }));
  EXPECT_EQ(Find<QLabel>(page, "lblErrorCount")->text(), "1");
  // The first OpenCheck fails, so stop-on-error ends the run with one error, and its code is shown
  // in the error label.
  EXPECT_TRUE(Find<QLabel>(page, "lblError")->text().startsWith("Ошибка: 51, "));

  // A count that is not a number stops before anything runs.
  ClearJournal();
  Edit(page, "edtCount")->setText("x");
  Click(page, "btnStart");
  EXPECT_EQ(TestDialogs.texts(), QStringList{"'x' не является допустимым целым числом"});
  EXPECT_TRUE(Calls().empty());
  EXPECT_FALSE(page->Running());
}

// An endless run: destroying the page stops the worker and waits for it.
TEST_F(PageTest, StressPageDestroyedMidRun) {
  auto* page = new TfmTest(nullptr);
  // A count of 0 runs without end until the page is deleted.
  Edit(page, "edtCount")->setText("0");
  Click(page, "btnStart");
  ASSERT_TRUE(WaitFor([] { return Calls().size() > 100; }));
  delete page;
  const size_t after = Calls().size();
  QThread::msleep(50);
  // No call arrives 50 ms after the delete, so the destructor has stopped the worker and waited
  // for it.
  EXPECT_EQ(Calls().size(), after);
}

}  // namespace
