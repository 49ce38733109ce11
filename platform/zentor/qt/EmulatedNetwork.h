#pragma once
// What the emulated world shows a program as its computer's surroundings: the serial ports
// its registers sit on, and the UDP announcements of those reachable over TCP. A program
// that searches for devices takes these in place of the real ports and network.

#include <QObject>
#include <string>
#include <vector>

class QTimer;
class QUdpSocket;

struct TEmulatedSerialPort {
  std::string FriendlyName;  // "... (COMn)"
  std::string HardwareId;
};

// The serial ports of the emulated computer, one per register on a port.
std::vector<TEmulatedSerialPort> EmulatedSerialPorts();

// Sends every register's announcement to 127.0.0.1 at a port once a second, as registers
// on a network do.
class TEmulatedAnnouncer : public QObject {
  Q_OBJECT
 public:
  explicit TEmulatedAnnouncer(quint16 Port, QObject* parent = nullptr);
  // Sends every announcement once.
  void Announce();

 private:
  quint16 FPort;
  QUdpSocket* FSocket;
  QTimer* FTimer;
};
