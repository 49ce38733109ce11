#pragma once
// Device state behind the user-font behaviours (LoadFont, ReadFontHash, ResetFont).

#include <string>

namespace zentor {

// The user font (number 9) loaded into the register; empty: the factory font.
struct UserFont {
  std::string data;
};

// FontHashHex of a font's bytes: FNV-1a 64, 16 upper-case hex digits.
std::string fontHashHex(const std::string& data);

}  // namespace zentor
