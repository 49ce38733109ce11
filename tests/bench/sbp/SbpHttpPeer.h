#pragma once
// A one-request-per-connection HTTP peer on 127.0.0.1 for the payment-service client's
// tests. It lives on the test's thread: the client's local event loop runs its signals.

#include <QByteArray>
#include <QMap>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>

#include <deque>
#include <memory>
#include <vector>

struct TPeerRequest {
  QByteArray Method;
  QByteArray Path;
  QMap<QByteArray, QByteArray> Headers;  // names in lower case
  QByteArray Body;
};

struct TPeerAnswer {
  int Status = 200;
  QByteArray Reason = "OK";
  QByteArray Body = "{}";
  bool Raw = false;  // Body is the whole answer
};

class THttpPeer {
 public:
  explicit THttpPeer(std::unique_ptr<QTcpServer> server = std::make_unique<QTcpServer>())
      : FServer(std::move(server)) {
    QObject::connect(FServer.get(), &QTcpServer::pendingConnectionAvailable, [this] { Accept(); });
    FServer->listen(QHostAddress::LocalHost);
  }

  QString Url(const QString& scheme = "http") const {
    return QStringLiteral("%1://127.0.0.1:%2").arg(scheme).arg(FServer->serverPort());
  }
  // Answers in order; without one queued the answer is 200 "{}".
  void Answer(int status, const QByteArray& reason, const QByteArray& body) {
    FAnswers.push_back({status, reason, body});
  }
  void Answer(const QByteArray& body) { Answer(200, "OK", body); }
  // Answers with these bytes as they are (status line, headers and body), then closes.
  void AnswerRaw(const QByteArray& wire) { FAnswers.push_back({0, {}, wire, true}); }
  // Reads requests and never answers them.
  void StaySilent() { FSilent = true; }
  // Reads each of the next count requests in full, then closes its connection unanswered.
  void DropAfterReading(int count) { FDrops = count; }

  const std::vector<TPeerRequest>& Requests() const { return FRequests; }
  int Connections() const { return FConnections; }

 private:
  void Accept() {
    while (QTcpSocket* socket = FServer->nextPendingConnection()) {
      ++FConnections;
      auto buffer = std::make_shared<QByteArray>();
      QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
      QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
        *buffer += socket->readAll();
        Handle(socket, *buffer);
      });
    }
  }

  void Handle(QTcpSocket* socket, QByteArray& buffer) {
    qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0) return;
    TPeerRequest req;
    QList<QByteArray> lines = buffer.left(end).split('\n');
    QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    req.Method = first.value(0);
    req.Path = first.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
      qsizetype colon = lines[i].indexOf(':');
      if (colon > 0) req.Headers[lines[i].left(colon).trimmed().toLower()] = lines[i].mid(colon + 1).trimmed();
    }
    qsizetype length = req.Headers.value("content-length", "0").toLongLong();
    if (buffer.size() < end + 4 + length) return;
    req.Body = buffer.mid(end + 4, length);
    buffer.clear();
    FRequests.push_back(req);
    if (FSilent) return;
    if (FDrops > 0) {
      --FDrops;
      socket->disconnectFromHost();
      return;
    }
    TPeerAnswer answer;
    if (!FAnswers.empty()) {
      answer = FAnswers.front();
      FAnswers.pop_front();
    }
    if (answer.Raw) {
      socket->write(answer.Body);
      socket->disconnectFromHost();
      return;
    }
    socket->write("HTTP/1.1 " + QByteArray::number(answer.Status) + ' ' + answer.Reason +
                  "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(answer.Body.size()) +
                  "\r\nConnection: close\r\n\r\n" + answer.Body);
    socket->disconnectFromHost();
  }

  std::unique_ptr<QTcpServer> FServer;
  std::deque<TPeerAnswer> FAnswers;
  std::vector<TPeerRequest> FRequests;
  int FConnections = 0;
  bool FSilent = false;
  int FDrops = 0;
};
