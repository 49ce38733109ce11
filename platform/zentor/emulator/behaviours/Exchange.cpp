// Exchange parameters the register keeps per interface, and the wait for its link.
#include <algorithm>
#include <map>

#include "../Behaviours.h"
#include "../Emulator.h"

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

  // Polls for the link until ConnectionTimeout milliseconds have passed.
  w.markLocal("WaitConnection");
  w.addBehaviour("WaitConnection", [](CallContext& c) {
    const int64_t start = c.world.nowMs();
    const int64_t timeout = c.getInt("ConnectionTimeout");
    for (;;) {
      if (c.device()) return static_cast<int>(kOk);
      const int64_t left = timeout - (c.world.nowMs() - start);
      if (left <= 0) return static_cast<int>(kNoLink);
      c.world.sleepMs(static_cast<int>(std::min<int64_t>(left, 100)));
    }
  });
}

}  // namespace zentor
