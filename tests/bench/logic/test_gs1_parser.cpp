/*
 * Exercises parse_gs1 and GetGTIN on marking codes built from GS1 application identifiers.
 * parse_gs1 fills a packed TMarkingDesc with a type picked by the code's length or shape, presence
 * flags, and field offsets and sizes. It returns 0 on success; the cases expect 1 where no
 * identifier can be read, 3 where a field's data is empty or runs short, and 5 for 20-character
 * codes with misplaced dashes. The parse helper adapts a std::string to the pointer and 16-bit
 * length parse_gs1 takes, and value copies packed fields before they are compared.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "gs1_parser.h"

namespace {

// The group separator byte, which ends a variable-length field before its longest length.
const std::string GS = "\x1D";
const std::string GTIN = "04607012345678";
const std::string Signature = "MEUCIQDpGq0KvR8yR2o7t1b3Y5cZpK9a8Zk2mJm8n5xQ+w==";  
// 01 GTIN, 21 serial, GS, 91 key, GS, 92 signature: the usual crypto-tailed marking code.
const std::string CryptoCode =
    "01" + GTIN + "21" + "5yqDEaB1WsNhS" + GS + "91" + "EE06" + GS + "92" + Signature;

// parse_gs1 takes a 16-bit length, so codes passed here are kept at or below 65535 bytes.
int parse(const std::string& s, TMarkingDesc& d) {
  return parse_gs1(reinterpret_cast<const std::uint8_t*>(s.data()), std::uint16_t(s.size()), d);
}

// The descriptor is packed: its fields are compared as copies, since a reference to one
// (EXPECT_EQ takes its arguments by reference) may be misaligned.
template <typename T>
T value(T field) {
  return field;
}

}  // namespace

TEST(ParseGS1, CryptoTailedCode) {
  TMarkingDesc d;
  // Offsets point at a field's identifier, not its data: "01" plus 14 digits fills 0-15, "21" sits
  // at 16 with a 13-character serial, GS at 31, "91" at 32, four key characters, GS at 38 and "92"
  // at 39.
  ASSERT_EQ(parse(CryptoCode, d), 0);
  EXPECT_EQ(value(d.data_type), GS1_TYPE_DATAMATRIX);
  EXPECT_TRUE(d.is_gtin_present);
  EXPECT_TRUE(d.is_serial_present);
  EXPECT_TRUE(d.is_crypto_asymmetric);
  EXPECT_FALSE(d.is_crypto_symmetric);
  EXPECT_FALSE(d.is_sscc_present);
  EXPECT_EQ(value(d.kiz_id_offset), 0);
  EXPECT_EQ(value(d.serial_offset), 16);
  EXPECT_EQ(value(d.serial_size), 13);
  EXPECT_EQ(value(d.kpkiz_id_offset), 32);
  EXPECT_EQ(value(d.kpkiz_sign_offset), 39);
}

TEST(ParseGS1, ClearsTheDescriptorFirst) {
  TMarkingDesc d;
  // Filling with 0xAB first proves the call resets every byte: the result must equal a zeroed
  // descriptor apart from data_type.
  std::memset(&d, 0xAB, sizeof d);
  ASSERT_EQ(parse("12345678", d), 0);
  TMarkingDesc expected{};
  expected.data_type = GS1_TYPE_EAN8;
  EXPECT_EQ(std::memcmp(&d, &expected, sizeof d), 0);
}

struct LengthCase {
  std::string code;
  int result;
  std::uint16_t dataType;
  bool tobacco;
};

// Cases print as their values (never as raw bytes), so test names stay the same between runs.
void PrintTo(const LengthCase& c, std::ostream* os) {
  *os << testing::PrintToString(c.code) << " -> " << c.result << ", type " << c.dataType
      << (c.tobacco ? ", tobacco" : "");
}

class ParseGS1Length : public testing::TestWithParam<LengthCase> {};

// Lengths 8, 13 and 14 and the 20-character dashed form are classified by shape alone, letters
// inside included; a 29-character code is DataMatrix with the tobacco flag. A misplaced dash gives
// 5 and type 0.
TEST_P(ParseGS1Length, ClassifiesWithoutLookingInside) {
  TMarkingDesc d;
  EXPECT_EQ(parse(GetParam().code, d), GetParam().result);
  EXPECT_EQ(value(d.data_type), GetParam().dataType);
  EXPECT_EQ(d.is_crypto_tobacco, GetParam().tobacco);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseGS1Length,
    testing::Values(LengthCase{"4607012A", 0, GS1_TYPE_EAN8, false},
                    LengthCase{"46070123456AB", 0, GS1_TYPE_EAN13, false},
                    LengthCase{"1460701234567X", 0, GS1_TYPE_ITF14, false},
                    LengthCase{"RU-430302-ABC1234567", 0, GS1_TYPE_FUR, false},
                    LengthCase{"RUA430302-ABC1234567", 5, 0, false},
                    LengthCase{"RU-4303021ABC1234567", 5, 0, false},
                    LengthCase{"04607012345678-ABCDEFG1234567", 0, GS1_TYPE_DATAMATRIX, true}));

struct WalkCase {
  const char* name;
  std::string code;
  int result;
};

void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

class ParseGS1Walk : public testing::TestWithParam<WalkCase> {};

// Every walked code is typed DataMatrix whatever the walk returns.
TEST_P(ParseGS1Walk, Result) {
  TMarkingDesc d;
  EXPECT_EQ(parse(GetParam().code, d), GetParam().result);
  EXPECT_EQ(value(d.data_type), GS1_TYPE_DATAMATRIX);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseGS1Walk,
    testing::Values(
        WalkCase{"VariableLastTakesTheRest", "01" + GTIN + "21ABC", 0},
        WalkCase{"SerialFollowedByGS", "01" + GTIN + "21" + GS + "91EE06", 3},
        WalkCase{"EmptyFieldAtEnd", "01" + GTIN + "21", 3},
        WalkCase{"AI31IsUnknown", "01" + GTIN + "3101234567", 1},
        WalkCase{"LetterWhereAIExpected", "01" + GTIN + "AB", 1},
        WalkCase{"EndsInsideTwoDigitAI", "01" + GTIN + "2", 1},
        WalkCase{"EndsInsideThreeDigitAI", "01" + GTIN + "24", 1},
        WalkCase{"EndsInsideFixedField", "01046070123", 3},
        WalkCase{"FixedThenFixed", "01" + GTIN + "17251231" + "11250101", 0},
        WalkCase{"FullLengthFieldThenGS", "21" + std::string(20, 'S') + GS + "17251231", 0},
        WalkCase{"FullLengthFieldThenAI", "21" + std::string(20, 'S') + "17251231", 0},
        WalkCase{"KeyThenSignatureWithoutGS", "01" + GTIN + "91EE06" + "92" + Signature, 0},
        WalkCase{"SymmetricKeyEndsTheWalk", "01" + GTIN + "21abc" + GS + "93xyz!" + GS + GS, 0},
        WalkCase{"ThreeAndFourDigitAIs", "240ABC" + GS + "70032501011230" + "8005123456", 0},
        WalkCase{"UnknownFourDigitAI", "01" + GTIN + "80011234", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ParseGS1, FieldOffsetsAndSizes) {
  TMarkingDesc d;
  ASSERT_EQ(parse("00" + std::string(18, '1') + "17251231" + "8005012345" + "21XYZ", d), 0);
  EXPECT_TRUE(d.is_sscc_present);
  EXPECT_FALSE(d.is_gtin_present);
  EXPECT_EQ(value(d.kiz_id_offset), 0);
  EXPECT_TRUE(d.is_expdate_present);
  EXPECT_EQ(value(d.expdate_offset), 20);
  // For two-digit identifiers the offset is the identifier's own position: "17" at 20 after the
  // 18-digit SSCC, "21" at 38 with 3 data characters.
  EXPECT_EQ(value(d.up_offset), 30);  // 4-digit AI: offset is its data index minus 2
  EXPECT_EQ(value(d.up_size), 6);
  EXPECT_EQ(value(d.serial_offset), 38);
  EXPECT_EQ(value(d.serial_size), 3);
}

// 4095 pieces of 16 characters make 65520, and the 15-character cut piece brings the total to
// 65535, the largest 16-bit length. The field that runs past the end must still give 3.
TEST(ParseGS1, PositionsNearTheLengthLimitDoNotWrap) {
  // A fixed field cut by the end just below 65536 must not wrap around to the start.
  std::string code;
  while (code.size() + 16 <= 65520) code += "01" + GTIN;
  code += "01" + GTIN.substr(0, 13);
  ASSERT_LE(code.size(), 0xFFFFu);
  TMarkingDesc d;
  EXPECT_EQ(parse(code, d), 3);
}

TEST(GS1CheckAISize, ByFirstTwoDigits) {
  // The first two digits alone decide identifier length: 24 and 41 start three-digit identifiers,
  // 70 and 80 four-digit ones, anything else two.
  EXPECT_EQ(gs1_check_ai_size(24), 3);
  EXPECT_EQ(gs1_check_ai_size(41), 3);
  EXPECT_EQ(gs1_check_ai_size(70), 4);
  EXPECT_EQ(gs1_check_ai_size(80), 4);
  EXPECT_EQ(gs1_check_ai_size(1), 2);
  EXPECT_EQ(gs1_check_ai_size(31), 2);
  EXPECT_EQ(gs1_check_ai_size(81), 2);
}

struct GTINCase {
  const char* name;
  std::string code;
  std::string gtin;
};

void PrintTo(const GTINCase& c, std::ostream* os) { *os << c.name; }

class GetGTINTest : public testing::TestWithParam<GTINCase> {};

// GetGTIN takes the data after "01" wherever it stands, or the first 14 characters of a
// 29-character code. Without "01" it takes characters 3 to 16, as the SSCC case shows. Codes with
// fewer than 14 characters there, EAN-13 codes, parse errors and codes too long for the 16-bit
// length give an empty string.
TEST_P(GetGTINTest, Extracts) { EXPECT_EQ(GetGTIN(GetParam().code), GetParam().gtin); }

INSTANTIATE_TEST_SUITE_P(
    Cases, GetGTINTest,
    testing::Values(
        GTINCase{"CryptoCode", CryptoCode, GTIN},
        GTINCase{"Tobacco29", "04607012345678-ABCDEFG1234567", "04607012345678"},
        GTINCase{"AfterSSCC", "00" + std::string("123456789012345678") + "21abc", "12345678901234"},
        GTINCase{"AfterLaterAI01", "21abc" + GS + "01" + GTIN, GTIN},
        GTINCase{"NoGTINTakesCharacters3To16", "21ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMN"},
        GTINCase{"FewerThan14CharactersGiveNone", "21ABCDEFG", ""},
        GTINCase{"SevenCharacters", "0104607", ""},
        GTINCase{"Ean13", "4607012345678", ""},
        GTINCase{"ParseError", "01" + GTIN + "AB", ""},
        GTINCase{"TooLongForTheLengthField", "01" + GTIN + "21" + std::string(70000, 'x'), ""}),
    [](const auto& info) { return std::string(info.param.name); });
