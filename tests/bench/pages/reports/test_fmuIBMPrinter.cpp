/*
 * Tests the IBM-printer status page. It fills the simulated IBMStatus, clicks the long or short
 * report button and compares the memo line by line: value columns ten characters wide, a 37-dash
 * separator between sections, and one "[x]"/"[ ]" line for each bit of the flags and the status
 * bytes. The last test shows that a failed request clears the memo and puts the error code in the
 * result panel.
 */
#include <QDateTime>
#include <QLocale>
#include <QPlainTextEdit>

#include "DateNames.h"
#include "PageFixture.h"
#include "behaviours/IBMPrinter.h"
#include "fmuIBMPrinter.h"

using namespace zentor;

namespace {

class IBMPrinterTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    page = MakePageOnMain<TfmIBMPrinter>();
    // Keeps a pointer into the device state, so each test can set fields before it clicks.
    status = &World::instance().device().state<IBMStatus>();
    ClearJournal();
  }
  QStringList lines() { return Find<QPlainTextEdit>(page, "Memo")->toPlainText().split('\n'); }

  TfmIBMPrinter* page = nullptr;
  IBMStatus* status = nullptr;
};

TEST_F(IBMPrinterTest, LongReport) {
  status->documentNumber = -1234567890;  // longer than the column: not cut
  status->lastSaleReceipt = 7;
  status->sessionDay = 5;
  status->sessionMonth = 3;
  status->sessionYear = 2024;  // only its low byte: 232
  status->sessionHour = 9;
  // Only the low byte reaches the report: 0x105 is shown as "05" in the session time.
  status->sessionMin = 0x105;
  status->sessionSec = 7;
  status->cash = Currency::fromDouble(150.5);
  status->now = encodeDateTime(2024, 3, 5, 14, 30, 15);
  // Byte 1 is 33, which is 0x21, with bits 0 and 5 set. Byte 6 is 12, which the report prints as a
  // line count.
  status->statusBytes = {33, 0, 0, 0, 0, 12, 0, 0};
  // Flags 0x09 set bits 0 and 3, so "Сериализована" and "Смена открыта" are ticked.
  status->flags = 0x09;
  // With the decimal point on, the cash is shown as "150.50".
  Driver().setPointPosition(true);
  Click(page, "btnGetIBMStatus");
  EXPECT_EQ(Calls(), (Strings{"GetIBMStatus"}));
  const QStringList l = lines();
  EXPECT_EQ(l[0], "30         Номер оператора");
  // The date uses the system locale's short format, padded to the ten-character value column.
  EXPECT_EQ(l[1], LocaleDateText(QDate(2024, 3, 5), QLocale::ShortFormat, QLocale::system()).leftJustified(10) +
                      " Текущая дата");
  EXPECT_EQ(l[2], "14:30:15   Текущее время");
  EXPECT_EQ(l[4], "-1234567890 Номер документа");
  EXPECT_EQ(l[5], "7          Количество чеков продаж");
  EXPECT_EQ(l[9], "05.03.232  Дата начала открытой смены");
  EXPECT_EQ(l[10], "09:05:07   Время начала открытой смены");
  EXPECT_EQ(l[11], "150.50     Наличные в кассе");
  EXPECT_EQ(l[12], QString(37, '-'));
  EXPECT_EQ(l[13], "Байт состояния 1: 33 = 0x21h");
  EXPECT_EQ(l[21], QString(37, '-'));
  // The flag bits come in order from bit 0, one line each, after a "Флаги:" line with the decimal
  // value.
  EXPECT_EQ(l.mid(22, 6), (QStringList{"Флаги: 9", "[x] Сериализована", "[ ] Фискализирована", "[ ] Активизирована",
                                        "[x] Смена открыта", "[ ] 24 часа кончились"}));
  // The status bits: byte 1 with bits 0 and 5 set.
  const int bits = 28;
  EXPECT_EQ(l[bits], QString(37, '-'));
  EXPECT_EQ(l[bits + 1], "Байт состояния 1: 33 = 0x21h");
  EXPECT_EQ(l[bits + 2], "1.0 [x] Command complete");
  EXPECT_EQ(l[bits + 3], "1.1 [ ] Cash receipt right home position");
  EXPECT_EQ(l[bits + 7], "1.5 [x] Ribbon cover open");
  EXPECT_EQ(l[bits + 9], "1.7 [ ] Command reject");
  // Bytes 4 and 6 carry no bit lines; byte 6 has the line-count line.
  const int byte4 = l.lastIndexOf("Байт состояния 4: 0 = 0x0h");
  ASSERT_GT(byte4, bits);
  EXPECT_EQ(l[byte4 + 1], QString(37, '-'));
  const int byte6 = l.lastIndexOf("Байт состояния 6: 12 = 0xCh");
  EXPECT_EQ(l[byte6 + 1], "    Contains the current line count");
  EXPECT_EQ(l[byte6 + 2], QString(37, '-'));
  EXPECT_EQ(l.last(), QString(37, '-'));
  EXPECT_EQ(l[l.size() - 2], "8.7 [ ] Reserved");
  EXPECT_EQ(l.size(), bits + 1 + 8 + 6 * 8 + 1 + 8);
}

TEST_F(IBMPrinterTest, ShortReportAndClear) {
  // Byte 8 is 0x81, so bits 0 and 7 of that byte are ticked.
  status->statusBytes = {0, 0, 0, 0, 0, 0, 0, 0x81};
  Click(page, "btnGetShortIBMStatus");
  EXPECT_EQ(Calls(), (Strings{"GetShortIBMStatus"}));
  const QStringList l = lines();
  EXPECT_EQ(l[0], "Номер оператора: 30");
  EXPECT_EQ(l[1], QString(37, '-'));
  EXPECT_EQ(l[11], "Флаги: 1");
  EXPECT_EQ(l[12], "[x] Буфер печати пуст");
  EXPECT_EQ(l[13], QString(37, '-'));
  // The last eight bit lines and the closing separator make byte 8's bit 0 the ninth line from the
  // end.
  EXPECT_EQ(l[l.size() - 9], "8.0 [x] Fiscal offline mode");
  EXPECT_EQ(l[l.size() - 2], "8.7 [x] Reserved");

  ClearJournal();
  // Clearing the memo is local and calls no driver method.
  Click(page, "btnClear");
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(Find<QPlainTextEdit>(page, "Memo")->toPlainText(), "");
}

TEST_F(IBMPrinterTest, AFailedRequestLeavesTheMemoEmpty) {
  for (const char* button : {"btnGetIBMStatus", "btnGetShortIBMStatus"}) {
    Find<QPlainTextEdit>(page, "Memo")->setPlainText("old");
    // Both requests are scripted to fail with 80. The memo, which held "old", must end up empty.
    World::instance().script(button == std::string("btnGetIBMStatus") ? "GetIBMStatus" : "GetShortIBMStatus", {80});
    Click(page, button);
    EXPECT_EQ(Find<QPlainTextEdit>(page, "Memo")->toPlainText(), "") << button;
    EXPECT_EQ(PanelText("edtResult").left(4), "(80)");
  }
}

}  // namespace
