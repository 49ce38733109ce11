#pragma once
// Reads back a barcode the emulated register printed: the paper picture, with a white
// margin around it, through zxing-cpp's reader.

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <string>
#include <vector>

#include "behaviours/Graphics.h"

struct TDecoded {
  bool valid = false;
  std::string format;
  std::string bytes;  // the content as the symbol carries it
};

// The symbol is cut out of the paper width first: the Aztec reader looks for it near the
// middle of the image.
inline TDecoded DecodePicture(const zentor::Picture& p, ZXing::BarcodeFormats formats = ZXing::BarcodeFormat::Any) {
  int left = p.width, right = -1;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (p.dot(x, y)) left = std::min(left, x), right = std::max(right, x);
  TDecoded out;
  if (right < 0) return out;
  constexpr int margin = 40;
  const int w = right - left + 1 + 2 * margin, h = p.height + 2 * margin;
  std::vector<uint8_t> lum(static_cast<size_t>(w) * static_cast<size_t>(h), 255);
  for (int y = 0; y < p.height; ++y)
    for (int x = left; x <= right; ++x)
      if (p.dot(x, y))
        lum[static_cast<size_t>(y + margin) * static_cast<size_t>(w) + static_cast<size_t>(x - left + margin)] = 0;
  const auto r = ZXing::ReadBarcode({lum.data(), w, h, ZXing::ImageFormat::Lum},
                                    ZXing::DecodeHints().setFormats(formats).setTryHarder(true));
  out.valid = r.isValid();
  out.format = ZXing::ToString(r.format());
  out.bytes.assign(r.bytes().begin(), r.bytes().end());
  return out;
}
