#pragma once
// Memory dumps of the register's parts: DampRequest names a part (DeviceCode) and
// answers its block count; GetData gives the blocks one by one as bytes;
// InterruptDataStream ends the stream. Tests set the parts' contents through
// World::instance().device().state<MemoryDumps>().

#include <map>
#include <string>

namespace zentor {

constexpr int kDumpBlockSize = 32;

struct MemoryDumps {
  // Loaded piece by piece by methods that change nothing the store keeps: never copied to
  // undo a method (Device::undoMethod).
  static constexpr bool kUndoneByCopy = false;
  // Contents by device code; a code without one is no part of this register.
  std::map<int, std::string> parts;
  // The stream DampRequest opened: its part and the blocks given so far.
  bool streaming = false;
  int code = 0;
  int blocksGiven = 0;

  MemoryDumps();
};

// The description the register gives of a part.
std::string dumpDeviceDescription(int code);

}  // namespace zentor
