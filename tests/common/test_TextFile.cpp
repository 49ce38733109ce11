// A user's text file read the one way both programs read it.
#include <gtest/gtest.h>

#include <string>

#include "TextFile.h"

namespace {

using namespace std::string_literals;

TEST(TextFile, DecodesByTheMarkElseUtf8ElseWindows1251) {
  const std::string bad = "\xEF\xBF\xBD";  // U+FFFD
  struct Case {
    const char* name;
    std::string bytes, text;
  };
  const Case cases[] = {
      {"windows-1251", "\xD7\xE5\xEA\r\n", "Чек\r\n"},
      {"utf-8", "Чек\n", "Чек\n"},
      {"utf-8 with a mark", "\xEF\xBB\xBFЧек", "Чек"},
      {"utf-16le", "\xFF\xFE\x27\x04\x35\x04\x3A\x04\r\0"s, "Чек\r"},
      {"utf-16be", "\xFE\xFF\x04\x27\x04\x35\x04\x3A\0\n"s, "Чек\n"},
      {"ascii", "a: 1\r\n", "a: 1\r\n"},
      {"empty", "", ""},
      {"a mark alone", "\xFF\xFE", ""},
      // One Windows-1251 letter among UTF-8 ones makes the whole file Windows-1251.
      {"utf-8 and windows-1251", "\xD0\x90 \xC0", "Рђ А"},
      // Each thing the encoding cannot read is one U+FFFD, never another character.
      {"undefined windows-1251 byte", "\xD7\x98\xEA", "Ч" + bad + "к"},
      {"broken utf-8 after a mark", "\xEF\xBB\xBF" "a\xFF" "b\xED\xA0\x80", "a" + bad + "b" + bad + bad + bad},
      {"unpaired surrogates", "\xFE\xFF\xD8\x3D\0b\xDE\0"s, bad + "b" + bad},
      {"odd last byte", "\xFF\xFE" "a\0c"s, "a" + bad},
      {"a pair", "\xFF\xFE\x3D\xD8\x00\xDE"s, "\xF0\x9F\x98\x80"},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeTextFile(c.bytes), c.text) << c.name;
}

}  // namespace
