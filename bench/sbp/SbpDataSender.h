#pragma once
// One HTTP exchange with the payment service, logged with the secrets hidden. The exchange
// runs on a helper thread while the caller waits in a local event loop, so the window
// keeps painting; it never lasts longer than the time-out.

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <memory>

class TJsonWriter;
class TLogger;
class THttpTransfer;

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
  // Longest response body that is read; a longer one is an error.
  static constexpr qsizetype kMaxResponseBytes = 1024 * 1024;
  static constexpr const char* kUserAgent = "KESTROM CLIENT/1.0";

  TDataSender();
  ~TDataSender();
  TDataSender(const TDataSender&) = delete;
  TDataSender& operator=(const TDataSender&) = delete;

  const TSbpRequest& Request() const { return FRequest; }
  const TSbpResponse& Respone() const { return FResponse; }
  int Timeout() const { return FTimeoutMs; }
  void SetTimeout(int ms) { FTimeoutMs = ms; }

  // A request leaves at most once: a connection lost after sending raises ESbpError and is
  // never retried, since the service may already have acted on it (a payment, a refund).
  void Get(const QString& AUrl);
  void Post(const QString& AUrl, const TJsonWriter& Json);

  // Raises ESbpError unless the address is https with a host, or http to a loopback host.
  static QUrl CheckedUrl(const QString& url);

 private:
  void CheckIdle() const;
  void Execute();
  [[noreturn]] void Fail(const QString& message);

  std::unique_ptr<THttpTransfer> FClient;
  std::unique_ptr<TLogger> FLogger;
  TSbpRequest FRequest;
  TSbpResponse FResponse;
  int FTimeoutMs = kDefaultTimeoutMs;
  bool FBusy = false;
};
