/*
 * Checks the number parsers, Format and Trim against fixed inputs. StrToInt must accept signed
 * decimal, $ and 0x hex, and leading zeros. It must refuse blanks, overflow, fractions and bare
 * prefixes with an EConvertError whose message quotes the text as given. The Def variants return
 * their fallback instead of throwing.
 */
#include "SysUtils.h"

#include <gtest/gtest.h>

TEST(SysUtils, StrToIntAcceptsDelphiForms) {
  const struct {
    const char* text;
    int value;
  } cases[] = {{"12", 12}, {"-5", -5}, {"+7", 7}, {"$1F", 31}, {"0x10", 16}, {"-$10", -16},
               {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1}, {"007", 7}};
  // The INT_MIN case is written as -2147483647 - 1 because 2147483648 does not fit in an int
  // literal. The streamed text names the failing case.
  for (const auto& c : cases) EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
}

TEST(SysUtils, StrToIntRejectsInTheToolsLanguage) {
  // Surrounding blanks are refused, not trimmed. "2147483648" is one past INT_MAX.
  for (const char* text : {"", " 1", "1 ", "abc", "2147483648", "-2147483649", "1.5", "-", "$", "0x", "+-1"}) {
    try {
      StrToInt(text);
      ADD_FAILURE() << "accepted '" << text << "'";
    } catch (const EConvertError& e) {
      EXPECT_EQ(std::string(e.what()), std::string("'") + text + "' не является допустимым целым числом");
    }
  }
  EXPECT_EQ(StrToIntDef("x", 42), 42);
}

TEST(SysUtils, StrToInt64CoversTheFullRange) {
  EXPECT_EQ(StrToInt64("9223372036854775807"), INT64_MAX);
  EXPECT_EQ(StrToInt64("-9223372036854775808"), INT64_MIN);
  EXPECT_THROW(StrToInt64("9223372036854775808"), EConvertError);
  EXPECT_THROW(StrToInt64("-9223372036854775809"), EConvertError);
  EXPECT_EQ(StrToInt64Def("", -1), -1);
}

TEST(SysUtils, FormatGivesUpperCaseHexForX) {
  EXPECT_EQ(Format("#$%.2x", 10), "#$0A");
  // %#x yields 0XFF, so upper-casing covers the prefix as well as the digits.
  EXPECT_EQ(Format("%x %X %#x", 255, 255, 255), "FF FF 0XFF");
  EXPECT_EQ(Format("%%x %lx", 0xabcL), "%x ABC");
  EXPECT_EQ(Format("[%.8d] %s", 42, "x"), "[00000042] x");
  // A 5000-character result shows the output is not cut at a small fixed size.
  EXPECT_EQ(Format("%s", std::string(5000, 'a').c_str()).size(), 5000u);
}

TEST(SysUtils, TrimRemovesControlCharactersAndBlanks) {
  EXPECT_EQ(Trim(" \t a b\r\n"), "a b");
  EXPECT_EQ(Trim("   "), "");
}
