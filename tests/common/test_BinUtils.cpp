/*
 * These tests cover the byte and hex helpers: hex text both ways, little-endian integers written
 * to and read from byte strings at a 1-based position, bit tests that ignore bit numbers outside
 * the width, and zero padding of number text.
 */
#include "BinUtils.h"

#include <gtest/gtest.h>

#include "StringUtils.h"

using namespace std::string_literals;

TEST(BinUtils, StrToHexSeparatesBytesWithOneBlank) {
  EXPECT_EQ(StrToHex("\x0A\xFF\x01"s), "0A FF 01");
  EXPECT_EQ(StrToHex(""), "");
  EXPECT_EQ(StrToHex("\0"s), "00");
}

// Tokens split on any whitespace. A one-digit token is one byte, and a longer run is read two
// digits at a time, so "ABC" gives AB then 0C. Parsing stops at the first bad token, keeping only
// the bytes before it.
TEST(BinUtils, HexToStrTokenizer) {
  const struct {
    const char* text;
    std::string bytes;
  } cases[] = {
      {"0A FF 1", "\x0A\xFF\x01"s},  {"0AFF", "\x0A\xFF"s}, {"1 2", "\x01\x02"s},
      {"0A ZZ 01", "\x0A"s},          {"", ""},              {"  0a  ff ", "\x0A\xFF"s},
      {"G1", ""},                     {"0A G", "\x0A"s},     {"00 0", "\0\0"s},
      {"0A\tFF", "\x0A\xFF"s},        {"ABC", "\xAB\x0C"s},  {"-1 02", ""},
      {"1\t2", "\x01\x02"s},          {"1\r\n2", "\x01\x02"s},
  };
  for (const auto& c : cases) EXPECT_EQ(HexToStr(c.text), c.bytes) << c.text;
}

TEST(BinUtils, ByteArraysRoundTrip) {
  const std::vector<uint8_t> bytes = {0x00, 0x7F, 0x80, 0xFF};
  EXPECT_EQ(BytesToHex(bytes), "00 7F 80 FF");
  EXPECT_EQ(HexToBytes("00 7F 80 FF"), bytes);
  EXPECT_EQ(StringToBytes(BytesToString(bytes)), bytes);
}

// Positions are 1-based, so {d, 1, 3} reads 01 02 03 little-endian as 0x030201. A range past the
// end, a position below 1 or a size of zero gives 0, and nine bytes keep only the low eight.
TEST(BinUtils, BinToInt) {
  const std::string d = "\x01\x02\x03"s;
  const struct {
    std::string data;
    int pos, size;
    uint64_t value;
  } cases[] = {
      {d, 1, 3, 0x030201},  {d, 1, 4, 0},  {d, 0, 1, 0},      {d, -1, 1, 0}, {d, 4, 1, 0},
      {d, 2, 2, 0x0302},    {d, 3, 1, 3},  {d, 1, 0, 0},      {"", 1, 1, 0},
      {"\x01\x02\x03\x04\x05\x06\x07\x08\x09"s, 1, 9, 0x0807060504030201ULL},
      {"\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF"s, 1, 8, UINT64_MAX},
  };
  for (const auto& c : cases) EXPECT_EQ(BinToInt(c.data, c.pos, c.size), c.value) << c.pos << "/" << c.size;
}

// The low bytes are written little-endian: 258 is 0x0102, so two bytes give 02 01. A width of 0 or
// above 8 gives empty text.
TEST(BinUtils, IntToBin) {
  EXPECT_EQ(IntToBin(258, 2), "\x02\x01"s);
  EXPECT_EQ(IntToBin(258, 0), "");
  EXPECT_EQ(IntToBin(258, 9), "");
  EXPECT_EQ(IntToBin(-1, 8), std::string(8, '\xFF'));
  EXPECT_EQ(IntToBin(0x1234, 1), "\x34"s);
  for (int64_t v : {int64_t{0}, int64_t{1}, INT64_MAX, INT64_MIN, int64_t{-2}})
    EXPECT_EQ(static_cast<int64_t>(BinToInt(IntToBin(v, 8), 1, 8)), v);
}

TEST(BinUtils, BitsRefuseNumbersBeyondTheWidth) {
  const struct {
    uint8_t before;
    int bit;
    uint8_t after;
  } sets[] = {{0, 0, 1}, {0, 7, 0x80}, {0x01, 3, 0x09}, {0, 8, 0}, {0, -1, 0}, {0x55, 100, 0x55}};
  for (const auto& c : sets) {
    uint8_t v = c.before;
    SetBit(v, c.bit);
    EXPECT_EQ(v, c.after) << c.bit;
  }
  EXPECT_TRUE(TestBit(1, 0));
  EXPECT_FALSE(TestBit(1, 1));
  EXPECT_TRUE(TestBit(uint64_t{1} << 63, 63));
  EXPECT_FALSE(TestBit(UINT64_MAX, 64));
  EXPECT_FALSE(TestBit(UINT64_MAX, -1));
}

TEST(BinUtils, Int64ToStrAndMin) {
  EXPECT_EQ(Int64ToStr(INT64_MIN), "-9223372036854775808");
  EXPECT_EQ(Min(3, -4), -4);
}

// The text is padded with zeros on the left up to the length, or cut to its first len characters.
// A length of zero or less gives empty text.
TEST(StringUtils, AddLeadingZeros) {
  const struct {
    const char* text;
    int len;
    const char* result;
  } cases[] = {{"123", 5, "00123"}, {"123456", 5, "12345"}, {"12345", 5, "12345"},
               {"", 3, "000"},      {"1", 0, ""},           {"1", -2, ""}};
  for (const auto& c : cases) EXPECT_EQ(AddLeadingZeros(c.text, c.len), c.result) << c.text;
}
