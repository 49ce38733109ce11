/*
 * Forwards the three byte strings to qx::registrationNumber unchanged.
 */
#include "untRNM.h"

#include "ZentorFacts.h"

std::string GenerateRNM(std::string_view number, std::string_view inn, std::string_view serial) {
  return qx::registrationNumber(number, inn, serial, {qx::RnmInput::Bytes, true});
}
