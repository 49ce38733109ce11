#include "BitmapHeader.h"

#include <cstddef>
#include <string_view>

#include "BinUtils.h"

namespace {

// Size bytes at Pos, least significant first; the caller has checked that they are there.
std::uint32_t BitmapField(std::span<const std::uint8_t> Data, std::size_t Pos, int Size) {
  const std::string_view bytes(reinterpret_cast<const char*>(Data.data()), Data.size());
  return static_cast<std::uint32_t>(BinToInt(bytes, static_cast<int>(Pos) + 1, Size));
}

}  // namespace

bool BitmapDataComplete(std::span<const std::uint8_t> File) {
  constexpr std::size_t FileHeader = 14;
  if (File.size() < FileHeader + 4 || File[0] != 'B' || File[1] != 'M') return true;  // not ours to judge
  const std::uint32_t offBits = BitmapField(File, 10, 4);
  const std::uint32_t infoSize = BitmapField(File, FileHeader, 4);
  std::int64_t width, height, bpp, compression = 0, sizeImage = 0;
  if (infoSize == 12) {  // OS/2 core header
    if (File.size() < FileHeader + 12) return false;
    width = static_cast<std::int16_t>(BitmapField(File, 18, 2));
    height = static_cast<std::int16_t>(BitmapField(File, 20, 2));
    bpp = BitmapField(File, 24, 2);
  } else {
    if (File.size() < FileHeader + 40) return false;
    width = static_cast<std::int32_t>(BitmapField(File, 18, 4));
    height = static_cast<std::int32_t>(BitmapField(File, 22, 4));
    bpp = BitmapField(File, 28, 2);
    compression = BitmapField(File, 30, 4);
    sizeImage = BitmapField(File, 34, 4);
  }
  const std::int64_t available = static_cast<std::int64_t>(File.size()) - offBits;
  if (available < 0) return false;
  if (compression == 0 || compression == 3 || compression == 6) {  // rows as they stand
    if (width <= 0 || bpp <= 0) return true;                        // the reader refuses these
    const std::int64_t stride = (width * bpp + 31) / 32 * 4;
    const std::int64_t rows = height < 0 ? -height : height;
    return rows <= available / stride;  // no product: it could overflow
  }
  return sizeImage <= available;  // packed: the header's data size is all there is to check
}
