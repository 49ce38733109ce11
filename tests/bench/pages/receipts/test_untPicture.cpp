#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <climits>
#include <functional>
#include <string>
#include <stdexcept>

#include "ErrorOf.h"
#include "Fifo.h"
#include "PageFixture.h"
#include "PictureCodec.h"
#include "behaviours/Files.h"
#include "behaviours/Graphics.h"
#include "untPicture.h"
#include "Zentor.h"

namespace {

constexpr QRgb White = 0xFFFFFFFF;
constexpr QRgb Black = 0xFF000000;

QImage Filled(int w, int h, QRgb c) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(c);
  return img;
}

// The dots of a packed line, as pixel indices.
std::vector<int> DotsOf(const std::string& line) {
  std::vector<int> out;
  for (size_t k = 0; k < line.size(); ++k)
    for (int i = 0; i < 8; ++i)
      if (static_cast<unsigned char>(line[k]) >> i & 1) out.push_back(static_cast<int>(k) * 8 + i);
  return out;
}

TEST(PictureLines, PacksLeastSignificantBitFirst) {
  QImage img = Filled(20, 2, White);
  for (int x : {0, 3, 8, 15, 19}) img.setPixel(x, 0, Black);
  const std::string line = GetLineData(img, 0, LineSize40, false);
  ASSERT_EQ(line.size(), 40u);
  EXPECT_EQ(static_cast<unsigned char>(line[0]), 0x09);  // dots 0 and 3
  EXPECT_EQ(static_cast<unsigned char>(line[1]), 0x81);  // dots 8 and 15
  EXPECT_EQ(static_cast<unsigned char>(line[2]), 0x08);  // dot 19
  EXPECT_EQ(DotsOf(GetLineData(img, 1, LineSize40, false)), std::vector<int>{});
}

struct TLineCase {
  int width;
  int size;
  bool limit;
  size_t bytes;        // length of the line
  int lastDot;         // highest dot of an all-black row, -1 none
};

class PictureLineSizes : public ::testing::TestWithParam<TLineCase> {};

// All-black rows of several widths: how many bytes a line has and where its dots end.
TEST_P(PictureLineSizes, AllBlackRow) {
  const auto c = GetParam();
  const std::string line = GetLineData(Filled(c.width, 1, Black), 0, c.size, c.limit);
  EXPECT_EQ(line.size(), c.bytes);
  const auto dots = DotsOf(line);
  EXPECT_EQ(dots.empty() ? -1 : dots.back(), c.lastDot);
  EXPECT_EQ(static_cast<int>(dots.size()), c.lastDot + 1);
}

INSTANTIATE_TEST_SUITE_P(Table, PictureLineSizes,
                         ::testing::Values(TLineCase{321, 40, false, 40, 319},  // beyond dot 319 nothing is sent
                                           TLineCase{100, 40, false, 40, 99},   // bytes 13..39 zero
                                           TLineCase{100, 64, true, 13, 99},    // 13 bytes, last 4 bits of byte 12 zero
                                           TLineCase{100, 64, false, 64, 99},   //
                                           TLineCase{1, 40, true, 1, 0},        // 1x1
                                           TLineCase{600, 64, true, 64, 511},   // wider than a line
                                           TLineCase{7, 40, true, 1, 6}));

// Only what shows exact black on white paper prints: RGB 1,1,1 does not, nor black that is
// transparent or barely so; opaque black does.
TEST(PictureLines, OnlyExactBlackIsADot) {
  QImage img(5, 1, QImage::Format_ARGB32);
  img.setPixel(0, 0, qRgba(1, 1, 1, 255));
  img.setPixel(1, 0, qRgba(0, 0, 0, 0));
  img.setPixel(2, 0, qRgba(0, 0, 1, 255));
  img.setPixel(3, 0, qRgba(0, 0, 0, 254));
  img.setPixel(4, 0, qRgba(0, 0, 0, 255));
  EXPECT_EQ(DotsOf(GetLineData(img, 0, 40, true)), std::vector<int>{4});
}

// Whatever format the picture is held in, the same dots come out.
TEST(PictureLines, SameDotsInEveryFormat) {
  QImage img = Filled(21, 3, White);
  for (int x : {0, 1, 7, 8, 13, 20}) img.setPixel(x, x % 3, Black);
  const std::string want = GetBlockData(img, 0, 3, 40, true);
  ASSERT_EQ(DotsOf(want).size(), 6u);
  for (auto f : {QImage::Format_Mono, QImage::Format_MonoLSB, QImage::Format_Indexed8, QImage::Format_RGB888,
                 QImage::Format_ARGB32_Premultiplied})
    EXPECT_EQ(GetBlockData(img.convertToFormat(f), 0, 3, 40, true), want) << f;
}

// One-bit rows pack eight pixels a step: the same dots as pixel by pixel, whichever colour
// index is black, past the line's end and in a last byte the picture only half fills.
TEST(PictureLines, OneBitRowsPackWholeBytes) {
  QImage img = Filled(331, 4, White);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 331; ++x)
      if ((x * 7 + y * 3) % 5 == 0 || x == 319 || x == 330) img.setPixel(x, y, Black);
  for (auto f : {QImage::Format_Mono, QImage::Format_MonoLSB}) {
    const QImage mono = img.convertToFormat(f);
    QImage swapped = mono;  // the same picture with the other index black
    swapped.invertPixels();
    swapped.setColorTable({mono.color(1), mono.color(0)});
    for (int size : {LineSize40, LineSize64})
      for (bool limit : {false, true}) {
        const std::string want = GetBlockData(img, 0, 4, size, limit);
        EXPECT_EQ(GetBlockData(mono, 0, 4, size, limit), want) << f << " " << size << limit;
        EXPECT_EQ(GetBlockData(swapped, 0, 4, size, limit), want) << f << " " << size << limit;
      }
  }
}

TEST(PictureLines, BlocksJoinRowsInsideThePicture) {
  QImage img = Filled(16, 5, White);
  for (int y = 0; y < 5; ++y) img.setPixel(y, y, Black);
  const std::string block = GetBlockData(img, 3, 4, LineSize40, true);  // rows 3 and 4 only
  ASSERT_EQ(block.size(), 4u);
  EXPECT_EQ(block, GetLineData(img, 3, 40, true) + GetLineData(img, 4, 40, true));
  EXPECT_TRUE(GetBlockData(img, 5, 3, 40, true).empty());
  EXPECT_TRUE(GetBlockData(QImage(), 0, 3, 40, false).empty());
}

TEST(PictureLines, LinesPerCommand) {
  EXPECT_EQ(ExtendedBlockLines(256), 6);
  EXPECT_EQ(ExtendedBlockLines(50), 1);
  EXPECT_EQ(ExtendedBlockLines(49), 0);  // the rows then go singly
  EXPECT_EQ(ExtendedBlockLines(0), 0);
  EXPECT_EQ(Graphics512BlockLines(256, 64), 3);
  EXPECT_EQ(Graphics512BlockLines(256, 13), 18);
  EXPECT_EQ(Graphics512BlockLines(76, 64), 1);
  EXPECT_EQ(Graphics512BlockLines(75, 64), 0);  // no line fits: nothing may be sent
  EXPECT_EQ(Graphics512BlockLines(0, 64), 0);
}

// ---- conversions ----

TEST(PictureConversions, ThresholdAgainstTheMean) {
  // Intensities 0, 3*100², 3*200², 3*255²: the mean is above the first two only.
  QImage img(4, 1, QImage::Format_RGB32);
  img.setPixel(0, 0, qRgb(0, 0, 0));
  img.setPixel(1, 0, qRgb(100, 100, 100));
  img.setPixel(2, 0, qRgb(200, 200, 200));
  img.setPixel(3, 0, qRgb(255, 255, 255));
  EXPECT_DOUBLE_EQ(GetAvColor(img), (0 + 30000 + 120000 + 195075) / 4.0);
  const QImage mono = MonochromeImage(img);
  EXPECT_EQ(mono.format(), QImage::Format_Mono);
  EXPECT_EQ(DotsOf(GetLineData(mono, 0, 40, true)), (std::vector<int>{0, 1}));
}

// A uniform picture has no pixel below its mean: all white, whatever the colour.
TEST(PictureConversions, UniformPicturesTurnWhite) {
  for (QRgb c : {White, Black, qRgb(90, 10, 200)}) {
    const QImage mono = MonochromeImage(Filled(9, 3, c));
    EXPECT_TRUE(GetBlockData(mono, 0, 3, 40, true) == std::string(6, '\0')) << std::hex << c;
  }
}

// A large bright picture sums its intensities beyond 32 bits; the few dark pixels must
// still come out black and the rest white.
TEST(PictureConversions, MeanOfALargePictureIsNotWrapped) {
  QImage img = Filled(576, 2000, White);
  img.setPixel(5, 7, Black);
  img.setPixel(570, 1999, qRgb(40, 40, 40));
  const QImage mono = MonochromeImage(img);
  EXPECT_TRUE(IsBlack(mono, 5, 7));
  EXPECT_TRUE(IsBlack(mono, 570, 1999));
  EXPECT_FALSE(IsBlack(mono, 6, 7));
  EXPECT_EQ(DotsOf(GetBlockData(mono, 0, 2000, 72, true)).size(), 2u);
}

TEST(PictureConversions, NeighbourRule) {
  // A dark pixel in a bright field turns black; the bright pixels around it do not.
  QImage img = Filled(5, 5, White);
  img.setPixel(2, 2, qRgb(100, 100, 100));
  QImage mono = MonochromeImage2(img);
  EXPECT_TRUE(IsBlack(mono, 2, 2));
  int black = 0;
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) black += IsBlack(mono, x, y);
  EXPECT_EQ(black, 1);

  // A dark pixel on the last column stays white there: that column is never decided black.
  img = Filled(5, 5, White);
  img.setPixel(4, 2, Black);
  EXPECT_FALSE(IsBlack(MonochromeImage2(img), 4, 2));
}

// Row 0 and column 0 are never decided: exact white stays white, every other colour
// turns black, however light.
TEST(PictureConversions, NeighbourRuleEdges) {
  QImage img = Filled(4, 4, White);
  img.setPixel(2, 0, qRgb(254, 255, 255));
  img.setPixel(0, 2, qRgb(255, 255, 254));
  const QImage mono = MonochromeImage2(img);
  for (int x = 0; x < 4; ++x) EXPECT_EQ(IsBlack(mono, x, 0), x == 2) << x;
  for (int y = 1; y < 4; ++y) EXPECT_EQ(IsBlack(mono, 0, y), y == 2) << y;
  for (int y = 1; y < 4; ++y)
    for (int x = 1; x < 4; ++x) EXPECT_FALSE(IsBlack(mono, x, y)) << x << "," << y;

  const QImage black = MonochromeImage2(Filled(1, 1, Black));
  EXPECT_TRUE(IsBlack(black, 0, 0));
  EXPECT_FALSE(IsBlack(MonochromeImage2(Filled(1, 1, White)), 0, 0));
}

TEST(PictureConversions, ProgressRunsOverTheColumns) {
  std::vector<int> seen1, seen2;
  MonochromeImage(Filled(3, 2, White), [&](int p, int max) {
    EXPECT_EQ(max, 3);
    seen1.push_back(p);
  });
  MonochromeImage2(Filled(3, 2, White), [&](int p, int max) {
    EXPECT_EQ(max, 6);
    seen2.push_back(p);
  });
  EXPECT_EQ(seen1, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(seen2.back(), 6);
}

// No pixels: no picture, no division, nothing to convert.
TEST(PictureConversions, NoPictureIsNoPicture) {
  EXPECT_FALSE(HasPicture(QImage()));
  EXPECT_EQ(GetAvColor(QImage()), 0);
  EXPECT_TRUE(MonochromeImage(QImage()).isNull());
  EXPECT_TRUE(MonochromeImage2(QImage()).isNull());
  EXPECT_EQ(GetLineData(QImage(), 0, 40, false), std::string(40, '\0'));
}

TEST(PictureFiles, LoadsABitmapAndReportsAnUnreadableFile) {
  QTemporaryDir dir;
  QImage img = Filled(13, 3, White);
  img.setPixel(12, 2, Black);
  const QString bmp = dir.filePath("p.bmp");
  ASSERT_TRUE(img.save(bmp, "BMP"));
  const QImage loaded = LoadPicture(bmp);
  EXPECT_EQ(loaded.size(), QSize(13, 3));
  EXPECT_EQ(DotsOf(GetLineData(loaded, 2, 40, true)), std::vector<int>{12});

  QFile bad(dir.filePath("bad.bmp"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("BM not a bitmap");
  bad.close();
  // The reasons in our words, not the reader's or the file system's English.
  const std::string badName = bad.fileName().toStdString();
  EXPECT_THAT(ErrorOf([&] { LoadPicture(bad.fileName()); }),
              testing::AnyOf("Не удалось прочитать изображение: формат не поддерживается: " + badName,
                             "Не удалось прочитать изображение: данные изображения повреждены: " + badName));
  const QString missing = dir.filePath("missing.bmp");
  EXPECT_EQ(ErrorOf([&] { LoadPicture(missing); }),
            "Не удалось открыть файл \"" + missing.toStdString() + "\": нет такого файла или папки");
}

// The reader takes a cut bitmap and leaves the rows it lacks as the memory held them:
// such a file is refused whole.
TEST(PictureFiles, ACutBitmapIsRefused) {
  struct Case {
    const char* name;
    QImage::Format format;
  } cases[] = {{"colour", QImage::Format_RGB32},
               {"24-bit", QImage::Format_RGB888},
               {"mono", QImage::Format_Mono},
               {"indexed", QImage::Format_Indexed8}};
  QTemporaryDir dir;
  for (const Case& c : cases) {
    const QImage img = Filled(10, 10, White).convertToFormat(c.format);
    QByteArray bmp;
    {
      QBuffer buf(&bmp);
      buf.open(QIODevice::WriteOnly);
      ASSERT_TRUE(img.save(&buf, "BMP")) << c.name;
    }
    EXPECT_TRUE(BitmapDataComplete(bmp)) << c.name;
    EXPECT_FALSE(BitmapDataComplete(bmp.left(bmp.size() - 1))) << c.name;
    const QString whole = dir.filePath(QString(c.name) + ".bmp");
    const QString cut = dir.filePath(QString(c.name) + "-cut.bmp");
    for (auto [name, bytes] : {std::pair{whole, bmp}, std::pair{cut, bmp.left(bmp.size() / 2)}}) {
      QFile f(name);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(bytes);
    }
    EXPECT_EQ(LoadPicture(whole).size(), QSize(10, 10)) << c.name;
    try {
      LoadPicture(cut);
      ADD_FAILURE() << c.name << ": a cut bitmap loaded";
    } catch (const std::runtime_error& e) {
      const QString message = QString::fromUtf8(e.what());
      EXPECT_TRUE(message.endsWith(cut)) << e.what();
      // Qt's reader refuses a cut one-bit bitmap itself; the others reach our own check.
      if (c.format != QImage::Format_Mono) {
        EXPECT_EQ(message, "Не удалось прочитать изображение: файл неполный: " + cut);
      }
    }
  }
  // A top-down bitmap (negative height) is judged by its rows too.
  QByteArray bmp;
  {
    QBuffer buf(&bmp);
    buf.open(QIODevice::WriteOnly);
    ASSERT_TRUE(Filled(10, 10, White).save(&buf, "BMP"));
  }
  const int32_t height = -10;
  bmp.replace(22, 4, QByteArray(reinterpret_cast<const char*>(&height), 4));
  EXPECT_TRUE(BitmapDataComplete(bmp));
  EXPECT_FALSE(BitmapDataComplete(bmp.left(bmp.size() - 4)));
  EXPECT_TRUE(BitmapDataComplete("not a bitmap"));  // for the reader to refuse
  // A header that announces more than any file holds.
  const int32_t wide = INT32_MAX;
  bmp.replace(18, 4, QByteArray(reinterpret_cast<const char*>(&wide), 4));
  for (int32_t tall : {INT32_MAX, INT32_MIN + 1}) {
    bmp.replace(22, 4, QByteArray(reinterpret_cast<const char*>(&tall), 4));
    EXPECT_FALSE(BitmapDataComplete(bmp)) << tall;
  }
}

// A BMP file of just its two headers: 24 bits a pixel, Width x Height.
QByteArray BitmapHeaders(int32_t Width, int32_t Height) {
  const auto le = [](int64_t v, int size) {
    QByteArray out;
    for (int i = 0; i < size; ++i) out.append(static_cast<char>(v >> (8 * i) & 0xFF));
    return out;
  };
  const int64_t data = (int64_t{Width} * 24 + 31) / 32 * 4 * Height;
  return "BM" + le(54 + data, 4) + le(0, 4) + le(54, 4)  // file header: size, reserved, data offset
         + le(40, 4) + le(Width, 4) + le(Height, 4) + le(1, 2) + le(24, 2)  // planes, bits
         + le(0, 4) + le(data, 4) + le(2835, 4) + le(2835, 4) + le(0, 4) + le(0, 4);
}

// A picture that needs more memory than the image reader may allocate is refused by its
// size, read from the header before the file is: not called damaged after seconds of reading.
TEST(PictureFiles, APictureTooLargeIsRefusedByItsHeader) {
  QTemporaryDir dir;
  QFile file(dir.filePath("large.bmp"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(BitmapHeaders(9000, 9000));
  file.close();
  EXPECT_EQ(ErrorOf([&] { LoadPicture(file.fileName()); }),
            "Не удалось прочитать изображение: изображение слишком велико: 9000 x 9000: " + file.fileName().toStdString());
}

// Both picture readers, the page's and the register's own, open as the one reader of a
// user's files does: a named pipe is refused at once, never waited on.
TEST(PictureFiles, ANamedPipeIsRefusedAtOnce) {
  const TFifo fifo;
  RegisterPictureCodec();
  const struct {
    const char* reader;
    std::function<std::string()> read;
    std::string refusal;
  } readers[] = {
      {"LoadPicture", [&] { return ErrorOf([&] { LoadPicture(QString::fromStdString(fifo.path())); }); },
       "Не удалось открыть файл \"" + fifo.path() + "\": не является обычным файлом"},
      {"the register's LoadImage",
       [&] {
         TZentor driver;
         driver.setLineNumber(1);
         driver.setFileName(fifo.path());
         return std::to_string(driver.LoadImage());
       },
       std::to_string(zentor::kFileError)},
  };
  for (const auto& r : readers) {
    std::string answer;
    EXPECT_TRUE(fifo.ReturnsAtOnce([&] { answer = r.read(); })) << r.reader;
    EXPECT_EQ(answer, r.refusal) << r.reader;
  }
  zentor::setImageCodec({}, {});
}

}  // namespace
