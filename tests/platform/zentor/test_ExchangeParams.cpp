#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <chrono>

#include "Emulator.h"
#include "EmulatorTestTools.h"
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

// Where the link is there at once, or can never come, the wait answers at once: the
// register's own port, a port the computer does not have, an address no register has.
TEST_F(ExchangeParamsTest, WaitConnectionAnswersAtOnceWhereThereIsNothingToWaitFor) {
  struct TCase {
    int connectionType, comNumber;
    const char* ip;
    int code;
  };
  const TCase cases[] = {{0, 1, "", kOk}, {0, 7, "", kNoLink}, {6, 1, "127.0.0.1", kOk}, {6, 1, "127.0.0.9", kNoLink}};
  auto& w = World::instance();
  int64_t now = 0;
  int slept = 0;
  w.nowMs = [&] { return now; };
  w.sleepMs = [&](int ms) {
    slept += ms;
    now += ms;
  };
  for (const TCase& c : cases) {
    TZentor d;
    d.setConnectionType(c.connectionType);
    d.setComNumber(c.comNumber);
    d.setIPAddress(c.ip);
    d.setConnectionTimeout(20000);
    EXPECT_EQ(d.WaitConnection(), c.code) << c.comNumber << " " << c.ip;
  }
  EXPECT_EQ(slept, 0);
}

// A register that does not answer yet is waited for without the world's lock: another
// driver object's call goes through meanwhile, and the program's end ends the wait.
TEST_F(ExchangeParamsTest, WaitConnectionLetsOthersOnAndEndsWithTheProgram) {
  auto& w = World::instance();
  w.device().linkDown = true;
  Device second;
  second.comNumber = 2;
  w.addDevice(second);
  StandingClock clock;
  clock.install(w);
  LinkWaiter waiter(clock, 1);
  const auto asked = std::chrono::steady_clock::now();
  TZentor other;
  other.setComNumber(2);
  EXPECT_EQ(other.GetShortECRStatus(), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(1));
  EXPECT_EQ(waiter.answer, 1);  // still waiting

  const auto ended = std::chrono::steady_clock::now();
  EXPECT_EQ(waiter.end(), kNoLink);
  EXPECT_LT(std::chrono::steady_clock::now() - ended, std::chrono::seconds(1));
  // Later waits end at once, until the world starts anew.
  TZentor d;
  d.setConnectionTimeout(300000);
  EXPECT_EQ(d.WaitConnection(), kNoLink);
}
