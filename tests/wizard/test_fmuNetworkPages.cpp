// The OFD link setup: network type, the Ethernet, WiFi and RNDIS settings pages with
// their table writes in order, the network check task and the check pages.
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "CheckLanWorkTask.h"
#include "ErrorOf.h"
#include "Emulator.h"
#include "SysUtils.h"
#include "TestDialogs.h"
#include "WizardFixture.h"
#include "WizardJournal.h"
#include "WizardWait.h"
#include "behaviours/Network.h"
#include "behaviours/Tables.h"
#include "fmuCheckEthernet.h"
#include "fmuEthernetParams.h"
#include "fmuRNDISParams.h"
#include "fmuSelectNetType.h"
#include "fmuWiFiParams.h"
#include "untController.h"
#include "untDriverObject.h"

namespace {

using zentor::World;


// Shared fixture for the page tests: each test builds pages itself with Make, reads their widgets
// by object name through Find and Edit, and checks the emulated register and the journal the pages
// leave behind.
class NetworkPagesTest : public ::testing::Test {
 protected:
  // The world is reset before the driver object is created, and the controller is replaced by a
  // fresh TController, so no register table or wizard choice carries over from an earlier test.
  void SetUp() override {
    World::instance().reset();
    Controller() = TController();
    CreateDriverObject();
  }
  // Pages are destroyed before the driver object is freed, the reverse of the order SetUp and Make
  // build them in, and the world is reset last.
  void TearDown() override {
    Pages.clear();
    FreeDriverObject();
    World::instance().reset();
  }
  // Make keeps ownership in Pages, so a page lives until TearDown; the static_cast is exact
  // because the element was just created as a T.
  template <class T>
  T* Make() {
    Pages.emplace_back(new T);
    return static_cast<T*>(Pages.back().get());
  }
  // Find returns null when no child has that name, but first records a non-fatal failure that
  // carries the name, so a renamed widget shows up in the output.
  template <class W = QWidget>
  static W* Find(QWidget* page, const char* name) {
    W* w = page->findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  static QLineEdit* Edit(QWidget* page, const char* name) { return Find<QLineEdit>(page, name); }
  // A clock that the check's 50 ms pauses move on, so DHCP waits cost no real time.
  void FakeClock() {
    // The task reads this clock from its worker thread, which is why Now is atomic.
    World::instance().nowMs = [this] { return Now.load(); };
    // A requested pause only moves Now forward by its length and returns at once, so a minute-long
    // DHCP wait finishes in no real time.
    World::instance().sleepMs = [this](int ms) { Now += ms; };
  }

  std::atomic<int64_t> Now{100000};
  // Collects the dialogs the pages show; the tests read them through texts() and messages.
  TTestDialogs Dialogs;
  std::vector<std::unique_ptr<QWidget>> Pages;
};

// Rows 0, 1 and 2 pick the Ethernet, WiFi and RNDIS pages, and NetType takes the row number.
TEST_F(NetworkPagesTest, NetworkTypeChoosesTheSettingsPage) {
  auto* page = Make<TfmSelectNetType>();
  page->FormShow();
  auto* list = Find<QListWidget>(page, "listBox");
  EXPECT_EQ(list->currentRow(), 0);
  const struct {
    int row;
    const char* next;
    bool rndis;
  } cases[] = {{0, "TfmEthernetParams", false}, {1, "TfmWiFiParams", false}, {2, "TfmRNDISParams", true}};
  for (const auto& c : cases) {
    // Starting from the opposite of the expected flag proves Next sets IsRNDIS itself and does not
    // just leave it as it was.
    Controller().IsRNDIS = !c.rndis;
    list->setCurrentRow(c.row);
    page->Next();
    EXPECT_EQ(Controller().NextPageClass, c.next);
    EXPECT_EQ(Controller().IsRNDIS, c.rndis);
    EXPECT_EQ(Controller().NetType, c.row);
  }
  // Nothing chosen: the step is refused, and no earlier choice stays behind.
  list->setCurrentRow(-1);
  // Preset to this page's own class, so an unchanged value shows the refused step sent the wizard
  // nowhere.
  Controller().NextPageClass = "TfmSelectNetType";
  EXPECT_EQ(ErrorOf([&] { page->Next(); }), "Выберите тип подключения к ОФД");
  EXPECT_EQ(Controller().NetType, -1);
  // The previous case, row 2, left IsRNDIS true, so false here shows the refused step cleared it.
  EXPECT_FALSE(Controller().IsRNDIS);
  EXPECT_EQ(Controller().NextPageClass, "TfmSelectNetType");
}

// Field 16.1 at 0 puts the page in DHCP mode, where the four address edits and their labels are
// disabled until the box is unchecked.
TEST_F(NetworkPagesTest, EthernetPageShowsTheRegistersSettings) {
  Table(16).at(1, 1) = int64_t{0};  // DHCP
  auto* page = Make<TfmEthernetParams>();
  ClearJournal();
  page->FormShow();
  EXPECT_TRUE(Find<QCheckBox>(page, "chkDHCP")->isChecked());
  EXPECT_EQ(Edit(page, "ipStatic")->text(), "0.0.0.0");  // no address from DHCP yet
  EXPECT_EQ(Edit(page, "ipMask")->text(), "255.255.255.0");
  EXPECT_EQ(Edit(page, "ipGateway")->text(), "127.0.0.1");
  EXPECT_EQ(Edit(page, "ipDNS")->text(), "127.0.0.1");
  EXPECT_EQ(Edit(page, "edtTCPPort")->text(), "7778");
  for (const char* name : {"ipStatic", "ipMask", "ipGateway", "ipDNS", "lbl1", "lbl2", "lbl3", "lbl4"})
    EXPECT_FALSE(Find(page, name)->isEnabled()) << name;
  // The page closes the link once it has read the tables.
  EXPECT_EQ(Calls().back(), "Disconnect");
  Find<QCheckBox>(page, "chkDHCP")->click();
  EXPECT_TRUE(Edit(page, "ipStatic")->isEnabled());
}

TEST_F(NetworkPagesTest, EthernetWritesInOrder) {
  auto* page = Make<TfmEthernetParams>();
  page->FormShow();
  // Static: every address, the DNS the page shows included.
  Edit(page, "ipStatic")->setText("192.168.1.20");
  Edit(page, "ipGateway")->setText("192.168.1.1");
  Edit(page, "ipMask")->setText("255.255.0.0");
  Edit(page, "ipDNS")->setText("8.8.4.4");
  Edit(page, "edtTCPPort")->setText("7790");
  ClearJournal();
  page->Next();
  EXPECT_EQ(TableWrites(), (Strings{"21.3=1", "21.6=0", "16.1=1", "16.3=192", "16.4=168", "16.5=1", "16.6=20",
                                    "16.7=192", "16.8=168", "16.9=1", "16.10=1", "16.11=255", "16.12=255",
                                    "16.13=0", "16.14=0", "16.15=8", "16.16=8", "16.17=4", "16.18=4", "21.4=7790",
                                    "21.9=0"}));
  EXPECT_EQ(Calls().back(), "Disconnect");
  EXPECT_EQ(Controller().NextPageClass, "TfmCheckEthernet");
  EXPECT_FALSE(Controller().DHCP);
  EXPECT_EQ(Controller().IP, "192.168.1.20");
  EXPECT_EQ(Controller().TCPPort, 7790);
  EXPECT_EQ(Dialogs.texts(),
            QStringList{"Настройки Ethernet успешно записаны.\nПерезагрузите устройство и нажмите \"ОК\""});
  // The last DNS octet reached the emulated table itself, not only the journal.
  EXPECT_EQ(Table(16).intAt(1, 18), 4);

  // DHCP: the address fields stay as they are.
  Find<QCheckBox>(page, "chkDHCP")->setChecked(true);
  ClearJournal();
  page->Next();
  // With DHCP on, the single flag 16.1=0 takes the place of all sixteen octet writes, and the port
  // is still written.
  EXPECT_EQ(TableWrites(), (Strings{"21.3=1", "21.6=0", "16.1=0", "21.4=7790", "21.9=0"}));
  EXPECT_TRUE(Controller().DHCP);
}

// Every field is checked before anything is written: a bad one stops the step with a message
// that names it, and the register stays as it was, whatever field comes first or last.
TEST_F(NetworkPagesTest, BadInputStopsTheWrites) {
  // The three pages are built once and reused; SetDefaults below gives each case a fresh start.
  auto* ethernet = Make<TfmEthernetParams>();
  auto* rndis = Make<TfmRNDISParams>();
  auto* wifi = Make<TfmWiFiParams>();
  const struct {
    TParamPage* page;
    bool dhcp;
    const char* edit;
    QString value;
    std::string error;
  } cases[] = {
      {ethernet, false, "ipGateway", "192.168.1", "Некорректное значение поля \"Шлюз\": \"192.168.1\"\nНужен IP адрес вида 192.168.1.10"},
      {ethernet, false, "ipDNS", "1.2.3.256", "Некорректное значение поля \"DNS\": \"1.2.3.256\"\nНужен IP адрес вида 192.168.1.10"},
      // With DHCP the addresses are not written, so not checked; the port always is.
      {ethernet, true, "edtTCPPort", "", "Некорректное значение поля \"Порт\": \"\"\nНужен номер порта от 1 до 65535"},
      {ethernet, false, "edtTCPPort", "70000", "Некорректное значение поля \"Порт\": \"70000\"\nНужен номер порта от 1 до 65535"},
      {rndis, false, "ipStatic", "", "Некорректное значение поля \"IP адрес\": \"\"\nНужен IP адрес вида 192.168.1.10"},
      {rndis, false, "edtTCPPort", "0", "Некорректное значение поля \"Порт\": \"0\"\nНужен номер порта от 1 до 65535"},
      {wifi, true, "edtTCPPort", "", "Некорректное значение поля \"Порт\": \"\"\nНужен номер порта от 1 до 65535"},
      {wifi, false, "ipMask", "255.255", "Некорректное значение поля \"Маска\": \"255.255\"\nНужен IP адрес вида 192.168.1.10"},
      {wifi, true, "edtWiFiSSID", "", "Введите значение \"Точка доступа WiFI\"!"},
      {wifi, true, "edtWiFiSSID", QString(33, 'a'),
       "Некорректное значение поля \"Точка доступа WiFI\": \"" + std::string(33, 'a') + "\"\nНе более 32 символов"},
      // The password is in no message.
      {wifi, true, "edtWiFiPass", QString(65, 'p'), "Некорректное значение поля \"Пароль WiFi\"\nНе более 64 символов"},
      // The register keeps each on one line.
      {wifi, true, "edtWiFiSSID", "Office\nFloor 2",
       "Некорректное значение поля \"Точка доступа WiFI\": \"Office␊Floor 2\"\nБез перевода строки, табуляции и "
       "других управляющих символов"},
      {wifi, true, "edtWiFiPass", "pa\tss",
       "Некорректное значение поля \"Пароль WiFi\"\nБез перевода строки, табуляции и других управляющих символов"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    c.page->SetDefaults();  // each case a job of its own, on the register's settings
    c.page->FormShow();
    // The WiFi page first gets a valid SSID and valid addresses, so that the one field set below
    // is the only bad one.
    if (c.page == wifi) {
      Edit(wifi, "edtWiFiSSID")->setText("Office");
      for (const char* e : {"ipMask", "ipGateway", "ipDNS"}) Edit(wifi, e)->setText("192.168.5.1");
    }
    // The RNDIS page has no DHCP box, so findChild gives null and those cases run without one.
    if (auto* dhcp = c.page->findChild<QCheckBox*>("chkDHCP")) dhcp->setChecked(c.dhcp);
    Edit(c.page, c.edit)->setText(c.value);
    Controller().NextPageClass = "TfmSelectNetType";
    ClearJournal();
    EXPECT_EQ(ErrorOf([&] { c.page->Next(); }), c.error);
    // A refused step writes nothing, still closes the link, shows no dialog and leaves
    // NextPageClass as preset.
    EXPECT_TRUE(TableWrites().empty());
    EXPECT_EQ(Calls().back(), "Disconnect");
    EXPECT_TRUE(Dialogs.messages.empty());
    EXPECT_EQ(Controller().NextPageClass, "TfmSelectNetType");
  }
  // A register that refuses a write: its error.
  ethernet->SetDefaults();
  ethernet->FormShow();
  // The scripted results let the first WriteTable through and refuse the second.
  World::instance().script("WriteTable", {0, 93});
  ClearJournal();
  // A refused write comes out as an EDriverError rather than a page message, and the writes stop
  // at the refused one.
  EXPECT_THROW(ethernet->Next(), EDriverError);
  EXPECT_EQ(TableWrites(), (Strings{"21.3=1", "21.6=0"}));  // the second one refused
}

// The register is set to DHCP, yet the RNDIS page, which has no DHCP box, writes 16.1=1 and a full
// static address.
TEST_F(NetworkPagesTest, RNDISWritesAStaticAddress) {
  Table(16).at(1, 1) = int64_t{0};
  auto* page = Make<TfmRNDISParams>();
  page->FormShow();
  EXPECT_EQ(page->findChild<QCheckBox*>("chkDHCP"), nullptr);
  Edit(page, "ipStatic")->setText("10.0.0.2");
  ClearJournal();
  page->Next();
  EXPECT_EQ(TableWrites(), (Strings{"21.3=1", "21.6=0", "16.1=1", "16.3=10", "16.4=0", "16.5=0", "16.6=2",
                                    "16.7=127", "16.8=0", "16.9=0", "16.10=1", "16.11=255", "16.12=255",
                                    "16.13=255", "16.14=0", "16.15=127", "16.16=0", "16.17=0", "16.18=1",
                                    "21.4=7778", "21.9=1"}));
  EXPECT_EQ(Controller().IP, "10.0.0.2");
  EXPECT_EQ(Controller().TCPPort, 7778);
  EXPECT_EQ(Controller().NextPageClass, "TfmCheckRNDIS");
  EXPECT_EQ(Dialogs.texts(),
            QStringList{"Настройки RNDIS успешно записаны.\nПерезагрузите устройство и нажмите \"ОК\""});
}

// WiFi keeps its addresses as whole strings in table 22 rather than as octets, and 22.1 at 1 means
// a static address, matching the unchecked DHCP box.
TEST_F(NetworkPagesTest, WiFiWritesItsTextsAndMovesOn) {
  Table(21).at(1, 7) = std::string("Office");
  Table(21).at(1, 8) = std::string("secret-1");
  Table(22).at(1, 1) = int64_t{1};
  Table(22).at(1, 2) = std::string("192.168.5.5");
  auto* page = Make<TfmWiFiParams>();
  page->FormShow();
  EXPECT_EQ(Edit(page, "edtWiFiSSID")->text(), "Office");
  EXPECT_EQ(Edit(page, "edtWiFiPass")->echoMode(), QLineEdit::Password);
  EXPECT_FALSE(Find<QCheckBox>(page, "chkDHCP")->isChecked());
  EXPECT_FALSE(Edit(page, "ipStatic")->isVisibleTo(page));
  Edit(page, "edtWiFiPass")->setText("n3w-pass");
  Edit(page, "ipMask")->setText("255.255.255.0");
  Edit(page, "ipGateway")->setText("192.168.5.1");
  Edit(page, "ipDNS")->setText("192.168.5.1");
  ClearJournal();
  page->Next();
  // Unlike Ethernet, 21.6 is 1 and 21.9 comes before the port in 21.4.
  EXPECT_EQ(TableWrites(), (Strings{"21.3=1", "21.6=1", "21.7=Office", "21.8=n3w-pass", "22.1=1", "22.2=192.168.5.5",
                                    "22.3=255.255.255.0", "22.4=192.168.5.1", "22.5=192.168.5.1", "21.9=0",
                                    "21.4=7778"}));
  // The wizard moves on to the OFD exchange, and the password is in no message.
  EXPECT_EQ(Controller().NextPageClass, "TfmOFDExchangeState");
  EXPECT_EQ(Dialogs.texts(), QStringList{"Настройки WiFi успешно записаны.\nПерезагрузите устройство и нажмите \"ОК\""});
  Find<QCheckBox>(page, "chkDHCP")->setChecked(true);
  ClearJournal();
  page->Next();
  // With DHCP on, 22.1=0 replaces the four address strings 22.2-22.5.
  EXPECT_EQ(TableWrites(), (Strings{"21.3=1", "21.6=1", "21.7=Office", "21.8=n3w-pass", "22.1=0", "21.9=0",
                                    "21.4=7778"}));
}

// Runs the network check task to its end, so one test can call Run several times on the same Task.
class CheckTaskTest : public NetworkPagesTest {
 protected:
  // The counter is reset and the callback installed before Execute, so the wait counts only this
  // run's completion; Started must already be false once the callback has fired.
  TTaskState& Run() {
    Completed = 0;
    Task.OnCompleted = [this](TWorkThread*) { ++Completed; };
    Task.Execute();
    EXPECT_TRUE(WaitFor([&] { return Completed == 1; }));
    EXPECT_FALSE(Task.Started());
    return Task.State();
  }
  int Completed = 0;
  TCheckLANWorkTask Task;
};

// For RNDIS the check takes IP and port from the controller, as the RNDIS page left them, sets
// them on the driver and calls GetECRStatus, with no ReadTable at all.
TEST_F(CheckTaskTest, RNDISTestsTheTypedAddressWithoutReadingTables) {
  Controller().IsRNDIS = true;
  Controller().IP = "127.0.0.1";
  Controller().TCPPort = 7778;
  ClearJournal();
  const TTaskState& s = Run();
  EXPECT_TRUE(s.Succeeded());
  EXPECT_EQ(s.Text(), "Связь успешно установлена: 127.0.0.1:7778\nНажмите \"Далее\"");
  // ItemNumber is 1 here and 2 for the table-reading path in the next test.
  EXPECT_EQ(s.ItemNumber(), 1);
  EXPECT_EQ(Actions(), (Strings{"Disconnect()", "ConnectionType=6", "ComputerName=127.0.0.1", "UseIPAddress=False",
                                "TCPPort=7778", "TCPConnectionTimeout=10000", "GetECRStatus()", "Disconnect()"}));
}

// The default table holds a static address, so no DHCP wait happens: six reads cover 16.1, the
// four IP octets 16.3-6 and the port 21.4.
TEST_F(CheckTaskTest, StaticAddressIsReadAtOnce) {
  ClearJournal();
  const TTaskState& s = Run();
  EXPECT_TRUE(s.Succeeded()) << s.Text();
  EXPECT_EQ(s.ItemNumber(), 2);
  EXPECT_EQ(s.Percents(), 100);
  const Strings calls = Calls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "ReadTable"), 6);  // 16.1, 16.3-6, 21.4
  // The address is read field after field, so a failed read is the field it names.
  Strings fields;
  for (const auto& a : Actions())
    if (a.rfind("FieldNumber=", 0) == 0) fields.push_back(a.substr(12));
  // The last 4 is the port's field in table 21, after the octet fields 3-6 of table 16.
  EXPECT_EQ(fields, (Strings{"1", "3", "4", "5", "6", "4"}));
}

// For each case, the address arrives after the given delay; at -1 it never arrives.
TEST_F(CheckTaskTest, DhcpOutcomes) {
  FakeClock();
  const struct {
    int delayMs;
    bool succeeded;
    const char* text;
  } cases[] = {
      {3000, true, "Связь успешно установлена: 127.0.0.1:7778\nНажмите \"Далее\""},
      {0, true, "Связь успешно установлена: 127.0.0.1:7778\nНажмите \"Далее\""},
      {-1, false, "Не удается получить IP по DHCP 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.delayMs);
    Table(16).at(1, 1) = int64_t{0};
    World::instance().device().state<zentor::NetworkState>() = {c.delayMs, std::nullopt};
    const int64_t start = Now;
    const TTaskState& s = Run();
    EXPECT_EQ(s.Succeeded(), c.succeeded);
    EXPECT_EQ(s.Text(), c.text);
    if (!c.succeeded) {
      EXPECT_EQ(s.FailedInfo(), c.text);
      // Between 60000 and 60200 fake ms have passed: a wait of about a minute, with at most a few
      // 50 ms pauses past it.
      EXPECT_GT(Now - start, 60000);
      EXPECT_LT(Now - start, 60200);
    }
  }
}

// The same Task is run twice: once for a connection failure, once for a read failure.
TEST_F(CheckTaskTest, FailuresBecomeTheOutcome) {
  Table(21).at(1, 4) = int64_t{7779};  // nobody there
  EXPECT_EQ(Run().Text(), "Ошибка подключения к : 127.0.0.1:7779, Нет связи \nПроверьте настройки сети");
  // The scripted ReadTable result -1 appears as is in the error text.
  World::instance().script("ReadTable", {-1});
  const TTaskState& s = Run();
  EXPECT_FALSE(s.Succeeded());
  EXPECT_EQ(s.Text(), "Ошибка -1, Нет связи");
}

// Field 16.1 at 0 with a delay of -1 keeps the task in its DHCP wait until it is stopped.
TEST_F(CheckTaskTest, StopDuringTheDhcpWaitCancels) {
  Table(16).at(1, 1) = int64_t{0};
  World::instance().device().state<zentor::NetworkState>().dhcpDelayMs = -1;
  Task.OnCompleted = [this](TWorkThread*) { ++Completed; };
  Task.Execute();
  // The task's progress text shows it has reached the wait before Stop is called.
  ASSERT_TRUE(WaitFor([&] { return Task.State().Text() == "Ожидание получения IP адреса..."; }));
  Task.Stop();  // waits for the worker
  const TTaskState& s = Task.State();
  EXPECT_FALSE(s.IsRunning());
  EXPECT_TRUE(s.Completed());
  EXPECT_TRUE(s.UserCancelled());
  EXPECT_EQ(s.Text(), "Операция отменена");
  EXPECT_EQ(s.FailedInfo(), "Операция отменена");
  // A cancelled run still fires OnCompleted, and only once.
  EXPECT_TRUE(WaitFor([&] { return Completed == 1; }));
  Task.Stop();  // nothing runs: nothing happens
  EXPECT_EQ(s.Text(), "Операция отменена");
}

// A task whose body writes its outcome and then lingers until it is told to stop.
class TLingeringTask : public TWorkThread {
 public:
  // The destructor waits for the worker, because the worker uses the object's state and Written.
  ~TLingeringTask() override { WaitForThread(); }
  // The outcome is written before the loop, so a Stop that arrives during the loop must leave that
  // outcome alone.
  void DoExecute() override {
    State().Start(1);
    State().SetSuccessText("Готово");
    State().Success();
    Written = true;
    while (!Terminated()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Set by the worker and polled by the test thread, hence atomic.
  std::atomic<bool> Written{false};
};

// A Stop after success neither turns it into a cancel nor fills FailedInfo, and completion is
// still reported exactly once.
TEST(WorkThread, StopAfterTheOutcomeChangesNothing) {
  TLingeringTask task;
  int completed = 0;
  task.OnCompleted = [&](TWorkThread*) { ++completed; };
  task.Execute();
  ASSERT_TRUE(WaitFor([&] { return task.Written.load(); }));
  task.Stop();  // before the main thread heard of the end
  const TTaskState& s = task.State();
  EXPECT_TRUE(s.Succeeded());
  EXPECT_FALSE(s.UserCancelled());
  EXPECT_EQ(s.Text(), "Готово");
  EXPECT_EQ(s.FailedInfo(), "");
  EXPECT_TRUE(WaitFor([&] { return completed == 1; }));
  EXPECT_EQ(s.Text(), "Готово");
}

// FormShow starts the check: the label shows the progress text first, then the task's result once
// it ends. At the end, Start is enabled, Stop is disabled and the timer no longer runs.
TEST_F(NetworkPagesTest, CheckPageRunsTheCheckAndReportsItsEnd) {
  auto* page = Make<TfmCheckEthernet>();
  page->show();
  page->FormShow();
  EXPECT_EQ(Find<QLabel>(page, "lblStatus")->text(), "Проверка соединения...");
  ASSERT_TRUE(WaitFor([&] { return page->Task().State().Completed() && !page->Task().Started(); }));
  EXPECT_EQ(Find<QLabel>(page, "lblStatus")->text(),
            "Связь успешно установлена: 127.0.0.1:7778\nНажмите \"Далее\"");
  EXPECT_TRUE(Find<QPushButton>(page, "btnStart")->isEnabled());
  EXPECT_FALSE(Find<QPushButton>(page, "btnStop")->isEnabled());
  EXPECT_FALSE(Find<QTimer>(page, "Timer")->isActive());
  page->Next();
  EXPECT_EQ(Controller().NextPageClass, "TfmOFDExchangeState");
}

// Back to the network type and forward again: the type chosen and what the user left on the
// settings page stay, and nothing is read or written on the way.
TEST_F(WizardTest, NetworkPagesKeepWhatTheUserLeft) {
  const struct {
    int row;
    const char* page;
    const char* edit;
    const char* typed;
  } cases[] = {
      {1, "TfmWiFiParams", "edtWiFiSSID", "Склад"},
      {0, "TfmEthernetParams", "edtTCPPort", "7001"},
      {2, "TfmRNDISParams", "ipStatic", "192.168.7.7"},
  };
  // Each case goes through the type page to a settings page, types a value, goes back with the
  // Prev button and comes forward again.
  Start();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    GoTo<TfmSelectNetType>();
    OnPage<QListWidget>("listBox")->setCurrentRow(c.row);
    ClickNext();
    ASSERT_EQ(ShownClass(), c.page);
    OnPage<QLineEdit>(c.edit)->setText(QString::fromUtf8(c.typed));
    // The box is unchecked so the address edits stay editable, and the check after coming back
    // sees a value that differs from DHCP.
    if (auto* dhcp = Shown()->findChild<QCheckBox*>("chkDHCP")) dhcp->setChecked(false);
    // The journal is cleared before going back, so the Actions check covers both the way back and
    // the way forward.
    ClearJournal();
    PrevButton()->click();
    ASSERT_EQ(ShownClass(), "TfmSelectNetType");
    EXPECT_EQ(OnPage<QListWidget>("listBox")->currentRow(), c.row);
    ClickNext();
    ASSERT_EQ(ShownClass(), c.page);
    EXPECT_EQ(OnPage<QLineEdit>(c.edit)->text(), QString::fromUtf8(c.typed));
    if (auto* dhcp = Shown()->findChild<QCheckBox*>("chkDHCP")) {
      EXPECT_FALSE(dhcp->isChecked());
    }
    EXPECT_TRUE(Actions().empty());
  }
}

// Tab goes through a settings page as it reads, top to bottom, on the main window; with DHCP
// on, Shift+Tab from the port comes back to the DHCP box, never past it to "Далее >".
TEST_F(WizardTest, NetworkPagesTabInScreenOrder) {
  const struct {
    const char* page;
    QStringList chain;  // with DHCP off: every edit enabled
  } cases[] = {
      {"TfmEthernetParams", {"chkDHCP", "ipStatic", "ipMask", "ipGateway", "ipDNS", "edtTCPPort"}},
      {"TfmWiFiParams", {"edtWiFiSSID", "edtWiFiPass", "chkDHCP", "ipMask", "ipGateway", "ipDNS", "edtTCPPort"}},
      {"TfmRNDISParams", {"ipStatic", "ipMask", "ipGateway", "ipDNS", "edtTCPPort"}},
  };
  Start();
  // The window is made active so that setFocus and the Backtab key below really move focus.
  Main->activateWindow();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    // The page is shown by its index, not through Next, so nothing is written on the way.
    TParamPage* page = Main->Pages().PageByClass(c.page);
    ASSERT_NE(page, nullptr);
    Controller().CurrentPage = page;
    Main->ShowPageByIndex(Main->Pages().IndexOfPage(page));
    auto* dhcp = page->findChild<QCheckBox*>("chkDHCP");
    if (dhcp) dhcp->setChecked(false);
    // Pending events are handled so visibility and enabled state are current before the walk.
    QApplication::processEvents();
    // Tab's stops in the window from the page's first input on: the page's inputs, one after
    // the other, each lower on the page than the one before.
    QWidget* w = Find(c.chain.front().toUtf8().constData(), page);
    QStringList chain;
    int lastY = -1;
    // The walk follows Qt's focus chain and keeps only visible, enabled widgets that take Tab
    // focus, until it has as many as the expected chain.
    while (chain.size() < c.chain.size()) {
      if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
        chain << w->objectName();
        // Positions are mapped to the main window, so widgets in different containers compare on
        // one scale.
        const int y = w->mapTo(Main.get(), QPoint(0, 0)).y();
        EXPECT_GT(y, lastY) << w->objectName().toStdString();
        lastY = y;
      }
      w = w->nextInFocusChain();
    }
    EXPECT_EQ(chain, c.chain);
    // RNDIS has no DHCP box, so its case ends after the chain check.
    if (!dhcp) continue;
    dhcp->setChecked(true);
    auto* port = Find("edtTCPPort", page);
    port->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(port->hasFocus());
    // sendEvent delivers the key event at once, so the focus widget can be read on the next line.
    QKeyEvent backtab(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier);
    QApplication::sendEvent(port, &backtab);
    const QWidget* focus = QApplication::focusWidget();
    EXPECT_EQ(focus, dhcp) << (focus ? focus->objectName().toStdString() : "none");
  }
}

}  // namespace
