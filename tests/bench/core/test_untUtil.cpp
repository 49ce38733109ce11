/*
 * Checks the shared helpers against fixed cases: money text parsing and rounding, the character
 * limit on integer-text fields, placeholder and yes/no words, hex dumps, the 866-to-1251 byte
 * mapping, the TCP port code and baud-rate codes. Refusals are compared as full message text
 * through errorOf, so each test pins both that a runtime_error is thrown and its exact wording,
 * field name included.
 */
#include "untUtil.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <stdexcept>

#include "ComPort.h"
#include "untTypes.h"

using namespace std::string_literals;

namespace {
// Prefix of every refusal these tests expect: GetSumm adds a newline before the quoted field name,
// while CheckIntStr adds a space.
const std::string kInvalid = "Некорректное значение в поле";

// Returns the runtime_error message the callable throws, or "(no error)" when it returns normally,
// so a missing throw shows up as a string mismatch. Exceptions of other types propagate out of the
// test.
std::string errorOf(auto&& call) {
  try {
    call();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "(no error)";
}
}  // namespace

TEST(GetSumm, ParsesWithCommaOrPointAndRoundsToKopecks) {
  const struct {
    const char* text;
    int64_t raw;
  } cases[] = {
      {"1 234,567", 12345700},   {"1.005", 10100},      {"-2,345", -23500},
      {"10995116277", 109951162770000}, {"0", 0},        {"12", 120000},
      {",5", 5000},              {"+3.3", 33000},       {" 7 ", 70000},
      {"1e2", 1000000},          {"-10995116278", -109951162780000},
  };
  // Raw holds 10000 per unit, with spaces dropped and comma or point as the decimal mark: "1
  // 234,567" is 1234.567, rounded to 1234.57, so raw is 12345700. "1.005" rounds up to 1.01,
  // giving 10100. 10995116277 is the largest whole amount accepted here; the next test refuses it
  // plus 0.01.
  for (const auto& c : cases) EXPECT_EQ(GetSumm(c.text, "Цена").raw, c.raw) << c.text;
}

TEST(GetSumm, RefusesWhatIsNoAmount) {
  // Empty or blank text, letters, extra separators, non-finite words, exponents out of range, a
  // currency suffix, doubled signs and hex all give the same message.
  for (const char* text : {"10995116277.01", "", "   ", "abc", "1,2,3", "nan", "NaN", "inf", "-infinity", "1e400",
                           "-1e300", "12р", "+-1", "0x10", "--1"}) {
    EXPECT_EQ(errorOf([&] { GetSumm(text, "Цена"); }), kInvalid + "\n\"Цена\"") << text;
  }
}

TEST(ExRound, HalvesGoAwayFromZero) {
  const struct {
    double value, step, result;
  } cases[] = {{2.5, 1, 3},       {-2.5, 1, -3},        {2.4, 1, 2},          {-2.4, 1, -2},
               {0.125, 0.01, 0.13}, {-0.125, 0.01, -0.13}, {1.005, 0.01, 1.01}, {7, 0.5, 7},
               {7.3, 0.5, 7.5},   {0, 0.01, 0}};
  // Halves round away from zero to a multiple of step: 7.3 with step 0.5 gives 7.5, and 1.005 with
  // step 0.01 is expected to give 1.01 although the nearest double to 1.005 lies just below it.
  for (const auto& c : cases) EXPECT_NEAR(ExRound(c.value, c.step), c.result, 1e-9) << c.value << "/" << c.step;
}

// The limit counts characters, not bytes: 1024 two-byte UTF-8 letters (2048 bytes) pass, just as
// 1024 ASCII digits do, and one more letter fails.
TEST(CheckIntStr, LimitIs1024Characters) {
  EXPECT_NO_THROW(CheckIntStr(std::string(1024, '1'), "Количество"));
  EXPECT_EQ(errorOf([] { CheckIntStr(std::string(1025, '1'), "Количество"); }), kInvalid + " \"Количество\"");
  std::string cyrillic;
  for (int i = 0; i < 1024; ++i) cyrillic += "ж";
  EXPECT_NO_THROW(CheckIntStr(cyrillic, "Текст"));
  EXPECT_THROW(CheckIntStr(cyrillic + "ж", "Текст"), std::runtime_error);
}

TEST(Placeholders, EmptyTextGivesTheWord) {
  EXPECT_EQ(GetINN(""), "не задан");
  EXPECT_EQ(GetRNM(""), "не задан");
  EXPECT_EQ(GetSerialNumber(""), "не введен");
  EXPECT_EQ(GetINN("7701"), "7701");
  EXPECT_EQ(GetSerialNumber("0001"), "0001");
  EXPECT_EQ(BoolToYesNo(true), "[да]");
  EXPECT_EQ(BoolToYesNo(false), "[нет]");
  // Bit numbers count from 0: 0x8000000000000004 has bits 2 and 63 set. Index 64 with every bit
  // set reads as clear, so an index past the top reads "[нет]".
  EXPECT_EQ(GetBitStr(0x8000000000000004ULL, 2), "[да]");
  EXPECT_EQ(GetBitStr(0x8000000000000004ULL, 63), "[да]");
  EXPECT_EQ(GetBitStr(0x04, 3), "[нет]");
  EXPECT_EQ(GetBitStr(~0ULL, 64), "[нет]");
}

TEST(StrToHexSpaces, BlankAfterEveryByte) {
  // With true a blank follows every byte, the last one included; the one-argument form puts blanks
  // only between bytes.
  EXPECT_EQ(StrToHex("\x0A\xFF\x01"s, true), "0A FF 01 ");
  EXPECT_EQ(StrToHex("\x0A\xFF\x01"s, false), "0AFF01");
  EXPECT_EQ(StrToHex("", true), "");
  EXPECT_EQ(StrToHex("\x0A\xFF"s), "0A FF");  // the byte helpers' form stays reachable
}

TEST(CodePage, Char866To1251) {
  // The 128 ASCII codes pass through unchanged.
  for (int c = 0; c < 128; ++c) EXPECT_EQ(Char866To1251(c), c);
  // 176 to 223 and the three codes below have no counterpart and map to 63, the '?' character.
  for (int c = 176; c <= 223; ++c) EXPECT_EQ(Char866To1251(c), 63) << c;
  for (int c : {249, 251, 254}) EXPECT_EQ(Char866To1251(c), 63) << c;
  const struct {
    int cp866, cp1251;
  } letters[] = {{128, 192}, {159, 223}, {160, 224}, {175, 239}, {224, 240}, {239, 255},
                 {240, 168}, {241, 184}, {250, 183}, {252, 185}, {255, 160}};
  for (const auto& l : letters) EXPECT_EQ(Char866To1251(l.cp866), l.cp1251) << l.cp866;
  // Every other high code must map to something other than '?', so a gap in the mapping shows up
  // here.
  for (int c = 128; c < 256; ++c) {
    if (!(c >= 176 && c <= 223) && c != 249 && c != 251 && c != 254) {
      EXPECT_NE(Char866To1251(c), 63) << c;
    }
  }
  // The final byte 0xB0 is 176, inside the unmapped block, so it becomes '?' while the letters and
  // the blank survive.
  EXPECT_EQ(Str866To1251("\x8F\xE0\xA8\xA2\xA5\xE2 1\xB0"s), "\xCF\xF0\xE8\xE2\xE5\xF2 1?"s);
}

TEST(TCPPort, CodeAndPort) {
  EXPECT_EQ(DecodeTCPPort(0), 48);
  // The high nibble of the code goes to bits 12-15 and the low nibble to bits 0-3, with 0x030
  // always in between: 0x12 gives 0x1032 and 0xFF gives 0xF03F.
  EXPECT_EQ(DecodeTCPPort(0x12), 0x1032);
  EXPECT_EQ(DecodeTCPPort(0xFF), 0xF03F);
  EXPECT_EQ(EncodeTCPPort(7778), ((7778 & 0xF000) >> 12 << 4) | (7778 & 0x0F));
  // Encoding reads only bits 12-15 and 0-3 back, so every one of the 256 codes survives the round
  // trip.
  for (int c = 0; c < 256; ++c) EXPECT_EQ(EncodeTCPPort(DecodeTCPPort(static_cast<uint8_t>(c))), c);
}

TEST(ComPort, BaudRateCodes) {
  const int expected[] = {2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400, 460800, 921600};
  for (int code = 0; code < 10; ++code) EXPECT_EQ(IntToBaudRate(code), expected[code]);
  // Codes 0 to 9 index the table; any other code, negative or large, falls back to 4800.
  for (int code : {-1, 10, 255}) EXPECT_EQ(IntToBaudRate(code), 4800);
}

