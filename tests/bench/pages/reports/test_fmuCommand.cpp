/*
 * Tests the raw command page: sending typed bytes and showing the answer, scanning every one-byte
 * command for the unsupported ones, and ping. Each test builds the page on the main window and
 * clears the journal, so Actions holds only what the clicked button asked of the driver.
 */
#include <QPlainTextEdit>

#include "PageFixture.h"
#include "fmuCommand.h"

using namespace zentor;

namespace {

class CommandPageTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    page = MakePageOnMain<TfmCommand>();
    ClearJournal();
  }
  QString out() { return Find<QPlainTextEdit>(page, "memOut")->toPlainText(); }
  // The command bytes sent, in order.
  static Strings Sent() {
    Strings sent;
    for (const auto& a : Actions())
      if (a.rfind("TransferBytes=", 0) == 0) sent.push_back(a.substr(14));
    return sent;
  }

  TfmCommand* page = nullptr;
};

TEST_F(CommandPageTest, SendShowsTheAnswer) {
  EXPECT_EQ(Edit(page, "edtTxData")->text(), "13 6C 3A 9E 05");
  Click(page, "btnSend");
  EXPECT_EQ(Actions(), (Strings{"BinaryConversion=1", "TransferBytes=13 6C 3A 9E 05", "ExchangeBytes()"}));
  EXPECT_EQ(Edit(page, "edtRxData")->text(), "13 00 00");
  EXPECT_EQ(PanelText("edtResult"), "(0) Ошибок нет");

  // Malformed text is the driver's to reject; the edit shows what TransferBytes holds.
  Edit(page, "edtTxData")->setText("1");
  Click(page, "btnSend");
  EXPECT_EQ(Edit(page, "edtRxData")->text(), "1");
  EXPECT_EQ(PanelText("edtResult"), "(-3) Некорректное значение параметра");
}

// 00..ff without 16 is 255 commands, so from index 0x16 each entry is one code ahead. The output
// is a heading and one line per unsupported code; four known codes are left out, giving 1 + 251
// lines.
TEST_F(CommandPageTest, ScanSendsEveryOneByteCommandButSixteenHex) {
  Click(page, "btnSupportedCommands");
  const Strings sent = Sent();
  ASSERT_EQ(sent.size(), 255u);
  EXPECT_EQ(sent.front(), "00");
  EXPECT_EQ(sent[0x15], "15");
  EXPECT_EQ(sent[0x16], "17");
  EXPECT_EQ(sent[0xFB], "fc");  // lower-case digits
  EXPECT_EQ(sent.back(), "ff");
  const QStringList lines = out().split('\n');
  EXPECT_EQ(lines.first(), "Неподдерживаемые команды");
  // Known commands answer 0 or a parameter error: not listed.
  for (const char* known : {"10", "11", "13", "fc"}) EXPECT_FALSE(lines.contains(known)) << known;
  EXPECT_TRUE(lines.contains("0a"));
  EXPECT_FALSE(lines.contains("16"));
  EXPECT_EQ(lines.size(), 1 + 255 - 4);
}

TEST_F(CommandPageTest, ScanOfARegisterThatKnowsEveryCommandListsOnlyTheHeading) {
  // Every command answers 0, so nothing is listed.
  World::instance().stick("ExchangeBytes", 0);
  Click(page, "btnSupportedCommands");
  EXPECT_EQ(Sent().size(), 255u);
  EXPECT_EQ(out(), "Неподдерживаемые команды");
}

TEST_F(CommandPageTest, ScanEndsAtTheFirstNegativeResult) {
  // Command 00 answers 55 and is listed; 01 answers -1, which ends the scan and is printed as its
  // unsigned hex.
  World::instance().script("ExchangeBytes", {55, -1});
  Click(page, "btnSupportedCommands");
  EXPECT_EQ(Sent(), (Strings{"00", "01"}));
  EXPECT_EQ(out(), "Неподдерживаемые команды\n00\nError: ffffffff");

  // With the link down the first command already fails.
  World::instance().device().linkDown = true;
  ClearJournal();
  Click(page, "btnSupportedCommands");
  EXPECT_EQ(Sent(), (Strings{"00"}));
  EXPECT_EQ(out(), "Неподдерживаемые команды\nError: ffffffff");
}

TEST_F(CommandPageTest, Ping) {
  Edit(page, "edtURL")->setText("example.org");
  Click(page, "TntBitBtn1");
  EXPECT_EQ(Actions(), (Strings{"URL=example.org", "Ping()"}));
  // The result shows -1, not its unsigned value.
  EXPECT_EQ(Edit(page, "edtPingResult")->text(), "-1");  // signed
  EXPECT_EQ(Edit(page, "edtPingTime")->text(), "0");

  Edit(page, "edtURL")->setText("127.0.0.1");
  Click(page, "TntBitBtn1");
  EXPECT_EQ(Edit(page, "edtPingResult")->text(), "0");
  EXPECT_EQ(Edit(page, "edtPingTime")->text(), "1");

  // A failed ping leaves both fields.
  Edit(page, "edtURL")->clear();
  Click(page, "TntBitBtn1");
  EXPECT_EQ(Edit(page, "edtPingResult")->text(), "0");
  EXPECT_EQ(Edit(page, "edtPingTime")->text(), "1");
  EXPECT_EQ(PanelText("edtResult"), "(-3) Некорректное значение параметра");
}

}  // namespace
