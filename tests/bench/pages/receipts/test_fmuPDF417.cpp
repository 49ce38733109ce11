/*
 * Drives the PDF417 page. A byte file is opened through the test dialogs and printed as a 2D
 * barcode, with the list choices as parameters. The printed picture is then decoded and compared
 * with the file. SetUp clears the journal after building the page, so Actions and Calls hold only
 * what each test clicks.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>

#include "DecodePicture.h"
#include "PageFixture.h"
#include "fmuPDF417.h"

using namespace zentor;

namespace {

class PDF417Test : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    page = MakePage<TfmPDF417>();
    ClearJournal();
  }
  void Open(const QByteArray& bytes) {
    // Open writes the bytes to a temporary file and queues its path as the answer to the page's
    // next open-file dialog.
    QFile f(dir.filePath("data.bin"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    TestDialogs.openFiles.push_back(f.fileName());
    Click(page, "btnOpenFile");
  }
  QTemporaryDir dir;
  TfmPDF417* page = nullptr;
};

// The file's bytes as hex with a blank after the last byte, the parameters from the lists;
// the code reads back as those bytes.
TEST_F(PDF417Test, PrintsTheFilesBytes) {
  // The length is passed explicitly because the data starts with a zero byte, where a plain C
  // string would end.
  const QByteArray data("\x00\x01\xFFtext\xD0\x9F", 9);
  Open(data);
  EXPECT_EQ(Edit(page, "edtStatus")->text(), "Файл открыт, длина 9 байт");
  // Index 4 of the column list is sent as BarcodeParameter1=4.
  Find<QComboBox>(page, "cbColumnCount")->setCurrentIndex(4);
  Find<QComboBox>(page, "cbBarcodeAlignment")->setCurrentIndex(1);
  Click(page, "btnPrintPDF417");
  Strings want = {"BarcodeType=0", "BlockDataHex=00 01 FF 74 65 78 74 D0 9F ", "BarcodeParameter1=4",
                  "BarcodeParameter2=0", "BarcodeParameter3=3", "BarcodeParameter4=3", "BarcodeParameter5=0",
                  "BarcodeAlignment=1", "LoadAndPrint2DBarcode()"};
  want.insert(want.end(), CutActions.begin(), CutActions.end());
  EXPECT_EQ(Actions(), want);
  auto& printed = paperPictures(World::instance().device());
  ASSERT_EQ(printed.size(), 1u);
  const auto d = DecodePicture(printed[0].picture);
  EXPECT_EQ(d.format, "PDF417");
  EXPECT_EQ(d.bytes, data.toStdString());
}

// The window's first-run defaults leave the page's own choice of "3" alone.
TEST_F(PDF417Test, OnTheMainWindowAtFirstStartModuleWidthAndSymbolHeightAreThree) {
  auto* shown = MakePageOnMain<TfmPDF417>();
  EXPECT_EQ(Find<QComboBox>(shown, "cbModuleWidth")->currentText(), "3");
  EXPECT_EQ(Find<QComboBox>(shown, "cbSymbolHeight")->currentText(), "3");
  EXPECT_EQ(Find<QComboBox>(shown, "cbColumnCount")->currentIndex(), 0);
}

TEST_F(PDF417Test, FailedPrintDoesNotCut) {
  Open("abc");
  // The scripted 51 makes the print call fail, so the cut steps that otherwise follow a print are
  // not sent.
  World::instance().script("LoadAndPrint2DBarcode", {51});
  Click(page, "btnPrintPDF417");
  EXPECT_EQ(Calls(), Strings{"LoadAndPrint2DBarcode"});
  ClearJournal();
  // Cutting on its own still sends the whole cut sequence.
  Click(page, "btnCutPaper");
  EXPECT_EQ(Actions(), CutActions);
}

}  // namespace
