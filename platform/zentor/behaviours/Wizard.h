#pragma once
// The installed driver's own version, as the wizard checks it before it lets the user
// on. Tests change it through World::instance().state<DriverInfo>() (dropped by reset()).

namespace zentor {

struct DriverInfo {
  int major = 4;
  int minor = 15;
  int release = 0;
  int build = 700;
};

}  // namespace zentor
