/*
 * Checks the driver's list of logical devices: adding, reading back, enumerating by index,
 * activating and deleting entries, and the error text for a bad index or number. The list is held
 * by the World, not by each TZentor, so an entry outlives the object that added it. World::reset
 * brings the list back to one default entry, which is why each fresh test counts that default as
 * one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Emulator.h"
#include "SerialDevice.h"
#include "Zentor.h"

using namespace zentor;

class LogicalDevicesTest : public ::testing::Test {
 protected:
  void SetUp() override { World::instance().reset(); }
  // Fills the parameter properties of a logical device.
  static void params(TZentor& d, const std::string& name, int com, int baud, int timeout) {
    d.setLDName(name);
    d.setLDComNumber(com);
    d.setLDBaudrate(baud);
    d.setLDTimeout(timeout);
    d.setLDComputerName("host");
  }
};

TEST_F(LogicalDevicesTest, AddNumbersAfterTheHighestAndCountsWithoutALink) {
  // With the link down, the calls below succeed without any answer from the register.
  World::instance().device().linkDown = true;
  TZentor d;
  params(d, "Kassa", 3, 2, 50);
  ASSERT_EQ(d.AddLD(), 0);
  // The default entry already holds number 1, so the new one gets 2 and the count is 2.
  EXPECT_EQ(d.LDNumber(), 2);
  EXPECT_EQ(d.LDCount(), 2);
  ASSERT_EQ(d.GetCountLD(), 0);
  EXPECT_EQ(d.LDCount(), 2);

  d.setLDNumber(2);
  // Blanking every property first proves that GetParamLD filled them from the list.
  params(d, "", 0, 0, 0);
  ASSERT_EQ(d.GetParamLD(), 0);
  EXPECT_EQ(d.LDName(), "Kassa");
  EXPECT_EQ(d.LDComNumber(), 3);
  EXPECT_EQ(d.LDBaudrate(), 2);
  EXPECT_EQ(d.LDTimeout(), 50);
  EXPECT_EQ(d.LDComputerName(), "host");
}

TEST_F(LogicalDevicesTest, EnumByIndexAndRangeErrors) {
  TZentor d;
  params(d, "Second", 2, 6, 100);
  d.AddLD();
  // Indexes count from zero, with the default entry at 0, so index 1 is the device just added.
  d.setLDIndex(1);
  ASSERT_EQ(d.EnumLD(), 0);
  EXPECT_EQ(d.LDNumber(), 2);
  EXPECT_EQ(d.LDName(), "Second");
  // With two entries, -1 and 2 are the first values outside the range on either side.
  for (int index : {-1, 2}) {
    d.setLDIndex(index);
    EXPECT_NE(d.EnumLD(), 0) << index;
    EXPECT_EQ(d.ResultCodeDescription(), "Индекс логического устройства вне диапазона");
  }
}

TEST_F(LogicalDevicesTest, UnknownNumberFailsEveryNumberedMethod) {
  TZentor d;
  d.setLDNumber(9);
  // call runs a method by its name, so each numbered method is tried with the same unknown number
  // 9.
  for (auto m : {"DeleteLD", "SetParamLD", "GetParamLD", "SetActiveLD"}) {
    EXPECT_NE(d.call(m), 0) << m;
    EXPECT_EQ(d.ResultCodeDescription(), "Логическое устройство не найдено") << m;
  }
  // None of the failed calls changed the list, so only the default entry remains.
  d.GetCountLD();
  EXPECT_EQ(d.LDCount(), 1);
}

TEST_F(LogicalDevicesTest, ActiveDeviceSwitchesTheLinkAndDeletingItLeavesNone) {
  // A register on port 4 at baud index 3 makes Connect succeed after the active device switches
  // the link to it.
  World::instance().addDevice(SerialDevice(4, 3));
  TZentor d;
  params(d, "Fourth", 4, 3, 70);
  d.AddLD();
  ASSERT_EQ(d.SetActiveLD(), 0);
  EXPECT_EQ(d.ComNumber(), 4);
  EXPECT_EQ(d.BaudRate(), 3);
  EXPECT_EQ(d.Timeout(), 70);
  EXPECT_EQ(d.Connect(), 0);

  // LDNumber is cleared so that the 2 read back can only come from GetActiveLD; that 2 is then the
  // number DeleteLD removes.
  d.setLDNumber(0);
  ASSERT_EQ(d.GetActiveLD(), 0);
  EXPECT_EQ(d.LDNumber(), 2);
  ASSERT_EQ(d.DeleteLD(), 0);
  EXPECT_EQ(d.LDCount(), 1);
  // Deleting the active entry leaves no active device.
  EXPECT_NE(d.GetActiveLD(), 0);
}

TEST_F(LogicalDevicesTest, ListIsDriverWideAndResetRestoresTheDefault) {
  {
    // Object a goes out of scope here, yet b still counts its entry.
    TZentor a;
    params(a, "Shared", 1, 6, 100);
    a.AddLD();
  }
  TZentor b;
  b.GetCountLD();
  EXPECT_EQ(b.LDCount(), 2);
  World::instance().reset();
  b.GetCountLD();
  EXPECT_EQ(b.LDCount(), 1);
}
