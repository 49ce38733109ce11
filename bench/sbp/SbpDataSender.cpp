#include "SbpDataSender.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "SbpTypes.h"
#include "untLogger.h"
#include "untPages.h"

namespace {

bool IsLoopbackHost(const QString& host) {
  if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
  QHostAddress address;
  return address.setAddress(host) && address.isLoopback();
}

}  // namespace

// One libcurl handle. libcurl is used rather than Qt's HTTP layer because Qt silently sends a
// request again on a new connection when the peer closes after reading it, and offers no way
// to stop that; a payment or refund must never go out twice.
class THttpTransfer {
 public:
  struct TResult {
    CURLcode Code = CURLE_OK;
    QString Error;
    long Status = 0;
    QByteArray Reason;
    QByteArray Body;
    bool TooLarge = false;
  };

  THttpTransfer() {
    static const CURLcode globalInit = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (globalInit == CURLE_OK) FHandle = curl_easy_init();
  }
  ~THttpTransfer() {
    if (FHandle) curl_easy_cleanup(FHandle);
  }
  THttpTransfer(const THttpTransfer&) = delete;
  THttpTransfer& operator=(const THttpTransfer&) = delete;

  // Sets the handle up for one exchange; Perform then runs it on any one thread.
  bool Prepare(const TSbpRequest& request, int timeoutMs) {
    FResult = {};
    FErrorBuffer[0] = '\0';
    FUrl = request.Url.toString(QUrl::FullyEncoded).toUtf8();
    if (!FHandle) return false;
    curl_easy_reset(FHandle);
    FHeaders.reset();
    CURL* h = FHandle;
    curl_easy_setopt(h, CURLOPT_URL, FUrl.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, FErrorBuffer);
    curl_easy_setopt(h, CURLOPT_USERAGENT, TDataSender::kUserAgent);
    // An environment proxy would carry plain http off this computer.
    curl_easy_setopt(h, CURLOPT_PROXY, "");
    // A redirect could lead a request (and its password) off to a plain-http or other host.
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    // libcurl takes 0 as "no limit".
    const long timeout = std::max(timeoutMs, 1);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, timeout);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, timeout);
    // libcurl retries a request only on a reused connection that turns out dead; a fresh
    // connection for every exchange leaves it nothing to retry.
    curl_easy_setopt(h, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(h, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(h, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(TDataSender::kMaxResponseBytes));
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &THttpTransfer::WriteBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &FResult);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &THttpTransfer::ReadHeader);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &FResult);
    if (request.Method == QLatin1String("POST")) {
      // No "Expect: 100-continue": a refused expectation makes libcurl send the body again.
      AddHeader("Content-Type: application/json");
      AddHeader("Expect:");
      curl_easy_setopt(h, CURLOPT_POST, 1L);
      curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.Body.size()));
      curl_easy_setopt(h, CURLOPT_POSTFIELDS, request.Body.constData());
      curl_easy_setopt(h, CURLOPT_HTTPHEADER, FHeaders.get());
    } else {
      curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    }
    return true;
  }

  void Perform() {
    FResult.Code = curl_easy_perform(FHandle);
    if (FResult.Code == CURLE_OK) curl_easy_getinfo(FHandle, CURLINFO_RESPONSE_CODE, &FResult.Status);
    FResult.Error = QString::fromUtf8(FErrorBuffer[0] ? FErrorBuffer : curl_easy_strerror(FResult.Code)).trimmed();
  }

  const TResult& Result() const { return FResult; }

 private:
  struct TSlistFree {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
  };

  void AddHeader(const char* line) { FHeaders.reset(curl_slist_append(FHeaders.release(), line)); }

  static size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* result = static_cast<TResult*>(user);
    const size_t n = size * count;
    if (n > static_cast<size_t>(TDataSender::kMaxResponseBytes - result->Body.size())) {
      result->TooLarge = true;
      return 0;  // any short count ends the transfer
    }
    result->Body.append(data, static_cast<qsizetype>(n));
    return n;
  }

  static size_t ReadHeader(char* data, size_t size, size_t count, void* user) {
    // libcurl itself bounds the header lines' total size.
    auto* result = static_cast<TResult*>(user);
    const size_t n = size * count;
    QByteArray line(data, static_cast<qsizetype>(n));
    if (line.startsWith("HTTP/")) {  // the status line: "HTTP/1.1 200 OK"; the last one counts
      line = line.trimmed();
      qsizetype code = line.indexOf(' ');
      qsizetype reason = code < 0 ? -1 : line.indexOf(' ', code + 1);
      result->Reason = reason < 0 ? QByteArray() : line.mid(reason + 1);
    }
    return n;
  }

  CURL* FHandle = nullptr;
  std::unique_ptr<curl_slist, TSlistFree> FHeaders;
  QByteArray FUrl;
  char FErrorBuffer[CURL_ERROR_SIZE] = {};
  TResult FResult;
};

TDataSender::TDataSender()
    : FClient(std::make_unique<THttpTransfer>()), FLogger(std::make_unique<TLogger>("TDataSender")) {}

TDataSender::~TDataSender() = default;

QUrl TDataSender::CheckedUrl(const QString& url) {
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

void TDataSender::CheckIdle() const {
  // An event handled while an exchange waits must not touch the request in flight.
  if (FBusy) throw ESbpError(QStringLiteral("Another request to the payment service is still running"));
}

void TDataSender::Get(const QString& AUrl) {
  CheckIdle();
  FResponse = {};
  FRequest = {QStringLiteral("GET"), CheckedUrl(AUrl), {}};
  FLogger->Debug("GET: " + AUrl.toStdString());
  Execute();
}

void TDataSender::Post(const QString& AUrl, const TJsonWriter& Json) {
  CheckIdle();
  FResponse = {};
  FRequest = {QStringLiteral("POST"), CheckedUrl(AUrl), Json.ToJson()};
  FLogger->Debug("POST: " + AUrl.toStdString());
  FLogger->Debug("POST: " + RedactSecrets(QString::fromUtf8(FRequest.Body)).toStdString());
  Execute();
}

void TDataSender::Fail(const QString& message) {
  FLogger->Error(message.toStdString());
  throw ESbpError(message);
}

void TDataSender::Execute() {
  const QString url = FRequest.Url.toString();
  if (!FClient->Prepare(FRequest, FTimeoutMs)) Fail(QStringLiteral("%1: the HTTP client could not start").arg(url));

  if (QCoreApplication::instance()) {
    // The exchange blocks its own thread; this one lets the window work by the rule of an
    // action on the window's thread (LetWindowWork) until the exchange's end wakes it.
    FBusy = true;
    QObject waker;
    std::atomic<bool> done = false;
    std::jthread worker([&] {
      FClient->Perform();
      done = true;
      QCoreApplication::postEvent(&waker, new QEvent(QEvent::User));
    });
    while (!done) LetWindowWork(nullptr, true);
    worker.join();
    FBusy = false;
  } else {
    FClient->Perform();
  }

  const THttpTransfer::TResult& result = FClient->Result();
  if (result.TooLarge || result.Code == CURLE_FILESIZE_EXCEEDED)
    Fail(QStringLiteral("The answer from %1 is longer than %2 bytes").arg(url).arg(kMaxResponseBytes));
  if (result.Code == CURLE_OPERATION_TIMEDOUT)
    Fail(QStringLiteral("No answer from %1 within %2 ms").arg(url).arg(FTimeoutMs));
  if (result.Code != CURLE_OK) Fail(QStringLiteral("%1: %2").arg(url, result.Error));

  FResponse.StatusCode = static_cast<int>(result.Status);
  FResponse.StatusText = QString::fromLatin1(result.Reason);
  FResponse.Content = result.Body;
  FLogger->Debug("Resp status code: " + std::to_string(FResponse.StatusCode));
  FLogger->Debug("Resp status text: " + FResponse.StatusText.toStdString());
  FLogger->Debug("Resp JSON: " + RedactSecrets(QString::fromUtf8(FResponse.Content)).toStdString());
}
