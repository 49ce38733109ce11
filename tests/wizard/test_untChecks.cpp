/*
 * Tests the wizard's input checks and text helpers: INN validation and its check digits, version
 * comparison, the e-mail test, FFD and reason-code names, zero padding, a CRC-16 over text, and
 * the registration-number builders MakeRNM and GenerateRNM together with CheckRNM. Parameterised
 * suites feed table rows through PrintTo so each case is named by its values. The RNM table pairs
 * each input triple with the expected result of both builders, and a second test requires the two
 * builders to agree while every input fits its field.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "SysUtils.h"
#include "untChecks.h"
#include "untRNM.h"

// One row per INN: the text and whether IsValidINN is expected to accept it.
struct INNCase {
  const char* inn;
  bool valid;
};

// Cases print as their values (never as raw bytes), so test names stay the same between runs.
void PrintTo(const INNCase& c, std::ostream* os) {
  *os << testing::PrintToString(std::string(c.inn)) << (c.valid ? " valid" : " invalid");
}

class IsValidINNTest : public testing::TestWithParam<INNCase> {};

// The INN is streamed after the check so a failure names the input that caused it.
TEST_P(IsValidINNTest, Validates) { EXPECT_EQ(IsValidINN(GetParam().inn), GetParam().valid) << GetParam().inn; }

// The check digits are the last ones: "0098765437" ends in CheckDigitINN(10, "009876543") = 7, and
// "500100732259" ends in 5 then 9, the digits CheckDigitINN gives for its first 10 and its first
// 11 digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, IsValidINNTest,
    testing::Values(INNCase{"0098765437", true}, INNCase{"7830002293", true},
                    INNCase{"0098765430", false},    // only the check digit changed
                    INNCase{"500100732259", true},
                    INNCase{"500100732241", false},  // 12th digit right for a wrong 11th
                    INNCase{"500100732250", false},  // 12th digit wrong
                    INNCase{"50010073225", false},   // 11 digits
                    INNCase{"009876543", false}, INNCase{"", false},
                    INNCase{"5001007322590", false},
                    INNCase{"00987654a", false}));  // wrong length: nothing is converted

// CheckDigitINN takes the full INN length and the digits before the one sought; a length of 9, or
// fewer digits than the length needs ("5001" for 12), throws invalid_argument.
TEST(CheckDigitINN, EachLength) {
  EXPECT_EQ(CheckDigitINN(10, "009876543"), 7);
  EXPECT_EQ(CheckDigitINN(11, "5001007322"), 5);
  EXPECT_EQ(CheckDigitINN(12, "50010073225"), 9);
  EXPECT_THROW(CheckDigitINN(9, "12345678"), std::invalid_argument);
  EXPECT_THROW(CheckDigitINN(12, "5001"), std::invalid_argument);
}

// At the right length a non-digit throws EConvertError instead of giving false. Length is counted
// in characters: "009876543ё" takes 11 bytes in UTF-8 but is 10 characters, so it reaches the
// conversion and throws.
TEST(IsValidINN, NonDigitIsAConversionError) {
  // "50010073220x": the 11th digit is already wrong, the letter still fails the conversion.
  for (const char* inn : {"00987654a7", "009876543x", "500100732 59", "5001007322б9", "009876543ё", "50010073220x"})
    EXPECT_THROW(IsValidINN(inn), EConvertError) << inn;
}

TEST(CompareVersions, FirstDifferingPartDecides) {
  EXPECT_EQ(CompareVersions(4, 13, 0, 593, 4, 13, 0, 594), -1);
  EXPECT_EQ(CompareVersions(4, 14, 0, 0, 4, 13, 0, 594), 1);
  EXPECT_EQ(CompareVersions(4, 13, 0, 594, 4, 13, 0, 594), 0);
  EXPECT_EQ(CompareVersions(5, 0, 0, 0, 4, 99, 99, 99), 1);
  // As a signed 32-bit int 0x80000000 would be negative and lose to 1.
  EXPECT_EQ(CompareVersions(0x80000000u, 0, 0, 0, 1, 0, 0, 0), 1);  // unsigned
}

// Validity turns on the first at sign, which needs text before and after it, so "a@b@" passes
// while "@a@b" fails.
TEST(IsValidEmail, AtSignPlacement) {
  struct {
    const char* text;
    bool valid;
  } cases[] = {{"a@b", true},  {"kkt@example.org", true}, {"a@b@", true}, {"имя@почта.испытание", true},
               {"@b", false},  {"a@", false},  {"@", false},  {"", false}, {"ab", false},
               {"@a@b", false}};
  for (const auto& c : cases) EXPECT_EQ(IsValidEmail(c.text), c.valid) << c.text;
}

// Indexes out of range, negative ones included, give an empty string rather than an exception.
TEST(Texts, FFDNamesAndReasons) {
  const char* ffd[] = {"ФФД 1.0 beta", "ФФД 1.0 new", "ФФД 1.05", "ФФД 1.1", "ФФД 1.2"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(FFDName(i), ffd[i]);
  EXPECT_EQ(FFDName(5), "");
  EXPECT_EQ(FFDName(255), "");
  EXPECT_EQ(FFDName(-1), "");
  const char* reasons[] = {"Замена ФН", "Замена ОФД", "Изменение реквизитов", "Изменение настроек ККТ"};
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(ReasonCodeText(i), reasons[i - 1]);
  EXPECT_EQ(ReasonCodeText(0), "");
  EXPECT_EQ(ReasonCodeText(255), "");
}

// The width counts characters, so "ё1" gets two zeros, not one; text already at or past the width
// comes back whole.
TEST(PadLeftZeros, CountsCharactersAndNeverCuts) {
  EXPECT_EQ(PadLeftZeros("123", 5), "00123");
  EXPECT_EQ(PadLeftZeros("123456", 5), "123456");
  EXPECT_EQ(PadLeftZeros("ё1", 4), "00ё1");
  EXPECT_EQ(PadLeftZeros("", 3), "000");
}

// 0x29B1 is the well-known check value over "123456789" for polynomial 0x1021 and start 0xFFFF.
// Only the low byte of each character enters the sum: "ё" is U+0451 and 'Q' is 0x51, while "Ā" is
// U+0100 and sums like a zero byte.
TEST(CRC16Text, LowByteOfEachCharacter) {
  EXPECT_EQ(CRC16Text("123456789", 0x1021, 0xFFFF), 0x29B1);
  EXPECT_EQ(CRC16Text("ё", 0x1021, 0xFFFF), CRC16Text("Q", 0x1021, 0xFFFF));  // U+0451
  EXPECT_EQ(CRC16Text("Āa", 0x1021, 0xFFFF), CRC16Text(std::string("\0a", 2), 0x1021, 0xFFFF));
}

// A built number is the request number padded to 10 digits and followed by six more digits that
// depend on the inputs, as in "1" giving "0000000001043105".
struct RNMCase {
  const char* number;
  const char* inn;
  const char* serial;
  const char* made;       // MakeRNM: longer inputs used whole
  const char* generated;  // GenerateRNM: longer inputs cut to their fields
};

void PrintTo(const RNMCase& c, std::ostream* os) {
  *os << testing::PrintToString(std::string(c.number)) << ", " << testing::PrintToString(std::string(c.inn))
      << ", " << testing::PrintToString(std::string(c.serial));
}

class RNMRules : public testing::TestWithParam<RNMCase> {};

TEST_P(RNMRules, BothWrappers) {
  const RNMCase& c = GetParam();
  EXPECT_EQ(MakeRNM(c.number, c.inn, c.serial), c.made);
  EXPECT_EQ(GenerateRNM(c.number, c.inn, c.serial), c.generated);
}

// The last three rows each overflow one field: an 11-digit number, a 13-character INN, a
// 21-character serial. MakeRNM keeps the 11-digit number whole and yields 17 characters, while
// GenerateRNM cuts it to "1234567890" and so gets a different tail.
INSTANTIATE_TEST_SUITE_P(
    Cases, RNMRules,
    testing::Values(
        RNMCase{"1", "7700000000", "12345", "0000000001043105", "0000000001043105"},
        RNMCase{"", "", "", "0000000000027160", "0000000000027160"},
        RNMCase{"12345678901", "7700000000", "12345", "12345678901039751", "1234567890036355"},
        RNMCase{"1", "7700000000123", "12345", "0000000001008854", "0000000001046998"},
        RNMCase{"1", "7700000000", "123456789012345678901", "0000000001005203", "0000000001000290"}));

// Every mix of numbers up to 10 digits, INNs of 0, 10 or 12 digits and serials up to 20 digits, 48
// mixes in all, must give the same result from both builders.
TEST(RNMRules, DigitInputsWithinTheFieldsAgree) {
  const char* numbers[] = {"", "7", "0000000001", "1234567890"};
  const char* inns[] = {"", "0098765437", "500100732259"};
  const char* serials[] = {"", "12345", "00000000000000123456", "98765432109876543210"};
  for (const char* n : numbers)
    for (const char* i : inns)
      for (const char* s : serials) EXPECT_EQ(MakeRNM(n, i, s), GenerateRNM(n, i, s)) << n << " " << i << " " << s;
}

// CheckRNM compares the whole given number with the one built from the INN and serial, so one
// changed digit, another INN, a missing character, an empty number or a trailing space each make
// it fail.
TEST(CheckRNM, WholeNumberMustMatch) {
  EXPECT_TRUE(CheckRNM("0000000001043105", "7700000000", "12345"));
  EXPECT_FALSE(CheckRNM("0000000001043106", "7700000000", "12345"));
  EXPECT_FALSE(CheckRNM("0000000001043105", "7700000001", "12345"));
  EXPECT_FALSE(CheckRNM("000000000104310", "7700000000", "12345"));  // 15 characters
  EXPECT_FALSE(CheckRNM("", "7700000000", "12345"));
  EXPECT_FALSE(CheckRNM("0000000001043105 ", "7700000000", "12345"));  // callers trim
}
