#pragma once
// The computer's serial ports as the device search needs them: "COM" numbers, friendly
// names and hardware ids. The list comes from an enumerator (the system's ports through
// Qt, or the emulated computer's), so the search itself is the same on every platform.
//
// COM numbers on Linux. The system names its ports /dev/ttyS<n>, /dev/ttyUSB<n> and
// /dev/ttyACM<n>; the wizard and the driver agree on one rule to number them:
//   ttyS<n>   -> COM(n + 1)     (ttyS0 is COM1, as the kernel's own documentation has it)
//   ttyUSB<n> -> COM(n + 101)
//   ttyACM<n> -> COM(n + 201)
// for n from 0 to 99. Other names get no number and are not listed. The rule goes both
// ways, so a COM number always names one device file.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TSerialPortRec {
  std::string Name;          // "COM" and the number
  std::string FriendlyName;  // "... (COMn)"
  std::string HWStr;         // hardware id, e.g. "USB\VID_1A86&PID_7523"
  int32_t ComNumber = -1;

  uint16_t vid() const;
  uint16_t pid() const;
};

// One device of the system's serial port list, as the system reports it: either text
// may be unreadable.
struct TSerialPortDevice {
  std::optional<std::string> FriendlyName;
  std::optional<std::string> HardwareId;
};

class ISerialPortEnumerator {
 public:
  virtual ~ISerialPortEnumerator() = default;
  // The present serial devices; empty when the list cannot be had.
  virtual std::vector<TSerialPortDevice> Devices() = 0;
};

// The enumerator EnumPorts uses. Until one is installed: none, and the list is empty.
ISerialPortEnumerator* SerialPortEnumerator();
// Installs an enumerator (not owned); nullptr removes it.
void SetSerialPortEnumerator(ISerialPortEnumerator* Enumerator);

class TSerialPorts {
 public:
  // Fills the list with the present ports that have a COM number.
  void EnumPorts();
  int IndexOfComNumber(int AComNumber) const;

  int Count() const { return static_cast<int>(FItems.size()); }
  TSerialPortRec GetItem(int Index) const { return FItems.at(Index); }
  void Add(const TSerialPortRec& Item) { FItems.push_back(Item); }
  void Clear() { FItems.clear(); }

 private:
  std::vector<TSerialPortRec> FItems;
};

// The number after "(COM" up to ")" in a friendly name; -1 for a parallel port "(LPT",
// for a missing "(COM" or ")" and for anything that is not a number.
int GetComNumber(std::string_view FriendlyName);

struct TVidPid {
  uint16_t vid = 0;
  uint16_t pid = 0;
};
// The four hex digits after "vid_" and "pid_" in the lower-cased hardware id; 0 for a
// missing marker or digits that are not hex (pid is looked for only after a vid).
TVidPid ParseVidPid(std::string_view HWStr);

// The COM number of a Linux device name ("ttyUSB0" or "/dev/ttyUSB0") by the rule
// above; -1 when the rule gives it none.
int LinuxComNumber(std::string_view DeviceName);
// What the system's list shows for a port found by its device name: the description
// (else the device name) followed by " (COMn)", and a hardware id
// "USB\VID_xxxx&PID_xxxx" when the port has USB ids, else the device name.
TSerialPortDevice LinuxPortDevice(std::string_view DeviceName, std::string_view Description,
                                  std::optional<uint16_t> Vid, std::optional<uint16_t> Pid);
