#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "Emulator.h"
#include "Zentor.h"
#include "behaviours/Firmware.h"
#include "behaviours/Fonts.h"

using namespace zentor;

namespace {

class FontsTest : public ::testing::Test {
 protected:
  void SetUp() override { World::instance().reset(); }
  void TearDown() override {
    if (!path.empty()) std::filesystem::remove(path);
  }
  std::string makeFile(const std::string& content) {
    char tmpl[] = "/tmp/qx_font_XXXXXX";
    const int fd = mkstemp(tmpl);
    path = tmpl;
    std::ofstream(path, std::ios::binary) << content;
    if (fd >= 0) ::close(fd);
    return path;
  }
  std::string path;
};

TEST_F(FontsTest, LoadedFontChangesTheHashUntilReset) {
  TZentor d;
  ASSERT_EQ(d.ReadFontHash(), 0);
  const std::string factory = d.FontHashHex();
  EXPECT_EQ(factory.size(), 16u);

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
