// The payment-service records: JSON text of requests, responses read into their fields, hidden
// secrets, status texts.
#include <gmock/gmock.h>

#include <functional>

#include "SbpTypes.h"

namespace {

// A record's fields joined by "|", "-" for an empty one, so one table row shows a whole record.
QString Shown(const QString& f) { return f; }
QString Shown(const TValueRec& f) { return f.name + "=" + f.value; }
template <class T>
QString Shown(const TOptional<T>& f) {
  if (!f.HasValue) return "-";
  if constexpr (std::is_same_v<T, int>) return QString::number(f.FValue);
  else if constexpr (std::is_same_v<T, bool>) return f.FValue ? "true" : "false";
  else if constexpr (std::is_same_v<T, QString>) return f.FValue;
  else {
    QStringList items;
    for (const auto& item : f.FValue) items << Shown(item);
    return "[" + items.join(',') + "]";
  }
}
template <class... F>
QString Joined(const F&... f) {
  return QStringList{Shown(f)...}.join('|');
}

template <class R>
std::function<QString(const QByteArray&)> Reader(std::function<QString(const R&)> show) {
  return [show](const QByteArray& body) {
    R record;
    record.Parse(body);
    return show(record);
  };
}

TEST(SbpTypes, EveryRequestFieldIsWrittenInTheServiceOrder) {
  const uint64_t most = 18446744073709551615ULL;
  const std::vector<std::pair<TJsonWriter, QByteArray>> cases = {
      {TSbpAuthorize{"u", "p", "7700"}.ToJson(),
       R"({"processingName":"NSPK_SBP_Login","Login":"u","Password":"p","INN":"7700"})"},
      {TSbpCreatePayData{"N", "R", "T", "C", most, "Pur", "Q"}.ToJson(),
       R"({"processingName":"N","requestId":"R","token":"T","clientPaymentId":"C","amount":18446744073709551615,)"
       R"("qrcId":"Q","useStaticCode":true,"paymentPurpose":"Pur"})"},
      {TSbpCreatePayData{"N", "R", "T", "C", 1, "", ""}.ToJson(),
       R"({"processingName":"N","requestId":"R","token":"T","clientPaymentId":"C","amount":1})"},
      {TSbpCreateCashRegisterCode{"N", "R", "T"}.ToJson(), R"({"processingName":"N","requestId":"R","token":"T"})"},
      {TSbpGetPayStatus{"N", "R", "T", "C"}.ToJson(),
       R"({"processingName":"N","requestId":"R","token":"T","clientPaymentId":"C"})"},
      {TSbpCancel{"N", "R", "T", "C", "X"}.ToJson(),
       R"({"processingName":"N","requestId":"R","token":"T","clientPaymentId":"C","cancelClientPaymentId":"X"})"},
      {TSbpRefund{"N", "R", "T", "S", "F", most}.ToJson(),
       R"({"processingName":"N","requestId":"R","token":"T","serverPaymentId":"S","refundPaymentClientId":"F",)"
       R"("amountToRefund":18446744073709551615})"},
  };
  for (const auto& [request, json] : cases) EXPECT_EQ(request.ToJson(), json);
}

TEST(SbpTypes, EveryResponseMemberIsReadIntoItsField) {
  struct Case {
    const char* body;
    std::function<QString(const QByteArray&)> read;
    const char* shown;
  };
  const std::vector<Case> cases = {
      {R"({"token":"T","tokenExpirationDate":"D","errorCode":1,"errorMessage":"M","processingResponse":"P"})",
       Reader<TSbpAuthorizeResp>([](const auto& r) {
         return Joined(r.token, r.tokenExpirationDate, r.errorCode, r.errorMessage, r.processingResponse);
       }),
       "T|D|1|M|P"},
      {R"({"responseId":"A","requestId":"B","payData":"C","processingPaymentId":"D","serverPaymentId":"E",)"
       R"("errorCode":2,"errorMessage":"M","processingResponse":"P"})",
       Reader<TSbpCreatePayDataResp>([](const auto& r) {
         return Joined(r.responseId, r.requestId, r.payData, r.processingPaymentId, r.serverPaymentId, r.errorCode,
                       r.errorMessage, r.processingResponse);
       }),
       "A|B|C|D|E|2|M|P"},
      {R"({"responseId":"A","requestId":"B","payData":"C","processingPaymentId":"D",)"
       R"("additionalProcessingPaymentId":"E","errorCode":3,"errorMessage":"M","processingResponse":"P"})",
       Reader<TSbpCreateCashRegisterCodeResp>([](const auto& r) {
         return Joined(r.responseId, r.requestId, r.payData, r.processingPaymentId, r.additionalProcessingPaymentId,
                       r.errorCode, r.errorMessage, r.processingResponse);
       }),
       "A|B|C|D|E|3|M|P"},
      {R"({"errorCode":4,"errorMessage":"M","processingPaymentId":"A","serverPaymentId":"B","status":5,)"
       R"("isStatusFinal":false,"processingResponse":"P","payerId":"C","paymentType":6,"amount":"7.5",)"
       R"("additionalProcessingInfo":[{"name":"n","value":"v"}]})",
       Reader<TSbpGetPayStatusResp>([](const auto& r) {
         return Joined(r.errorCode, r.errorMessage, r.processingPaymentId, r.serverPaymentId, r.status,
                       r.isStatusFinal, r.processingResponse, r.payerId, r.paymentType, r.amount,
                       r.additionalProcessingInfo);
       }),
       "4|M|A|B|5|false|P|C|6|7.5|[n=v]"},
      {R"({"errorCode":8,"errorMessage":"M","processingResponse":"P","processingCancelPaymentId":"A","status":6})",
       Reader<TSbpCancelResp>([](const auto& r) {
         return Joined(r.errorCode, r.errorMessage, r.processingResponse, r.processingCancelPaymentId, r.status);
       }),
       "8|M|P|A|6"},
      {R"({"errorCode":9,"errorMessage":"M","processingResponse":"P","processingRefundPaymentId":"A","status":8,)"
       R"("isStatusFinal":true,"additionalProcessingInfo":"B","processingRefundStatusResponse":"C"})",
       Reader<TSbpRefundResp>([](const auto& r) {
         return Joined(r.errorCode, r.errorMessage, r.processingResponse, r.processingRefundPaymentId, r.status,
                       r.isStatusFinal, r.additionalProcessingInfo, r.processingRefundStatusResponse);
       }),
       "9|M|P|A|8|true|B|C"},
      {R"({"errorCode":10,"errorMessage":"M","processingResponse":"P","processingInfos":[{"processingId":"I",)"
       R"("name":"N","description":"D","useCreatePayData":true,"usePay":false,"useGetPayStatus":true,)"
       R"("useCancel":false,"useRefund":true,"useCreateCashRegisterCode":false,"refundTimeoutSec":60,)"
       R"("registrationInfo":"R","isSBP":true,"settings":[{"name":"s","description":"d","settingTypeEnum":4,)"
       R"("isRequired":true,"options":["a","b"]}]}]})",
       Reader<TSbpGetProcessingInfos>([](const auto& r) {
         QString shown = Joined(r.errorCode, r.errorMessage, r.processingResponse);
         if (!r.processingInfos.HasValue) return shown + "|-";
         for (const TSbpProcessingInfo& i : r.processingInfos.FValue) {
           shown += "|" + Joined(i.processingId, i.name, i.description, i.useCreatePayData, i.usePay,
                                 i.useGetPayStatus, i.useCancel, i.useRefund, i.useCreateCashRegisterCode,
                                 i.refundTimeoutSec, i.registrationInfo, i.isSBP);
           for (const TSbpProcessingSetting& s : i.settings.GetValue())
             shown += "|" + Joined(s.name, s.description, s.settingTypeEnum, s.isRequired, s.options);
         }
         return shown;
       }),
       "10|M|P|I|N|D|true|false|true|false|true|false|60|R|true|s|d|4|true|[a,b]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    EXPECT_EQ(c.read(c.body), c.shown);
    // Without its members every field of the record reads empty.
    EXPECT_EQ(c.read("{}").remove('|').remove('-'), "");
  }
}

TEST(SbpTypes, WriterKeepsOrderAndEscapesValues) {
  TJsonWriter j;
  j.Add("z", "кв \"1\"\n\\");
  j.Add("a", QString());
  j.Add("b", false);
  j.AddNumber("n", 0);
  EXPECT_EQ(j.ToJson(), QByteArray(R"({"z":"кв \"1\"\n\\","a":"","b":false,"n":0})"));
  EXPECT_EQ(TJsonWriter().ToJson(), "{}");

  TSbpCreatePayData pay;
  pay.paymentPurpose = "Оплата";
  EXPECT_EQ(pay.ToJson().ToJson(),
            QByteArray(R"({"processingName":"","requestId":"","token":"","clientPaymentId":"","amount":0,)"
                       R"("paymentPurpose":"Оплата"})"));
}

TEST(SbpTypes, RedactionHidesOnlyTheSecretValues) {
  const std::vector<std::pair<QString, QString>> cases = {
      {R"({"token":"a\"b","tokenExpirationDate":"x"})", R"({"token":"***","tokenExpirationDate":"x"})"},
      {R"({ "Password" :"p w" , "Login":"u"})", R"({ "Password" :"***" , "Login":"u"})"},
      {R"({"token":12345,"password":"q"})", R"({"token":"***","password":"***"})"},
      {R"({"token":null})", R"({"token":"***"})"},
      {"plain text with token inside", "plain text with token inside"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(RedactSecrets(in), out) << in.toStdString();
}

TEST(SbpTypes, StatusAndSettingTexts) {
  const std::vector<std::pair<int, QString>> statuses = {
      {1, "новый"}, {3, "в процессе выполнения в процессинге"}, {9, "в процессе возврата"}, {0, "Неизвестный"},
      {10, "Неизвестный"}};
  TSbpGetPayStatusResp resp;
  EXPECT_EQ(resp.StatusDesc(), "");
  for (const auto& [code, text] : statuses) {
    resp.status.SetValue(code);
    EXPECT_EQ(resp.StatusDesc(), text) << code;
  }
  TSbpProcessingSetting setting;
  EXPECT_EQ(setting.SettingTypeAsString(), "Неизвестный тип");
  setting.settingTypeEnum.SetValue(6);
  EXPECT_EQ(setting.SettingTypeAsString(), "Base64");
  EXPECT_FALSE(TSbpAuthorizeResp().IsTokenExpired());
}

TEST(SbpTypes, OptionalEmptiesWithoutLosingItsValue) {
  TOptional<int> value;
  EXPECT_THROW(value.GetValue(), ESbpError);
  value.SetValue(5);
  EXPECT_EQ(value.GetValue(), 5);
  value.SetEmpty();
  EXPECT_FALSE(value.HasValue);
  EXPECT_EQ(value.FValue, 5);
}

TEST(SbpTypes, ParseResetsEarlierFields) {
  TSbpAuthorizeResp resp;
  resp.Parse(R"({"token":"T","errorCode":0})");
  EXPECT_EQ(resp.token.GetValue(), "T");
  resp.Parse("not json");
  EXPECT_FALSE(resp.token.HasValue);
  EXPECT_FALSE(resp.errorCode.HasValue);
}

}  // namespace
