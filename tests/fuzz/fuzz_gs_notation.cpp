// The "<0x1D>" notation of the marking-code memo on any text: a group separator shown as
// "<0x1D>" reads back as the separator (so showing them first changes nothing of what is
// sent), a read never grows the text, and line breaks all go.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "untFNTexts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string in(reinterpret_cast<const char*>(data), size);
  const std::string read = NotationToGS(in);
  if (NotationToGS(GSToNotation(in)) != read) std::abort();
  if (read.size() > in.size()) std::abort();
  if (GSToNotation(in).find('\x1D') != std::string::npos) std::abort();
  if (RemoveLineBreaks(in).find_first_of("\r\n") != std::string::npos) std::abort();
  return 0;
}
