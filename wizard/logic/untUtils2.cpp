#include "untUtils2.h"

#include <iterator>

namespace {
constexpr int32_t kRates[] = {2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400, 460800, 921600};
}

int TZentorBaudrate::BaudrateToCode(int32_t Baudrate) {
  for (int code = 0; code < static_cast<int>(std::size(kRates)); ++code)
    if (kRates[code] == Baudrate) return code;
  return 6;
}

int32_t TZentorBaudrate::CodeToBaudrate(int Code) {
  return Code >= 0 && Code < static_cast<int>(std::size(kRates)) ? kRates[Code] : 115200;
}
