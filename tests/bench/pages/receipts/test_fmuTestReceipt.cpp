#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <algorithm>

#include "ClickLater.h"

#include "PageFixture.h"
#include "behaviours/Firmware.h"
#include "fmuConnection.h"
#include "fmuTestReceipt.h"

using namespace zentor;

namespace {

// A click as the window system delivers it: a press and a release on the control's middle,
// posted, so it arrives only where the window works.
void PostClick(QWidget* Control) {
  const QPointF at = QRectF(Control->rect()).center();
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
    QCoreApplication::postEvent(Control, new QMouseEvent(type, at, Control->mapToGlobal(at), Qt::LeftButton,
                                                         type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                                         Qt::NoModifier));
}

class TestReceiptPageTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    World::instance().sleepMs = [this](int ms) { pauses.push_back(ms); };
    page = MakePageOnMain<TfmTestReceipt>();
    ClearJournal();
  }
  TfmTestReceipt* page = nullptr;
  std::vector<int> pauses;
};

TEST_F(TestReceiptPageTest, SalesEachWithItsLinesInOneReceipt) {
  Find<QSpinBox>(page, "seSaleCount")->setValue(2);
  Find<QSpinBox>(page, "seLineCount")->setValue(2);
  Click(page, "btnTestReceipt");
  const Strings sale = {"WaitForPrinting()", "Price=0.0100", "Quantity=0.001", "Department=1", "Tax1=0", "Tax2=0",
                        "Tax3=0", "Tax4=0"};
  Strings expected = {"LockPort()", "GetECRStatus()"};
  for (int i = 1; i <= 2; ++i) {
    expected.insert(expected.end(), sale.begin(), sale.end());
    expected.push_back("StringForPrinting=Продажа № " + std::to_string(i));
    expected.insert(expected.end(), {"Sale()", "UseJournalRibbon=False", "UseReceiptRibbon=True"});
    for (int j = 1; j <= 2; ++j) {
      expected.push_back("StringForPrinting=Продажа № " + std::to_string(i) + ", строка " + std::to_string(j));
      expected.push_back("PrintString()");
    }
  }
  expected.insert(expected.end(), {"Summ1=0.0000", "StringForPrinting=", "CloseCheck()", "UnlockPort()"});
  EXPECT_EQ(Actions(), expected);
  EXPECT_EQ(PanelText("edtResult"), "(0) Ошибок нет");
  // One receipt, closed once, its lines on the paper.
  const auto& paper = World::instance().device().paper;
  EXPECT_EQ(std::count(paper.begin(), paper.end(), "Продажа № 2, строка 2"), 1);
  EXPECT_EQ(std::count(paper.begin(), paper.end(), "ИТОГ =0.00"), 1);
}

TEST_F(TestReceiptPageTest, BusyRegisterIsAskedAgainAfterAPause) {
  World::instance().script("Sale", {80, 80});
  World::instance().script("CloseCheck", {80});
  Click(page, "btnTestReceipt");
  const Strings calls = Calls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Sale"), 3 + 2);
  EXPECT_EQ(pauses.size(), 3u);
  EXPECT_EQ(calls.back(), "UnlockPort");
  EXPECT_EQ(PanelText("edtResult"), "(0) Ошибок нет");
}

TEST_F(TestReceiptPageTest, WhileTheRegisterIsBusyTheWindowWorksAndStopEndsTheRun) {
  auto* stop = Find<QPushButton>(page, "btnStop");
  EXPECT_FALSE(stop->isEnabled());
  World::instance().stick("Sale", 80);
  // The click is an ordinary window event: it only gets through while the run processes
  // them, here once the register has answered busy.
  long salesAtClick = 0;
  ClickWhen(
      page, "btnStop", [] { return std::ranges::count(Calls(), "Sale") > 0; },
      [&] { salesAtClick = std::ranges::count(Calls(), "Sale"); });
  Click(page, "btnTestReceipt");
  const Strings calls = Calls();
  EXPECT_EQ(salesAtClick, 1);
  EXPECT_EQ(std::ranges::count(calls, "Sale"), 1);
  EXPECT_EQ(std::ranges::count(calls, "CloseCheck"), 0);
  EXPECT_EQ(calls.back(), "UnlockPort");
  EXPECT_TRUE(TestDialogs.messages.empty());
  EXPECT_FALSE(stop->isEnabled());
  EXPECT_TRUE(Find<QPushButton>(page, "btnTestReceipt")->isEnabled());
}

TEST_F(TestReceiptPageTest, ClosingTheWindowStopsTheRun) {
  World::instance().stick("Sale", 80);
  // The operator closes the window during the first pause; the close arrives as an event.
  World::instance().sleepMs = [this](int) {
    if (pauses.emplace_back(0); pauses.size() == 1) QTimer::singleShot(0, Main.get(), [this] { Main->close(); });
  };
  Click(page, "btnTestReceipt");
  const Strings calls = Calls();
  EXPECT_EQ(std::ranges::count(calls, "Sale"), 2);
  EXPECT_EQ(calls.back(), "UnlockPort");
}

TEST_F(TestReceiptPageTest, OpenReceiptIsCancelledFirstAndAFailureEndsSilentlyUnlocked) {
  Driver().setCheckType(1);
  ASSERT_EQ(Driver().OpenCheck(), 0);
  ASSERT_EQ(World::instance().device().state<EcrStatus>().ecrMode, 8);
  ClearJournal();
  World::instance().script("PrintString", {0, 0, 0, 0, 0, 88});
  Click(page, "btnTestReceipt");
  const Strings calls = Calls();
  EXPECT_EQ(calls[2], "SysAdminCancelCheck");
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "PrintString"), 6);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "CloseCheck"), 0);
  EXPECT_EQ(calls.back(), "UnlockPort");
  EXPECT_TRUE(TestDialogs.messages.empty());
  EXPECT_TRUE(Find<QPushButton>(page, "btnTestReceipt")->isEnabled());
}

// A click on another page's button and a key on the run's count, both arriving while the
// run goes on, are dropped: nothing of the other page reaches the driver, during the run or
// after it, and the run makes the sales it started with.
TEST_F(TestReceiptPageTest, AnotherPagesClickDuringTheRunNeverReachesTheDriver) {
  auto* other = new TfmConnection(Main.get());
  other->Initialize();
  other->resize(other->sizeHint());
  Main->show();
  other->show();
  auto* connect = Find<QPushButton>(other, "btnConnect");
  auto* sales = Find<QSpinBox>(page, "seSaleCount");
  sales->setValue(2);
  Find<QSpinBox>(page, "seLineCount")->setValue(3);
  DoWhen(
      page, [] { return std::ranges::count(Calls(), "Sale") > 0; },
      [&] {
        PostClick(connect);
        QCoreApplication::postEvent(sales, new QKeyEvent(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier));
      });
  Click(page, "btnTestReceipt");
  QCoreApplication::processEvents();
  const Strings calls = Calls();
  EXPECT_EQ(std::ranges::count(calls, "Connect"), 0);
  EXPECT_EQ(std::ranges::count(Actions(), "ComNumber=1"), 0);
  EXPECT_EQ(std::ranges::count(calls, "Sale"), 2);
  EXPECT_EQ(calls.back(), "UnlockPort");
  EXPECT_EQ(sales->value(), 2);
  // Once the run has ended the other page works again.
  connect->click();
  EXPECT_EQ(Calls().back(), "Connect");
}

// How the operator ends a long run midway: "Прервать", closing the window, its "Закрыть"
// button (a click that must get through while the run goes on), or the window going
// altogether.
enum class TRunEnd { Stop, Close, CloseButton, Destroy };

class TestReceiptRunEnds : public TestReceiptPageTest, public ::testing::WithParamInterface<TRunEnd> {};

// A long run (200 sales of 1000 lines) ends within a second of the operator's act, in the
// second sale, whatever the register answers: the window works wherever the loop asks
// whether it was stopped, the lines' loop included. The silent stop leaves the receipt open
// and the port unlocked; the next run cancels the receipt first.
TEST_P(TestReceiptRunEnds, MidRunWithinASecond) {
  Find<QSpinBox>(page, "seSaleCount")->setValue(200);
  Find<QSpinBox>(page, "seLineCount")->setValue(1000);
  const auto& paper = World::instance().device().paper;
  if (GetParam() == TRunEnd::CloseButton) Main->show();  // laid out, so the click lands
  QElapsedTimer sinceAct;
  DoWhen(
      page, [&] { return paper.size() > 1500; },
      [&] {
        sinceAct.start();
        if (GetParam() == TRunEnd::Stop) Click(page, "btnStop");
        if (GetParam() == TRunEnd::Close) Main->close();
        if (GetParam() == TRunEnd::CloseButton) PostClick(Find<QPushButton>(Main.get(), "btnClose"));
        if (GetParam() == TRunEnd::Destroy) Main.reset();
      });
  Click(page, "btnTestReceipt");
  ASSERT_TRUE(sinceAct.isValid()) << "the run never let the window work";
  const qint64 stopUs = sinceAct.nsecsElapsed() / 1000;
  RecordProperty("StopMicroseconds", static_cast<int>(stopUs));
  EXPECT_LT(stopUs, 1000 * 1000);
  const Strings calls = Calls();
  EXPECT_EQ(std::ranges::count(calls, "Sale"), 2);
  EXPECT_LT(std::ranges::count(calls, "PrintString"), 2000);
  EXPECT_EQ(std::ranges::count(calls, "CloseCheck"), 0);
  EXPECT_EQ(calls.back(), "UnlockPort");
  EXPECT_EQ(World::instance().device().state<EcrStatus>().ecrMode, 8);
  EXPECT_TRUE(TestDialogs.messages.empty());
  // Nothing of the run goes on once it ended.
  QCoreApplication::processEvents();
  EXPECT_EQ(Calls().size(), calls.size());
  if (GetParam() != TRunEnd::Stop) return;

  EXPECT_FALSE(Find<QPushButton>(page, "btnStop")->isEnabled());
  Find<QSpinBox>(page, "seSaleCount")->setValue(1);
  Find<QSpinBox>(page, "seLineCount")->setValue(1);
  ClearJournal();
  Click(page, "btnTestReceipt");
  EXPECT_EQ(Calls()[2], "SysAdminCancelCheck");
  EXPECT_EQ(PanelText("edtResult"), "(0) Ошибок нет");
}

std::string RunEndName(const ::testing::TestParamInfo<TRunEnd>& Info) {
  static const char* const names[] = {"Stop", "Close", "CloseButton", "Destroy"};
  return names[static_cast<int>(Info.param)];
}

INSTANTIATE_TEST_SUITE_P(Table, TestReceiptRunEnds,
                         ::testing::Values(TRunEnd::Stop, TRunEnd::Close, TRunEnd::CloseButton, TRunEnd::Destroy),
                         RunEndName);

}  // namespace
