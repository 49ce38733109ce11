/*
 * Sends one GET or POST to the payment service and waits for it synchronously. Get and Post clear
 * the last response, check the address, store and log the request, and then call Execute. Execute
 * sends the request through the owned network manager and runs a local event loop until the reply
 * finishes or the time-out fires. It then fills the response with the status code, reason phrase
 * and body. Request bodies and responses are logged only after RedactSecrets.
 */
#include "SbpDataSender.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include "SbpTypes.h"
#include "untLogger.h"

namespace {

bool IsLoopbackHost(const QString& host) {
  if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
  QHostAddress address;
  return address.setAddress(host) && address.isLoopback();
}

}  // namespace

TDataSender::TDataSender()
    : FClient(std::make_unique<QNetworkAccessManager>()), FLogger(std::make_unique<TLogger>("TDataSender")) {}

TDataSender::~TDataSender() = default;

QUrl TDataSender::CheckedUrl(const QString& url) {
  // StrictMode makes a malformed address invalid instead of correcting it, so it falls into the
  // no-host error.
  QUrl u(url, QUrl::StrictMode);
  if (!u.isValid() || u.host().isEmpty())
    throw ESbpError(QStringLiteral("The payment service address has no host: \"%1\"").arg(url));
  QString scheme = u.scheme().toLower();
  if (scheme == QLatin1String("https")) return u;
  if (scheme == QLatin1String("http")) {
    if (IsLoopbackHost(u.host())) return u;
    throw ESbpError(QStringLiteral("Plain http is allowed only to this computer; use https: \"%1\"").arg(url));
  }
  throw ESbpError(QStringLiteral("Unsupported payment service address: \"%1\"").arg(url));
}

void TDataSender::Get(const QString& AUrl) {
  // The response is cleared first, so a request that throws in CheckedUrl or Execute leaves no
  // stale answer from the call before.
  FResponse = {};
  FRequest = {QStringLiteral("GET"), CheckedUrl(AUrl), {}};
  FLogger->Debug("GET: " + AUrl.toStdString());
  Execute();
}

void TDataSender::Post(const QString& AUrl, const TJsonWriter& Json) {
  FResponse = {};
  FRequest = {QStringLiteral("POST"), CheckedUrl(AUrl), Json.ToJson()};
  FLogger->Debug("POST: " + AUrl.toStdString());
  FLogger->Debug("POST: " + RedactSecrets(QString::fromUtf8(FRequest.Body)).toStdString());
  Execute();
}

void TDataSender::Execute() {
  QNetworkRequest request(FRequest.Url);
  request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray(kUserAgent));
  // A redirect could lead a request (and its password) off to a plain-http or other host.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  // The reply is owned here and deleted when Execute returns or throws, including after an abort.
  std::unique_ptr<QNetworkReply> reply;
  if (FRequest.Method == QLatin1String("POST")) {
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
    reply.reset(FClient->post(request, FRequest.Body));
  } else {
    reply.reset(FClient->get(request));
  }

  QEventLoop loop;
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
  QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
  timer.start(FTimeoutMs);
  // User input is held back during the wait, so the page cannot start another exchange in the
  // middle of this one. The check before exec covers a reply that has already finished.
  if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);

  // A reply that is still unfinished here means the timer fired, for example after 30000 ms by
  // default. It is aborted and reported as a time-out.
  if (!reply->isFinished()) {
    reply->abort();
    QString message = QStringLiteral("No answer from %1 within %2 ms").arg(FRequest.Url.toString()).arg(FTimeoutMs);
    FLogger->Error(message.toStdString());
    throw ESbpError(message);
  }
  QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  // A missing status code means no HTTP answer arrived at all, for example after a connection or
  // TLS failure. Any real status, including 4xx and 5xx, is stored without raising and left to the
  // caller.
  if (!status.isValid()) {
    QString message = QStringLiteral("%1: %2").arg(FRequest.Url.toString(), reply->errorString());
    FLogger->Error(message.toStdString());
    throw ESbpError(message);
  }
  FResponse.StatusCode = status.toInt();
  FResponse.StatusText = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
  FResponse.Content = reply->readAll();
  FLogger->Debug("Resp status code: " + std::to_string(FResponse.StatusCode));
  FLogger->Debug("Resp status text: " + FResponse.StatusText.toStdString());
  FLogger->Debug("Resp JSON: " + RedactSecrets(QString::fromUtf8(FResponse.Content)).toStdString());
}
