// The driver's version properties, which the wizard's connection page compares with
// the lowest version it works with.
#include "Wizard.h"

#include "../Behaviours.h"
#include "../Emulator.h"

namespace zentor {

void registerWizardBehaviours(World& w) {
  auto publish = [](CallContext& c) {
    const DriverInfo& d = c.world.state<DriverInfo>();
    c.setInt("DriverMajorVersion", d.major);
    c.setInt("DriverMinorVersion", d.minor);
    c.setInt("DriverRelease", d.release);
    c.setInt("DriverBuild", d.build);
    c.setStr("DriverVersion", std::to_string(d.major) + "." + std::to_string(d.minor) + "." +
                                  std::to_string(d.release) + "." + std::to_string(d.build));
  };
  for (const char* name : {"DriverMajorVersion", "DriverMinorVersion", "DriverRelease", "DriverBuild", "DriverVersion"})
    w.addReader(name, publish);
}

}  // namespace zentor
