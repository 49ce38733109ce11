#pragma once
// Version information of the module that contains this code: the program file, or the
// add-in library when called inside it, never the host process.

#include <cstdint>
#include <array>
#include <optional>
#include <string>

struct TFileVersion {
  uint16_t Major = 0;
  uint16_t Minor = 0;
  uint16_t Release = 0;
  uint16_t Build = 0;
};

// The build's version; all four numbers 0 when the build carries none.
TFileVersion GetFileVersionInfo();
// "%d.%d.%d.%d" of the four numbers.
std::string GetFileVersionInfoStr();
std::string GetModuleVersion();
// The module's full file name.
std::string GetModFileName();
// The folder of GetModFileName with a trailing delimiter.
std::string GetProgramFolder();

namespace versioninfo_detail {
// The numbers a build gives, as a version; zeros when there are none or one does not fit
// in 16 bits (no valid version can be formed from them).
TFileVersion MakeFileVersion(std::optional<std::array<long long, 4>> numbers);
std::string VersionText(const TFileVersion& v);
// The directory part of a file name with one trailing '/'.
std::string FolderOf(const std::string& fileName);
}  // namespace versioninfo_detail
