#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <atomic>
#include <stdexcept>
#include <thread>

#include "Emulator.h"
#include "NotifyThread.h"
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
    TPage::Check(0);
    TPage::Check(-1);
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
    FStopFlag = false;
    btnStop->setEnabled(true);
    stopEnabled = btnStop->isEnabled();
    btnStop->click();  // the operator stops the loop while it runs
    stopped = Stopping();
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

TEST_F(PagesTest, NotifierWithoutAHandlerDoesNothing) {
  PageNotifier().OnChange = nullptr;
  TfmTestPage page;
  page.Action([] {});
  EXPECT_TRUE(events.empty());
}

}  // namespace
