#include <QComboBox>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <algorithm>

#include "ClickLater.h"
#include "PageFixture.h"
#include "fmuPrintBuffer.h"

using namespace zentor;

namespace {

class PrintBufferTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    page = MakePageOnMain<TfmPrintBuffer>();
    World::instance().device().paper = {"first", "sec\x01ond", "third"};
    ClearJournal();
  }
  QString memo() { return Find<QPlainTextEdit>(page, "Memo")->toPlainText(); }

  TfmPrintBuffer* page = nullptr;
};

TEST_F(PrintBufferTest, LineCount) {
  Click(page, "btnReadPrintBufferLineNumber");
  EXPECT_EQ(Actions(), (Strings{"ReadPrintBufferLineNumber()"}));
  EXPECT_EQ(memo(), "Количество строк в буфере печати : 3\nКоличество напечатаных строк : 3");
}

TEST_F(PrintBufferTest, OneLineByNumberAndFormat) {
  Find<QSpinBox>(page, "seLineNumber")->setValue(1);
  Find<QComboBox>(page, "cbPrintBufferFormat")->setCurrentIndex(1);
  Click(page, "btnReadPrintBufferLine");
  EXPECT_EQ(Actions(), (Strings{"LineNumber=1", "PrintBufferFormat=1", "ReadPrintBufferLine()"}));
  EXPECT_EQ(memo(), "second");
  // A line past the buffer clears the memo and shows nothing else.
  Find<QSpinBox>(page, "seLineNumber")->setValue(3);
  Click(page, "btnReadPrintBufferLine");
  EXPECT_EQ(memo(), "");
  EXPECT_EQ(PanelText("edtResult"), "(51) Некорректный параметр в команде");
}

// The form sets format 2, and the main window's first start keeps a list's own choice.
TEST_F(PrintBufferTest, FormatDefaults) {
  EXPECT_EQ(Find<QComboBox>(page, "cbPrintBufferFormat")->currentIndex(), 2);
  EXPECT_EQ(Find<QComboBox>(MakePage<TfmPrintBuffer>(), "cbPrintBufferFormat")->currentIndex(), 2);
}

TEST_F(PrintBufferTest, WholeBuffer) {
  Find<QComboBox>(page, "cbPrintBufferFormat")->setCurrentIndex(2);
  Click(page, "btnReadPrintBuffer");
  EXPECT_EQ(Actions(), (Strings{"PrintBufferFormat=2", "ReadPrintBufferLineNumber()", "LineNumber=0",
                                "ReadPrintBufferLine()", "LineNumber=1", "ReadPrintBufferLine()", "LineNumber=2",
                                "ReadPrintBufferLine()"}));
  EXPECT_EQ(memo(), "000: first\n001: sec\x01ond\n002: third");
  EXPECT_FALSE(Find<QPushButton>(page, "btnStop")->isEnabled());

  // Cleared, the buffer reads empty and adds nothing.
  Click(page, "btnClearPrintBuffer");
  ClearJournal();
  Click(page, "btnReadPrintBuffer");
  EXPECT_EQ(Calls(), (Strings{"ReadPrintBufferLineNumber"}));
  EXPECT_EQ(memo(), "");
}

// Lines printed before a restart are numbered on, but the register no longer holds them:
// the buffer counts and gives only the lines it holds.
TEST_F(PrintBufferTest, WholeBufferAfterARestartHoldsWhatTheRegisterHolds) {
  World::instance().device().paperBase = 98;
  Click(page, "btnReadPrintBufferLineNumber");
  EXPECT_EQ(memo(), "Количество строк в буфере печати : 3\nКоличество напечатаных строк : 3");
  ClearJournal();
  Click(page, "btnReadPrintBuffer");
  EXPECT_EQ(Actions(), (Strings{"PrintBufferFormat=2", "ReadPrintBufferLineNumber()", "LineNumber=0",
                                "ReadPrintBufferLine()", "LineNumber=1", "ReadPrintBufferLine()", "LineNumber=2",
                                "ReadPrintBufferLine()"}));
  EXPECT_EQ(memo(), "000: first\n001: sec\x01ond\n002: third");
}

TEST_F(PrintBufferTest, StopAndFailureEndTheRead) {
  // "Прервать" once the first line is read: the read ends after it.
  ClickWhen(page, "btnStop", [] { return std::ranges::count(Calls(), "ReadPrintBufferLine") > 0; });
  Click(page, "btnReadPrintBuffer");
  EXPECT_EQ(memo(), "000: first");

  World::instance().script("ReadPrintBufferLine", {0, 80});
  Click(page, "btnReadPrintBuffer");
  EXPECT_EQ(memo(), "000: first");
  EXPECT_TRUE(TestDialogs.messages.empty());

  Click(page, "btnClear");
  EXPECT_EQ(memo(), "");
}

}  // namespace
