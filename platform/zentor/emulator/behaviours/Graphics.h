#pragma once
// The register's graphics: its graphics memory (the extended buffer of lines 1..1200 that
// LoadLineData, LoadLineDataEx, WideLoadLineData and LoadImage fill and Draw, DrawEx and
// DrawScale print, and the 512-dot buffer of LoadGraphics512), barcodes the driver draws
// or the printer's own engine prints, and 2-D codes from a string or loaded blocks.
//
// What is printed as graphics stays on the paper record as pixels: one paper line names
// the picture, its dots are kept beside (paperPictures). Barcodes are drawn with
// zxing-cpp's writer where the build has it and it knows the symbology.
//
// The core stays free of image libraries: reading a picture file (LoadImage) and writing
// PNG files of printed pictures go through a codec the Qt programs install
// (setImageCodec). Without one, LoadImage answers kFileError and no PNG is written.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace zentor {

class World;
struct Device;

// Dots across the paper: a 72 mm head.
inline constexpr int kPaperDots = 576;
// Lines of the graphics memory, numbered from 1.
inline constexpr int kGraphicsLines = 1200;

// Dots, row by row; 1 is a printed dot.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> dots;

  Picture() = default;
  Picture(int w, int h) : width(w), height(h), dots(static_cast<size_t>(w) * static_cast<size_t>(h)) {}
  bool dot(int x, int y) const { return dots[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] != 0; }
  void set(int x, int y, bool on = true) {
    dots[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = on ? 1 : 0;
  }
};

// A picture on the paper record: the number of its line (Device::paperLine), the PNG
// written beside the paper file (empty when none).
struct PaperPicture {
  size_t line = 0;
  Picture picture;
  std::string file;
};

struct PaperPictures {
  // Loaded piece by piece by methods that change nothing the store keeps: never copied to
  // undo a method (Device::undoMethod).
  static constexpr bool kUndoneByCopy = false;
  std::vector<PaperPicture> items;
};

// The pictures printed on a device's paper, in order.
std::vector<PaperPicture>& paperPictures(Device& d);

// Prints a picture: a paper line "[Графика WxH]" (with the PNG's name when one was
// written beside the world's paper file) and the dots beside it.
void printPicture(World& w, Device& d, Picture picture);

// A picture file's pixels as 0xRRGGBB, row by row.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};
// Reads a picture file; false with the reader's message when it cannot.
using ImageReader = std::function<bool(const std::string& path, RgbImage& out, std::string& error)>;
// Writes a picture as a black-on-white PNG; false when it cannot.
using PngWriter = std::function<bool(const std::string& path, const Picture& picture)>;
// Installs the codec for the process (not undone by World::reset); empty functions remove it.
void setImageCodec(ImageReader reader, PngWriter writer);

// The graphics memory: line number -> the line's bytes, bit i of byte k the dot 8k+i.
struct GraphicsMemory {
  // Loaded piece by piece by methods that change nothing the store keeps: never copied to
  // undo a method (Device::undoMethod).
  static constexpr bool kUndoneByCopy = false;
  std::map<int, std::string> lines;     // extended graphics buffer
  std::map<int, std::string> lines512;  // 512-dot buffer
};

// Blocks of data for 2-D codes (LoadBlockData), block number -> bytes.
struct BarcodeBlocks {
  // Loaded piece by piece by methods that change nothing the store keeps: never copied to
  // undo a method (Device::undoMethod).
  static constexpr bool kUndoneByCopy = false;
  std::map<int, std::string> blocks;
};

// The kinds the printer's own barcode engine prints (PrintBarcodeUsingPrinter).
enum PrinterBarcode : int {
  pbUpcA = 0, pbUpcE = 1, pbEan13 = 2, pbEan8 = 3, pbCode39 = 4, pbItf = 5, pbCodabar = 6, pbCode93 = 7,
  pbCode128 = 8, pbPdf417 = 10, pbGs1Omni = 11, pbGs1Truncated = 12, pbGs1Limited = 13, pbGs1Expanded = 14,
  pbGs1Stacked = 15, pbGs1StackedOmni = 16, pbGs1ExpandedStacked = 17, pbCode32 = 20,
};

// 2-D code kinds (LoadAndPrint2DBarcode, Print2DBarcode).
enum Barcode2D : int { b2Pdf417 = 0, b2DataMatrix = 1, b2Aztec = 2, b2QRCode = 3, b2Egais = 131 };

}  // namespace zentor
