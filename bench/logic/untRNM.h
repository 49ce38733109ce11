#pragma once
// The registration number (RNM) of a register: its ordinal number followed by a six-digit
// check part. The inputs are byte strings; each is fitted to its field (10, 12 and 20
// characters) by zero padding on the left or by cutting, so the result is always 16 bytes.

#include <string>
#include <string_view>

std::string GenerateRNM(std::string_view number, std::string_view inn, std::string_view serial);
