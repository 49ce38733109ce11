/*
 * Tests the connection test page, which runs a loop of status queries on a worker until stopped,
 * counts commands and errors, and shows the figures on a timer tick. It also tests the page's
 * one-shot print test. The fixture replaces the emulator's clock and sleep, so time moves only
 * when the clock is read and the loop never pauses. Tests start the loop with a click, poll with
 * WaitFor until the worker has made enough calls or has stopped, and then compare the journal of
 * driver writes and calls.
 */
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <gmock/gmock.h>

#include "PageFixture.h"
#include "fmuConnectionTest.h"

using zentor::World;

class ConnectionTestPageTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    // Each reading of the clock is one millisecond later, unless frozen.
    World::instance().nowMs = [this] { return FFrozen > 0 ? (--FFrozen, FNow.load()) : ++FNow; };
    // Sleeping neither waits nor moves the clock, so the loop spins as fast as the worker runs.
    World::instance().sleepMs = [](int) {};
  }

  static int CountCalls(const std::string& name) {
    const auto calls = Calls();
    return static_cast<int>(std::count(calls.begin(), calls.end(), name));
  }
  QString Label(QWidget* page, const char* name) { return Find<QLabel>(page, name)->text(); }
  bool Enabled(QWidget* page, const char* name) { return Find<QWidget>(page, name)->isEnabled(); }

  // FNow and FFrozen are atomics because the clock is read by the worker while the test thread
  // sets them.
  std::atomic<int64_t> FNow{1000};
  std::atomic<int> FFrozen{0};
};

TEST_F(ConnectionTestPageTest, StopEndsTheLoopAndClosesTheLink) {
  auto* page = MakePage<TfmConnectionTest>();
  ClearJournal();
  // Start disables the boxes that fix the query but leaves the short-status box enabled, because
  // that one is read on every pass.
  Click(page, "btnStart");
  EXPECT_TRUE(page->Running());
  EXPECT_FALSE(Enabled(page, "btnStart"));
  EXPECT_TRUE(Enabled(page, "btnStop"));
  EXPECT_FALSE(Enabled(page, "chkCheckFM"));
  EXPECT_FALSE(Enabled(page, "chbStopOnError"));
  EXPECT_TRUE(Enabled(page, "chkUseShortStatus"));
  ASSERT_TRUE(WaitFor([] { return CountCalls("GetDeviceMetrics") >= 20; }));

  Click(page, "btnStop");
  ASSERT_TRUE(WaitFor([&] { return !page->Running(); }));
  const Strings actions = Actions();
  // The journal holds the two option writes, one GetDeviceMetrics per pass and the final
  // Disconnect. That is why the call count equals the action count minus 3.
  EXPECT_EQ(actions[0], "CheckFMConnection=False");
  EXPECT_EQ(actions[1], "StatusCommand=2");
  EXPECT_EQ(actions.back(), "Disconnect()");
  EXPECT_EQ(CountCalls("GetDeviceMetrics"), static_cast<int>(actions.size()) - 3);
  EXPECT_TRUE(Enabled(page, "btnStart"));
  EXPECT_FALSE(Enabled(page, "btnStop"));
  EXPECT_TRUE(Enabled(page, "chkCheckFM"));
  EXPECT_TRUE(Enabled(page, "chbStopOnError"));
}

TEST_F(ConnectionTestPageTest, StopOnErrorCountsFromTheFirstElapsedMillisecond) {
  auto* page = MakePage<TfmConnectionTest>();
  Find<QCheckBox>(page, "chbStopOnError")->setChecked(true);
  // The start and the first two passes read the same millisecond: the first failure
  // comes before any time has passed and does not stop the loop.
  FFrozen = 3;
  // The codes per pass are fail, ok, ok, fail. The second failure stops the loop after four
  // passes, so the fifth scripted code is never used.
  World::instance().script("GetDeviceMetrics", {5, 0, 0, 7, 0});
  ClearJournal();
  Click(page, "btnStart");
  ASSERT_TRUE(WaitFor([&] { return !page->Running(); }));
  EXPECT_EQ(Calls(), (Strings{"GetDeviceMetrics", "GetDeviceMetrics", "GetDeviceMetrics", "GetDeviceMetrics",
                              "Disconnect"}));

  // The end shows nothing new; the next timer tick shows the last figures.
  EXPECT_EQ(Label(page, "lblRepCount"), "0");
  // TimerTimer is called directly instead of waiting for the timer, so the figures are read at a
  // known moment.
  page->TimerTimer();
  EXPECT_EQ(Label(page, "lblRepCount"), "4");
  EXPECT_EQ(Label(page, "lblErrCount"), "2");
  // 2 errors out of 4 passes is 50.00. Four commands over 2 ms give 4 * 1000 / 2 = 2000.
  EXPECT_EQ(Label(page, "lblErrRate"), "50.00");
  EXPECT_EQ(Label(page, "lblSpeed"), "2000");  // 4 commands in 2 ms
  EXPECT_EQ(Label(page, "lblTestTime"), "0");
  EXPECT_EQ(Label(page, "lblCommandTime"), "0");
}

TEST_F(ConnectionTestPageTest, OptionsChooseTheQueryOnEveryPass) {
  auto* page = MakePage<TfmConnectionTest>();
  auto* shortStatus = Find<QCheckBox>(page, "chkUseShortStatus");
  ClearJournal();
  Click(page, "btnStart");
  ASSERT_TRUE(WaitFor([] { return CountCalls("GetDeviceMetrics") >= 5; }));
  // The box is switched while the loop runs, and the following passes use the short status query.
  shortStatus->setChecked(true);
  ASSERT_TRUE(WaitFor([] { return CountCalls("GetShortECRStatus") >= 5; }));
  Click(page, "btnStop");
  ASSERT_TRUE(WaitFor([&] { return !page->Running(); }));
  // Once switched, every later pass asks for the short status.
  const Strings calls = Calls();
  const auto first = std::find(calls.begin(), calls.end(), "GetShortECRStatus");
  EXPECT_EQ(std::count(first, calls.end(), "GetDeviceMetrics"), 0);

  // The FN link check wins over the short status, and both options reach the driver.
  Find<QCheckBox>(page, "chkCheckFM")->setChecked(true);
  ClearJournal();
  Click(page, "btnStart");
  ASSERT_TRUE(WaitFor([] { return CountCalls("FNGetStatus") >= 3; }));
  Click(page, "btnStop");
  ASSERT_TRUE(WaitFor([&] { return !page->Running(); }));
  EXPECT_EQ(Actions()[0], "CheckFMConnection=True");
  EXPECT_EQ(Actions()[1], "StatusCommand=1");
  EXPECT_EQ(CountCalls("GetShortECRStatus"), 0);
}

TEST_F(ConnectionTestPageTest, DestroyingThePageStopsTheWorker) {
  // The page is built without MakePage so the test itself can delete it while the worker is busy.
  auto* page = new TfmConnectionTest;
  page->Initialize();
  Click(page, "btnStart");
  ASSERT_TRUE(WaitFor([] { return CountCalls("GetDeviceMetrics") >= 5; }));
  delete page;
  const size_t after = World::instance().journal().size();
  QCoreApplication::processEvents();
  // The journal does not grow after the delete and the pending events. So the worker and its
  // queued work ended with the page.
  EXPECT_EQ(World::instance().journal().size(), after);
}

TEST_F(ConnectionTestPageTest, PrintTestWhileTheLoopRunsLeavesStartOff) {
  auto* page = MakePage<TfmConnectionTest>();
  Click(page, "btnStart");
  ASSERT_TRUE(WaitFor([] { return CountCalls("GetDeviceMetrics") >= 3; }));
  Click(page, "btnTestConnect");
  EXPECT_FALSE(Enabled(page, "btnStart"));
  EXPECT_TRUE(Enabled(page, "btnStop"));
  // A second start while running changes nothing.
  const auto writes = [] { return std::ranges::count(Actions(), std::string("StatusCommand=2")); };
  page->btnStartClick();
  EXPECT_EQ(writes(), 1);
  EXPECT_TRUE(page->Running());
  Click(page, "btnStop");
  ASSERT_TRUE(WaitFor([&] { return !page->Running(); }));
  EXPECT_TRUE(Enabled(page, "btnStart"));
}

TEST_F(ConnectionTestPageTest, PrintTestPrintsAHundredLinesThenCuts) {
  struct Case {
    std::vector<int> codes;
    int printed;
  };
  // Each scripted code answers one PrintString, and a non-zero code ends printing early. {0, 0, 5}
  // prints three times, {5} prints once, and an empty script prints all hundred lines. The cut
  // follows in every case.
  for (const Case& c : {Case{{}, 100}, Case{{0, 0, 5}, 3}, Case{{5}, 1}}) {
    World::instance().reset();
    // Every clock read adds 10 ms, so the time shown is the single step between the two reads
    // around the print test.
    World::instance().nowMs = [this] { return FNow += 10; };
    auto* page = MakePageOnMain<TfmConnectionTest>();
    World::instance().script("PrintString", c.codes);
    ClearJournal();
    Click(page, "btnTestConnect");
    Strings expected{"StringForPrinting=Строка для печати"};
    expected.insert(expected.end(), c.printed, "PrintString()");
    expected.insert(expected.end(), {"CutType=True", "CutCheck()"});
    EXPECT_EQ(Actions(), expected) << c.printed;
    EXPECT_EQ(Edit(page, "edtTime")->text(), "10");
    EXPECT_TRUE(Enabled(page, "btnStart"));
    EXPECT_FALSE(Enabled(page, "btnStop"));
  }
}

TEST_F(ConnectionTestPageTest, FiguresBeforeAnyCommandNeverDivide) {
  auto* page = MakePage<TfmConnectionTest>();
  // This runs before any start, with zero commands and zero errors counted.
  page->TimerTimer();
  EXPECT_EQ(Label(page, "lblCommandTime"), "0");
  EXPECT_EQ(Label(page, "lblErrRate"), "0.00");
}
