/*
 * Drives the print-line page on the main window through its widgets, then checks the driver
 * actions recorded in the journal and the lines that reach the simulated paper. The fixture builds
 * the page and clears the journal, so each test sees only its own calls. Its helpers set model
 * parameter 55 and the byte-count spin. "btnPrintLine" sends a hex line that is printed LineNumber
 * times. "btnBlackLine" checks the byte count against parameter 55, or against the font's metrics
 * when the parameter is zero, and refuses a longer line with a message before anything is printed.
 */
#include <QCheckBox>
#include <QSpinBox>

#include "PageFixture.h"
#include "behaviours/FontMetrics.h"
#include "behaviours/ModelParams.h"
#include "behaviours/TextPrinting.h"
#include "fmuPrintLine.h"

using namespace zentor;

namespace {

class PrintLineTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    page = MakePageOnMain<TfmPrintLine>();
    ClearJournal();
  }
  // Parameter 55 is the width limit the black-line button reads; a zero makes the page ask
  // GetFontMetrics instead.
  void setMaxLineWidth(int64_t w) { modelParams(World::instance().device()).params[55].value = TVariant(w); }
  void setByteCount(int n) { Find<QSpinBox>(page, "seByteCount")->setValue(n); }
  std::vector<std::string>& paper() { return World::instance().device().paper; }

  TfmPrintLine* page = nullptr;
};

TEST_F(PrintLineTest, AnyLineFromHex) {
  Edit(page, "edtLineData")->setText("FF 00 81");
  Find<QSpinBox>(page, "seLineNumber")->setValue(2);
  Find<QCheckBox>(page, "chbUseJournalRibbon")->setChecked(false);
  Click(page, "btnPrintLine");
  EXPECT_EQ(Actions(), (Strings{"UseReceiptRibbon=True", "UseJournalRibbon=False", "UseSlipDocument=True",
                                "DelayedPrint=False", "UseSlipCheck=False", "LineDataHex=FF 00 81", "LineNumber=2",
                                "LineSwapBytes=False", "PrintLine()"}));
  // LineNumber=2 means two copies, so the paper holds the same raster line twice.
  EXPECT_EQ(paper(), Strings(2, rasterLineText(std::string("\xFF\x00\x81", 3))));
}

TEST_F(PrintLineTest, DefaultLineIsTwelveBlackBytesTenTimes) {
  Click(page, "btnPrintLine");
  EXPECT_EQ(paper(), Strings(10, rasterLineText(std::string(12, '\xFF'))));
  // Text that is not hex makes the driver answer -3, which the result panel shows.
  Edit(page, "edtLineData")->setText("XYZ");
  Click(page, "btnPrintLine");
  EXPECT_EQ(PanelText("edtResult"), "(-3) Некорректное значение параметра");
}

// The black line fits the printer's line width: exactly the width prints, one byte more does not.
TEST_F(PrintLineTest, BlackLineWidthFromTheModelParameter) {
  setMaxLineWidth(72);
  setByteCount(72);
  Click(page, "btnBlackLine");
  EXPECT_EQ(Actions(), (Strings{"FontType=1", "ModelParamNumber=55", "ReadModelParamValue()",
                                "LineData=" + hexText(std::string(72, '\xFF')), "LineNumber=20", "PrintLine()"}));
  // The black line goes out with LineNumber=20, so twenty copies reach the paper.
  EXPECT_EQ(paper().size(), 20u);

  ClearJournal();
  // 73 is one byte over the 72 limit, so only the parameter read is journaled and the paper keeps
  // its 20 lines.
  setByteCount(73);
  Click(page, "btnBlackLine");
  EXPECT_EQ(TestDialogs.texts(), QStringList{"Неверная длина линии"});
  EXPECT_EQ(Calls(), (Strings{"ReadModelParamValue"}));
  EXPECT_EQ(paper().size(), 20u);
}

TEST_F(PrintLineTest, BlackLineWidthFromTheFontWhenTheParameterIsZero) {
  setMaxLineWidth(0);
  setByteCount(72);  // 576 dots / 8
  Click(page, "btnBlackLine");
  EXPECT_EQ(Calls(), (Strings{"ReadModelParamValue", "GetFontMetrics", "PrintLine"}));
  EXPECT_TRUE(TestDialogs.messages.empty());

  setByteCount(73);
  Click(page, "btnBlackLine");
  EXPECT_EQ(TestDialogs.texts(), QStringList{"Неверная длина линии"});

  // Metrics that fail end the action quietly.
  ClearJournal();
  World::instance().script("GetFontMetrics", {51});
  Click(page, "btnBlackLine");
  // With the metrics call failing, PrintLine never follows it.
  EXPECT_EQ(Calls(), (Strings{"ReadModelParamValue", "GetFontMetrics"}));
  EXPECT_EQ(TestDialogs.messages.size(), 1u);
}

}  // namespace
