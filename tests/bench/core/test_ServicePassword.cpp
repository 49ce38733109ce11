/*
 * Checks ServicePassword, which returns four bytes: a built-in default when nothing is stored, or
 * else the stored setting read as four hex bytes, with or without spaces. ServiceCommand appends
 * those bytes to the command it is given.
 */
#include <QSettings>
#include <gtest/gtest.h>

#include "DriverTypes.h"
#include "PageFixture.h"
#include "ServicePassword.h"

namespace {

TEST(ServicePassword, TheRegistersDefaultOrTheSetting) {
  ClearBriskoSettings();
  EXPECT_EQ(ServicePassword(), std::string("\x5A\x17\xC3\x08", 4));
  EXPECT_EQ(ServiceCommand("\xFE\xE1"), std::string("\xFE\xE1\x5A\x17\xC3\x08", 6));
  // Three or five bytes, text that is not hex, and an empty value are all refused with an
  // exception.
  const struct {
    const char* stored;
    const char* bytes;  // null: the setting is refused
  } cases[] = {
      {"01 02 0a FF", "\x01\x02\x0A\xFF"},
      {"A1B2C3D4", "\xA1\xB2\xC3\xD4"},
      {"01 02 03", nullptr},
      {"01 02 03 04 05", nullptr},
      {"secret!!", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    OpenParamsKey(true)->setValue(kServicePasswordSetting, c.stored);
    if (c.bytes) {
      EXPECT_EQ(ServicePassword(), std::string(c.bytes, 4)) << c.stored;
      continue;
    }
    try {
      ServicePassword();
      ADD_FAILURE() << c.stored << " was taken";
    } catch (const std::runtime_error& e) {
      // The message names the setting, never its value.
      EXPECT_TRUE(std::string(e.what()).starts_with("Некорректное значение настройки ServicePassword")) << e.what();
      // Skipped for the empty value, because an empty string is found in any message.
      if (*c.stored) {
        EXPECT_EQ(std::string(e.what()).find(c.stored), std::string::npos);
      }
    }
  }
  // Clears the stored setting so later tests see the default.
  ClearBriskoSettings();
}

}  // namespace
