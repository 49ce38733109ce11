// The payment-service records: JSON text of requests, hidden secrets, status texts.
#include <gmock/gmock.h>

#include "SbpTypes.h"

namespace {

// Keys keep the order they were added in. Quote, newline and backslash are escaped, a null QString
// is written as "", booleans and numbers go unquoted, and an empty writer gives "{}".
// TSbpCreatePayData writes all its fields in a fixed order, with empty strings and a 0 amount.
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

// The values of token and password, in any case and with spaces around the colon, become "***"
// whether they are a string with an escaped quote, a number or null. tokenExpirationDate and plain
// text are left alone.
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

// An unset status gives an empty text, and codes 0 and 10 read as unknown. Setting type 6 is
// Base64. A fresh authorize response is not expired.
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

// GetValue throws ESbpError while the value is empty. SetEmpty clears HasValue but leaves FValue
// at 5.
TEST(SbpTypes, OptionalEmptiesWithoutLosingItsValue) {
  TOptional<int> value;
  EXPECT_THROW(value.GetValue(), ESbpError);
  value.SetValue(5);
  EXPECT_EQ(value.GetValue(), 5);
  value.SetEmpty();
  EXPECT_FALSE(value.HasValue);
  EXPECT_EQ(value.FValue, 5);
}

// Parse resets every field first, so text that is not JSON leaves token and errorCode empty.
TEST(SbpTypes, ParseResetsEarlierFields) {
  TSbpAuthorizeResp resp;
  resp.Parse(R"({"token":"T","errorCode":0})");
  EXPECT_EQ(resp.token.GetValue(), "T");
  resp.Parse("not json");
  EXPECT_FALSE(resp.token.HasValue);
  EXPECT_FALSE(resp.errorCode.HasValue);
}

}  // namespace
