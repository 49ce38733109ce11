/*
 * Checks ExchangeBytes, which sends the hex bytes in TransferBytes to the register and puts the
 * answer back into TransferBytes. ECRInput and ECROutput hold the frames sent and received.
 * Malformed hex is rejected by the driver with kInvalidValue: nothing is sent, and TransferBytes
 * keeps the request. An answer's error byte maps to the method's result code, such as 33 to
 * kBadParam and 37 to kNotSupported.
 */
#include <gtest/gtest.h>

#include "Emulator.h"
#include "Zentor.h"

using namespace zentor;

class RawCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override { World::instance().reset(); }
  TZentor d;

  int send(const std::string& hex) {
    // BinaryConversion 1 makes TransferBytes hex text.
    d.setBinaryConversion(1);
    d.setTransferBytes(hex);
    return d.ExchangeBytes();
  }
};

TEST_F(RawCommandsTest, ShortStatusWithPassword) {
  ASSERT_EQ(send("10 1E 00 00 00"), kOk);
  const std::string answer = d.TransferBytes();
  EXPECT_EQ(answer.substr(0, 9), "10 00 1E ");  // command, no error, operator 30
  // The frame is 02, the length 05, the five bytes, and then 0B, which is the XOR of the length
  // and the data: 05^10^1E = 0B.
  EXPECT_EQ(d.ECRInput(), "02 05 10 1E 00 00 00 0B");
  // The answer frame starts with 02 and the answer's length, followed by the bytes that
  // TransferBytes returns.
  EXPECT_EQ(d.ECROutput().substr(0, 6 + answer.size()), "02 10 " + answer);
}

TEST_F(RawCommandsTest, AnswersByCommand) {
  struct Case {
    const char* request;
    int code;
    const char* answerStart;
  } cases[] = {
      {"13 01 00 00 00", kOk, "13 00 01"},
      {"fc", kOk, "FC 00 00"},
      {"13", kBadParam, "13 33"},  // the password is missing
      {"0a", kNotSupported, "0A 37"},
      {"16", kNotSupported, "16 37"},
      {"FF 01", kNotSupported, "FF 01 37"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(send(c.request), c.code) << c.request;
    // rfind at position 0 tests for a prefix.
    EXPECT_EQ(d.TransferBytes().rfind(c.answerStart, 0), 0u) << c.request << ": " << d.TransferBytes();
  }
  // TransferBytes holds only the last answer, with nothing left from earlier exchanges.
  EXPECT_EQ(d.TransferBytes(), "FF 01 37");
}

TEST_F(RawCommandsTest, MalformedRequestIsTheDriversToReject) {
  // Empty, a lone digit, a non-hex pair and a truncated last byte are all rejected before sending,
  // so ECRInput stays empty.
  for (const char* bad : {"", "1", "zz", "10 1E 0"}) {
    EXPECT_EQ(send(bad), kInvalidValue) << bad;
    EXPECT_EQ(d.TransferBytes(), bad);
    EXPECT_EQ(d.ECRInput(), "");
  }
  // With BinaryConversion 0, "10" is still rejected as invalid.
  d.setBinaryConversion(0);
  d.setTransferBytes("10");
  EXPECT_EQ(d.ExchangeBytes(), kInvalidValue);
}

TEST_F(RawCommandsTest, NoLinkIsNegative) {
  // With the link down, ExchangeBytes returns the negative kNoLink.
  World::instance().device().linkDown = true;
  EXPECT_EQ(send("10 1E 00 00 00"), kNoLink);
}
