/*
 * Converts the payment records declared in SbpTypes.h to and from JSON, driven by one compile-time
 * table per record, TSbpRecord<R>::fields, a tuple of member descriptors. WriteRecord walks a
 * request's tuple in order and passes each descriptor to a WriteMember overload that feeds a
 * TJsonWriter, so the body's member order is the table's order. ReadRecord walks a response's
 * tuple, and the Read and Convert overloads check each member's JSON type, recursing through
 * arrays of nested records. A wrong type raises EConvertError naming the member and both types.
 * The file also builds the writer's text, hides secret values in log text, and turns status and
 * setting-type codes into text.
 */
#include "SbpTypes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cmath>
#include <cstddef>
#include <limits>
#include <tuple>
#include <type_traits>

#include "LangUtils.h"
#include "SysUtils.h"

namespace {

// The JSON text of one value: serialised inside an array, the brackets cut off.
QByteArray ValueText(const QJsonValue& value) {
  // QJsonDocument can only serialise an array or object, so the value is wrapped: the string a"b
  // gives ["a\"b"], and cutting the first and last byte leaves "a\"b".
  QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
  return text.mid(1, text.size() - 2);
}

// Names the JSON type for error messages; the default case covers both null and undefined.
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

// For example, a member "errorCode" holding true that is read as an integer gives: Conversion of
// JSON member "errorCode" from Boolean to integer is not supported.
[[noreturn]] void Mismatch(const char* name, const QJsonValue& v, const char* wanted) {
  throw EConvertError(std::string("Conversion of JSON member \"") + name + "\" from " + TypeName(v) +
                      " to " + wanted + " is not supported");
}

// Text fields also accept JSON numbers, stored as their JSON text, so 12.5 becomes "12.5";
// booleans, arrays and objects raise.
void Convert(const char* name, const QJsonValue& v, QString& out) {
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
  if (std::trunc(d) != d || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
    throw EConvertError(std::string("JSON member \"") + name + "\": " + ValueText(v).toStdString() +
                        " is not a valid integer value");
  // The checks above make this cast exact.
  out = static_cast<int>(d);
}

// Only JSON true and false are taken; a string such as "true" or a number such as 1 raises.
void Convert(const char* name, const QJsonValue& v, bool& out) {
  if (!v.isBool()) Mismatch(name, v, "Boolean");
  out = v.toBool();
}

// Raises with the wanted type "array" when the member is anything but an array.
QJsonArray ArrayOf(const char* name, const QJsonValue& v) {
  if (!v.isArray()) Mismatch(name, v, "array");
  return v.toArray();
}

// Raises with the wanted type "record" when an array item is not a JSON object.
QJsonObject ObjectOf(const char* name, const QJsonValue& v) {
  if (!v.isObject()) Mismatch(name, v, "record");
  return v.toObject();
}

// The list is cleared first, then each item is read as text (so numbers are allowed); an error in
// any item reports the array's member name, not an index.
void Convert(const char* name, const QJsonValue& v, TStringArray& out) {
  out.clear();
  for (const QJsonValue& item : ArrayOf(name, v)) {
    QString text;
    Convert(name, item, text);
    out.push_back(text);
  }
}

// Each record's members, declared once below as a tuple of TJsonIn (a response) or of
// TJsonOut and TJsonFixed (a request, in the service's member order).
template <class R>
struct TSbpRecord;

// A record type qualifies only when a TSbpRecord specialisation with a fields table exists; the
// primary template has no definition.
template <class R>
concept SbpRecord = requires { TSbpRecord<R>::fields; };

// A member read into a field of the record: a TOptional empties first, a plain field keeps
// its default when the member is missing or null.
template <class R, class F>
struct TJsonIn {
  // The JSON member name, matched exactly as written.
  const char* name;
  F R::*field;
};

// Declared before Read so that the unqualified Convert call inside Read can find this overload
// when a record holds an array of records.
template <SbpRecord R>
void Convert(const char* name, const QJsonValue& v, std::vector<R>& out);

// Plain fields are those not wrapped in TOptional, such as the two text fields of TValueRec.
template <class T>
void Read(const QJsonObject& o, const char* name, T& field) {
  QJsonValue v = o.value(QLatin1String(name));
  // A missing member and an explicit null are treated alike: the field is left as it was.
  if (v.isUndefined() || v.isNull()) return;
  Convert(name, v, field);
}

// Chosen over the plain overload for TOptional fields, because it is the more specialised
// template.
template <class T>
void Read(const QJsonObject& o, const char* name, TOptional<T>& field) {
  // Emptied before the lookup, so a record parsed twice does not keep a value from the previous
  // body.
  field = TOptional<T>{};
  QJsonValue v = o.value(QLatin1String(name));
  if (v.isUndefined() || v.isNull()) return;
  // Converted into a local first, so if Convert raises, the field stays empty rather than
  // half-set.
  T value{};
  Convert(name, v, value);
  field.SetValue(std::move(value));
}

template <SbpRecord R>
void ReadRecord(const QJsonObject& o, R& record) {
  // The fold reads the members in the order of the fields table; the first member that raises
  // stops the walk.
  std::apply([&](const auto&... member) { (Read(o, member.name, record.*member.field), ...); }, TSbpRecord<R>::fields);
}

// The list is cleared, then each item must be a JSON object and is read into a freshly constructed
// record.
template <SbpRecord R>
void Convert(const char* name, const QJsonValue& v, std::vector<R>& out) {
  out.clear();
  for (const QJsonValue& item : ArrayOf(name, v)) {
    R record;
    ReadRecord(ObjectOf(name, item), record);
    out.push_back(std::move(record));
  }
}

// The body as a JSON object; anything else reads as an object without members.
QJsonObject BodyObject(const QByteArray& body) {
  // An empty body, invalid JSON, or a top-level array or scalar all end in an empty object, so
  // ReadRecord leaves every TOptional field empty.
  QJsonParseError error{};
  QJsonDocument doc = QJsonDocument::fromJson(body, &error);
  if (error.error != QJsonParseError::NoError || !doc.isObject()) return {};
  return doc.object();
}

}  // namespace

// The name is converted to a JSON string here, so Add("amount", "x") stores "amount" and "x" with
// their quotes. No check is made for duplicates: adding the same name twice writes it twice.
void TJsonWriter::Add(const QString& name, const QJsonValue& value) {
  FMembers.emplace_back(ValueText(name), ValueText(value));
}

// The digits come straight from the integer without passing through double, so
// 18446744073709551615 is written exactly, where a QJsonValue would round anything above 2^53.
void TJsonWriter::AddNumber(const QString& name, uint64_t value) {
  FMembers.emplace_back(ValueText(name), QByteArray::number(static_cast<qulonglong>(value)));
}

// With no members the result is {}; otherwise each pair is written as name:value with no spaces.
QByteArray TJsonWriter::ToJson() const {
  QByteArray text = "{";
  for (size_t i = 0; i < FMembers.size(); ++i) {
    // A comma goes before every member except the first.
    if (i) text += ',';
    text += FMembers[i].first + ':' + FMembers[i].second;
  }
  return text + '}';
}

QString RedactSecrets(const QString& text) {
  // Group 1 is the quoted key Password or token in any letter case, plus the colon; group 2 is the
  // value, either a quoted string with its escapes or an unquoted run up to a comma, brace,
  // bracket or whitespace. The closing quote must follow the name directly, so
  // "tokenExpirationDate" is not matched. The expression is static and compiled once.
  static const QRegularExpression re(
      QStringLiteral(R"re(("(?:Password|token)"\s*:\s*)("(?:[^"\\]|\\.)*"|[^,}\]\s]+))re"),
      QRegularExpression::CaseInsensitiveOption);
  QString result = text;
  // Only the value is swapped: {"token":"abc"} becomes {"token":"***"}, and {"password": 123}
  // becomes {"password": "***"}.
  return result.replace(re, QStringLiteral(R"(\1"***")"));
}

// ---- requests ----

namespace {

enum class TJsonWhen { Always, NotEmpty };

// A member written from a field of the record: text as a string, a count as an exact number.
template <class R, class F>
struct TJsonOut {
  const char* name;
  F R::*field;
  // NotEmpty drops a text member whose field is empty; numbers ignore it.
  TJsonWhen when = TJsonWhen::Always;
};

// A member of fixed value, written always or only while the record's text field `when` is not
// empty.
template <class V, class When = std::nullptr_t>
struct TJsonFixed {
  const char* name;
  V value;
  // Left as nullptr_t for an unconditional member; otherwise it holds a pointer to the record's
  // text field.
  When when = nullptr;
};

template <class R, class F>
void WriteMember(TJsonWriter& j, const R& record, const TJsonOut<R, F>& member) {
  const F& value = record.*member.field;
  // uint64_t fields go through AddNumber and are always written, whatever their when setting.
  if constexpr (std::is_same_v<F, uint64_t>) {
    j.AddNumber(member.name, value);
  } else {
    // Only text fields reach this point, so isEmpty and the QString-to-QJsonValue conversion in
    // Add apply.
    if (member.when == TJsonWhen::NotEmpty && value.isEmpty()) return;
    j.Add(member.name, value);
  }
}

template <class R, class V, class When>
void WriteMember(TJsonWriter& j, const R& record, const TJsonFixed<V, When>& member) {
  // if constexpr keeps the member-pointer access from being compiled at all when When is
  // nullptr_t.
  if constexpr (!std::is_null_pointer_v<When>) {
    if ((record.*member.when).isEmpty()) return;
  }
  j.Add(member.name, member.value);
}

template <SbpRecord R>
TJsonWriter WriteRecord(const R& record) {
  TJsonWriter j;
  // The JSON member order is the order of the fields tuple.
  std::apply([&](const auto&... member) { (WriteMember(j, record, member), ...); }, TSbpRecord<R>::fields);
  return j;
}

// The members every service request but the authorisation starts with.
template <class R>
constexpr auto RequestHead() {
  // The three members that open every request body except the authorisation, in this order.
  return std::tuple{TJsonOut{"processingName", &R::processingName}, TJsonOut{"requestId", &R::requestId},
                    TJsonOut{"token", &R::token}};
}

template <>
struct TSbpRecord<TSbpAuthorize> {
  using R = TSbpAuthorize;
  // The authorisation carries no token or requestId, and its processingName is fixed rather than
  // taken from the record.
  static constexpr std::tuple fields{TJsonFixed{"processingName", "NSPK_SBP_Login"}, TJsonOut{"Login", &R::Login},
                                     TJsonOut{"Password", &R::Password}, TJsonOut{"INN", &R::INN}};
};

// With qrcId empty the body is processingName, requestId, token, clientPaymentId, amount, then
// paymentPurpose if it is set; with a qrcId, qrcId and "useStaticCode":true follow amount. An
// amount of 150 kopecks is written as "amount":150.
template <>
struct TSbpRecord<TSbpCreatePayData> {
  using R = TSbpCreatePayData;
  // A static code's payment names the code and says so; a dynamic one has neither member.
  static constexpr auto fields = std::tuple_cat(
      RequestHead<R>(),
      std::tuple{TJsonOut{"clientPaymentId", &R::clientPaymentId}, TJsonOut{"amount", &R::amount},
                 TJsonOut{"qrcId", &R::qrcId, TJsonWhen::NotEmpty}, TJsonFixed{"useStaticCode", true, &R::qrcId},
                 TJsonOut{"paymentPurpose", &R::paymentPurpose, TJsonWhen::NotEmpty}});
};

template <>
struct TSbpRecord<TSbpCreateCashRegisterCode> {
  // The body is only the three opening members.
  static constexpr auto fields = RequestHead<TSbpCreateCashRegisterCode>();
};

template <>
struct TSbpRecord<TSbpGetPayStatus> {
  using R = TSbpGetPayStatus;
  static constexpr auto fields =
      std::tuple_cat(RequestHead<R>(), std::tuple{TJsonOut{"clientPaymentId", &R::clientPaymentId}});
};

template <>
struct TSbpRecord<TSbpCancel> {
  using R = TSbpCancel;
  static constexpr auto fields =
      std::tuple_cat(RequestHead<R>(), std::tuple{TJsonOut{"clientPaymentId", &R::clientPaymentId},
                                                  TJsonOut{"cancelClientPaymentId", &R::cancelClientPaymentId}});
};

template <>
struct TSbpRecord<TSbpRefund> {
  using R = TSbpRefund;
  static constexpr auto fields =
      std::tuple_cat(RequestHead<R>(), std::tuple{TJsonOut{"serverPaymentId", &R::serverPaymentId},
                                                  TJsonOut{"refundPaymentClientId", &R::refundPaymentClientId},
                                                  TJsonOut{"amountToRefund", &R::amountToRefund}});
};

// ---- responses ----

template <>
struct TSbpRecord<TValueRec> {
  using R = TValueRec;
  // Both fields are plain text, so a missing name or value leaves an empty string.
  static constexpr std::tuple fields{TJsonIn{"name", &R::name}, TJsonIn{"value", &R::value}};
};

template <>
struct TSbpRecord<TSbpAuthorizeResp> {
  using R = TSbpAuthorizeResp;
  // A response field whose member is absent from this table is never filled by Parse.
  static constexpr std::tuple fields{TJsonIn{"token", &R::token},
                                     TJsonIn{"tokenExpirationDate", &R::tokenExpirationDate},
                                     TJsonIn{"errorCode", &R::errorCode}, TJsonIn{"errorMessage", &R::errorMessage},
                                     TJsonIn{"processingResponse", &R::processingResponse}};
};

template <>
struct TSbpRecord<TSbpCreatePayDataResp> {
  using R = TSbpCreatePayDataResp;
  static constexpr std::tuple fields{TJsonIn{"responseId", &R::responseId},
                                     TJsonIn{"requestId", &R::requestId},
                                     TJsonIn{"payData", &R::payData},
                                     TJsonIn{"processingPaymentId", &R::processingPaymentId},
                                     TJsonIn{"serverPaymentId", &R::serverPaymentId},
                                     TJsonIn{"errorCode", &R::errorCode},
                                     TJsonIn{"errorMessage", &R::errorMessage},
                                     TJsonIn{"processingResponse", &R::processingResponse}};
};

template <>
struct TSbpRecord<TSbpCreateCashRegisterCodeResp> {
  using R = TSbpCreateCashRegisterCodeResp;
  static constexpr std::tuple fields{TJsonIn{"responseId", &R::responseId},
                                     TJsonIn{"requestId", &R::requestId},
                                     TJsonIn{"payData", &R::payData},
                                     TJsonIn{"processingPaymentId", &R::processingPaymentId},
                                     TJsonIn{"additionalProcessingPaymentId", &R::additionalProcessingPaymentId},
                                     TJsonIn{"errorCode", &R::errorCode},
                                     TJsonIn{"errorMessage", &R::errorMessage},
                                     TJsonIn{"processingResponse", &R::processingResponse}};
};

template <>
struct TSbpRecord<TSbpGetPayStatusResp> {
  using R = TSbpGetPayStatusResp;
  static constexpr std::tuple fields{TJsonIn{"errorCode", &R::errorCode},
                                     TJsonIn{"errorMessage", &R::errorMessage},
                                     TJsonIn{"processingPaymentId", &R::processingPaymentId},
                                     TJsonIn{"serverPaymentId", &R::serverPaymentId},
                                     TJsonIn{"status", &R::status},
                                     TJsonIn{"isStatusFinal", &R::isStatusFinal},
                                     TJsonIn{"processingResponse", &R::processingResponse},
                                     TJsonIn{"payerId", &R::payerId},
                                     TJsonIn{"paymentType", &R::paymentType},
                                     TJsonIn{"amount", &R::amount},
                                     TJsonIn{"additionalProcessingInfo", &R::additionalProcessingInfo}};
};

template <>
struct TSbpRecord<TSbpCancelResp> {
  using R = TSbpCancelResp;
  static constexpr std::tuple fields{TJsonIn{"errorCode", &R::errorCode}, TJsonIn{"errorMessage", &R::errorMessage},
                                     TJsonIn{"processingResponse", &R::processingResponse},
                                     TJsonIn{"processingCancelPaymentId", &R::processingCancelPaymentId},
                                     TJsonIn{"status", &R::status}};
};

template <>
struct TSbpRecord<TSbpRefundResp> {
  using R = TSbpRefundResp;
  static constexpr std::tuple fields{TJsonIn{"errorCode", &R::errorCode},
                                     TJsonIn{"errorMessage", &R::errorMessage},
                                     TJsonIn{"processingResponse", &R::processingResponse},
                                     TJsonIn{"processingRefundPaymentId", &R::processingRefundPaymentId},
                                     TJsonIn{"status", &R::status},
                                     TJsonIn{"isStatusFinal", &R::isStatusFinal},
                                     TJsonIn{"additionalProcessingInfo", &R::additionalProcessingInfo},
                                     TJsonIn{"processingRefundStatusResponse", &R::processingRefundStatusResponse}};
};

// settingTypeEnum must be a whole number and options a list of texts; numbers in that list are
// kept as their JSON text.
template <>
struct TSbpRecord<TSbpProcessingSetting> {
  using R = TSbpProcessingSetting;
  static constexpr std::tuple fields{TJsonIn{"name", &R::name}, TJsonIn{"description", &R::description},
                                     TJsonIn{"settingTypeEnum", &R::settingTypeEnum},
                                     TJsonIn{"isRequired", &R::isRequired}, TJsonIn{"options", &R::options}};
};

template <>
struct TSbpRecord<TSbpProcessingInfo> {
  using R = TSbpProcessingInfo;
  // Each entry of settings is read through the record-array Convert with the TSbpProcessingSetting
  // table.
  static constexpr std::tuple fields{TJsonIn{"processingId", &R::processingId},
                                     TJsonIn{"name", &R::name},
                                     TJsonIn{"description", &R::description},
                                     TJsonIn{"useCreatePayData", &R::useCreatePayData},
                                     TJsonIn{"usePay", &R::usePay},
                                     TJsonIn{"useGetPayStatus", &R::useGetPayStatus},
                                     TJsonIn{"useCancel", &R::useCancel},
                                     TJsonIn{"useRefund", &R::useRefund},
                                     TJsonIn{"useCreateCashRegisterCode", &R::useCreateCashRegisterCode},
                                     TJsonIn{"refundTimeoutSec", &R::refundTimeoutSec},
                                     TJsonIn{"registrationInfo", &R::registrationInfo},
                                     TJsonIn{"isSBP", &R::isSBP},
                                     TJsonIn{"settings", &R::settings}};
};

// The top level of the nested read: processingInfos, then each info's settings, then each
// setting's options.
template <>
struct TSbpRecord<TSbpGetProcessingInfos> {
  using R = TSbpGetProcessingInfos;
  static constexpr std::tuple fields{TJsonIn{"errorCode", &R::errorCode}, TJsonIn{"errorMessage", &R::errorMessage},
                                     TJsonIn{"processingResponse", &R::processingResponse},
                                     TJsonIn{"processingInfos", &R::processingInfos}};
};

}  // namespace

TJsonWriter TSbpAuthorize::ToJson() const { return WriteRecord(*this); }
TJsonWriter TSbpCreatePayData::ToJson() const { return WriteRecord(*this); }
TJsonWriter TSbpCreateCashRegisterCode::ToJson() const { return WriteRecord(*this); }
TJsonWriter TSbpGetPayStatus::ToJson() const { return WriteRecord(*this); }
TJsonWriter TSbpCancel::ToJson() const { return WriteRecord(*this); }
TJsonWriter TSbpRefund::ToJson() const { return WriteRecord(*this); }

// Each Parse first turns the body into an object through BodyObject, then fills the fields through
// this record's table.
void TSbpAuthorizeResp::Parse(const QByteArray& body) { ReadRecord(BodyObject(body), *this); }
void TSbpCreatePayDataResp::Parse(const QByteArray& body) { ReadRecord(BodyObject(body), *this); }
void TSbpCreateCashRegisterCodeResp::Parse(const QByteArray& body) { ReadRecord(BodyObject(body), *this); }
void TSbpCancelResp::Parse(const QByteArray& body) { ReadRecord(BodyObject(body), *this); }
void TSbpRefundResp::Parse(const QByteArray& body) { ReadRecord(BodyObject(body), *this); }
void TSbpGetProcessingInfos::Parse(const QByteArray& body) { ReadRecord(BodyObject(body), *this); }

void TSbpGetPayStatusResp::Parse(const QByteArray& body) {
  // Stored before the JSON read, so the raw text is kept even when the body is not JSON or a
  // member raises.
  rawData = QString::fromUtf8(body);
  ReadRecord(BodyObject(body), *this);
}

// Codes 1 to 9 have their own text, each passed through GetRes; 0, negative and larger codes fall
// to the default.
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

// An absent status gives an empty string, while a present status the service does not define gives
// the default text.
QString TSbpGetPayStatusResp::StatusDesc() const {
  return status.HasValue ? SbpStatusText(status.FValue) : QString();
}



QString TSbpProcessingSetting::SettingTypeAsString() const {
  // A missing type code counts as 0 and so reaches the default text; codes 1 to 6 have their own
  // names.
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

