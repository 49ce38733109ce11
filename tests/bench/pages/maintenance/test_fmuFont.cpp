/*
 * Checks the font page against the emulated printer, which holds seven fonts. Covered are metrics
 * of one font or of every font written into the memo, a test print of all 256 codes, and loading,
 * hashing and resetting a user font. The page sits on the main window, so the result panel shows
 * each call's code and text. SetUp clears the journal so that Actions holds only what a click
 * sends. fonts() lets a test change widths or the number of fonts before clicking.
 */
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextCursor>

#include "TempDir.h"
#include "PageFixture.h"
#include "behaviours/Firmware.h"
#include "behaviours/FontMetrics.h"
#include "behaviours/Fonts.h"
#include "fmuFont.h"

using namespace zentor;

namespace {

// Font 1 of the emulated printer: 576 dots, 12 x 24, seven fonts.
const QString kFont1 =
    "\n"
    " Ширина печати в точках  : 576\n"
    " Ширина символа в точках : 12\n"
    " Высота символа в точках : 24\n"
    " Количество шрифтов      : 7\n"
    " Символов в строке       : 48";

class FontPageTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    page = MakePageOnMain<TfmFont>();
    ClearJournal();
  }
  QString memo() { return Find<QPlainTextEdit>(page, "Memo")->toPlainText(); }
  // The device's font list. Its size is the font count the page reports, so assigning two entries
  // makes the count 2.
  std::vector<FontMetrics>& fonts() { return World::instance().device().state<PrinterFonts>().fonts; }
  // Records the path in file so a test can expect FileName with it.
  std::string makeFile(const std::string& content) {
    file = dir.path("font.spf");
    writeAll(file, content);
    return file;
  }

  TfmFont* page = nullptr;
  TempDir dir;
  std::string file;
};

TEST_F(FontPageTest, Defaults) {
  EXPECT_EQ(Find<QSpinBox>(page, "seFontType")->value(), 1);
  EXPECT_EQ(Find<QPushButton>(page, "btnLoadFont")->text(), "Загрузить шрифт...*");
  EXPECT_EQ(Find<QPushButton>(page, "btnTestPrint")->toolTip(), "PrintStringWithFont");
}

// Characters per line is the print width divided by the character width: 576 / 12 = 48.
TEST_F(FontPageTest, FontMetricsOfTheChosenFont) {
  Click(page, "btnGetFontMetrics");
  EXPECT_EQ(Actions(), (Strings{"FontType=1", "GetFontMetrics()"}));
  EXPECT_EQ(memo(), kFont1);
}

TEST_F(FontPageTest, NoCharactersPerLineForAZeroCharWidth) {
  // fonts()[2] is font 3. With a width of 0 the characters-per-line line is left out and nothing
  // is divided.
  fonts()[2] = {576, 0, 24};
  Find<QSpinBox>(page, "seFontType")->setValue(3);
  Click(page, "btnGetFontMetrics");
  EXPECT_EQ(memo(),
            "\n"
            " Ширина печати в точках  : 576\n"
            " Ширина символа в точках : 0\n"
            " Высота символа в точках : 24\n"
            " Количество шрифтов      : 7");
}

TEST_F(FontPageTest, FailedMetricsLeaveTheMemoEmpty) {
  Find<QPlainTextEdit>(page, "Memo")->setPlainText("old");
  // Font 99 fails with code 51. The memo is cleared rather than keeping "old".
  Find<QSpinBox>(page, "seFontType")->setValue(99);
  Click(page, "btnGetFontMetrics");
  EXPECT_EQ(memo(), "");
  EXPECT_EQ(PanelText("edtResult"), "(51) Некорректный параметр в команде");
}

TEST_F(FontPageTest, AllFontsListEveryFontAndPutsTheCaretAtTheStart) {
  fonts() = {{576, 12, 24}, {576, 0, 17}};
  // The first call, for font 1, gets the count. Then fonts 1 to count are each read again. Font
  // 2's zero width drops its characters-per-line line.
  Click(page, "btnGetFontsMetrics");
  EXPECT_EQ(Actions(), (Strings{"FontType=1", "GetFontMetrics()", "FontType=1", "GetFontMetrics()", "FontType=2",
                                "GetFontMetrics()"}));
  EXPECT_EQ(memo(),
            "\n"
            " Количество шрифтов      : 2\n"
            " ---------------------------------\n"
            " Номер шрифта            : 1\n"
            " Ширина печати в точках  : 576\n"
            " Ширина символа в точках : 12\n"
            " Высота символа в точках : 24\n"
            " Символов в строке       : 48\n"
            " ---------------------------------\n"
            " Номер шрифта            : 2\n"
            " Ширина печати в точках  : 576\n"
            " Ширина символа в точках : 0\n"
            " Высота символа в точках : 17");
  const QTextCursor caret = Find<QPlainTextEdit>(page, "Memo")->textCursor();
  EXPECT_EQ(caret.position(), 0);
  EXPECT_FALSE(caret.hasSelection());
}

TEST_F(FontPageTest, AllFontsWithFontCountZeroShowOnlyTheCount) {
  FreeDriver();  // a fresh object: FontCount 0 until a call sets it
  // Code 0 with a count of 0 shows only the count and makes no per-font calls.
  World::instance().script("GetFontMetrics", {0});
  Click(page, "btnGetFontsMetrics");
  EXPECT_EQ(Calls(), (Strings{"GetFontMetrics"}));
  EXPECT_EQ(memo(), "\n Количество шрифтов      : 0");
}

TEST_F(FontPageTest, AllFontsEndTheListAtAFailingFont) {
  Click(page, "btnGetFontMetrics");  // FontCount 7 and font 1's metrics on the object
  // The count call and font 1 succeed and font 2 fails with 51. Only font 1's block, with one
  // separator, is written, under a count of 7.
  World::instance().script("GetFontMetrics", {0, 0, 51});
  Click(page, "btnGetFontsMetrics");
  const QStringList lines = memo().split('\n');
  EXPECT_EQ(lines.count(" ---------------------------------"), 1);
  EXPECT_EQ(lines.value(1), " Количество шрифтов      : 7");
  // The first call failing ends the action before anything is shown.
  World::instance().script("GetFontMetrics", {51});
  Click(page, "btnGetFontsMetrics");
  EXPECT_EQ(memo(), "");
}

TEST_F(FontPageTest, TestPrintSendsEveryCodeUnchanged) {
  Find<QSpinBox>(page, "seFontType")->setValue(2);
  Click(page, "btnTestPrint");
  const Strings a = Actions();
  // The 37 actions are: FontType, the title line and its print, 16 rows of text plus a print each,
  // then StringQuantity and FeedDocument.
  ASSERT_EQ(a.size(), 2u + 1 + 2 * 16 + 2);
  EXPECT_EQ(a[0], "FontType=2");
  EXPECT_EQ(a[1], "StringForPrinting=Шрифт 2");
  EXPECT_EQ(a[2], "PrintStringWithFont()");
  // Row 0 starts with the code 0 character; nothing cuts the text there.
  const std::string row0 = a[3];
  // Each row is a label such as "0x00 " followed by 16 raw codes. Row r sits at index 3 + 2r, so
  // row 15 is a[33].
  ASSERT_EQ(row0.size(), std::string("StringForPrinting=0x00 ").size() + 16);
  EXPECT_EQ(row0.substr(0, 23), "StringForPrinting=0x00 ");
  EXPECT_EQ(row0[23], '\0');
  EXPECT_EQ(row0[24], '\x01');
  EXPECT_EQ(a[5], "StringForPrinting=0x10 " + std::string("\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F", 16));
  EXPECT_EQ(a[9], "StringForPrinting=0x30 0123456789:;<=>?");
  EXPECT_EQ(a[33], "StringForPrinting=0xF0 ðñòóôõö÷øùúûüýþÿ");
  EXPECT_EQ(a[34], "PrintStringWithFont()");
  // Feeds 15 lines after the last row.
  EXPECT_EQ(a[35], "StringQuantity=15");
  EXPECT_EQ(a[36], "FeedDocument()");
  // The title "Шрифт 2" is the first line on the paper.
  EXPECT_EQ(World::instance().device().paper.front(), "Шрифт 2");
}

TEST_F(FontPageTest, TestPrintStopsAtAFailedLine) {
  // The third print fails with code 80. The loop stops there and shows no dialog.
  World::instance().script("PrintStringWithFont", {0, 0, 80});
  Click(page, "btnTestPrint");
  EXPECT_EQ(Calls(), (Strings{"PrintStringWithFont", "PrintStringWithFont", "PrintStringWithFont"}));
  EXPECT_TRUE(TestDialogs.messages.empty());
}

TEST_F(FontPageTest, LoadFontFromTheChosenFile) {
  TestDialogs.openFiles = {QString::fromStdString(makeFile("SPF font"))};
  // The driver reads the chosen file into the user font. The memo shows a start line and then a
  // success line.
  Click(page, "btnLoadFont");
  EXPECT_EQ(Actions(), (Strings{"FileName=" + file, "LoadFont()"}));
  EXPECT_EQ(memo(), "Загрузка шрифта...\nШрифт загружен");
  EXPECT_EQ(World::instance().device().state<UserFont>().data, "SPF font");
  // A cancelled dialog is no action at all.
  ClearJournal();
  Click(page, "btnLoadFont");
  EXPECT_TRUE(Actions().empty());
  EXPECT_EQ(memo(), "Загрузка шрифта...\nШрифт загружен");
}

TEST_F(FontPageTest, FontLoadFailureShowsTheTextAndTheCode) {
  // The driver answers -34 for a missing file. The memo gets the failure line, and no dialog is
  // shown.
  TestDialogs.openFiles = {"/nonexistent/font.spf"};
  Click(page, "btnLoadFont");
  EXPECT_EQ(memo(), "Загрузка шрифта...\nОшибка загрузки шрифта");
  EXPECT_EQ(PanelText("edtResult"), "(-34) Ошибка открытия файла");
  EXPECT_TRUE(TestDialogs.messages.empty());
}

TEST_F(FontPageTest, SmallFontComesFromTheFontsFolderBesideTheProgramFolder) {
  // The path is the program folder plus "/../Fonts/font_9.spf", unresolved. There is no such file
  // beside the tests, so the load fails.
  const std::string expected = QCoreApplication::applicationDirPath().toStdString() + "/../Fonts/font_9.spf";
  EXPECT_EQ(TfmFont::SmallFontFileName().toStdString(), expected);
  Click(page, "btnLoadSmallFont");
  EXPECT_EQ(Actions(), (Strings{"FileName=" + expected, "LoadFont()"}));
  EXPECT_EQ(memo(), "Загрузка шрифта...\nОшибка загрузки шрифта");  // no such folder beside the tests
}

TEST_F(FontPageTest, ReadFontHashAndResetFont) {
  World::instance().device().state<UserFont>().data = "abc";
  Click(page, "btnReadFontHash");
  EXPECT_EQ(Actions(), (Strings{"ReadFontHash()"}));
  // The memo shows fontHashHex of the stored data. A code 5 read then empties the memo, and
  // ResetFont clears the data.
  EXPECT_EQ(memo(), QString::fromStdString(fontHashHex("abc")));

  World::instance().script("ReadFontHash", {5});
  Click(page, "btnReadFontHash");
  EXPECT_EQ(memo(), "");

  ClearJournal();
  Click(page, "btnResetFont");
  EXPECT_EQ(Actions(), (Strings{"ResetFont()"}));
  EXPECT_TRUE(World::instance().device().state<UserFont>().data.empty());
}

}  // namespace
