// Exchange parameters the register keeps per interface, and the wait for its link.
#include <algorithm>
#include <map>

#include "../Behaviours.h"
#include "../Emulator.h"
#include "Network.h"

namespace zentor {

namespace {

struct ExchangeParams {
  int baudRate;
  int timeout;
  int tcpPort;
};

// Keyed by the driver's port number (0 RS-232, 1 Bluetooth, 2 USB, 3 WiFi, 128 TCP socket).
struct ExchangeState {
  std::map<int, ExchangeParams> ports;
};

ExchangeParams& portParams(Device& d, int port) {
  auto& ports = d.state<ExchangeState>().ports;
  auto it = ports.find(port);
  if (it == ports.end()) it = ports.emplace(port, ExchangeParams{d.baudRate, 100, d.tcpPort}).first;
  return it->second;
}

// Whether a register could still answer at the object's address: a serial port the
// computer has, or an address a register has whose link is down. Elsewhere the link can
// never come, and opening it fails at once.
bool linkMayCome(CallContext& c) {
  switch (c.getInt("ConnectionType")) {
    case 0:
    case 1:
    case 2: {
      const int port = c.getInt("ComNumber");
      const auto ports = serialPorts(c.world);
      return std::any_of(ports.begin(), ports.end(), [port](const SerialPortInfo& p) { return p.comNumber == port; });
    }
    case 6:
      return c.addressedDevice() != nullptr;
    default:
      return false;
  }
}

}  // namespace

void registerExchangeBehaviours(World& w) {
  w.addBehaviour("GetExchangeParam", [](CallContext& c) {
    Device* d = c.device();
    if (!d) return static_cast<int>(kNoLink);
    const ExchangeParams& p = portParams(*d, c.getInt("PortNumber"));
    c.setInt("BaudRate", p.baudRate);
    c.setInt("Timeout", p.timeout);
    c.setInt("TCPPort", p.tcpPort);
    return static_cast<int>(kOk);
  });
  w.addBehaviour("SetExchangeParam", [](CallContext& c) {
    Device* d = c.device();
    if (!d) return static_cast<int>(kNoLink);
    const int port = c.getInt("PortNumber");
    portParams(*d, port) = {c.getInt("BaudRate"), c.getInt("Timeout"), c.getInt("TCPPort")};
    // The register listens on its serial port at the new rate from now on.
    if (port == 0) d->baudRate = c.getInt("BaudRate");
    return static_cast<int>(kOk);
  });

  // Polls for the link until ConnectionTimeout milliseconds have passed, letting the
  // world's lock go between polls; where the link can never come it answers at once, and
  // so it does once the program ends. While another program holds the register it waits
  // for that program to let go, and answers so (kPortHeld) when it does not in time.
  w.markLocal("WaitConnection");
  w.addBehaviour("WaitConnection", [](CallContext& c) {
    const int64_t start = c.world.nowMs();
    const int64_t timeout = c.getInt("ConnectionTimeout");
    for (;;) {
      const bool held = c.world.registerHeld();
      if (!held && c.device()) return static_cast<int>(kOk);
      if (!linkMayCome(c)) return static_cast<int>(kNoLink);
      const int64_t left = timeout - (c.world.nowMs() - start);
      if (left <= 0 || !c.world.pause(static_cast<int>(std::min<int64_t>(left, 100))))
        return static_cast<int>(held ? kPortHeld : kNoLink);
    }
  });
}

}  // namespace zentor
