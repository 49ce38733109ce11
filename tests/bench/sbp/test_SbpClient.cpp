// The payment-service client against a real HTTP peer on the loopback address.
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QTemporaryDir>
#include <QTimer>
#include <gmock/gmock.h>

#include <functional>

#include "LogFile.h"
#include "SbpClient.h"
#include "SbpDataSender.h"
#include "SbpHttpPeer.h"
#include "SysUtils.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// The error's message, or "(none)" when nothing was raised.
std::string Raised(const std::function<void()>& call) {
  try {
    call();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(none)";
}

class SbpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    client.SetBaseUrl(peer.Url());  // no trailing "/": the client adds it
    client.SetTimeout(5000);
  }
  const TPeerRequest& Last() { return peer.Requests().back(); }

  THttpPeer peer;
  TTollexClient client;
};

TEST_F(SbpClientTest, AuthorizeSendsItsBodyAndKeepsTheToken) {
  client.SetProcessingName("OtherProcessing");  // the authorisation always names NSPK_SBP_Login
  client.CreateCashRegisterCode("R0");
  EXPECT_EQ(Last().Body, R"({"processingName":"OtherProcessing","requestId":"R0","token":""})");

  peer.Answer(R"({"token":"T-42","tokenExpirationDate":"2030-01-01","errorCode":0})");
  client.Authorize("uin", "hash", "user", "p\"w", "7700000000");
  EXPECT_EQ(Last().Method, "POST");
  EXPECT_EQ(Last().Path, "/api/v1/AuthorizeByLogin");
  EXPECT_EQ(Last().Body,
            R"({"processingName":"NSPK_SBP_Login","Login":"user","Password":"p\"w","INN":"7700000000"})");
  EXPECT_EQ(Last().Headers.value("user-agent"), "KESTROM CLIENT/1.0");
  EXPECT_THAT(Last().Headers.value("content-type").toStdString(), HasSubstr("application/json"));
  EXPECT_EQ(client.GetToken(), "T-42");

  client.GetPayStatus("R1", "C1");
  EXPECT_EQ(Last().Body,
            R"({"processingName":"OtherProcessing","requestId":"R1","token":"T-42","clientPaymentId":"C1"})");

  // A refused authorisation leaves no token behind.
  peer.Answer(R"({"errorCode":3,"errorMessage":"Denied"})");
  EXPECT_EQ(Raised([&] { client.AuthorizeSbp({"user", "bad", "7700000000"}); }), "Authorize error: 3, Denied");
  EXPECT_EQ(client.GetToken(), "");
}

TEST_F(SbpClientTest, EveryPostHasItsPathAndExactBody) {
  struct Case {
    const char* path;
    std::function<void()> call;
    const char* body;
  };
  const std::vector<Case> cases = {
      {"/api/v1/CreatePayData", [&] { client.CreatePayData("R1", "C1", 12345, ""); },
       R"({"processingName":"NSPK_SBP_Login","requestId":"R1","token":"","clientPaymentId":"C1","amount":12345})"},
      {"/api/v1/CreatePayData",
       [&] { client.CreatePayData("R1", "C1", 500, "https://qr.example.org/AS10/x/BS2000XYZ?type=01&bank=/a/b"); },
       R"({"processingName":"NSPK_SBP_Login","requestId":"R1","token":"","clientPaymentId":"C1","amount":500,)"
       R"("qrcId":"BS2000XYZ","useStaticCode":true})"},
      {"/api/v1/CreateCashRegisterCode", [&] { client.CreateCashRegisterCode("R2"); },
       R"({"processingName":"NSPK_SBP_Login","requestId":"R2","token":""})"},
      {"/api/v1/GetPayStatus", [&] { client.GetPayStatus("R3", "C3"); },
       R"({"processingName":"NSPK_SBP_Login","requestId":"R3","token":"","clientPaymentId":"C3"})"},
      {"/api/v1/Cancel", [&] { client.Cancel("R4", "C4", "X4"); },
       R"({"processingName":"NSPK_SBP_Login","requestId":"R4","token":"","clientPaymentId":"C4",)"
       R"("cancelClientPaymentId":"X4"})"},
      {"/api/v1/Refund", [&] { client.Refund("R5", "S5", "F5", 18446744073709551615ULL); },
       R"({"processingName":"NSPK_SBP_Login","requestId":"R5","token":"","serverPaymentId":"S5",)"
       R"("refundPaymentClientId":"F5","amountToRefund":18446744073709551615})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    c.call();
    EXPECT_EQ(Last().Method, "POST");
    EXPECT_EQ(Last().Path, c.path);
    EXPECT_EQ(Last().Body, c.body);
  }
}

TEST_F(SbpClientTest, LinkWithoutCodeIsRefusedBeforeSending) {
  // Without a code the payment would go out as a dynamic one, with no "qrcId".
  for (const char* link : {"BS2000XYZ?next=a/b", "https://qr.example.org/AS10/?type=01", "https://qr.example.org/"}) {
    SCOPED_TRACE(link);
    EXPECT_EQ(Raised([&] { client.CreatePayData("R", "C", 1, link); }), "Некорректный формат кассовой ссылки");
  }
  EXPECT_TRUE(peer.Requests().empty());
}

TEST_F(SbpClientTest, RequestLostAfterSendingIsNotSentAgain) {
  // The peer reads the request and drops the connection; a second attempt would be answered
  // with success, so only an error and one request show that nothing was sent again.
  struct Case {
    const char* path;
    std::function<void()> call;
  };
  const std::vector<Case> cases = {
      {"/api/v1/Refund", [&] { client.Refund("R", "S", "F", 100); }},
      {"/api/v1/AuthorizeByLogin", [&] { client.Authorize("", "", "user", "pw", ""); }},
      {"/api/v1/GetProcessingInfos", [&] { client.GetProcessingInfos(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    peer.DropAfterReading(1);
    const size_t requests = peer.Requests().size();
    const int connections = peer.Connections();
    EXPECT_THAT(Raised(c.call), HasSubstr((peer.Url() + c.path).toStdString()));
    EXPECT_EQ(peer.Requests().size(), requests + 1);
    EXPECT_EQ(peer.Connections(), connections + 1);
    EXPECT_EQ(Last().Path, c.path);
  }
  EXPECT_EQ(Raised([&] { client.GetPayStatus("R", "C"); }), "(none)");
}

TEST_F(SbpClientTest, FailedAuthorizeLeavesNoToken) {
  struct Case {
    int status;
    QByteArray reason, body;
    std::string error;
  };
  const std::vector<Case> cases = {
      {200, "OK", R"({"token":"T-bad","errorCode":3,"errorMessage":"Denied"})", "Authorize error: 3, Denied"},
      {200, "OK", R"({"token":"T-bad","errorCode":"3"})", ""},  // the reader's conversion error
      {401, "Unauthorized", R"({"token":"T-bad"})", "Authorize error:401"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body.toStdString());
    peer.Answer(R"({"token":"T-good"})");
    client.Authorize("", "", "user", "pw", "");
    ASSERT_EQ(client.GetToken(), "T-good");
    peer.Answer(c.status, c.reason, c.body);
    std::string raised = Raised([&] { client.AuthorizeSbp({"user", "bad", ""}); });
    EXPECT_NE(raised, "(none)");
    EXPECT_THAT(raised, HasSubstr(c.error));
    EXPECT_EQ(client.GetToken(), "");
    client.CreateCashRegisterCode("R");
    EXPECT_EQ(Last().Body, R"({"processingName":"NSPK_SBP_Login","requestId":"R","token":""})");
  }
}

TEST_F(SbpClientTest, ResponseLongerThanTheCapIsRefused) {
  const qsizetype cap = TDataSender::kMaxResponseBytes;
  EXPECT_EQ(cap, 1024 * 1024);
  const auto bodyOf = [](qsizetype size) {
    const QByteArray head = R"({"payerId":")", tail = R"("})";
    return head + QByteArray(size - head.size() - tail.size(), 'x') + tail;
  };
  peer.Answer(bodyOf(cap));
  EXPECT_EQ(client.GetPayStatus("R", "C").payerId.GetValue().size(), cap - 14);

  const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n";
  const std::vector<std::pair<const char*, QByteArray>> answers = {
      {"length announced", "Content-Length: " + QByteArray::number(cap + 1) + "\r\n\r\n" + bodyOf(cap + 1)},
      {"read until close", "\r\n" + bodyOf(4 * cap)},
  };
  for (const auto& [name, rest] : answers) {
    SCOPED_TRACE(name);
    peer.AnswerRaw(head + rest);
    EXPECT_THAT(Raised([&] { client.GetPayStatus("R", "C"); }), HasSubstr("longer than 1048576 bytes"));
  }
  EXPECT_EQ(Raised([&] { client.GetPayStatus("R", "C"); }), "(none)");
}

TEST_F(SbpClientTest, ErrorsMapToTheirTexts) {
  struct Case {
    int status;
    QByteArray reason, body;
    std::function<void()> call;
    std::string error;
  };
  const std::vector<Case> cases = {
      {200, "OK", R"({"errorCode":0,"payData":"https://qr"})", [&] { client.CreatePayData("R", "C", 1, ""); },
       "(none)"},
      {200, "OK", R"({"status":4})", [&] { client.GetPayStatus("R", "C"); }, "(none)"},
      {200, "OK", R"({"errorCode":7,"errorMessage":"Bad amount"})", [&] { client.CreatePayData("R", "C", 1, ""); },
       "CreatePayData error: 7, Bad amount"},
      {200, "OK", R"({"errorCode":-2})", [&] { client.CreateCashRegisterCode("R"); },
       "CreateCashRegisterCode error: -2, "},
      {200, "OK", R"({"errorCode":9,"errorMessage":"Late"})", [&] { client.Cancel("R", "C", "X"); },
       "Cancel error: 9, Late\n"},
      {200, "OK", R"({"errorCode":9,"errorMessage":"Late"})", [&] { client.Refund("R", "S", "F", 1); },
       "Refund error: 9, Late\n"},
      {500, "Internal Server Error", "oops", [&] { client.GetPayStatus("R", "C"); },
       "GetPayStatus error:500, Internal Server Error; oops"},
      {401, "Unauthorized", R"({"token":"T-9","Password":"pw"})", [&] { client.Authorize("", "", "u", "pw", ""); },
       R"(Authorize error:401, Unauthorized; {"token":"***","Password":"***"})"},
      // The processing list and the test run check no status.
      {500, "Internal Server Error", "{}", [&] { client.GetProcessingInfos(); }, "(none)"},
      {404, "Not Found", "", [&] { client.TestRun("P"); }, "(none)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body.toStdString());
    peer.Answer(c.status, c.reason, c.body);
    EXPECT_EQ(Raised(c.call), c.error);
  }
}

TEST_F(SbpClientTest, ResponsesAreReadIntoTheRecords) {
  peer.Answer(R"({"status":8,"isStatusFinal":true,"amount":150.5,"errorMessage":null,)"
              R"("additionalProcessingInfo":[{"name":"bank","value":"X"},{"value":"only"}]})");
  TSbpGetPayStatusResp status = client.GetPayStatus("R", "C");
  EXPECT_EQ(status.StatusDesc(), "возвращен полностью");
  EXPECT_TRUE(status.isStatusFinal.GetValue());
  EXPECT_EQ(status.amount.GetValue(), "150.5");
  EXPECT_FALSE(status.errorMessage.HasValue);
  ASSERT_EQ(status.additionalProcessingInfo.GetValue().size(), 2u);
  EXPECT_EQ(status.additionalProcessingInfo.GetValue()[1].name, "");
  EXPECT_EQ(status.additionalProcessingInfo.GetValue()[1].value, "only");

  peer.Answer(R"({"processingInfos":[{"name":"SBP","isSBP":true,"refundTimeoutSec":60,)"
              R"("settings":[{"name":"key","settingTypeEnum":4,"options":["a","b"]}]}]})");
  TSbpGetProcessingInfos infos = client.GetProcessingInfos();
  EXPECT_EQ(Last().Method, "GET");
  EXPECT_EQ(Last().Path, "/api/v1/GetProcessingInfos");
  const TSbpProcessingInfo& info = infos.processingInfos.GetValue().at(0);
  EXPECT_EQ(info.refundTimeoutSec.GetValue(), 60);
  EXPECT_EQ(info.settings.GetValue().at(0).SettingTypeAsString(), "выбор");
  EXPECT_EQ(info.settings.GetValue().at(0).options.GetValue(), (TStringArray{"a", "b"}));
}

TEST_F(SbpClientTest, BodiesThatAreNotObjectsLeaveFieldsEmpty) {
  for (QByteArray body : {QByteArray("<html>busy</html>"), QByteArray("[1,2]"), QByteArray(R"({"status":)"),
                          QByteArray("")}) {
    SCOPED_TRACE(body.toStdString());
    peer.Answer(body);
    TSbpGetPayStatusResp resp;
    EXPECT_EQ(Raised([&] { resp = client.GetPayStatus("R", "C"); }), "(none)");
    EXPECT_FALSE(resp.status.HasValue);
    EXPECT_EQ(resp.StatusDesc(), "");
    EXPECT_EQ(resp.rawData, QString::fromUtf8(body));
    EXPECT_EQ(Raised([&] { resp.status.GetValue(); }), "Optional value is Empty");
  }
}

TEST_F(SbpClientTest, MemberOfTheWrongTypeRaises) {
  for (QByteArray body : {QByteArray(R"({"errorCode":"7"})"), QByteArray(R"({"errorCode":1.5})"),
                          QByteArray(R"({"isStatusFinal":"yes"})"), QByteArray(R"({"payerId":true})"),
                          QByteArray(R"({"additionalProcessingInfo":{"name":"x"}})"),
                          QByteArray(R"({"additionalProcessingInfo":["x"]})")}) {
    SCOPED_TRACE(body.toStdString());
    peer.Answer(body);
    EXPECT_THROW(client.GetPayStatus("R", "C"), EConvertError);
  }
}

TEST_F(SbpClientTest, TestRunSendsTheIdPercentEncoded) {
  client.TestRun("a&b c/d?");
  EXPECT_EQ(Last().Method, "GET");
  EXPECT_EQ(Last().Path, "/nspk/test/run/?testNum=10001&userQR=a%26b%20c%2Fd%3F");
}

TEST(SbpClientAddress, NoRequestLeavesWithoutAHost) {
  TTollexClient client;
  EXPECT_EQ(client.GetBaseUrl(), "https://");
  const std::vector<std::function<void()>> calls = {
      [&] { client.Authorize("", "", "user", "secret", ""); },
      [&] { client.CreatePayData("R", "C", 1, ""); },
      [&] { client.CreateCashRegisterCode("R"); },
      [&] { client.GetPayStatus("R", "C"); },
      [&] { client.Cancel("R", "C", "X"); },
      [&] { client.Refund("R", "S", "F", 1); },
      [&] { client.GetProcessingInfos(); },
      [&] { client.TestRun("P"); },
  };
  for (const std::string base : {"https://", "", "https:///api", "http://"}) {
    client.SetBaseUrl(QString::fromStdString(base));
    for (const auto& call : calls) EXPECT_THAT(Raised(call), HasSubstr("address is not set"));
  }
  EXPECT_TRUE(client.Sender().Request().Url.isEmpty());
}

TEST(SbpClientAddress, PlainHttpOnlyToThisComputer) {
  const std::vector<std::pair<const char*, bool>> cases = {
      {"http://127.0.0.1:8080/api", true}, {"http://127.200.3.4/", true}, {"http://localhost/x", true},
      {"http://[::1]:80/", true},         {"https://pay.example.com/", true}, {"http://pay.example.com/", false},
      {"http://10.0.0.1/", false},        {"ftp://127.0.0.1/", false},        {"https:///api", false},
  };
  for (const auto& [url, allowed] : cases) {
    SCOPED_TRACE(url);
    EXPECT_EQ(Raised([&] { TDataSender::CheckedUrl(url); }) == "(none)", allowed);
  }
}

TEST(SbpClientTls, UntrustedCertificateIsRefused) {
  // A self-signed certificate, made for this test only.
  const QByteArray cert = R"(-----BEGIN CERTIFICATE-----
MIIBmjCCAUGgAwIBAgIUZYs1Q1vRuuj/+YQ3IA6qisg/Si4wCgYIKoZIzj0EAwIw
FDESMBAGA1UEAwwJbG9jYWxob3N0MCAXDTI2MTIxNDIzMTIyMFoYDzIxMjYxMTIw
MjMxMjIwWjAUMRIwEAYDVQQDDAlsb2NhbGhvc3QwWTATBgcqhkjOPQIBBggqhkjO
PQMBBwNCAASdgB2FsFmmd9FlOvJC50tmvH0HLUnyrQn1GvO08iLgfAVwjfbhIvtD
i/FpV1z/wYfR37m9pBJ3tzClLG7mxDxho28wbTAdBgNVHQ4EFgQUiMMT4xcRGKRH
8nJWB5oaZbnVFwswHwYDVR0jBBgwFoAUiMMT4xcRGKRH8nJWB5oaZbnVFwswDwYD
VR0TAQH/BAUwAwEB/zAaBgNVHREEEzARhwR/AAABgglsb2NhbGhvc3QwCgYIKoZI
zj0EAwIDRwAwRAIgaK+TjaMPNXJxBhjS/KxbgJ6zwSiKRkKPzLVqO+ti0dQCIA8Y
vg3qnAqzSryPnsBFpsXYh1Lza81+l+xtdfShDsbl
-----END CERTIFICATE-----
)";
  const QByteArray key = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgwj9Qgdb3qKusEynJ
zd4SkthWjqo6It7zpWzzzjTV4cKhRANCAASdgB2FsFmmd9FlOvJC50tmvH0HLUny
rQn1GvO08iLgfAVwjfbhIvtDi/FpV1z/wYfR37m9pBJ3tzClLG7mxDxh
-----END PRIVATE KEY-----
)";
  if (!QSslSocket::supportsSsl()) GTEST_SKIP() << "no TLS backend";
  auto server = std::make_unique<QSslServer>();
  QSslConfiguration config = QSslConfiguration::defaultConfiguration();
  config.setLocalCertificate(QSslCertificate(cert));
  config.setPrivateKey(QSslKey(key, QSsl::Ec));
  server->setSslConfiguration(config);
  THttpPeer peer(std::move(server));
  TTollexClient client;
  client.SetBaseUrl(peer.Url("https"));
  client.SetTimeout(5000);
  EXPECT_THAT(Raised([&] { client.Authorize("", "", "user", "secret", ""); }), HasSubstr("certificate"));
  EXPECT_TRUE(peer.Requests().empty());
}

TEST_F(SbpClientTest, SilentPeerTimesOut) {
  peer.StaySilent();
  client.SetTimeout(300);
  bool ticked = false;  // the window keeps handling its events while the client waits
  QTimer::singleShot(50, [&] { ticked = true; });
  QElapsedTimer timer;
  timer.start();
  EXPECT_THAT(Raised([&] { client.GetPayStatus("R", "C"); }), HasSubstr("within 300 ms"));
  EXPECT_LT(timer.elapsed(), 3000);
  EXPECT_TRUE(ticked);
  EXPECT_EQ(TDataSender().Timeout(), TDataSender::kDefaultTimeoutMs);
}

TEST_F(SbpClientTest, RequestWhileOneWaitsIsRefused) {
  peer.StaySilent();
  client.SetTimeout(300);
  std::string nested = "(not run)";
  QTimer::singleShot(50, [&] { nested = Raised([&] { client.Refund("R2", "S2", "F2", 1); }); });
  EXPECT_THAT(Raised([&] { client.GetPayStatus("R1", "C1"); }), HasSubstr("within 300 ms"));
  EXPECT_EQ(nested, "Another request to the payment service is still running");
  ASSERT_EQ(peer.Requests().size(), 1u);
  EXPECT_EQ(Last().Path, "/api/v1/GetPayStatus");
}

TEST_F(SbpClientTest, SecretsAreLeftOutOfTheLog) {
  QTemporaryDir dir;
  const QString name = dir.filePath("sbp.log");
  GlobalLogger().setFileName(name.toStdString());
  GlobalLogger().setEnabled(true);
  peer.Answer(R"({"token" : "tok-SECRET-1","tokenExpirationDate":"2030"})");
  client.Authorize("", "", "user", "pw-SECRET-2", "");
  client.GetPayStatus("R", "C");
  GlobalLogger().setEnabled(false);

  QFile file(name);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const std::string log = file.readAll().toStdString();
  EXPECT_THAT(log, Not(HasSubstr("SECRET")));
  EXPECT_THAT(log, HasSubstr(R"(POST: {"processingName":"NSPK_SBP_Login","Login":"user","Password":"***","INN":""})"));
  EXPECT_THAT(log, HasSubstr(R"(Resp JSON: {"token" : "***","tokenExpirationDate":"2030"})"));
  EXPECT_THAT(log, HasSubstr("Resp status code: 200"));
  EXPECT_EQ(Last().Body,  // the peer itself still gets the token
            R"({"processingName":"NSPK_SBP_Login","requestId":"R","token":"tok-SECRET-1","clientPaymentId":"C"})");
}

TEST(SbpClientIds, UniqueIdAndGuidHaveTheirForms) {
  const QRegularExpression digits("^\\d{16}$"), hex("^[0-9A-F]{32}$");
  const QString id = TTollexClient::CreateUniqueID();
  EXPECT_TRUE(digits.match(id).hasMatch()) << id.toStdString();
  EXPECT_LE(id.left(3).toInt(), 998);
  // One generator for the process: IDs made within the same millisecond still differ
  // (a generator seeded from the clock on each call would repeat its first number).
  QSet<QString> randomParts;
  for (int i = 0; i < 20; ++i) randomParts.insert(TTollexClient::CreateUniqueID().left(3));
  EXPECT_GT(randomParts.size(), 1);
  const QString guid = TTollexClient::CreateGUID();
  EXPECT_TRUE(hex.match(guid).hasMatch()) << guid.toStdString();
  EXPECT_NE(guid, TTollexClient::CreateGUID());
}

TEST(SbpClientIds, CashLinkCode) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"https://qr.example.org/BS1000ABC?type=01", "BS1000ABC"},
      {"https://qr.example.org/a/BS1000ABC", "BS1000ABC"},
  };
  for (const auto& [link, code] : cases) EXPECT_EQ(TTollexClient::ExtractCashLinkCode(link), code) << link;
  for (const char* link : {"BS1000ABC?a=/b", "https://qr.example.org/a/?x=1", "https://qr.example.org/a/", "/"})
    EXPECT_EQ(Raised([&] { TTollexClient::ExtractCashLinkCode(link); }), "Некорректный формат кассовой ссылки")
        << link;
}

}  // namespace
