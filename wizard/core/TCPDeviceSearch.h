#pragma once
// TTCPDeviceSearch: listens for the registers' announcements on UDP port 16327 and
// keeps one entry per serial number. Datagrams arrive on the thread that owns it (the
// main thread), so its list and the page's are touched there only.

#include <QObject>
#include <functional>

#include "TCPSearchItems.h"

class QUdpSocket;

using TOnFoundProc = std::function<void(TTCPSearchItem* Item)>;

class TTCPDeviceSearch : public QObject {
  Q_OBJECT
 public:
  static constexpr quint16 kAnnouncementPort = 16327;

  explicit TTCPDeviceSearch(QObject* parent = nullptr);
  ~TTCPDeviceSearch() override;

  // Listens on every local IPv4 address; false when the port cannot be had (another
  // program holds it).
  bool Start();
  // Stops listening and forgets every announced register.
  void Stop();
  bool Active() const;
  // The port listened on; 0 while stopped.
  quint16 BoundPort() const;

  TTCPSearchItems& Items() { return FItems; }
  TOnFoundProc OnFound;

  // The port Start listens on: 16327, or 0 for one the system chooses (tests).
  static void SetListenPort(quint16 Port);

 private:
  void ServerUDPRead();

  QUdpSocket* FServer;
  TTCPSearchItems FItems;
};
