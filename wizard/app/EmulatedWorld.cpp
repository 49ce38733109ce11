/*
 * Feeds the emulated serial ports into port enumeration and starts a UDP announcer owned by Owner.
 */
#include "EmulatedWorld.h"

#include "TCPDeviceSearch.h"

std::vector<TSerialPortDevice> TEmulatedSerialPorts::Devices() {
  std::vector<TSerialPortDevice> out;
  for (const auto& port : EmulatedSerialPorts()) out.push_back({port.FriendlyName, port.HardwareId});
  return out;
}

void UseEmulatedWorld(QObject* Owner) {
  // Static, so the enumerator passed by address outlives this call.
  static TEmulatedSerialPorts ports;
  SetSerialPortEnumerator(&ports);
  new TEmulatedAnnouncer(TTCPDeviceSearch::kAnnouncementPort, Owner);
}
