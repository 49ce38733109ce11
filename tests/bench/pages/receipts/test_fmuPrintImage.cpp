#include <QBuffer>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QSpinBox>
#include <QTemporaryDir>
#include <algorithm>
#include <utility>
#include <vector>

#include "PageFixture.h"
#include "PictureCodec.h"
#include "behaviours/Graphics.h"
#include "behaviours/ModelParams.h"
#include "fmuPrintImage.h"
#include "fmuPrintImage2.h"
#include "untPicture.h"

using namespace zentor;

namespace {

// A colour picture whose conversions give a mix of dots: bands of grey levels, a frame.
QImage ColourPicture(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int v = (x * 37 + y * 11) % 256;
      img.setPixel(x, y, (x == 0 || y == h - 1 || (x + y) % 9 == 0) ? qRgb(0, 0, 0) : qRgb(v, 255 - v, v / 2));
    }
  return img;
}

// Three bands of 8 dots on two rows: a transparent background, a half-transparent black
// shape and an opaque black one.
QImage AlphaPicture() {
  QImage img(24, 2, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  for (int y = 0; y < 2; ++y)
    for (int x = 8; x < 24; ++x) img.setPixel(x, y, qRgba(0, 0, 0, x < 16 ? 0x80 : 0xFF));
  return img;
}

// The columns of a printed picture that hold a dot in every one of its rows, and the
// number of dots in all.
std::pair<std::vector<int>, int> FullColumns(const Picture& p) {
  std::vector<int> columns;
  int dots = 0;
  for (int x = 0; x < p.width; ++x) {
    int n = 0;
    for (int y = 0; y < p.height; ++y) n += p.dot(x, y);
    if (n == p.height) columns.push_back(x);
    dots += n;
  }
  return {columns, dots};
}

std::vector<int> ColumnRange(int From, int To) {
  std::vector<int> out;
  for (int x = From; x < To; ++x) out.push_back(x);
  return out;
}

class ImagePageTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    page = MakePageOnMain<TfmPrintImage>();
    ClearJournal();
  }
  // Opens a picture through the page's dialog.
  void Open(const QImage& img, const char* format = "BMP") {
    const QString file = dir.filePath(QString("p%1.%2").arg(++files).arg(QString(format).toLower()));
    ASSERT_TRUE(img.save(file, format));
    TestDialogs.openFiles.push_back(file);
    Click(page, "btnOpenPicture");
  }
  int Spin(const char* name) { return Find<QSpinBox>(page, name)->value(); }
  void SetModelParam(int n, TVariant v) { modelParams(World::instance().device()).params[n].value = v; }
  std::vector<PaperPicture>& Printed() { return paperPictures(World::instance().device()); }
  // The printed picture shows the page's picture dot for dot in its first Dots columns,
  // and nothing else.
  void ExpectPrinted(const Picture& p, int Dots) {
    const QImage& img = page->Image();
    ASSERT_EQ(p.height, img.height());
    int wrong = 0;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        const bool want = x < Dots && x < img.width() && IsBlack(img, x, y);
        wrong += p.dot(x, y) != want;
      }
    EXPECT_EQ(wrong, 0);
  }

  QTemporaryDir dir;
  int files = 0;
  TfmPrintImage* page = nullptr;
};

TEST_F(ImagePageTest, OpenShowsTheSizeAndTakesTheFirstGraphicsLine) {
  SetModelParam(27, TVariant(int64_t(5)));
  Open(ColourPicture(30, 12));
  EXPECT_EQ(Actions(), (Strings{"ModelParamNumber=27", "ReadModelParamValue()"}));
  EXPECT_EQ(Find<QLabel>(page, "lblImageSize")->text(), "30x12");
  EXPECT_EQ(Spin("seFirstLineNumber"), 5);
  EXPECT_EQ(Spin("seLastLineNumber"), 16);
  EXPECT_FALSE(Find<QLabel>(page, "imgPicture")->pixmap().isNull());

  // A file that is no bitmap: the reader's error, the picture stays.
  QFile bad(dir.filePath("bad.bmp"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("BM??");
  bad.close();
  ClearJournal();
  TestDialogs.openFiles.push_back(bad.fileName());
  Click(page, "btnOpenPicture");
  EXPECT_EQ(TestDialogs.messages.size(), 1u);
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(page->Image().size(), QSize(30, 12));
}

// A file gone since it was picked: the reason in our words, the picture shown stays.
TEST_F(ImagePageTest, AMissingFileIsNamedAndKeepsThePicture) {
  Open(ColourPicture(30, 12));
  ClearJournal();
  const QString missing = dir.filePath("gone.bmp");
  TestDialogs.openFiles.push_back(missing);
  Click(page, "btnOpenPicture");
  EXPECT_EQ(TestDialogs.texts(), QStringList{"Не удалось открыть файл \"" + missing + "\": нет такого файла или папки"});
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(page->Image().size(), QSize(30, 12));
}

// A bitmap cut short would load with garbage rows: refused, the picture shown stays.
TEST_F(ImagePageTest, ACutBitmapKeepsThePreviousPicture) {
  Open(ColourPicture(30, 12));
  QByteArray bmp;
  {
    QBuffer buf(&bmp);
    buf.open(QIODevice::WriteOnly);
    ASSERT_TRUE(ColourPicture(10, 10).save(&buf, "BMP"));
  }
  QFile cut(dir.filePath("cut.bmp"));
  ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
  cut.write(bmp.left(bmp.size() - 3 * 32));  // the last rows missing
  cut.close();
  ClearJournal();
  TestDialogs.openFiles.push_back(cut.fileName());
  Click(page, "btnOpenPicture");
  ASSERT_EQ(TestDialogs.messages.size(), 1u);
  EXPECT_TRUE(TestDialogs.messages[0].text.endsWith(cut.fileName()));
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(page->Image().size(), QSize(30, 12));
  EXPECT_EQ(Find<QLabel>(page, "lblImageSize")->text(), "30x12");
}

// Without a picture the load and conversion buttons do nothing.
TEST_F(ImagePageTest, NoPictureNoCalls) {
  for (const char* b : {"btnMonochrome1", "btnMonochrome2", "btnLoadImage", "btnLoadLineDataEx", "btnWideLoadLineData",
                        "btnLoadGraphics512"})
    Click(page, b);
  EXPECT_TRUE(Calls().empty());
  EXPECT_TRUE(TestDialogs.messages.empty());
}

TEST_F(ImagePageTest, LineByLineLoadInTheBufferSize) {
  Open(ColourPicture(100, 3));
  Find<QComboBox>(page, "cbGraphBufferType")->setCurrentIndex(1);
  ClearJournal();
  Click(page, "btnLoadImage");
  Strings want;
  for (int i = 0; i < 3; ++i)
    want.insert(want.end(), {"LineNumber=" + std::to_string(i + 1),
                             "LineData=" + hexText(GetLineData(page->Image(), i, 64, false)), "LoadLineData()"});
  EXPECT_EQ(Actions(), want);
  EXPECT_TRUE(Find<QWidget>(page, "ProgressBar")->isHidden());
}

// Only the first 200 rows go line by line; the one-command load sends them all.
TEST_F(ImagePageTest, TallPictureLoadsTwoHundredRowsLineByLine) {
  Open(ColourPicture(8, 201));
  ClearJournal();
  Click(page, "btnLoadImage");
  EXPECT_EQ(Calls(), Strings(200, "LoadLineData"));
  ClearJournal();
  Click(page, "btnWideLoadLineData");
  EXPECT_EQ(Actions(), (Strings{"LineNumber=1", "LineData=" + hexText(GetBlockData(page->Image(), 0, 201, 40, false)),
                                "WideLoadLineData()"}));
}

// A failed line asks; Yes sends the same line again, No ends the load.
TEST_F(ImagePageTest, ContinueQuestionRepeatsOrEnds) {
  Open(ColourPicture(16, 3));
  World::instance().script("LoadLineData", {51});
  TestDialogs.answers = {QMessageBox::Yes};
  ClearJournal();
  Click(page, "btnLoadImage");
  ASSERT_EQ(TestDialogs.messages.size(), 1u);
  EXPECT_EQ(TestDialogs.messages[0].text, "Error 51: Некорректный параметр в команде\n\rContinue?");
  EXPECT_EQ(TestDialogs.messages[0].caption, ApplicationTitle());
  const std::string line1 = "LineData=" + hexText(GetLineData(page->Image(), 0, 40, false));
  Strings actions = Actions();
  ASSERT_GE(actions.size(), 6u);
  EXPECT_EQ(Strings(actions.begin(), actions.begin() + 6),
            (Strings{"LineNumber=1", line1, "LoadLineData()", "LineNumber=1", line1, "LoadLineData()"}));
  EXPECT_EQ(Calls().size(), 4u);

  World::instance().script("LoadLineData", {0, 51});
  TestDialogs.answers = {QMessageBox::No};
  ClearJournal();
  Click(page, "btnLoadImage");
  EXPECT_EQ(Calls().size(), 2u);
  EXPECT_TRUE(Find<QWidget>(page, "ProgressBar")->isHidden());
  EXPECT_EQ(PanelText("edtResult"), "(51) Некорректный параметр в команде");
}

// Blocks of (256 - 10) div 40 = 6 rows from the device's first graphics line; the last
// block carries the rows that are left. A failed block asks, and Yes goes on with the next.
TEST_F(ImagePageTest, ExtendedLoadInBlocks) {
  Open(ColourPicture(50, 14));
  World::instance().script("LoadLineDataEx", {0, 51});
  TestDialogs.answers = {QMessageBox::Yes};
  ClearJournal();
  Click(page, "btnLoadLineDataEx");
  Strings want = {"ModelParamNumber=51", "ReadModelParamValue()", "ModelParamNumber=53", "ReadModelParamValue()"};
  for (int row : {0, 6, 12})
    want.insert(want.end(), {"ModelParamNumber=27", "ReadModelParamValue()", "LineNumber=" + std::to_string(row + 1),
                             "LineData=" + hexText(GetBlockData(page->Image(), row, 6, 40, false)), "LoadLineDataEx()"});
  EXPECT_EQ(Actions(), want);
  EXPECT_EQ(TestDialogs.messages.size(), 1u);
}

// Rows go singly from the first-line spin when the device takes no blocks, and when a
// command is too short for one line (MaxCmdLength below 50) instead of empty blocks.
TEST_F(ImagePageTest, ExtendedLoadRowByRow) {
  Open(ColourPicture(50, 2));
  Find<QSpinBox>(page, "seFirstLineNumber")->setValue(20);
  SetModelParam(53, TVariant(int64_t(49)));
  ClearJournal();
  Click(page, "btnLoadLineDataEx");
  const Strings rows = {"LineNumber=20", "LineData=" + hexText(GetLineData(page->Image(), 0, 40, false)),
                        "LoadLineDataEx()", "LineNumber=21",
                        "LineData=" + hexText(GetLineData(page->Image(), 1, 40, false)), "LoadLineDataEx()"};
  Strings want = {"ModelParamNumber=51", "ReadModelParamValue()", "ModelParamNumber=53", "ReadModelParamValue()"};
  want.insert(want.end(), rows.begin(), rows.end());
  EXPECT_EQ(Actions(), want);

  SetModelParam(51, TVariant(false));
  ClearJournal();
  Click(page, "btnLoadLineDataEx");
  want = {"ModelParamNumber=51", "ReadModelParamValue()"};
  want.insert(want.end(), rows.begin(), rows.end());
  EXPECT_EQ(Actions(), want);
}

TEST_F(ImagePageTest, Graphics512LoadInWidthLimitedBlocks) {
  Open(ColourPicture(100, 20));  // 13 bytes a line: (256 - 12) div 13 = 18 lines a command
  Find<QSpinBox>(page, "seFirstLineNumber")->setValue(3);
  ClearJournal();
  Click(page, "btnLoadGraphics512");
  Strings want = {"ModelParamNumber=53", "ReadModelParamValue()"};
  for (auto [n, count] : {std::pair{1, 18}, std::pair{19, 2}})
    want.insert(want.end(), {"FirstLineNumber=" + std::to_string(n + 2), "LineLength=13",
                             "LineData=" + hexText(GetBlockData(page->Image(), n - 1, count, 40, true)),
                             "LineNumber=" + std::to_string(count), "GraphBufferType=0", "LoadGraphics512()"});
  EXPECT_EQ(Actions(), want);
}

// A command too short for one 64-byte line: nothing is sent, and the page says why.
TEST_F(ImagePageTest, Graphics512LoadWithNoLineFittingACommand) {
  Open(ColourPicture(512, 3));
  Find<QComboBox>(page, "cbGraphBufferType")->setCurrentIndex(1);
  SetModelParam(53, TVariant(int64_t(75)));
  ClearJournal();
  TestDialogs.answers = {QMessageBox::No};  // should a refused command ask to go on
  Click(page, "btnLoadGraphics512");
  EXPECT_EQ(Actions(), (Strings{"ModelParamNumber=53", "ReadModelParamValue()"}));
  ASSERT_EQ(TestDialogs.messages.size(), 1u);
  EXPECT_TRUE(TestDialogs.messages[0].text.contains("MaxCmdLength = 75")) << TestDialogs.messages[0].text.toStdString();
  EXPECT_FALSE(Find<QWidget>(page, "ProgressBar")->isVisible());

  // One line fits at 76.
  SetModelParam(53, TVariant(int64_t(76)));
  ClearJournal();
  Click(page, "btnLoadGraphics512");
  const Strings calls = Calls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "LoadGraphics512"), 3);
}

TEST_F(ImagePageTest, PrintButtonsWriteTheirProperties) {
  Find<QSpinBox>(page, "seFirstLineNumber")->setValue(2);
  Find<QSpinBox>(page, "seLastLineNumber")->setValue(9);
  Find<QSpinBox>(page, "edtVertScale")->setValue(3);
  Find<QSpinBox>(page, "edtHorizScale")->setValue(2);
  Find<QCheckBox>(page, "chbUseJournalRibbon")->setChecked(false);
  Click(page, "btnDraw");
  Click(page, "btnDrawEx");
  Click(page, "btnPrintScale");
  Click(page, "btnPrintGraphics512");
  const Strings ex = {"UseReceiptRibbon=True", "UseJournalRibbon=False", "UseSlipDocument=True", "DelayedPrint=False",
                      "UseSlipCheck=False", "FirstLineNumber=2", "LastLineNumber=9"};
  Strings want = {"FirstLineNumber=2", "LastLineNumber=9", "Draw()"};
  want.insert(want.end(), ex.begin(), ex.end());
  want.push_back("DrawEx()");
  for (const char* m : {"DrawScale()", "PrintGraphics512()"}) {
    want.insert(want.end(), ex.begin(), ex.end());
    want.insert(want.end(), {"VertScale=3", "HorizScale=2", m});
  }
  EXPECT_EQ(Actions(), want);
}

// Each load method, then its print: the paper shows the converted picture dot for dot, in
// the width its lines carry.
struct TRoundTrip {
  const char* convert;
  int buffer;
  const char* load;
  const char* print;
  int dots;
};

class ImageRoundTrip : public ImagePageTest, public ::testing::WithParamInterface<TRoundTrip> {};

TEST_P(ImageRoundTrip, PrintedAsConverted) {
  const auto c = GetParam();
  Open(ColourPicture(333, 45));
  Click(page, c.convert);
  Find<QComboBox>(page, "cbGraphBufferType")->setCurrentIndex(c.buffer);
  Click(page, c.load);
  Click(page, c.print);
  EXPECT_EQ(PanelText("edtResult"), "(0) Ошибок нет");
  ASSERT_EQ(Printed().size(), 1u);
  ExpectPrinted(Printed()[0].picture, c.dots);
}

INSTANTIATE_TEST_SUITE_P(
    Methods, ImageRoundTrip,
    ::testing::Values(TRoundTrip{"btnMonochrome1", 0, "btnLoadImage", "btnDraw", 320},
                      TRoundTrip{"btnMonochrome2", 0, "btnLoadLineDataEx", "btnDrawEx", 320},
                      TRoundTrip{"btnMonochrome1", 0, "btnWideLoadLineData", "btnPrintScale", 320},
                      TRoundTrip{"btnMonochrome2", 1, "btnLoadGraphics512", "btnPrintGraphics512", 512},
                      TRoundTrip{"btnMonochrome1", 0, "btnLoadGraphics512", "btnPrintGraphics512", 320}));

// A pixel prints where the picture shows pure black on white paper: the transparent
// background and the half-transparent shape (grey on white) print nothing, the opaque shape
// does. On white the average-threshold conversion finds the grey shape dark, so it prints
// after "Монохромизировать1".
TEST_F(ImagePageTest, TransparentPartsShowThePaper) {
  Open(AlphaPicture(), "PNG");
  EXPECT_EQ(Find<QLabel>(page, "lblImageSize")->text(), "24x2");
  const auto lines = [](char shape) {
    std::string line(40, '\0');
    line[1] = shape;
    line[2] = '\xFF';
    const std::string data = "LineData=" + hexText(line);
    return Strings{"LineNumber=1", data, "LoadLineData()", "LineNumber=2", data, "LoadLineData()"};
  };
  ClearJournal();
  Click(page, "btnLoadImage");
  EXPECT_EQ(Actions(), lines('\0'));
  Click(page, "btnDraw");
  ASSERT_EQ(Printed().size(), 1u);
  EXPECT_EQ(FullColumns(Printed()[0].picture), std::pair(ColumnRange(16, 24), 16));

  Click(page, "btnMonochrome1");
  ClearJournal();
  Click(page, "btnLoadImage");
  EXPECT_EQ(Actions(), lines('\xFF'));
}

// Scaled print: every dot twice as wide, every line three times.
TEST_F(ImagePageTest, ScaledPrint) {
  QImage img(4, 2, QImage::Format_RGB32);
  img.fill(Qt::white);
  img.setPixel(1, 0, qRgb(0, 0, 0));
  img.setPixel(3, 1, qRgb(0, 0, 0));
  Open(img);
  Click(page, "btnLoadImage");
  Find<QSpinBox>(page, "edtVertScale")->setValue(3);
  Find<QSpinBox>(page, "edtHorizScale")->setValue(2);
  Click(page, "btnPrintScale");
  ASSERT_EQ(Printed().size(), 1u);
  const Picture& p = Printed()[0].picture;
  ASSERT_EQ(p.height, 6);
  std::vector<std::pair<int, int>> dots;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (p.dot(x, y)) dots.emplace_back(x, y);
  EXPECT_EQ(dots, (std::vector<std::pair<int, int>>{
                      {2, 0}, {3, 0}, {2, 1}, {3, 1}, {2, 2}, {3, 2}, {6, 3}, {7, 3}, {6, 4}, {7, 4}, {6, 5}, {7, 5}}));
}

// ---- the page that leaves the load to the driver ----

class Image2PageTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    RegisterPictureCodec();
    page = MakePageOnMain<TfmPrintImage2>();
    ClearJournal();
  }
  void TearDown() override {
    setImageCodec({}, {});
    PageTest::TearDown();
  }
  int Spin(const char* name) { return Find<QSpinBox>(page, name)->value(); }

  QTemporaryDir dir;
  TfmPrintImage2* page = nullptr;
};

TEST_F(Image2PageTest, DriverLoadsTheFileAndReportsItsLines) {
  QImage img(10, 7, QImage::Format_RGB32);
  img.fill(Qt::white);
  img.setPixel(0, 0, qRgb(0, 0, 0));
  img.setPixel(9, 6, qRgb(20, 20, 20));
  const QString file = dir.filePath("logo.bmp");
  ASSERT_TRUE(img.save(file, "BMP"));
  TestDialogs.openFiles.push_back(file);
  Click(page, "btnOpen");
  EXPECT_EQ(Edit(page, "edtFileName")->text(), file);
  EXPECT_FALSE(Find<QLabel>(page, "imgPicture")->pixmap().isNull());

  Click(page, "btnLoad");
  EXPECT_EQ(Actions(), (Strings{"LineNumber=1", "ShowProgress=False", "CenterImage=True",
                                "FileName=" + file.toStdString(), "LoadImage()"}));
  EXPECT_EQ(Spin("seFirstLineNumber"), 1);
  EXPECT_EQ(Spin("seLastLineNumber"), 7);

  Click(page, "btnDraw");
  auto& printed = paperPictures(World::instance().device());
  ASSERT_EQ(printed.size(), 1u);
  const Picture& p = printed[0].picture;
  const int left = (kPaperDots - 10) / 2;  // centred
  int dots = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) dots += p.dot(x, y);
  EXPECT_EQ(dots, 2);
  EXPECT_TRUE(p.dot(left, 0));
  EXPECT_TRUE(p.dot(left + 9, 6));
}

// Under `make run` every printed picture is also a PNG beside the paper file.
TEST_F(Image2PageTest, PrintedPictureWrittenAsPngBesideThePaperFile) {
  QImage img(9, 4, QImage::Format_RGB32);
  img.fill(Qt::white);
  img.setPixel(8, 3, qRgb(0, 0, 0));
  ASSERT_TRUE(img.save(dir.filePath("p.bmp"), "BMP"));
  World::instance().paperFile = dir.filePath("paper.txt").toStdString();
  Edit(page, "edtFileName")->setText(dir.filePath("p.bmp"));
  Find<QCheckBox>(page, "chbCenterImage")->setChecked(false);
  Click(page, "btnLoad");
  Click(page, "btnDraw");
  World::instance().paperFile.clear();
  auto& printed = paperPictures(World::instance().device());
  ASSERT_EQ(printed.size(), 1u);
  const QString png = QString::fromStdString(printed[0].file);
  EXPECT_EQ(QFileInfo(png).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
  EXPECT_EQ(World::instance().device().paper.back(),
            "[Графика 576x4: " + QFileInfo(png).fileName().toStdString() + "]");
  const QImage back(png);
  ASSERT_EQ(back.size(), QSize(kPaperDots, 4));
  int black = 0;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < kPaperDots; ++x) black += (back.pixel(x, y) & 0xFFFFFF) == 0;
  EXPECT_EQ(black, 1);
  EXPECT_EQ(back.pixel(8, 3) & 0xFFFFFF, 0u);
}

// The driver's own load sees the picture on white paper too: the transparent background
// prints nothing, the half-transparent shape shows darker than half and prints, as the
// opaque one does.
TEST_F(Image2PageTest, TransparentPartsShowThePaper) {
  const QString file = dir.filePath("alpha.png");
  ASSERT_TRUE(AlphaPicture().save(file, "PNG"));
  Edit(page, "edtFileName")->setText(file);
  Find<QCheckBox>(page, "chbCenterImage")->setChecked(false);
  Click(page, "btnLoad");
  EXPECT_EQ(Spin("seLastLineNumber"), 2);
  Click(page, "btnDraw");
  auto& printed = paperPictures(World::instance().device());
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_EQ(FullColumns(printed[0].picture), std::pair(ColumnRange(8, 24), 32));
}

// A failed load still takes the range from the driver, which keeps what it had.
TEST_F(Image2PageTest, FailedLoadShowsTheDriversRange) {
  Find<QSpinBox>(page, "seLastLineNumber")->setValue(50);
  Edit(page, "edtFileName")->setText(dir.filePath("missing.bmp"));
  Click(page, "btnLoad");
  EXPECT_EQ(PanelText("edtResult"), "(-34) Ошибка открытия файла");
  EXPECT_EQ(Spin("seFirstLineNumber"), 0);
  EXPECT_EQ(Spin("seLastLineNumber"), 0);
}

}  // namespace
