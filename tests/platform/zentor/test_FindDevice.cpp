#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Emulator.h"
#include "Zentor.h"

using namespace zentor;

// A register on a serial port.
static Device serial(int com, int baud, bool linkDown = false) {
  Device d;
  d.comNumber = com;
  d.baudRate = baud;
  d.linkDown = linkDown;
  return d;
}

class FindDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override { World::instance().reset(); }
};

TEST_F(FindDeviceTest, FindsTheLowestAnsweringPort) {
  auto& w = World::instance();
  w.removeDevices();
  w.addDevice(serial(200, 1));
  w.addDevice(serial(7, 9));
  w.addDevice(serial(3, 0, true));
  TZentor d;
  ASSERT_EQ(d.FindDevice(), 0);
  EXPECT_EQ(d.ComNumber(), 7);
  EXPECT_EQ(d.BaudRate(), 9);
  EXPECT_EQ(d.Connect(), 0);
}

TEST_F(FindDeviceTest, NoneFoundLeavesTheSettings) {
  auto& w = World::instance();
  w.removeDevices();
  w.addDevice(serial(0, 6));  // network only
  w.addDevice(serial(257, 6));
  TZentor d;
  EXPECT_NE(d.FindDevice(), 0);
  EXPECT_EQ(d.ComNumber(), 1);
  EXPECT_EQ(d.BaudRate(), 6);
}
