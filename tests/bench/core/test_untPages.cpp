#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <atomic>
#include <stdexcept>
#include <thread>

#include "Emulator.h"
#include "NotifyThread.h"
#include "PageFixture.h"
#include "SysUtils.h"
#include "TestDialogs.h"
#include "untPageControls.h"
#include "untDriver.h"
#include "untPages.h"

namespace {

class TfmTestPage : public TPage {
 public:
  explicit TfmTestPage(QWidget* parent = nullptr) : TPage(parent) {
    auto* layout = new QVBoxLayout(this);
    btnRun = new QPushButton("Run", this);
    btnOther = new QPushButton("Other", this);
    layout->addWidget(btnRun);
    layout->addWidget(btnOther);
    ConnectAction(btnRun, &TfmTestPage::btnRunClick);
  }
  void btnRunClick() {
    enabledInside = btnRun->isEnabled();
    if (body) body();
  }
  QPushButton* btnRun;
  QPushButton* btnOther;
  std::function<void()> body;
  bool enabledInside = true;
};
class TfmDerivedPage : public TfmTestPage {
 public:
  using TfmTestPage::TfmTestPage;
};

class PagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zentor::World::instance().reset();
    PageNotifier().OnChange = [this](TPageNotifier*, TChangeType t) { events.push_back(t == ctStart ? "start" : "stop"); };
    dialogs.onMessage = [this](const TTestDialogs::Message& m) { events.push_back("message: " + m.text.toStdString()); };
  }
  void TearDown() override { PageNotifier().OnChange = nullptr; }
  std::vector<std::string> events;
  TTestDialogs dialogs;
};

TEST_F(PagesTest, ListOwnsItsPagesAndAPageLeavesItWhenFreed) {
  auto pages = std::make_unique<TPages>();
  EXPECT_EQ(pages->Count(), 0);
  auto* a = new TfmTestPage;
  auto* b = new TfmDerivedPage;
  a->SetOwner(pages.get());
  b->SetOwner(pages.get());
  EXPECT_EQ(pages->Count(), 2);
  EXPECT_EQ(b->Index(), 1);
  EXPECT_TRUE(pages->ValidIndex(1));
  EXPECT_FALSE(pages->ValidIndex(2));
  EXPECT_FALSE(pages->ValidIndex(-1));
  EXPECT_EQ(pages->PageByClass<TfmTestPage>(), a);  // a base class finds the first in list order
  EXPECT_EQ(pages->PageByClass<TfmDerivedPage>(), b);
  delete a;
  EXPECT_EQ(pages->Count(), 1);
  EXPECT_EQ(pages->GetItemIndex(b), 0);
  EXPECT_EQ(pages->GetItemIndex(a), -1);
  pages->RemoveItem(b);  // the last page: the list is freed, and a new one made on insertion
  EXPECT_EQ(pages->Count(), 0);
  EXPECT_EQ(b->Owner(), nullptr);
  b->SetOwner(pages.get());
  EXPECT_EQ(pages->Count(), 1);
  QPointer<TPage> watch(b);
  pages.reset();  // frees every page
  EXPECT_TRUE(watch.isNull());
}

TEST_F(PagesTest, ActionReportsStartAndStopAndReenablesEveryButton) {
  TfmTestPage page;
  page.btnOther->setEnabled(false);
  page.btnRun->click();
  EXPECT_FALSE(page.enabledInside);
  EXPECT_EQ(events, (std::vector<std::string>{"start", "stop"}));
  // TPage enables every button, even one that was disabled before the action.
  EXPECT_TRUE(page.btnOther->isEnabled());
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(PagesTest, SilentAbortShowsNothingAndStillStops) {
  TfmTestPage page;
  page.body = [] {
    Check(0);
    Check(-1);
    FAIL() << "Check of a nonzero code must end the action";
  };
  page.btnRun->click();
  EXPECT_EQ(events, (std::vector<std::string>{"start", "stop"}));
  EXPECT_TRUE(page.btnRun->isEnabled());
}

TEST_F(PagesTest, AnErrorIsShownAfterThePanelIsUpdated) {
  TfmTestPage page;
  page.body = [] { StrToInt("x"); };
  page.btnRun->click();
  EXPECT_EQ(events, (std::vector<std::string>{"start", "stop", "message: 'x' не является допустимым целым числом"}));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].icon, QMessageBox::Critical);
}

// A page of loops: an action button whose loop turns "Прервать" on, and a guarded one.
class TfmLoopPage : public TPage {
 public:
  TfmLoopPage() {
    btnLoop = ActionButton("btnLoop", "Начать", "PrintString", &TfmLoopPage::btnLoopClick);
    btnStop = StopButton();
    btnFile = PageButton("btnFile", "Открыть файл");
    ConnectGuarded(btnFile, [] { throw std::runtime_error("no file"); });
    auto* layout = new QVBoxLayout(this);
    for (QPushButton* b : {btnLoop, btnStop, btnFile}) layout->addWidget(b);
  }
  void btnLoopClick() {
    TPageLoop loop(this);
    stopEnabled = btnStop->isEnabled();
    btnStop->click();  // the operator stops the loop while it runs
    stopped = loop.Stopped();
  }
  QPushButton* btnLoop;
  QPushButton* btnStop;
  QPushButton* btnFile;
  bool stopEnabled = false;
  bool stopped = false;
};

TEST_F(PagesTest, StopButtonWorksInsideTheActionAndIsOffAfterIt) {
  TfmLoopPage page;
  EXPECT_EQ(page.btnLoop->toolTip(), "PrintString");
  EXPECT_EQ(page.btnStop->text(), "Прервать");
  EXPECT_FALSE(page.btnStop->isEnabled());
  page.btnLoop->click();
  EXPECT_TRUE(page.stopEnabled);
  EXPECT_TRUE(page.stopped);
  EXPECT_EQ(events, (std::vector<std::string>{"start", "stop"}));
  EXPECT_FALSE(page.btnStop->isEnabled());
  EXPECT_TRUE(page.btnLoop->isEnabled());
}

TEST_F(PagesTest, GuardedClickShowsItsErrorWithoutTheBracket) {
  TfmLoopPage page;
  page.btnFile->click();
  EXPECT_EQ(events, (std::vector<std::string>{"message: no file"}));
}

// Every bracket holds the driver object while it runs, a worker until its work returns;
// only the bracket of the action that frees the object holds nothing.
TEST_F(PagesTest, BracketsAndWorkersHoldTheDriverObject) {
  TfmLoopPage page;
  std::vector<bool> held;
  auto note = [&held] { held.push_back(DriverHeld()); };
  page.Action(note);
  page.Action(note, TDriverUse::Free);
  PortLockedAction(&page, note);
  auto* guarded = PageButton("btnGuarded", "Guarded");
  guarded->setParent(&page);
  page.ConnectGuarded(guarded, note);
  guarded->click();
  EXPECT_EQ(held, (std::vector<bool>{true, false, true, true}));
  EXPECT_FALSE(DriverHeld());

  std::atomic<bool> go{false}, heldInside{false};
  auto worker = TPage::NewWorker([&] {
    while (!go) std::this_thread::yield();
    heldInside = DriverHeld();
  });
  EXPECT_TRUE(DriverHeld());  // from its making, before it starts
  worker->start();
  go = true;
  worker->wait();
  EXPECT_TRUE(heldInside);
  EXPECT_FALSE(DriverHeld());
  // A worker never started holds nothing once it is gone.
  TPage::NewWorker([] {}).reset();
  EXPECT_FALSE(DriverHeld());
  // An error of the work still ends the hold; the thread keeps the error.
  worker = TPage::NewWorker([] { throw std::runtime_error("lost link"); });
  worker->start();
  worker->wait();
  EXPECT_TRUE(worker->FatalException());
  EXPECT_FALSE(DriverHeld());
}

// A page whose action runs a loop of five passes; during the first pass the operator's
// "Прервать" click, or the window's close, arrives as an event, which the loop's question
// whether it was stopped lets through.
class TfmStopPage : public TPage {
 public:
  explicit TfmStopPage(TStopEnd End) : FEnd(End) {
    btnLoop = ActionButton("btnLoop", "Начать", nullptr, &TfmStopPage::btnLoopClick);
    btnStop = StopButton();
    auto* layout = new QVBoxLayout(this);
    for (QPushButton* b : {btnLoop, btnStop}) layout->addWidget(b);
  }
  void btnLoopClick() {
    try {
      TPageLoop loop(this, FEnd);
      for (int i = 1; i <= 5; ++i) {
        if (loop.Stopped()) break;
        ++passes;
        if (i == 1) QTimer::singleShot(0, this, [this] { closing ? StopForClose() : btnStop->click(); });
      }
      after = true;
    } catch (const EAbort& e) {
      line = AbortLineText(e);
      throw;
    }
  }
  QPushButton* btnLoop;
  QPushButton* btnStop;
  bool closing = false;
  int passes = 0;
  bool after = false;  // the action went on after the loop
  QString line;        // the memo line an abort would leave
 private:
  TStopEnd FEnd;
};

struct TStopCase {
  const char* Name;
  TStopEnd End;
  bool After;
  QString Line;
  QStringList Shown;
};

class PageLoopTest : public PagesTest, public ::testing::WithParamInterface<TStopCase> {};

TEST_P(PageLoopTest, TheOperatorsStopEndsTheActionAsTheLoopSays) {
  const TStopCase& c = GetParam();
  TfmStopPage page(c.End);
  page.btnLoop->click();
  EXPECT_EQ(page.passes, 1);
  EXPECT_EQ(page.after, c.After);
  EXPECT_EQ(page.line, c.Line);
  EXPECT_EQ(dialogs.texts(), c.Shown);
  EXPECT_FALSE(page.btnStop->isEnabled());
  EXPECT_TRUE(page.btnLoop->isEnabled());
}

TEST_P(PageLoopTest, TheWindowsCloseEndsItSilentlyAndALoopStartedLaterAtOnce) {
  TfmStopPage page(GetParam().End);
  page.closing = true;
  page.btnLoop->click();
  EXPECT_EQ(page.passes, 1);
  EXPECT_FALSE(page.after);
  EXPECT_EQ(page.line, "Operation aborted");
  page.btnLoop->click();
  EXPECT_EQ(page.passes, 1);
  EXPECT_EQ(events, (std::vector<std::string>{"start", "stop", "start", "stop"}));
  EXPECT_TRUE(dialogs.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Ends, PageLoopTest,
    ::testing::Values(TStopCase{"Break", TStopEnd::Break(), true, "", {}},
                      TStopCase{"Silent", TStopEnd::Silent(), false, "Operation aborted", {}},
                      TStopCase{"Error", TStopEnd::Error("Операция отменена"), false, "", {"Операция отменена"}},
                      TStopCase{"Line", TStopEnd::Line("<Прервано пользователем>"), false, "<Прервано пользователем>",
                                {}}),
    [](const ::testing::TestParamInfo<TStopCase>& info) { return std::string(info.param.Name); });

// The page goes with its window while its loop lets the window work: the loop ends there,
// silently, the bracket touches nothing of the page, and the driver object is let go.
TEST_F(PagesTest, APageThatGoesMidLoopEndsTheLoopThere) {
  int passes = 0;
  auto* page = new TfmTestPage;
  page->body = [page, &passes] {
    TPageLoop loop(page);
    for (int i = 1; i <= 5; ++i) {
      if (loop.Stopped()) break;
      ++passes;
      if (i == 1) QTimer::singleShot(0, page, [page] { delete page; });
    }
    ADD_FAILURE() << "the loop went on after its page";
  };
  page->btnRun->click();
  EXPECT_EQ(passes, 1);
  EXPECT_EQ(events, (std::vector<std::string>{"start"}));
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_FALSE(DriverHeld());
}

// Stopped while the register is busy: the retries end as the loop says; unstopped, they go on.
TEST_F(PagesTest, ABusyRegistersRetriesEndWithTheLoop) {
  zentor::World::instance().sleepMs = [](int) {};
  TfmStopPage page(TStopEnd::Break());
  TPageLoop loop(&page);
  int calls = 0;
  EXPECT_EQ(loop.RepeatWhileBusy(80, [&] { return ++calls < 3 ? 80 : 0; }), 0);
  EXPECT_EQ(calls, 3);
  calls = 0;
  EXPECT_EQ(loop.RepeatWhileBusy(80, [&] {
    if (++calls == 2) page.Stop();
    return 80;
  }),
            80);
  EXPECT_EQ(calls, 2);
  TfmStopPage silent(TStopEnd::Silent());
  TPageLoop silentLoop(&silent, TStopEnd::Silent());
  silent.Stop();
  calls = 0;
  EXPECT_THROW(silentLoop.RepeatWhileBusy(80, [&] { return ++calls, 80; }), EAbort);
  EXPECT_EQ(calls, 1);
}

// A page with a worker: its run ends when the page's stop flag is raised.
class TfmWorkerPage : public TPage {
 public:
  void Run(std::function<void()> Work = {}) {
    FWorker.Start(
        [this, Work] {
          if (Work) Work();
          while (!FStopFlag) std::this_thread::yield();
        },
        [this](const std::exception_ptr& Error) {
          ++ends;
          failed = Error != nullptr;
          runningAtEnd = FWorker.Running();
        });
  }
  bool Running() const { return FWorker.Running(); }
  void StopAndWait() { FWorker.StopAndWait(); }
  void Wait() { FWorker.Wait(); }
  int ends = 0;
  bool failed = false;
  bool runningAtEnd = true;
  TPageWorker FWorker{this};
};

TEST_F(PagesTest, AWorkersEndIsReportedByAQueuedCallThenItsErrorShown) {
  TfmWorkerPage page;
  page.Run();
  EXPECT_TRUE(page.Running());
  EXPECT_TRUE(DriverHeld());
  page.Stop();
  page.Wait();
  EXPECT_FALSE(DriverHeld());
  // Never inside the wait: the end comes as an event.
  EXPECT_EQ(page.ends, 0);
  EXPECT_TRUE(page.Running());
  ASSERT_TRUE(WaitFor([&] { return page.ends == 1; }));
  EXPECT_FALSE(page.runningAtEnd);
  EXPECT_FALSE(page.failed);
  EXPECT_TRUE(dialogs.messages.empty());

  // A new run clears the flag that stopped the last one.
  page.Run([] { throw std::runtime_error("lost link"); });
  ASSERT_TRUE(WaitFor([&] { return page.ends == 2; }));
  EXPECT_TRUE(page.failed);
  EXPECT_EQ(dialogs.texts(), QStringList{"lost link"});
}

TEST_F(PagesTest, AWorkersErrorIsShownWhenItsEndHandlerFailsToo) {
  TfmWorkerPage page;
  page.FWorker.Start([] { throw std::runtime_error("lost link"); },
                     [](const std::exception_ptr&) { throw std::runtime_error("no report"); });
  page.Wait();
  ASSERT_TRUE(WaitFor([&] { return dialogs.messages.size() == 2; }));
  EXPECT_EQ(dialogs.texts(), (QStringList{"lost link", "no report"}));
  EXPECT_FALSE(page.Running());
}

TEST_F(PagesTest, AWorkersEndIsDroppedWhenReplacedStoppedOrTheWindowCloses) {
  TfmWorkerPage page;
  page.Run();
  page.Stop();
  page.Wait();
  page.Run();  // replaces the ended run before its end was reported
  EXPECT_FALSE(page.Stopping());
  page.StopAndWait();
  EXPECT_FALSE(page.Running());
  page.Run();
  page.StopForClose();
  page.Wait();
  // A run started once the window closes ends at once.
  page.Run([] { throw std::runtime_error("lost link"); });
  page.Wait();
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(page.ends, 0);
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_FALSE(DriverHeld());
}

TEST_F(PagesTest, DestroyingThePageStopsAndAwaitsItsWorker) {
  std::atomic<bool> ended{false};
  {
    TfmWorkerPage page;
    page.FWorker.Start(
        [&] {
          while (!page.Stopping()) std::this_thread::yield();
          ended = true;
        },
        {});
  }
  EXPECT_TRUE(ended);
  EXPECT_FALSE(DriverHeld());
  QCoreApplication::processEvents();
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(PagesTest, NotifierWithoutAHandlerDoesNothing) {
  PageNotifier().OnChange = nullptr;
  TfmTestPage page;
  page.Action([] {});
  EXPECT_TRUE(events.empty());
}

}  // namespace
