/*
 * Checks text printing on the emulated register: font metrics, lines added to the device's paper
 * vector, wrapping at 48 characters, and the register's CP866 code page with its character
 * references. It also checks that refused or busy commands print nothing. The paper can be written
 * to a file once with writePaperFile, or appended line by line when World::paperFile is set. Each
 * test starts from a reset World.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Emulator.h"
#include "Zentor.h"
#include "behaviours/FontMetrics.h"
#include "EmulatorTestTools.h"

using namespace zentor;
using ::testing::ElementsAre;

class PrintingTest : public ::testing::Test {
 protected:
  void SetUp() override { World::instance().reset(); }
  std::vector<std::string>& paper() { return World::instance().device().paper; }
  TZentor d;
};

TEST_F(PrintingTest, FontMetricsOfEachFont) {
  // Font 1 is 576 dots wide with 12-dot characters, which gives the 48 characters a line that the
  // wrap tests rely on.
  d.setFontType(1);
  ASSERT_EQ(d.GetFontMetrics(), kOk);
  EXPECT_EQ(d.PrintWidth(), 576);
  EXPECT_EQ(d.CharWidth(), 12);
  EXPECT_EQ(d.CharHeight(), 24);
  EXPECT_EQ(d.FontCount(), 7);
  // With FontCount 7 the valid types are 1 to 7; 0 and 8 are the nearest values outside, on each
  // side.
  for (int bad : {0, 8, -1}) {
    d.setFontType(bad);
    EXPECT_EQ(d.GetFontMetrics(), kBadParam) << bad;
  }
}

TEST_F(PrintingTest, FontWithoutCharacterWidth) {
  // fonts is indexed from zero, so fonts[2] is font type 3. A character width of 0 is reported as
  // it is, not refused.
  World::instance().device().state<PrinterFonts>().fonts[2].charWidth = 0;
  d.setFontType(3);
  ASSERT_EQ(d.GetFontMetrics(), kOk);
  EXPECT_EQ(d.CharWidth(), 0);
}

TEST_F(PrintingTest, StringsGoOntoThePaper) {
  d.setStringForPrinting("Строка");
  ASSERT_EQ(d.PrintString(), kOk);
  // An empty string still adds one empty line.
  d.setStringForPrinting("");
  ASSERT_EQ(d.PrintString(), kOk);
  d.setFontType(2);
  // "\r\n", "\n" and a lone "\r" each end a line, giving three lines and no empty one.
  d.setStringForPrinting("a\r\nb\nc\r");
  ASSERT_EQ(d.PrintStringWithFont(), kOk);
  d.setStringForPrinting("WIDE");
  ASSERT_EQ(d.PrintWideString(), kOk);
  // FeedDocument with 2 adds two empty lines; the cut afterwards adds kPartialCutLine.
  d.setStringQuantity(2);
  ASSERT_EQ(d.FeedDocument(), kOk);
  d.setCutType(true);
  ASSERT_EQ(d.CutCheck(), kOk);
  EXPECT_THAT(paper(), ElementsAre("Строка", "", "a", "b", "c", "WIDE", "", "", std::string(kPartialCutLine)));
}

TEST_F(PrintingTest, WrapAtTheStandardFontWidthCountingCharacters) {
  const std::string line48(48, 'x');
  // Wrapping counts characters, not UTF-8 bytes: the 48 x's fill the line, and the two-byte "ЯЯ"
  // starts the next one before "\n" breaks again.
  d.setStringForPrinting(line48 + "ЯЯ\n" + line48);
  ASSERT_EQ(d.PrintStringWithWrap(), kOk);
  EXPECT_THAT(paper(), ElementsAre(line48, "ЯЯ", line48));
}

// The register prints in CP866: a character it lacks prints as "?", a reference "&#N;" as
// CP866's character N. The paper and the print buffer hold the line as printed, in UTF-8.
TEST_F(PrintingTest, LinesPrintAsTheRegistersCodePageShowsThem) {
  const struct {
    const char* sent;
    const char* printed;
  } cases[] = {
      {"Кофе ☕ эспрессо €", "Кофе ? эспрессо ?"},
      {"À la carte №1 ░", "? la carte №1 ░"},
      {"&#128;&#159;&#224;&#65;&#0065;", "АЯрAA"},
      {"&#0;&#9;&#10;&#127;&#256;&#99999999999;", "??????"},  // no printable character
      {"&#65 &#; &#x41; & #65; &#", "&#65 &#; &#x41; & #65; &#"},  // no reference
      {"&#38;#65;", "&#65;"},
  };
  ASSERT_EQ(d.ClearPrintBuffer(), kOk);
  std::vector<std::string> printed;
  for (const auto& k : cases) {
    d.setStringForPrinting(k.sent);
    ASSERT_EQ(d.PrintString(), kOk);
    printed.push_back(k.printed);
  }
  EXPECT_EQ(paper(), printed);
  // Format 2 reads the buffered line back as UTF-8 text, matching the paper.
  d.setPrintBufferFormat(2);
  d.setLineNumber(0);
  ASSERT_EQ(d.ReadPrintBufferLine(), kOk);
  EXPECT_EQ(d.StringForPrinting(), "Кофе ? эспрессо ?");

  // A reference is one character of the line it wraps in.
  paper().clear();
  std::string references;
  // 49 references of six bytes each: each counts as one character, so 48 fill the first line and 1
  // is left over.
  for (int i = 0; i < 49; ++i) references += "&#128;";
  d.setStringForPrinting(references);
  ASSERT_EQ(d.PrintStringWithWrap(), kOk);
  std::string line48;
  for (int i = 0; i < 48; ++i) line48 += "А";
  EXPECT_THAT(paper(), ElementsAre(line48, "А"));
}

TEST_F(PrintingTest, RejectedOrBusyPrintsNothing) {
  d.setStringForPrinting("x");
  // Type 9 is outside the seven fonts.
  d.setFontType(9);
  EXPECT_EQ(d.PrintStringWithFont(), kBadParam);
  // Both 0 and 256 are refused.
  for (int n : {0, 256}) {
    d.setStringQuantity(n);
    EXPECT_EQ(d.FeedDocument(), kBadParam);
  }
  // The script makes the next PrintString return kBusy. The empty paper afterwards shows that none
  // of the calls in this test printed.
  World::instance().script("PrintString", {kBusy});
  EXPECT_EQ(d.PrintString(), kBusy);
  EXPECT_TRUE(paper().empty());
}

TEST_F(PrintingTest, PaperRecordToAFile) {
  d.setStringForPrinting("Первая\nвторая");
  ASSERT_EQ(d.PrintString(), kOk);
  // mkdtemp replaces the XXXXXX in tmpl itself, so tmpl then holds the new directory's path.
  char tmpl[] = "/tmp/paperXXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl;
  ASSERT_TRUE(writePaperFile(World::instance().device(), dir + "/paper.txt"));
  std::ifstream f(dir + "/paper.txt");
  std::stringstream s;
  s << f.rdbuf();
  // The embedded "\n" gave two paper lines, and the file ends each line with "\n".
  EXPECT_EQ(s.str(), "Первая\nвторая\n");
  // A missing parent directory makes writePaperFile return false rather than create it.
  EXPECT_FALSE(writePaperFile(World::instance().device(), dir + "/missing/paper.txt"));
  std::filesystem::remove_all(dir);
}

TEST_F(PrintingTest, PaperFileGrowsWithEveryPrint) {
  char tmpl[] = "/tmp/paperXXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl;
  auto& w = World::instance();
  // While paperFile is set, each print appends its lines to the file.
  w.paperFile = dir + "/paper.txt";
  auto read = [&] {
    std::ifstream f(w.paperFile);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  };
  d.setStringForPrinting("Первая");
  d.PrintString();
  EXPECT_EQ(read(), "Первая\n");
  d.setStringForPrinting("вторая");
  d.PrintString();
  // Beep adds no line, so the file stays as it was.
  d.Beep();
  EXPECT_EQ(read(), "Первая\nвторая\n");
  // Cleared before the directory is removed, so the World no longer names a file inside it.
  w.paperFile.clear();
  std::filesystem::remove_all(dir);
}
