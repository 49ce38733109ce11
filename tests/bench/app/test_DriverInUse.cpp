// Every page action that lets the window work while it uses the driver object (a loop
// that processes events, a worker thread), started on a slow register: "Удалить драйвер"
// is refused while it runs, "Создать драйвер" keeps the object, and the action goes on and
// ends; closing the window stops it, nothing is shown after the close, and the object is
// freed only after it has ended.
#include <QCheckBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "PageFixture.h"
#include "WorkedFn.h"
#include "EmulatorTestTools.h"
#include "behaviours/FiscalStorage.h"
#include "behaviours/Status.h"
#include "fmuCashTotalizer.h"
#include "fmuCommand.h"
#include "fmuConnectionTest.h"
#include "fmuDBSession.h"
#include "fmuFNArchive.h"
#include "fmuFNData.h"
#include "fmuFullStatus.h"
#include "fmuPrintBuffer.h"
#include "fmuPrintServer.h"
#include "fmuPrintTest.h"
#include "fmuPrintText.h"
#include "fmuReadDump.h"
#include "fmuSDCard.h"
#include "fmuTabbedPage.h"
#include "fmuTest.h"
#include "fmuTestEncoding.h"
#include "fmuTestMultiReceipt.h"
#include "fmuTestReceipt.h"
#include "fmuWorkTotalizer.h"

using namespace zentor;

namespace {

// The slow register: every call made off the main thread waits at the gate (outside the
// world's lock) until the gate opens or the page that runs the worker is told to stop.
// Main-thread calls take their time on a clock of their own, so nothing waits for real.
class TSlowRegister {
 public:
  void Install() {
    FMain = std::this_thread::get_id();
    World& w = World::instance();
    FLatency = w.latency;
    w.latency = [this](CallContext&, std::string_view) { return 1; };
    w.nowMs = [this] { return FNow.load(); };
    w.sleepMs = [this](int ms) {
      if (std::this_thread::get_id() == FMain) {
        FNow += ms;
        return;
      }
      Pass();
    };
  }
  void Uninstall() {
    World::instance().latency = FLatency;
    World::instance().reset();
  }
  void Watch(TPage* Page) { FPage = Page; }
  void Open() {
    std::lock_guard l(FMutex);
    FOpen = true;
  }
  int Waiting() const { return FWaiting; }
  int Passed() const { return FPassed; }

 private:
  void Pass() {
    ++FWaiting;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::unique_lock l(FMutex);
    // The page is alive while its worker runs: it waits for the worker before it goes.
    while (!FOpen && std::chrono::steady_clock::now() < deadline) {
      const TPage* page = FPage;
      if (page && page->Stopping()) break;
      FCv.wait_for(l, std::chrono::milliseconds(1));
    }
    --FWaiting;
    ++FPassed;
  }

  std::thread::id FMain;
  std::function<int(CallContext&, std::string_view)> FLatency;
  std::atomic<int64_t> FNow{1000};
  std::mutex FMutex;
  std::condition_variable FCv;
  bool FOpen = false;
  std::atomic<TPage*> FPage{nullptr};
  std::atomic<int> FWaiting{0}, FPassed{0};
};

struct TRunCase {
  const char* Name;
  TPageClass Create;
  const char* Start;  // the button that starts the action
  // The driver method the loop repeats; none for a worker (its calls pass the gate).
  const char* Method;
  // Inputs, the register's state and the dialogs' answers the action needs to run long.
  std::function<void(TPage* Page, TTestDialogs& Dialogs, const QString& Dir)> Prepare;
  // Calls a stopped run still makes: the one under way and what the run does on its way out.
  int Tail = 2;
};

void PrintTo(const TRunCase& Case, std::ostream* os) { *os << Case.Name; }

int CallCount(const char* Method) {
  int n = 0;
  for (const auto& c : World::instance().journal().calls()) n += c == Method;
  return n;
}

template <class W>
W* Control(TPage* Page, const char* Name) {
  return Page->findChild<W*>(QString::fromUtf8(Name));
}

void Succeeds(const char* Method, std::function<void(CallContext&)> Set = {}) {
  World::instance().replaceBehaviour(Method, [Set](CallContext& c) {
    if (Set) Set(c);
    return 0;
  });
}

QString WriteFile(const QString& Dir, const char* Name, qsizetype Size) {
  const QString path = Dir + "/" + Name;
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.write(QByteArray(Size, '\x5A'));
  return path;
}

void MemoLines(TPage* Page, int Count) {
  QStringList lines;
  for (int i = 1; i <= Count; ++i) lines << QString("line %1").arg(i);
  Control<QPlainTextEdit>(Page, "Memo")->setPlainText(lines.join('\n'));
}

const TRunCase kCases[] = {
    // Loops on the main thread that process events between driver calls.
    {"PrintTestLock", &CreatePage<TfmPrintTest>, "btnStartPrintWithLock", "LockPort", {}},
    {"PrintTestSpeed", &CreatePage<TfmPrintTest>, "btnStartSpeedPrintTest", "PrintString",
     [](TPage* p, TTestDialogs&, const QString&) { Control<QSpinBox>(p, "sePrintCount")->setValue(1000); }},
    {"PrintTextMemo", &CreatePage<TfmPrintText>, "btnPrint", "PrintStringWithFont",
     [](TPage* p, TTestDialogs&, const QString&) { MemoLines(p, 200); }},
    {"TestEncodingMemo", &CreatePage<TfmTestEncoding>, "btnPrint", "PrintStringWithFont",
     [](TPage* p, TTestDialogs&, const QString&) { MemoLines(p, 200); }},
    {"PrintBuffer", &CreatePage<TfmPrintBuffer>, "btnReadPrintBuffer", "ReadPrintBufferLine",
     [](TPage*, TTestDialogs&, const QString&) {
       Succeeds("ReadPrintBufferLineNumber", [](CallContext& c) { c.setInt("PrintBufferLineNumber", 1000); });
       Succeeds("ReadPrintBufferLine", [](CallContext& c) { c.setStr("StringForPrinting", "line"); });
     }},
    {"TestReceiptBusy", &CreatePage<TfmTestReceipt>, "btnTestReceipt", "Sale",
     [](TPage*, TTestDialogs&, const QString&) { World::instance().stick("Sale", kBusy); }},
    {"TestMultiReceipt", &CreatePage<TfmTestMultiReceipt>, "btnStart", "FNOperation",
     [](TPage* p, TTestDialogs&, const QString&) {
       // Shift after shift until stopped.
       Control<QCheckBox>(p, "chkCloseDay")->setChecked(true);
       Control<QCheckBox>(p, "chkUnlimitedDayCount")->setChecked(true);
     }},
    {"CommandScan", &CreatePage<TfmCommand>, "btnSupportedCommands", "ExchangeBytes", {}},
    {"DBSessionTape", &CreatePage<TfmDBSession>, "btnDBPrintKL", "DBPrintNextDocument",
     [](TPage*, TTestDialogs&, const QString&) {
       Succeeds("DBQueryDocumentsInSession");
       Succeeds("DBPrintNextDocument");
     }},
    {"DBSessionTotals", &CreatePage<TfmDBSession>, "btn1", "DBGetNextDocument",
     [](TPage*, TTestDialogs&, const QString&) {
       Succeeds("DBQueryDocumentsInSession");
       Succeeds("DBGetNextDocument");
     }},
    {"FullStatus", &CreatePage<TfmFullStatus>, "btnFullEcrStatus", "GetCashReg", {}},
    {"CashRegisters", &CreatePage<TfmCashTotalizer>, "btnReadAll", "GetCashReg", {}},
    {"CashRegistersEx", &CreatePage<TfmCashTotalizer>, "btnReadExCashReg", "GetCashRegEx",
     [](TPage*, TTestDialogs&, const QString&) { Succeeds("GetCashRegEx"); }},
    {"OperationRegisters", &CreatePage<TfmWorkTotalizer>, "btnReadAll", "GetOperationReg",
     [](TPage*, TTestDialogs&, const QString&) { Succeeds("GetOperationReg"); }},
    {"SDCardLoader", &CreatePage<TfmSDCard>, "btnWriteLoader", "LoadBlockOnSDCard",
     [](TPage*, TTestDialogs& d, const QString& dir) { d.openFiles = {WriteFile(dir, "loader.bin", 0x8000)}; }},
    {"SDCardFirmware", &CreatePage<TfmSDCard>, "btnWriteFirmware", "LoadBlockOnSDCard",
     [](TPage*, TTestDialogs& d, const QString& dir) { d.openFiles = {WriteFile(dir, "firmware.bin", 0x79000)}; }},
    {"FNArchiveRead", &CreatePage<TfmFNArchive>, "btnReadFNArchive", "FNReadArchiveItem",
     [](TPage* p, TTestDialogs& d, const QString& dir) {
       Control<QSpinBox>(p, "seLastDocumentNumber")->setValue(1000);
       Succeeds("FNReadArchiveItem");
       d.saveFiles = {dir + "/arc"};
     }},
    {"FNArchiveNotifications", &CreatePage<TfmFNArchive>, "btnSaveNotifications", "FNReadNotificationBlock",
     // Stopped while reading, the export never reaches its save dialog.
     [](TPage*, TTestDialogs&, const QString&) {
       auto& queue = World::instance().device().state<FiscalStorage>().notifications;
       for (int i = 0; i < 200; ++i) queue.items.push_back(makeSaleNotification(1 + i, 30 + i));
     }},
    // Workers.
    {"ConnectionTestWorker", &CreatePage<TfmConnectionTest>, "btnStart", nullptr, {}},
    {"StressTestWorker", &CreatePage<TfmTest>, "btnStart", nullptr,
     [](TPage* p, TTestDialogs&, const QString&) { Control<QLineEdit>(p, "edtCount")->setText("1000"); },
     // A stopped pass still cuts, and opens the receipt it then leaves open.
     6},
    {"FNDocumentListWorker", &CreatePage<TfmFNData>, "btnUpdateDocuments", nullptr,
     [](TPage*, TTestDialogs& d, const QString&) {
       workFn(World::instance().device(), 200);
       d.onExec = [](QDialog*) { return int(QDialog::Accepted); };
     }},
    {"DumpReaderWorker", &CreatePage<TfmReadDump>, "btnStart", nullptr,
     [](TPage*, TTestDialogs&, const QString&) {
       Succeeds("DampRequest", [](CallContext& c) { c.setInt("DataBlockNumber", 1000); });
       Succeeds("GetData", [](CallContext& c) { c.setStr("DataBlock", std::string(16, 'D')); });
     }},
};

class DriverInUseTest : public PageTest, public ::testing::WithParamInterface<TRunCase> {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    Slow.Install();
    const TRunCase& c = GetParam();
    Main = std::make_unique<TfmMain>(
        TPageTree{{"Test", true, {{"Page", c.Create}}}, {"Other", true, {{"Server", &CreatePage<TfmPrintServer>}}}});
    Main->show();
    Page = Main->Group(0)->TabPage(0);
    Server = Main->Pages()->PageByClass<TfmPrintServer>();
    ASSERT_NE(Page, nullptr);
    ASSERT_NE(Server, nullptr);
    Slow.Watch(Page);
    if (c.Prepare) c.Prepare(Page, TestDialogs, Dir.path());
    Object = &Driver();
    ClearJournal();
  }
  void TearDown() override {
    PageTest::TearDown();
    Slow.Uninstall();
  }

  bool Worker() const { return GetParam().Method == nullptr; }
  // The loop's progress: its method's calls, or a worker's calls through the gate.
  int Progress() const { return Worker() ? Slow.Passed() : CallCount(GetParam().Method); }
  int Refusals() const { return static_cast<int>(TestDialogs.texts().count(QString::fromUtf8(kDriverInUseText))); }

  // The operator's clicks while the action runs: both leave the object where it is.
  void DeleteAndCreate() {
    ASSERT_TRUE(DriverHeld());
    Server->findChild<QAbstractButton*>("btnDeleteDriver")->click();
    EXPECT_TRUE(DriverExists());
    Server->findChild<QAbstractButton*>("btnCreateDriver")->click();
    EXPECT_EQ(&Driver(), Object);
    EXPECT_EQ(Refusals(), 1);
  }

  // Runs At inside the main-thread loop once it has made Calls of its method, one event
  // pass at a time.
  void During(int Calls, std::function<void()> At) {
    auto* timer = new QTimer(Page);
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, timer, [this, timer, Calls, At] {
      if (Progress() < Calls) return;
      timer->stop();
      At();
    });
    timer->start();
  }

  QTemporaryDir Dir;
  TSlowRegister Slow;
  TPage* Page = nullptr;
  TfmPrintServer* Server = nullptr;
  TDriver* Object = nullptr;
};

TEST_P(DriverInUseTest, DeleteIsRefusedWhileItRunsAndTheActionGoesOnToItsEnd) {
  int atRefusal = -1;
  bool stopped = false;
  if (Worker()) {
    Click(Page, GetParam().Start);
    ASSERT_TRUE(WaitFor([&] { return Slow.Waiting() > 0; })) << "the worker never called the driver";
    DeleteAndCreate();
    atRefusal = Progress();
    Slow.Open();
    ASSERT_TRUE(WaitFor([&] { return Progress() >= atRefusal + 3 || !DriverHeld(); }));
    Page->Stop();
    ASSERT_TRUE(WaitFor([&] { return !DriverHeld(); })) << "the worker did not end";
    stopped = true;
  } else {
    During(2, [&] {
      DeleteAndCreate();
      atRefusal = Progress();
      // Once the loop has gone on past the refusal it is stopped.
      During(atRefusal + 2, [&] {
        Page->Stop();
        stopped = true;
      });
    });
    Click(Page, GetParam().Start);
  }
  ASSERT_GE(atRefusal, 0) << "the action ended before the click";
  EXPECT_TRUE(stopped) << "the action did not go on after the refusal";
  EXPECT_GT(Progress(), atRefusal);
  EXPECT_FALSE(DriverHeld());
  EXPECT_EQ(&Driver(), Object);
  // Ended, the action no longer holds the object: now it goes.
  Click(Server, "btnDeleteDriver");
  EXPECT_FALSE(DriverExists());
  EXPECT_EQ(Refusals(), 1);
}

TEST_P(DriverInUseTest, ClosingTheWindowStopsItBeforeTheObjectIsFreed) {
  int atClose = -1;
  size_t shownAtClose = 0;
  if (Worker()) {
    Click(Page, GetParam().Start);
    ASSERT_TRUE(WaitFor([&] { return Slow.Waiting() > 0; })) << "the worker never called the driver";
    ASSERT_TRUE(DriverHeld());
    atClose = Progress();
    shownAtClose = TestDialogs.messages.size();
    // Closed and destroyed at once: the window stops the worker and waits for it (the gate
    // lets the worker on only once it is told to stop).
    Main->close();
    Main.reset();
  } else {
    During(2, [&] {
      atClose = Progress();
      shownAtClose = TestDialogs.messages.size();
      Main->close();
    });
    Click(Page, GetParam().Start);
    ASSERT_GE(atClose, 0) << "the action ended before the close";
    EXPECT_FALSE(DriverHeld());
    Main.reset();
  }
  QCoreApplication::processEvents();
  EXPECT_FALSE(DriverHeld());
  EXPECT_FALSE(DriverExists());
  // Stopped at its next test of the stop flag, silently: the window is gone.
  EXPECT_LE(Progress(), atClose + GetParam().Tail);
  EXPECT_EQ(Refusals(), 0);
  EXPECT_EQ(TestDialogs.texts().mid(static_cast<qsizetype>(shownAtClose)), QStringList());
}

INSTANTIATE_TEST_SUITE_P(PageActions, DriverInUseTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TRunCase>& info) { return std::string(info.param.Name); });

}  // namespace
