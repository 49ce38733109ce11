/*
 * Checks message lookup. Translate returns its argument unchanged before InitTranslation or when
 * no catalogue exists, and a null pointer becomes an empty string. InitTranslation takes the
 * program folder, with or without a trailing slash, and picks locale/<lang>/LC_MESSAGES/default.mo
 * by the locale variables. The tests write a real binary catalogue into a temporary folder and
 * change the process environment. A later InitTranslation replaces the state left by an earlier
 * one, which the language loop relies on.
 */
#include "Translation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "TempDir.h"

namespace {

// A GNU message catalogue (.mo) with the given pairs, without a hash table.
std::string makeCatalogue(std::map<std::string, std::string> pairs) {
  // The empty original is the header entry; as the key "" it sorts first.
  pairs[""] = "Content-Type: text/plain; charset=UTF-8\n";
  const uint32_t n = static_cast<uint32_t>(pairs.size());
  // The header is seven 32-bit words, 28 bytes, and each table entry is a length and an offset, 8
  // bytes. With the three pairs here the translation table starts at 52 and the strings at 76.
  const uint32_t origTable = 28, transTable = origTable + 8 * n;
  uint32_t offset = transTable + 8 * n;
  std::string head, origs, transs, strings;
  auto u32 = [](std::string& s, uint32_t v) {
    // Writes the low byte first, giving the little-endian layout.
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  u32(head, 0x950412de);
  u32(head, 0);
  u32(head, n);
  u32(head, origTable);
  u32(head, transTable);
  // Hash table size 0 and offset 0, so lookup must search the sorted originals.
  u32(head, 0);
  u32(head, 0);
  for (const auto& [k, v] : pairs) {  // std::map keeps the originals sorted, as lookup needs
    u32(origs, static_cast<uint32_t>(k.size()));
    u32(origs, offset);
    strings += k + '\0';
    // The +1 skips the NUL that follows each string; the stored length excludes it.
    offset += static_cast<uint32_t>(k.size()) + 1;
  }
  // Translations go after all originals, so offset carries on from where the originals ended.
  for (const auto& [k, v] : pairs) {
    u32(transs, static_cast<uint32_t>(v.size()));
    u32(transs, offset);
    strings += v + '\0';
    offset += static_cast<uint32_t>(v.size()) + 1;
  }
  return head + origs + transs + strings;
}

void installCatalogue(const TempDir& dir, const std::string& lang) {
  const std::string folder = dir.path("locale/" + lang + "/LC_MESSAGES");
  std::filesystem::create_directories(folder);
  writeAll(folder + "/default.mo", makeCatalogue({{"[да]", "[yes]"}, {"не задан", "not set"}}));
}

}  // namespace

TEST(Translation, TextComesBackUnchangedBeforeInit) {
  EXPECT_EQ(Translate("[да]"), "[да]");
  EXPECT_EQ(Translate(""), "");
  // The cast selects the const char* overload rather than the std::string one.
  EXPECT_EQ(Translate(static_cast<const char*>(nullptr)), "");
}

TEST(Translation, TextComesBackUnchangedWithoutCatalogue) {
  TempDir dir;
  setenv("LANG", "en_US.UTF-8", 1);
  InitTranslation(dir.path());
  EXPECT_EQ(Translate("[да]"), "[да]");
}

TEST(Translation, LanguageFromLangReadsTheProgramsCatalogue) {
  TempDir dir;
  installCatalogue(dir, "en");
  setenv("LANG", "en_US.UTF-8", 1);
  InitTranslation(dir.path() + "/");
  EXPECT_EQ(Translate("[да]"), "[yes]");
  EXPECT_EQ(Translate(std::string("не задан")), "not set");
  // A text missing from the catalogue comes back as given.
  EXPECT_EQ(Translate("нет в каталоге"), "нет в каталоге");
}

TEST(Translation, WithoutLangTheUsersLocaleDecides) {
  TempDir dir;
  installCatalogue(dir, "en");
  unsetenv("LANG");
  unsetenv("LC_ALL");
  setenv("LC_MESSAGES", "C", 1);
  InitTranslation(dir.path());
  EXPECT_EQ(Translate("[да]"), "[да]");
}

TEST(Translation, TextsAreRussianUnlessAnotherLanguagesCatalogueIsFound) {
  TempDir dir;
  installCatalogue(dir, "en");
  const struct {
    const char* lang;
    bool russian;
  } cases[] = {{"de_DE.UTF-8", true}, {"en_US.UTF-8", false}, {"ru_RU.UTF-8", true}};
  for (const auto& c : cases) {
    setenv("LANG", c.lang, 1);
    InitTranslation(dir.path());
    // Only the en catalogue exists, so de finds nothing and stays Russian, as does ru.
    EXPECT_EQ(TextsInRussian(), c.russian) << c.lang;
  }
  // A Russian catalogue keeps the texts Russian too.
  installCatalogue(dir, "ru");
  setenv("LANG", "ru_RU.UTF-8", 1);
  InitTranslation(dir.path());
  EXPECT_TRUE(TextsInRussian());
}
