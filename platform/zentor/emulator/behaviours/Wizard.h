#pragma once
// What the registration wizard's roads need of the emulated register: the installed
// driver's version, the factory number (one value for ReadSerialNumber, the status and
// the FN table), a replaced FN and the closing of the FN's archive. Tests change the
// version through World::instance().state<DriverInfo>() (dropped by reset()).

#include <string>

namespace zentor {

struct Device;

struct DriverInfo {
  int major = 4;
  int minor = 15;
  int release = 0;
  int build = 700;
};

// The FN's own answer to a command its state does not allow (closing a closed archive).
constexpr int kFNWrongState = 2;

// Set once a factory number has been written with SetSerialNumber; another write is refused.
struct FactoryNumberLock {
  bool written = false;
};

// The register's factory number, everywhere the register answers it.
void setFactoryNumber(Device& d, const std::string& number);
// A new FN in place of the old one: its own serial number, no documents, no notifications,
// no registration, numbers from 1, ready to be registered.
void replaceFN(Device& d, const std::string& serial);
// True when a person may put a new FN in: the old one's fiscal mode is closed.
bool fnReplaceable(Device& d);
// The serial number of the next FN of the series.
std::string nextFnSerial(Device& d);

}  // namespace zentor
