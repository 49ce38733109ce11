/*
 * Sends each payment-service operation as one blocking POST or GET through TDataSender and turns
 * the answer into a typed response. Authorisation stores its result in FAuthorizeResult. GetToken
 * then puts that token into the requests for pay data, cash-register codes, pay status, cancels
 * and refunds, so these carry a token only after Authorize or AuthorizeSbp succeeds. PostAndParse
 * checks three things in order (an address with a host, HTTP status 200, then the service's own
 * error code in the parsed body) and raises ESbpError at the first failure.
 */
#include "SbpClient.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QUrl>
#include <QUuid>

#include "SbpDataSender.h"
#include "SysUtils.h"
#include "untLogger.h"

namespace {

// The processing name sent in each request until SetProcessingName changes it.
const char* const kDefaultProcessingName = "NSPK_SBP_Login";

// Raises the service's error when the response carries a code other than 0.
template <class Resp>
void CheckServiceError(const QString& name, const Resp& resp, bool lineBreak) {
  // An absent code and a code of 0 both count as success.
  if (!resp.errorCode.HasValue || resp.errorCode.FValue == 0) return;
  // A missing message must not hide the service's code behind an empty-optional error.
  QString message = QStringLiteral("%1 error: %2, %3")
                        .arg(name)
                        .arg(resp.errorCode.FValue)
                        .arg(resp.errorMessage.HasValue ? resp.errorMessage.FValue : QString());
  // Only Cancel and Refund ask for the trailing newline.
  if (lineBreak) message += '\n';
  throw ESbpError(message);
}

}  // namespace

TTollexClient::TTollexClient()
    : FSender(std::make_unique<TDataSender>()),
      FLogger(std::make_unique<TLogger>("TTollexClient")),
      FBaseUrl(QStringLiteral("https://")),
      FProcessingName(QString::fromLatin1(kDefaultProcessingName)) {}

TTollexClient::~TTollexClient() = default;

int TTollexClient::Timeout() const { return FSender->Timeout(); }

void TTollexClient::SetTimeout(int ms) { FSender->SetTimeout(ms); }

QString TTollexClient::GetBaseUrl() const {
  // A slash is added only when missing, so a path appended after the base is always separated from
  // it by a slash, whether or not the configured URL ended with one.
  return FBaseUrl.endsWith('/') ? FBaseUrl : FBaseUrl + '/';
}

QString TTollexClient::GetToken() const {
  return FAuthorizeResult.token.HasValue ? FAuthorizeResult.token.FValue : QString();
}

QString TTollexClient::Address(const QString& path) const {
  // Checked before the path is added: "https://" + "api/v1/..." would read "api" as the host.
  QString base = GetBaseUrl();
  if (QUrl(base, QUrl::StrictMode).host().isEmpty())
    throw ESbpError(QStringLiteral("The payment service address is not set (no host in \"%1\")").arg(FBaseUrl));
  return base + path;
}

void TTollexClient::CheckStatusCode(const QString& name) {
  const TSbpResponse& resp = FSender->Respone();
  if (resp.StatusCode == 200) return;
  // The body goes through RedactSecrets before it enters the message, so the error text leaves out
  // whatever that function removes.
  throw ESbpError(QStringLiteral("%1 error:%2, %3; %4")
                      .arg(name)
                      .arg(resp.StatusCode)
                      .arg(resp.StatusText, RedactSecrets(QString::fromUtf8(resp.Content))));
}

template <class Resp>
Resp TTollexClient::PostAndParse(const QString& name, const QString& path, const TJsonWriter& json,
                                 bool lineBreak) {
  // Address raises before anything is sent when no host is set. A non-200 status raises before
  // parsing, so Parse only sees the bodies of 200 answers.
  FSender->Post(Address(path), json);
  CheckStatusCode(name);
  Resp resp;
  resp.Parse(FSender->Respone().Content);
  // Checked only after parsing, because the service's error code is carried in the body.
  CheckServiceError(name, resp, lineBreak);
  return resp;
}

void TTollexClient::DoAuthorize(const TSbpAuthorize& auth) {
  // Cleared first, so a failed exchange leaves no earlier token for later requests to use.
  FAuthorizeResult.token = {};
  try {
    FSender->Post(Address(QStringLiteral("api/v1/AuthorizeByLogin")), auth.ToJson());
    CheckStatusCode(QStringLiteral("Authorize"));
    FAuthorizeResult.Parse(FSender->Respone().Content);
    CheckServiceError(QStringLiteral("Authorize"), FAuthorizeResult, false);
  } catch (...) {
    // A refused authorisation may still carry a token in its body; it must not be sent on.
    FAuthorizeResult.token = {};
    throw;
  }
}

void TTollexClient::Authorize(const QString& /*uin*/, const QString& /*kDeviceHash*/, const QString& Login,
                              const QString& Password, const QString& INN) {
  DoAuthorize({Login, Password, INN});
}

void TTollexClient::AuthorizeSbp(const TSbpAuthorize& Auth) {
  FLogger->Debug("AuthorizeSbp");
  DoAuthorize(Auth);
}

TSbpCreatePayDataResp TTollexClient::CreatePayData(const QString& requestId, const QString& clientPaymentId,
                                                   uint64_t amount, const QString& CashLink) {
  TSbpCreatePayData req;
  req.processingName = FProcessingName;
  req.requestId = requestId;
  req.token = GetToken();
  req.clientPaymentId = clientPaymentId;
  req.amount = amount;
  // An empty CashLink sends no qrcId. Otherwise the link's last path segment is sent, and a
  // malformed link raises here before any request goes out.
  if (!CashLink.isEmpty()) req.qrcId = ExtractCashLinkCode(CashLink);
  return PostAndParse<TSbpCreatePayDataResp>(QStringLiteral("CreatePayData"), QStringLiteral("api/v1/CreatePayData"),
                                             req.ToJson());
}

TSbpCreateCashRegisterCodeResp TTollexClient::CreateCashRegisterCode(const QString& requestId) {
  FLogger->Debug("CreateCashRegisterCode(requestId: " + requestId.toStdString() + ")");
  TSbpCreateCashRegisterCode req{FProcessingName, requestId, GetToken()};
  return PostAndParse<TSbpCreateCashRegisterCodeResp>(
      QStringLiteral("CreateCashRegisterCode"), QStringLiteral("api/v1/CreateCashRegisterCode"), req.ToJson());
}

TSbpGetPayStatusResp TTollexClient::GetPayStatus(const QString& requestId, const QString& clientPaymentId) {
  TSbpGetPayStatus req{FProcessingName, requestId, GetToken(), clientPaymentId};
  return PostAndParse<TSbpGetPayStatusResp>(QStringLiteral("GetPayStatus"), QStringLiteral("api/v1/GetPayStatus"),
                                            req.ToJson());
}

TSbpCancelResp TTollexClient::Cancel(const QString& requestId, const QString& clientPaymentId,
                                     const QString& cancelClientPaymentId) {
  FLogger->Debug("Cancel(requestId: " + requestId.toStdString() + "; clientPaymentId: " +
                 clientPaymentId.toStdString() + "; cancelClientPaymentId: " + cancelClientPaymentId.toStdString() +
                 ")");
  TSbpCancel req{FProcessingName, requestId, GetToken(), clientPaymentId, cancelClientPaymentId};
  return PostAndParse<TSbpCancelResp>(QStringLiteral("Cancel"), QStringLiteral("api/v1/Cancel"), req.ToJson(), true);
}

TSbpRefundResp TTollexClient::Refund(const QString& requestId, const QString& serverPaymentId,
                                     const QString& refundPaymentClientId, uint64_t amountToRefund) {
  FLogger->Debug("Refund(requestId: " + requestId.toStdString() + "; serverPaymentId: " +
                 serverPaymentId.toStdString() + "; refundPaymentClientId: " + refundPaymentClientId.toStdString() +
                 "; AmountToRefund: " + std::to_string(amountToRefund) + ")");
  TSbpRefund req{FProcessingName, requestId, GetToken(), serverPaymentId, refundPaymentClientId, amountToRefund};
  return PostAndParse<TSbpRefundResp>(QStringLiteral("Refund"), QStringLiteral("api/v1/Refund"), req.ToJson(), true);
}

// Unlike PostAndParse, this checks neither the status nor a service error; the body is parsed
// whatever the status.
TSbpGetProcessingInfos TTollexClient::GetProcessingInfos() {
  FSender->Get(Address(QStringLiteral("api/v1/GetProcessingInfos")));
  TSbpGetProcessingInfos resp;
  resp.Parse(FSender->Respone().Content);
  return resp;
}

void TTollexClient::TestRun(const QString& processingPaymentId) {
  QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(processingPaymentId));
  // The payment id is percent-encoded so that characters such as & or = inside it cannot change
  // the query. The answer is left unread.
  FSender->Get(Address(QStringLiteral("nspk/test/run")) + "/?testNum=10001&userQR=" + encoded);
}

QString TTollexClient::ExtractCashLinkCode(const QString& link) {
  // For example, a link ending in "/pay/AB12?x=1" is cut at "?", split at the last slash, and
  // returns "AB12".
  qsizetype query = link.indexOf('?');
  QString path = query < 0 ? link : link.left(query);
  qsizetype slash = path.lastIndexOf('/');
  // An empty code would turn the payment on the static link into a dynamic one.
  if (slash < 0 || slash == path.size() - 1) throw ESbpError(QStringLiteral("Некорректный формат кассовой ссылки"));
  return path.mid(slash + 1);
}

// Id128 gives the 32 hex digits with no braces or hyphens.
QString TTollexClient::CreateGUID() { return QUuid::createUuid().toString(QUuid::Id128).toUpper(); }

QString TTollexClient::CreateUniqueID() {
  // The process-wide generator is seeded once, by the system.
  int n = static_cast<int>(QRandomGenerator::global()->bounded(999));
  qint64 m = QDateTime(QDate(2000, 1, 1), QTime(0, 0)).msecsTo(QDateTime::currentDateTime());
  // %.3d pads n to three digits and %.13lld pads the milliseconds to thirteen. For example, n = 7
  // and m = 812345678901 give "007" followed by "0812345678901", 16 digits in all.
  return QString::fromStdString(Format("%.3d%.13lld", n, static_cast<long long>(m)));
}
