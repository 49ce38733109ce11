#pragma once
// The register's network settings (tables 16, 21 and 22) and the emulated computer
// around the registers: its serial ports, the ports other programs hold, the time a
// serial attempt takes, and the UDP announcements of the registers reachable over TCP.
// Qt-free: whoever sends the announcements or lists the ports reads them from here.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zentor {

class World;
struct Device;
struct Tables;

// One serial port of the emulated computer, as the system's device list names it.
struct SerialPortInfo {
  int comNumber = 0;
  std::string friendlyName;  // "... (COMn)"
  std::string hardwareId;    // "USB\VID_xxxx&PID_xxxx" or the like
};

// World state. Ports unset: one port per serial register of the world.
struct EmulatedComputer {
  std::optional<std::vector<SerialPortInfo>> ports;
  std::vector<int> heldPorts;  // held by another program: LockPort answers kPortHeld
  int serialAttemptMs = 0;     // time a GetDeviceMetrics over a serial port takes
};

// Per device: how its DHCP client behaves.
struct NetworkState {
  int dhcpDelayMs = 2000;  // time until the DHCP address arrives; negative: never
  // Set while field 1 of table 16 selects DHCP: when the client started.
  std::optional<int64_t> dhcpStartMs;
};

// DHCP state (table 16, field 2) once the address is obtained.
inline constexpr int kDhcpObtained = 10;
inline constexpr int kDhcpRequesting = 1;

// The ports the computer lists, in order.
std::vector<SerialPortInfo> serialPorts(World& w);
// The friendly name and hardware id the emulated computer gives a register's port.
SerialPortInfo emulatedPort(int comNumber);
// Held ports: LockPort on them answers kPortHeld for every driver object.
bool portHeld(World& w, int comNumber);

// One datagram text per register that answers over TCP:
// "SN:<serial>;IP:<address>;port:<port>".
std::vector<std::string> announcements(World& w);

// Tables 16, 21 and 22 with every field, their address and port taken from the device.
void addNetworkTables(Tables& ts, const Device& d);
// Brings the DHCP state and the obtained address up to date before a read of table 16.
void refreshNetworkTables(Device& d);

}  // namespace zentor
