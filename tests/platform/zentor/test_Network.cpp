// The emulated computer around the registers (ports, their locks, announcements) and a
// register's network tables with its DHCP client.
#include <gtest/gtest.h>

#include "Emulator.h"
#include "SerialDevice.h"
#include "Zentor.h"
#include "behaviours/Network.h"
#include "behaviours/Status.h"
#include "behaviours/Tables.h"
#include "behaviours/TextPrinting.h"

using namespace zentor;

namespace {

class NetworkTest : public ::testing::Test {
 protected:
  void SetUp() override { World::instance().reset(); }
  // Reset runs after each test as well as before, since these tests put hooks into the World that
  // capture locals of the test body.
  void TearDown() override { World::instance().reset(); }
  // Reads field of row 1 and returns it as an integer. The row stays set to 1 on the object, which
  // WriteTable later relies on.
  static int ReadField(TZentor& d, int table, int field) {
    d.setTableNumber(table);
    d.setRowNumber(1);
    d.setFieldNumber(field);
    EXPECT_EQ(d.ReadTable(), kOk);
    return d.ValueOfFieldInteger();
  }
};

TEST_F(NetworkTest, EachPortHasItsOwnLock) {
  TZentor a, b, c, tcp;
  a.setComNumber(1);
  b.setComNumber(2);
  c.setComNumber(1);
  // Connection type 6 is TCP, which takes no COM port lock and so does not compete with COM1.
  tcp.setConnectionType(6);
  EXPECT_EQ(a.LockPort(), kOk);
  EXPECT_EQ(b.LockPort(), kOk);
  // c asks for COM1, which a already holds; once a unlocks it, c gets the port.
  EXPECT_EQ(c.LockPort(), kPortHeld);
  EXPECT_EQ(tcp.LockPort(), kOk);
  EXPECT_EQ(a.UnlockPort(), kOk);
  EXPECT_EQ(c.LockPort(), kOk);
  // A port another program holds is refused to every object.
  World::instance().state<EmulatedComputer>().heldPorts = {3};
  // A fresh object on port 3 is refused because heldPorts marks the port as taken outside the
  // driver.
  TZentor d;
  d.setComNumber(3);
  EXPECT_EQ(d.LockPort(), kPortHeld);
}

TEST_F(NetworkTest, PortsAndAnnouncementsFollowTheRegisters) {
  World::instance().addDevice(SerialDevice(5, 2));
  // This device repeats COM1 at another rate, and the port list still holds three entries.
  World::instance().addDevice(SerialDevice(1, 4));  // same port, other rate
  Device down = SerialDevice(7, 6, true);
  down.ipAddress = "10.0.0.7";
  World::instance().addDevice(down);
  const auto ports = serialPorts(World::instance());
  ASSERT_EQ(ports.size(), 3u);
  EXPECT_EQ(ports[0].friendlyName, "USB-SERIAL Ordvel (COM1)");
  EXPECT_EQ(ports[1].comNumber, 5);
  EXPECT_EQ(ports[2].hardwareId, "USB\\VID_1A86&PID_7523&REV_0264");
  // Every register answering over TCP announces itself; the one whose link is down not.
  EXPECT_EQ(announcements(World::instance()),
            (std::vector<std::string>{"SN:0012345678901234;IP:127.0.0.1;port:7778",
                                      "SN:0012345678901234;IP:127.0.0.1;port:7778",
                                      "SN:0012345678901234;IP:127.0.0.1;port:7778"}));
  // Setting ports directly replaces what serialPorts reports.
  World::instance().state<EmulatedComputer>().ports = std::vector<SerialPortInfo>{{9, "X (COM9)", "ACPI"}};
  EXPECT_EQ(serialPorts(World::instance()).size(), 1u);
}

TEST_F(NetworkTest, TablesCarryTheRegistersAddressAndDhcpTakesItsTime) {
  int64_t now = 5000;
  // The clock returns the local now, so the test moves time by hand.
  World::instance().nowMs = [&] { return now; };
  World::instance().device().state<NetworkState>().dhcpDelayMs = 1500;
  TZentor d;
  // Field 1 reads 1 for a static address. Field 3 reads 127 while an address is held and 0 while
  // none is.
  EXPECT_EQ(ReadField(d, 16, 1), 1);  // static
  EXPECT_EQ(ReadField(d, 16, 2), 0);
  EXPECT_EQ(ReadField(d, 16, 3), 127);
  EXPECT_EQ(ReadField(d, 16, 6), 1);
  EXPECT_EQ(ReadField(d, 21, 4), 7778);
  d.setTableNumber(16);
  d.setFieldNumber(1);
  d.setValueOfFieldInteger(0);
  // Writing 0 to field 1 (row 1 is still set from ReadField) switches to DHCP at now = 5000.
  ASSERT_EQ(d.WriteTable(), kOk);
  EXPECT_EQ(ReadField(d, 16, 2), kDhcpRequesting);
  EXPECT_EQ(ReadField(d, 16, 3), 0);  // no address yet
  now += 1499;
  EXPECT_EQ(ReadField(d, 16, 2), kDhcpRequesting);
  // At 6500 ms the 1500 ms delay has passed exactly, so the address counts as obtained when the
  // delay is reached.
  now += 1;
  EXPECT_EQ(ReadField(d, 16, 2), kDhcpObtained);
  EXPECT_EQ(ReadField(d, 16, 3), 127);
  // The description is known once a command opened the link.
  TZentor fresh;
  // A new object knows no description until a command has opened the link.
  EXPECT_EQ(fresh.UDescription(), "");
  ASSERT_EQ(fresh.GetECRStatus(), kOk);
  EXPECT_EQ(fresh.UDescription(), DeviceMetrics{}.description);
}

TEST_F(NetworkTest, SerialAttemptsTakeTheirTimeOutsideTheLock) {
  // Each serial attempt costs 25 ms, and the sleep hook records it instead of waiting.
  World::instance().state<EmulatedComputer>().serialAttemptMs = 25;
  std::vector<int> slept;
  World::instance().sleepMs = [&](int ms) { slept.push_back(ms); };
  TZentor serial, tcp;
  tcp.setConnectionType(6);
  serial.GetDeviceMetrics();
  tcp.GetDeviceMetrics();
  serial.GetECRStatus();
  // Of the two serial commands, only one sleep is recorded, and the TCP object records none.
  EXPECT_EQ(slept, std::vector<int>{25});
}

}  // namespace
