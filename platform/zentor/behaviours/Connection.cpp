// Connect, Disconnect, the Connected property and the driver's local settings methods.
#include "../Emulator.h"
#include "../Behaviours.h"
#include "Status.h"

namespace zentor {

void registerConnectionBehaviours(World& w) {
  for (const char* m : {"Disconnect", "ShowProperties", "SaveParams", "ClearResult"}) w.markLocal(m);

  // Connect (re)opens the link with the current settings, so a changed port takes
  // effect without a Disconnect first.
  // A driver asks the register for its status when it connects, so what the status says
  // (the decimal point among it) is known from then on.
  w.addBehaviour("Connect", [](CallContext& c) {
    c.disconnect();
    if (!c.device()) return kNoLink;
    putConnectStatus(c);
    return kOk;
  });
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

  // Connected reads whether the link is open (methods open it on demand too);
  // writing True opens it, False closes it.
  w.addReader("Connected", [](CallContext& c) { c.setBool("Connected", c.linkOpen()); });
  w.addWriter("Connected", [](CallContext& c) {
    if (c.getBool("Connected")) {
      if (!c.device()) c.setBool("Connected", false);
      else putConnectStatus(c);
    } else {
      c.disconnect();
    }
  });
}

}  // namespace zentor
