/*
 * Tests for the FN data page. The page reads a document as text, as hex TLV blocks or as a
 * type-and-length request; it also sends typed hex back, prints documents and lists the FN's
 * documents on a worker thread within a range chosen in a dialog. The fixture builds an emulated
 * FN holding a given number of documents and answers the range dialog. TGate holds one
 * FNFindDocument call open, so tests can stop the worker, or destroy the window, at a known
 * document. While listing, the page reports InReadingState. Tests poll it with WaitFor before they
 * check the list.
 */
#include <algorithm>

#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <atomic>
#include <chrono>
#include <thread>

#include "BinUtils.h"
#include "PageFixture.h"
#include "WorkedFn.h"
#include "EmulatorTestTools.h"
#include "behaviours/Status.h"
#include "behaviours/Wizard.h"
#include "fmuFNData.h"
#include "fmuFNOperation.h"
#include "fmuSelectFNDocumentRange.h"

using namespace zentor;

namespace {

// Fixture for the FN data page, with helpers to fill the FN, read the memo and list, and accept
// the range dialog.
class FNDataTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    // A Russian locale makes sums show with a decimal comma, as in "150,00".
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    page = MakePageOnMain<TfmFNData>();
    ClearJournal();
  }
  // An FN that has worked up to document n (shifts of an opening, sales and a closing), one
  // document a minute from 09:02 on the 1st of December; 0: a new FN.
  void SetDocumentCount(int n) {
    Device& dev = World::instance().device();
    // For a new FN the storage is replaced under its current serial number.
    if (n == 0) replaceFN(dev, dev.state<FiscalStorage>().status.serialNumber);
    workFn(dev, n, encodeDateTime(2026, 12, 1, 9, 2));
    // The paper is cleared so print tests see only their own output.
    dev.paper.clear();
  }
  QString memo() { return Find<QPlainTextEdit>(page, "Memo")->toPlainText(); }
  QTreeWidget* list() { return Find<QTreeWidget>(page, "lvDocuments"); }
  QPushButton* button(const char* name) { return Find<QPushButton>(page, name); }
  // The range dialog answers OK with the range given (0: as it opened).
  void AcceptRange(int first = 0, int last = 0) {
    // The range dialog keeps the first number at or below the last, so the last is set before the
    // first. Setting the first bound too early could clamp it to a lower last bound.
    TestDialogs.onExec = [first, last](QDialog* d) {
      auto* dlg = static_cast<TfmSelectFNDocumentRange*>(d);
      if (last) dlg->udLastDocumentNumber->setValue(last);
      if (first) dlg->udFirstDocumentNumber->setValue(first);
      return int(QDialog::Accepted);
    };
  }
  // Counts FNFindDocument calls in the journal; the worker makes one per document it lists.
  int FindCalls() {
    int n = 0;
    for (const auto& c : Calls()) n += c == "FNFindDocument";
    return n;
  }
  TfmFNData* page = nullptr;
};

// FNFindDocument that stops inside document Gate until released, or until Page (when
// given) is told to stop; a few seconds at most.
struct TGate {
  // Number of the document whose lookup is held.
  int Gate;
  const TPage* Page = nullptr;
  // Atomic because the worker thread writes these flags while the test thread polls them.
  std::atomic<bool> Entered{false}, Released{false}, SawStop{false};
  // Lookups for other documents pass straight to fnFindDocument.
  void Install() {
    World::instance().replaceBehaviour("FNFindDocument", [this](CallContext& c) {
      if (c.getInt("DocumentNumber") == Gate) {
        Entered = true;
        // The five-second deadline ends the wait, so a test can't hang if nothing releases the
        // gate.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // The page lives while its worker runs: it waits for the worker before it goes.
        while (!Released && std::chrono::steady_clock::now() < deadline) {
          if (Page && Page->Stopping()) {
            SawStop = true;
            break;
          }
          std::this_thread::yield();
        }
      }
      // Once released or stopped, the held document is still looked up normally, so that call
      // completes.
      return fnFindDocument(c);
    });
  }
};

// With chbShowTag set, each line starts with its tag number in brackets, as in "(1054)". Clearing
// the box drops the numbers.
TEST_F(FNDataTest, ReadsADocumentAsTextWithItsTagNumbers) {
  SetDocumentCount(12);
  Edit(page, "edtDocumentNumber")->setText("3");
  Click(page, "btnReadTLVDoc");
  EXPECT_EQ(Actions(), (Strings{"RequestDocumentType=0", "ShowTagNumber=True", "DocumentNumber=3",
                                "FNGetDocumentAsString()"}));
  EXPECT_TRUE(memo().startsWith("КАССОВЫЙ ЧЕК\nПРИХОД\n(1054) Признак расчета: 1\n")) << memo().toStdString();
  EXPECT_TRUE(memo().contains("\n(1040) Номер ФД: 3\n"));
  Find<QCheckBox>(page, "chbShowTag")->setChecked(false);
  Click(page, "btnReadTLVDoc");
  EXPECT_TRUE(memo().contains("\nНомер ФД: 3\n"));
}

// The memo's hex, turned back into bytes, must equal the document's stored TLV exactly.
TEST_F(FNDataTest, ReadsTheWholeDocumentAsOneHexLine) {
  SetDocumentCount(4);
  FnDocumentInfo doc;
  ASSERT_TRUE(fnDocument(World::instance().device(), 4, doc));
  Edit(page, "edtDocumentNumber")->setText("4");
  Click(page, "btnReadFiscalDocumentTLV");
  // One blank after each block: the blocks joined make the document's bytes.
  ASSERT_TRUE(memo().endsWith(' '));
  EXPECT_EQ(HexToStr(memo().toStdString()), doc.tlv);
  const Strings calls = Calls();
  EXPECT_EQ(calls.back(), "FNReadFiscalDocumentTLV");
  EXPECT_EQ(Actions().front(), "DocumentNumber=4");
  // The end of the data is the last call's answer.
  EXPECT_EQ(PanelText("edtResult").left(3), "(8)");
}

// An end-of-data answer to the very first read empties the memo and shows no message, so the old
// "old" text is gone.
TEST_F(FNDataTest, AFirstEndOfDataLeavesTheMemoEmpty) {
  Find<QPlainTextEdit>(page, "Memo")->setPlainText("old");
  World::instance().script("FNReadFiscalDocumentTLV", {8});
  Click(page, "btnReadFiscalDocumentTLV");
  EXPECT_EQ(memo(), "");
  EXPECT_TRUE(TestDialogs.messages.empty());
}

// A driver that never reports the end is cut off after MaxTLVBlocks reads, with one message. Each
// block "01 02 " is six characters, so the memo holds MaxTLVBlocks × 6.
TEST_F(FNDataTest, ADriverThatNeverEndsTheDocumentCannotHoldTheWindow) {
  World::instance().replaceBehaviour("FNReadFiscalDocumentTLV", [](CallContext& c) {
    c.set<PropType::Bytes>("TLVData", std::string("\x01\x02", 2));
    return 0;
  });
  Click(page, "btnReadFiscalDocumentTLV");
  ASSERT_EQ(TestDialogs.messages.size(), 1u);
  EXPECT_EQ(memo().size(), TfmFNData::MaxTLVBlocks * 6);
}

// A read that fails midway leaves the blocks read before it on show.
TEST_F(FNDataTest, BlocksReadBeforeAFailureStayShown) {
  int calls = 0;
  // Call 1 returns two bytes and call 2 returns one; call 3 fails with 1.
  World::instance().replaceBehaviour("FNReadFiscalDocumentTLV", [&calls](CallContext& c) {
    if (++calls > 2) return 1;
    c.set<PropType::Bytes>("TLVData", std::string(calls == 1 ? "\x01\x02" : "\xAB", calls == 1 ? 2 : 1));
    return 0;
  });
  Click(page, "btnReadFiscalDocumentTLV");
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(memo(), "01 02 AB ");
  EXPECT_EQ(PanelText("edtResult").left(3), "(1)");
}

// The request answers with the document type and its length, shown as two memo lines.
TEST_F(FNDataTest, RequestShowsTypeAndLength) {
  SetDocumentCount(2);
  Edit(page, "edtDocumentNumber")->setText("2");
  Click(page, "btnFNRequestFiscalDocumentTLV");
  EXPECT_EQ(Actions(), (Strings{"DocumentNumber=2", "FNRequestFiscalDocumentTLV()"}));
  EXPECT_TRUE(memo().startsWith("Тип документа: 2\nДлина док-та: ")) << memo().toStdString();
}

// Tokens are taken up to the first one that isn't hex. "ZZ" stops the parse, so "03" after it is
// never sent, and the memo keeps the typed text.
TEST_F(FNDataTest, SendsTheBytesUpToTheFirstBadToken) {
  Find<QPlainTextEdit>(page, "Memo")->setPlainText("01 0A ZZ 03");
  Click(page, "btnFNSendTLVOperation");
  EXPECT_EQ(Actions(), (Strings{"TLVData=01 0A", "FNSendTLVOperation()"}));
  EXPECT_EQ(memo(), "01 0A ZZ 03");
}

// Document 9 doesn't exist in a three-document FN, so the print fails and the memo is left empty.
// Document 2 is the first shift opening: it is shown in the memo and is the first paper line.
TEST_F(FNDataTest, AFailedPrintLeavesTheMemoEmpty) {
  SetDocumentCount(3);
  Edit(page, "edtDocumentNumber")->setText("9");
  Click(page, "btnPrintText");
  EXPECT_EQ(Calls(), (Strings{"FNPrintDocument"}));
  EXPECT_EQ(memo(), "");
  Edit(page, "edtDocumentNumber")->setText("2");
  Click(page, "btnPrintText");
  EXPECT_TRUE(memo().startsWith("ОТЧЕТ ОБ ОТКРЫТИИ СМЕНЫ"));
  EXPECT_EQ(World::instance().device().paper.front(), "ОТЧЕТ ОБ ОТКРЫТИИ СМЕНЫ");
}

// The status gives the last document number, 7. The page puts it in edtDocumentNumber and reads
// that document as text.
TEST_F(FNDataTest, ReadsTheLastDocument) {
  SetDocumentCount(7);
  Click(page, "btnReadLastDocument");
  EXPECT_EQ(Actions(), (Strings{"FNGetStatus()", "RequestDocumentType=0", "ShowTagNumber=True",
                                "RequestDocumentType=0", "ShowTagNumber=True", "DocumentNumber=7",
                                "FNGetDocumentAsString()"}));
  EXPECT_EQ(Edit(page, "edtDocumentNumber")->text(), "7");
  EXPECT_TRUE(memo().contains("ФД: 7"));
}

// While the worker lists 3000 documents, the refresh button becomes "Прервать" and stays enabled,
// and the read buttons are disabled. The label is polled for a "Чтение k/3000" progress line.
TEST_F(FNDataTest, ListsALongFNOnTheWorkerWhileTheWindowRuns) {
  SetDocumentCount(3000);
  AcceptRange();
  Click(page, "btnUpdateDocuments");
  EXPECT_TRUE(page->InReadingState());
  EXPECT_EQ(button("btnUpdateDocuments")->text(), "Прервать");
  EXPECT_TRUE(button("btnUpdateDocuments")->isEnabled());
  EXPECT_FALSE(button("btnReadTLVDoc")->isEnabled());
  bool progressShown = false;
  ASSERT_TRUE(WaitFor([&] {
    progressShown |= Find<QLabel>(page, "lblDocs")->text().contains(QRegularExpression("^Чтение \\d+/3000$"));
    return !page->InReadingState();
  }));
  EXPECT_TRUE(progressShown);
  // After the run the label and buttons are restored, and the list holds one row per document.
  ASSERT_EQ(list()->topLevelItemCount(), 3000);
  EXPECT_EQ(Find<QLabel>(page, "lblDocs")->text(), "Документы ФН:");
  EXPECT_EQ(button("btnUpdateDocuments")->text(), "Обновить список");
  EXPECT_TRUE(button("btnReadTLVDoc")->isEnabled());
  // The first row is selected and read.
  EXPECT_TRUE(list()->topLevelItem(0)->isSelected());
  EXPECT_TRUE(memo().startsWith("ОТЧЕТ О РЕГИСТРАЦИИ"));
  const QTreeWidgetItem* shift = list()->topLevelItem(1);
  EXPECT_EQ(shift->text(2), "откр. смены №1");
  // A shift report has no sum, shown as "-".
  EXPECT_EQ(shift->text(3), "-");
  EXPECT_EQ(list()->topLevelItem(2)->text(1), "01.12.2026 09:03:00");
  const Strings actions = Actions();
  // Listing starts at document 1, right after the status read.
  EXPECT_EQ(Strings(actions.begin() + 1, actions.begin() + 3), (Strings{"DocumentNumber=1", "FNFindDocument()"}));
}

// Document 2 is replaced by a return receipt: type 3, operation 2, sum 150. Its fiscal sign,
// 3000000000, is above the signed 32-bit maximum and must still show unsigned. AcceptRange(2)
// limits the list to this one document.
TEST_F(FNDataTest, AReturnReceiptIsListedWithItsTypeAndSum) {
  SetDocumentCount(2);
  FnDocumentInfo doc;
  doc.number = 2;
  doc.type = 3;
  doc.operationType = 2;
  doc.sum = Currency::fromUnits(150);
  doc.fiscalSign = 3000000000u;
  World::instance().device().state<FiscalStorage>().documents[2] = doc;
  AcceptRange(2);
  Click(page, "btnUpdateDocuments");
  ASSERT_TRUE(WaitFor([&] { return !page->InReadingState(); }));
  ASSERT_EQ(list()->topLevelItemCount(), 1);
  const QTreeWidgetItem* row = list()->topLevelItem(0);
  EXPECT_EQ(row->text(0), "2");
  EXPECT_EQ(row->text(2), "чек возвр. прихода");
  EXPECT_EQ(row->text(3), "150,00");
  EXPECT_EQ(row->text(4), "3000000000");
}

// Stop is requested while document 5 is held. The held lookup then finishes and its row is kept,
// so five rows and five lookups remain.
TEST_F(FNDataTest, StopWhileDocumentFiveIsReadKeepsFiveRows) {
  SetDocumentCount(20);
  TGate gate{5};
  gate.Install();
  AcceptRange();
  Click(page, "btnUpdateDocuments");
  ASSERT_TRUE(WaitFor([&] { return gate.Entered.load(); }));
  Click(page, "btnUpdateDocuments");  // "Прервать"
  gate.Released = true;
  ASSERT_TRUE(WaitFor([&] { return !page->InReadingState(); }));
  EXPECT_EQ(list()->topLevelItemCount(), 5);
  EXPECT_EQ(FindCalls(), 5);
  EXPECT_TRUE(list()->topLevelItem(0)->isSelected());
  // The next reading starts afresh.
  World::instance().replaceBehaviour("FNFindDocument", fnFindDocument);
  Click(page, "btnUpdateDocuments");
  ASSERT_TRUE(WaitFor([&] { return !page->InReadingState(); }));
  EXPECT_EQ(list()->topLevelItemCount(), 20);
}

// The gate watches the page, so destroying the window lets the gate observe the stop request while
// document 3 is held. No lookup follows it.
TEST_F(FNDataTest, DestroyingThePageMidRunWaitsForTheWorker) {
  SetDocumentCount(20);
  TGate gate{3, page};
  gate.Install();
  AcceptRange();
  Click(page, "btnUpdateDocuments");
  ASSERT_TRUE(WaitFor([&] { return gate.Entered.load(); }));
  // The window tells the worker to stop before anything goes, then waits for it inside
  // the document being read; no real time decides the outcome.
  Main.reset();
  EXPECT_TRUE(gate.SawStop);
  EXPECT_EQ(FindCalls(), 3);
  // Messages already posted reach nobody.
  QCoreApplication::processEvents();
}

// A first lookup that fails with 8 ends the run with an empty list and the buttons back, and the
// result panel shows the code.
TEST_F(FNDataTest, AFailingFirstDocumentLeavesTheListEmptyAndTheButtonsBack) {
  SetDocumentCount(20);
  World::instance().script("FNFindDocument", {8});
  AcceptRange();
  Click(page, "btnUpdateDocuments");
  ASSERT_TRUE(WaitFor([&] { return !page->InReadingState(); }));
  EXPECT_EQ(list()->topLevelItemCount(), 0);
  EXPECT_TRUE(button("btnReadTLVDoc")->isEnabled());
  EXPECT_EQ(PanelText("edtResult").left(3), "(8)");
}

// A new FN reports no documents, so the page stops after the status and never opens the range
// dialog.
TEST_F(FNDataTest, AnFNWithoutDocumentsSkipsTheDialog) {
  SetDocumentCount(0);
  AcceptRange();
  Click(page, "btnUpdateDocuments");
  EXPECT_TRUE(TestDialogs.executed.empty());
  EXPECT_EQ(Calls(), (Strings{"FNGetStatus"}));
  EXPECT_FALSE(page->InReadingState());
}

// AcceptRange isn't called, so the dialog is not accepted: it is shown once and nothing after the
// status is called.
TEST_F(FNDataTest, CancelledRangeReadsNothing) {
  SetDocumentCount(5);
  Click(page, "btnUpdateDocuments");
  EXPECT_EQ(TestDialogs.executed, std::vector<QString>{"fmSelectFNDocumentRange"});
  EXPECT_EQ(Calls(), (Strings{"FNGetStatus"}));
}

TEST_F(FNDataTest, AReceiptOfTheReceiptsPageIsReadBack) {
  // A one-item receipt of 40 is made on the receipts page; the FN's newest document must then be a
  // type-3 receipt.
  auto* receipts = MakePage<TfmFNOperation>();
  Click(receipts, "btnOpenCheck");
  Edit(receipts, "edtName")->setText("Хлеб");
  Edit(receipts, "edtPrice")->setText("40");
  Click(receipts, "btnFNOperation");
  Edit(receipts, "edtSumm1")->setText("40");
  Click(receipts, "btnFNCloseCheckEx");
  const int number = World::instance().device().state<FiscalStorage>().status.documentNumber;
  FnDocumentInfo doc;
  ASSERT_TRUE(fnDocument(World::instance().device(), number, doc));
  ASSERT_EQ(doc.type, 3);

  Click(page, "btnReadLastDocument");
  EXPECT_TRUE(memo().startsWith("КАССОВЫЙ ЧЕК\nПРИХОД\n"));
  EXPECT_TRUE(memo().contains("(1040) Номер ФД: " + QString::number(number) + "\n"));
  EXPECT_TRUE(memo().contains("(1020) Сумма расчета, указанного в чеке (БСО): 40.00"));
  EXPECT_TRUE(memo().contains("  (1030) Наименование предмета расчета: Хлеб"));
  // The hex read of the same receipt must match the FN's stored TLV byte for byte.
  Click(page, "btnReadFiscalDocumentTLV");
  EXPECT_EQ(HexToStr(memo().toStdString()), doc.tlv);
}

// The FN keeps a name in CP866, a character it has no form for as "?": read back and
// printed, the document shows what the FN holds, not what was typed.
TEST_F(FNDataTest, ADocumentReadsAndPrintsAsTheFNHoldsIt) {
  auto* receipts = MakePage<TfmFNOperation>();
  Click(receipts, "btnOpenCheck");
  Edit(receipts, "edtName")->setText("Кофе \u2615 эспрессо");
  Edit(receipts, "edtPrice")->setText("40");
  Click(receipts, "btnFNOperation");
  Edit(receipts, "edtSumm1")->setText("40");
  Click(receipts, "btnFNCloseCheckEx");
  const int number = World::instance().device().state<FiscalStorage>().status.documentNumber;
  const QString held = "  (1030) Наименование предмета расчета: Кофе ? эспрессо\n";

  Click(page, "btnReadLastDocument");
  EXPECT_TRUE(memo().contains(held)) << memo().toStdString();
  World::instance().device().paper.clear();
  ClearJournal();
  Click(page, "btnReadAndPrintLastDocument");
  EXPECT_EQ(Actions(), (Strings{"FNGetStatus()", "RequestDocumentType=0", "ShowTagNumber=True",
                                "DocumentNumber=" + std::to_string(number), "FNPrintDocument()"}));
  EXPECT_TRUE(memo().contains(held)) << memo().toStdString();
  const auto& paper = World::instance().device().paper;
  // The printed line is the held line without its trailing newline.
  EXPECT_NE(std::find(paper.begin(), paper.end(), held.chopped(1).toStdString()), paper.end());
}

// The dialog is built for 20 documents and opens on the range 1–20. Each bound is kept on its side
// of the other: a last below the first is raised to it (3 becomes 15), and a first above the last
// is lowered to it (9 becomes 6).
TEST(FNDocumentRange, TheBoundsFollowEachOtherSoNeitherLocks) {
  TfmSelectFNDocumentRange dlg(20);
  EXPECT_EQ(dlg.lblFNInfo->text(), "В ФН доступно 20 документов");
  EXPECT_EQ(dlg.udFirstDocumentNumber->value(), 1);
  EXPECT_EQ(dlg.udLastDocumentNumber->value(), 20);
  dlg.udFirstDocumentNumber->setValue(15);
  dlg.udLastDocumentNumber->setValue(3);  // below the first: held at it
  EXPECT_EQ(dlg.udLastDocumentNumber->value(), 15);
  dlg.udFirstDocumentNumber->setValue(4);
  dlg.udLastDocumentNumber->setValue(6);
  EXPECT_EQ(dlg.udLastDocumentNumber->value(), 6);
  dlg.udFirstDocumentNumber->setValue(9);
  EXPECT_EQ(dlg.udFirstDocumentNumber->value(), 6);
}

}  // namespace
