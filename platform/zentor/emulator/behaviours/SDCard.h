#pragma once
// The register's SD card: LoadBlockOnSDCard writes a loader (FileType 0) or firmware
// (FileType 1) file block by block (BlockNumber from 0, BlockData as bytes); block 0
// starts the file anew, an empty block closes it. Formatting (raw command FE 04) is an
// extended service command (ExtendedService.h).

#include <string>

namespace zentor {

struct SDCard {
  // Loaded piece by piece by methods that change nothing the store keeps: never copied to
  // undo a method (Device::undoMethod).
  static constexpr bool kUndoneByCopy = false;
  struct File {
    std::string data;
    int blocks = 0;      // blocks written since block 0
    bool closed = false; // an empty closing block came
  };
  File files[2];  // by FileType
  int formats = 0;  // times the card was formatted
};

}  // namespace zentor
