#include <gtest/gtest.h>

#include <string>

#include "CodePage.h"
#include "Iconv.h"

namespace {

constexpr CodePage k1251 = CodePage::Windows1251, k866 = CodePage::Cp866;

TEST(CodePage, ConvertsBothWaysWithOneQuestionMarkForWhatIsLacking) {
  struct Case {
    CodePage page;
    std::string utf8, bytes;
  } cases[] = {
      {k1251, "abc 123", "abc 123"},
      {k866, "abc 123", "abc 123"},
      {k1251, "Жё№€", "\xC6\xB8\xB9\x88"},
      {k866, "Жё№", "\x86\xF1\xFC"},
      {k866, "€", "?"},                        // the euro sign is in 1251 only
      {k1251, "╬", "?"},                       // box drawing in 866 only
      {k1251, "a中b\U0001F600", "a?b?"},        // one '?' a character, whatever its length
      {k866, "a\xD0" "b\xFF" "c\xE2\x82", "a?b?c?"},  // cut or impossible lead bytes
      {k866, "\xC0\xAF" "d\xED\xA0\x80", "?d?"},     // overlong form, surrogate
      {k1251, "\xD0\x96\x80", "\xC6?"},          // a stray continuation byte after a letter
      {k866, std::string("\0x", 2), std::string("\0x", 2)},
      {k1251, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(utf8ToCodePage(c.page, c.utf8), c.bytes);
    std::string exact = "kept";
    const bool whole = c.bytes.find('?') == std::string::npos;
    EXPECT_EQ(utf8ToCodePageExact(c.page, c.utf8, exact), whole);
    EXPECT_EQ(exact, whole ? c.bytes : "kept");
    if (whole) {
      EXPECT_EQ(codePageToUtf8(c.page, c.bytes), c.utf8);
    }
  }
  // 0x98 is the one byte Windows-1251 leaves undefined.
  EXPECT_EQ(codePageToUtf8(k1251, "a\x98" "b"), "a?b");
  EXPECT_EQ(codePageToUtf8(k1251, "a\x98", U'\uFFFD'), "a\xEF\xBF\xBD");
}

// Every byte as the system's converter reads it, and the character back to that byte.
TEST(CodePage, EveryByteAsTheSystemConvertsIt) {
  for (const auto& [page, name] : {std::pair{k1251, "WINDOWS-1251"}, std::pair{k866, "CP866"}}) {
    for (int b = 0; b < 256; ++b) {
      SCOPED_TRACE(std::string(name) + " " + std::to_string(b));
      const std::string byte(1, static_cast<char>(b));
      const std::string text = IconvOf(byte, "UTF-8", name);
      ASSERT_NE(text, "no converter");
      if (text.empty()) {
        EXPECT_TRUE(page == k1251 && b == 0x98);
        EXPECT_EQ(codePageToUtf8(page, byte), "?");
      } else {
        EXPECT_EQ(codePageToUtf8(page, byte), text);
        EXPECT_EQ(utf8ToCodePage(page, text), byte);
        EXPECT_EQ(IconvOf(text, name, "UTF-8"), byte);
      }
    }
  }
}

}  // namespace
