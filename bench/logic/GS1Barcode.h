#pragma once
// GS1 application identifiers (AI) and the decoding of raw GS1 text, where the group
// separator 0x1D ends variable fields, into the form with each AI in parentheses.

#include <cstdint>
#include <string>
#include <string_view>

struct TAIREc {
  std::string_view id;  // 2 to 4 digits
  std::int32_t min = 0;  // shortest data length
  std::int32_t max = 0;  // longest data length; fixed-length exactly when min == max
};

constexpr char GS1_GS = '\x1D';

// The first row of the AI table whose id equals ai.
bool GetAI(std::string_view ai, TAIREc& rec);

// "0104600000000000" "21" ... becomes "(01)04600000000000(21)..."; a text that is empty or
// already begins with "(" comes back unchanged.
std::string GS1DecodeBraces(std::string_view text);
