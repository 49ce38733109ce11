#include <gtest/gtest.h>

#include "GS1Barcode.h"

namespace {
const std::string GroupSeparator = "\x1D";
}

TEST(GetAI, FindsRowsAndLengths) {
  struct {
    const char* id;
    int min, max;
  } rows[] = {{"00", 18, 18}, {"01", 14, 14}, {"10", 1, 20},  {"21", 1, 20},   {"240", 1, 30},
              {"253", 1, 17}, {"310", 6, 6},  {"337", 6, 6},  {"369", 6, 6},   {"391", 4, 18},
              {"427", 1, 3},  {"7007", 6, 12}, {"7023", 1, 30}, {"703", 4, 30}, {"8003", 15, 30},
              {"8200", 1, 70}, {"90", 1, 30},  {"99", 1, 90}};
  for (const auto& r : rows) {
    TAIREc rec;
    ASSERT_TRUE(GetAI(r.id, rec)) << r.id;
    EXPECT_EQ(rec.id, r.id);
    EXPECT_EQ(rec.min, r.min) << r.id;
    EXPECT_EQ(rec.max, r.max) << r.id;
  }
  for (const char* missing : {"9", "31", "338", "404", "7011", "8009", "", "01x"}) {
    TAIREc rec;
    EXPECT_FALSE(GetAI(missing, rec)) << missing;
  }
}

struct BracesCase {
  const char* name;
  std::string in;
  std::string out;
};

// Cases print as their names (never as raw bytes), so test names stay the same between runs.
void PrintTo(const BracesCase& c, std::ostream* os) { *os << c.name; }

class GS1DecodeBracesTest : public testing::TestWithParam<BracesCase> {};

TEST_P(GS1DecodeBracesTest, Decodes) { EXPECT_EQ(GS1DecodeBraces(GetParam().in), GetParam().out); }

INSTANTIATE_TEST_SUITE_P(
    Cases, GS1DecodeBracesTest,
    testing::Values(
        BracesCase{"Empty", "", ""},
        BracesCase{"AlreadyDecoded", "(01)04600000000000" + GroupSeparator, "(01)04600000000000" + GroupSeparator},
        BracesCase{"SerialAndSymmetricKey", "0104600000000001" "21ABC123" + GroupSeparator + "93abcd",
                   "(01)04600000000001(21)ABC123(93)abcd"},
        BracesCase{"VariableLastTakesTheRest", "0104600000000001" "10LOT7",
                   "(01)04600000000001(10)LOT7"},
        // A GroupSeparator before the field's shortest length stays in the data (391 is 4..18).
        BracesCase{"EarlyGSStays", "391" "12" + GroupSeparator + "45" + GroupSeparator + "17123456",
                   "(391)12" + GroupSeparator + "45(17)123456"},
        // Without a GroupSeparator a variable field ends after its longest length (37 is 1..8).
        BracesCase{"VariableCutAtMax", "37123456789", "(37)12345678"},
        // A GroupSeparator right after the longest length still ends the field.
        BracesCase{"GSAtMaxPlusOne", "3712345678" + GroupSeparator + "20AB", "(37)12345678(20)AB"},
        BracesCase{"FixedCutByEnd", "01046", "(01)046"},
        BracesCase{"PartialAIDropped", "9", ""},
        // "31" is no AI: reading goes on until "310" completes one.
        BracesCase{"ThreeDigitAI", "3101123456", "(310)112345"},
        BracesCase{"UnknownPrefixSwallowsUntilGS", "55501" + GroupSeparator + "20AB", "(20)AB"}),
    [](const auto& info) { return std::string(info.param.name); });
