#include "FileUtils.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "SystemError.h"

std::string ReadFileData(const std::string& fileName) {
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(fileName.c_str(), "rb"), &std::fclose);
  if (!f) throw std::runtime_error(FileErrorText(TFileAction::Open, fileName, errno));
  std::string data;
  char buf[65536];
  for (;;) {
    const size_t n = std::fread(buf, 1, sizeof buf, f.get());
    data.append(buf, n);
    if (n < sizeof buf) break;
  }
  if (std::ferror(f.get())) throw std::runtime_error(FileErrorText(TFileAction::Read, fileName, errno ? errno : EIO));
  return data;
}
