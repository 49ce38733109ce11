#include "untPicture.h"

#include <QImageReader>
#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

constexpr QRgb Black = 0xFF000000;
constexpr QRgb White = 0xFFFFFFFF;

// The picture's colours as 32-bit RGB, whatever its format.
QImage Rgb32(const QImage& Image) {
  return Image.format() == QImage::Format_RGB32 || Image.format() == QImage::Format_ARGB32
             ? Image
             : Image.convertToFormat(QImage::Format_RGB32);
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

// Whether pixel (x, y) is a printed dot; fast paths for the formats the pages hold.
class TDotReader {
 public:
  explicit TDotReader(const QImage& Image) : FImage(Image) {
    const auto f = Image.format();
    FRgb = f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 || f == QImage::Format_ARGB32_Premultiplied;
    FMono = f == QImage::Format_Mono ? 1 : f == QImage::Format_MonoLSB ? 2 : 0;
    if (f == QImage::Format_Mono || f == QImage::Format_MonoLSB || f == QImage::Format_Indexed8) {
      const auto table = Image.colorTable();
      for (QRgb c : table) FBlackIndex.push_back(IsBlackColor(c));
    }
  }
  bool Dot(const uchar* Line, int x, int y) const {
    if (FRgb) return IsBlackColor(reinterpret_cast<const QRgb*>(Line)[x]);
    if (!FBlackIndex.empty()) {
      const auto i = FMono == 1   ? static_cast<size_t>(Line[x >> 3] >> (7 - (x & 7)) & 1)
                     : FMono == 2 ? static_cast<size_t>(Line[x >> 3] >> (x & 7) & 1)
                                  : static_cast<size_t>(FImage.pixelIndex(x, y));
      return i < FBlackIndex.size() && FBlackIndex[i];
    }
    return IsBlackColor(FImage.pixel(x, y));
  }

 private:
  const QImage& FImage;
  bool FRgb = false;
  int FMono = 0;  // 1: most significant bit first, 2: least
  std::vector<bool> FBlackIndex;
};

}  // namespace

bool HasPicture(const QImage& Image) { return !Image.isNull() && Image.width() > 0 && Image.height() > 0; }

QImage LoadPicture(const QString& FileName) {
  QImageReader reader(FileName);
  QImage image = reader.read();
  if (image.isNull()) throw std::runtime_error((reader.errorString() + ": " + FileName).toStdString());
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

std::string GetLineData(const QImage& Image, int Row, int Size, bool LimitWidth) {
  const int w = HasPicture(Image) ? Image.width() : 0;
  const int bytes = LimitWidth ? std::min(Size, (w + 7) / 8) : Size;
  std::string out(static_cast<size_t>(std::max(0, bytes)), '\0');
  if (w == 0 || Row < 0 || Row >= Image.height()) return out;
  const TDotReader reader(Image);
  const uchar* line = Image.constScanLine(Row);
  const int dots = std::min(w, bytes * 8);
  for (int x = 0; x < dots; ++x)
    if (reader.Dot(line, x, Row)) out[static_cast<size_t>(x / 8)] |= static_cast<char>(1 << (x % 8));
  return out;
}

std::string GetBlockData(const QImage& Image, int First, int Count, int Size, bool LimitWidth) {
  std::string out;
  const int last = std::min(First + Count, HasPicture(Image) ? Image.height() : 0);
  for (int row = std::max(First, 0); row < last; ++row) out += GetLineData(Image, row, Size, LimitWidth);
  return out;
}

int ExtendedBlockLines(int MaxCmdLength) { return std::max(0, (MaxCmdLength - 10) / LineSize40); }

int Graphics512BlockLines(int MaxCmdLength, int LineLength) {
  if (LineLength <= 0) return 1;
  return std::max(1, (MaxCmdLength - 12) / LineLength);
}
