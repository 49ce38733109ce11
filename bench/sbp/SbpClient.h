#pragma once
// Client of the Tollex payment service's REST interface: one synchronous call per
// service operation. The base URL holds no host until it is configured, and every
// request is refused until then.

#include <QString>

#include <cstdint>
#include <memory>

#include "SbpTypes.h"

class TDataSender;
class TLogger;

class TTollexClient {
 public:
  TTollexClient();
  ~TTollexClient();
  TTollexClient(const TTollexClient&) = delete;
  TTollexClient& operator=(const TTollexClient&) = delete;

  QString BaseUrl() const { return FBaseUrl; }
  void SetBaseUrl(const QString& value) { FBaseUrl = value; }
  QString ProcessingName() const { return FProcessingName; }
  void SetProcessingName(const QString& value) { FProcessingName = value; }
  // Longest wait for one exchange, in milliseconds.
  int Timeout() const;
  void SetTimeout(int ms);
  TDataSender& Sender() { return *FSender; }
  const TSbpAuthorizeResp& AuthorizeResult() const { return FAuthorizeResult; }

  // uin and kDeviceHash are accepted for the service's interface and not sent.
  void Authorize(const QString& uin, const QString& kDeviceHash, const QString& Login,
                 const QString& Password, const QString& INN);
  void AuthorizeSbp(const TSbpAuthorize& Auth);
  TSbpCreatePayDataResp CreatePayData(const QString& requestId, const QString& clientPaymentId,
                                      uint64_t amount, const QString& CashLink);
  TSbpCreateCashRegisterCodeResp CreateCashRegisterCode(const QString& requestId);
  TSbpGetPayStatusResp GetPayStatus(const QString& requestId, const QString& clientPaymentId);
  TSbpCancelResp Cancel(const QString& requestId, const QString& clientPaymentId,
                        const QString& cancelClientPaymentId);
  TSbpRefundResp Refund(const QString& requestId, const QString& serverPaymentId,
                        const QString& refundPaymentClientId, uint64_t amountToRefund);
  TSbpGetProcessingInfos GetProcessingInfos();
  void TestRun(const QString& processingPaymentId);

  // The base URL ending with "/".
  QString GetBaseUrl() const;
  // The token of the last authorisation, empty when there is none.
  QString GetToken() const;
  // Raises "<name> error:<status>, <status text>; <body>" when the last status is not 200.
  void CheckStatusCode(const QString& name);

  // The code of a cash-register link: the last path segment before the query. Raises when
  // there is no "/" or nothing follows the last one.
  static QString ExtractCashLinkCode(const QString& link);
  // 32 upper-case hex digits of a new GUID.
  static QString CreateGUID();
  // Three random digits, then the thirteen-digit milliseconds since 01.01.2000.
  static QString CreateUniqueID();

 private:
  QString Address(const QString& path) const;
  void DoAuthorize(const TSbpAuthorize& auth);
  template <class Resp>
  Resp PostAndParse(const QString& name, const QString& path, const TJsonWriter& json,
                    bool lineBreak = false);

  std::unique_ptr<TDataSender> FSender;
  std::unique_ptr<TLogger> FLogger;
  TSbpAuthorizeResp FAuthorizeResult;
  QString FBaseUrl;
  QString FProcessingName;
};
