#pragma once
// The register's service commands: date and time (a new date waits for its confirmation),
// the resets, the serial number, the decimal point, the service-centre password, the
// authorisation key; and the driver's ping. Tests reach the state through
// World::instance().device().state<ServiceState>().

#include <optional>
#include <string>

#include "../ZentorTypes.h"

namespace zentor {

struct ServiceState {
  std::optional<TDateTime> pendingDate;  // set by SetDate, until ConfirmDate
  std::optional<TDateTime> date;         // the day confirmed last
  std::optional<TDateTime> time;         // the time of day set last
  int settingsResets = 0;
  int summaryResets = 0;
  std::string serialNumber;
  bool pointPosition = true;  // two decimals
  int scPassword = 0;
  std::string authKey;  // 16 bytes, empty when none is written
};

constexpr int kAuthKeySize = 16;

}  // namespace zentor
