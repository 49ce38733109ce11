/*
 * Calls each behaviour file's register function once, in a fixed order, on the given world.
 */
#include "Behaviours.h"

namespace zentor {

void registerBehaviours(World& w) {
  registerConnectionBehaviours(w);
  registerFirmwareBehaviours(w);
  registerFontBehaviours(w);
  registerExchangeBehaviours(w);
  registerFindDeviceBehaviours(w);
  registerLogicalDeviceBehaviours(w);
}

}  // namespace zentor
