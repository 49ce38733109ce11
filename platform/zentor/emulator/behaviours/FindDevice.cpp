// FindDevice: the driver's own scan of the serial ports, at every baud rate.
#include "../Behaviours.h"
#include "../Emulator.h"
#include "ZentorFacts.h"

namespace zentor {

void registerFindDeviceBehaviours(World& w) {
  // The scan needs no link of the object's own, but the ports another program holds are
  // not its to scan.
  w.markLocal("FindDevice");
  w.addBehaviour("FindDevice", [](CallContext& c) {
    if (c.world.registerHeld()) return static_cast<int>(kPortHeld);
    // The scan opens the ports itself, so any open link is closed first.
    c.disconnect();
    for (int port = 1; port <= 256; ++port)
      for (int baud = 0; baud < static_cast<int>(qx::kBaudRates.size()); ++baud) {
        auto d = c.world.findSerial(port, baud);
        if (d && !d->linkDown) {
          c.setInt("ComNumber", port);
          c.setInt("BaudRate", baud);
          return static_cast<int>(kOk);
        }
      }
    return static_cast<int>(kNoLink);
  });
}

}  // namespace zentor
