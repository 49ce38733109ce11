/*
 * A TempDir is created by mkdtemp under the system temp path and removed recursively when
 * destroyed. The readAll and writeAll helpers move whole files as bytes.
 */
#pragma once
// A unique temporary folder per test, removed with everything in it.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class TempDir {
 public:
  TempDir() {
    std::string templ = (std::filesystem::temp_directory_path() / "qxtest-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place and creates the folder; failure aborts the test
    // process.
    if (!mkdtemp(templ.data())) std::abort();
    FPath = templ;
  }
  ~TempDir() {
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing if removal fails.
    std::filesystem::remove_all(FPath, ec);
  }
  std::string path(const std::string& name = {}) const { return name.empty() ? FPath : FPath + "/" + name; }

 private:
  std::string FPath;
};

inline std::string readAll(const std::string& name) {
  std::ifstream f(name, std::ios::binary);
  // A file that cannot be opened yields an empty string.
  return std::string(std::istreambuf_iterator<char>(f), {});
}

inline void writeAll(const std::string& name, const std::string& data) {
  std::ofstream f(name, std::ios::binary | std::ios::trunc);
  f << data;
}
