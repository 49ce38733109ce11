#pragma once
// The printer's fonts as GetFontMetrics reports them. Tests change a font through
// device.state<PrinterFonts>().fonts[n - 1] (a CharWidth of 0, say).

#include <vector>

namespace zentor {

struct FontMetrics {
  int printWidth;  // dots
  int charWidth;   // dots
  int charHeight;  // dots
};

struct PrinterFonts {
  // Font n is fonts[n - 1]; a 72 mm head of 576 dots.
  std::vector<FontMetrics> fonts = {
      {576, 12, 24}, {576, 9, 17}, {576, 24, 48}, {576, 8, 16}, {576, 16, 26}, {576, 6, 12}, {576, 18, 36}};

  // Font n, or null.
  const FontMetrics* font(int n) const {
    return n >= 1 && n <= static_cast<int>(fonts.size()) ? &fonts[n - 1] : nullptr;
  }
};

// Characters per line of a font; 0 when the font has no character width.
inline int fontLineWidth(const FontMetrics& f) { return f.charWidth > 0 ? f.printWidth / f.charWidth : 0; }

}  // namespace zentor
