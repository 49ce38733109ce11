#include "untPicture.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <algorithm>
#include <array>
#include <stdexcept>
#include <vector>

#include "BitmapHeader.h"
#include "TextFile.h"
#include "Translation.h"
#include "WhitePaper.h"

namespace {

constexpr QRgb Black = 0xFF000000;
constexpr QRgb White = 0xFFFFFFFF;

// The picture's colours on white paper as 32-bit RGB, whatever its format.
QImage Rgb32(const QImage& Image) {
  const QImage paper = OnWhitePaper(Image);
  return paper.format() == QImage::Format_RGB32 ? paper : paper.convertToFormat(QImage::Format_RGB32);
}

// One bit per pixel, index 0 black and 1 white, from a decision per pixel.
QImage MonoFrom(int Width, int Height, const std::vector<uint8_t>& IsBlack) {
  QImage out(Width, Height, QImage::Format_Mono);
  out.setColorTable({Black, White});
  out.fill(1);
  for (int y = 0; y < Height; ++y) {
    uchar* line = out.scanLine(y);  // most significant bit first
    const uint8_t* row = IsBlack.data() + static_cast<size_t>(y) * static_cast<size_t>(Width);
    for (int x = 0; x < Width; ++x)
      if (row[x]) line[x >> 3] &= static_cast<uchar>(~(0x80 >> (x & 7)));
  }
  return out;
}

bool IsBlackColor(QRgb Color) { return (Color & 0xFFFFFF) == 0; }

}  // namespace

// Whether pixel (x, y) of a picture on white paper (no alpha) is a printed dot; fast paths
// for the formats the pages hold. Built once per picture: its colour table is read once,
// not for every row.
class TDotReader {
 public:
  explicit TDotReader(const QImage& Image) : FImage(Image) {
    const auto f = Image.format();
    FRgb = f == QImage::Format_RGB32;
    FMono = f == QImage::Format_Mono ? 1 : f == QImage::Format_MonoLSB ? 2 : 0;
    FIndexed = f == QImage::Format_Indexed8;
    if (FMono || FIndexed) {
      const auto table = Image.colorTable();
      for (QRgb c : table) FBlackIndex.push_back(IsBlackColor(c));
    }
    if (FMono && !FBlackIndex.empty()) {
      // Eight pixels of a one-bit row in one step: each source byte's line byte.
      FHasByteTable = true;
      for (int v = 0; v < 256; ++v) {
        uint8_t out = 0;
        for (int i = 0; i < 8; ++i)
          if (Black(static_cast<size_t>(FMono == 1 ? v >> (7 - i) & 1 : v >> i & 1))) out |= static_cast<uint8_t>(1 << i);
        FByteTable[static_cast<size_t>(v)] = out;
      }
    }
  }
  bool Dot(const uchar* Line, int x, int y) const {
    if (FRgb) return IsBlackColor(reinterpret_cast<const QRgb*>(Line)[x]);
    if (!FBlackIndex.empty()) {
      const auto i = FMono == 1   ? static_cast<size_t>(Line[x >> 3] >> (7 - (x & 7)) & 1)
                     : FMono == 2 ? static_cast<size_t>(Line[x >> 3] >> (x & 7) & 1)
                     : FIndexed   ? static_cast<size_t>(Line[x])
                                  : static_cast<size_t>(FImage.pixelIndex(x, y));
      return Black(i);
    }
    return IsBlackColor(FImage.pixel(x, y));
  }
  // The line byte of pixels 8k..8k+7 of a one-bit row, when the format has a table.
  bool HasByteTable() const { return FHasByteTable; }
  char LineByte(const uchar* Line, int k) const { return static_cast<char>(FByteTable[Line[k]]); }

 private:
  bool Black(size_t Index) const { return Index < FBlackIndex.size() && FBlackIndex[Index]; }

  const QImage& FImage;
  bool FRgb = false;
  int FMono = 0;  // 1: most significant bit first, 2: least
  bool FIndexed = false;
  std::vector<bool> FBlackIndex;
  bool FHasByteTable = false;
  std::array<uint8_t, 256> FByteTable{};
};

bool HasPicture(const QImage& Image) { return !Image.isNull() && Image.width() > 0 && Image.height() > 0; }

bool BitmapDataComplete(const QByteArray& File) {
  return BitmapDataComplete(
      std::span(reinterpret_cast<const uint8_t*>(File.constData()), static_cast<size_t>(File.size())));
}

namespace {
// A picture the reader refused, with the reason in our words (Qt's own are English).
std::runtime_error PictureRefused(const std::string& Reason, const std::string& Path) {
  return std::runtime_error(Translate("Не удалось прочитать изображение: ") + Reason + ": " + Path);
}

// Refuses a picture whose pixels would take more memory than the image reader allows,
// judged from its header alone: the reader itself refuses it only after the whole file has
// been read, and a page then calls it damaged.
void RefuseTooLarge(const TUserFile& File, const std::string& Path) {
  const qint64 limit = qint64(QImageReader::allocationLimit()) << 20;  // 0: no limit
  QFile device;
  if (limit <= 0 || !device.open(File.Handle(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) return;
  QImageReader header(&device);
  const QSize size = header.size();
  if (!size.isValid()) return;  // not told before reading: the reader judges it
  // As the reader counts it: rows of whole 32-bit words in the format it decodes into.
  const QImage::Format format = header.imageFormat();
  const qint64 bits = format == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(format).bitsPerPixel();
  if ((size.width() * bits + 31) / 32 * 4 * size.height() > limit)
    throw PictureRefused(Translate("изображение слишком велико: ") + std::to_string(size.width()) + " x " +
                             std::to_string(size.height()),
                         Path);
}
}  // namespace

QImage LoadPicture(const QString& FileName) {
  const std::string path = FileName.toStdString();
  const TUserFile file(path);
  RefuseTooLarge(file, path);
  QByteArray bytes = QByteArray::fromStdString(file.ReadAll());
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  const QByteArray format = reader.format();
  QImage image = reader.read();
  if (image.isNull())
    throw PictureRefused(reader.error() == QImageReader::UnsupportedFormatError
                             ? Translate("формат не поддерживается")
                             : Translate("данные изображения повреждены"),
                         path);
  // The reader takes a cut bitmap without a word, leaving the missing rows as it found the
  // memory: refused, so no garbage reaches the register.
  if (format == "bmp" && !BitmapDataComplete(bytes)) throw PictureRefused(Translate("файл неполный"), path);
  return image;
}

uint32_t GetPixelColor(QRgb Color) {
  const auto r = static_cast<uint32_t>(qRed(Color)), g = static_cast<uint32_t>(qGreen(Color)),
             b = static_cast<uint32_t>(qBlue(Color));
  return r * r + g * g + b * b;
}

int ColorToInt(QRgb Color) { return qRed(Color) + qGreen(Color) + qBlue(Color); }

namespace {
// The sum of all intensities, in 64 bits: a large picture overflows 32.
uint64_t IntensitySum(const QImage& Rgb) {
  uint64_t sum = 0;
  for (int y = 0; y < Rgb.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(Rgb.constScanLine(y));
    for (int x = 0; x < Rgb.width(); ++x) sum += GetPixelColor(line[x]);
  }
  return sum;
}
}  // namespace

double GetAvColor(const QImage& Image) {
  if (!HasPicture(Image)) return 0;
  const QImage rgb = Rgb32(Image);
  return static_cast<double>(IntensitySum(rgb)) / (static_cast<double>(rgb.width()) * rgb.height());
}

QImage MonochromeImage(const QImage& Image, const TProgress& Progress) {
  if (!HasPicture(Image)) return {};
  const QImage rgb = Rgb32(Image);
  const int w = rgb.width(), h = rgb.height();
  const uint64_t sum = IntensitySum(rgb);
  const auto count = static_cast<uint64_t>(w) * static_cast<uint64_t>(h);
  std::vector<uint8_t> black(count);
  // The mean is above a pixel's intensity exactly when the sum is above intensity * count:
  // no rounding of the mean.
  for (int x = 0; x < w; ++x) {
    for (int y = 0; y < h; ++y) {
      const QRgb c = reinterpret_cast<const QRgb*>(rgb.constScanLine(y))[x];
      black[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = sum > GetPixelColor(c) * count;
    }
    if (Progress) Progress(x + 1, w);
  }
  return MonoFrom(w, h, black);
}

QImage MonochromeImage2(const QImage& Image, const TProgress& Progress) {
  if (!HasPicture(Image)) return {};
  const QImage rgb = Rgb32(Image);
  const int w = rgb.width(), h = rgb.height();
  const auto at = [w](int x, int y) { return static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x); };
  std::vector<int> bright(static_cast<size_t>(w) * static_cast<size_t>(h));
  std::vector<uint8_t> black(bright.size());
  for (int y = 0; y < h; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      bright[at(x, y)] = ColorToInt(line[x]);
      // Row 0 and column 0 are never decided: only exact white stays white there.
      black[at(x, y)] = (line[x] & 0xFFFFFF) != 0xFFFFFF;
    }
  }
  // First pass: the decisions, into their own table, so each reads original neighbours.
  std::vector<uint8_t> decision(bright.size());
  for (int x = 1; x < w; ++x) {
    for (int y = 1; y < h; ++y) {
      if (x > w - 2 || y > h - 2) continue;  // last column and row: white
      int around = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if (dx != 0 || dy != 0) around += bright[at(x + dx, y + dy)];
      decision[at(x, y)] = 8 * bright[at(x, y)] < around;
    }
    if (Progress) Progress(x, 2 * w);
  }
  // Second pass: the decisions over the same ranges.
  for (int x = 1; x < w; ++x) {
    for (int y = 1; y < h; ++y) black[at(x, y)] = decision[at(x, y)];
    if (Progress) Progress(w + x, 2 * w);
  }
  if (Progress) Progress(2 * w, 2 * w);
  return MonoFrom(w, h, black);
}

namespace {
std::string PackLine(const QImage& Image, const TDotReader& Reader, int Row, int Size, bool LimitWidth) {
  const int w = HasPicture(Image) ? Image.width() : 0;
  const int bytes = LimitWidth ? std::min(Size, (w + 7) / 8) : Size;
  std::string out(static_cast<size_t>(std::max(0, bytes)), '\0');
  if (w == 0 || Row < 0 || Row >= Image.height()) return out;
  const uchar* line = Image.constScanLine(Row);
  const int dots = std::min(w, bytes * 8);
  int x = 0;
  if (Reader.HasByteTable())
    for (; x + 8 <= dots; x += 8) out[static_cast<size_t>(x / 8)] = Reader.LineByte(line, x / 8);
  for (; x < dots; ++x)
    if (Reader.Dot(line, x, Row)) out[static_cast<size_t>(x / 8)] |= static_cast<char>(1 << (x % 8));
  return out;
}
}  // namespace

TLinePacker::TLinePacker(const QImage& Image)
    : FImage(OnWhitePaper(Image)), FReader(std::make_unique<TDotReader>(FImage)) {}

TLinePacker::~TLinePacker() = default;

std::string TLinePacker::Line(int Row, int Size, bool LimitWidth) const {
  return PackLine(FImage, *FReader, Row, Size, LimitWidth);
}

std::string TLinePacker::Block(int First, int Count, int Size, bool LimitWidth) const {
  std::string out;
  const int last = std::min(First + Count, HasPicture(FImage) ? FImage.height() : 0);
  for (int row = std::max(First, 0); row < last; ++row) out += Line(row, Size, LimitWidth);
  return out;
}

std::string GetLineData(const QImage& Image, int Row, int Size, bool LimitWidth) {
  return TLinePacker(Image).Line(Row, Size, LimitWidth);
}

std::string GetBlockData(const QImage& Image, int First, int Count, int Size, bool LimitWidth) {
  return TLinePacker(Image).Block(First, Count, Size, LimitWidth);
}

int ExtendedBlockLines(int MaxCmdLength) { return std::max(0, (MaxCmdLength - 10) / LineSize40); }

int Graphics512BlockLines(int MaxCmdLength, int LineLength) {
  if (LineLength <= 0) return 0;
  return std::max(0, (MaxCmdLength - 12) / LineLength);
}
