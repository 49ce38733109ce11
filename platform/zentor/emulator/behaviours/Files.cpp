#include "Files.h"

#include <fstream>
#include <iterator>

#include "DurableFile.h"

namespace zentor {

bool readNonEmptyFile(const std::string& name, std::string& data) {
  if (name.empty()) return false;
  std::ifstream f(name, std::ios::binary);
  if (!f) return false;
  data.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  return !f.bad() && !data.empty();
}

bool writeWholeFile(const std::string& name, std::string_view data) {
  try {
    WriteFileDurably(name, data);
    return true;
  } catch (const EDurableWrite&) {
    return false;
  }
}

}  // namespace zentor
