// Connect, Disconnect and the driver's local settings methods.
#include "../Emulator.h"
#include "../Behaviours.h"

namespace zentor {

void registerConnectionBehaviours(World& w) {
  for (const char* m : {"Disconnect", "ShowProperties", "SaveParams", "ClearResult"}) w.markLocal(m);

  w.addBehaviour("Connect", [](CallContext& c) { return c.device() ? kOk : kNoLink; });
  w.addBehaviour("Disconnect", [](CallContext& c) {
    c.disconnect();
    return kOk;
  });
  w.addBehaviour("SaveParams", [](CallContext& c) {
    for (const auto& name : World::settingNames()) {
      auto it = c.state.values.find(name);
      if (it != c.state.values.end()) c.world.settings()[name] = it->second;
    }
    return kOk;
  });
}

}  // namespace zentor
