#pragma once
// The register's goods base (a record and eight money registers per good) and its cash
// drawers. Tests set them through World::instance().device().state<...>().

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ZentorTypes.h"

namespace zentor {

struct Ware {
  int department = 0;
  Currency price;
  std::string name;
  int taxes[4] = {0, 0, 0, 0};
  // In the receipt: sale, buy, sale return, buy return; then the same for the session.
  Currency regs[8];
};

struct WareBase {
  // Too big to copy at every method: the store undoes it, as it keeps it (Device::undoMethod).
  static constexpr bool kUndoneByCopy = false;
  std::map<int, Ware> wares;
};

struct CashDrawers {
  int count = 2;
  std::map<int, int> openings;  // drawer number -> times opened
};

struct Presenter {
  bool screenOpen = false;
  std::vector<int> outputs;  // ReceiptOutputType of each OutputReceipt
};

// Per driver object: the computer its print-server connection goes to.
struct PrintServer {
  std::map<int, std::string> connected;
};

}  // namespace zentor
