#include "Files.h"

#include <stdexcept>

#include "DurableFile.h"
#include "TextFile.h"

namespace zentor {

bool readNonEmptyFile(const std::string& name, std::string& data) {
  if (name.empty()) return false;
  try {
    data = ReadWholeFile(name);
  } catch (const std::runtime_error&) {
    return false;  // the register answers its own code, not the system's reason
  }
  return !data.empty();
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
