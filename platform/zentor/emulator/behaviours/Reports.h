#pragma once
// Reports print onto the paper record. The X report prints the shift's totals from the
// registers the receipts filled; the Z report prints them too, closes the shift in the FN
// and clears them. A Z report can wait in the device's buffer until it is printed from
// there. The FN settlement state report is an FN document.

#include <string>
#include <vector>

#include "ZentorTypes.h"

namespace zentor {

struct Device;

struct ReportState {
  std::vector<std::vector<std::string>> bufferedZReports;  // lines of Z reports not yet printed
};

// Closes the shift with its Z report (its lines go to printed, or onto the paper when
// null). kReceiptOpen while a receipt is open, kWrongMode when no shift is open.
int closeShift(Device& d, std::vector<std::string>* printed = nullptr);

}  // namespace zentor
