#include "Translation.h"

#include <libintl.h>

#include <atomic>
#include <clocale>
#include <cstdlib>
#include <cstring>

namespace {
constexpr const char* kDomain = "default";
std::atomic<bool> gReady{false};
std::string gLanguage;  // written by InitTranslation before gReady

std::string chooseLanguage() {
  if (const char* lang = std::getenv("LANG"); lang && *lang) return lang;
  // The user's locale as the environment gives it (LC_ALL, LC_MESSAGES).
  const char* name = std::setlocale(LC_MESSAGES, "");
  return name ? name : "C";
}
}  // namespace

void InitTranslation(const std::string& programFolder) {
  std::string folder = programFolder;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  const std::string dir = folder + "/locale";
  bindtextdomain(kDomain, dir.c_str());
  bind_textdomain_codeset(kDomain, "UTF-8");

  // gettext reads the language from LANGUAGE, but only while the messages locale is not
  // "C"; the language's own locale need not be installed, so C.UTF-8 stands in for it.
  const std::string lang = chooseLanguage();
  gLanguage = lang;
  setenv("LANGUAGE", lang.c_str(), 1);
  const char* current = std::setlocale(LC_MESSAGES, nullptr);
  if (!current || std::strcmp(current, "C") == 0 || std::strcmp(current, "POSIX") == 0) {
    if (!std::setlocale(LC_MESSAGES, lang.c_str())) std::setlocale(LC_MESSAGES, "C.UTF-8");
  }
  // Drops catalogues looked up before, so a second call takes effect.
  textdomain(textdomain(nullptr));
  gReady = true;
}

bool TextsInRussian() {
  if (!gReady) return true;
  // A catalogue that was found answers the empty text with its header.
  const char* header = dgettext(kDomain, "");
  if (!header || !*header) return true;
  return gLanguage.compare(0, 2, "ru") == 0;
}

std::string Translate(const char* text) {
  if (!text) return {};
  if (!gReady || !*text) return text;
  return dgettext(kDomain, text);
}

std::string Translate(const std::string& text) { return Translate(text.c_str()); }
