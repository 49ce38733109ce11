#pragma once
// Device state behind the firmware and loader behaviours; tests set it through
// World::instance().device().state<...>().

#include <cstdint>
#include <string>
#include <string_view>

#include "Status.h"  // EcrStatus and FnVersion, which the firmware page checks

namespace zentor {

// The whole of a file the driver is given by name; false when it is missing, unreadable
// or empty (then kFileError).
bool readNonEmptyFile(const std::string& name, std::string& data);
// The register's files are written whole or not at all, through the tools' one writer: a
// failed write leaves the old file as it was. False when the file could not be written.
bool writeWholeFile(const std::string& name, std::string_view data);

constexpr int kFileError = -34;      // FileName missing, unreadable or empty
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
