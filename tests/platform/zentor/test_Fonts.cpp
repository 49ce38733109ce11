/*
 * Tests TZentor's LoadFont, ResetFont and ReadFontHash on the emulated device. A loaded font
 * replaces the factory hash with the hash of its file bytes until ResetFont brings the factory
 * hash back. An empty name, a missing path or an empty file each give kFileError.
 */
#include <gtest/gtest.h>


#include "TempDir.h"
#include "Emulator.h"
#include "Zentor.h"
#include "behaviours/Firmware.h"
#include "behaviours/Fonts.h"

using namespace zentor;

namespace {

class FontsTest : public ::testing::Test {
 protected:
  void SetUp() override { World::instance().reset(); }
  std::string makeFile(const std::string& content) {
    writeAll(dir.path("font.spf"), content);
    return dir.path("font.spf");
  }
  TempDir dir;
};

TEST_F(FontsTest, LoadedFontChangesTheHashUntilReset) {
  TZentor d;
  ASSERT_EQ(d.ReadFontHash(), 0);
  const std::string factory = d.FontHashHex();
  EXPECT_EQ(factory.size(), 16u);

  // The length 8 keeps the embedded zero byte, which a plain literal would end at.
  d.setFileName(makeFile(std::string("SPF\0font", 8)));
  ASSERT_EQ(d.LoadFont(), 0);
  ASSERT_EQ(d.ReadFontHash(), 0);
  EXPECT_EQ(d.FontHashHex(), fontHashHex(std::string("SPF\0font", 8)));

  ASSERT_EQ(d.ResetFont(), 0);
  ASSERT_EQ(d.ReadFontHash(), 0);
  EXPECT_EQ(d.FontHashHex(), factory);
}

TEST_F(FontsTest, UnreadableFontFileIsAnError) {
  TZentor d;
  for (const std::string& name : {std::string(), std::string("/nonexistent/font_9.spf"), makeFile("")}) {
    d.setFileName(name);
    EXPECT_EQ(d.LoadFont(), kFileError) << name;
  }
}

}  // namespace
