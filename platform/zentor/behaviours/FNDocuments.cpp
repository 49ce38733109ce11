// FN documents, archive export, OFD exchange and marking-code checks.
#include "../Behaviours.h"
#include "../Emulator.h"

namespace zentor {

void registerFNDocumentBehaviours(World& w) { (void)w; }

}  // namespace zentor
