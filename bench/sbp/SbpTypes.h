#pragma once
// Request and response records of the Tollex payment service (QR payments through SBP)
// with their JSON forms. Request bodies keep the service's member order, so they are
// written by TJsonWriter rather than QJsonObject (which sorts its keys).

#include <QByteArray>
#include <QJsonValue>
#include <QString>

#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

// An error of the payment-service client: transport, HTTP status, service error code.
class ESbpError : public std::runtime_error {
 public:
  explicit ESbpError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

template <class T>
struct TOptional {
  T FValue{};
  bool HasValue = false;

  void SetValue(T value) {
    FValue = std::move(value);
    HasValue = true;
  }
  void SetEmpty() { HasValue = false; }
  const T& GetValue() const {
    if (!HasValue) throw ESbpError(QStringLiteral("Optional value is Empty"));
    return FValue;
  }
};

struct TValueRec {
  QString name;
  QString value;
};
using TPairArray = std::vector<TValueRec>;
using TStringArray = std::vector<QString>;

// A JSON object whose members stay in the order they were added.
class TJsonWriter {
 public:
  void Add(const QString& name, const QJsonValue& value);
  // Written as the decimal number, exact over the whole 64-bit range.
  void AddNumber(const QString& name, uint64_t value);
  // Compact JSON text, UTF-8.
  QByteArray ToJson() const;

 private:
  std::vector<std::pair<QByteArray, QByteArray>> FMembers;  // JSON texts of name and value
};

// Hides the values of the members "Password" and "token" in a JSON text meant for a log
// or an error message.
QString RedactSecrets(const QString& text);

// ---- requests ----

struct TSbpAuthorize {
  QString Login;
  QString Password;
  QString INN;
  TJsonWriter ToJson() const;
};

struct TSbpCreatePayData {
  QString processingName;
  QString requestId;
  QString token;
  QString clientPaymentId;
  uint64_t amount = 0;  // kopecks
  QString paymentPurpose;
  QString qrcId;
  TJsonWriter ToJson() const;
};

struct TSbpCreateCashRegisterCode {
  QString processingName;
  QString requestId;
  QString token;
  TJsonWriter ToJson() const;
};

struct TSbpGetPayStatus {
  QString processingName;
  QString requestId;
  QString token;
  QString clientPaymentId;
  TJsonWriter ToJson() const;
};

struct TSbpCancel {
  QString processingName;
  QString requestId;
  QString token;
  QString clientPaymentId;
  QString cancelClientPaymentId;
  TJsonWriter ToJson() const;
};

struct TSbpRefund {
  QString processingName;
  QString requestId;
  QString token;
  QString serverPaymentId;
  QString refundPaymentClientId;
  uint64_t amountToRefund = 0;
  TJsonWriter ToJson() const;
};

// The text of a payment status code ("Неизвестный" for codes the service does not define).
QString SbpStatusText(int status);

// ---- responses ----
// Parse: every field becomes empty, then takes the member of its name when present and
// not null. A body that is not a JSON object leaves the fields empty; a member of the
// wrong JSON type raises EConvertError.

struct TSbpAuthorizeResp {
  TOptional<QString> token;
  TOptional<QString> tokenExpirationDate;
  TOptional<int> errorCode;
  TOptional<QString> errorMessage;
  TOptional<QString> processingResponse;
  void Parse(const QByteArray& body);
  bool IsTokenExpired() const { return false; }
};

struct TSbpCreatePayDataResp {
  TOptional<QString> responseId;
  TOptional<QString> requestId;
  TOptional<QString> payData;
  TOptional<QString> processingPaymentId;
  TOptional<QString> serverPaymentId;
  TOptional<int> errorCode;
  TOptional<QString> errorMessage;
  TOptional<QString> processingResponse;
  void Parse(const QByteArray& body);
};

struct TSbpCreateCashRegisterCodeResp {
  TOptional<QString> responseId;
  TOptional<QString> requestId;
  TOptional<QString> payData;
  TOptional<QString> processingPaymentId;
  TOptional<QString> additionalProcessingPaymentId;
  TOptional<int> errorCode;
  TOptional<QString> errorMessage;
  TOptional<QString> processingResponse;
  void Parse(const QByteArray& body);
};

struct TSbpGetPayStatusResp {
  TOptional<int> errorCode;
  TOptional<QString> errorMessage;
  TOptional<QString> processingPaymentId;
  TOptional<QString> serverPaymentId;
  TOptional<int> status;
  TOptional<bool> isStatusFinal;
  TOptional<QString> processingResponse;
  TOptional<QString> payerId;
  TOptional<int> paymentType;
  TOptional<QString> amount;
  TOptional<TPairArray> additionalProcessingInfo;
  QString rawData;  // the whole response body
  void Parse(const QByteArray& body);
  QString StatusDesc() const;
};

struct TSbpCancelResp {
  TOptional<int> errorCode;
  TOptional<QString> errorMessage;
  TOptional<QString> processingResponse;
  TOptional<QString> processingCancelPaymentId;
  TOptional<int> status;
  void Parse(const QByteArray& body);
};

struct TSbpRefundResp {
  TOptional<int> errorCode;
  TOptional<QString> errorMessage;
  TOptional<QString> processingResponse;
  TOptional<QString> processingRefundPaymentId;
  TOptional<int> status;
  TOptional<bool> isStatusFinal;
  TOptional<QString> additionalProcessingInfo;
  TOptional<QString> processingRefundStatusResponse;
  void Parse(const QByteArray& body);
};

struct TSbpProcessingSetting {
  TOptional<QString> name;
  TOptional<QString> description;
  TOptional<int> settingTypeEnum;
  TOptional<bool> isRequired;
  TOptional<TStringArray> options;
  QString SettingTypeAsString() const;
};
using TSbpProcessingSettingArray = std::vector<TSbpProcessingSetting>;

struct TSbpProcessingInfo {
  TOptional<QString> processingId;
  TOptional<QString> name;
  TOptional<QString> description;
  TOptional<bool> useCreatePayData;
  TOptional<bool> usePay;
  TOptional<bool> useGetPayStatus;
  TOptional<bool> useCancel;
  TOptional<bool> useRefund;
  TOptional<bool> useCreateCashRegisterCode;
  TOptional<int> refundTimeoutSec;
  TOptional<QString> registrationInfo;
  TOptional<bool> isSBP;
  TOptional<TSbpProcessingSettingArray> settings;
};
using TSbpProcessingInfoArray = std::vector<TSbpProcessingInfo>;

struct TSbpGetProcessingInfos {
  TOptional<int> errorCode;
  TOptional<QString> errorMessage;
  TOptional<QString> processingResponse;
  TOptional<TSbpProcessingInfoArray> processingInfos;
  void Parse(const QByteArray& body);
};
