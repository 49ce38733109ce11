/*
 * Reports the program's version from numbers compiled in at build time, and finds the file and
 * folder of the module this code is linked into. MakeFileVersion rejects the whole set of numbers
 * if any part is outside 0..65535, and VersionText prints them dotted. GetModFileName looks up the
 * module holding its own address in the loader's list. It falls back to dladdr and then to
 * /proc/self/exe. GetProgramFolder keeps that file's directory with a trailing slash.
 */
#include "VersionInfo.h"

#include <dlfcn.h>
#include <limits.h>
#include <link.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <vector>

#include "SysUtils.h"

namespace versioninfo_detail {

TFileVersion MakeFileVersion(std::optional<std::array<long long, 4>> numbers) {
  // Missing numbers and any part below 0 or above 65535 both give an empty {} version rather than
  // a truncated one; 70000 in one part drops all four.
  if (!numbers) return {};
  for (long long n : *numbers)
    if (n < 0 || n > 0xFFFF) return {};
  const auto& a = *numbers;
  return TFileVersion{static_cast<uint16_t>(a[0]), static_cast<uint16_t>(a[1]), static_cast<uint16_t>(a[2]),
                      static_cast<uint16_t>(a[3])};
}

std::string VersionText(const TFileVersion& v) {
  return Format("%d.%d.%d.%d", v.Major, v.Minor, v.Release, v.Build);
}

std::string FolderOf(const std::string& fileName) {
  // A name with no '/' gives ""; "/usr/bin//app" gives "/usr/bin/" once the repeated slashes are
  // stripped, and "/app" gives "/".
  const auto slash = fileName.find_last_of('/');
  if (slash == std::string::npos) return {};
  std::string dir = fileName.substr(0, slash);
  while (!dir.empty() && dir.back() == '/') dir.pop_back();
  return dir + "/";
}

}  // namespace versioninfo_detail

namespace {

std::optional<std::array<long long, 4>> buildNumbers() {
#if defined(QX_VERSION_MAJOR) && defined(QX_VERSION_MINOR)
  // A part the project version leaves out is defined empty and reads as 0.
  return std::array<long long, 4>{QX_VERSION_MAJOR + 0LL, QX_VERSION_MINOR + 0LL, QX_VERSION_PATCH + 0LL,
                                  QX_VERSION_TWEAK + 0LL};
#else
  return std::nullopt;
#endif
}

std::string selfExe() {
  std::vector<char> buf(PATH_MAX);
  for (;;) {
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
    // A failed readlink gives an empty name.
    if (n < 0) return {};
    // readlink neither null-terminates nor reports truncation, so a result that fills the whole
    // buffer may be cut; the buffer then doubles and the read repeats.
    if (static_cast<size_t>(n) < buf.size()) return std::string(buf.data(), static_cast<size_t>(n));
    buf.resize(buf.size() * 2);
  }
}

struct ModuleSearch {
  uintptr_t address = 0;
  bool found = false;
  bool mainProgram = false;
  std::string name;
};

// Callback for dl_iterate_phdr: it tests the address against each loadable segment of one module,
// shifted by the module's load base. Returning 1 stops the iteration at the first match.
int findModule(dl_phdr_info* info, size_t, void* data) {
  auto* s = static_cast<ModuleSearch*>(data);
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const auto& ph = info->dlpi_phdr[i];
    if (ph.p_type != PT_LOAD) continue;
    const uintptr_t start = info->dlpi_addr + ph.p_vaddr;
    if (s->address >= start && s->address < start + ph.p_memsz) {
      s->found = true;
      // The program itself has an empty name in the loader's list.
      s->mainProgram = !info->dlpi_name || !*info->dlpi_name;
      s->name = info->dlpi_name ? info->dlpi_name : "";
      return 1;
    }
  }
  return 0;
}

std::string absolutePath(const std::string& name) {
  char* real = ::realpath(name.c_str(), nullptr);
  // When realpath fails, the name is kept as the loader gave it.
  if (!real) return name;
  std::string s(real);
  std::free(real);
  return s;
}

}  // namespace

TFileVersion GetFileVersionInfo() { return versioninfo_detail::MakeFileVersion(buildNumbers()); }

std::string GetFileVersionInfoStr() { return versioninfo_detail::VersionText(GetFileVersionInfo()); }

std::string GetModuleVersion() { return GetFileVersionInfoStr(); }

std::string GetModFileName() {
  // The module holding this very function, so inside a library it is the library.
  ModuleSearch s;
  s.address = reinterpret_cast<uintptr_t>(&GetModFileName);
  dl_iterate_phdr(findModule, &s);
  // For the main program the loader's name is empty, so the path comes from /proc/self/exe
  // instead.
  if (s.found && s.mainProgram) return selfExe();
  if (s.found) return absolutePath(s.name);
  // When no segment matched, dladdr is tried before falling back to the executable's own path.
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&GetModFileName), &info) && info.dli_fname && *info.dli_fname)
    return absolutePath(info.dli_fname);
  return selfExe();
}

std::string GetProgramFolder() { return versioninfo_detail::FolderOf(GetModFileName()); }
