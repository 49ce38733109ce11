#include <gtest/gtest.h>

#include "AnsiText.h"

namespace {

// Qt's encoder puts the control byte SUB (0x1A) where the code page has no character; the
// tools send '?' there.
TEST(AnsiText, WhatTheCodePageLacksBecomesAQuestionMark) {
  struct Case {
    const char* text;  // UTF-8
    QByteArray bytes;
  } cases[] = {
      {"abc 123", "abc 123"},
      {"\u0416\u0451\u2116", "\xC6\xB8\xB9"},                       // Ж, ё, №
      {"\u20AC", "\x88"},                                            // the euro sign is in the page
      {"a\u4E2Db", "a?b"},                                           // a CJK character is not
      {"\U0001F600!", "?!"},                                         // two code units, one '?'
      {"\x1A", "\x1A"},                                              // SUB itself stays SUB
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ToAnsi(QString::fromUtf8(c.text)), c.bytes) << c.text;
}

TEST(AnsiText, EveryCharacterOfThePageRoundTrips) {
  for (int b = 0; b < 256; ++b) {
    const QByteArray byte(1, static_cast<char>(b));
    const QString text = FromAnsi(byte);
    ASSERT_EQ(text.size(), 1) << b;
    if (text != "?") {
      EXPECT_EQ(ToAnsi(text), byte) << b;
    }
  }
}

}  // namespace
