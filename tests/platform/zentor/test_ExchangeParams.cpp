#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Emulator.h"
#include "Zentor.h"

using namespace zentor;

class ExchangeParamsTest : public ::testing::Test {
 protected:
  void SetUp() override { World::instance().reset(); }
};

TEST_F(ExchangeParamsTest, KeptPerPortNumber) {
  TZentor d;
  d.setPortNumber(128);
  d.setBaudRate(6);
  d.setTimeout(40);
  d.setTCPPort(4146);
  ASSERT_EQ(d.SetExchangeParam(), 0);

  d.setPortNumber(2);
  ASSERT_EQ(d.GetExchangeParam(), 0);
  EXPECT_EQ(d.Timeout(), 100);
  d.setPortNumber(128);
  ASSERT_EQ(d.GetExchangeParam(), 0);
  EXPECT_EQ(d.Timeout(), 40);
  EXPECT_EQ(d.TCPPort(), 4146);
}

TEST_F(ExchangeParamsTest, SerialRateMovesTheRegister) {
  TZentor d;
  ASSERT_EQ(d.Connect(), 0);
  d.setPortNumber(0);
  d.setBaudRate(2);
  d.setTimeout(100);
  d.setTCPPort(7778);
  ASSERT_EQ(d.SetExchangeParam(), 0);
  EXPECT_EQ(d.GetShortECRStatus(), 0);  // the open link stays
  TZentor other;
  EXPECT_EQ(other.Connect(), kNoLink);
  other.setBaudRate(2);
  EXPECT_EQ(other.Connect(), 0);
}

TEST_F(ExchangeParamsTest, NeedTheLink) {
  World::instance().device().linkDown = true;
  TZentor d;
  for (auto m : {"GetExchangeParam", "SetExchangeParam", "WaitForPrinting", "WaitForCheckClose"})
    EXPECT_EQ(d.call(m), kNoLink) << m;
  World::instance().device().linkDown = false;
  for (auto m : {"WaitForPrinting", "WaitForCheckClose", "FNGetStatus", "GetShortECRStatus", "GetDeviceMetrics"})
    EXPECT_EQ(d.call(m), 0) << m;
}

TEST_F(ExchangeParamsTest, WaitConnectionPollsUntilTheTimeout) {
  auto& w = World::instance();
  int64_t now = 0;
  std::vector<int> sleeps;
  w.nowMs = [&] { return now; };
  w.sleepMs = [&](int ms) {
    sleeps.push_back(ms);
    now += ms;
  };
  w.device().linkDown = true;
  TZentor d;
  d.setConnectionTimeout(250);
  EXPECT_EQ(d.WaitConnection(), kNoLink);
  EXPECT_EQ(sleeps, (std::vector<int>{100, 100, 50}));

  // The register comes up during the wait.
  sleeps.clear();
  w.sleepMs = [&](int ms) {
    sleeps.push_back(ms);
    now += ms;
    w.device().linkDown = false;
  };
  EXPECT_EQ(d.WaitConnection(), 0);
  EXPECT_EQ(sleeps.size(), 1u);
}
