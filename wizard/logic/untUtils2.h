#pragma once
// The driver's baud-rate codes and the rates they stand for.

#include <cstdint>

class TZentorBaudrate {
 public:
  // 6 (115200) for a rate the driver has no code for.
  static int BaudrateToCode(int32_t Baudrate);
  // 115200 for an unknown code.
  static int32_t CodeToBaudrate(int Code);
};
