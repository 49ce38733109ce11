/*
 * Drives the barcode page through its three print buttons. It checks the driver properties and
 * calls each button sends, the waits asked for, and the pictures left on paper, which are decoded
 * back to their data. The fixture replaces sleeping with a recorder, so slept lists the waits in
 * milliseconds without delaying the test, and it clears the journal after building the page.
 * Options on the page add a full-width check line after the code and a paper cut, each with its
 * own calls.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>

#include "DecodePicture.h"
#include "PageFixture.h"
#include "fmuPrintBarcode.h"

using namespace zentor;

namespace {

class PrintBarcodeTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    World::instance().sleepMs = [this](int ms) { slept.push_back(ms); };
    page = MakePageOnMain<TfmPrintBarcode>();
    ClearJournal();
  }
  void SetType(int index) { Find<QComboBox>(page, "cbBarcodeType")->setCurrentIndex(index); }
  void Check(const char* name, bool on) { Find<QCheckBox>(page, name)->setChecked(on); }
  std::vector<PaperPicture>& Printed() { return paperPictures(World::instance().device()); }

  std::vector<int> slept;
  TfmPrintBarcode* page = nullptr;
};

TEST_F(PrintBarcodeTest, InitialiseFillsTheAlignments) {
  auto* align = Find<QComboBox>(page, "cbBarcodeAlignment");
  // Once the page is initialised, it lists three alignments and thirteen barcode types.
  ASSERT_EQ(align->count(), 3);
  EXPECT_EQ(align->itemText(0), "По центру");
  EXPECT_EQ(align->itemText(2), "Вправо");
  EXPECT_EQ(Find<QComboBox>(page, "cbBarcodeType")->count(), 13);
}

// Code 128 auto as graphics, then the paper cut with its waits; the code reads back.
TEST_F(PrintBarcodeTest, GraphicsThenCut) {
  SetType(4);
  Click(page, "btnPrintBarcodeGraph");
  Strings want = {"UseReceiptRibbon=True", "LineNumber=100", "FirstLineNumber=1", "BarCode=12345678901234567890",
                  "BarcodeType=4", "BarWidth=2", "BarcodeAlignment=0", "PrintBarcodeText=0", "PrintBarcodeGraph()"};
  want.insert(want.end(), CutActions.begin(), CutActions.end());
  EXPECT_EQ(Actions(), want);
  EXPECT_EQ(slept, (std::vector<int>{100, 100}));
  ASSERT_EQ(Printed().size(), 1u);
  // The picture is as tall as the LineNumber sent, 100.
  EXPECT_EQ(Printed()[0].picture.height, 100);
  EXPECT_EQ(DecodePicture(Printed()[0].picture).bytes, "12345678901234567890");
}

// The graphics check line: 80 bytes of 0xFF into lines 1..10, drawn; no cut when unchecked.
TEST_F(PrintBarcodeTest, GraphicsCheckLineWithoutCut) {
  SetType(5);
  Check("chbPrintMaxWidth", true);
  Check("chbCutPaper", false);
  Click(page, "btnPrintBarcodeGraph");
  Strings tail;
  for (int n = 1; n <= 10; ++n) tail.insert(tail.end(), {"LineNumber=" + std::to_string(n), "LoadLineData()"});
  tail.insert(tail.end(), {"FirstLineNumber=1", "LastLineNumber=10", "Draw()"});
  Strings actions = Actions();
  // Guards the index and the tail slice below.
  ASSERT_GT(actions.size(), tail.size() + 1);
  // The tenth action sets the check line's data: 80 bytes with every bit set.
  EXPECT_EQ(actions[9], "LineData=" + hexText(std::string(80, '\xFF')));
  EXPECT_EQ(Strings(actions.end() - static_cast<long>(tail.size()), actions.end()), tail);
  EXPECT_EQ(slept, (std::vector<int>{100}));
  ASSERT_EQ(Printed().size(), 2u);
  // The check line is the second picture, and it is 10 lines high.
  EXPECT_EQ(Printed()[1].picture.height, 10);
}

// A kind the method does not print ends the action at the print: no check line, no cut.
TEST_F(PrintBarcodeTest, RefusedKindEndsTheAction) {
  Check("chbPrintMaxWidth", true);
  Click(page, "btnPrintBarcodeGraph");  // type 0: Code 128A, lines only
  // Code 55 stops the action after the print call, so the checked max-width option sends nothing.
  EXPECT_EQ(Calls(), Strings{"PrintBarcodeGraph"});
  EXPECT_EQ(PanelText("edtResult"), "(55) Команда не поддерживается устройством");
  ClearJournal();
  SetType(3);  // QR: graphics only
  Click(page, "btnPrintBarcodeLine");
  EXPECT_EQ(Calls(), Strings{"PrintBarcodeLine"});
  EXPECT_TRUE(Printed().empty());
}

TEST_F(PrintBarcodeTest, LineThenCheckLineAndCut) {
  SetType(2);
  Edit(page, "edtBarcode")->setText("123456");
  Check("chbPrintMaxWidth", true);
  // Text option 3 prints the barcode text both above and below the code.
  Find<QComboBox>(page, "cbPrintBarcodeText")->setCurrentIndex(3);
  Click(page, "btnPrintBarcodeLine");
  Strings want = {"UseReceiptRibbon=True", "LineNumber=100", "BarCode=123456", "BarcodeType=2", "BarWidth=2",
                  "BarcodeAlignment=0", "PrintBarcodeText=3", "LineSwapBytes=False", "PrintBarcodeLine()",
                  "FontType=1", "GetFontMetrics()", "LineNumber=10", "LineData=" + hexText(std::string(72, '\xFF')),
                  "PrintLine()"};
  want.insert(want.end(), CutActions.begin(), CutActions.end());
  EXPECT_EQ(Actions(), want);
  EXPECT_EQ(slept, (std::vector<int>{100, 100, 100}));
  // The text above and below the code.
  const auto& paper = World::instance().device().paper;
  ASSERT_EQ(Printed().size(), 1u);
  // Printed()[0].line locates the code on paper; its text sits on the line before and the line
  // after.
  EXPECT_EQ(paper.at(Printed()[0].line - 1), "123456");
  EXPECT_EQ(paper.at(Printed()[0].line + 1), "123456");
}

TEST_F(PrintBarcodeTest, Ean13) {
  Check("chbCutPaper", false);
  Click(page, "btnPrintBarcode");  // 20 digits are no EAN-13
  // Only the barcode and the print call are sent, with no ribbon or line settings, and error 51
  // comes back.
  EXPECT_EQ(Actions(), (Strings{"BarCode=12345678901234567890", "PrintBarCode()"}));
  EXPECT_EQ(PanelText("edtResult"), "(51) Некорректный параметр в команде");
  Edit(page, "edtBarcode")->setText("460123456789");
  Click(page, "btnPrintBarcode");
  ASSERT_EQ(Printed().size(), 1u);
  const auto d = DecodePicture(Printed()[0].picture);
  EXPECT_EQ(d.format, "EAN-13");
  // Twelve digits go in and thirteen come out: the decoder sees the added check digit 3.
  EXPECT_EQ(d.bytes, "4601234567893");
}

// Every kind the driver draws reads back as the data typed (with the check digit the
// symbology adds).
struct TKind {
  // The index in the barcode type list.
  int type;
  // The object name of the print button to click.
  const char* button;
  const char* data;
  // What the decoder must read, including any check digit the symbology adds.
  const char* decoded;
};
class PrintBarcodeKinds : public PrintBarcodeTest, public ::testing::WithParamInterface<TKind> {};

TEST_P(PrintBarcodeKinds, ReadsBack) {
  const auto k = GetParam();
  SetType(k.type);
  Edit(page, "edtBarcode")->setText(QString::fromUtf8(k.data));
  // Types modulo 3 cover all three alignments across the table.
  Find<QComboBox>(page, "cbBarcodeAlignment")->setCurrentIndex(k.type % 3);
  Click(page, k.button);
  EXPECT_EQ(PanelText("edtResult"), "(0) Ошибок нет");
  ASSERT_EQ(Printed().size(), 1u);
  EXPECT_EQ(DecodePicture(Printed()[0].picture).bytes, k.decoded);
}

INSTANTIATE_TEST_SUITE_P(Table, PrintBarcodeKinds,
                         ::testing::Values(TKind{0, "btnPrintBarcodeLine", "ABC-123", "ABC-123"},
                                           TKind{1, "btnPrintBarcodeLine", "abc-123", "abc-123"},
                                           TKind{3, "btnPrintBarcodeGraph", "https://x.test/?a=1", "https://x.test/?a=1"},
                                           TKind{5, "btnPrintBarcodeLine", "CODE39 TEXT", "CODE39 TEXT"},
                                           TKind{6, "btnPrintBarcodeGraph", "CODE93", "CODE93"},
                                           TKind{7, "btnPrintBarcodeGraph", "1234567890123", "12345678901231"},
                                           TKind{8, "btnPrintBarcodeLine", "12345678901", "123456789012"},
                                           TKind{9, "btnPrintBarcodeGraph", "0123456", "01234565"},
                                           TKind{10, "btnPrintBarcodeGraph", "PDF417 data", "PDF417 data"},
                                           TKind{11, "btnPrintBarcodeGraph", "AZTEC", "AZTEC"},
                                           TKind{12, "btnPrintBarcodeLine", "12345678", "12345678"}));

}  // namespace
