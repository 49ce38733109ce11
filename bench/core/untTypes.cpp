/*
 * Turns a flag, or one bit of a 64-bit value, into the translated yes or no text.
 */
#include "untTypes.h"

#include "BinUtils.h"
#include "Translation.h"

std::string BoolToYesNo(bool value) { return value ? Translate("[да]") : Translate("[нет]"); }

std::string GetBitStr(uint64_t value, int bit) { return BoolToYesNo(TestBit(value, bit)); }
