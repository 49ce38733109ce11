// Connect, Disconnect, the Connected property and the driver's local settings methods.
#include "../Emulator.h"
#include "../Behaviours.h"

namespace zentor {

void registerConnectionBehaviours(World& w) {
  for (const char* m : {"Disconnect", "ShowProperties", "SaveParams", "ClearResult"}) w.markLocal(m);

  // Connect (re)opens the link with the current settings, so a changed port takes
  // effect without a Disconnect first. Opening the link asks the register for its status
  // (CallContext::device), as every way of opening it does.
  w.addBehaviour("Connect", [](CallContext& c) {
    c.disconnect();
    return c.device() ? kOk : kNoLink;
  });
  w.addBehaviour("Disconnect", [](CallContext& c) {
    c.disconnect();
    return kOk;
  });
  // The driver's own: it needs no register. The world keeps the values for the objects
  // that come after (even while another program holds the register) before it answers.
  w.addBehaviour("SaveParams", [](CallContext& c) {
    c.world.keepSettings(c.state);
    return kOk;
  });

  // Connected reads whether the link is open (methods open it on demand too);
  // writing True opens it, False closes it.
  w.addReader("Connected", [](CallContext& c) { c.setBool("Connected", c.linkOpen()); });
  w.addWriter("Connected", [](CallContext& c) {
    if (c.getBool("Connected")) {
      if (!c.device()) c.setBool("Connected", false);
    } else {
      c.disconnect();
    }
  });
}

}  // namespace zentor
