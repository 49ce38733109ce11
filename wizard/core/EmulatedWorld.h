#pragma once
// The emulated computer the wizard runs on here, in place of the real one: its serial
// ports come from the emulated register's world, and its registers that answer over TCP
// announce themselves with real UDP datagrams to the loopback address, once a second.
// The only unit of the wizard that looks into the emulator; the program installs it.

#include <QObject>

#include "ComportUtils.h"

class QTimer;
class QUdpSocket;

class TEmulatedSerialPorts : public ISerialPortEnumerator {
 public:
  std::vector<TSerialPortDevice> Devices() override;
};

class TEmulatedAnnouncer : public QObject {
  Q_OBJECT
 public:
  // Announces to 127.0.0.1 at Port.
  explicit TEmulatedAnnouncer(quint16 Port, QObject* parent = nullptr);
  // Sends every announcement once.
  void Announce();

 private:
  quint16 FPort;
  QUdpSocket* FSocket;
  QTimer* FTimer;
};

// Installs the emulated ports and starts announcing to port 16327 (the announcer is a
// child of Owner).
void UseEmulatedWorld(QObject* Owner);
