#include "Behaviours.h"

namespace zentor {

void registerBehaviours(World& w) {
  registerConnectionBehaviours(w);
}

}  // namespace zentor
