#pragma once
// TfmCashControl ("CashControl"): a network listener for the data a register sends. A TCP
// or UDP server on the operator's port collects the received text in a memo, counts its
// lines and can save it. What it keeps is capped, so a flooding peer cannot exhaust memory.

#include <QByteArray>
#include <QSet>
#include <QString>

#include "untPages.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTcpServer;
class QTcpSocket;
class QUdpSocket;

// Received bytes as text: one character per byte in code page 1251, first converted from
// code page 866 when Cp866 is set.
QString CashControlText(const QByteArray& Data, bool Cp866);
// The lines of Text split at CR, LF or CR LF; a break at the very end adds no empty line.
int CashControlLineCount(const QString& Text);

class TfmCashControl : public TPage {
  Q_OBJECT
 public:
  // Text beyond this many characters is dropped from the start of the memo.
  static constexpr int MaxKeptChars = 4 * 1024 * 1024;
  // TCP peers served at once; one more is closed as it comes, so idle or stray peers
  // cannot take every file descriptor.
  static constexpr int MaxConnections = 64;
  // A TCP peer that sends nothing for this long is closed.
  static constexpr int DefaultIdleTimeoutMs = 5 * 60 * 1000;

  explicit TfmCashControl(QWidget* parent = nullptr);
  // Drops the TCP peers first: their sockets die with the server, after this page's members.
  ~TfmCashControl() override;

  void btnOpenPortClick();
  void btnClosePortClick();
  void btnClearClick();
  void btnSaveDataClick();
  // One read of either server.
  void ServerData(const QByteArray& Data);

  int LineCount() const { return FLineCount; }
  // The port the open server listens on (0: none); the operator's port 0 picks a free one.
  quint16 ListeningPort() const;
  // TCP peers now connected.
  int ConnectionCount() const { return static_cast<int>(FClients.size()); }
  // For new connections.
  void SetIdleTimeout(int Ms) { FIdleTimeoutMs = Ms; }

 private:
  void NewConnection();
  void UdpReadyRead();
  void DropClient(QTcpSocket* Socket);

  QTcpServer* FTCPServer;
  QUdpSocket* FUDPServer;
  int FLineCount = 0;
  QSet<QTcpSocket*> FClients;
  int FIdleTimeoutMs = DefaultIdleTimeoutMs;

  QRadioButton* rbTCP;
  QRadioButton* rbUDP;
  QLineEdit* edtPort;
  QCheckBox* chbShowData;
  QCheckBox* chbCP866;
  QPlainTextEdit* Memo;
  QLabel* lblCount;
  QPushButton* btnOpenPort;
  QPushButton* btnClosePort;
};
