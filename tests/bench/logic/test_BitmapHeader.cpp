// A BMP file's header against its size, over hand-made files: whole, cut in its pixel data
// or its header, and headers that announce more than any file holds.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "BitmapHeader.h"

namespace {

// Header fields for BmpFile. Cases override single fields with designated initializers, so each
// case differs from the 4×2, 24-bit, uncompressed default only where it says.
struct TBmpHeader {
  std::uint32_t infoSize = 40;  // 12: the OS/2 core header
  std::int32_t width = 4;       // 24-bit rows of 4 pixels: 12 bytes each
  std::int32_t height = 2;
  std::uint16_t bpp = 24;
  std::uint32_t compression = 0;
  std::uint32_t sizeImage = 0;
  std::uint32_t offBits = 0;  // 0: right after the headers
};

// Appends the low Size bytes of v, least significant first, as BMP fields are stored.
void PutLE(std::vector<std::uint8_t>& out, std::uint32_t v, int size) {
  for (int i = 0; i < size; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// The file: its headers, then Data bytes of pixels, cut to Keep bytes when Keep is smaller.
std::vector<std::uint8_t> BmpFile(const TBmpHeader& h, std::size_t data, std::size_t keep = SIZE_MAX) {
  std::vector<std::uint8_t> f{'B', 'M'};
  // With offBits 0 the pixels start after the 14-byte file header and the info header: 54 for the
  // 40-byte header, 26 for the 12-byte one.
  const std::uint32_t offBits = h.offBits ? h.offBits : 14 + h.infoSize;
  // The size field counts all Data bytes even when Keep later cuts the file, so a cut file still
  // announces its full size.
  PutLE(f, static_cast<std::uint32_t>(offBits + data), 4);
  PutLE(f, 0, 4);
  PutLE(f, offBits, 4);
  PutLE(f, h.infoSize, 4);
  // The 12-byte core header holds width and height as 16-bit values and has no compression or
  // image-size fields.
  if (h.infoSize == 12) {
    PutLE(f, static_cast<std::uint32_t>(h.width), 2);
    PutLE(f, static_cast<std::uint32_t>(h.height), 2);
    PutLE(f, 1, 2);
    PutLE(f, h.bpp, 2);
  } else {
    PutLE(f, static_cast<std::uint32_t>(h.width), 4);
    PutLE(f, static_cast<std::uint32_t>(h.height), 4);
    PutLE(f, 1, 2);
    PutLE(f, h.bpp, 2);
    PutLE(f, h.compression, 4);
    PutLE(f, h.sizeImage, 4);
    // Zero-fills the rest of the 40-byte info header after sizeImage.
    f.resize(14 + 40);
  }
  f.resize(f.size() + data);
  // The cut comes after the pixels are appended, so Keep can land in the pixel data or inside the
  // headers.
  if (keep < f.size()) f.resize(keep);
  return f;
}

// A 24-bit row of 4 pixels is 12 bytes, so 2 rows need 24. A 1-bit row of 33 pixels takes 5 bytes,
// padded to 8; 2 rows need 16. Bit-field files (compression 3) are judged like plain rows, packed
// ones by sizeImage. Cases the reader itself refuses, such as zero width or a cut file header,
// come out true. INT32_MAX dimensions must not wrap into a small expected size.
TEST(BitmapHeader, JudgesThePixelDataAgainstTheHeader) {
  const TBmpHeader rows;
  const struct {
    const char* name;
    TBmpHeader header;
    std::size_t data;
    std::size_t keep;
    bool complete;
  } cases[] = {
      {"whole", rows, 24, SIZE_MAX, true},
      {"a byte short", rows, 23, SIZE_MAX, false},
      {"top-down, whole", {.height = -2}, 24, SIZE_MAX, true},
      {"top-down, a byte short", {.height = -2}, 23, SIZE_MAX, false},
      {"1-bit rows padded to whole words", {.width = 33, .bpp = 1}, 16, SIZE_MAX, true},
      {"1-bit rows, a byte short", {.width = 33, .bpp = 1}, 15, SIZE_MAX, false},
      {"bit fields: rows as they stand", {.compression = 3}, 23, SIZE_MAX, false},
      {"OS/2 core header, whole", {.infoSize = 12}, 24, SIZE_MAX, true},
      {"OS/2 core header, a byte short", {.infoSize = 12}, 23, SIZE_MAX, false},
      {"OS/2 core header cut", {.infoSize = 12}, 24, 20, false},
      {"info header cut", rows, 24, 40, false},
      {"pixel data beyond the end", {.offBits = 1000}, 24, SIZE_MAX, false},
      {"packed, its data size there", {.compression = 1, .sizeImage = 10}, 10, SIZE_MAX, true},
      {"packed, a byte short", {.compression = 1, .sizeImage = 10}, 9, SIZE_MAX, false},
      {"no width: the reader refuses it", {.width = 0}, 0, SIZE_MAX, true},
      {"file header only: the reader judges", rows, 24, 17, true},
      {"announces more than any file holds", {.width = INT32_MAX, .height = INT32_MAX, .bpp = 32}, 24, SIZE_MAX,
       false},
      {"announces more, top-down", {.width = INT32_MAX, .height = INT32_MIN, .bpp = 32}, 24, SIZE_MAX, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(BitmapDataComplete(BmpFile(c.header, c.data, c.keep)), c.complete);
  }
  const std::string other = "not a bitmap, for the reader to refuse";
  // Bytes that do not start like a bitmap are left for the reader to refuse, so the check answers
  // true.
  EXPECT_TRUE(BitmapDataComplete({reinterpret_cast<const std::uint8_t*>(other.data()), other.size()}));
}

}  // namespace
