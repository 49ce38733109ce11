// The serial-port search: searchers against the emulated world's ports and registers,
// and the search page that lists what they found and connects the chosen register.
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "EmulatedWorld.h"
#include "Emulator.h"
#include "SysUtils.h"
#include "TestDialogs.h"
#include "WizardJournal.h"
#include "WizardWait.h"
#include "ZentorSearchDevice.h"
#include "behaviours/Network.h"
#include "behaviours/Status.h"
#include "fmuSearchDevice.h"
#include "untController.h"
#include "untDriverObject.h"

namespace {

using zentor::World;

// The row a register on COM1 gets when it answers at the first baud rate tried, 115200; several
// tests compare the page's list and the searcher's text against it.
const char* const kFound115200 = "ККТ ЭМУЛЯТОР-Ф, COM1, 115200, ЗН: 0012345678901234";

// Adds a register to the emulated world that answers only on the given COM port at the given baud
// code (the tests below show 6 as 115200, 4 as 38400 and 2 as 9600). It returns the world's stored
// device so a test can change its status afterwards. The IP address is cleared so the register is
// reached only through its serial port.
zentor::Device& SerialRegister(int com, int baudCode, const std::string& serial = "0012345678901234") {
  zentor::Device d;
  d.comNumber = com;
  d.baudRate = baudCode;
  d.ipAddress.clear();
  // The local device is moved into the world, so the serial number is set through the returned
  // reference and not on d.
  auto& added = World::instance().addDevice(std::move(d));
  added.state<zentor::EcrStatus>().serialNumber = serial;
  return added;
}

// The emulated computer's state, which holds the listed ports, the held ports and the length of
// each serial attempt that the tests below set.
zentor::EmulatedComputer& Computer() { return World::instance().state<zentor::EmulatedComputer>(); }

// Each test starts from a reset world with no registers, emulated serial ports and a fresh
// controller.
class SearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::instance().reset();
    // The world is emptied of devices so a port answers only when a test has added a register to
    // it.
    World::instance().removeDevices();
    // Port enumeration goes to the emulated ports for the length of the test; TearDown hands back
    // nullptr.
    SetSerialPortEnumerator(&Ports);
    Controller() = TController();
  }
  void TearDown() override {
    // The page is destroyed before the driver object it was made after is freed, and the world is
    // reset last.
    Page.reset();
    FreeDriverObject();
    SetSerialPortEnumerator(nullptr);
    World::instance().reset();
  }

  // Runs one searcher on the given port and waits until its state says finished, then returns that
  // state. The journal is cleared first, so Actions and BaudRatesTried see only this search.
  static TSearchState RunSearch(TZentorSearchDevice& s, int port) {
    s.SetParams({port, 0, 300});
    ClearJournal();
    s.Search();
    EXPECT_TRUE(WaitFor([&] { return s.GetState().Finished; }));
    return s.GetState();
  }
  // Gives the value of each "BaudRate=" action in order, the text after the nine-character prefix:
  // "BaudRate=6" gives "6".
  static Strings BaudRatesTried() {
    Strings out;
    for (const auto& a : Actions())
      if (a.rfind("BaudRate=", 0) == 0) out.push_back(a.substr(9));
    return out;
  }

  // Refreshes the page on every poll until it reports the search finished, then once more so the
  // list and labels show the final results. The returned state is empty; callers read the page.
  TSearchState WaitForSearchEnd() {
    EXPECT_TRUE(WaitFor([&] {
      Page->UpdateView();
      return Page->SearchFinished();
    }));
    Page->UpdateView();
    return {};
  }
  // The driver object is created before the page is constructed; Page owns the page, so TearDown
  // or a later reset destroys it.
  TfmSearchDevice* MakePage() {
    CreateDriverObject();
    Page = std::make_unique<TfmSearchDevice>();
    return Page.get();
  }
  template <class W>
  W* Find(const char* name) {
    return Page->findChild<W*>(name);
  }
  QStringList Rows() {
    QStringList out;
    auto* list = Find<QListWidget>("lvDevices");
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
  }

  TEmulatedSerialPorts Ports;
  TTestDialogs Dialogs;
  std::unique_ptr<TfmSearchDevice> Page;
};

// A register at code 6 answers the first attempt. The journal shows the searcher's link settings,
// then the port locked around the metrics and serial number requests and unlocked before the final
// disconnect.
TEST_F(SearchTest, RegisterAt115200IsFoundInTheFirstAttempt) {
  SerialRegister(1, 6);
  TZentorSearchDevice s;
  const TSearchState state = RunSearch(s, 1);
  EXPECT_TRUE(state.Succeded);
  EXPECT_EQ(state.Text, kFound115200);
  EXPECT_EQ(state.DeviceID, 100);
  EXPECT_EQ(s.GetName(), "ККТ ЭМУЛЯТОР-Ф");
  EXPECT_EQ(s.GetSerial(), "0012345678901234");
  EXPECT_EQ(s.GetParams().Baudrate, 115200);
  EXPECT_EQ(Actions(), (Strings{"Disconnect()", "ConnectionType=0", "ProtocolType=0", "ComNumber=1", "Timeout=1000",
                                "SearchTimeout=600", "MaxCommandSendCount=1", "MaxAnswerReadCount=1", "BaudRate=6",
                                "LockPort()", "GetDeviceMetrics()", "ReadSerialNumber()", "UnlockPort()",
                                "Disconnect()"}));
}

// "Found" is published only after the port is unlocked and the link closed, so whoever
// sees it can open the port at once.
TEST_F(SearchTest, FoundIsPublishedOnlyOnceThePortIsFree) {
  SerialRegister(1, 6);
  TZentorSearchDevice s;
  // Each disconnect sleeps 100 ms. Were the state published before the link closed, RunSearch
  // would read the journal while the last Disconnect is still sleeping, and that call would be
  // missing from its end.
  World::instance().replaceBehaviour("Disconnect", [](zentor::CallContext&) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return 0;
  });
  const TSearchState state = RunSearch(s, 1);
  EXPECT_TRUE(state.Succeded);
  const Strings actions = Actions();
  ASSERT_GE(actions.size(), 2u);
  EXPECT_EQ(actions[actions.size() - 2], "UnlockPort()");
  EXPECT_EQ(actions.back(), "Disconnect()");
}

// Code 4, 38400, is the last of the nine rates in the order tried.
TEST_F(SearchTest, RegisterAt38400IsFoundInTheNinthAttempt) {
  SerialRegister(2, 4);
  TZentorSearchDevice s;
  const TSearchState state = RunSearch(s, 2);
  EXPECT_TRUE(state.Succeded);
  EXPECT_EQ(state.Text, "ККТ ЭМУЛЯТОР-Ф, COM2, 38400, ЗН: 0012345678901234");
  EXPECT_EQ(s.GetParams().Baudrate, 38400);
  // 115200, 4800, 230400, 460800, 921600, 57600, 19200, 9600, 38400: each attempt closes
  // its link, the port unlocked after every metrics request.
  EXPECT_EQ(BaudRatesTried(), (Strings{"6", "1", "7", "8", "9", "5", "3", "2", "4"}));
  const Strings calls = Calls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "GetDeviceMetrics"), 9);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "UnlockPort"), 9);
  // Eighteen disconnects are two for each of the nine attempts.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Disconnect"), 18);
}

TEST_F(SearchTest, NoRegisterEndsNotFound) {
  const struct {
    const char* what;
    std::function<void()> arrange;
  } cases[] = {
      {"empty port", [] {}},
      {"register elsewhere", [] { SerialRegister(3, 6); }},
      {"driver raises", [] {
         SerialRegister(1, 6);
         // The searcher is expected to take the exception as no answer and go on to the next rate.
         World::instance().replaceBehaviour("GetDeviceMetrics",
                                            [](zentor::CallContext&) -> int { throw std::runtime_error("boom"); });
       }},
  };
  // The cases share one test, so each resets and empties the world itself. In every case all nine
  // rates are tried before "Не найдено".
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    World::instance().reset();
    World::instance().removeDevices();
    c.arrange();
    TZentorSearchDevice s;
    const TSearchState state = RunSearch(s, 1);
    EXPECT_FALSE(state.Succeded);
    EXPECT_EQ(state.Text, "Не найдено");
    EXPECT_EQ(BaudRatesTried().size(), 9u);
  }
}

// Another program holding the port, or the register itself, is said in the driver's words,
// not as "not found"; once it lets go, "Повторить поиск" finds the register.
TEST_F(SearchTest, AHeldRegisterIsSaidSoAndFoundOnceFree) {
  const struct {
    const char* what;
    std::function<void()> hold, release;
  } cases[] = {
      {"port held", [] { Computer().heldPorts = {1}; }, [] { Computer().heldPorts.clear(); }},
      {"register held", [] { World::instance().stick("GetDeviceMetrics", -16); },
       [] { World::instance().unstick("GetDeviceMetrics"); }},
  };
  // Holding COM1 in the emulated computer and sticking GetDeviceMetrics at -16 both end with the
  // same driver text, checked first on a bare searcher and then on the page.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    World::instance().reset();
    World::instance().removeDevices();
    SerialRegister(1, 6);
    // Only COM1 is listed, so the page searches just that port.
    Computer().ports = std::vector<zentor::SerialPortInfo>{zentor::emulatedPort(1)};
    c.hold();
    {
      // The searcher lives in this block, so it is gone before the page starts its own search of
      // the same port.
      TZentorSearchDevice s;
      const TSearchState state = RunSearch(s, 1);
      EXPECT_FALSE(state.Succeded);
      EXPECT_EQ(state.Text, "(-16) Порт занят другим приложением");
    }
    auto* page = MakePage();
    page->FormShow();
    WaitForSearchEnd();
    EXPECT_TRUE(Rows().isEmpty());
    auto* held = Find<QLabel>("lblHeld");
    ASSERT_NE(held, nullptr);
    EXPECT_TRUE(held->isVisibleTo(page));
    EXPECT_EQ(held->text().toStdString(),
              "COM1: (-16) Порт занят другим приложением\nЗакройте программу, которая работает с ККТ, и нажмите "
              "\"Повторить поиск\"");
    // Once the hold is released, the retry button alone has to find the register and hide the
    // label.
    c.release();
    Find<QPushButton>("btnStart")->click();
    WaitForSearchEnd();
    EXPECT_EQ(Rows(), QStringList{kFound115200});
    EXPECT_FALSE(held->isVisibleTo(page));
    Page.reset();
  }
}

TEST_F(SearchTest, AnsweredErrorsStillCountAsFound) {
  SerialRegister(1, 6);
  World::instance().setDescription(2, "Неверная команда");
  // A positive code from the register, and a serial number it cannot read.
  World::instance().replaceBehaviour("GetDeviceMetrics", [](zentor::CallContext& c) {
    c.setStr("UDescription", "ККТ ЭМУЛЯТОР-Ф ");
    return 2;
  });
  World::instance().script("ReadSerialNumber", {-7});
  TZentorSearchDevice s;
  const TSearchState state = RunSearch(s, 1);
  EXPECT_TRUE(state.Succeded);
  EXPECT_EQ(state.Text, "ККТ ЭМУЛЯТОР-Ф, COM1, 115200, ЗН: Неизвестная ошибка: 2, Неверная команда");
  EXPECT_EQ(s.GetSerial(), "Неизвестная ошибка");
}

TEST_F(SearchTest, StopEndsTheSearchAfterItsCurrentAttempt) {
  // With 40 ms per attempt, Stop lands while the second rate, 4800, is being tried. The bound of
  // three metrics requests leaves room for the attempt running when Stop arrives to end.
  Computer().serialAttemptMs = 40;  // real time, outside the world's lock
  TZentorSearchDevice s;
  s.SetParams({1, 0, 300});
  ClearJournal();
  s.Search();
  ASSERT_TRUE(WaitFor([&] { return s.GetState().Text == "Поиск: 4800"; }));
  s.Stop();
  ASSERT_TRUE(WaitFor([&] { return s.GetState().Finished; }, 1000));
  EXPECT_EQ(s.GetState().Text, "Поиск отменен");
  EXPECT_FALSE(s.GetState().Succeded);
  const Strings calls = Calls();
  EXPECT_LE(std::count(calls.begin(), calls.end(), "GetDeviceMetrics"), 3);
}

TEST_F(SearchTest, SearchersOnSeveralPortsRunSideBySide) {
  // COM4's register answers only at code 2, 9600, so its searcher runs through eight other rates
  // first; the others answer at 115200.
  for (int com : {1, 2, 3, 4}) SerialRegister(com, com == 4 ? 2 : 6, "SN" + std::to_string(com));
  Computer().serialAttemptMs = 30;
  std::atomic<int> inFlight{0}, most{0};
  // Counts how many emulated attempts sleep at once. The compare-exchange loop raises most to n,
  // retrying when another thread changed most in between, and stops once most is not below n.
  World::instance().sleepMs = [&](int ms) {
    const int n = ++inFlight;
    for (int m = most; n > m && !most.compare_exchange_weak(m, n);) {
    }
    QThread::msleep(ms);
    --inFlight;
  };
  std::vector<std::unique_ptr<TZentorSearchDevice>> searchers;
  for (int com : {1, 2, 3, 4}) {
    searchers.push_back(std::make_unique<TZentorSearchDevice>());
    searchers.back()->SetParams({com, 0, 300});
  }
  for (auto& s : searchers) s->Search();
  for (auto& s : searchers) ASSERT_TRUE(WaitFor([&] { return s->GetState().Finished; }));
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(searchers[i]->GetState().Succeded) << i;
    EXPECT_EQ(searchers[i]->GetSerial(), "SN" + std::to_string(i + 1));
  }
  EXPECT_EQ(searchers[3]->GetParams().Baudrate, 9600);
  // Each port has its own lock, and the attempts overlap in time.
  EXPECT_GE(most.load(), 2);
}

TEST_F(SearchTest, PageListsTheRegistersOfTheSearchedPorts) {
  SerialRegister(1, 6);
  SerialRegister(5, 4, "0000000000000005");
  // Of the five listed ports only 1 and 5 are searched; the other three are not.
  Computer().ports = std::vector<zentor::SerialPortInfo>{
      zentor::emulatedPort(1),
      {7, "Modem (COM7)", "USB\\VID_0E8D&PID_0003"},  // never a register: not searched
      {8, "Phone (COM8)", "USB\\VID_1234&PID_2012"},
      {9, "Printer (LPT1)", "LPTENUM\\X"},
      zentor::emulatedPort(5),
  };
  auto* page = MakePage();
  ClearJournal();
  page->FormShow();
  // While searching, Start is disabled and Stop enabled; both are reversed once the search ends.
  EXPECT_FALSE(Find<QPushButton>("btnStart")->isEnabled());
  EXPECT_TRUE(Find<QPushButton>("btnStop")->isEnabled());
  WaitForSearchEnd();
  // Listed as the searchers end, so in any order.
  QStringList rows = Rows();
  rows.sort();
  EXPECT_EQ(rows, (QStringList{kFound115200, "ККТ ЭМУЛЯТОР-Ф, COM5, 38400, ЗН: 0000000000000005"}));
  auto* list = Find<QListWidget>("lvDevices");
  for (int i = 0; i < list->count(); ++i)
    EXPECT_EQ(list->item(i)->data(Qt::UserRole).toInt(), list->item(i)->text().contains("COM5") ? 5 : 1);
  EXPECT_EQ(Find<QLabel>("lblStatus")->text(), "Поиск завершен");
  EXPECT_TRUE(Find<QPushButton>("btnStart")->isEnabled());
  EXPECT_FALSE(Find<QPushButton>("btnStop")->isEnabled());
  // Only ports 1 and 5 were searched; each result is listed once.
  for (const auto& a : Actions()) EXPECT_TRUE(a.rfind("ComNumber=", 0) != 0 || a == "ComNumber=1" || a == "ComNumber=5") << a;
  // A further refresh after the end must not list the results again.
  page->UpdateView();
  EXPECT_EQ(Rows().size(), 2);
}

// With the only listed port not searched, the page reports the search ended after its first
// refresh, with no rows.
TEST_F(SearchTest, OnlyFilteredPortsFinishAtOnce) {
  Computer().ports = std::vector<zentor::SerialPortInfo>{{3, "MTK (COM3)", "USB\\VID_0E8D&PID_0001"}};
  auto* page = MakePage();
  page->FormShow();
  page->UpdateView();
  EXPECT_EQ(Find<QLabel>("lblStatus")->text(), "Поиск завершен");
  EXPECT_TRUE(Rows().isEmpty());
}

TEST_F(SearchTest, StopButtonKeepsWhatWasFound) {
  SerialRegister(1, 6);
  Computer().ports = std::vector<zentor::SerialPortInfo>{zentor::emulatedPort(1), zentor::emulatedPort(2)};
  // With 40 ms attempts, COM2's nine rates keep the search running after COM1's row appears, so
  // Stop ends a search that is still going.
  Computer().serialAttemptMs = 40;
  auto* page = MakePage();
  page->FormShow();
  ASSERT_TRUE(WaitFor([&] {
    page->UpdateView();
    return Rows().size() == 1;
  }));
  EXPECT_EQ(Find<QLabel>("lblStatus")->text(), "Поиск устройств..");
  Find<QPushButton>("btnStop")->click();
  ASSERT_TRUE(WaitFor([&] {
    page->UpdateView();
    return page->SearchFinished();
  }, 1000));
  page->UpdateView();
  EXPECT_EQ(Find<QLabel>("lblStatus")->text(), "Поиск завершен");
  EXPECT_EQ(Rows(), QStringList{kFound115200});
}

TEST_F(SearchTest, NextConnectsTheChosenRegister) {
  // The blanks around this serial number are not kept in KKTSN.
  SerialRegister(5, 4, " 0000000000000005 ");
  auto* page = MakePage();
  page->FormShow();
  WaitForSearchEnd();
  // Nothing chosen: the wizard stays, silently.
  EXPECT_THROW(page->Next(), EAbort);
  Find<QListWidget>("lvDevices")->setCurrentRow(0);
  ClearJournal();
  page->Next();
  // Next links to the chosen row's port and baud code, 5 and 4, and reads the register's status.
  EXPECT_EQ(Actions(), (Strings{"Disconnect()", "ConnectionType=0", "ProtocolType=0", "ComNumber=5", "BaudRate=4",
                                "Timeout=1000", "GetECRStatus()"}));
  EXPECT_EQ(Controller().NextPageClass, "TfmSelectWorkType");
  EXPECT_EQ(Controller().KKTName, "ККТ ЭМУЛЯТОР-Ф");
  EXPECT_EQ(Controller().KKTSN, "0000000000000005");
}

TEST_F(SearchTest, FirmwareOlderThanTheLimitCannotBeChosen) {
  auto& reg = SerialRegister(1, 6);
  auto* page = MakePage();
  page->FormShow();
  WaitForSearchEnd();
  Find<QListWidget>("lvDevices")->setCurrentRow(0);
  // A firmware date of 23.10.2018 is refused and 24.10.2018 accepted; the limit lies between the
  // two.
  reg.state<zentor::EcrStatus>().softDate = zentor::encodeDateTime(2018, 10, 23);
  try {
    page->Next();
    FAIL() << "accepted";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Прошивка ККТ устарела (23.10.2018).\n Требуется обновить прошивку");
  }
  reg.state<zentor::EcrStatus>().softDate = zentor::encodeDateTime(2018, 10, 24);
  EXPECT_NO_THROW(page->Next());
  // A register that does not answer the status keeps the wizard on the page too.
  World::instance().script("GetECRStatus", {-1});
  EXPECT_THROW(page->Next(), EDriverError);
}

}  // namespace
