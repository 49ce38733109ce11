#pragma once
// Reports print onto the paper record. A Z report can wait in the device's buffer
// until it is printed from there; the FN settlement state report answers its document.

#include <cstdint>

#include "../ZentorTypes.h"

namespace zentor {

struct ReportState {
  int bufferedZReports = 0;
  uint32_t fiscalSign = 1234567890;
  int unconfirmedCount = 0;     // documents not yet confirmed by the OFD
  TDateTime firstUnconfirmed;   // date and time of the oldest of them
};

}  // namespace zentor
