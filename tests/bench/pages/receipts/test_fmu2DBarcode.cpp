#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QSpinBox>
#include <QTemporaryDir>
#include <algorithm>

#include "DecodePicture.h"
#include "PageFixture.h"
#include "fmu2DBarcode.h"

using namespace zentor;

namespace {

class TwoDBarcodeTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    page = MakePageOnMain<Tfm2DBarcode>();
    ClearJournal();
  }
  // Opens a file of these bytes through the page's dialog.
  void Open(const QByteArray& bytes) {
    QFile f(dir.filePath(QString("d%1.bin").arg(++files)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    TestDialogs.openFiles.push_back(f.fileName());
    Click(page, "btnOpenFile");
  }
  QByteArray AllBytes(int n) {
    QByteArray b;
    for (int i = 0; i < n; ++i) b.append(static_cast<char>((i * 7 + 3) % 256));
    return b;
  }
  int Spin(const char* name) { return Find<QSpinBox>(page, name)->value(); }
  std::vector<PaperPicture>& Printed() { return paperPictures(World::instance().device()); }

  QTemporaryDir dir;
  int files = 0;
  Tfm2DBarcode* page = nullptr;
};

const Strings CommonParams(int type) {
  return {"BarcodeType=" + std::to_string(type), "BarcodeStartBlockNumber=0", "BarcodeParameter1=0",
          "BarcodeParameter2=0", "BarcodeParameter3=6", "BarcodeParameter4=0", "BarcodeParameter5=2",
          "BarcodeAlignment=0", "DelayedPrint=False"};
}

TEST_F(TwoDBarcodeTest, ParameterCaptionsFollowTheType) {
  EXPECT_EQ(Edit(page, "edtStatus")->text(), "Файл не открыт");
  EXPECT_EQ(Find<QLabel>(page, "lblBarcodeParameter1")->text(), "Количество столбцов:");
  Find<QComboBox>(page, "cbBarcodeType")->setCurrentIndex(1);
  EXPECT_EQ(Find<QLabel>(page, "lblBarcodeParameter1")->text(), "Схема кодирования:");
  EXPECT_EQ(Find<QLabel>(page, "lblBarcodeParameter5")->text(), "Не используется");
  Find<QComboBox>(page, "cbBarcodeType")->setCurrentIndex(4);
  EXPECT_EQ(Find<QLabel>(page, "lblBarcodeParameter3")->text(), "Размер точки, 3-8:");
  EXPECT_EQ(Find<QComboBox>(page, "cbBarcodeType")->currentData().toInt(), 131);
}

// From a string: the code reads back as the text typed; the cut follows even a failed print.
TEST_F(TwoDBarcodeTest, FromAString) {
  Find<QComboBox>(page, "cbBarcodeType")->setCurrentIndex(3);
  Edit(page, "edtBarcode")->setText("Привет, 2D!");
  Click(page, "btnLoadAndPrint");
  Strings want = {"BarCode=Привет, 2D!"};
  const Strings common = CommonParams(3);
  want.insert(want.end(), common.begin(), common.end());
  want.push_back("LoadAndPrint2DBarcode()");
  EXPECT_EQ(Actions(), want);
  ASSERT_EQ(Printed().size(), 1u);
  EXPECT_EQ(DecodePicture(Printed()[0].picture).bytes, "Привет, 2D!");

  Find<QCheckBox>(page, "chbCutPaper")->setChecked(true);
  World::instance().script("LoadAndPrint2DBarcode", {51});
  ClearJournal();
  Click(page, "btnLoadAndPrint");
  EXPECT_EQ(Calls(), (Strings{"LoadAndPrint2DBarcode", "FeedDocument", "CutCheck"}));
}

// A QR code too wide for the paper at the page's 6 dots a module prints narrower, its rows
// shrinking with the width: square modules, and it reads back.
TEST_F(TwoDBarcodeTest, WideQRCodeKeepsSquareModules) {
  Find<QComboBox>(page, "cbBarcodeType")->setCurrentIndex(3);
  std::string digits;
  for (int i = 0; i < 4096; ++i) digits += static_cast<char>('0' + i * 7 % 10);
  Edit(page, "edtBarcode")->setText(QString::fromStdString(digits));
  Click(page, "btnLoadAndPrint");
  Strings want = {"BarCode=" + digits};
  const Strings common = CommonParams(3);
  want.insert(want.end(), common.begin(), common.end());
  want.push_back("LoadAndPrint2DBarcode()");
  EXPECT_EQ(Actions(), want);
  EXPECT_EQ(PanelText("edtResult"), "(0) Ошибок нет");
  ASSERT_EQ(Printed().size(), 1u);
  const Picture& p = Printed()[0].picture;
  int left = p.width, right = -1;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (p.dot(x, y)) left = std::min(left, x), right = std::max(right, x);
  EXPECT_EQ(right - left + 1, p.height);
  EXPECT_LE(p.height, kPaperDots);
  EXPECT_EQ(DecodePicture(p).bytes, digits);
}

// A 65-byte file goes as blocks of 64 and 1 byte, a blank after every byte; then the spins
// name the data.
TEST_F(TwoDBarcodeTest, FileLoadsInBlocks) {
  const QByteArray data = AllBytes(65);
  Open(data);
  EXPECT_EQ(Edit(page, "edtStatus")->text(), "Файл открыт, длина 65 байт");
  Find<QSpinBox>(page, "seStartBlockNumber")->setValue(7);
  Click(page, "btnLoadData");
  const std::string bytes(data.constData(), 65);
  EXPECT_EQ(Actions(), (Strings{"BlockType=0", "BlockNumber=0", "BlockDataHex=" + hexText(bytes.substr(0, 64)) + " ",
                                "LoadBlockData()", "BlockType=0", "BlockNumber=1",
                                "BlockDataHex=" + hexText(bytes.substr(64)) + " ", "LoadBlockData()"}));
  EXPECT_EQ(Spin("seStartBlockNumber"), 0);
  EXPECT_EQ(Spin("seBarcodeDataLength"), 65);

  // An empty file loads no block and names no data.
  Open(QByteArray());
  ClearJournal();
  Click(page, "btnLoadData");
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(Spin("seBarcodeDataLength"), 0);
}

TEST_F(TwoDBarcodeTest, FailedBlockEndsTheLoad) {
  Open(AllBytes(200));
  World::instance().script("LoadBlockData", {0, 51});
  Click(page, "btnLoadData");
  EXPECT_EQ(Calls(), (Strings{"LoadBlockData", "LoadBlockData"}));
  EXPECT_EQ(Spin("seBarcodeDataLength"), 0);
}

// Blocks are numbered up to 255: a larger file is refused at open, the page keeps its data.
TEST_F(TwoDBarcodeTest, OversizedFileRefused) {
  Open(AllBytes(10));
  Open(AllBytes(int(Tfm2DBarcode::MaxDataSize) + 1));
  ASSERT_EQ(TestDialogs.messages.size(), 1u);
  EXPECT_EQ(TestDialogs.messages[0].text, "Файл слишком велик: 16385 байт, допустимо не более 16384 байт");
  EXPECT_EQ(page->Data().size(), 10);
  EXPECT_EQ(Edit(page, "edtStatus")->text(), "Файл открыт, длина 10 байт");
  Open(AllBytes(int(Tfm2DBarcode::MaxDataSize)));
  EXPECT_EQ(page->Data().size(), Tfm2DBarcode::MaxDataSize);
}

// A file gone since it was picked: the reason in our words, the data and status stay.
TEST_F(TwoDBarcodeTest, AMissingFileIsNamedAndKeepsTheData) {
  Open(AllBytes(10));
  const QString missing = dir.filePath("gone.bin");
  TestDialogs.openFiles.push_back(missing);
  Click(page, "btnOpenFile");
  EXPECT_EQ(TestDialogs.texts(), QStringList{"Не удалось открыть файл \"" + missing + "\": нет такого файла или папки"});
  EXPECT_EQ(page->Data().size(), 10);
  EXPECT_EQ(Edit(page, "edtStatus")->text(), "Файл открыт, длина 10 байт");
}

// The file's bytes, all 256 values among them, read back from each kind of code.
class TwoDBarcodeKinds : public TwoDBarcodeTest, public ::testing::WithParamInterface<int> {};

TEST_P(TwoDBarcodeKinds, FromLoadedBlocks) {
  const QByteArray data = AllBytes(GetParam() == 0 ? 300 : 256);
  Find<QComboBox>(page, "cbBarcodeType")->setCurrentIndex(GetParam());
  Find<QSpinBox>(page, "seBarcodeParameter3")->setValue(3);
  Open(data);
  Click(page, "btnLoadData");
  ClearJournal();
  Click(page, "btnPrint2DBarcode");
  const int type = Find<QComboBox>(page, "cbBarcodeType")->currentData().toInt();
  Strings want = {"BarcodeType=" + std::to_string(type), "BarcodeDataLength=" + std::to_string(data.size())};
  Strings common = CommonParams(type);
  common[4] = "BarcodeParameter3=3";
  want.insert(want.end(), common.begin(), common.end());
  want.push_back("Print2DBarcode()");
  EXPECT_EQ(Actions(), want);
  ASSERT_EQ(Printed().size(), 1u);
  EXPECT_EQ(DecodePicture(Printed()[0].picture).bytes, data.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Types, TwoDBarcodeKinds, ::testing::Values(0, 1, 2, 3, 4));

}  // namespace
