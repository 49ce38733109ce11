/*
 * Checks the text print page: its defaults, the single-string buttons and the set of properties
 * each one writes, and the memo print, which sends every memo line with the chosen font and can be
 * stopped between lines. It also covers saving and loading text files in several encodings, and
 * the memo's typing limit. The fixture builds the page on the main thread and clears the journal.
 * A TempDir member holds the files, and TestDialogs supplies the names returned by the open and
 * save dialogs and collects any message boxes shown.
 */
#include <QLabel>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTimer>

#include "TempDir.h"
#include "ClickLater.h"
#include "PageFixture.h"
#include "PrintMemo.h"
#include "fmuPrintText.h"

using namespace zentor;

namespace {

class PrintTextTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    page = MakePageOnMain<TfmPrintText>();
    ClearJournal();
  }
  QPlainTextEdit* memo() { return Find<QPlainTextEdit>(page, "Memo"); }
  QString lineCount() { return Find<QLabel>(page, "lblLineCount")->text(); }
  // This returns a reference to the lines the emulated device has printed, so tests can read and
  // clear them.
  std::vector<std::string>& paper() { return World::instance().device().paper; }

  TfmPrintText* page = nullptr;
  // dir lives as long as the fixture, so the files written during a test stay in place until it
  // ends.
  TempDir dir;
};

// The line-count label agrees with the 14 lines of the default memo.
TEST_F(PrintTextTest, Defaults) {
  EXPECT_EQ(Edit(page, "edtStringForPrinting")->text(), "Строка для печати");
  const QStringList verse = MemoLines(memo());
  ASSERT_EQ(verse.size(), 14);
  EXPECT_EQ(verse.first(), "«Мой дядя самых честных правил,");
  EXPECT_EQ(verse.last(), "Когда же черт возьмет тебя!»");
  EXPECT_EQ(lineCount(), "14");
  EXPECT_FALSE(Find<QPushButton>(page, "btnStop")->isEnabled());
  EXPECT_EQ(Find<QSpinBox>(page, "seFontType")->maximum(), 9);
}

// Each string button writes its own set of properties, in order, then calls its method.
TEST_F(PrintTextTest, StringButtonsWriteTheirProperties) {
  Find<QCheckBox>(page, "chbUseSlipDocument")->setChecked(false);
  Find<QCheckBox>(page, "chbCarryStrings")->setChecked(true);
  Find<QSpinBox>(page, "seFontType")->setValue(3);
  Edit(page, "edtStringForPrinting")->setText("Строка");
  // Every button writes these five properties first. Their values follow the two checkboxes set
  // above, not the page defaults.
  const Strings common{"UseReceiptRibbon=True", "UseJournalRibbon=True", "UseSlipDocument=False", "CarryStrings=True",
                       "DelayedPrint=False"};
  struct Case {
    const char* button;
    Strings tail;
  } cases[] = {
      {"btnPrintString", {"UseSlipCheck=False", "StringForPrinting=Строка", "PrintString()"}},
      {"btnPrintStringWithWrap", {"UseSlipCheck=False", "StringForPrinting=Строка", "PrintStringWithWrap()"}},
      {"btnPrintWideString", {"StringForPrinting=Строка", "PrintWideString()"}},
      {"btnPrintStringWithFont", {"StringForPrinting=Строка", "FontType=3", "PrintStringWithFont()"}},
  };
  for (const auto& c : cases) {
    // The journal is cleared for each case, so each comparison covers only that button's writes.
    ClearJournal();
    Click(page, c.button);
    Strings expected = common;
    expected.insert(expected.end(), c.tail.begin(), c.tail.end());
    EXPECT_EQ(Actions(), expected) << c.button;
  }
  // One line per button reaches the paper, and the last result shown is success.
  EXPECT_EQ(paper(), Strings(4, "Строка"));
  EXPECT_EQ(PanelText("edtResult"), "(0) Ошибок нет");
}

TEST_F(PrintTextTest, NonFiscalDocument) {
  Click(page, "btnOpenNonFiscalDocument");
  Click(page, "btnCloseNonFiscalDocument");
  EXPECT_EQ(Actions(), (Strings{"OpenNonFiscalDocument()", "CloseNonFiscalDocument()"}));
}

TEST_F(PrintTextTest, MemoPrintsEveryLineWithTheFont) {
  // The empty middle line is still sent as an empty string, and it appears on paper as an empty
  // line.
  SetMemoLines(memo(), {"один", "", "три"});
  Find<QSpinBox>(page, "seFontType")->setValue(2);
  Click(page, "btnPrint");
  // No checkbox has been changed here, so the page defaults show up as UseSlipDocument=True and
  // CarryStrings=False. FontType is written once, before the first line.
  EXPECT_EQ(Actions(), (Strings{"UseReceiptRibbon=True", "UseJournalRibbon=True", "UseSlipDocument=True", "CarryStrings=False",
                                "DelayedPrint=False", "FontType=2", "StringForPrinting=один", "PrintStringWithFont()",
                                "StringForPrinting=", "PrintStringWithFont()", "StringForPrinting=три",
                                "PrintStringWithFont()"}));
  EXPECT_EQ(paper(), (Strings{"один", "", "три"}));
  EXPECT_FALSE(Find<QPushButton>(page, "btnStop")->isEnabled());
  EXPECT_TRUE(Find<QPushButton>(page, "btnPrint")->isEnabled());
}

TEST_F(PrintTextTest, EmptyMemoPrintsNothing) {
  memo()->clear();
  EXPECT_EQ(lineCount(), "0");
  Click(page, "btnPrint");
  EXPECT_TRUE(Calls().empty());
}

TEST_F(PrintTextTest, FailedLineEndsThePrintSilently) {
  // The second line fails. The print ends there without a message box, but the result panel shows
  // the code and its text.
  World::instance().script("PrintStringWithFont", {0, 80});
  Click(page, "btnPrint");
  EXPECT_EQ(Calls(), (Strings{"PrintStringWithFont", "PrintStringWithFont"}));
  EXPECT_TRUE(TestDialogs.messages.empty());
  EXPECT_EQ(PanelText("edtResult"), "(80) Идет печать предыдущей команды");
  EXPECT_FALSE(Find<QPushButton>(page, "btnStop")->isEnabled());
}

TEST_F(PrintTextTest, StopEndsThePrintAfterTheCurrentLine) {
  bool printEnabled = true;
  // The extra callback records whether Print was disabled while the run was in progress.
  ClickWhen(
      page, "btnStop", [] { return !Calls().empty(); },
      [&] { printEnabled = Find<QPushButton>(page, "btnPrint")->isEnabled(); });
  Click(page, "btnPrint");
  EXPECT_FALSE(printEnabled);
  EXPECT_EQ(Calls(), (Strings{"PrintStringWithFont"}));
  EXPECT_FALSE(Find<QPushButton>(page, "btnStop")->isEnabled());
  // The next print starts with the flag cleared.
  ClearJournal();
  // All 14 lines print, which shows that the stop request from the previous run does not carry
  // over.
  Click(page, "btnPrint");
  EXPECT_EQ(Calls().size(), 14u);
}

TEST_F(PrintTextTest, SaveAndOpenTextFile) {
  const QString file = QString::fromStdString(dir.path("memo.txt"));
  SetMemoLines(memo(), {"Первая", "", "Третья"});
  TestDialogs.saveFiles = {file};
  Click(page, "btnSave");
  // Save joins the lines with LF and adds a final LF; the empty line is kept. No register calls
  // are made.
  EXPECT_EQ(readAll(file.toStdString()), "Первая\n\nТретья\n");
  EXPECT_TRUE(Calls().empty());

  // CRLF, a lone CR and LF each end one line on opening.
  writeAll(file.toStdString(), "a\r\nб\rc\n");
  TestDialogs.openFiles = {file};
  Click(page, "btnOpen");
  EXPECT_EQ(MemoLines(memo()), (QStringList{"a", "б", "c"}));
  EXPECT_EQ(lineCount(), "3");
}

TEST_F(PrintTextTest, TextFilesInUtf8Utf16OrTheWindowsCodePage) {
  struct Case {
    const char* name;
    std::string bytes;
    QStringList lines;
  } cases[] = {
      {"utf-8", "Чек\r\n", {"Чек"}},
      {"utf-8 with a byte order mark", "\xEF\xBB\xBFЧек\r\n", {"Чек"}},
      {"windows-1251", "\xD7\xE5\xEA\r\n", {"Чек"}},
      {"utf-16le", std::string("\xFF\xFE\x27\x04\x35\x04\x3A\x04\r\0\n\0", 12), {"Чек"}},
      {"utf-16be", std::string("\xFE\xFF\x04\x27\x04\x35\x04\x3A\0\n\0a", 12), {"Чек", "a"}},
      // 0x98, the byte the code page leaves undefined, is no character.
      {"undefined byte", "\xD7\x98\xEA\r\n", {"Ч\uFFFDк"}},
  };
  // Every case overwrites the same file, so each one opens only its own bytes.
  for (const Case& c : cases) {
    writeAll(dir.path("memo.txt"), c.bytes);
    TestDialogs.openFiles = {QString::fromStdString(dir.path("memo.txt"))};
    ClearJournal();
    Click(page, "btnOpen");
    EXPECT_EQ(MemoLines(memo()), c.lines) << c.name;
    EXPECT_EQ(lineCount(), QString::number(c.lines.size())) << c.name;
    EXPECT_TRUE(Actions().empty()) << c.name;  // loading talks to no register
  }
}

TEST_F(PrintTextTest, UnreadableFileShowsTheErrorAndKeepsTheMemo) {
  const QString missing = QString::fromStdString(dir.path("missing.txt"));
  TestDialogs.openFiles = {missing};
  Click(page, "btnOpen");
  ASSERT_EQ(TestDialogs.messages.size(), 1u);
  // The message holds the full path in quotes followed by the system's reason, and the memo keeps
  // its 14 default lines.
  EXPECT_EQ(TestDialogs.messages[0].text, "Не удалось открыть файл \"" + missing + "\": нет такого файла или папки");
  EXPECT_EQ(MemoLines(memo()).size(), 14);
  // A cancelled dialog does nothing.
  Click(page, "btnOpen");
  EXPECT_EQ(TestDialogs.messages.size(), 1u);
}

TEST_F(PrintTextTest, MemoTakesAtMost4096TypedCharacters) {
  memo()->clear();
  // Typing 5000 characters leaves MaxTextLength of them in the memo.
  memo()->insertPlainText(QString(5000, QChar(u'я')));
  EXPECT_EQ(memo()->toPlainText().size(), MaxTextLength);
  // The program may fill it with more: a loaded file is never cut.
  SetMemoLines(memo(), {QString(5000, 'x')});
  EXPECT_EQ(memo()->toPlainText().size(), 5000);
}

}  // namespace
