// Serial port records: COM numbers from friendly names, USB ids from hardware ids, the
// Linux numbering rule, and the port list the search starts from.
#include <gtest/gtest.h>

#include "ComportUtils.h"
#include "untUtils2.h"

namespace {

// Each name gives its number only through a "(COM" marker with digits and a closing parenthesis
// right after it; text after the parenthesis is allowed, but a blank, sign or letter inside, a
// missing parenthesis, or an eleven-digit number gives -1. "(COM0)" yields 0, so 0 is a valid
// result and only -1 means none.
TEST(ComportUtils, GetComNumber) {
  const struct {
    const char* name;
    int number;
  } cases[] = {
      {"USB-SERIAL Ordvel (COM7)", 7},
      {"Communications Port (COM1)  ", 1},
      {"Ordvel (COM12) extra", 12},
      {"(COM0)", 0},
      {"ECP Printer Port (LPT1)", -1},
      {"Port (LPT1) (COM3)", -1},  // a parallel port marker wins
      {"USB Serial Port", -1},
      {"USB Serial Port (COM", -1},
      {"USB Serial Port (COM5", -1},
      {"Port (COM)", -1},
      {"Port (COMx1)", -1},
      {"Port (COM 4)", -1},
      {"Port (COM-4)", -1},
      {"Port (COM99999999999)", -1},
  };
  // The streamed name marks which case failed, since all cases share one assertion.
  for (const auto& c : cases) EXPECT_EQ(GetComNumber(c.name), c.number) << c.name;
}

// Both ids are read as hexadecimal in any letter case. A PID without a VID gives 0 for both, a VID
// alone keeps the vid with pid 0, and non-hex or short digits give 0 for both.
TEST(ComportUtils, ParseVidPid) {
  const struct {
    const char* hw;
    uint16_t vid, pid;
  } cases[] = {
      {"USB\\VID_1A86&PID_7523&REV_0264", 0x1A86, 0x7523},
      {"usb\\vid_1a86&pid_7523", 0x1A86, 0x7523},
      {"USB\\Vid_0E8d&Pid_2012", 0x0E8D, 0x2012},
      {"ACPI\\PNP0501", 0, 0},
      {"PID_7523 without a vendor", 0, 0},
      {"USB\\VID_1A86", 0x1A86, 0},
      {"USB\\VID_XYZ1&PID_12G4", 0, 0},
      {"USB\\VID_1A", 0, 0},  // cut short
      {"", 0, 0},
  };
  for (const auto& c : cases) {
    const TVidPid r = ParseVidPid(c.hw);
    EXPECT_EQ(r.vid, c.vid) << c.hw;
    EXPECT_EQ(r.pid, c.pid) << c.hw;
  }
}

// Each family gets a range of one hundred: ttyS n is n+1, ttyUSB n is 101+n (ttyUSB12 is 113),
// ttyACM n is 201+n (ttyACM99 is 300). ttyUSB100 would be 201, the number of ttyACM0, so it is
// refused. A "/dev/" prefix is allowed; other families, no digits or trailing letters give -1.
TEST(ComportUtils, LinuxComNumbersNameOneDeviceEach) {
  const struct {
    const char* device;
    int number;
  } cases[] = {
      {"ttyS0", 1},         {"/dev/ttyS3", 4},  {"ttyUSB0", 101}, {"ttyUSB12", 113}, {"ttyACM0", 201},
      {"/dev/ttyACM99", 300}, {"ttyAMA0", -1},  {"ttyUSB", -1},   {"ttyUSB100", -1}, {"ttyS1a", -1},
      {"rfcomm0", -1},      {"", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(LinuxComNumber(c.device), c.number) << c.device;
}

// The Linux record is shaped like a Windows one, so GetComNumber reads back 102 from the friendly
// name it builds. With no description the device name stands in, and with no ids the hardware id
// is the bare device name.
TEST(ComportUtils, LinuxPortsReadAsTheSystemListWould) {
  TSerialPortDevice usb = LinuxPortDevice("ttyUSB1", "USB2.0-Serial", uint16_t(0x1A86), uint16_t(0x7523));
  EXPECT_EQ(*usb.FriendlyName, "USB2.0-Serial (COM102)");
  EXPECT_EQ(*usb.HardwareId, "USB\\VID_1A86&PID_7523");
  EXPECT_EQ(GetComNumber(*usb.FriendlyName), 102);
  TSerialPortDevice plain = LinuxPortDevice("/dev/ttyS0", "", std::nullopt, std::nullopt);
  EXPECT_EQ(*plain.FriendlyName, "ttyS0 (COM1)");
  EXPECT_EQ(*plain.HardwareId, "ttyS0");
  TSerialPortDevice other = LinuxPortDevice("ttyAMA0", "PL011", std::nullopt, std::nullopt);
  EXPECT_EQ(GetComNumber(*other.FriendlyName), -1);
}

// Returns exactly the list the test sets, in place of the system's enumeration.
class TFakePorts : public ISerialPortEnumerator {
 public:
  std::vector<TSerialPortDevice> Devices() override { return devices; }
  std::vector<TSerialPortDevice> devices;
};

// Of the five entries only COM3 and COM9 are kept: one has no friendly name, COM4 has no hardware
// id, and the LPT port has no COM number. Trailing blanks are trimmed from the name and the id.
TEST(ComportUtils, EnumPortsKeepsReadablePortsWithANumber) {
  TFakePorts fake;
  fake.devices = {
      {"USB-SERIAL Ordvel (COM3)  ", "USB\\VID_1A86&PID_7523  "},
      {std::nullopt, "USB\\VID_1111&PID_2222"},  // no friendly name
      {"Port (COM4)", std::nullopt},             // no hardware id
      {"Printer (LPT1)", "LPTENUM\\X"},
      {"Port (COM9)", "ACPI\\PNP0501"},
  };
  TSerialPorts ports;
  ports.EnumPorts();  // no enumerator installed: nothing
  EXPECT_EQ(ports.Count(), 0);
  SetSerialPortEnumerator(&fake);
  ports.EnumPorts();
  // The enumerator is process-wide, so it is removed before the assertions can end the test early.
  SetSerialPortEnumerator(nullptr);
  ASSERT_EQ(ports.Count(), 2);
  const TSerialPortRec first = ports.GetItem(0);
  EXPECT_EQ(first.Name, "COM3");
  EXPECT_EQ(first.FriendlyName, "USB-SERIAL Ordvel (COM3)");
  EXPECT_EQ(first.HWStr, "USB\\VID_1A86&PID_7523");
  EXPECT_EQ(first.vid(), 0x1A86);
  EXPECT_EQ(first.pid(), 0x7523);
  EXPECT_EQ(ports.IndexOfComNumber(9), 1);
  EXPECT_EQ(ports.IndexOfComNumber(4), -1);
}

// An unknown rate maps to code 6, the code of 115200, and a code outside 0..9 maps back to 115200.
TEST(ZentorBaudrate, CodesAndRates) {
  const int32_t rates[] = {2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400, 460800, 921600};
  for (int code = 0; code < 10; ++code) {
    EXPECT_EQ(TZentorBaudrate::CodeToBaudrate(code), rates[code]);
    EXPECT_EQ(TZentorBaudrate::BaudrateToCode(rates[code]), code);
  }
  EXPECT_EQ(TZentorBaudrate::BaudrateToCode(14400), 6);
  EXPECT_EQ(TZentorBaudrate::CodeToBaudrate(10), 115200);
  EXPECT_EQ(TZentorBaudrate::CodeToBaudrate(-1), 115200);
}

}  // namespace
