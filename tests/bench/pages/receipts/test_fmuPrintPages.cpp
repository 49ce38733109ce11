// The single-call text printing pages: titles and cliché, attributes, paper operations.
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QSpinBox>

#include "PageFixture.h"
#include "behaviours/Status.h"
#include "behaviours/Printing.h"
#include "fmuPrintAttribute.h"
#include "fmuPrintHeader.h"
#include "fmuPrintOperations.h"

using namespace zentor;

namespace {

// The simulated device's paper lines, shared by every test here, which each print call adds to.
std::vector<std::string>& paper() { return World::instance().device().paper; }

// These tests use PageTest itself. Each one builds its own page and clears the journal afterwards,
// so the calls made while the page is being built are not checked.
TEST_F(PageTest, DocumentTitleShowsTheThroughNumber) {
  auto* page = MakePageOnMain<TfmPrintHeader>();
  Find<QSpinBox>(page, "seDocumentNumber")->setValue(7);
  ClearJournal();
  Click(page, "btnPrintDocumentTitle");
  EXPECT_EQ(Actions(), (Strings{"DocumentNumber=7", "DocumentName=Заголовок документа", "PrintDocumentTitle()"}));
  // The title's document takes the FN's next number.
  EXPECT_EQ(Edit(page, "edtOpenDocumentNumber")->text(), QString::number(FnStatus{}.documentNumber + 1));
  // With PrintDocumentTitle failing with 80, the open document number field is emptied rather than
  // keeping the earlier number.
  World::instance().script("PrintDocumentTitle", {80});
  Click(page, "btnPrintDocumentTitle");
  EXPECT_EQ(Edit(page, "edtOpenDocumentNumber")->text(), "");
}

TEST_F(PageTest, HiddenTitleButtonRepeatsUntilAFailure) {
  auto* page = MakePageOnMain<TfmPrintHeader>();
  EXPECT_TRUE(Find<QPushButton>(page, "btnPrintDocumentTitle2")->isHidden());
  ClearJournal();
  // The third WaitForPrinting fails with 5. That ends the loop after three title-and-wait pairs,
  // which use the fixed number 123 and name "Doc" rather than the spin.
  World::instance().script("WaitForPrinting", {0, 0, 5});
  Click(page, "btnPrintDocumentTitle2");
  EXPECT_EQ(Actions(), (Strings{"DocumentNumber=123", "DocumentName=Doc", "PrintDocumentTitle()", "WaitForPrinting()",
                                "PrintDocumentTitle()", "WaitForPrinting()", "PrintDocumentTitle()",
                                "WaitForPrinting()"}));
  ClearJournal();
  // With nothing scripted, every wait succeeds and the run stops at 20 calls, that is, ten
  // title-and-wait pairs.
  Click(page, "btnPrintDocumentTitle2");
  EXPECT_EQ(Calls().size(), 20u);
}

TEST_F(PageTest, ClicheTrailerAndFinishDocument) {
  auto* page = MakePageOnMain<TfmPrintHeader>();
  ClearJournal();
  Click(page, "btnPrintCliche");
  Click(page, "btnPrintTrailer");
  Click(page, "btnFinishDocument");
  // "chbPrintTrailer" starts checked and sends FinishDocumentMode=1; once unchecked, it sends 0.
  Find<QCheckBox>(page, "chbPrintTrailer")->setChecked(false);
  Click(page, "btnFinishDocument");
  EXPECT_EQ(Actions(), (Strings{"PrintCliche()", "PrintTrailer()", "FinishDocumentMode=1", "FinishDocument()",
                                "FinishDocumentMode=0", "FinishDocument()"}));
}

TEST_F(PageTest, OneAttribute) {
  auto* page = MakePageOnMain<TfmPrintAttribute>();
  EXPECT_EQ(Find<QPlainTextEdit>(page, "memAttributeValue")->toPlainText(), "test1");
  Find<QSpinBox>(page, "seAttributeNumber")->setValue(255);
  ClearJournal();
  Click(page, "btnPrintAttribute");
  EXPECT_EQ(Actions(), (Strings{"AttributeNumber=255", "AttributeValue=test1", "PrintAttribute()"}));
  EXPECT_EQ(paper(), Strings{"255: test1"});
}

TEST_F(PageTest, AllAttributesAreSentWhateverTheResults) {
  auto* page = MakePageOnMain<TfmPrintAttribute>();
  ClearJournal();
  // Every PrintAttribute now returns 51, yet the loop still sends all 256 numbers from 0 to 255.
  // Each one takes three actions, with a single space as its value.
  World::instance().stick("PrintAttribute", 51);
  Click(page, "btnPrintAttributes");
  const Strings a = Actions();
  ASSERT_EQ(a.size(), 3u * 256);
  for (int n = 0; n < 256; ++n) {
    EXPECT_EQ(a[3 * n], "AttributeNumber=" + std::to_string(n));
    EXPECT_EQ(a[3 * n + 1], "AttributeValue= ");
    EXPECT_EQ(a[3 * n + 2], "PrintAttribute()");
  }
}

TEST_F(PageTest, PaperOperations) {
  auto* page = MakePageOnMain<TfmPrintOperations>();
  // The ribbon flags go out only with FeedDocument; the other buttons send just their own
  // properties.
  EXPECT_EQ(Find<QComboBox>(page, "cbCutType")->currentIndex(), 0);
  EXPECT_FALSE(Find<QCheckBox>(page, "chbUseSlipDocument")->isChecked());
  Find<QSpinBox>(page, "seStringQuantity")->setValue(2);
  Find<QSpinBox>(page, "seRunningPeriod")->setValue(5);
  ClearJournal();
  Click(page, "btnFeedDocument");
  Click(page, "btnStartTechTest");
  Click(page, "btnStopTechTest");
  Click(page, "btnCutCheck");
  Find<QComboBox>(page, "cbCutType")->setCurrentIndex(1);
  Click(page, "btnCutCheck");
  Click(page, "btnContinuePrint");
  Find<QComboBox>(page, "cbOperationType")->setCurrentIndex(1);
  Click(page, "btnJournalOperation");
  EXPECT_EQ(Actions(),
            (Strings{"UseReceiptRibbon=True", "UseJournalRibbon=True", "UseSlipDocument=False", "StringQuantity=2",
                     "FeedDocument()", "RunningPeriod=5", "Test()", "InterruptTest()", "CutType=False", "CutCheck()",
                     "CutType=True", "CutCheck()", "ContinuePrint()", "OperationType=1", "JournalOperation()"}));
  // StringQuantity=2 feeds two empty lines. Cut type index 0 sends False and prints the full-cut
  // line, and index 1 sends True and prints the partial one. Test, InterruptTest, ContinuePrint
  // and JournalOperation add nothing to the paper.
  EXPECT_EQ(paper(), (Strings{"", "", "ТЕХНОЛОГИЧЕСКИЙ ПРОГОН 5 МИН", std::string(kFullCutLine),
                              std::string(kPartialCutLine)}));
}

}  // namespace
