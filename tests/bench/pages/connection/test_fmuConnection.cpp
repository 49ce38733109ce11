#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <gmock/gmock.h>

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
  Spin(page, "seTCPPortCode")->setValue(0x12);
  ClearJournal();
  Click(page, "btnConnect");
  EXPECT_EQ(Actions(), (Strings{"ComNumber=1", "BaudRate=6", "Timeout=150", "TCPPort=4146", "Connect()"}));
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
  Spin(page, "seTCPPortCode")->setValue(0x12);
  ClearJournal();
  Click(page, "btnSetExchangeParam");
  EXPECT_EQ(Actions(), (Strings{"Timeout=40", "BaudRate=6", "TCPPort=4146", "PortNumber=128", "SetExchangeParam()"}));

  Spin(page, "seTimeout")->setValue(1);
  Spin(page, "seTCPPortCode")->setValue(0);
  ClearJournal();
  Click(page, "btnGetExchangeParam");
  EXPECT_EQ(Actions(), (Strings{"PortNumber=128", "GetExchangeParam()"}));
  EXPECT_EQ(Spin(page, "seTimeout")->value(), 40);
  EXPECT_EQ(Combo(page, "cbBaudRate")->currentIndex(), 6);
  EXPECT_EQ(Spin(page, "seTCPPortCode")->value(), 0x12);
  EXPECT_EQ(Edit(page, "edtTCPPortReal")->text(), "4146");

  // A failed read leaves the inputs alone.
  World::instance().script("GetExchangeParam", {-1});
  Spin(page, "seTimeout")->setValue(7);
  Click(page, "btnGetExchangeParam");
  EXPECT_EQ(Spin(page, "seTimeout")->value(), 7);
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
