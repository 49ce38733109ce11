#pragma once
// Device state behind the firmware and loader behaviours; tests set it through
// World::instance().device().state<...>().

#include <cstdint>
#include <string>

#include "Files.h"   // kFileError, which the firmware update answers too
#include "Status.h"  // EcrStatus and FnVersion, which the firmware page checks

namespace zentor {

constexpr int kUpdateRunning = -35;  // UpdateFirmware while an update runs

// The firmware update that the driver runs; UpdateFirmwareStatus is the status number.
struct FirmwareJob {
  enum Status { Idle = 0, Running = 1, Done = 2, Cancelled = 3, Failed = 4 };
  Status status = Idle;
  int64_t startMs = 0;
  int method = 0;  // UpdateFirmwareMethod: 0 DFU, 1 XMODEM
  std::string file;
};

struct LoaderInfo {
  std::string version = "2.1.0.14";
};

}  // namespace zentor
