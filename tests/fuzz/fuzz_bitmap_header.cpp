// The picture loader's check of a BMP header on any bytes: it reads nothing beyond the file,
// and once the headers are whole a longer file is never judged less complete.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "BitmapHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const bool complete = BitmapDataComplete({data, size});
  const bool bitmap = size >= 18 && data[0] == 'B' && data[1] == 'M';
  if (complete && bitmap) {
    std::vector<std::uint8_t> longer(data, data + size);
    longer.push_back(0);
    if (!BitmapDataComplete(longer)) std::abort();
  }
  return 0;
}
