/*
 * Listens for registers' UDP announcements. Start binds the socket, each arriving datagram is
 * handed to the item list, and OnFound is called for each item the list returns. Stop and the
 * destructor close the socket and clear the list.
 */
#include "TCPDeviceSearch.h"

#include <QNetworkDatagram>
#include <QUdpSocket>
#include <atomic>

namespace {
// Shared by every instance and read at each Start, so a port set later applies from the next Start
// on.
std::atomic<quint16> FListenPort{TTCPDeviceSearch::kAnnouncementPort};
}

void TTCPDeviceSearch::SetListenPort(quint16 Port) { FListenPort = Port; }

TTCPDeviceSearch::TTCPDeviceSearch(QObject* parent) : QObject(parent), FServer(new QUdpSocket(this)) {
  connect(FServer, &QUdpSocket::readyRead, this, &TTCPDeviceSearch::ServerUDPRead);
}

TTCPDeviceSearch::~TTCPDeviceSearch() {
  FItems.Clear();
  FServer->close();
}

bool TTCPDeviceSearch::Start() {
  if (Active()) return true;
  // Not shared: a second listener would steal the datagrams instead of failing.
  return FServer->bind(QHostAddress::AnyIPv4, FListenPort, QAbstractSocket::DontShareAddress);
}

void TTCPDeviceSearch::Stop() {
  FServer->close();
  FItems.Clear();
}

bool TTCPDeviceSearch::Active() const { return FServer->state() == QAbstractSocket::BoundState; }

quint16 TTCPDeviceSearch::BoundPort() const { return Active() ? FServer->localPort() : 0; }

void TTCPDeviceSearch::ServerUDPRead() {
  while (FServer->hasPendingDatagrams()) {
    const QByteArray data = FServer->receiveDatagram().data();
    TTCPSearchItem* item = FItems.AddAnnouncement(std::string_view(data.constData(), static_cast<size_t>(data.size())));
    // A null item gets no OnFound call, and neither does any item while OnFound is unset.
    if (item && OnFound) OnFound(item);
  }
}
