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
  // Text nodes lose nothing but what XML cannot carry (control characters) and a carriage
  // return, which reads back as a line feed.
  const auto carried = [](const std::string& v) {
    for (char c : v)
      if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n') return false;
    return true;
  };
  for (int f = 0; f < tfCount; ++f)
    if (carried(values[f]) && again[f] != values[f]) std::abort();
  return 0;
}
