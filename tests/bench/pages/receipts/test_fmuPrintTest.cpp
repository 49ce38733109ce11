/*
 * Drives the print test page's three actions (the locked repeat pass, the speed test and the font
 * test) against the register in World. Each test checks the journal of property writes and method
 * calls, the counters shown in the labels, and which buttons are enabled afterwards. The fixture
 * makes every wait return at once and turns the clock into a counter, so timings come out the same
 * on each run. Runs are stopped with ClickWhen, which presses a stop button once a condition on
 * the journal or the labels becomes true. World::script presets the result codes of a method's
 * successive calls, so a chosen later call can fail.
 */
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLocale>
#include <QSpinBox>

#include "ClickLater.h"
#include "PageFixture.h"
#include "behaviours/FontMetrics.h"
#include "fmuPrintTest.h"

using namespace zentor;

namespace {

class PrintTestPageTest : public PageTest {
 protected:
  // The base SetUp comes first so the World hooks set here are not reset. The journal is cleared
  // last, so whatever the page does while it is built is not part of any expectation.
  void SetUp() override {
    PageTest::SetUp();
    // Waits pass in no time; every clock read is 100 ms later than the one before.
    World::instance().sleepMs = [](int) {};
    // now is advanced before it is returned: the first read gives 100, the second 200, and so on.
    World::instance().nowMs = [this] { return now += 100; };
    page = MakePageOnMain<TfmPrintTest>();
    ClearJournal();
  }
  QString label(const char* name) { return Find<QLabel>(page, name)->text(); }
  bool enabled(const char* name) { return Find<QPushButton>(page, name)->isEnabled(); }

  // now is a fixture member, so the clock lambda captures this and the count carries on across
  // every run in one test.
  int64_t now = 0;
  TfmPrintTest* page = nullptr;
};

// With stop-on-error, the scripted second PrintString fails and the remaining lines are skipped.
// The pass still cuts, unlocks and disconnects. One error in one pass gives a rate of 100.
TEST_F(PrintTestPageTest, LockedPassStopsOnAnErrorWhenAsked) {
  Find<QCheckBox>(page, "chbStopOnError")->setChecked(true);
  World::instance().script("PrintString", {0, 80});
  Click(page, "btnStartPrintWithLock");
  // The second printed line carries the process id, so the expected text is built from it.
  const std::string pid = std::to_string(QCoreApplication::applicationPid());
  EXPECT_EQ(Actions(), (Strings{"LockPort()", "StringForPrinting=-------------------------------", "PrintString()",
                                "WaitForPrinting()", "StringForPrinting=1: Строка для печати(ID:" + pid + ")",
                                "PrintString()", "WaitForPrinting()", "CutType=True", "FeedDocument()", "CutCheck()",
                                "UnlockPort()", "Disconnect()"}));
  EXPECT_EQ(label("lblRepCount"), "1");
  EXPECT_EQ(label("lblErrCount"), "1");
  // The rate is formatted through QLocale with two decimals, so the check holds whatever the
  // decimal separator is.
  EXPECT_EQ(label("lblErrRate"), QLocale().toString(100.0, 'f', 2));
  EXPECT_TRUE(enabled("btnStartPrintWithLock"));
  EXPECT_FALSE(enabled("btnStopPrintWithLock"));
  // The lock test never reports to the result panel.
  EXPECT_EQ(PanelText("edtResult"), "");
}

// A second driver holds the port first. Its LockPort returns 0, and its journal entries are then
// cleared.
TEST_F(PrintTestPageTest, RefusedLockIsAPassButNoError) {
  TZentor other;
  ASSERT_EQ(other.LockPort(), 0);
  ClearJournal();
  bool othersDisabled = false;
  // "Прервать" once the first pass asked for the lock; no other action of the page can start.
  ClickWhen(
      page, "btnStopPrintWithLock", [] { return !Calls().empty(); },
      [&] {
        // This runs when the stop condition fires, so it sees the buttons as they are while the
        // pass is running.
        othersDisabled =
            !enabled("btnFonts") && !enabled("btnStartSpeedPrintTest") && !enabled("btnStartPrintWithLock");
      });
  Click(page, "btnStartPrintWithLock");
  EXPECT_TRUE(othersDisabled);
  // The refused lock leads straight to Disconnect: nothing is printed and UnlockPort is never
  // called. It is counted as a pass but not as an error.
  EXPECT_EQ(Calls(), (Strings{"LockPort", "Disconnect"}));
  EXPECT_EQ(label("lblRepCount"), "1");
  EXPECT_EQ(label("lblErrCount"), "0");
  EXPECT_EQ(label("lblErrRate"), QLocale().toString(0.0, 'f', 2));
  EXPECT_TRUE(enabled("btnStartPrintWithLock"));
  EXPECT_TRUE(enabled("btnFonts"));
}

TEST_F(PrintTestPageTest, LockTestRunsUntilStopped) {
  int passes = 0;
  // Stop once three passes have been counted on screen.
  ClickWhen(page, "btnStopPrintWithLock", [&] { return label("lblRepCount") == "3"; });
  Click(page, "btnStartPrintWithLock");
  // Each pass locks the port once, so counting LockPort calls counts passes.
  for (const auto& c : Calls()) passes += c == "LockPort";
  EXPECT_EQ(passes, 3);
  EXPECT_EQ(label("lblErrCount"), "0");
  EXPECT_EQ(World::instance().device().paper.size(), 3u * 11 + 3);  // 11 lines and a cut a pass
}

// The font and both ribbon flags are written once before the lines. Each line is "Строка" with a
// two-space gap before its number, and no WaitForPrinting follows it.
TEST_F(PrintTestPageTest, SpeedTest) {
  Find<QSpinBox>(page, "sePrintCount")->setValue(3);
  Click(page, "btnStartSpeedPrintTest");
  EXPECT_EQ(Actions(), (Strings{"FontType=1", "UseReceiptRibbon=True", "UseJournalRibbon=False",
                                "StringForPrinting=Строка  1", "PrintString()", "StringForPrinting=Строка  2",
                                "PrintString()", "StringForPrinting=Строка  3", "PrintString()"}));
  EXPECT_EQ(label("lblPrintSpeed"), QLocale().toString(10.0, 'f', 3));  // a line every 100 ms
  EXPECT_FALSE(enabled("btnStopSpeedPrintTest"));

  // The second PrintString fails, which ends the speed test after two calls.
  World::instance().script("PrintString", {0, 80});
  ClearJournal();
  Click(page, "btnStartSpeedPrintTest");
  EXPECT_EQ(Calls(), (Strings{"PrintString", "PrintString"}));

  // A count of 0 prints nothing and leaves the speed label empty.
  Find<QSpinBox>(page, "sePrintCount")->setValue(0);
  ClearJournal();
  Click(page, "btnStartSpeedPrintTest");
  EXPECT_EQ(Calls(), Strings{});
  EXPECT_EQ(label("lblPrintSpeed"), "");
}

// With 100 lines requested, the stop after the first line shows that the loop checks the stop
// between lines.
TEST_F(PrintTestPageTest, SpeedTestStops) {
  Find<QSpinBox>(page, "sePrintCount")->setValue(100);
  // Stop once the first line is out.
  ClickWhen(page, "btnStopSpeedPrintTest", [] { return !Calls().empty(); });
  Click(page, "btnStartSpeedPrintTest");
  EXPECT_EQ(Calls(), (Strings{"PrintString"}));
  EXPECT_FALSE(enabled("btnStopSpeedPrintTest"));
}

// Each font prints its name and as much of the 110-character sample as a line holds.
TEST_F(PrintTestPageTest, FontTest) {
  // These three metric sets make the first font's sample cut to 48 characters, the second's to 40,
  // and the third print the whole 110.
  World::instance().device().state<PrinterFonts>().fonts = {{576, 12, 24}, {576, 0, 17}, {576, 1, 10}};
  Click(page, "btnFonts");
  const std::string sample = [] {
    std::string s;
    // Ten digits repeated eleven times give the 110-character sample.
    for (int i = 0; i < 11; ++i) s += "0123456789";
    return s;
  }();
  EXPECT_EQ(Actions(),
            (Strings{"UseReceiptRibbon=True", "UseJournalRibbon=False", "FontType=1", "GetFontMetrics()",
                     "FontType=1", "GetFontMetrics()", "StringForPrinting=Шрифт 1", "PrintStringWithFont()",
                     "StringForPrinting=" + sample.substr(0, 48), "PrintStringWithFont()", "FontType=2",
                     "GetFontMetrics()", "StringForPrinting=Шрифт 2", "PrintStringWithFont()",
                     "StringForPrinting=" + sample.substr(0, 40), "PrintStringWithFont()", "FontType=3",
                     "GetFontMetrics()", "StringForPrinting=Шрифт 3", "PrintStringWithFont()",
                     "StringForPrinting=" + sample, "PrintStringWithFont()"}));

  ClearJournal();
  // The third metrics call is the one for font 2, so it fails after font 1 has printed. Unlike the
  // lock test, this test writes its error to the result panel.
  World::instance().script("GetFontMetrics", {0, 0, 51});
  Click(page, "btnFonts");
  EXPECT_EQ(Calls(), (Strings{"GetFontMetrics", "GetFontMetrics", "PrintStringWithFont", "PrintStringWithFont",
                              "GetFontMetrics"}));
  EXPECT_EQ(PanelText("edtResult"), "(51) Некорректный параметр в команде");
}

}  // namespace
