/*
 * Converts between the payment service's JSON and the request and response records. Each request
 * builds a TJsonWriter, which keeps its members in the order they were added and spells each name
 * and value through ValueText. Each response parses its body into an object and reads every member
 * into a TOptional field. A field is left empty when its member is missing or null, and
 * EConvertError is raised when the JSON type does not fit the field. RedactSecrets masks password
 * and token values in text before it is logged.
 */
#include "SbpTypes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cmath>
#include <limits>

#include "LangUtils.h"
#include "SysUtils.h"

namespace {

// The JSON text of one value: serialised inside an array, the brackets cut off.
QByteArray ValueText(const QJsonValue& value) {
  // For example, the string a"b becomes ["a\"b"], and cutting the first and last bytes leaves
  // "a\"b", quoted and escaped and ready to be spliced into JSON.
  QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
  return text.mid(1, text.size() - 2);
}

const char* TypeName(const QJsonValue& v) {
  switch (v.type()) {
    case QJsonValue::Bool: return "Boolean";
    case QJsonValue::Double: return "number";
    case QJsonValue::String: return "string";
    case QJsonValue::Array: return "array";
    case QJsonValue::Object: return "object";
    default: return "null";
  }
}

[[noreturn]] void Mismatch(const char* name, const QJsonValue& v, const char* wanted) {
  throw EConvertError(std::string("Conversion of JSON member \"") + name + "\" from " + TypeName(v) +
                      " to " + wanted + " is not supported");
}

void Convert(const char* name, const QJsonValue& v, QString& out) {
  // A number is accepted as text in its JSON spelling, so 42 gives "42" and 1.5 gives "1.5". A
  // Boolean, array, object or null raises.
  if (v.isString())
    out = v.toString();
  else if (v.isDouble())
    out = QString::fromUtf8(ValueText(v));
  else
    Mismatch(name, v, "text");
}

void Convert(const char* name, const QJsonValue& v, int& out) {
  if (!v.isDouble()) Mismatch(name, v, "integer");
  double d = v.toDouble();
  // Only whole numbers within int range pass: 3.0 gives 3, while 3.5 or 3000000000 raises with the
  // number's JSON text in the message.
  if (std::trunc(d) != d || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
    throw EConvertError(std::string("JSON member \"") + name + "\": " + ValueText(v).toStdString() +
                        " is not a valid integer value");
  out = static_cast<int>(d);
}

void Convert(const char* name, const QJsonValue& v, bool& out) {
  if (!v.isBool()) Mismatch(name, v, "Boolean");
  out = v.toBool();
}

QJsonArray ArrayOf(const char* name, const QJsonValue& v) {
  if (!v.isArray()) Mismatch(name, v, "array");
  return v.toArray();
}

QJsonObject ObjectOf(const char* name, const QJsonValue& v) {
  if (!v.isObject()) Mismatch(name, v, "record");
  return v.toObject();
}

void Convert(const char* name, const QJsonValue& v, TPairArray& out) {
  out.clear();
  for (const QJsonValue& item : ArrayOf(name, v)) {
    QJsonObject o = ObjectOf(name, item);
    TValueRec rec;
    // A missing or null name or value keeps the TValueRec default, and a wrong type raises under
    // the inner member name.
    if (o.contains("name") && !o.value("name").isNull()) Convert("name", o.value("name"), rec.name);
    if (o.contains("value") && !o.value("value").isNull()) Convert("value", o.value("value"), rec.value);
    out.push_back(rec);
  }
}

void Convert(const char* name, const QJsonValue& v, TStringArray& out) {
  out.clear();
  for (const QJsonValue& item : ArrayOf(name, v)) {
    QString text;
    // Each element is reported under the array's own name, so a bad element names the member that
    // holds the array.
    Convert(name, item, text);
    out.push_back(text);
  }
}

// These are declared before Read so the template finds these overloads; their bodies follow below
// and call Read themselves for each element's members.
void Convert(const char* name, const QJsonValue& v, TSbpProcessingSettingArray& out);
void Convert(const char* name, const QJsonValue& v, TSbpProcessingInfoArray& out);

template <class T>
void Read(const QJsonObject& o, const char* name, TOptional<T>& field) {
  // The field is reset first, so a member missing from this body keeps no value from an earlier
  // Parse.
  field = TOptional<T>{};
  QJsonValue v = o.value(QLatin1String(name));
  if (v.isUndefined() || v.isNull()) return;
  // The value is built in a local and stored only after Convert returns, so a failed conversion
  // leaves the field empty.
  T value{};
  Convert(name, v, value);
  field.SetValue(std::move(value));
}

void ReadSetting(const QJsonObject& o, TSbpProcessingSetting& s) {
  Read(o, "name", s.name);
  Read(o, "description", s.description);
  Read(o, "settingTypeEnum", s.settingTypeEnum);
  Read(o, "isRequired", s.isRequired);
  Read(o, "options", s.options);
}

void Convert(const char* name, const QJsonValue& v, TSbpProcessingSettingArray& out) {
  out.clear();
  for (const QJsonValue& item : ArrayOf(name, v)) {
    TSbpProcessingSetting s;
    ReadSetting(ObjectOf(name, item), s);
    out.push_back(std::move(s));
  }
}

void ReadInfo(const QJsonObject& o, TSbpProcessingInfo& p) {
  Read(o, "processingId", p.processingId);
  Read(o, "name", p.name);
  Read(o, "description", p.description);
  Read(o, "useCreatePayData", p.useCreatePayData);
  Read(o, "usePay", p.usePay);
  Read(o, "useGetPayStatus", p.useGetPayStatus);
  Read(o, "useCancel", p.useCancel);
  Read(o, "useRefund", p.useRefund);
  Read(o, "useCreateCashRegisterCode", p.useCreateCashRegisterCode);
  Read(o, "refundTimeoutSec", p.refundTimeoutSec);
  Read(o, "registrationInfo", p.registrationInfo);
  Read(o, "isSBP", p.isSBP);
  Read(o, "settings", p.settings);
}

void Convert(const char* name, const QJsonValue& v, TSbpProcessingInfoArray& out) {
  out.clear();
  for (const QJsonValue& item : ArrayOf(name, v)) {
    TSbpProcessingInfo p;
    ReadInfo(ObjectOf(name, item), p);
    out.push_back(std::move(p));
  }
}

// The body as a JSON object; anything else reads as an object without members.
QJsonObject BodyObject(const QByteArray& body) {
  QJsonParseError error{};
  QJsonDocument doc = QJsonDocument::fromJson(body, &error);
  // Invalid JSON, an empty body or a top-level array all give an empty object. Every Read then
  // finds nothing and leaves its field empty, without raising.
  if (error.error != QJsonParseError::NoError || !doc.isObject()) return {};
  return doc.object();
}

}  // namespace

void TJsonWriter::Add(const QString& name, const QJsonValue& value) {
  // The name also goes through ValueText, so it comes out quoted and escaped like any string
  // value.
  FMembers.emplace_back(ValueText(name), ValueText(value));
}

void TJsonWriter::AddNumber(const QString& name, uint64_t value) {
  // The exact decimal digits of the 64-bit value are written directly, without passing it through
  // a QJsonValue.
  FMembers.emplace_back(ValueText(name), QByteArray::number(static_cast<qulonglong>(value)));
}

QByteArray TJsonWriter::ToJson() const {
  // For example, Add("a", 1) followed by Add("b", "x") gives {"a":1,"b":"x"}. No spaces are added,
  // and duplicate names are kept as written.
  QByteArray text = "{";
  for (size_t i = 0; i < FMembers.size(); ++i) {
    if (i) text += ',';
    text += FMembers[i].first + ':' + FMembers[i].second;
  }
  return text + '}';
}

QString RedactSecrets(const QString& text) {
  // Matches a quoted Password or token key in any case, then the colon, then either a whole JSON
  // string (escaped quotes included) or a bare value up to a comma, brace, bracket or whitespace.
  // For example, "token":"ab\"c" becomes "token":"***", and "password": 123 becomes "password":
  // "***", because the first group keeps the spacing.
  static const QRegularExpression re(
      QStringLiteral(R"re(("(?:Password|token)"\s*:\s*)("(?:[^"\\]|\\.)*"|[^,}\]\s]+))re"),
      QRegularExpression::CaseInsensitiveOption);
  QString result = text;
  return result.replace(re, QStringLiteral(R"(\1"***")"));
}

// ---- requests ----

namespace {

// The members every service request but the authorisation starts with.
TJsonWriter RequestHead(const QString& processingName, const QString& requestId, const QString& token) {
  TJsonWriter j;
  // These three members always come first; each request appends its own after them.
  j.Add("processingName", processingName);
  j.Add("requestId", requestId);
  j.Add("token", token);
  return j;
}

}  // namespace

// The authorisation has no request head: it sends a fixed processing name with the login, password
// and INN, and the token comes back in TSbpAuthorizeResp.
TJsonWriter TSbpAuthorize::ToJson() const {
  TJsonWriter j;
  j.Add("processingName", QStringLiteral("NSPK_SBP_Login"));
  j.Add("Login", Login);
  j.Add("Password", Password);
  j.Add("INN", INN);
  return j;
}

TJsonWriter TSbpCreatePayData::ToJson() const {
  TJsonWriter j = RequestHead(processingName, requestId, token);
  j.Add("clientPaymentId", clientPaymentId);
  j.AddNumber("amount", amount);
  // A non-empty qrcId adds useStaticCode true with it. The payment purpose is sent only when it is
  // non-empty.
  if (!qrcId.isEmpty()) {
    j.Add("qrcId", qrcId);
    j.Add("useStaticCode", true);
  }
  if (!paymentPurpose.isEmpty()) j.Add("paymentPurpose", paymentPurpose);
  return j;
}

TJsonWriter TSbpCreateCashRegisterCode::ToJson() const {
  TJsonWriter j = RequestHead(processingName, requestId, token);
  return j;
}

TJsonWriter TSbpGetPayStatus::ToJson() const {
  TJsonWriter j = RequestHead(processingName, requestId, token);
  j.Add("clientPaymentId", clientPaymentId);
  return j;
}

TJsonWriter TSbpCancel::ToJson() const {
  TJsonWriter j = RequestHead(processingName, requestId, token);
  j.Add("clientPaymentId", clientPaymentId);
  j.Add("cancelClientPaymentId", cancelClientPaymentId);
  return j;
}

TJsonWriter TSbpRefund::ToJson() const {
  TJsonWriter j = RequestHead(processingName, requestId, token);
  j.Add("serverPaymentId", serverPaymentId);
  j.Add("refundPaymentClientId", refundPaymentClientId);
  j.AddNumber("amountToRefund", amountToRefund);
  return j;
}

// ---- responses ----

void TSbpAuthorizeResp::Parse(const QByteArray& body) {
  QJsonObject o = BodyObject(body);
  Read(o, "token", token);
  Read(o, "tokenExpirationDate", tokenExpirationDate);
  Read(o, "errorCode", errorCode);
  Read(o, "errorMessage", errorMessage);
  Read(o, "processingResponse", processingResponse);
}

void TSbpCreatePayDataResp::Parse(const QByteArray& body) {
  QJsonObject o = BodyObject(body);
  Read(o, "responseId", responseId);
  Read(o, "requestId", requestId);
  Read(o, "payData", payData);
  Read(o, "processingPaymentId", processingPaymentId);
  Read(o, "serverPaymentId", serverPaymentId);
  Read(o, "errorCode", errorCode);
  Read(o, "errorMessage", errorMessage);
  Read(o, "processingResponse", processingResponse);
}

void TSbpCreateCashRegisterCodeResp::Parse(const QByteArray& body) {
  QJsonObject o = BodyObject(body);
  Read(o, "responseId", responseId);
  Read(o, "requestId", requestId);
  Read(o, "payData", payData);
  Read(o, "processingPaymentId", processingPaymentId);
  Read(o, "additionalProcessingPaymentId", additionalProcessingPaymentId);
  Read(o, "errorCode", errorCode);
  Read(o, "errorMessage", errorMessage);
  Read(o, "processingResponse", processingResponse);
}

void TSbpGetPayStatusResp::Parse(const QByteArray& body) {
  // The raw body is kept whole even when it is not a JSON object, so it can still be shown.
  rawData = QString::fromUtf8(body);
  QJsonObject o = BodyObject(body);
  Read(o, "errorCode", errorCode);
  Read(o, "errorMessage", errorMessage);
  Read(o, "processingPaymentId", processingPaymentId);
  Read(o, "serverPaymentId", serverPaymentId);
  Read(o, "status", status);
  Read(o, "isStatusFinal", isStatusFinal);
  Read(o, "processingResponse", processingResponse);
  Read(o, "payerId", payerId);
  Read(o, "paymentType", paymentType);
  Read(o, "amount", amount);
  Read(o, "additionalProcessingInfo", additionalProcessingInfo);
}

// Codes 1..9 map to status words; any other value, including 0 or a negative one, gives the
// unknown text.
QString SbpStatusText(int status) {
  switch (status) {
    case 1: return GetRes("новый");
    case 2: return GetRes("создан в процессинге");
    case 3: return GetRes("в процессе выполнения в процессинге");
    case 4: return GetRes("успешно выполнен");
    case 5: return GetRes("ошибка");
    case 6: return GetRes("отменен");
    case 7: return GetRes("частично возвращен");
    case 8: return GetRes("возвращен полностью");
    case 9: return GetRes("в процессе возврата");
    default: return GetRes("Неизвестный");
  }
}

QString TSbpGetPayStatusResp::StatusDesc() const {
  // A response without a status gives an empty string rather than the unknown-status text.
  return status.HasValue ? SbpStatusText(status.FValue) : QString();
}

void TSbpCancelResp::Parse(const QByteArray& body) {
  QJsonObject o = BodyObject(body);
  Read(o, "errorCode", errorCode);
  Read(o, "errorMessage", errorMessage);
  Read(o, "processingResponse", processingResponse);
  Read(o, "processingCancelPaymentId", processingCancelPaymentId);
  Read(o, "status", status);
}

void TSbpRefundResp::Parse(const QByteArray& body) {
  QJsonObject o = BodyObject(body);
  Read(o, "errorCode", errorCode);
  Read(o, "errorMessage", errorMessage);
  Read(o, "processingResponse", processingResponse);
  Read(o, "processingRefundPaymentId", processingRefundPaymentId);
  Read(o, "status", status);
  Read(o, "isStatusFinal", isStatusFinal);
  Read(o, "additionalProcessingInfo", additionalProcessingInfo);
  Read(o, "processingRefundStatusResponse", processingRefundStatusResponse);
}

QString TSbpProcessingSetting::SettingTypeAsString() const {
  // A missing type reads as 0 and falls to the unknown-type text.
  switch (settingTypeEnum.HasValue ? settingTypeEnum.FValue : 0) {
    case 1: return GetRes("строка");
    case 2: return GetRes("целое число");
    case 3: return GetRes("дробное число");
    case 4: return GetRes("выбор");
    case 5: return GetRes("булево");
    case 6: return GetRes("Base64");
    default: return GetRes("Неизвестный тип");
  }
}

void TSbpGetProcessingInfos::Parse(const QByteArray& body) {
  QJsonObject o = BodyObject(body);
  Read(o, "errorCode", errorCode);
  Read(o, "errorMessage", errorMessage);
  Read(o, "processingResponse", processingResponse);
  Read(o, "processingInfos", processingInfos);
}
