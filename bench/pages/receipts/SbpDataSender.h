#pragma once
// One HTTP exchange with the payment service, logged with the secrets hidden. The call
// waits in a local event loop, never longer than the time-out.

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <memory>

class QNetworkAccessManager;
class TJsonWriter;
class TLogger;

struct TSbpRequest {
  QString Method;
  QUrl Url;
  QByteArray Body;
};

struct TSbpResponse {
  int StatusCode = 0;
  QString StatusText;
  QByteArray Content;
};

class TDataSender {
 public:
  static constexpr int kDefaultTimeoutMs = 30000;
  static constexpr const char* kUserAgent = "KESTROM CLIENT/1.0";

  TDataSender();
  ~TDataSender();
  TDataSender(const TDataSender&) = delete;
  TDataSender& operator=(const TDataSender&) = delete;

  const TSbpRequest& Request() const { return FRequest; }
  const TSbpResponse& Respone() const { return FResponse; }
  int Timeout() const { return FTimeoutMs; }
  void SetTimeout(int ms) { FTimeoutMs = ms; }

  void Get(const QString& AUrl);
  void Post(const QString& AUrl, const TJsonWriter& Json);

  // Raises ESbpError unless the address is https with a host, or http to a loopback host.
  static QUrl CheckedUrl(const QString& url);

 private:
  void Execute();

  std::unique_ptr<QNetworkAccessManager> FClient;
  std::unique_ptr<TLogger> FLogger;
  TSbpRequest FRequest;
  TSbpResponse FResponse;
  int FTimeoutMs = kDefaultTimeoutMs;
};
