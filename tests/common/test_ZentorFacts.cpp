/*
 * Checks the qx device helpers. These cover baud codes and rates with a caller-chosen fallback,
 * logical table numbers mapped to parameters and read through a callback, and repeating a call
 * while it answers a busy code. They also cover building a registration number under two input
 * conventions and reducing a double to its fewest decimal digits. The busy-repeat fixture hands
 * setClock a time that is always zero and a pause that only records. Tests therefore run at once
 * and see the exact order of calls, hooks and pauses.
 */
#include "ZentorFacts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "Clock.h"

using namespace std::string_literals;

namespace {

TEST(ZentorFacts, BaudRateCodesWithTheCallersUnknownAnswer) {
  const int rates[] = {2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400, 460800, 921600};
  for (int code = 0; code < 10; ++code) {
    // Code n indexes rates[n], and baudCodeOfRate is its inverse over the same ten pairs.
    EXPECT_EQ(qx::baudRateOfCode(code, 4800), rates[code]) << code;
    EXPECT_EQ(qx::baudCodeOfRate(rates[code], 6), code) << code;
  }
  // Codes outside 0..9 return whichever fallback the caller passed.
  for (int code : {-1, 10, 255}) {
    EXPECT_EQ(qx::baudRateOfCode(code, 4800), 4800) << code;
    EXPECT_EQ(qx::baudRateOfCode(code, 115200), 115200) << code;
  }
  // Rates absent from the table, such as 1200 or 14400, give the fallback code.
  for (int rate : {0, 1200, 14400, 1000000}) EXPECT_EQ(qx::baudCodeOfRate(rate, 6), 6) << rate;
}

TEST(ZentorFacts, LogicalTablesTheCallerMaps) {
  const int bench[] = {18, 19};
  const int wizard[] = {18, 19, 24};
  const struct {
    int table;
    int bench, wizard;
  } cases[] = {{18, 72, 72}, {19, 73, 73}, {24, 0, 75}, {1, 0, 0}, {17, 0, 0}, {0, 0, 0}, {-18, 0, 0}};
  for (const auto& c : cases) {
    // Only 18, 19 and 24 map, to 72, 73 and 75, and only when the caller's list holds them.
    // Because bench lacks 24, 24 gives 0 there.
    EXPECT_EQ(qx::logicalTableParam(c.table, bench), c.bench) << c.table;
    EXPECT_EQ(qx::logicalTableParam(c.table, wizard), c.wizard) << c.table;
  }
  // A number that is no logical table stays itself even when a caller lists it.
  const int odd[] = {5};
  // 5 is not one of the mappable tables, so listing it still gives 0.
  EXPECT_EQ(qx::logicalTableParam(5, odd), 0);

  std::vector<int> read;
  const auto readParam = [&](int param) {
    read.push_back(param);
    return param + 1000;
  };
  // 19 maps to 73, which readParam records and answers as 1073. 24 without bench support and 3
  // come back unchanged with no read, so read holds only 73.
  EXPECT_EQ(qx::resolveLogicalTable(19, wizard, readParam), 1073);
  EXPECT_EQ(qx::resolveLogicalTable(24, bench, readParam), 24);
  EXPECT_EQ(qx::resolveLogicalTable(3, wizard, readParam), 3);
  EXPECT_EQ(read, std::vector<int>{73});
}

class RepeatWhileBusyTest : public testing::Test {
 protected:
  void SetUp() override {
    // Time never advances, and each pause is logged rather than slept.
    qx::setClock([] { return int64_t(0); }, [this](int ms) {
      Events.push_back("pause " + std::to_string(ms));
    });
  }
  // Empty functions are passed so later tests do not see this fixture's clock.
  void TearDown() override { qx::setClock({}, {}); }

  // A call that answers Codes in turn, then the last one for ever.
  std::function<int()> Answers(std::vector<int> codes) {
    return [this, codes] {
      Events.push_back("call");
      // min pins the index on the last code once Calls passes the list; Calls++ counts every call.
      return codes[std::min(Calls++, codes.size() - 1)];
    };
  }

  std::vector<std::string> Events;
  std::size_t Calls = 0;
};

TEST_F(RepeatWhileBusyTest, PausesBetweenCallsOnlyWhileBusy) {
  const auto hook = [this] { Events.push_back("hook"); };
  // The second field is the pause in ms. 80 and 75 are busy, so each is followed by the hook and a
  // 50 ms pause. 0 ends the loop, so the trailing 80 is never asked for.
  EXPECT_EQ(qx::repeatWhileBusy(qx::kBusyCodes, {5, 50}, Answers({80, 75, 0, 80}), hook), 0);
  EXPECT_EQ(Events, (std::vector<std::string>{"call", "hook", "pause 50", "call", "hook", "pause 50", "call"}));
}

TEST_F(RepeatWhileBusyTest, OnlyTheCallersBusyCodesRepeat) {
  const int busy[] = {qx::kPreviousDocumentPrinting};
  // 80 is not in this caller's list, so one call returns it.
  EXPECT_EQ(qx::repeatWhileBusy(busy, {600, 100}, Answers({80})), 80);
  EXPECT_EQ(Calls, 1u);
  Calls = 0;
  // 50 repeats under this list until 3 ends it on the third call.
  EXPECT_EQ(qx::repeatWhileBusy(busy, {600, 100}, Answers({50, 50, 3})), 3);
  EXPECT_EQ(Calls, 3u);
}

TEST_F(RepeatWhileBusyTest, ARegisterThatStaysBusyEndsWithItsAnswer) {
  EXPECT_EQ(qx::repeatWhileBusy(qx::kBusyCodes, {100, 50}, Answers({75})), 75);
  // The first field is the number of attempts. 100 calls give 99 pauses, with none after the last,
  // and the final busy 75 is returned.
  EXPECT_EQ(Calls, 100u);
  EXPECT_EQ(std::count(Events.begin(), Events.end(), "pause 50"), 99);
}

TEST_F(RepeatWhileBusyTest, AHookThatThrowsEndsTheRepeats) {
  EXPECT_THROW(qx::repeatWhileBusy(qx::kBusyCodes, {100, 50}, Answers({80}), [] { throw std::runtime_error("stop"); }),
               std::runtime_error);
  // The hook's exception escapes right after the first call, before any pause or second call.
  EXPECT_EQ(Calls, 1u);
}

// The two ways a tool hands in the registration number's inputs: one-byte code-page text
// cut to the fields, and UTF-8 characters by their low byte, used whole.
constexpr qx::RnmInput kAnsiCut{qx::RnmInput::Bytes, true};
constexpr qx::RnmInput kUtf8Whole{qx::RnmInput::Utf8, false};
// Counts UTF-8 characters like kUtf8Whole, but cuts each input to its field width.
constexpr qx::RnmInput kUtf8Cut{qx::RnmInput::Utf8, true};

TEST(ZentorFacts, RegistrationNumber) {
  const struct {
    std::string number, inn, serial;
    qx::RnmInput input;
    std::string rnm;
  } cases[] = {
      {"1", "7700000000", "12345", kAnsiCut, "0000000001043105"},
      {"1", "7700000000", "12345", kUtf8Whole, "0000000001043105"},
      {"", "", "", kAnsiCut, "0000000000027160"},
      {"", "", "", kUtf8Whole, "0000000000027160"},
      {"12345678901", "7700000000", "12345", kAnsiCut, "1234567890036355"},
      {"12345678901", "7700000000", "12345", kUtf8Whole, "12345678901039751"},
      {"12345678901", "7700000000", "12345", {qx::RnmInput::Bytes, false}, "12345678901039751"},
      // "№1": byte B9 of Windows-1251 against the low byte 16 of U+2116.
      {"\xB9" "1"s, "7700000000", "12345", kAnsiCut, "00000000\xB9" "1011874"s},
      {"№1", "7700000000", "12345", kUtf8Whole, "00000000№1030254"},
      // Eleven "Ж": cut between characters, never inside one.
      {std::string(11, '\xC6'), "7700000000", "12345", kAnsiCut, std::string(10, '\xC6') + "014856"},
      {"ЖЖЖЖЖЖЖЖЖЖЖ", "7700000000", "12345", kUtf8Cut, "ЖЖЖЖЖЖЖЖЖЖ056673"},
      {"ЖЖЖЖЖЖЖЖЖЖЖ", "7700000000", "12345", kUtf8Whole, "ЖЖЖЖЖЖЖЖЖЖЖ047926"},
  };
  // Results are the number padded with zeros to ten characters, then a six-digit tail. Cut inputs
  // drop the eleventh digit, while whole inputs keep all eleven and so change the tail.
  for (const auto& c : cases)
    EXPECT_EQ(qx::registrationNumber(c.number, c.inn, c.serial, c.input), c.rnm)
        << testing::PrintToString(c.number) << " " << c.input.characters << (c.input.cut ? " cut" : " whole");
}

TEST(ZentorFacts, RnmFieldsCountCharacters) {
  // Left-padding counts characters. In UTF-8 mode ё is one character, giving two zeros; in byte
  // mode it is two bytes, giving one zero.
  EXPECT_EQ(qx::rnmField("ё1", 4, kUtf8Whole), "00ё1");
  EXPECT_EQ(qx::rnmField("ё1", 4, kAnsiCut), "0ё1");  // a byte is a character here
  EXPECT_EQ(qx::rnmField("ёёё", 2, kUtf8Cut), "ёё");
  // Width 0 keeps the whole text, but cuts it to nothing.
  EXPECT_EQ(qx::rnmField("123", 0, kUtf8Whole), "123");
  EXPECT_EQ(qx::rnmField("123", 0, kAnsiCut), "");
  // Each code point contributes its low byte: U+0100 gives 0x00 and U+0451 gives 0x51, which is
  // 'Q'.
  EXPECT_EQ(qx::rnmCheckBytes("Āaё", kUtf8Whole), "\0aQ"s);  // U+0100, U+0451
  // In byte mode the bytes pass through unchanged.
  EXPECT_EQ(qx::rnmCheckBytes("\xB8" "a", kAnsiCut), "\xB8" "a"s);
}

// The fewest decimals that carry a value as typed, whatever its binary form.
TEST(ZentorFacts, FvlnDigitsOfAValue) {
  struct Case {
    double value;
    int point;
    long double digits;
  };
  const Case cases[] = {
      {0, 0, 0},        {100, 0, 100},      {1.5, 1, 15}, {0.1, 1, 1},
      {2.675, 3, 2675}, {12.345, 3, 12345}, {1e-8, 8, 1}, {0.123456789, 8, 12345679},
      {4294967295.0, 0, 4294967295.0L},
  };
  // digits equals the value times 10 to the power point. 2.675, inexact in binary, still gives
  // 2675. 0.123456789 rounds to 8 decimals, 12345679.
  for (const Case& c : cases) {
    const qx::FvlnDigits f = qx::fvlnDigits(c.value);
    EXPECT_EQ(f.point, c.point) << c.value;
    EXPECT_EQ(f.digits, c.digits) << c.value;
  }
}

}  // namespace
