#pragma once
// CRC-16 shared by the registration-number rule, the marking-notification archive and the
// marking code check: with 0x1021 and 0xFFFF it is CRC-16/CCITT-FALSE (no reflection,
// no final exclusive-or).

#include <cstdint>
#include <string_view>

std::uint16_t CRCCITT16(std::string_view data, std::uint16_t poly = 0x1021,
                        std::uint16_t init = 0xFFFF);
