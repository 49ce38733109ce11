/*
 * Checks the encoding test page. Three static builders make the samples: the font code page as 16
 * rows, the device code page as 32 rows of numeric references, and an Armenian block as 12 rows.
 * Buttons load a sample into the memo and update its line count, and Print sends every memo line
 * with the chosen font. The tests also check what the emulated register puts on paper, stopping
 * between lines, and the font dialog.
 */
#include <QFontDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSpinBox>

#include "ClickLater.h"
#include "PageFixture.h"
#include "PrintMemo.h"
#include "fmuTestEncoding.h"

using namespace zentor;

namespace {

class TestEncodingTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    page = MakePageOnMain<TfmTestEncoding>();
    ClearJournal();
  }
  QPlainTextEdit* memo() { return Find<QPlainTextEdit>(page, "Memo"); }

  TfmTestEncoding* page = nullptr;
};

TEST(TestEncodingSamples, CodePageTable) {
  const QStringList lines = TfmTestEncoding::FontCodePageLines();
  ASSERT_EQ(lines.size(), 16);
  EXPECT_TRUE(lines[0].startsWith("0x00 "));
  // Each row is a five-character prefix followed by 16 characters.
  EXPECT_EQ(lines[0].size(), 5 + 16);
  EXPECT_EQ(lines[3], "0x30 0123456789:;<=>?");
  EXPECT_EQ(lines[15], "0xf0 ðñòóôõö÷øùúûüýþÿ");
}

TEST(TestEncodingSamples, DeviceCodePageReferences) {
  const QStringList lines = TfmTestEncoding::EcrCodePageLines();
  // Each row holds eight decimal references and is labelled with the code of its first one.
  ASSERT_EQ(lines.size(), 32);
  EXPECT_EQ(lines[1], "0x08 &#8;&#9;&#10;&#11;&#12;&#13;&#14;&#15;");
  EXPECT_EQ(lines[31], "0xf8 &#248;&#249;&#250;&#251;&#252;&#253;&#254;&#255;");
}

TEST(TestEncodingSamples, Armenian) {
  const QStringList lines = TfmTestEncoding::ArmenianLines();
  // Twelve rows of eight cover 0x0530 up to 0x0588 + 7 = 0x058F.
  ASSERT_EQ(lines.size(), 12);
  EXPECT_EQ(lines[0], QString("0x0530: ") + QString::fromUcs4(U"\u0530\u0531\u0532\u0533\u0534\u0535\u0536\u0537"));
  EXPECT_EQ(lines[11], QString("0x0588: ") + QString::fromUcs4(U"\u0588\u0589\u058A\u058B\u058C\u058D\u058E\u058F"));
}

TEST_F(TestEncodingTest, ButtonsFillTheMemoAndItsLineCount) {
  Click(page, "btnArmenianText");
  EXPECT_EQ(MemoLines(memo()), TfmTestEncoding::ArmenianLines());
  EXPECT_EQ(Find<QLabel>(page, "lblLineCount")->text(), "12");
  Click(page, "edtEcrCodePage");
  EXPECT_EQ(MemoLines(memo()), TfmTestEncoding::EcrCodePageLines());
  EXPECT_EQ(Find<QLabel>(page, "lblLineCount")->text(), "32");
  // Filling the memo makes no register call.
  EXPECT_TRUE(Calls().empty());
}

TEST_F(TestEncodingTest, TheCodePageTableKeepsItsSixteenRowsAndPrintsThemExactly) {
  Click(page, "edtFontCodepage");
  const QStringList sample = TfmTestEncoding::FontCodePageLines();
  const QStringList shown = MemoLines(memo());
  ASSERT_EQ(shown.size(), 16);
  EXPECT_EQ(Find<QLabel>(page, "lblLineCount")->text(), "16");
  // CR and LF of the first row show as their pictures.
  EXPECT_EQ(shown[0].mid(5, 16), QString::fromUcs4(U"\u2400\u2401\u2402\u2403\u2404\u2405\u2406\u2407"
                                                   U"\u2408\u2409\u240A\u240B\u240C\u240D\u240E\u240F"));
  EXPECT_EQ(shown[3], sample[3]);
  Click(page, "btnPrint");
  Strings printed;
  // The 18 characters of "StringForPrinting=" are dropped to leave the printed text.
  for (const std::string& a : Actions())
    if (a.starts_with("StringForPrinting=")) printed.push_back(a.substr(18));
  ASSERT_EQ(printed.size(), 16u);
  // The sample's real characters are printed, not the pictures shown in the memo.
  for (int k = 0; k < 16; ++k) EXPECT_EQ(printed[k], sample[k].toStdString()) << k;
  // An edited memo prints as it stands.
  SetMemoLines(memo(), {"свой текст"});
  ClearJournal();
  Click(page, "btnPrint");
  EXPECT_EQ(std::ranges::count(Actions(), std::string("StringForPrinting=свой текст")), 1);
}

// The register prints each reference as its own character of that code, "?" where the code
// has none to show, and "?" for each character it lacks.
TEST_F(TestEncodingTest, TheDeviceCodePagePrintsTheRegistersCharacters) {
  // paper is a reference, so clearing it later empties the device's own record.
  std::vector<std::string>& paper = World::instance().device().paper;
  Click(page, "edtEcrCodePage");
  Click(page, "btnPrint");
  EXPECT_EQ(std::ranges::count(Calls(), std::string("PrintStringWithFont")), 32);
  EXPECT_EQ(MemoLines(memo()), TfmTestEncoding::EcrCodePageLines());
  ASSERT_EQ(paper.size(), 32u);
  EXPECT_EQ(paper[0], "0x00 ????????");
  EXPECT_EQ(paper[4], "0x20  !\"#$%&'");
  EXPECT_EQ(paper[15], "0x78 xyz{|}~?");
  EXPECT_EQ(paper[16], "0x80 АБВГДЕЖЗ");
  EXPECT_EQ(paper[22], "0xb0 ░▒▓│┤╡╢╖");
  EXPECT_EQ(paper[31], "0xf8 °∙·√№¤■\u00A0");

  paper.clear();
  Click(page, "btnArmenianText");
  Click(page, "btnPrint");
  ASSERT_EQ(paper.size(), 12u);
  // The register has none of the Armenian characters, so only the prefix survives and each of the
  // eight prints as "?".
  EXPECT_EQ(paper[0], "0x0530: ????????");
}

TEST_F(TestEncodingTest, PrintsTheMemoWithTheFont) {
  SetMemoLines(memo(), {"0x0530: Ա", "второй"});
  Find<QSpinBox>(page, "seFontType")->setValue(2);
  Click(page, "btnPrint");
  // FontType is written before the ribbon and slip flags, and then each line is sent with its own
  // PrintStringWithFont.
  EXPECT_EQ(Actions(), (Strings{"FontType=2", "UseReceiptRibbon=True", "UseJournalRibbon=True", "UseSlipDocument=True",
                                "UseSlipCheck=False", "StringForPrinting=0x0530: Ա", "PrintStringWithFont()",
                                "StringForPrinting=второй", "PrintStringWithFont()"}));
  // Font 10 is none of the emulated printer's: the first line fails and ends the print.
  Find<QSpinBox>(page, "seFontType")->setValue(10);
  ClearJournal();
  Click(page, "btnPrint");
  EXPECT_EQ(Calls(), (Strings{"PrintStringWithFont"}));
  EXPECT_FALSE(Find<QPushButton>(page, "btnStop")->isEnabled());
}

TEST_F(TestEncodingTest, EmptyMemoAndStop) {
  // The page starts with an empty memo, so Print sends nothing.
  Click(page, "btnPrint");
  EXPECT_TRUE(Calls().empty());

  Click(page, "btnArmenianText");
  // The stop fires once the first line is out, leaving one call of the twelve.
  ClickWhen(page, "btnStop", [] { return !Calls().empty(); });
  Click(page, "btnPrint");
  EXPECT_EQ(Calls(), (Strings{"PrintStringWithFont"}));
}

TEST_F(TestEncodingTest, FontDialogSetsTheMemoFont) {
  QFont chosen = memo()->font();
  chosen.setPointSize(chosen.pointSize() + 7);
  TestDialogs.onExec = [&](QDialog* d) {
    // The dialog is given the larger font and accepted, so the page takes that font.
    static_cast<QFontDialog*>(d)->setCurrentFont(chosen);
    d->done(QDialog::Accepted);
    return int(QDialog::Accepted);
  };
  Click(page, "btnFont1");
  EXPECT_EQ(memo()->font().pointSize(), chosen.pointSize());
  // Cancelled, the font stays.
  TestDialogs.onExec = nullptr;
  chosen.setPointSize(chosen.pointSize() + 3);
  Click(page, "btnFont1");
  // With no handler the dialog is not accepted, so the memo keeps the size 7 points above the
  // start, which is chosen minus 3.
  EXPECT_EQ(memo()->font().pointSize(), chosen.pointSize() - 3);
}

}  // namespace
