#pragma once
// The register's operation and cash registers and the FN's non-clearable sums.
// Operation registers run from 0 without gaps, so the first missing number (end code 51)
// ends a walk through them. Cash registers are 0 to 255; the extended ones (K) 4096 to
// 4490. Tests change them through deviceRegisters().

#include <array>
#include <map>
#include <string>
#include <vector>

#include "../ZentorTypes.h"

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

}  // namespace zentor
