// Both connection roads end to end through the real main window: the serial search and
// the TCP page find the emulated register, and the OFD link setup runs over Ethernet,
// WiFi and RNDIS to the wizard's last page.
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>
#include <QTreeWidget>

#include "CheckLanWorkTask.h"
#include "Clock.h"
#include "EmulatedWorld.h"
#include "TCPDeviceSearch.h"
#include "WizardFixture.h"
#include "WizardWait.h"
#include "behaviours/Network.h"
#include "fmuCheckEthernet.h"
#include "fmuSelectNetType.h"
#include "fmuTCPParams.h"
#include "untCheckLANPage.h"

namespace {

class RoadsTest : public WizardTest {
 protected:
  void SetUp() override {
    WizardTest::SetUp();
    zentor::World::instance().sleepMs = qx::threadSleepMs;
    SetSerialPortEnumerator(&Ports);
    TTCPDeviceSearch::SetListenPort(0);
  }
  void TearDown() override {
    WizardTest::TearDown();
    SetSerialPortEnumerator(nullptr);
    TTCPDeviceSearch::SetListenPort(TTCPDeviceSearch::kAnnouncementPort);
  }

  void Expect(const char* cls) {
    ASSERT_EQ(ShownClass(), cls) << TestDialogs.texts().join("|").toStdString();
    ExpectWithinScreen();
  }

  // From the first page to the job page, over the serial port or over TCP.
  void Connect(bool serial) {
    Start();
    ClickNext();
    Expect("TfmSelectPortType");
    OnPage<QListWidget>("listBox")->setCurrentRow(serial ? 0 : 1);
    ClickNext();
    if (serial) {
      Expect("TfmSearchDevice");
      EXPECT_FALSE(NextButton()->isEnabled());
      auto* list = OnPage<QListWidget>("lvDevices");
      ASSERT_TRUE(WaitFor([&] { return list->count() == 1; }));
      EXPECT_EQ(list->item(0)->text(), "ККТ ЭМУЛЯТОР-Ф, COM1, 115200, ЗН: 0012345678901234");
      list->setCurrentRow(0);
      EXPECT_TRUE(NextButton()->isEnabled());
    } else {
      Expect("TfmTCPParams");
      EXPECT_FALSE(NextButton()->isEnabled());
      auto* page = static_cast<TfmTCPParams*>(Shown());
      TEmulatedAnnouncer announcer(page->Search()->BoundPort());
      announcer.Announce();
      auto* list = OnPage<QTreeWidget>("ListView");
      ASSERT_TRUE(WaitFor([&] { return list->topLevelItemCount() == 1; }));
      list->setCurrentItem(list->topLevelItem(0));
      emit list->itemClicked(list->topLevelItem(0), 0);
      // A port nobody answers at keeps "Далее >" disabled.
      OnPage<QLineEdit>("edtTCPPort")->setText("7000");
      OnPage<QPushButton>("btnCheckConnection")->click();
      EXPECT_EQ(OnPage<QLabel>("lblInfo")->text(), "Нет связи с устройством");
      EXPECT_FALSE(NextButton()->isEnabled());
      emit list->itemClicked(list->topLevelItem(0), 0);
      OnPage<QPushButton>("btnCheckConnection")->click();
      EXPECT_TRUE(NextButton()->isEnabled());
    }
    ClickNext();
    Expect("TfmSelectWorkType");
    EXPECT_EQ(OnPage<QLabel>("lblDevice")->text(), "ККТ ЭМУЛЯТОР-Ф, зав. номер 0012345678901234");
  }

  // The OFD link setup job up to the network type page.
  void ToNetworkType() {
    auto* jobs = OnPage<QListWidget>("listBox");
    ASSERT_EQ(jobs->count(), 6);
    jobs->setCurrentRow(5);
    ClickNext();
    Expect("TfmOFDParams");
    OnPage<QLineEdit>("edtOFDServer")->setText("new.example.org");
    OnPage<QLineEdit>("edtOFDPort")->setText("7790");
    OnPage<QLineEdit>("edtOFDName")->setText("ООО \"ОФД\"");
    OnPage<QLineEdit>("edtOFDUrl")->setText("ofd.example.org");
    OnPage<QLineEdit>("edtINNOFD")->setText("0098765437");
    OnPage<QLineEdit>("edtSenderEmail")->setText("kassa@example.org");
    ClearJournal();
    ClickNext();
    Expect("TfmSelectNetType");
    // This job registers nothing: the server and port reach the register's OFD table here.
    EXPECT_TRUE(InOrder(Actions(), {"TableNumber=12", "FieldNumber=1", "ValueOfFieldString=new.example.org",
                                    "WriteTable()", "FieldNumber=2", "ValueOfFieldInteger=7790", "WriteTable()",
                                    "ReadTable()", "ReadTable()", "Disconnect()"}));
    EXPECT_EQ(Table(zentor::kOFDTable).strAt(1, 1), "new.example.org");
    EXPECT_EQ(Table(zentor::kOFDTable).intAt(1, 2), 7790);
    // Said where it is written: a window closed after this page leaves no write unsaid.
    EXPECT_EQ(TestDialogs.texts(), QStringList{"Сервер и порт ОФД записаны в ККТ: new.example.org:7790"});
    TestDialogs.messages.clear();
  }

  void WaitForCheck() {
    auto* page = static_cast<TCheckLANPage*>(Shown());
    ASSERT_TRUE(WaitFor([&] { return page->Task().State().Completed() && !page->Task().Started(); }));
  }

  TEmulatedSerialPorts Ports;
};

TEST_F(RoadsTest, OfdLinkSetupOverEachNetwork) {
  const struct {
    bool serial;
    int net;
    const char* settingsPage;
    const char* checkPage;  // none for WiFi
  } cases[] = {
      {true, 0, "TfmEthernetParams", "TfmCheckEthernet"},
      {false, 1, "TfmWiFiParams", nullptr},
      {true, 2, "TfmRNDISParams", "TfmCheckRNDIS"},
      {false, 0, "TfmEthernetParams", "TfmCheckEthernet"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.settingsPage + std::string(c.serial ? " serial" : " TCP"));
    zentor::World::instance().reset();
    zentor::World::instance().sleepMs = qx::threadSleepMs;
    Controller() = TController();
    TestDialogs.messages.clear();
    Connect(c.serial);
    ToNetworkType();
    OnPage<QListWidget>("listBox")->setCurrentRow(c.net);
    ClickNext();
    Expect(c.settingsPage);
    EXPECT_EQ(OnPage<QLineEdit>("edtTCPPort")->text(), "7778");
    if (!c.checkPage) OnPage<QLineEdit>("edtWiFiSSID")->setText("Office");  // a fresh register names none
    ClickNext();
    ASSERT_EQ(TestDialogs.messages.size(), 1u);
    if (c.checkPage) {
      Expect(c.checkPage);
      WaitForCheck();
      EXPECT_EQ(OnPage<QLabel>("lblStatus")->text(), "Связь успешно установлена: 127.0.0.1:7778\nНажмите \"Далее\"");
      EXPECT_TRUE(NextButton()->isEnabled());
      EXPECT_TRUE(PrevButton()->isEnabled());
      ClickNext();
    }
    Expect("TfmOFDExchangeState");
    ClickNext();
    Expect("TfmFinalMessage");
    Main.reset();
  }
}

TEST_F(RoadsTest, TcpPageAfterHomeListensAfresh) {
  Connect(false);
  // Back on the TCP page by "Далее >" after the home button: the same register announces
  // itself again and is listed again.
  Find<QToolButton>("btnHome")->click();
  Expect("TfmConnectDevice");
  auto* page = Main->Pages().PageByClass<TfmTCPParams>();
  EXPECT_EQ(page->Search()->BoundPort(), 0);  // the port is not held meanwhile
  EXPECT_EQ(page->Search()->Items().GetCount(), 0);
  ClickNext();
  OnPage<QListWidget>("listBox")->setCurrentRow(1);
  ClickNext();
  Expect("TfmTCPParams");
  TEmulatedAnnouncer announcer(page->Search()->BoundPort());
  announcer.Announce();
  auto* list = OnPage<QTreeWidget>("ListView");
  ASSERT_TRUE(WaitFor([&] { return list->topLevelItemCount() == 1; }));
  // Closing the window lets the port go as well.
  Main->close();
  EXPECT_EQ(page->Search()->BoundPort(), 0);
}

TEST_F(RoadsTest, NavigationWaitsForTheCheck) {
  Connect(true);
  ToNetworkType();
  ClickNext();
  Expect("TfmEthernetParams");
  OnPage<QCheckBox>("chkDHCP")->setChecked(true);
  zentor::World::instance().device().state<zentor::NetworkState>().dhcpDelayMs = 400;
  ClickNext();
  Expect("TfmCheckEthernet");
  auto* status = OnPage<QLabel>("lblStatus");
  ASSERT_TRUE(WaitFor([&] { return status->text() == "Ожидание получения IP адреса..."; }));
  // One driver object and two threads: no navigation and no driver settings meanwhile.
  EXPECT_FALSE(NextButton()->isEnabled());
  EXPECT_FALSE(PrevButton()->isEnabled());
  EXPECT_FALSE(Find<QToolButton>("btnHome")->isEnabled());
  EXPECT_FALSE(Find<QToolButton>("btnMenu")->isEnabled());
  EXPECT_FALSE(OnPage<QPushButton>("btnStart")->isEnabled());
  WaitForCheck();
  EXPECT_EQ(status->text(), "Связь успешно установлена: 127.0.0.1:7778\nНажмите \"Далее\"");
  EXPECT_TRUE(NextButton()->isEnabled());
  EXPECT_TRUE(Find<QToolButton>("btnMenu")->isEnabled());
  // "Повторить" runs it again.
  OnPage<QPushButton>("btnStart")->click();
  EXPECT_FALSE(NextButton()->isEnabled());
  WaitForCheck();
  EXPECT_TRUE(NextButton()->isEnabled());
}

TEST_F(RoadsTest, ClosingTheWindowStopsTheCheckFirst) {
  Connect(true);
  ToNetworkType();
  ClickNext();
  OnPage<QCheckBox>("chkDHCP")->setChecked(true);
  zentor::World::instance().device().state<zentor::NetworkState>().dhcpDelayMs = -1;
  ClickNext();
  Expect("TfmCheckEthernet");
  auto* page = static_cast<TCheckLANPage*>(Shown());
  ASSERT_TRUE(WaitFor([&] { return page->Task().State().Text() == "Ожидание получения IP адреса..."; }));
  Main->close();
  EXPECT_FALSE(page->Task().State().IsRunning());
  EXPECT_TRUE(page->Task().State().UserCancelled());
  Main.reset();
}

}  // namespace
