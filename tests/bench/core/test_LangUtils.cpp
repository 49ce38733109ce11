#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <gtest/gtest.h>

#include <stdexcept>

#include "FileSizeLimit.h"
#include "LangUtils.h"

namespace {

void writeLang(const QByteArray& text) {
  QFile f(GetLanguageParamsFileName());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(text);
}

TEST(LangUtils, TheFileLivesInTheDriversPerUserFolder) {
  EXPECT_TRUE(GetUserKestromPath().endsWith("/KESTROM/Zentor"));
  EXPECT_TRUE(QFileInfo(GetUserKestromPath()).isDir());
  EXPECT_EQ(GetLanguageParamsFileName(), GetUserKestromPath() + "/locale.ini");
}

TEST(LangUtils, ReadsOnlyExactlyRUorEN) {
  QFile::remove(GetLanguageParamsFileName());
  EXPECT_EQ(ReadLanguage(), "RU");  // no file
  struct {
    const char* file;
    const char* lang;
  } cases[] = {
      {"[Locale]\nLang=EN\n", "EN"}, {"[Locale]\nLang=RU\n", "RU"}, {"[Locale]\nLang=en\n", "RU"},
      {"[Locale]\nLang=DE\n", "RU"}, {"[Other]\nLang=EN\n", "RU"},  {"garbage", "RU"},
  };
  int n = 0;
  for (const auto& c : cases) {
    // Each file of a new size: QSettings trusts its cache for a file of the same size and time.
    writeLang(QByteArray(++n, ';') + "\n" + c.file);
    EXPECT_EQ(ReadLanguage(), c.lang) << c.file;
  }
}

TEST(LangUtils, SetLanguageWritesAtOnceButTheRunKeepsItsLanguage) {
  QFile::remove(GetLanguageParamsFileName());
  EXPECT_EQ(GetLanguage(), "RU");
  SetLanguage("EN");
  QSettings ini(GetLanguageParamsFileName(), QSettings::IniFormat);
  EXPECT_EQ(ini.value("Locale/Lang").toString(), "EN");
  EXPECT_EQ(GetLanguage(), "RU");  // cached for this run
  EXPECT_EQ(ReadLanguage(), "EN");  // what the next start reads
}

// A file that cannot be written is said in the user's words, with the system's reason.
TEST(LangUtils, SetLanguageThatCannotWriteSaysWhy) {
  QFile::remove(GetLanguageParamsFileName());
  std::string message;
  try {
    TFileSizeLimit limit(1);
    SetLanguage("EN");
  } catch (const std::runtime_error& e) {
    message = e.what();
  }
  EXPECT_EQ(message, "Не удалось записать файл \"" + GetLanguageParamsFileName().toStdString() + "\": файл слишком велик");
  EXPECT_EQ(ReadLanguage(), "RU");
}

}  // namespace
