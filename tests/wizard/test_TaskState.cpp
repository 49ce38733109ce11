// The state a worker task shares with its page: progress arithmetic on an injected
// clock, and the outcomes of success, failure and cancellation.
#include <gtest/gtest.h>

#include "Clock.h"
#include "SysUtils.h"
#include "TaskState.h"

namespace {

class TaskStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qx::setClock([this] { return Now; }, [this](int ms) { Now += ms; });
  }
  void TearDown() override { qx::setClock({}, {}); }
  int64_t Now = 1000;
  TTaskState State;
};

TEST_F(TaskStateTest, PercentsAndTimes) {
  EXPECT_EQ(State.Percents(), 0);  // nothing planned
  EXPECT_EQ(State.TimeRemain(), 0);
  State.Start(3);
  EXPECT_TRUE(State.IsRunning());
  EXPECT_EQ(State.TimeRemain(), 0);  // no step done yet
  Now += 600;
  State.StepProgress(1);
  EXPECT_EQ(State.Percents(), 33);
  EXPECT_EQ(State.TimeElapsed(), 600u);
  // 600 ms for a third: 1800 in all, 1200 to go (up to the rounding of 33.3 %).
  EXPECT_NEAR(State.TimeRemain(), 1200, 1);
  State.StepProgress(2);
  EXPECT_EQ(State.Percents(), 100);
  EXPECT_EQ(State.TimeRemain(), 0);
  State.Stop("done", true);
  EXPECT_EQ(State.TimeRemain(), 0);  // not running
}

TEST_F(TaskStateTest, DataSpeedInWholeSeconds) {
  State.Start(0);
  State.UpdateDataSize(500);
  EXPECT_EQ(State.DataSpeed(), 0);  // under a second: no speed yet
  Now += 2500;
  State.UpdateDataSize(500);
  EXPECT_EQ(State.DataSize(), 1000);
  EXPECT_EQ(State.DataSpeed(), 500);
}

TEST_F(TaskStateTest, ClockWrapKeepsElapsedTime) {
  Now = 0xFFFFFF00;
  State.Start(1);
  Now += 0x200;
  EXPECT_EQ(State.TimeElapsed(), 0x200u);
}

TEST_F(TaskStateTest, Outcomes) {
  State.SetSuccessText("ok");
  State.Start(1);
  State.Success();
  EXPECT_TRUE(State.Succeeded());
  EXPECT_TRUE(State.Completed());
  EXPECT_FALSE(State.IsRunning());
  EXPECT_EQ(State.Text(), "ok");
  EXPECT_EQ(State.FailedInfo(), "");

  State.Start(1);
  EXPECT_FALSE(State.Completed());
  EXPECT_EQ(State.Text(), "ok");  // the text stays until the task writes one
  State.Fail("broken");
  EXPECT_EQ(State.Text(), "Ошибка");
  EXPECT_EQ(State.FailedInfo(), "broken");
  EXPECT_FALSE(State.Succeeded());

  State.Start(1);
  EXPECT_EQ(State.FailedInfo(), "");
  EXPECT_NO_THROW(State.CheckStopFlag());
  State.UserCancel();
  EXPECT_TRUE(State.UserCancelled());
  EXPECT_EQ(State.Text(), "Операция отменена");
  EXPECT_EQ(State.FailedInfo(), "Операция отменена пользователем");
  try {
    State.CheckStopFlag();
    FAIL() << "no abort";
  } catch (const EAbort& e) {
    EXPECT_STREQ(e.what(), "Операция отменена");
  }
  State.Reset();
  EXPECT_NO_THROW(State.CheckStopFlag());
}

TEST_F(TaskStateTest, Counters) {
  State.Start(5);
  State.IncErrorCount(2);
  State.IncErrorCount(1);
  EXPECT_EQ(State.ErrorCount(), 3);
  State.UpdateErrorCount(0);
  State.UpdateItemNumber(4);
  EXPECT_EQ(State.ItemNumber(), 4);
  State.Start(5);
  EXPECT_EQ(State.ItemNumber(), 0);
}

}  // namespace
