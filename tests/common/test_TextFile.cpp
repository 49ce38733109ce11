// A user's text file read the one way both programs read it.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "ErrorOf.h"
#include "Fifo.h"
#include "TempDir.h"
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

// Bytes whole, whatever they hold; a file that cannot be opened or read says so in the
// user's language, with the system's reason.
TEST(TextFile, ReadsAFileWholeOrSaysWhyNot) {
  TempDir dir;
  const std::string bytes = "\0\x01\xFF\r\n"s + std::string(100000, 'z');
  writeAll(dir.path("data.bin"), bytes);
  writeAll(dir.path("empty.bin"), "");
  EXPECT_EQ(ReadWholeFile(dir.path("data.bin")), bytes);
  EXPECT_EQ(ReadWholeFile(dir.path("empty.bin")), "");
  const auto errorOf = [](const std::string& path) {
    try {
      ReadWholeFile(path);
    } catch (const std::runtime_error& e) {
      return std::string(e.what());
    }
    return std::string("(no error)");
  };
  const std::string missing = dir.path("missing.bin");
  EXPECT_EQ(errorOf(missing), "Не удалось открыть файл \"" + missing + "\": нет такого файла или папки");
}

// What is not a regular file is refused before a byte is read, and the open never waits: a
// named pipe that nothing writes to would hold the caller (a page's window) for good.
TEST(TextFile, RefusesWhatIsNotARegularFileAtOnce) {
  const TFifo fifo;
  const TempDir dir;
  const struct {
    std::string path, reason;
  } cases[] = {
      {fifo.path(), "не является обычным файлом"},
      {"/dev/null", "не является обычным файлом"},
      {dir.path(), "это папка"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_TRUE(fifo.ReturnsAtOnce([&] { error = ErrorOf([&] { ReadWholeFile(c.path); }); })) << c.path;
    EXPECT_EQ(error, "Не удалось открыть файл \"" + c.path + "\": " + c.reason);
  }
}

}  // namespace
