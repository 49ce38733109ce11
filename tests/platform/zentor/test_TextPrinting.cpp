/*
 * These tests cover text-printing behaviours against the emulated device's paper record: document
 * titles and the FN document number, reading the print buffer back, raster lines, and the port
 * lock shared between driver objects.
 */
#include <gtest/gtest.h>

#include "Emulator.h"
#include "Zentor.h"
#include "behaviours/Status.h"
#include "behaviours/Printing.h"
#include "behaviours/TextPrinting.h"

using namespace zentor;

namespace {

class TextPrintingTest : public ::testing::Test {
 protected:
  void SetUp() override { World::instance().reset(); }
  std::vector<std::string>& paper() { return World::instance().device().paper; }
  TZentor d;
};

TEST_F(TextPrintingTest, TitlesTakeTheFNsThroughNumbers) {
  d.setDocumentName("Док");
  d.setDocumentNumber(5);
  ASSERT_EQ(d.PrintDocumentTitle(), kOk);
  ASSERT_EQ(d.PrintDocumentTitle(), kOk);
  // Each title takes one FN number, so two titles advance the default by 2. The printed number is
  // still the DocumentNumber property.
  EXPECT_EQ(d.OpenDocumentNumber(), FnStatus{}.documentNumber + 2);
  EXPECT_EQ(paper(), (std::vector<std::string>{"Док  №5", "Док  №5"}));
}

TEST_F(TextPrintingTest, PrintBufferHoldsThePaperSinceItWasCleared) {
  paper() = {"old"};
  // Clearing marks the paper's current end, so "old" is not counted and the buffer holds one line.
  ASSERT_EQ(d.ClearPrintBuffer(), kOk);
  paper().push_back("a\tb");
  ASSERT_EQ(d.ReadPrintBufferLineNumber(), kOk);
  EXPECT_EQ(d.PrintBufferLineNumber(), 1);
  d.setLineNumber(0);
  // Format 1 drops the tab and format 2 keeps it.
  d.setPrintBufferFormat(1);
  ASSERT_EQ(d.ReadPrintBufferLine(), kOk);
  EXPECT_EQ(d.StringForPrinting(), "ab");
  d.setPrintBufferFormat(2);
  ASSERT_EQ(d.ReadPrintBufferLine(), kOk);
  EXPECT_EQ(d.StringForPrinting(), "a\tb");
  d.setLineNumber(1);
  EXPECT_EQ(d.ReadPrintBufferLine(), kBadParam);
}

TEST_F(TextPrintingTest, LinesFromTheLastWrittenDataProperty) {
  d.setLineNumber(1);
  d.setLineDataHex("FF 00");
  // The data property written last is what PrintLine uses, so the hex text is ignored here.
  d.setLineData(std::string("\x01", 1));
  d.setLineSwapBytes(true);
  ASSERT_EQ(d.PrintLine(), kOk);  // 0x01 reversed is 0x80
  d.setLineSwapBytes(false);
  d.setLineDataHex("FF 00");
  ASSERT_EQ(d.PrintLine(), kOk);
  EXPECT_EQ(paper(), (std::vector<std::string>{rasterLineText("\x80"), rasterLineText(std::string("\xFF\x00", 2))}));
  d.setLineData(std::string(97, '\xFF'));  // wider than the 96-byte line
  EXPECT_EQ(d.PrintLine(), kBadParam);
  // "GG" is not hex, which gives kInvalidValue rather than kBadParam.
  d.setLineDataHex("GG");
  EXPECT_EQ(d.PrintLine(), kInvalidValue);
}

TEST_F(TextPrintingTest, PortLockBelongsToOneObject) {
  TZentor other;
  ASSERT_EQ(d.LockPort(), kOk);
  EXPECT_EQ(d.LockPort(), kOk);
  EXPECT_EQ(other.LockPort(), kPortHeld);
  // UnlockPort answers kOk even to an object that does not own the lock, but only the owner's
  // unlock frees it.
  EXPECT_EQ(other.UnlockPort(), kOk);  // not the owner: the lock stays
  EXPECT_EQ(other.LockPort(), kPortHeld);
  ASSERT_EQ(d.UnlockPort(), kOk);
  EXPECT_EQ(other.LockPort(), kOk);
}

}  // namespace
