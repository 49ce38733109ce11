/*
 * Tests how a TZentor's Connected property, Connect and its record of each exchange follow the
 * emulated World's devices and link. Each fixture test starts from a reset World, so devices,
 * scripts and link states left by one test do not reach the next. The last test checks the hex
 * text helpers.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Emulator.h"
#include "Zentor.h"

using namespace zentor;

class ConnectionTest : public ::testing::Test {
 protected:
  void SetUp() override { World::instance().reset(); }
};

TEST_F(ConnectionTest, ConnectedFollowsTheLink) {
  TZentor d;
  EXPECT_FALSE(d.Connected());
  ASSERT_EQ(d.Connect(), kOk);
  EXPECT_TRUE(d.Connected());
  d.Disconnect();
  EXPECT_FALSE(d.Connected());
  d.setConnected(true);
  EXPECT_TRUE(d.Connected());
  // Connected reads the device's link as it is now, so a dropped link shows false with no driver
  // call.
  World::instance().device().linkDown = true;
  EXPECT_FALSE(d.Connected());
}

TEST_F(ConnectionTest, WritingConnectedTrueWithoutADeviceLeavesItFalse) {
  TZentor d;
  d.setComNumber(9);
  // No device has port 9 in a reset world, so the write cannot connect.
  d.setConnected(true);
  EXPECT_FALSE(d.Connected());
  EXPECT_EQ(d.ResultCode(), kOk);  // a write never changes the result code
}

TEST_F(ConnectionTest, ConnectUsesTheCurrentSettingsWhileConnected) {
  TZentor d;
  ASSERT_EQ(d.Connect(), kOk);
  d.setComNumber(2);
  // Connect while connected takes port 2 anew; with no device there it fails and the link is
  // closed.
  EXPECT_EQ(d.Connect(), kNoLink);
  EXPECT_FALSE(d.Connected());
  Device second;
  second.comNumber = 2;
  World::instance().addDevice(std::move(second));
  EXPECT_EQ(d.Connect(), kOk);
}

TEST_F(ConnectionTest, TcpByComputerNameWhenNotUsingTheAddress) {
  TZentor d;
  d.setConnectionType(6);
  d.setIPAddress("10.0.0.9");
  d.setComputerName("127.0.0.1");
  d.setTCPPort(7778);
  EXPECT_EQ(d.Connect(), kNoLink);
  d.setUseIPAddress(false);
  EXPECT_EQ(d.Connect(), kOk);
}

TEST_F(ConnectionTest, ExchangeBytesAndOperatorAfterADeviceCall) {
  TZentor d;
  d.setPassword(29);
  ASSERT_EQ(d.Beep(), kOk);
  // STX, length 5, a command byte, the password 29 little-endian, check byte.
  EXPECT_THAT(d.ECRInput(), ::testing::MatchesRegex("02 05 [0-9A-F]{2} 1D 00 00 00 [0-9A-F]{2}"));
  // STX, length 3, the command, error 0, operator 29, check byte.
  EXPECT_THAT(d.ECROutput(), ::testing::MatchesRegex("02 03 [0-9A-F]{2} 00 1D [0-9A-F]{2}"));
  // Characters 6 and 7 of the text are the third byte, the command, which both frames share.
  EXPECT_EQ(d.ECRInput().substr(6, 2), d.ECROutput().substr(6, 2));
  EXPECT_EQ(d.OperatorNumber(), 29);

  World::instance().script("Beep", {80});
  d.setPassword(30);
  EXPECT_EQ(d.Beep(), kBusy);
  // Bytes four and five of the answer: error 0x50 (80) and operator 0x1E (30), kept even though
  // the call failed.
  EXPECT_EQ(d.ECROutput().substr(9, 5), "50 1E");
  EXPECT_EQ(d.OperatorNumber(), 30);
}

TEST_F(ConnectionTest, NoExchangeWithoutTheLinkOrForLocalMethods) {
  TZentor d;
  ASSERT_EQ(d.Beep(), kOk);
  ASSERT_FALSE(d.ECRInput().empty());
  World::instance().device().linkDown = true;
  EXPECT_EQ(d.Beep(), kNoLink);
  EXPECT_EQ(d.ECRInput(), "");
  EXPECT_EQ(d.ECROutput(), "");
  World::instance().device().linkDown = false;
  ASSERT_EQ(d.Beep(), kOk);
  // A local method leaves no exchange: the previous Beep's bytes are cleared.
  d.SaveParams();
  EXPECT_EQ(d.ECRInput(), "");
}

TEST(HexText, RoundTripAndRejects) {
  std::string b;
  // Pairs may run together and be split by any number of spaces; case does not matter.
  ASSERT_TRUE(parseHexText("13 6c 3A9E  05", b));
  EXPECT_EQ(hexText(b), "13 6C 3A 9E 05");
  for (const char* bad : {"", "   ", "1", "1 23", "GG", "0x10"}) {
    b = "kept";
    EXPECT_FALSE(parseHexText(bad, b)) << bad;
    EXPECT_EQ(b, "kept");
  }
}
