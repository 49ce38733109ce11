/*
 * Drives the page that prints barcodes with PrintBarcodeUsingPrinter. It checks the settings sent
 * first, the feed, cut and check line that follow, and the run through every kind. Entries in the
 * type list carry the printer's code as item data, and the page sends that code rather than the
 * list index. A scripted error from the print call ends the action, or the run, at that point.
 */
#include <QCheckBox>
#include <QComboBox>

#include "DecodePicture.h"
#include "PageFixture.h"
#include "fmuPrintBarcodePrinter.h"

using namespace zentor;

namespace {

class PrintBarcodePrinterTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    World::instance().sleepMs = [this](int ms) { slept.push_back(ms); };
    page = MakePageOnMain<TfmPrintBarcodePrinter>();
    ClearJournal();
  }
  std::vector<PaperPicture>& Printed() { return paperPictures(World::instance().device()); }
  const std::vector<std::string>& Paper() { return World::instance().device().paper; }

  std::vector<int> slept;
  TfmPrintBarcodePrinter* page = nullptr;
};

TEST_F(PrintBarcodePrinterTest, TypeListCarriesThePrintersCodes) {
  auto* types = Find<QComboBox>(page, "cbBarcodeType");
  ASSERT_EQ(types->count(), 18);
  EXPECT_EQ(types->currentIndex(), 0);
  EXPECT_EQ(types->itemText(2), "EAN13 (JAN)");
  // Item data is not the index: index 9 carries code 10 and index 17 carries code 20.
  EXPECT_EQ(types->itemData(9).toInt(), 10);
  EXPECT_EQ(types->itemData(17).toInt(), 20);
}

// The selected kind's code goes to the driver; the cut, its wait, then the check line.
TEST_F(PrintBarcodePrinterTest, OneCodeThenCutAndCheckLine) {
  Find<QComboBox>(page, "cbBarcodeType")->setCurrentIndex(9);  // PDF417, code 10
  Edit(page, "edtBarcode")->setText("Печать 2");
  Click(page, "btnPrintBarcodeUsingPrinter");
  // After the print come a feed of 10 lines, a full cut, and then the 72-byte check line through
  // PrintLine.
  EXPECT_EQ(Actions(), (Strings{"LineNumber=100", "BarWidth=2", "HRIPosition=0", "FontType=0", "BarcodeType=10",
                                "BarCode=Печать 2", "PrintBarcodeUsingPrinter()", "UseJournalRibbon=False",
                                "UseReceiptRibbon=True", "UseSlipDocument=False", "StringQuantity=10",
                                "FeedDocument()", "CutType=True", "CutCheck()", "FontType=1", "GetFontMetrics()",
                                "LineNumber=10", "LineData=" + hexText(std::string(72, '\xFF')), "PrintLine()"}));
  EXPECT_EQ(slept, (std::vector<int>{100}));
  ASSERT_EQ(Printed().size(), 1u);
  // Cyrillic data goes to the driver and reads back unchanged.
  EXPECT_EQ(DecodePicture(Printed()[0].picture).bytes, "Печать 2");
}

TEST_F(PrintBarcodePrinterTest, FailedPrintEndsTheAction) {
  World::instance().script("PrintBarcodeUsingPrinter", {51});
  Click(page, "btnPrintBarcodeUsingPrinter");
  // The failure ends the action right after the print call, so no feed, cut or check line is sent.
  EXPECT_EQ(Calls(), Strings{"PrintBarcodeUsingPrinter"});
  EXPECT_EQ(PanelText("edtResult"), "(51) Некорректный параметр в команде");
}

// Seventeen kinds, each under a rule and its caption; CODE32 is not among them. The kinds
// the writer draws read back as their data.
TEST_F(PrintBarcodePrinterTest, AllCodesInARow) {
  Find<QCheckBox>(page, "chbCutPaper")->setChecked(false);
  Find<QCheckBox>(page, "chbPrintMaxWidth")->setChecked(false);
  Click(page, "btnPrintAllBarcodes");
  const Strings actions = Actions();
  Strings types;
  for (const auto& a : actions)
    if (a.rfind("BarcodeType=", 0) == 0) types.push_back(a.substr(12));
  // Seventeen codes are sent in list order; code 20, the last entry, is not among them.
  EXPECT_EQ(types, (Strings{"0", "1", "2", "3", "4", "5", "6", "7", "8", "10", "11", "12", "13", "14", "15", "16",
                            "17"}));
  // The four settings are sent once. Each code then gets a rule line, a caption line, its type and
  // data, and the print call.
  const Strings head(actions.begin(), actions.begin() + 10);
  EXPECT_EQ(head, (Strings{"LineNumber=100", "BarWidth=2", "HRIPosition=0", "FontType=0",
                           "StringForPrinting=-----------------------------------", "PrintString()",
                           "StringForPrinting=UPC-A: ", "PrintString()", "BarcodeType=0",
                           "BarCode=123456789012"}));
  // Seventeen codes with three calls each (two PrintString and one print) make 51.
  EXPECT_EQ(Calls().size(), 51u);
  std::map<std::string, std::string> read;
  // Pictures are keyed by the format the decoder finds, so each readable kind must appear with its
  // data.
  for (const auto& p : Printed()) {
    const auto d = DecodePicture(p.picture);
    read[d.format] = d.bytes;
  }
  EXPECT_EQ(read, (std::map<std::string, std::string>{{"UPC-A", "123456789012"},
                                                       {"EAN-13", "1234567890128"},
                                                       {"EAN-8", "12345670"},
                                                       {"Code39", "123456789012"},
                                                       {"ITF", "123456789012"},
                                                       {"Codabar", "123456789012"},
                                                       {"Code93", "123456789012"},
                                                       {"Code128", "123456789012"},
                                                       {"PDF417", "123456789012"}}));
  // What the writer cannot draw is a note on paper.
  EXPECT_NE(std::find(Paper().begin(), Paper().end(), "<GS1 DataBar Limited: 1234567890123>"), Paper().end());
}

// The first refusal ends the run; that code's rule and caption are already on paper.
TEST_F(PrintBarcodePrinterTest, AllCodesStopAtTheFirstRefusal) {
  // The third print call fails with 51, so the run ends after three codes, which is nine calls.
  World::instance().script("PrintBarcodeUsingPrinter", {0, 0, 51});
  Click(page, "btnPrintAllBarcodes");
  EXPECT_EQ(Calls(), (Strings{"PrintString", "PrintString", "PrintBarcodeUsingPrinter", "PrintString", "PrintString",
                              "PrintBarcodeUsingPrinter", "PrintString", "PrintString", "PrintBarcodeUsingPrinter"}));
  ASSERT_GE(Paper().size(), 2u);
  // The paper ends with the refused code's caption, with its rule just before it.
  EXPECT_EQ(Paper().back(), "EAN13: ");
  EXPECT_EQ(Paper()[Paper().size() - 2], "-----------------------------------");
}

}  // namespace
