#include "FileUtils.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "SysUtils.h"

namespace {
[[noreturn]] void fileError(const std::string& fileName, int err) {
  throw std::runtime_error(Format("Cannot open file \"%s\". %s", fileName.c_str(), std::strerror(err)));
}
}  // namespace

std::string ReadFileData(const std::string& fileName) {
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(fileName.c_str(), "rb"), &std::fclose);
  if (!f) fileError(fileName, errno);
  std::string data;
  char buf[65536];
  for (;;) {
    const size_t n = std::fread(buf, 1, sizeof buf, f.get());
    data.append(buf, n);
    if (n < sizeof buf) break;
  }
  if (std::ferror(f.get())) fileError(fileName, errno ? errno : EIO);
  return data;
}
