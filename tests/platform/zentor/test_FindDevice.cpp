/*
 * Checks that TZentor's FindDevice, scanning the emulated World's serial devices, picks port 7
 * with its baud code 9 rather than port 3 (given the extra flag) or port 200, and then connects;
 * with only ports 0 and 257 present it fails.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Emulator.h"
#include "SerialDevice.h"
#include "Zentor.h"

using namespace zentor;

class FindDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override { World::instance().reset(); }
};

TEST_F(FindDeviceTest, FindsTheLowestAnsweringPort) {
  auto& w = World::instance();
  w.removeDevices();
  w.addDevice(SerialDevice(200, 1));
  w.addDevice(SerialDevice(7, 9));
  w.addDevice(SerialDevice(3, 0, true));
  TZentor d;
  ASSERT_EQ(d.FindDevice(), 0);
  EXPECT_EQ(d.ComNumber(), 7);
  EXPECT_EQ(d.BaudRate(), 9);
  EXPECT_EQ(d.Connect(), 0);
}

TEST_F(FindDeviceTest, NoneFoundLeavesTheSettings) {
  auto& w = World::instance();
  w.removeDevices();
  w.addDevice(SerialDevice(0, 6));  // network only
  w.addDevice(SerialDevice(257, 6));
  TZentor d;
  EXPECT_NE(d.FindDevice(), 0);
  // The failed search leaves a fresh driver's own settings, port 1 and baud code 6, untouched.
  EXPECT_EQ(d.ComNumber(), 1);
  EXPECT_EQ(d.BaudRate(), 6);
}
