// Graphics memory, raster images and barcodes.
#include "../Behaviours.h"
#include "../Emulator.h"

namespace zentor {

void registerGraphicsBehaviours(World& w) { (void)w; }

}  // namespace zentor
