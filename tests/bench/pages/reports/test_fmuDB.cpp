/*
 * Tests the receipt database pages, the single-document one and the shift one, against a
 * ReceiptDatabase held in World's state. SetUp sets a Russian default locale, so dates print as
 * dd.MM.yyyy and the document page's sums use a comma; TearDown puts the C locale back. The
 * register's FN holds documents 10 to 13 in shifts 7 and 8, and FN2 holds one more. Each
 * shift-page test checks the driver calls in order: a query, then repeated next-document calls
 * until one fails, then ClearResult and, when printing, FinishDocument.
 */
#include <QLocale>
#include <QPlainTextEdit>

#include "PageFixture.h"
#include "behaviours/ReceiptDB.h"
#include "fmuDB.h"
#include "fmuDBSession.h"

using namespace zentor;

namespace {

class DBPageTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    // Only the document page's sum follows this; the shift page's totals keep a dot.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    auto& db = World::instance().state<ReceiptDatabase>();
    // Cleared first so no documents from another test remain.
    db.documents.clear();
    // Shift 7: a sale, a report (not a receipt) and a purchase return.
    db.documents[kRegisterFNSerial] = {
        {10, 7, 1, "111", encodeDateTime(2026, 12, 3, 9, 5), Currency::fromRaw(1234500), "ЧЕК 10\nПРИХОД"},
        {11, 7, 0, "222", encodeDateTime(2026, 12, 3, 12, 0), Currency{}, "ОТЧЕТ"},
        {12, 7, 4, "333", encodeDateTime(2026, 12, 3, 18, 30), Currency::fromUnits(1000), "ЧЕК 12"},
        {13, 8, 5, "444", encodeDateTime(2026, 12, 4, 9, 0), Currency{}, "ЧЕК 13"},
    };
    // Reached only when the page names FN2 as the serial number.
    db.documents["FN2"] = {{1, 1, 2, "555", encodeDateTime(2026, 1, 2), Currency::fromUnits(1), "ДРУГОЙ ФН"}};
  }
  void TearDown() override {
    // The page goes first, then the locale, so nothing formats under the C locale while the page
    // is still alive.
    PageTest::TearDown();
    QLocale::setDefault(QLocale::c());
  }
  // Fields are either line edits or plain text edits; this reads either by name.
  static QString Text(QWidget* page, const char* name) {
    if (auto* e = page->findChild<QLineEdit*>(name)) return e->text();
    return Find<QPlainTextEdit>(page, name)->toPlainText();
  }
  std::vector<std::string>& Paper() { return World::instance().device().paper; }
};

// A raw amount of 1234500 shows as 123,45. Finding a document prints nothing.
TEST_F(DBPageTest, FindDocumentShowsItsFields) {
  auto* page = MakePageOnMain<TfmDB>();
  Edit(page, "edtDocumentNumber")->setText("10");
  ClearJournal();
  Click(page, "btnDBFindDocument");
  EXPECT_EQ(Actions(), (Strings{"DocumentNumber=10", "DBFilePath=", "SerialNumber=", "DBFindDocument()"}));
  EXPECT_EQ(Text(page, "edtFiscalSign"), "111");
  EXPECT_EQ(Text(page, "edtDateTime"), "03.12.2026 09:05");
  EXPECT_EQ(Text(page, "edtSessionNumber"), "7");
  EXPECT_EQ(Text(page, "edtSumm"), "123,45");
  EXPECT_EQ(Text(page, "Memo"), "ЧЕК 10\nПРИХОД");
  EXPECT_TRUE(Paper().empty());
}

// For another FN's document only the sign and date are filled, while its text goes to paper. A
// date given without a time shows 00:00.
TEST_F(DBPageTest, PrintDocumentOfAnotherFNShowsSignAndDateOnly) {
  auto* page = MakePageOnMain<TfmDB>();
  Edit(page, "edtDocumentNumber")->setText("1");
  Edit(page, "edtSerialNumber")->setText("FN2");
  Edit(page, "edtDBFilePath")->setText(QString::fromStdString(World::instance().state<ReceiptDatabase>().folder));
  ClearJournal();
  Click(page, "btnDBFindDocumentDBPrintDocument");
  EXPECT_EQ(Actions(), (Strings{"DocumentNumber=1", "DBFilePath=C:\\ProgramData\\KESTROM\\Zentor\\DB",
                                "SerialNumber=FN2", "DBPrintDocument()"}));
  EXPECT_EQ(Text(page, "edtFiscalSign"), "555");
  EXPECT_EQ(Text(page, "edtDateTime"), "02.01.2026 00:00");
  EXPECT_EQ(Text(page, "edtSumm"), "");
  EXPECT_EQ(Text(page, "Memo"), "");
  EXPECT_EQ(Paper(), (Strings{"ДРУГОЙ ФН"}));
}

// A failed search empties every field. Text that is not a number stops before the driver is
// called, shows the conversion message and leaves the button enabled.
TEST_F(DBPageTest, FailureOrBadNumberLeavesTheResultsEmpty) {
  auto* page = MakePageOnMain<TfmDB>();
  Edit(page, "edtDocumentNumber")->setText("10");
  Click(page, "btnDBFindDocument");
  ASSERT_EQ(Text(page, "edtFiscalSign"), "111");

  Edit(page, "edtDocumentNumber")->setText("99");
  Click(page, "btnDBFindDocument");
  for (const char* name : {"edtFiscalSign", "edtDateTime", "edtSessionNumber", "edtSumm", "Memo"})
    EXPECT_EQ(Text(page, name), "") << name;
  EXPECT_EQ(PanelText("edtResult"), "(-40) Документ не найден в БД чеков");

  Edit(page, "edtDocumentNumber")->setText("1x");
  ClearJournal();
  Click(page, "btnDBFindDocument");
  EXPECT_TRUE(Actions().empty());
  EXPECT_EQ(TestDialogs.texts(), QStringList{"'1x' не является допустимым целым числом"});
  EXPECT_TRUE(Find<QPushButton>(page, "btnDBFindDocument")->isEnabled());
}

// Shift 7 holds three documents, so the fourth next-document call ends the walk. The type 0 report
// is skipped, and ClearResult turns that ending code back into 0.
TEST_F(DBPageTest, ReceiptTotalsListOnlyReceiptsAndClearTheEndCode) {
  auto* page = MakePageOnMain<TfmDBSession>();
  Edit(page, "edtSessionNumber")->setText("7");
  ClearJournal();
  Click(page, "btn1");
  EXPECT_EQ(Actions(), (Strings{"SessionNumber=7", "DBFilePath=", "SerialNumber=", "DBQueryDocumentsInSession()",
                                "DBGetNextDocument()", "DBGetNextDocument()", "DBGetNextDocument()",
                                "DBGetNextDocument()", "ClearResult()"}));
  EXPECT_EQ(Text(page, "Memo"),
            "СМЕНА 7/ФД 10\n03.12.2026 09:05  КАССОВЫЙ ЧЕК/ПРИХОД\nИТОГ =123.45\n\n"
            "СМЕНА 7/ФД 12\n03.12.2026 18:30  КАССОВЫЙ ЧЕК/ВОЗВРАТ РАСХОДА\nИТОГ =1000.00\n");
  EXPECT_EQ(PanelText("edtResult"), "(0) Ошибок нет");
  EXPECT_TRUE(TestDialogs.messages.empty());
}

// Shift 8 holds only a type 5 document: nothing is listed, yet the "no documents" box is not
// shown.
TEST_F(DBPageTest, ShiftOfOtherDocumentsListsNothingWithoutTheNoDocumentsBox) {
  auto* page = MakePageOnMain<TfmDBSession>();
  Edit(page, "edtSessionNumber")->setText("8");
  Click(page, "btn1");
  EXPECT_EQ(Text(page, "Memo"), "");
  EXPECT_TRUE(TestDialogs.messages.empty());
}

// Each printed document is followed by a feed of StringQuantity=2, except after the ending call,
// and the tape then ends with FinishDocument.
TEST_F(DBPageTest, ControlTapePrintsEveryDocumentWithTwoBlankLinesAndFinishes) {
  auto* page = MakePageOnMain<TfmDBSession>();
  Edit(page, "edtSessionNumber")->setText("7");
  ClearJournal();
  Click(page, "btnDBPrintKL");
  EXPECT_EQ(Calls(), (Strings{"DBQueryDocumentsInSession", "DBPrintNextDocument", "FeedDocument",
                              "DBPrintNextDocument", "FeedDocument", "DBPrintNextDocument", "FeedDocument",
                              "DBPrintNextDocument", "ClearResult", "FinishDocument"}));
  EXPECT_EQ(Actions()[5], "StringQuantity=2");
  EXPECT_EQ(Paper().front(), "ЧЕК 10");
  EXPECT_TRUE(TestDialogs.messages.empty());
}

TEST_F(DBPageTest, AWalkThatFailsAfterADocumentIsFinishedAndReportsItsOwnError) {
  auto* page = MakePageOnMain<TfmDBSession>();
  Edit(page, "edtSessionNumber")->setText("7");
  // The first document prints; the second call fails with -1 and its error is shown after
  // FinishDocument.
  World::instance().script("DBPrintNextDocument", {0, -1});
  ClearJournal();
  Click(page, "btnDBPrintKL");
  EXPECT_EQ(Calls(), (Strings{"DBQueryDocumentsInSession", "DBPrintNextDocument", "FeedDocument",
                              "DBPrintNextDocument", "FinishDocument"}));
  EXPECT_EQ(TestDialogs.texts(), QStringList{"(-1) Нет связи"});
}

// An empty shift ends at the first next-document call with the box and no FinishDocument.
TEST_F(DBPageTest, EmptyShiftShowsTheBoxAndNoFinish) {
  auto* page = MakePageOnMain<TfmDBSession>();
  Edit(page, "edtSessionNumber")->setText("3");
  ClearJournal();
  Click(page, "btnDBPrintKL");
  EXPECT_EQ(Calls(), (Strings{"DBQueryDocumentsInSession", "DBPrintNextDocument", "ClearResult"}));
  EXPECT_EQ(TestDialogs.texts(), QStringList{"Нет найденных документов"});
  // A failed query ends the action and leaves its code.
  ClearJournal();
  Edit(page, "edtSerialNumber")->setText("NOFN");
  Click(page, "btn1");
  EXPECT_EQ(Calls(), (Strings{"DBQueryDocumentsInSession"}));
  EXPECT_EQ(PanelText("edtResult"), "(-42) БД чеков не найдена");
  EXPECT_EQ(TestDialogs.messages.size(), 1u);
}

TEST_F(DBPageTest, StopEndsTheTapeAfterTheCurrentDocumentAndFinishesIt) {
  auto* page = MakePageOnMain<TfmDBSession>();
  Edit(page, "edtSessionNumber")->setText("7");
  auto* stop = Find<QPushButton>(page, "btnStopPrintKL");
  // The operator clicks "Прервать" while the first document prints; only it is enabled then.
  // The action's start processes events once before the walk, so the click is posted again there.
  bool stopEnabled = false, printEnabled = true;
  std::function<void()> clickStop = [&] {
    stopEnabled = stop->isEnabled();
    printEnabled = Find<QPushButton>(page, "btnDBPrintKL")->isEnabled();
    stop->click();
  };
  QMetaObject::invokeMethod(page, [&] { QMetaObject::invokeMethod(page, clickStop, Qt::QueuedConnection); },
                            Qt::QueuedConnection);
  ClearJournal();
  Click(page, "btnDBPrintKL");
  EXPECT_TRUE(stopEnabled);
  EXPECT_FALSE(printEnabled);
  // Stopping after the first document still feeds and finishes it.
  EXPECT_EQ(Calls(), (Strings{"DBQueryDocumentsInSession", "DBPrintNextDocument", "FeedDocument", "FinishDocument"}));
  EXPECT_EQ(Find<QPlainTextEdit>(page, "Memo")->toPlainText(), "");
}

// Only types 1 to 4 have names; 0 and 5 give empty text.
TEST(DBDocTypeTest, ReceiptTypes) {
  EXPECT_EQ(DBDocTypeToStr(1), "ПРИХОД");
  EXPECT_EQ(DBDocTypeToStr(2), "РАСХОД");
  EXPECT_EQ(DBDocTypeToStr(3), "ВОЗВРАТ ПРИХОДА");
  EXPECT_EQ(DBDocTypeToStr(4), "ВОЗВРАТ РАСХОДА");
  EXPECT_EQ(DBDocTypeToStr(0), "");
  EXPECT_EQ(DBDocTypeToStr(5), "");
}

}  // namespace
