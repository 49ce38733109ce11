#include "VersionInfo.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "SysUtils.h"

using namespace versioninfo_detail;

TEST(VersionInfo, TextIsTheBuildsVersion) {
  const std::string expected =
      Format("%d.%d.%d.%d", QX_VERSION_MAJOR + 0, QX_VERSION_MINOR + 0, QX_VERSION_PATCH + 0, QX_VERSION_TWEAK + 0);
  EXPECT_EQ(GetFileVersionInfoStr(), expected);
  EXPECT_EQ(GetModuleVersion(), expected);
  const TFileVersion v = GetFileVersionInfo();
  EXPECT_EQ(VersionText(v), expected);
  EXPECT_EQ(v.Major, QX_VERSION_MAJOR + 0);
}

TEST(VersionInfo, VersionFromNumbers) {
  const struct {
    std::optional<std::array<long long, 4>> numbers;
    const char* text;
  } cases[] = {
      {std::array<long long, 4>{4, 13, 0, 594}, "4.13.0.594"},
      {std::array<long long, 4>{65535, 0, 0, 65535}, "65535.0.0.65535"},
      {std::nullopt, "0.0.0.0"},
      {std::array<long long, 4>{1, 65536, 0, 0}, "0.0.0.0"},
      {std::array<long long, 4>{1, 2, -1, 0}, "0.0.0.0"},
  };
  // 65535 is accepted, while 65536 or -1 in any one field zeroes the whole version.
  for (const auto& c : cases) EXPECT_EQ(VersionText(MakeFileVersion(c.numbers)), c.text);
}

TEST(VersionInfo, ModuleIsTheTestProgramItself) {
  // canonical resolves the /proc link to the real executable path.
  const std::string exe = std::filesystem::canonical("/proc/self/exe").string();
  EXPECT_EQ(GetModFileName(), exe);
  EXPECT_EQ(GetProgramFolder(), std::filesystem::path(exe).parent_path().string() + "/");
}

TEST(VersionInfo, FolderOfEndsWithOneDelimiter) {
  EXPECT_EQ(FolderOf("/prog"), "/");
  EXPECT_EQ(FolderOf("/opt/qx/Fenmar"), "/opt/qx/");
  // A doubled separator still yields exactly one trailing slash. A bare name has no folder and
  // gives "".
  EXPECT_EQ(FolderOf("/opt/qx//Fenmar"), "/opt/qx/");
  EXPECT_EQ(FolderOf("Fenmar"), "");
}
