/*
 * Tests the fntag encoders, which turn values into the little-endian byte strings of tag records,
 * and the parsers for lists and amounts typed by the user. Each encoder either returns the exact
 * bytes or throws ETagValueError when a value, length or tag is out of range. Amount parsing
 * throws EConvertError instead. Bytes builds the expected strings from integer byte values.
 */
#include <gtest/gtest.h>

#include "SysUtils.h"
#include "untTagTypes.h"

using namespace fntag;

namespace {

// Each int keeps only its low byte as a char, so expected values are written as 0 to 0xFF.
std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int v : b) s += static_cast<char>(v);
  return s;
}

}  // namespace

TEST(TagTypes, CodesWithAType) {
  // Codes 0 to 11 are types, except 4 and 10. The codes -1, 12 and 13 check both ends of the
  // range.
  for (int code = -1; code <= 13; ++code)
    EXPECT_EQ(IsTagType(code), code >= 0 && code <= 11 && code != 4 && code != 10) << code;
}

// The fixed-width types are given length 0. For them the width comes from the type itself.
struct UnsignedCase {
  TTagType type;
  uint64_t value;
  int length;
  std::string bytes;  // empty: the value or length is refused
};

TEST(TagTypes, UnsignedBytesAndBounds) {
  // Fixed widths are written low byte first and refuse one past their maximum. ttVLN needs a
  // length of 1 to 8 and a value that fits it, so 2^48 - 1 fits six bytes and 2^48 does not.
  // ttString is refused outright.
  const UnsignedCase cases[] = {
      {ttByte, 0, 0, Bytes({0})},
      {ttByte, 255, 0, Bytes({0xFF})},
      {ttByte, 256, 0, ""},
      {ttUInt16, 0x1234, 0, Bytes({0x34, 0x12})},
      {ttUInt16, 65536, 0, ""},
      {ttUInt32, 4294967295u, 0, Bytes({0xFF, 0xFF, 0xFF, 0xFF})},
      {ttUInt32, 4294967296u, 0, ""},
      {ttVLN, 1000, 3, Bytes({0xE8, 0x03, 0x00})},
      {ttVLN, (uint64_t{1} << 48) - 1, 6, Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})},
      {ttVLN, uint64_t{1} << 48, 6, ""},
      {ttVLN, UINT64_MAX, 8, std::string(8, '\xFF')},
      {ttVLN, 1, 0, ""},
      {ttVLN, 1, 9, ""},
      {ttBitField, 0x81, 1, Bytes({0x81})},
      {ttBitField, 0x100, 1, ""},
      {ttString, 1, 1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.value << " " << c.length);
    if (c.bytes.empty())
      EXPECT_THROW(EncodeUnsigned(c.type, c.value, c.length), ETagValueError);
    else
      EXPECT_EQ(EncodeUnsigned(c.type, c.value, c.length), c.bytes);
  }
}

TEST(TagTypes, CheckedUnsignedForAmountsTypedByTheUser) {
  // The value must be non-negative and fit the given byte count. A count of 0 is refused.
  EXPECT_EQ(CheckUnsigned(0, 6), 0u);
  EXPECT_EQ(CheckUnsigned((int64_t{1} << 48) - 1, 6), (uint64_t{1} << 48) - 1);
  EXPECT_THROW(CheckUnsigned(int64_t{1} << 48, 6), ETagValueError);
  EXPECT_THROW(CheckUnsigned(-1, 6), ETagValueError);
  EXPECT_THROW(CheckUnsigned(1, 0), ETagValueError);
}

TEST(TagTypes, FVLNCarriesItsDecimals) {
  // The first byte is the number of decimals, followed by the digits as an integer in length - 1
  // bytes, low byte first. So 1.5 with length 2 gives 1 then 15, and 0.001 with length 4 gives 3
  // then 1, 0, 0.
  EXPECT_EQ(EncodeFVLN(1.5, 2), Bytes({1, 15}));
  EXPECT_EQ(EncodeFVLN(12.345, 3), Bytes({3, 0x39, 0x30}));  // 12345
  EXPECT_EQ(EncodeFVLN(7, 2), Bytes({0, 7}));
  EXPECT_EQ(EncodeFVLN(0.001, 4), Bytes({3, 1, 0, 0}));
  EXPECT_THROW(EncodeFVLN(2.56, 2), ETagValueError);  // 256 needs two bytes of digits
  EXPECT_THROW(EncodeFVLN(-1, 4), ETagValueError);
  EXPECT_THROW(EncodeFVLN(1, 1), ETagValueError);
  EXPECT_THROW(EncodeFVLN(1, 9), ETagValueError);
}

TEST(TagTypes, UnixTimeInFourBytes) {
  // Day 25569.0 on the date-time scale is Unix time 0, and each half day adds 43200 seconds. The
  // result takes four bytes, low byte first, so only 0 to 0xFFFFFFFF are accepted.
  EXPECT_EQ(DateTimeToUnix(25569.0), 0);
  EXPECT_EQ(DateTimeToUnix(25569.5), 43200);
  EXPECT_EQ(EncodeUnixTime(0x01020304), Bytes({4, 3, 2, 1}));
  EXPECT_EQ(EncodeUnixTime(0xFFFFFFFFLL), std::string(4, '\xFF'));
  EXPECT_THROW(EncodeUnixTime(0x100000000LL), ETagValueError);
  EXPECT_THROW(EncodeUnixTime(-1), ETagValueError);
}

TEST(TagTypes, TextsStructuresAndTheirLengths) {
  EXPECT_EQ(EncodeBytes("abc", 3), "abc");
  EXPECT_THROW(EncodeBytes("abcd", 3), ETagValueError);
  // A TLV is the tag and the value length, each in two bytes low first, then the value. Tag 1008
  // is 0x03F0, written F0 03. EncodeSTLV joins its children (5 + 5 = 10 bytes here) and wraps them
  // as one TLV.
  EXPECT_EQ(EncodeTLV(1008, "ab"), Bytes({0xF0, 0x03, 2, 0, 'a', 'b'}));
  EXPECT_EQ(EncodeTLV(1, ""), Bytes({1, 0, 0, 0}));
  EXPECT_THROW(EncodeTLV(0, "a"), ETagValueError);
  EXPECT_THROW(EncodeTLV(65536, "a"), ETagValueError);
  EXPECT_THROW(EncodeTLV(1, std::string(65536, 'x')), ETagValueError);
  EXPECT_EQ(EncodeSTLV(1224, {EncodeTLV(1225, "A"), EncodeTLV(1171, "1")}),
            Bytes({0xC8, 0x04, 10, 0, 0xC9, 0x04, 1, 0, 'A', 0x93, 0x04, 1, 0, '1'}));
  EXPECT_EQ(TagLength(ttByteArray).Max, 65535);
  EXPECT_EQ(TagLength(ttFVLN).Min, 2);
}

TEST(TagTypes, ListFieldsSplitIntoItems) {
  const struct {
    const char* text;
    std::vector<std::string> items;
  } cases[] = {
      {"", {}},
      {"+79001112233", {"+79001112233"}},
      {"+7900,+7901", {"+7900", "+7901"}},
      {"+7 900", {"+7", "900"}},  // a blank splits too
      {"a,,b,", {"a", "b"}},      // empty items send nothing
      {" , ,", {}},
      {"\"+7 900\",b", {"+7 900", "b"}},
      {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
      {"a\tb\nc", {"a", "b", "c"}},
  };
  // Commas, blanks, tabs and newlines all split, and empty items are dropped. Double quotes keep
  // separators inside an item, and a doubled quote inside them stands for one quote.
  for (const auto& c : cases) EXPECT_EQ(SplitTagList(c.text), c.items) << c.text;
}

TEST(TagTypes, AmountsBecomeKopecksWithHalvesToEven) {
  const struct {
    const char* text;
    int64_t kopecks;
  } cases[] = {
      {"12,345", 1234}, {"12,355", 1236}, {"12.345", 1234}, {"0,005", 0}, {"0,015", 2}, {"0,0051", 1},
      {"12", 1200},     {"12,3", 1230},   {",5", 50},       {"7.", 700},  {"-1,5", -150}, {"0", 0},
  };
  // A comma or a dot may separate the kopecks. Rounding to two places sends halves to even, so
  // 12,345 gives 1234 and 12,355 gives 1236, while 0,0051 is past the half and gives 1.
  for (const auto& c : cases) EXPECT_EQ(DecimalToKopecks(c.text), c.kopecks) << c.text;
  // Refused inputs: two separators, inner blanks, exponents, letters, empty text, a lone
  // separator, and the sixteen-digit whole number.
  for (const char* bad : {"", "abc", "1,2,3", "1 000", ".", "1e3", "9999999999999999"})
    EXPECT_THROW(DecimalToKopecks(bad), EConvertError) << bad;
}
