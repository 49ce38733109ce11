#pragma once
// The status of a printer of the IBM command set, as GetIBMStatus and
// GetShortIBMStatus answer it. Tests change it through device.state<IBMStatus>().

#include <array>

#include "ZentorTypes.h"

namespace zentor {

struct IBMStatus {
  int documentNumber = 0;
  int lastSaleReceipt = 0, lastBuyReceipt = 0, lastReturnSaleReceipt = 0, lastReturnBuyReceipt = 0;
  int sessionNumber = 0;
  int sessionDay = 1, sessionMonth = 1, sessionYear = 24, sessionHour = 0, sessionMin = 0, sessionSec = 0;
  Currency cash;
  TDateTime now = encodeDateTime(2024, 1, 1, 12, 0, 0);
  std::array<int, 8> statusBytes{0x01, 0x40, 0x00, 0x00, 0x20, 0x00, 0x20, 0x00};
  int flags = 0x07;       // serialised, fiscalised, activated
  int shortFlags = 0x01;  // print buffer empty
};

}  // namespace zentor
