// User font: loading a font file into the register, its hash, and the factory reset.
#include <cstdint>
#include <cstdio>

#include "../Behaviours.h"
#include "../Emulator.h"
#include "Files.h"
#include "Fonts.h"

namespace zentor {

namespace {
// What the register holds as font 9 until a user font is loaded.
const char kFactoryFont[] = "factory font 9";
}  // namespace

std::string fontHashHex(const std::string& data) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char ch : data) {
    h ^= ch;
    h *= 1099511628211ull;
  }
  char buf[20];
  std::snprintf(buf, sizeof buf, "%016llX", static_cast<unsigned long long>(h));
  return buf;
}

void registerFontBehaviours(World& w) {
  w.addBehaviour("LoadFont", [](CallContext& c) -> int {
    std::string data;
    if (!readNonEmptyFile(c.getStr("FileName"), data)) return kFileError;
    c.device()->state<UserFont>().data = std::move(data);
    return kOk;
  });
  w.addBehaviour("ReadFontHash", [](CallContext& c) -> int {
    const auto& font = c.device()->state<UserFont>();
    c.setStr("FontHashHex", fontHashHex(font.data.empty() ? std::string(kFactoryFont) : font.data));
    return kOk;
  });
  w.addBehaviour("ResetFont", [](CallContext& c) -> int {
    c.device()->state<UserFont>().data.clear();
    return kOk;
  });
}

}  // namespace zentor
