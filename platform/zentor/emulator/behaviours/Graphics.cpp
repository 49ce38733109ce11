// Graphics memory, raster images and barcodes.
#include "Graphics.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

#include "../Behaviours.h"
#include "../Emulator.h"
#include "Files.h"
#include "ModelParams.h"
#include "Printing.h"

#ifdef QX_ZXING
#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/CharacterSet.h>
#include <ZXing/MultiFormatWriter.h>
#endif

namespace zentor {

namespace {

ImageReader& imageReader() {
  static ImageReader r;
  return r;
}
PngWriter& pngWriter() {
  static PngWriter w;
  return w;
}

// MaxCmdLength of the model: the longest command the register takes.
int maxCommandLength(Device& d) {
  const auto& params = readModelParams(d).params;
  const auto it = params.find(53);
  if (it == params.end()) return 256;
  if (const auto* v = std::get_if<int64_t>(&it->second.value)) return static_cast<int>(*v);
  return 256;
}

bool validLine(int n) { return n >= 1 && n <= kGraphicsLines; }

// Next free "<stem>-NNNN.png" beside the paper file.
std::string nextPngName(const std::string& paperFile) {
  namespace fs = std::filesystem;
  static int counter = 0;
  const fs::path paper(paperFile);
  std::error_code ec;
  for (;;) {
    char number[24];
    std::snprintf(number, sizeof number, "-%04d.png", ++counter);
    const fs::path p = paper.parent_path() / (paper.stem().string() + number);
    if (!fs::exists(p, ec)) return p.string();
  }
}

// Dots of a line's bytes into row y of a picture, bit i of byte k the dot 8k+i, each
// dot hscale wide; what falls beyond the picture is cut.
void drawLine(Picture& p, int y, const std::string& bytes, int hscale) {
  for (size_t k = 0; k < bytes.size(); ++k) {
    const auto b = static_cast<unsigned char>(bytes[k]);
    if (b == 0) continue;
    for (int i = 0; i < 8; ++i) {
      if (!(b >> i & 1)) continue;
      const int x0 = (static_cast<int>(k) * 8 + i) * hscale;
      for (int s = 0; s < hscale && x0 + s < p.width; ++s) p.set(x0 + s, y);
    }
  }
}

// Prints lines first..last of a memory, each line vscale times, each dot hscale wide.
int printLines(CallContext& c, const std::map<int, std::string>& memory, int vscale, int hscale) {
  const int first = c.getInt("FirstLineNumber");
  const int last = c.getInt("LastLineNumber");
  if (!validLine(first) || !validLine(last) || first > last) return kBadParam;
  if (vscale < 1 || vscale > 255 || hscale < 1 || hscale > 255) return kBadParam;
  Picture p(kPaperDots, (last - first + 1) * vscale);
  for (int n = first; n <= last; ++n) {
    const auto it = memory.find(n);
    if (it == memory.end()) continue;
    for (int r = 0; r < vscale; ++r) drawLine(p, (n - first) * vscale + r, it->second, hscale);
  }
  printPicture(c.world, *c.device(), std::move(p));
  return kOk;
}

// Stores data as lines of lineLength bytes from line first on.
int storeLines(std::map<int, std::string>& memory, int first, const std::string& data, size_t lineLength) {
  if (data.empty() || lineLength == 0 || data.size() % lineLength != 0) return kBadParam;
  const int count = static_cast<int>(data.size() / lineLength);
  if (!validLine(first) || first + count - 1 > kGraphicsLines) return kBadParam;
  for (int i = 0; i < count; ++i)
    memory[first + i] = data.substr(static_cast<size_t>(i) * lineLength, lineLength);
  return kOk;
}

// ---- barcodes ----

// A barcode's modules: one row for a linear code.
struct Modules {
  Picture picture;
  bool linear = true;
};

#ifdef QX_ZXING
std::optional<Modules> encode(ZXing::BarcodeFormat format, const std::string& data, int ecc) {
  using ZXing::BarcodeFormat;
  try {
    ZXing::MultiFormatWriter writer(format);
    writer.setMargin(0);
    const bool matrix = format == BarcodeFormat::QRCode || format == BarcodeFormat::PDF417 ||
                        format == BarcodeFormat::Aztec || format == BarcodeFormat::DataMatrix;
    // Matrix codes carry bytes: each byte one character of Latin-1, so they decode back to
    // the same bytes; linear codes take their (ASCII) text.
    ZXing::BitMatrix m;
    if (matrix) {
      std::wstring wide;
      for (unsigned char ch : data) wide += static_cast<wchar_t>(ch);
      if (format != BarcodeFormat::DataMatrix) writer.setEncoding(ZXing::CharacterSet::ISO8859_1);
      if (ecc >= 0 && ecc <= 8 && format != BarcodeFormat::DataMatrix) writer.setEccLevel(ecc);
      m = writer.encode(wide, 0, 0);
    } else {
      m = writer.encode(data, 0, 1);
    }
    Modules out;
    out.linear = !matrix;
    const int rows = matrix ? m.height() : 1;
    out.picture = Picture(m.width(), rows);
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < m.width(); ++x)
        if (m.get(x, y)) out.picture.set(x, y);
    return out;
  } catch (const std::exception&) {
    return std::nullopt;  // data the symbology cannot carry
  }
}
#endif

// Symbologies the emulator knows by name, for the writer or a note on paper.
enum class Symbology { None, Code128, Code39, Code93, Itf, UpcA, UpcE, Ean13, Ean8, Codabar, Pdf417, QRCode, Aztec,
                       DataMatrix };

std::optional<Modules> encode(Symbology s, const std::string& data, int ecc) {
#ifdef QX_ZXING
  using ZXing::BarcodeFormat;
  static const std::map<Symbology, BarcodeFormat> formats = {
      {Symbology::Code128, BarcodeFormat::Code128}, {Symbology::Code39, BarcodeFormat::Code39},
      {Symbology::Code93, BarcodeFormat::Code93},   {Symbology::Itf, BarcodeFormat::ITF},
      {Symbology::UpcA, BarcodeFormat::UPCA},       {Symbology::UpcE, BarcodeFormat::UPCE},
      {Symbology::Ean13, BarcodeFormat::EAN13},     {Symbology::Ean8, BarcodeFormat::EAN8},
      {Symbology::Codabar, BarcodeFormat::Codabar}, {Symbology::Pdf417, BarcodeFormat::PDF417},
      {Symbology::QRCode, BarcodeFormat::QRCode},   {Symbology::Aztec, BarcodeFormat::Aztec},
      {Symbology::DataMatrix, BarcodeFormat::DataMatrix}};
  const auto it = formats.find(s);
  if (it == formats.end() || data.empty()) return std::nullopt;
  return encode(it->second, data, ecc);
#else
  (void)s, (void)data, (void)ecc;
  return std::nullopt;
#endif
}

bool writerAvailable() {
#ifdef QX_ZXING
  return true;
#else
  return false;
#endif
}

// The modules scaled (module dots across, moduleHeight dots per matrix row, or height
// dots for a linear code) and placed on the paper: 0 centre, 1 left, 2 right. A module
// too wide for the paper shrinks until the code fits, and a matrix code's rows shrink in
// the same ratio, so its modules keep their shape (square ones stay square); nullopt when
// even one dot is too wide.
std::optional<Picture> layOut(const Modules& m, int module, int moduleHeight, int height, int alignment) {
  const int w = m.picture.width;
  if (w <= 0 || w > kPaperDots) return std::nullopt;
  const int asked = std::max(1, module);
  module = std::clamp(module, 1, kPaperDots / w);
  const int rowHeight = std::max(1, module < asked ? moduleHeight * module / asked : moduleHeight);
  const int h = m.linear ? std::max(1, height) : m.picture.height * rowHeight;
  const int codeWidth = w * module;
  const int left = alignment == 1 ? 0 : alignment == 2 ? kPaperDots - codeWidth : (kPaperDots - codeWidth) / 2;
  Picture p(kPaperDots, h);
  for (int y = 0; y < h; ++y) {
    const int my = m.linear ? 0 : y / rowHeight;
    for (int x = 0; x < codeWidth; ++x)
      if (m.picture.dot(x / module, my)) p.set(left + x, y);
  }
  return p;
}

bool allDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

// GTIN check digit of the digits before it.
char gtinCheckDigit(std::string_view digits) {
  int sum = 0;
  for (size_t i = 0; i < digits.size(); ++i) {
    const int d = digits[digits.size() - 1 - i] - '0';
    sum += i % 2 == 0 ? d * 3 : d;
  }
  return static_cast<char>('0' + (10 - sum % 10) % 10);
}

// What the driver draws itself (PrintBarcodeGraph, PrintBarcodeLine): the type index of
// the bench's list, the symbology, the data the symbology takes from BarCode, and whether
// it prints as graphics and/or as lines.
struct DriverBarcode {
  Symbology symbology;
  bool graphics;
  bool lines;
};

std::optional<DriverBarcode> driverBarcode(int type) {
  switch (type) {
    case 0: case 1: case 2: return DriverBarcode{Symbology::Code128, false, true};
    case 3: return DriverBarcode{Symbology::QRCode, true, false};
    case 4: return DriverBarcode{Symbology::Code128, true, true};
    case 5: return DriverBarcode{Symbology::Code39, true, true};
    case 6: return DriverBarcode{Symbology::Code93, true, true};
    case 7: return DriverBarcode{Symbology::Itf, true, true};
    case 8: return DriverBarcode{Symbology::UpcA, true, true};
    case 9: return DriverBarcode{Symbology::UpcE, true, true};
    case 10: return DriverBarcode{Symbology::Pdf417, true, false};
    case 11: return DriverBarcode{Symbology::Aztec, true, false};
    case 12: return DriverBarcode{Symbology::Itf, true, true};
    default: return std::nullopt;
  }
}

// The data as the type takes it; nullopt when it cannot. Code 128 A, B and C keep to their
// code sets; ITF-14 takes 13 digits (its check digit added) or 14.
std::optional<std::string> driverBarcodeData(int type, const std::string& data) {
  const auto inRange = [&](unsigned char lo, unsigned char hi) {
    return std::all_of(data.begin(), data.end(), [&](char ch) {
      const auto u = static_cast<unsigned char>(ch);
      return u >= lo && u <= hi;
    });
  };
  switch (type) {
    case 0: if (!inRange(0x00, 0x5F)) return std::nullopt; break;
    case 1: if (!inRange(0x20, 0x7F)) return std::nullopt; break;
    case 2: if (!allDigits(data) || data.size() % 2 != 0) return std::nullopt; break;
    case 7:
      if (!allDigits(data) || (data.size() != 13 && data.size() != 14)) return std::nullopt;
      return data.size() == 13 ? data + gtinCheckDigit(data) : data;
    default: break;
  }
  return data;
}

// The text line printed with a code: where 0 none, 1 below, 2 above, 3 both.
void printCode(CallContext& c, Picture p, const std::string& text, int where) {
  Device& d = *c.device();
  if (where == 2 || where == 3) printText(d, text);
  printPicture(c.world, d, std::move(p));
  if (where == 1 || where == 3) printText(d, text);
}

// A code the emulator cannot draw goes on paper as a note, so the paper still shows it.
void printNote(Device& d, std::string_view kind, const std::string& data) {
  printText(d, "<" + std::string(kind) + ": " + data + ">");
}

int driverDrawnBarcode(CallContext& c, bool asLines) {
  const int type = c.getInt("BarcodeType");
  const auto kind = driverBarcode(type);
  if (!kind) return kBadParam;
  if (asLines ? !kind->lines : !kind->graphics) return kNotSupported;
  const int height = c.getInt("LineNumber");
  const int module = c.getInt("BarWidth");
  const int alignment = c.getInt("BarcodeAlignment");
  const int text = c.getInt("PrintBarcodeText");
  if (height < 1 || height >= kGraphicsLines || module < 1 || module > 10 || alignment < 0 || alignment > 2 ||
      text < 0 || text > 3)
    return kBadParam;
  if (!asLines) {
    const int first = c.getInt("FirstLineNumber");
    if (first < 0 || first + height > kGraphicsLines) return kBadParam;
  }
  const std::string barcode = c.getStr("BarCode");
  const auto data = driverBarcodeData(type, barcode);
  if (!data) return kBadParam;
  if (!writerAvailable()) {
    printNote(*c.device(), "Штрихкод", *data);
    return kOk;
  }
  const auto modules = encode(kind->symbology, *data, -1);
  if (!modules) return kBadParam;
  const auto picture = layOut(*modules, module, module, height, alignment);
  if (!picture) return kBadParam;
  printCode(c, *picture, barcode, text);
  return kOk;
}

struct PrinterKind {
  Symbology symbology;  // None: the writer has no such symbology
  const char* name;
};

std::optional<PrinterKind> printerBarcode(int code) {
  switch (code) {
    case pbUpcA: return PrinterKind{Symbology::UpcA, "UPC-A"};
    case pbUpcE: return PrinterKind{Symbology::UpcE, "UPC-E"};
    case pbEan13: return PrinterKind{Symbology::Ean13, "EAN13"};
    case pbEan8: return PrinterKind{Symbology::Ean8, "EAN8"};
    case pbCode39: return PrinterKind{Symbology::Code39, "CODE39"};
    case pbItf: return PrinterKind{Symbology::Itf, "ITF"};
    case pbCodabar: return PrinterKind{Symbology::Codabar, "CODABAR"};
    case pbCode93: return PrinterKind{Symbology::Code93, "CODE93"};
    case pbCode128: return PrinterKind{Symbology::Code128, "CODE128"};
    case pbPdf417: return PrinterKind{Symbology::Pdf417, "PDF417"};
    case pbGs1Omni: return PrinterKind{Symbology::None, "GS1 DataBar Omnidirectional"};
    case pbGs1Truncated: return PrinterKind{Symbology::None, "GS1 DataBar Truncated"};
    case pbGs1Limited: return PrinterKind{Symbology::None, "GS1 DataBar Limited"};
    case pbGs1Expanded: return PrinterKind{Symbology::None, "GS1 DataBar Expanded"};
    case pbGs1Stacked: return PrinterKind{Symbology::None, "GS1 DataBar Stacked"};
    case pbGs1StackedOmni: return PrinterKind{Symbology::None, "GS1 DataBar Stacked Omnidirectional"};
    case pbGs1ExpandedStacked: return PrinterKind{Symbology::None, "GS1 DataBar Expanded Stacked"};
    case pbCode32: return PrinterKind{Symbology::None, "CODE32"};
    default: return std::nullopt;
  }
}

// Matrix codes' symbology; nullopt for an unknown type.
std::optional<Symbology> symbology2D(int type) {
  switch (type) {
    case b2Pdf417: return Symbology::Pdf417;
    case b2DataMatrix: return Symbology::DataMatrix;
    case b2Aztec: return Symbology::Aztec;
    case b2QRCode: case b2Egais: return Symbology::QRCode;
    default: return std::nullopt;
  }
}

// A 2-D code of data with the common parameters: parameter 3 is the dot size; for PDF417
// parameter 4 the row height (0: the dot size) and parameter 5 the error correction level,
// for Aztec, QR and ЕГАИС parameter 5 too. Columns, rows, versions and masks are the
// writer's own choice.
int print2D(CallContext& c, const std::string& data) {
  const auto s = symbology2D(c.getInt("BarcodeType"));
  if (!s) return kBadParam;
  const int alignment = c.getInt("BarcodeAlignment");
  if (data.empty() || alignment < 0 || alignment > 2) return kBadParam;
  if (!writerAvailable()) {
    printNote(*c.device(), "2D", data);
    return kOk;
  }
  const int dot = std::max(1, c.getInt("BarcodeParameter3"));
  const int p4 = c.getInt("BarcodeParameter4");
  const int ecc = *s == Symbology::DataMatrix ? -1 : c.getInt("BarcodeParameter5");
  const auto modules = encode(*s, data, ecc);
  if (!modules) return kBadParam;
  const int rowHeight = *s == Symbology::Pdf417 && p4 > 0 ? p4 : dot;
  const auto picture = layOut(*modules, dot, rowHeight, 0, alignment);
  if (!picture) return kBadParam;
  printPicture(c.world, *c.device(), *picture);
  return kOk;
}

// The bytes of a data property or its hex twin, whichever the client wrote last.
bool bytesOf(CallContext& c, std::string_view bytesName, std::string_view hexName, std::string& out) {
  if (c.writtenAfter(hexName, bytesName)) return parseHexText(c.getStr(hexName), out);
  out = c.get<PropType::Bytes>(bytesName);
  return true;
}

}  // namespace

std::vector<PaperPicture>& paperPictures(Device& d) { return d.state<PaperPictures>().items; }

void setImageCodec(ImageReader reader, PngWriter writer) {
  imageReader() = std::move(reader);
  pngWriter() = std::move(writer);
}

void printPicture(World& w, Device& d, Picture picture) {
  PaperPicture item;
  item.line = d.paperLines();
  std::string line = "[Графика " + std::to_string(picture.width) + "x" + std::to_string(picture.height);
  if (!w.paperFile.empty() && pngWriter()) {
    const std::string name = nextPngName(w.paperFile);
    if (pngWriter()(name, picture)) {
      item.file = name;
      line += ": " + std::filesystem::path(name).filename().string();
    }
  }
  // The PNG's name as it stands, in the code page every printed line is in.
  printText(d, literalText(line + "]"));
  item.picture = std::move(picture);
  auto& items = paperPictures(d);
  items.push_back(std::move(item));
  // A running program keeps the latest pictures only (the PNG files keep them all).
  if (!w.wholePaper() && items.size() > World::kPictureTail)
    items.erase(items.begin(), items.end() - static_cast<std::ptrdiff_t>(World::kPictureTail));
}

void registerGraphicsBehaviours(World& w) {
  // ---- graphics memory ----
  w.addBehaviour("LoadLineData", [](CallContext& c) {
    const std::string data = c.get<PropType::Bytes>("LineData");
    const int n = c.getInt("LineNumber");
    if (!validLine(n) || data.empty() || data.size() > 255) return static_cast<int>(kBadParam);
    c.device()->state<GraphicsMemory>().lines[n] = data;
    return static_cast<int>(kOk);
  });
  // One command: 40-byte lines from LineNumber on, as many as a command may carry; a
  // single line always goes.
  w.addBehaviour("LoadLineDataEx", [](CallContext& c) {
    Device& d = *c.device();
    const std::string data = c.get<PropType::Bytes>("LineData");
    if (data.size() > 40 && static_cast<int>(data.size()) + 10 > maxCommandLength(d)) return static_cast<int>(kBadParam);
    return storeLines(d.state<GraphicsMemory>().lines, c.getInt("LineNumber"), data, 40);
  });
  // The driver splits the lines into commands itself.
  w.addBehaviour("WideLoadLineData", [](CallContext& c) {
    return storeLines(c.device()->state<GraphicsMemory>().lines, c.getInt("LineNumber"), c.get<PropType::Bytes>("LineData"),
                      40);
  });
  // Buffer 0 is the extended graphics buffer (lines up to 40 bytes), 1 the 512-dot one (64).
  w.addBehaviour("LoadGraphics512", [](CallContext& c) {
    Device& d = *c.device();
    const int type = c.getInt("GraphBufferType");
    const int length = c.getInt("LineLength");
    const int count = c.getInt("LineNumber");
    const std::string data = c.get<PropType::Bytes>("LineData");
    if ((type != 0 && type != 1) || length < 1 || length > (type == 0 ? 40 : 64) || count < 1 ||
        data.size() != static_cast<size_t>(length) * static_cast<size_t>(count) ||
        static_cast<int>(data.size()) + 12 > maxCommandLength(d))
      return static_cast<int>(kBadParam);
    GraphicsMemory& g = d.state<GraphicsMemory>();
    return storeLines(type == 0 ? g.lines : g.lines512, c.getInt("FirstLineNumber"), data, static_cast<size_t>(length));
  });
  w.addBehaviour("Draw", [](CallContext& c) {
    return printLines(c, c.device()->state<GraphicsMemory>().lines, 1, 1);
  });
  w.addBehaviour("DrawEx", [](CallContext& c) {
    return printLines(c, c.device()->state<GraphicsMemory>().lines, 1, 1);
  });
  w.addBehaviour("DrawScale", [](CallContext& c) {
    return printLines(c, c.device()->state<GraphicsMemory>().lines, c.getInt("VertScale"), c.getInt("HorizScale"));
  });
  // Prints from the buffer GraphBufferType names, as LoadGraphics512 filled it.
  w.addBehaviour("PrintGraphics512", [](CallContext& c) {
    GraphicsMemory& g = c.device()->state<GraphicsMemory>();
    const int type = c.getInt("GraphBufferType");
    if (type != 0 && type != 1) return static_cast<int>(kBadParam);
    return printLines(c, type == 0 ? g.lines : g.lines512, c.getInt("VertScale"), c.getInt("HorizScale"));
  });

  // The driver's own picture load: a dot where a pixel is darker than half (by its
  // luminance), centred on the paper when CenterImage is set, lines from LineNumber on;
  // what is wider than the paper or below the last line is cut. The loaded range is
  // answered in FirstLineNumber and LastLineNumber.
  w.addBehaviour("LoadImage", [](CallContext& c) {
    const int first = c.getInt("LineNumber");
    if (!validLine(first)) return static_cast<int>(kBadParam);
    RgbImage image;
    std::string error;
    if (!imageReader() || !imageReader()(c.getStr("FileName"), image, error) || image.width <= 0 || image.height <= 0)
      return static_cast<int>(kFileError);
    const int width = std::min(image.width, kPaperDots);
    const int skip = c.getBool("CenterImage") ? (image.width - width) / 2 : 0;
    const int offset = c.getBool("CenterImage") ? (kPaperDots - width) / 2 : 0;
    const int rows = std::min(image.height, kGraphicsLines - first + 1);
    GraphicsMemory& g = c.device()->state<GraphicsMemory>();
    for (int y = 0; y < rows; ++y) {
      std::string line(kPaperDots / 8, '\0');
      for (int x = 0; x < width; ++x) {
        const uint32_t rgb = image.pixels[static_cast<size_t>(y) * static_cast<size_t>(image.width) +
                                          static_cast<size_t>(x + skip)];
        const uint32_t luminance = (299 * (rgb >> 16 & 0xFF) + 587 * (rgb >> 8 & 0xFF) + 114 * (rgb & 0xFF)) / 1000;
        if (luminance < 128) line[static_cast<size_t>((x + offset) / 8)] |= static_cast<char>(1 << ((x + offset) % 8));
      }
      g.lines[first + y] = line;
    }
    c.setInt("FirstLineNumber", first);
    c.setInt("LastLineNumber", first + rows - 1);
    return static_cast<int>(kOk);
  });

  // ---- barcodes ----
  w.addBehaviour("PrintBarcodeGraph", [](CallContext& c) { return driverDrawnBarcode(c, false); });
  w.addBehaviour("PrintBarcodeLine", [](CallContext& c) { return driverDrawnBarcode(c, true); });
  // EAN-13 of 12 digits (the check digit added) or 13 (the check digit must hold).
  w.addBehaviour("PrintBarCode", [](CallContext& c) {
    const std::string data = c.getStr("BarCode");
    if (!allDigits(data) || (data.size() != 12 && data.size() != 13)) return static_cast<int>(kBadParam);
    if (data.size() == 13 && data.back() != gtinCheckDigit(std::string_view(data).substr(0, 12)))
      return static_cast<int>(kBadParam);
    if (!writerAvailable()) {
      printNote(*c.device(), "EAN13", data);
      return static_cast<int>(kOk);
    }
    const auto modules = encode(Symbology::Ean13, data, -1);
    if (!modules) return static_cast<int>(kBadParam);
    printCode(c, *layOut(*modules, 2, 2, 60, 0), data, 1);
    return static_cast<int>(kOk);
  });
  // The printer's engine reports nothing about the data: what it cannot print comes out
  // as a note on paper, as do the kinds the writer does not draw.
  w.addBehaviour("PrintBarcodeUsingPrinter", [](CallContext& c) {
    const auto kind = printerBarcode(c.getInt("BarcodeType"));
    const int height = c.getInt("LineNumber");
    const int module = c.getInt("BarWidth");
    const int hri = c.getInt("HRIPosition");
    if (!kind || height < 1 || height >= kGraphicsLines || module < 1 || module > 10 || hri < 0 || hri > 3)
      return static_cast<int>(kBadParam);
    const std::string data = c.getStr("BarCode");
    const auto modules = kind->symbology == Symbology::None ? std::nullopt : encode(kind->symbology, data, -1);
    const auto picture = modules ? layOut(*modules, module, module, height, 0) : std::nullopt;
    if (!picture) {
      printNote(*c.device(), kind->name, data);
      return static_cast<int>(kOk);
    }
    // HRI: 0 none, 1 above, 2 below, 3 both.
    printCode(c, *picture, data, hri == 1 ? 2 : hri == 2 ? 1 : hri);
    return static_cast<int>(kOk);
  });

  // ---- 2-D codes ----
  // Blocks of type 0, numbered 0..255, of up to 64 bytes each.
  w.addBehaviour("LoadBlockData", [](CallContext& c) {
    std::string block;
    if (!bytesOf(c, "BlockData", "BlockDataHex", block)) return static_cast<int>(kInvalidValue);
    const int number = c.getInt("BlockNumber");
    if (c.getInt("BlockType") != 0 || number < 0 || number > 255 || block.empty() || block.size() > 64)
      return static_cast<int>(kBadParam);
    c.device()->state<BarcodeBlocks>().blocks[number] = block;
    return static_cast<int>(kOk);
  });
  // From BarCode or BlockDataHex, whichever was written last.
  w.addBehaviour("LoadAndPrint2DBarcode", [](CallContext& c) {
    std::string data;
    if (c.writtenAfter("BlockDataHex", "BarCode")) {
      if (!parseHexText(c.getStr("BlockDataHex"), data)) return static_cast<int>(kInvalidValue);
    } else {
      data = c.getStr("BarCode");
    }
    return print2D(c, data);
  });
  // BarcodeDataLength bytes of the blocks loaded from BarcodeStartBlockNumber on.
  w.addBehaviour("Print2DBarcode", [](CallContext& c) {
    const auto& blocks = c.device()->state<BarcodeBlocks>().blocks;
    const int length = c.getInt("BarcodeDataLength");
    if (length < 1) return static_cast<int>(kBadParam);
    std::string data;
    for (int n = c.getInt("BarcodeStartBlockNumber"); static_cast<int>(data.size()) < length; ++n) {
      const auto it = blocks.find(n);
      if (it == blocks.end()) return static_cast<int>(kBadParam);
      data += it->second;
    }
    data.resize(static_cast<size_t>(length));
    return print2D(c, data);
  });
}

}  // namespace zentor
