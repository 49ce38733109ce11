#include "untRNM.h"

#include "Crc16.h"

namespace {

// Zero padding on the left to len bytes; a longer text keeps its first len bytes.
std::string fitField(std::string_view text, std::size_t len) {
  if (text.size() >= len) return std::string(text.substr(0, len));
  return std::string(len - text.size(), '0') + std::string(text);
}

}  // namespace

std::string GenerateRNM(std::string_view number, std::string_view inn, std::string_view serial) {
  const std::string n = fitField(number, 10);
  const std::uint16_t crc = CRCCITT16(n + fitField(inn, 12) + fitField(serial, 20), 0x1021, 0xFFFF);
  return n + fitField(std::to_string(crc), 6);
}
