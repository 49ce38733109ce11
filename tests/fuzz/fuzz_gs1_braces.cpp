// GS1DecodeBraces on any text: it ends, adds at most the parentheses and the AI around
// input characters, and its own output comes back unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "GS1Barcode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string in(reinterpret_cast<const char*>(data), size);
  const std::string out = GS1DecodeBraces(in);
  if (in.empty() || in.front() == '(') {
    if (out != in) std::abort();
    return 0;
  }
  if (out.size() > 2 * in.size()) std::abort();
  if (!out.empty() && (out.front() != '(' || GS1DecodeBraces(out) != out)) std::abort();
  return 0;
}
