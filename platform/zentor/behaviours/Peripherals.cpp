// Goods base, cash drawer, cash core, QR payment, presenter and print server.
#include "../Behaviours.h"
#include "../Emulator.h"

namespace zentor {

void registerPeripheralBehaviours(World& w) { (void)w; }

}  // namespace zentor
