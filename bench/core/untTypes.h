#pragma once
// Yes/no texts of flags.

#include <cstdint>
#include <string>

// "[да]" / "[нет]", translated.
std::string BoolToYesNo(bool value);
// BoolToYesNo of bit Bit of Value; a bit beyond 63 reads as clear.
std::string GetBitStr(uint64_t value, int bit);
