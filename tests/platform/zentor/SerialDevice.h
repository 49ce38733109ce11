#pragma once
#include "Emulator.h"

// A register on a serial port, for addDevice.
inline zentor::Device SerialDevice(int com, int baud, bool linkDown = false) {
  zentor::Device d;
  d.comNumber = com;
  d.baudRate = baud;
  d.linkDown = linkDown;
  return d;
}
