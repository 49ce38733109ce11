/*
 * Returns the number at width 10, followed at width 6 by the decimal CRC of the number, INN and
 * serial taken at widths 10, 12 and 20.
 */
#include "untRNM.h"

#include "Crc16.h"
#include "StringUtils.h"

std::string GenerateRNM(std::string_view number, std::string_view inn, std::string_view serial) {
  const std::string n = AddLeadingZeros(number, 10);
  const std::uint16_t crc =
      CRCCITT16(n + AddLeadingZeros(inn, 12) + AddLeadingZeros(serial, 20), 0x1021, 0xFFFF);
  return n + AddLeadingZeros(std::to_string(crc), 6);
}
