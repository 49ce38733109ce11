#pragma once
// The raster pages' picture work, pure functions over QImage: loading a bitmap, the two
// black-and-white conversions, packing dot rows into the device's line format and the
// number of lines a block command may carry.
//
// A printed dot is a pixel that shows pure black on white paper: its colour composited over
// white (OnWhitePaper) is exactly 0, so what is transparent shows the paper and prints
// nothing; the conversions see the picture on white too. A line byte k covers pixels
// 8k..8k+7, least significant bit first.

#include <QImage>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// Line sizes of the two graphics buffers: 320 and 512 dots.
inline constexpr int LineSize40 = 40;
inline constexpr int LineSize64 = 64;
// "Загрузка изображения" loads at most this many rows.
inline constexpr int MaxLineByLineRows = 200;

// A picture with no pixels counts as none.
bool HasPicture(const QImage& Image);

// Reads a picture file, opened as TUserFile opens a file a user names; raises
// std::runtime_error with the reader's message. A picture whose header announces more
// pixels than the image reader may allocate is refused before its data is read, and a
// bitmap whose file holds less pixel data than its header announces is refused too.
QImage LoadPicture(const QString& FileName);
// Whether a BMP file's bytes hold all the pixel data its header announces (true for what is
// no BMP header: the reader judges that).
bool BitmapDataComplete(const QByteArray& File);

// Intensity of a colour: R² + G² + B².
uint32_t GetPixelColor(QRgb Color);
// Brightness of a colour: R + G + B.
int ColorToInt(QRgb Color);
// Mean intensity over all pixels; 0 for no picture.
double GetAvColor(const QImage& Image);

// Progress of a conversion: Position of Max (columns).
using TProgress = std::function<void(int Position, int Max)>;

// Average threshold: black where the mean intensity is above the pixel's, else white.
// The result has one bit per pixel.
QImage MonochromeImage(const QImage& Image, const TProgress& Progress = {});
// Neighbours: an inner pixel is black when 8 times its brightness is below the sum of its
// eight neighbours', else white; the last column and row are white. Row 0 and column 0
// keep no colour of their own: only exact white stays white there, any other colour turns
// black. The result has one bit per pixel.
QImage MonochromeImage2(const QImage& Image, const TProgress& Progress = {});

class TDotReader;

// Packs the rows of one picture as it shows on white paper, reading its format once.
class TLinePacker {
 public:
  explicit TLinePacker(const QImage& Image);
  ~TLinePacker();
  TLinePacker(const TLinePacker&) = delete;
  TLinePacker& operator=(const TLinePacker&) = delete;
  // As GetLineData and GetBlockData below.
  std::string Line(int Row, int Size, bool LimitWidth) const;
  std::string Block(int First, int Count, int Size, bool LimitWidth) const;

 private:
  const QImage FImage;  // on white paper
  std::unique_ptr<TDotReader> FReader;
};

// Dot row Row as Size bytes (LimitWidth: min(Size, ceil(width / 8)) bytes); pixels at or
// beyond the picture width, and rows outside it, give 0.
std::string GetLineData(const QImage& Image, int Row, int Size, bool LimitWidth);
// Rows First .. First + Count - 1 (those inside the picture) joined.
std::string GetBlockData(const QImage& Image, int First, int Count, int Size, bool LimitWidth);

// Lines per extended load command ((MaxCmdLength - 10) div 40); 0 means the rows go singly.
int ExtendedBlockLines(int MaxCmdLength);
// Lines per 512-buffer command ((MaxCmdLength - 12) div LineLength); 0 when not one line
// fits a command.
int Graphics512BlockLines(int MaxCmdLength, int LineLength);
