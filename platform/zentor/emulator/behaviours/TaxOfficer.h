#pragma once
// The tax inspector's commands of a register with a fiscal memory and an EKLZ. Every
// command runs under the inspector's password (Password); a right password is kept in
// EnteredTaxPassword. Tests set the state through World::instance().device().state<FiscalMemory>().

#include <string>
#include <vector>

#include "ZentorTypes.h"

namespace zentor {

constexpr int kWrongTaxPassword = 79;
constexpr int kNoFreeRegistrations = 97;
constexpr int kMaxRegistrations = 16;

struct FiscalMemory {
  struct Registration {
    int newPassword = 0;
    std::string rnm, inn;
    int session = 0;  // the last shift before it
    TDateTime date;
  };
  struct Session {
    int number = 0;
    TDateTime date;
    Currency sale, purchase, saleReturn, purchaseReturn;
  };
  struct Activation {
    TDateTime date;
    int session = 0;
    int64_t eklzNumber = 0;
  };

  int taxPassword = 0;
  TDateTime today = encodeDateTime(2026, 12, 14);
  std::vector<Registration> registrations;
  std::vector<Session> sessions;
  std::vector<Activation> activations;

  FiscalMemory();
};

}  // namespace zentor
