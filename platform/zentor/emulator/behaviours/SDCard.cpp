// Writing loader and firmware files onto the register's SD card.
#include "SDCard.h"

#include "../Behaviours.h"
#include "../Emulator.h"

namespace zentor {

void registerSDCardBehaviours(World& w) {
  w.addBehaviour("LoadBlockOnSDCard", [](CallContext& c) {
    const int type = c.getInt("FileType");
    const int number = c.getInt("BlockNumber");
    const std::string block = c.get<PropType::Bytes>("BlockData");
    if (type != 0 && type != 1) return static_cast<int>(kBadParam);
    SDCard::File& f = c.device()->state<SDCard>().files[type];
    if (number == 0) f = SDCard::File{};
    // Blocks come in order; anything else is refused and leaves the file as it was.
    if (number != f.blocks || block.size() > 128 || f.closed) return static_cast<int>(kBadParam);
    if (block.empty()) {
      f.closed = true;
      return static_cast<int>(kOk);
    }
    f.data += block;
    ++f.blocks;
    return static_cast<int>(kOk);
  });
}

}  // namespace zentor
