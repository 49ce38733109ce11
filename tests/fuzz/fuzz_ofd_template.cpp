// OFD templates on any bytes: a document is read, refused as having no root, or reported
// as malformed, and a template read is written and read back unchanged.
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "untOFDTemplates.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string xml(reinterpret_cast<const char*>(data), size);
  TOFDTemplate values;
  values.fill("untouched");
  bool read = false;
  try {
    read = ParseOFDTemplate(xml, values);
  } catch (const std::runtime_error&) {
    for (const auto& v : values)
      if (v != "untouched") std::abort();
    return 0;
  }
  if (!read) {
    for (const auto& v : values)
      if (v != "untouched") std::abort();
    return 0;
  }
  TOFDTemplate again;
  if (!ParseOFDTemplate(OFDTemplateXml(values), again)) std::abort();
  // Text nodes lose nothing but what XML cannot carry (control characters).
  for (int f = 0; f < tfCount; ++f)
    if (values[f].find_first_of(std::string("\0\x01\x02\x03\x04\x05\x06\x07\x08\x0b\x0c\x0e\x0f\r", 15)) ==
            std::string::npos &&
        again[f] != values[f])
      std::abort();
  return 0;
}
