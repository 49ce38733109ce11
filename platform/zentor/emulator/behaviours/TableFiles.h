#pragma once
// The device's tables as a whole: back to their defaults, and to and from a file.

namespace zentor {

struct Device;

// Every table back to its default contents (InitTable, the technological reset).
void resetDeviceTables(Device& d);

}  // namespace zentor
