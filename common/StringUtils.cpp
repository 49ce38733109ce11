/*
 * Pads text on the left with '0' to len characters, or cuts it; ("7", 3) gives "007".
 */
#include "StringUtils.h"

std::string AddLeadingZeros(std::string_view text, int len) {
  if (len <= 0) return {};
  const auto n = static_cast<size_t>(len);
  if (text.size() >= n) return std::string(text.substr(0, n));
  return std::string(n - text.size(), '0') + std::string(text);
}
