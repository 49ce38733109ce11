#pragma once
// The system's serial ports as Qt reports them, named by the COM-number rule of
// ComportUtils.

#include "ComportUtils.h"

class TSerialPortInfoEnumerator : public ISerialPortEnumerator {
 public:
  std::vector<TSerialPortDevice> Devices() override;
};
