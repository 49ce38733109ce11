#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QTimer>
#include <gmock/gmock.h>
#include <atomic>
#include <chrono>

#include "EmulatorTestTools.h"
#include "PageFixture.h"
#include "fmuConnection.h"

using zentor::World;

class ConnectionPageTest : public PageTest {
 protected:
  QComboBox* Combo(QWidget* page, const char* name) { return Find<QComboBox>(page, name); }
  QSpinBox* Spin(QWidget* page, const char* name) { return Find<QSpinBox>(page, name); }
  QCheckBox* CheckBox(QWidget* page, const char* name) { return Find<QCheckBox>(page, name); }
};

TEST_F(ConnectionPageTest, InitializeFillsPortsAndInterfacesAndGreysTcpInputs) {
  auto* page = MakePage<TfmConnection>();
  auto* ports = Combo(page, "cbCOMNumber");
  ASSERT_EQ(ports->count(), 256);
  EXPECT_EQ(ports->itemText(0), "COM1");
  EXPECT_EQ(ports->itemText(255), "COM256");
  EXPECT_EQ(ports->itemData(255).toInt(), 256);
  auto* rates = Combo(page, "cbBaudRate");
  ASSERT_EQ(rates->count(), 10);
  EXPECT_EQ(rates->itemText(0), "2400");
  EXPECT_EQ(rates->itemText(9), "921600");

  auto* iface = Combo(page, "cbPortNumber");
  const std::vector<std::pair<QString, int>> items = {
      {"RS-232", 0}, {"Bluetooth", 1}, {"USB", 2}, {"WiFi", 3}, {"TCP socket", 128}};
  ASSERT_EQ(iface->count(), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(iface->itemText(i), items[i].first);
    EXPECT_EQ(iface->itemData(i).toInt(), items[i].second);
  }
  EXPECT_EQ(iface->currentIndex(), 0);

  auto tcpEnabled = [&] {
    const bool code = Spin(page, "seTCPPortCode")->isEnabled(), real = Edit(page, "edtTCPPortReal")->isEnabled();
    EXPECT_EQ(code, real);
    EXPECT_EQ(code, Find<QLabel>(page, "lblTCPPortCode")->isEnabled());
    EXPECT_EQ(code, Find<QLabel>(page, "lblTCPPortReal")->isEnabled());
    return code;
  };
  EXPECT_FALSE(tcpEnabled());
  iface->setCurrentIndex(4);
  EXPECT_TRUE(tcpEnabled());
  iface->setCurrentIndex(2);
  EXPECT_FALSE(tcpEnabled());
  EXPECT_EQ(CheckBox(page, "chkConnected")->property("tag").toInt(), 1000);
  EXPECT_TRUE(Actions().empty());
}

TEST_F(ConnectionPageTest, ShowReadsTheDriverOnlyWhenItExists) {
  auto* page = MakePage<TfmConnection>();
  page->show();
  EXPECT_FALSE(DriverExists());
  page->hide();

  TDriver& d = Driver();
  d.setTimeout(55);
  d.setBaudRate(3);
  d.setComNumber(5);
  d.setTCPPort(7778);
  d.setConnectionTimeout(900);
  ClearJournal();
  page->show();
  EXPECT_TRUE(Actions().empty());
  EXPECT_EQ(Spin(page, "seTimeout")->value(), 55);
  EXPECT_EQ(Combo(page, "cbBaudRate")->currentIndex(), 3);
  EXPECT_EQ(Combo(page, "cbCOMNumber")->currentIndex(), 4);
  EXPECT_EQ(Edit(page, "edtTCPPortReal")->text(), "7778");
  EXPECT_EQ(Spin(page, "seTCPPortCode")->value(), 0x12);
  EXPECT_EQ(Spin(page, "seConnectionTimeout")->value(), 900);

  // A new code shows the port it decodes to.
  Spin(page, "seTCPPortCode")->setValue(0);
  EXPECT_EQ(Edit(page, "edtTCPPortReal")->text(), "48");
}

TEST_F(ConnectionPageTest, ConnectWritesTheLinkSettingsAndShowsTheLinkState) {
  auto* page = MakePageOnMain<TfmConnection>();
  Combo(page, "cbCOMNumber")->setCurrentIndex(0);
  Combo(page, "cbBaudRate")->setCurrentIndex(6);
  Spin(page, "seTimeout")->setValue(150);
  Spin(page, "seTCPPortCode")->setValue(0x11);
  ClearJournal();
  Click(page, "btnConnect");
  EXPECT_EQ(Actions(), (Strings{"ComNumber=1", "BaudRate=6", "Timeout=150", "TCPPort=4145", "Connect()"}));
  EXPECT_TRUE(CheckBox(page, "chkConnected")->isChecked());
  EXPECT_EQ(PanelText("edtResult"), "(0) Ошибок нет");

  ClearJournal();
  Click(page, "btnDisconnect");
  EXPECT_EQ(Actions(), (Strings{"Disconnect()"}));
  EXPECT_FALSE(CheckBox(page, "chkConnected")->isChecked());

  // No register on COM7: the failure stays in the result panel.
  Combo(page, "cbCOMNumber")->setCurrentIndex(6);
  Click(page, "btnConnect");
  EXPECT_EQ(Driver().ComNumber(), 7);
  EXPECT_FALSE(CheckBox(page, "chkConnected")->isChecked());
  EXPECT_EQ(PanelText("edtResult"), "(-1) Нет связи");
}

TEST_F(ConnectionPageTest, ExchangeParamsOfTheSelectedInterface) {
  auto* page = MakePage<TfmConnection>();
  Driver().Connect();
  Combo(page, "cbPortNumber")->setCurrentIndex(4);
  Combo(page, "cbBaudRate")->setCurrentIndex(6);
  Spin(page, "seTimeout")->setValue(40);
  Spin(page, "seTCPPortCode")->setValue(0x11);
  ClearJournal();
  Click(page, "btnSetExchangeParam");
  EXPECT_EQ(Actions(), (Strings{"Timeout=40", "BaudRate=6", "TCPPort=4145", "PortNumber=128", "SetExchangeParam()"}));

  Spin(page, "seTimeout")->setValue(1);
  Spin(page, "seTCPPortCode")->setValue(0);
  ClearJournal();
  Click(page, "btnGetExchangeParam");
  EXPECT_EQ(Actions(), (Strings{"PortNumber=128", "GetExchangeParam()"}));
  EXPECT_EQ(Spin(page, "seTimeout")->value(), 40);
  EXPECT_EQ(Combo(page, "cbBaudRate")->currentIndex(), 6);
  EXPECT_EQ(Spin(page, "seTCPPortCode")->value(), 0x11);
  EXPECT_EQ(Edit(page, "edtTCPPortReal")->text(), "4145");

  // A failed read leaves the inputs alone.
  World::instance().script("GetExchangeParam", {-1});
  Spin(page, "seTimeout")->setValue(7);
  Click(page, "btnGetExchangeParam");
  EXPECT_EQ(Spin(page, "seTimeout")->value(), 7);
}

// A port read whose code is the one already shown still shows: the page shows the port
// its buttons then write, not the port the code decodes to.
TEST_F(ConnectionPageTest, ExchangeParamsShowTheReadPortThoughItsCodeStays) {
  auto* page = MakePage<TfmConnection>();
  Driver().Connect();
  Combo(page, "cbPortNumber")->setCurrentIndex(4);
  Driver().setPortNumber(128);
  Driver().setTCPPort(7778);
  ASSERT_EQ(Driver().SetExchangeParam(), 0);
  Driver().setTCPPort(48);
  auto* code = Spin(page, "seTCPPortCode");
  code->setValue(0x12);
  ASSERT_EQ(Edit(page, "edtTCPPortReal")->text(), "4146");

  Click(page, "btnGetExchangeParam");
  EXPECT_EQ(code->value(), 0x12);
  EXPECT_EQ(Edit(page, "edtTCPPortReal")->text(), "7778");
  ClearJournal();
  Click(page, "btnSetExchangeParam");
  EXPECT_EQ(World::instance().journal().lastWrite("TCPPort"), "7778");
}

// One byte holds few TCP ports: 7778 shows as the code of 4146. Both buttons keep the
// driver's port while the code shown is still its code, and write the port of a code the
// user chose; the page shows the port that is written.
TEST_F(ConnectionPageTest, TheButtonsKeepTheDriversTCPPortUntilTheCodeIsChanged) {
  for (const char* button : {"btnConnect", "btnSetExchangeParam"}) {
    SCOPED_TRACE(button);
    World::instance().reset();
    auto* page = MakePage<TfmConnection>();
    Combo(page, "cbPortNumber")->setCurrentIndex(4);
    Driver().setTCPPort(7778);
    page->show();
    auto* code = Spin(page, "seTCPPortCode");
    ASSERT_EQ(code->value(), 0x12);
    ClearJournal();
    Click(page, button);
    // No write, or the same port.
    EXPECT_EQ(World::instance().journal().lastWrite("TCPPort").value_or("7778"), "7778");
    EXPECT_EQ(Driver().TCPPort(), 7778);
    EXPECT_EQ(Edit(page, "edtTCPPortReal")->text(), "7778");

    // Changed and changed back: the code is the driver's again, and so is the port.
    code->setValue(0x13);
    EXPECT_EQ(Edit(page, "edtTCPPortReal")->text(), "4147");
    code->setValue(0x12);
    EXPECT_EQ(Edit(page, "edtTCPPortReal")->text(), "7778");
    code->setValue(0);
    EXPECT_EQ(Edit(page, "edtTCPPortReal")->text(), "48");
    Click(page, button);
    EXPECT_EQ(Driver().TCPPort(), 48);
    page->hide();
  }
}

TEST_F(ConnectionPageTest, ConnectedCheckBoxWritesAndFollowsTheDriver) {
  auto* page = MakePage<TfmConnection>();
  auto* box = CheckBox(page, "chkConnected");
  ClearJournal();
  box->click();
  EXPECT_EQ(Actions(), (Strings{"Connected=True"}));
  EXPECT_TRUE(box->isChecked());
  box->click();
  EXPECT_FALSE(Driver().Connected());

  World::instance().device().linkDown = true;
  box->click();
  EXPECT_FALSE(box->isChecked());
}

TEST_F(ConnectionPageTest, WaitsSendTheirTimeout) {
  const std::vector<std::pair<const char*, const char*>> buttons = {{"btnWaitConnection", "WaitConnection()"},
                                                                     {"btnWaitForPrinting", "WaitForPrinting()"},
                                                                     {"btnWaitForCheckClose", "WaitForCheckClose()"}};
  auto* page = MakePage<TfmConnection>();
  Spin(page, "seConnectionTimeout")->setValue(3000);
  for (const auto& [button, call] : buttons) {
    ClearJournal();
    Click(page, button);
    EXPECT_EQ(Actions(), (Strings{"ConnectionTimeout=3000", call})) << button;
    EXPECT_EQ(Find<QPushButton>(page, button)->toolTip().toStdString() + "()", call);
  }
}

// "Ожидать подключения" answers before its timeout wherever the link is known at once:
// on a port the computer does not have (as "Установить связь" there does) and on the
// register's own port; only a register that does not answer is waited for, up to the
// timeout.
namespace {

struct TWaitCase {
  const char* Name;
  int PortIndex;
  bool Silent;  // the register on COM1 does not answer
  const char* Result;
  int Slept;
};

void PrintTo(const TWaitCase& Case, std::ostream* os) { *os << Case.Name; }

class ConnectionWaitTest : public ConnectionPageTest, public ::testing::WithParamInterface<TWaitCase> {};

TEST_P(ConnectionWaitTest, AnswersBeforeItsTimeoutUnlessTheRegisterIsSilent) {
  const TWaitCase& c = GetParam();
  auto& w = World::instance();
  std::atomic<int64_t> now{0};
  std::atomic<int> slept{0};
  w.nowMs = [&] { return now.load(); };
  w.sleepMs = [&](int ms) {
    slept += ms;
    now += ms;
  };
  w.device().linkDown = c.Silent;
  auto* page = MakePageOnMain<TfmConnection>();
  Combo(page, "cbCOMNumber")->setCurrentIndex(c.PortIndex);
  Combo(page, "cbBaudRate")->setCurrentIndex(6);
  Spin(page, "seConnectionTimeout")->setValue(20000);
  Click(page, "btnConnect");
  ClearJournal();
  Click(page, "btnWaitConnection");
  EXPECT_EQ(Actions(), (Strings{"ConnectionTimeout=20000", "WaitConnection()"}));
  EXPECT_EQ(PanelText("edtResult"), QString(c.Result));
  EXPECT_EQ(slept, c.Slept);
}

INSTANTIATE_TEST_SUITE_P(Ports, ConnectionWaitTest,
                         ::testing::Values(TWaitCase{"MissingPort", 6, false, "(-1) Нет связи", 0},
                                           TWaitCase{"RegistersPort", 0, false, "(0) Ошибок нет", 0},
                                           TWaitCase{"SilentRegister", 0, true, "(-1) Нет связи", 20000}),
                         [](const ::testing::TestParamInfo<TWaitCase>& info) { return std::string(info.param.Name); });

}  // namespace

// A wait of up to five minutes: time enough for a register being switched on or restarted,
// and no more than a person waits before thinking the program hung.
TEST_F(ConnectionPageTest, TheWaitsTimeoutRunsUpToFiveMinutes) {
  auto* page = MakePage<TfmConnection>();
  auto* timeout = Spin(page, "seConnectionTimeout");
  EXPECT_EQ(timeout->minimum(), 0);
  timeout->setValue(2147483647);
  ClearJournal();
  Click(page, "btnWaitForPrinting");
  EXPECT_EQ(Actions(), (Strings{"ConnectionTimeout=300000", "WaitForPrinting()"}));
}

// While the driver waits for a register that does not answer, the window works: it takes
// the close, which ends the action at once, and the program's end ends the driver's wait.
TEST_F(ConnectionPageTest, WhileTheDriverWaitsTheWindowWorksAndClosesAtOnce) {
  auto& w = World::instance();
  w.device().linkDown = true;
  zentor::StandingClock clock;
  clock.install(w);
  auto* page = MakePageOnMain<TfmConnection>();
  Main->show();
  Spin(page, "seConnectionTimeout")->setValue(300000);
  ClearJournal();
  long waitsAtClose = -1;
  std::function<void()> closeWhenWaiting = [&] {
    if (clock.polls == 0 && !clock.late) return QTimer::singleShot(1, Main.get(), closeWhenWaiting);
    waitsAtClose = std::ranges::count(Calls(), "WaitConnection");
    Main->close();
  };
  QTimer::singleShot(0, Main.get(), closeWhenWaiting);
  Click(page, "btnWaitConnection");
  EXPECT_EQ(waitsAtClose, 0) << "the window did not work during the wait";
  EXPECT_FALSE(clock.late);
  EXPECT_TRUE(TestDialogs.messages.empty());

  const auto ended = std::chrono::steady_clock::now();
  w.endWaits();
  Main.reset();  // waits for the driver's call to return
  EXPECT_LT(std::chrono::steady_clock::now() - ended, std::chrono::seconds(1));
  EXPECT_EQ(Calls(), (Strings{"WaitConnection"}));
}
