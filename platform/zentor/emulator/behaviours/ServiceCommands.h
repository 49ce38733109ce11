#pragma once
// The register's service commands: date and time (a new date waits for its confirmation),
// the resets, the serial number, the decimal point, the service-centre password, the
// authorisation key; and the driver's ping. The clock, the serial number and the decimal
// point are the status's own (EcrStatus), so the status queries answer what was set; the
// rest is here: World::instance().device().state<ServiceState>().

#include <optional>
#include <string>

#include "ZentorTypes.h"

namespace zentor {

struct ServiceState {
  std::optional<TDateTime> pendingDate;  // set by SetDate, until ConfirmDate
  int settingsResets = 0;
  int summaryResets = 0;
  int scPassword = 0;
  std::string authKey;  // 16 bytes, empty when none is written
};

constexpr int kAuthKeySize = 16;

}  // namespace zentor
