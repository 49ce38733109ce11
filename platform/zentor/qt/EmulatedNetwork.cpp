/*
 * Turns the emulated world into what a device search sees: EmulatedSerialPorts copies each
 * emulated serial port's two names, and TEmulatedAnnouncer, whose timer starts in its constructor,
 * sends each announcement text as one UDP datagram to the loopback address.
 */
#include "EmulatedNetwork.h"

#include <QTimer>
#include <QUdpSocket>

#include "Emulator.h"
#include "behaviours/Network.h"

namespace {
constexpr int kAnnounceIntervalMs = 1000;
}

std::vector<TEmulatedSerialPort> EmulatedSerialPorts() {
  std::vector<TEmulatedSerialPort> out;
  for (const auto& port : zentor::serialPorts(zentor::World::instance()))
    out.push_back({port.friendlyName, port.hardwareId});
  return out;
}

TEmulatedAnnouncer::TEmulatedAnnouncer(quint16 Port, QObject* parent)
    : QObject(parent), FPort(Port), FSocket(new QUdpSocket(this)), FTimer(new QTimer(this)) {
  FTimer->setInterval(kAnnounceIntervalMs);
  connect(FTimer, &QTimer::timeout, this, &TEmulatedAnnouncer::Announce);
  // The first datagrams go out one interval after construction, not at once.
  FTimer->start();
}

void TEmulatedAnnouncer::Announce() {
  for (const auto& text : zentor::announcements(zentor::World::instance()))
    FSocket->writeDatagram(QByteArray::fromStdString(text), QHostAddress::LocalHost, FPort);
}
