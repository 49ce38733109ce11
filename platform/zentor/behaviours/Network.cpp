// Network setup of a register: Ethernet, WiFi and RNDIS, and its announcements.
#include "../Behaviours.h"
#include "../Emulator.h"

namespace zentor {

void registerNetworkBehaviours(World& w) { (void)w; }

}  // namespace zentor
