/*
 * Tests the register's service commands on a freshly reset emulated device: setting and confirming
 * the date, setting the time, resets, the serial number, the point position, the service password,
 * the authentication key and ping. Each test drives a TZentor and checks the result codes, then
 * reads the device's ServiceState and EcrStatus directly to see what was kept.
 */
#include <gtest/gtest.h>

#include "Emulator.h"
#include "Zentor.h"
#include "behaviours/ServiceCommands.h"
#include "behaviours/Status.h"
#include "behaviours/Tables.h"

using namespace zentor;

class ServiceCommandsTest : public ::testing::Test {
 protected:
  // The register's clock runs from when it was set: held still, so a slow run reads the
  // milliseconds it set.
  void SetUp() override {
    // Each test starts from a default device.
    World::instance().reset();
    // Pinning nowMs keeps the register clock at the value a test set.
    World::instance().nowMs = [] { return int64_t{1000}; };
  }
  ServiceState& state() { return World::instance().device().state<ServiceState>(); }
  EcrStatus& ecr() { return World::instance().device().state<EcrStatus>(); }
  // The register's clock as the long status reads it.
  std::string clock() {
    EXPECT_EQ(d.GetECRStatus(), kOk);
    // Joins the date part of Date() (the first 10 characters, "2026-12-13") with the time part of
    // Time() (" 10:30:15.000"), so one string shows both.
    return valueText(PropType::DateTime, d.Date()).substr(0, 10) + valueText(PropType::DateTime, d.Time()).substr(10);
  }
  TZentor d;
};

// SetDate only stages a date, and the clock changes only when ConfirmDate sends the same day. A
// different day is refused and the clock is left as it was.
TEST_F(ServiceCommandsTest, DateNeedsTheSameDateConfirmed) {
  ecr().dateTime = encodeDateTime(2026, 12, 13, 10, 30, 15);
  EXPECT_EQ(d.ConfirmDate(), kBadParam);  // nothing set
  d.setDate(encodeDateTime(2026, 12, 14, 10, 30));
  ASSERT_EQ(d.SetDate(), kOk);
  d.setDate(encodeDateTime(2026, 12, 15));
  EXPECT_EQ(d.ConfirmDate(), kBadParam);
  EXPECT_EQ(clock(), "2026-12-13 10:30:15.000");
  d.setDate(encodeDateTime(2026, 12, 14));
  ASSERT_EQ(d.ConfirmDate(), kOk);
  EXPECT_EQ(clock(), "2026-12-14 10:30:15.000");  // the day changes, the time of day stays
  EXPECT_EQ(d.ConfirmDate(), kBadParam);  // confirmed once only

  // 1899-12-30 is day zero of TDateTime, so only the time of day is sent. SetTime needs no
  // confirmation and keeps the date.
  d.setTime(encodeDateTime(1899, 12, 30, 23, 59, 58));
  ASSERT_EQ(d.SetTime(), kOk);
  EXPECT_EQ(clock(), "2026-12-14 23:59:58.000");
}

TEST_F(ServiceCommandsTest, ResetsAndEEPROM) {
  // Table 1, row 1, field 5 starts at 1. ResetSettings must put that default back.
  deviceTables(World::instance().device()).find(1)->at(1, 5) = int64_t{9};
  ASSERT_EQ(d.ResetSettings(), kOk);
  EXPECT_EQ(deviceTables(World::instance().device()).find(1)->intAt(1, 5), 1);
  ASSERT_EQ(d.ResetSummary(), kOk);
  EXPECT_EQ(state().settingsResets, 1);
  EXPECT_EQ(state().summaryResets, 1);
  EXPECT_EQ(d.InitEEPROM(), kNotSupported);
}

TEST_F(ServiceCommandsTest, SerialNumberPointAndServicePassword) {
  // Refused serial numbers: empty, containing a letter, and seventeen digits long.
  for (const char* bad : {"", "12a", "12345678901234567"}) {
    d.setSerialNumber(bad);
    EXPECT_EQ(d.SetSerialNumber(), kInvalidValue) << bad;
  }
  d.setSerialNumber("42");
  ASSERT_EQ(d.SetSerialNumber(), kOk);
  ASSERT_EQ(d.ReadSerialNumber(), kOk);
  EXPECT_EQ(d.SerialNumber(), "42");

  for (bool two : {false, true}) {
    // Setting the opposite value on the driver after the command shows that PointPosition is read
    // back from the register's short status, not the driver's property.
    d.setPointPosition(two);
    ASSERT_EQ(d.SetPointPosition(), kOk);
    d.setPointPosition(!two);
    ASSERT_EQ(d.GetShortECRStatus(), kOk);
    EXPECT_EQ(d.PointPosition(), two);
  }

  d.setSCPassword(1);
  d.setNewSCPassword(30);
  EXPECT_EQ(d.SetSCPassword(), kBadParam);  // wrong old password
  d.setSCPassword(0);
  d.setNewSCPassword(100000000);
  EXPECT_EQ(d.SetSCPassword(), kBadParam);  // nine digits
  d.setNewSCPassword(99999999);
  ASSERT_EQ(d.SetSCPassword(), kOk);
  EXPECT_EQ(state().scPassword, 99999999);
}

// WriteAuthKey succeeds only while no key is stored, and RewriteAuthKey only once one is. The key
// is read as hex with or without spaces, so both forms give 16 bytes.
TEST_F(ServiceCommandsTest, AuthKeyIsWrittenOnceThenRewritten) {
  const std::string key = "00 11 22 33 44 55 66 77 88 99 AA BB CC DD EE FF";
  EXPECT_EQ(d.RewriteAuthKey(), kInvalidValue);  // empty key
  for (const char* bad : {"", "00 11", "zz"}) {
    d.setAuthKey(bad);
    EXPECT_EQ(d.WriteAuthKey(), kInvalidValue) << bad;
  }
  d.setAuthKey(key);
  EXPECT_EQ(d.RewriteAuthKey(), kBadParam);  // nothing to rewrite
  ASSERT_EQ(d.WriteAuthKey(), kOk);
  EXPECT_EQ(state().authKey.size(), 16u);
  EXPECT_EQ(d.WriteAuthKey(), kBadParam);
  d.setAuthKey("ffeeddccbbaa99887766554433221100");
  ASSERT_EQ(d.RewriteAuthKey(), kOk);
  EXPECT_EQ(static_cast<unsigned char>(state().authKey[0]), 0xFF);
  ASSERT_EQ(d.ResetAuthKey(), kOk);
  EXPECT_TRUE(state().authKey.empty());
}

TEST_F(ServiceCommandsTest, PingAnswersForLoopbackAndRegisters) {
  // Ping still answers with the link down. Loopback names give result 0 and time 1, and any other
  // host gives -1 and 0.
  World::instance().device().linkDown = true;  // the driver pings, not the register
  struct Case {
    const char* url;
    int result;
    int time;
  } cases[] = {{"localhost", 0, 1}, {"http://127.0.0.1:7778/x", 0, 1}, {"example.org", -1, 0}};
  for (const auto& c : cases) {
    d.setURL(c.url);
    ASSERT_EQ(d.Ping(), kOk) << c.url;
    EXPECT_EQ(d.PingResult(), c.result) << c.url;
    EXPECT_EQ(d.PingTime(), c.time) << c.url;
  }
  d.setURL("");
  EXPECT_EQ(d.Ping(), kInvalidValue);
}
