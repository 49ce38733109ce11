#pragma once
// The emulated computer the wizard runs on here, in place of the real one: its serial
// ports and its registers' UDP announcements come from the driver stand-in
// (EmulatedNetwork.h). The program installs it.

#include <QObject>

#include "ComportUtils.h"
#include "EmulatedNetwork.h"

class TEmulatedSerialPorts : public ISerialPortEnumerator {
 public:
  std::vector<TSerialPortDevice> Devices() override;
};

// Installs the emulated ports and starts announcing to the wizard's announcement port (the
// announcer is a child of Owner).
void UseEmulatedWorld(QObject* Owner);
