#pragma once
// String helpers. StrToHex and HexToStr are the byte helpers' own (BinUtils.h).

#include <string>
#include <string_view>

#include "BinUtils.h"

// Text padded on the left with '0' to Len characters; a longer text is cut to its first Len.
std::string AddLeadingZeros(std::string_view text, int len);
