#pragma once
// The register's operation and cash registers and the FN's non-clearable sums.
// Operation registers run from 0 without gaps, so the first missing number (end code 51)
// ends a walk through them. Cash registers are 0 to 255; the extended ones (K) 4096 to
// 4490. Tests change them through deviceRegisters().

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ZentorTypes.h"

namespace zentor {

struct Device;

struct OperationRegister {
  std::string name;
  int content = 0;
};

struct CashRegister {
  std::string name;
  Currency content;
};

constexpr int kCashRegisterCount = 256;
constexpr int kFirstExCashRegister = 4096;
constexpr int kLastExCashRegister = 4490;

struct DeviceRegisters {
  // Too big to copy at every method: the store undoes it, as it keeps it (Device::undoMethod).
  static constexpr bool kUndoneByCopy = false;
  std::vector<OperationRegister> operation;  // register n is operation[n]
  std::map<int, CashRegister> cash;          // ordinary and extended
  std::array<Currency, 4> nonClearable{};   // sales, sale returns, buys, buy returns
  std::map<int, std::array<Currency, 16>> nonClearableEx;  // by receipt type 1..5
  bool filled = false;
};

// The device's registers, filled with the defaults on first use.
DeviceRegisters& deviceRegisters(Device& d);
// The same for a behaviour that only reads them (Device::peek).
const DeviceRegisters& readRegisters(Device& d);

// The shift's registers that receipts and cash moves fill and the X and Z reports print;
// receipt kinds in the older order (0 sales, 1 buys, 2 sale returns, 3 buy returns).
constexpr int kShiftReceiptCount = 144;  // operation registers 144..147
constexpr int kShiftCashInCount = 153;
constexpr int kShiftCashOutCount = 154;
constexpr int kShiftReceiptSum = 193;    // cash registers 193..196
constexpr int kCashInDrawer = 241;
constexpr int kShiftCashInSum = 242;
constexpr int kShiftCashOutSum = 243;

// A receipt of the FN operation type (1 income, 2 return of income, 3 expense, 4 return of
// expense) closed: into the shift's registers and the FN's non-clearable sums.
void countReceipt(Device& d, int fnOperationType, Currency total);
// Cash put in or taken out.
void countCashMove(Device& d, bool in, Currency sum);
// The cash in the drawer: cash register 241, the one value receipts, cash moves, the
// reports and the payout check use.
Currency cashInDrawer(Device& d);
// Cash in (positive) or out (negative) of the drawer.
void addCashInDrawer(Device& d, int64_t raw);
// A Z report clears the shift's registers (the cash in the drawer stays).
void clearShiftRegisters(Device& d);

}  // namespace zentor
