// The customer's text files on any bytes: decoding gives valid UTF-8 lines, reading the
// registration parameters either fills the data or raises one of its errors, and the lines
// written back in Windows-1251 read back as text.
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "untQ7Files.h"

namespace {

// The harness's own checks guide nothing: left out of the coverage, they cost the fuzzer no
// comparison callbacks on every byte.
__attribute__((no_sanitize("coverage"))) bool ValidUtf8(const std::string& s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (std::size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

}  // namespace

extern "C" __attribute__((no_sanitize("coverage"))) int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const TFileLines lines = DecodeCustomerText(bytes);
  for (const auto& line : lines)
    if (!ValidUtf8(line) || line.find_first_of("\r\n") != std::string::npos) std::abort();
  TRegParams P;
  try {
    ParseRegFile(lines, P);
    if (P.TaxSystem == 0 || (P.TaxSystem & (P.TaxSystem - 1)) != 0 || P.TaxSystem > 32) std::abort();
  } catch (const std::runtime_error&) {
  }
  // What is written reads back as text again.
  for (const auto& line : DecodeCustomerText(EncodeCustomerText(lines)))
    if (!ValidUtf8(line)) std::abort();
  (void)ExtractSerial(bytes);
  return 0;
}
