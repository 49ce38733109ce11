// FN receipts: open, positions, tags, totals, correction receipts.
#include "../Behaviours.h"
#include "../Emulator.h"

namespace zentor {

void registerFNReceiptBehaviours(World& w) { (void)w; }

}  // namespace zentor
