/*
 * Bitwise MSB-first CRC: each byte enters the high half, then eight shift-and-polynomial steps.
 */
#include "Crc16.h"

std::uint16_t CRCCITT16(std::string_view data, std::uint16_t poly, std::uint16_t init) {
  std::uint32_t crc = init;
  for (unsigned char b : data) {
    crc ^= std::uint32_t(b) << 8;
    for (int i = 0; i < 8; ++i)
      crc = (crc & 0x8000) ? ((crc << 1) ^ poly) : (crc << 1);
    crc &= 0xFFFF;
  }
  return std::uint16_t(crc);
}
