/*
 * Tests the CRC-CCITT helper and GenerateRNM, which builds a 16-character number from a number, an
 * INN and a serial. GenerateRNM runs once for each RNMCase through a parameterized suite.
 */
#include <gtest/gtest.h>

#include "Crc16.h"
#include "untRNM.h"

TEST(CRCCITT16, PublishedCheckValue) {
  // These are polynomial 0x1021 and start value 0xFFFF. Empty input returns the start value
  // unchanged, and the one-argument call gives the same result as these explicit settings.
  EXPECT_EQ(CRCCITT16("123456789", 0x1021, 0xFFFF), 0x29B1);
  EXPECT_EQ(CRCCITT16("", 0x1021, 0xFFFF), 0xFFFF);
  EXPECT_EQ(CRCCITT16("123456789"), 0x29B1);
}

struct RNMCase {
  const char* number;
  const char* inn;
  const char* serial;
  const char* rnm;
};

// Cases print as their values (never as raw bytes), so test names stay the same between runs.
void PrintTo(const RNMCase& c, std::ostream* os) {
  *os << testing::PrintToString(std::string(c.number)) << ", " << testing::PrintToString(std::string(c.inn))
      << ", " << testing::PrintToString(std::string(c.serial));
}

class GenerateRNMTest : public testing::TestWithParam<RNMCase> {};

TEST_P(GenerateRNMTest, Computes) {
  const RNMCase& c = GetParam();
  EXPECT_EQ(GenerateRNM(c.number, c.inn, c.serial), c.rnm);
}

// The number is left-padded with zeros to ten characters as plain text, so "1.5" keeps its dot.
// The last six characters are digits, and in these cases they change whenever any of the three
// inputs changes.
INSTANTIATE_TEST_SUITE_P(
    Cases, GenerateRNMTest,
    testing::Values(RNMCase{"1", "7700000000", "12345", "0000000001043105"},
                    RNMCase{"", "", "", "0000000000027160"},
                    RNMCase{"1.5", "7700000000", "12345", "00000001.5021006"},
                    // Longer inputs are cut to their fields: always 16 characters.
                    RNMCase{"12345678901", "7700000000", "12345", "1234567890036355"},
                    RNMCase{"1", "7700000000123", "12345", "0000000001046998"},
                    RNMCase{"1", "7700000000", "123456789012345678901", "0000000001000290"}));
