/*
 * Collects what a register sends to an open port and shows it as text. btnOpenPortClick binds
 * either the TCP server or the UDP socket. NewConnection admits TCP peers into FClients, each with
 * its own idle timer. Every read from either path goes through ServerData, which decodes with
 * CashControlText, appends to the memo, trims it and adds CashControlLineCount to FLineCount.
 * DropClient is the one place a peer leaves FClients, and both btnClosePortClick and the
 * destructor drop every peer through it.
 */
#include "fmuCashControl.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QNetworkDatagram>
#include <QRadioButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QUdpSocket>
#include <stdexcept>

#include "AnsiText.h"
#include "LangUtils.h"
#include "untDialogs.h"
#include "untPageControls.h"
#include "WholeFile.h"
#include "untUtil.h"

QString CashControlText(const QByteArray& Data, bool Cp866) {
  // CP866 goes through 1251 too, so what 1251 lacks (the box drawing) reads as '?'.
  if (!Cp866) return FromAnsi(Data);
  return FromAnsi(QByteArray::fromStdString(Str866To1251(std::string_view(Data.constData(), static_cast<std::size_t>(Data.size())))));
}

// Counts one line for each start position: each pass reads up to the next CR or LF, then consumes
// one CR and one LF after it, so CR LF is a single break. For example, "a\r\rb" counts 3 (a, an
// empty line, b), "a\r\n" counts 1, and empty text counts 0.
int CashControlLineCount(const QString& Text) {
  int count = 0;
  qsizetype i = 0;
  const qsizetype n = Text.size();
  while (i < n) {
    ++count;
    while (i < n && Text[i] != '\r' && Text[i] != '\n') ++i;
    if (i < n && Text[i] == '\r') ++i;
    if (i < n && Text[i] == '\n') ++i;
  }
  return count;
}

namespace {
// Why a listener could not open its port, in our words (the sockets' own are English).
std::runtime_error ListenFailed(QAbstractSocket::SocketError Error, uint Port) {
  // The four errors an operator can act on get their own text; any other is reported by its
  // numeric code.
  QString reason;
  switch (Error) {
    case QAbstractSocket::AddressInUseError: reason = GetRes("порт уже занят другой программой"); break;
    case QAbstractSocket::SocketAccessError: reason = GetRes("нет прав на этот порт"); break;
    case QAbstractSocket::SocketResourceError: reason = GetRes("недостаточно системных ресурсов"); break;
    case QAbstractSocket::SocketAddressNotAvailableError: reason = GetRes("адрес недоступен"); break;
    default: reason = GetRes("ошибка сети, код %1").arg(static_cast<int>(Error));
  }
  return std::runtime_error(GetRes("Не удалось открыть порт %1: %2").arg(Port).arg(reason).toStdString());
}
}  // namespace

TfmCashControl::TfmCashControl(QWidget* parent) : TPage(parent) {
  setObjectName("fmCashControl");
  setWindowTitle(GetRes("CashControl"));

  // Both servers are children of the page and are created closed; only btnOpenPortClick binds
  // them.
  FTCPServer = new QTcpServer(this);
  FUDPServer = new QUdpSocket(this);
  connect(FTCPServer, &QTcpServer::newConnection, this, &TfmCashControl::NewConnection);
  connect(FUDPServer, &QUdpSocket::readyRead, this, &TfmCashControl::UdpReadyRead);

  rbTCP = Named(new QRadioButton("TCP"), "rbTCP");
  rbUDP = Named(new QRadioButton("UDP"), "rbUDP");
  rbTCP->setChecked(true);
  edtPort = PageEdit("edtPort", nullptr, "4000");
  edtPort->setMaxLength(100);
  chbShowData = PageCheckBox("chbShowData", "Отображать данные", nullptr, true);
  chbCP866 = PageCheckBox("chbCP866", "Кодировка CP866", nullptr, true);
  Memo = ResultMemo("Memo");
  lblCount = Named(new QLabel("0"), "lblCount");

  btnOpenPort = PageButton("btnOpenPort", "Открыть порт");
  btnClosePort = PageButton("btnClosePort", "Закрыть порт");
  btnClosePort->setEnabled(false);
  auto* btnClear = PageButton("btnClear", "Очистить");
  auto* btnSaveData = PageButton("btnSaveData", "Сохранить");
  // Not driver actions: their own enabling must survive, so no page bracket.
  ConnectGuarded(btnOpenPort, &TfmCashControl::btnOpenPortClick);
  ConnectGuarded(btnClosePort, &TfmCashControl::btnClosePortClick);
  ConnectGuarded(btnClear, &TfmCashControl::btnClearClick);
  ConnectGuarded(btnSaveData, &TfmCashControl::btnSaveDataClick);

  auto* protocol = new QHBoxLayout;
  protocol->addWidget(rbTCP);
  protocol->addWidget(rbUDP);
  protocol->addStretch(1);
  auto* grid = new QGridLayout;
  int row = 0;
  AddRow(grid, row, "Протокол:", new QWidget);
  // AddRow has already advanced row past the "Протокол:" row, whose cell holds an empty
  // placeholder widget, so the radio buttons go into row - 1, column 1.
  grid->addLayout(protocol, row - 1, 1);
  AddRow(grid, row, "Порт:", edtPort);
  grid->addWidget(chbShowData, row++, 1);
  grid->addWidget(chbCP866, row++, 1);
  auto* count = new QHBoxLayout;
  count->addWidget(Caption("Количество пакетов: "));
  count->addWidget(lblCount);
  count->addStretch(1);

  auto* left = new QVBoxLayout;
  left->addLayout(grid);
  left->addWidget(Memo, 1);
  left->addLayout(count);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addLayout(ButtonColumn({btnOpenPort, btnClosePort, btnClear, btnSaveData}));
}

TfmCashControl::~TfmCashControl() {
  // values() returns a copy, so DropClient can remove each socket from FClients while the loop
  // runs.
  for (QTcpSocket* socket : FClients.values()) DropClient(socket);
}

// Checks the TCP server first, then the UDP socket; when neither is open, the result is 0.
quint16 TfmCashControl::ListeningPort() const {
  if (FTCPServer->isListening()) return FTCPServer->serverPort();
  if (FUDPServer->state() == QAbstractSocket::BoundState) return FUDPServer->localPort();
  return 0;
}

void TfmCashControl::btnOpenPortClick() {
  bool ok = false;
  // toUInt fails on empty or non-numeric text (surrounding spaces are trimmed first). Values above
  // 65535 would not fit quint16, so they are rejected before the cast.
  const uint port = edtPort->text().trimmed().toUInt(&ok);
  if (!ok || port > 65535)
    throw std::runtime_error((GetRes("Неверный номер порта") + ": " + edtPort->text()).toStdString());
  // Each opening starts a new line count; the label keeps the old number until the next packet
  // arrives.
  FLineCount = 0;
  if (rbTCP->isChecked()) {
    // Closing first means listen or bind is never tried on a server that is still open.
    FTCPServer->close();
    if (!FTCPServer->listen(QHostAddress::Any, static_cast<quint16>(port)))
      throw ListenFailed(FTCPServer->serverError(), port);
  } else {
    FUDPServer->close();
    if (!FUDPServer->bind(QHostAddress::Any, static_cast<quint16>(port)))
      throw ListenFailed(FUDPServer->error(), port);
  }
  // Port 0 lets the system choose: the operator needs to know which one to give the register.
  if (port == 0) edtPort->setText(QString::number(ListeningPort()));
  // Reached only after a successful bind; a throw above leaves the buttons as they were, so the
  // operator can retry.
  btnOpenPort->setEnabled(false);
  btnClosePort->setEnabled(true);
  btnClosePort->setFocus();
}

void TfmCashControl::btnClosePortClick() {
  // Closing the server only stops new connections; peers already admitted stay alive until
  // dropped, so they are dropped explicitly.
  FTCPServer->close();
  for (QTcpSocket* socket : FClients.values()) DropClient(socket);
  FUDPServer->close();
  btnClosePort->setEnabled(false);
  btnOpenPort->setEnabled(true);
  btnOpenPort->setFocus();
}

void TfmCashControl::btnClearClick() { Memo->clear(); }

void TfmCashControl::btnSaveDataClick() {
  // The dialog asked about the name typed; the extension added may name another file.
  const QString path = SaveNameWithExt(
      this, Dialogs().saveFileNameFilter(this, QString(), "CashControl", GetRes("Текстовый файл (*.txt)")), ".txt");
  if (path.isEmpty()) return;
  QByteArray data;
  // The text is split at LF and every line, the last one included, gets CR LF. So "a\nb" is
  // written as "a\r\nb\r\n" in UTF-8, and an empty memo gives a file holding a single CR LF.
  const QStringList lines = Memo->toPlainText().split('\n');
  for (const QString& line : lines) data += (line + "\r\n").toUtf8();
  WriteWholeFile(path, data);
}

void TfmCashControl::NewConnection() {
  // Drains every pending connection in one call, since a single newConnection signal may stand for
  // several.
  while (QTcpSocket* socket = FTCPServer->nextPendingConnection()) {
    // With 64 peers in FClients, the next one is aborted at once and never enters the set.
    if (FClients.size() >= MaxConnections) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    FClients.insert(socket);
    // The timer is a child of the socket, so it is deleted with it. It is restarted on every read,
    // so only a silence of FIdleTimeoutMs closes the peer.
    auto* idle = new QTimer(socket);
    idle->setSingleShot(true);
    connect(idle, &QTimer::timeout, this, [this, socket] { DropClient(socket); });
    idle->start(FIdleTimeoutMs);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, idle] {
      idle->start(FIdleTimeoutMs);
      ServerData(socket->readAll());
    });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
      // Bytes still buffered when the peer disconnects are passed on before the socket is dropped,
      // so the last packet is not lost.
      if (socket->bytesAvailable() > 0) ServerData(socket->readAll());
      DropClient(socket);
    });
  }
}

void TfmCashControl::DropClient(QTcpSocket* Socket) {
  // The idle timeout and the disconnect can both reach here for one socket; remove returns false
  // for a socket already dropped, so the second call does nothing.
  if (!FClients.remove(Socket)) return;
  // Breaking the socket's connections to this page first keeps abort from re-entering through the
  // disconnected handler. deleteLater defers deletion because this may run inside one of that
  // socket's own signals.
  Socket->disconnect(this);
  Socket->abort();
  Socket->deleteLater();
}

void TfmCashControl::UdpReadyRead() {
  while (FUDPServer->hasPendingDatagrams()) ServerData(FUDPServer->receiveDatagram().data());
}

void TfmCashControl::ServerData(const QByteArray& Data) {
  // Decoding and counting happen even when display is off; only the memo update is skipped.
  const QString text = CashControlText(Data, chbCP866->isChecked());
  if (chbShowData->isChecked()) {
    QTextCursor cursor(Memo->document());
    cursor.movePosition(QTextCursor::End);
    // The memo breaks lines at LF; CR LF and a lone CR show as one break each.
    QString shown = text;
    // CR LF must be replaced before a lone CR; otherwise it would turn into two line breaks.
    shown.replace("\r\n", "\n").replace('\r', '\n');
    cursor.insertText(shown);
    // Drop the oldest text once well beyond the cap, so trimming is rare.
    const int excess = Memo->document()->characterCount() - MaxKeptChars;
    if (excess > MaxKeptChars / 8) {
      // A fresh cursor sits at position 0, so KeepAnchor selects from the start of the document up
      // to excess.
      QTextCursor head(Memo->document());
      head.setPosition(excess, QTextCursor::KeepAnchor);
      head.removeSelectedText();
    }
  }
  // Each call counts its own text from a fresh line, so a line split across two packets is counted
  // twice.
  FLineCount += CashControlLineCount(text);
  lblCount->setText(QString::number(FLineCount));
}
