// Network setup of a register: Ethernet, WiFi and RNDIS tables, its DHCP client, and
// the emulated computer's serial ports and the registers' announcements.
#include "Network.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <set>

#include "../Behaviours.h"
#include "../Emulator.h"
#include "Status.h"
#include "Tables.h"

namespace zentor {

namespace {

// The four octets of a dotted address; zeros for anything else.
std::array<int, 4> octets(const std::string& ip) {
  std::array<int, 4> out{};
  const char* p = ip.data();
  const char* end = ip.data() + ip.size();
  for (int i = 0; i < 4; ++i) {
    int v = 0;
    auto [next, ec] = std::from_chars(p, end, v);
    if (ec != std::errc() || v < 0 || v > 255 || (i < 3 && (next == end || *next != '.'))) return {};
    out[i] = v;
    p = i < 3 ? next + 1 : next;
  }
  return p == end ? out : std::array<int, 4>{};
}

void addOctets(Table& t, const char* what, const std::array<int, 4>& value) {
  for (int i = 0; i < 4; ++i)
    t.addIntField(std::string(what) + ", байт " + std::to_string(i + 1), 1, 0, kU8, value[i]);
}

void setOctets(Table& t, int firstField, const std::array<int, 4>& value) {
  for (int i = 0; i < 4; ++i) t.at(1, firstField + i) = static_cast<int64_t>(value[i]);
}

bool serialConnection(const CallContext& c) {
  const int type = c.getInt("ConnectionType");
  return type >= 0 && type <= 2;
}

}  // namespace

SerialPortInfo emulatedPort(int comNumber) {
  return {comNumber, "USB-SERIAL Ordvel (COM" + std::to_string(comNumber) + ")", "USB\\VID_1A86&PID_7523&REV_0264"};
}

std::vector<SerialPortInfo> serialPorts(World& w) {
  std::lock_guard l(w.mutex());
  const auto& computer = w.state<EmulatedComputer>();
  if (computer.ports) return *computer.ports;
  std::set<int> numbers;
  for (size_t i = 0; i < w.deviceCount(); ++i) numbers.insert(w.device(i).comNumber);
  std::vector<SerialPortInfo> out;
  for (int n : numbers) out.push_back(emulatedPort(n));
  return out;
}

bool portHeld(World& w, int comNumber) {
  std::lock_guard l(w.mutex());
  const auto& held = w.state<EmulatedComputer>().heldPorts;
  return std::find(held.begin(), held.end(), comNumber) != held.end();
}

std::vector<std::string> announcements(World& w) {
  std::lock_guard l(w.mutex());
  std::vector<std::string> out;
  for (size_t i = 0; i < w.deviceCount(); ++i) {
    Device& d = w.device(i);
    if (d.linkDown || d.ipAddress.empty() || d.tcpPort <= 0) continue;
    out.push_back("SN:" + d.state<EcrStatus>().serialNumber + ";IP:" + d.ipAddress +
                  ";port:" + std::to_string(d.tcpPort));
  }
  return out;
}

void addNetworkTables(Tables& ts, const Device& d) {
  const auto address = octets(d.ipAddress);
  {
    Table& t = ts.add(16, "Сетевые параметры", 1);
    t.addIntField("Статический IP-адрес", 1, 0, 1, 1);
    t.addIntField("Состояние DHCP", 1, 0, kU8, 0);
    addOctets(t, "IP-адрес", address);
    addOctets(t, "Шлюз", address);
    addOctets(t, "Маска", {255, 255, 255, 0});
    addOctets(t, "DNS", address);
    // The register's Socks5 client, off by default (the OFD page reads it).
    t.addIntField("Socks5 клиент", 1, 0, 1, 0);
    addOctets(t, "IP Socks5", {0, 0, 0, 0});
    t.addIntField("Порт Socks5", 2, 0, kU16, 1080);
  }
  {
    Table& t = ts.add(21, "Сетевые интерфейсы", 1);
    t.addIntField("Резерв", 1, 0, kU8, 0);
    t.addIntField("Резерв", 1, 0, kU8, 0);
    t.addIntField("Обмен по сети", 1, 0, 1, 1);
    t.addIntField("TCP-порт", 2, 0, kU16, d.tcpPort);
    t.addIntField("Резерв", 1, 0, kU8, 0);
    t.addIntField("Интерфейс WiFi", 1, 0, 1, 0);
    t.addStrField("Точка доступа WiFi", 32);
    t.addStrField("Пароль WiFi", 64);
    t.addIntField("Интерфейс RNDIS", 1, 0, 1, 0);
  }
  {
    Table& t = ts.add(22, "Параметры WiFi", 1);
    t.addIntField("Статический IP-адрес", 1, 0, 1, 0);
    t.addStrField("IP-адрес", 15);
    t.addStrField("Маска", 15);
    t.addStrField("Шлюз", 15);
    t.addStrField("DNS", 15);
  }
}

void refreshNetworkTables(Device& d) {
  Table* t = deviceTables(d).find(16);
  if (!t || t->fields.size() < 6) return;
  NetworkState& n = d.state<NetworkState>();
  if (t->intAt(1, 1) != 0) {  // static address
    n.dhcpStartMs.reset();
    t->at(1, 2) = int64_t{0};
    return;
  }
  const int64_t now = tickCountMs();
  if (!n.dhcpStartMs) n.dhcpStartMs = now;
  const bool obtained = n.dhcpDelayMs >= 0 && now - *n.dhcpStartMs >= n.dhcpDelayMs;
  t->at(1, 2) = static_cast<int64_t>(obtained ? kDhcpObtained : kDhcpRequesting);
  setOctets(*t, 3, obtained ? octets(d.ipAddress) : std::array<int, 4>{});
}

void registerNetworkBehaviours(World& w) {
  // A serial attempt takes its time outside the world's lock, so searchers on other
  // ports go on meanwhile.
  w.latency = [](CallContext& c, std::string_view method) {
    if (method != "GetDeviceMetrics" || !serialConnection(c)) return 0;
    return c.world.state<EmulatedComputer>().serialAttemptMs;
  };
  // The driver asks a register for its description when it opens the link, so the
  // description is known after any command, not only after GetDeviceMetrics.
  w.addReader("UDescription", [](CallContext& c) {
    if (!c.linkOpen()) return;
    c.setStr("UDescription", c.state.connected.lock()->state<DeviceMetrics>().description);
  });
}

}  // namespace zentor
