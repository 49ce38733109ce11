#pragma once
// Extended service commands (0xFE and a second byte, then four bytes) and the FN's
// support of the OSU mode. Tests read and change device.state<ExtendedService>().

#include <string>

namespace zentor {

struct ExtendedService {
  bool ethernet100 = false;
  bool dfuMode = false;
  int lastFDDateSets = 0;
  std::string boardFirmware = "QX-BOARD 2.4.17";
  int osuSupport = 0;  // FNOSUSupportStatus: 0, 1, or 255 when the FN lacks it
};

// The four bytes that unlock the key-update and last-document-date commands.
inline constexpr std::string_view kServicePassword{"\x5A\x17\xC3\x08", 4};

}  // namespace zentor
