/*
 * Builds the link page. Its inputs mirror the driver's link settings, and each button copies the
 * relevant inputs into the driver, calls one driver method, then refreshes the connected box
 * through UpdatePage. Initialize fills the interface list, and FormShow loads the inputs from the
 * driver when the page is shown. The TCP port is edited as a one-byte code beside a read-only real
 * port, kept in step by TCPPortOfCode and ShowTCPPort. The three waits run the driver call on
 * FWaiter while a page loop keeps the window working.
 */
#include "fmuConnection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>

#include "LangUtils.h"
#include "untDialogs.h"
#include "untDriver.h"
#include "untPageControls.h"
#include "untUtil.h"

namespace {

// Port number of the interface "TCP socket".
constexpr int kTcpSocketPort = 128;
// The longest wait a user sets, in milliseconds: five minutes, time enough for a register
// being switched on or restarted, and no longer than a person waits before thinking the
// program hung.
constexpr int kMaxConnectionTimeout = 5 * 60 * 1000;

}  // namespace

// The inputs and buttons must exist before CreateLayout places them and before the signals below
// are connected.
TfmConnection::TfmConnection(QWidget* parent) : TPage(parent, "fmConnection", "Связь") {
  CreateInputs();
  CreateButtons();
  CreateLayout();
  // Changing the interface enables the TCP fields only for the TCP socket entry.
  connect(cbPortNumber, &QComboBox::currentIndexChanged, this, &TfmConnection::cbPortNumberChange);
  // Each new code refreshes the real-port text.
  connect(seTCPPortCode, &QSpinBox::valueChanged, this, &TfmConnection::seTCPPortCodeChange);
}

void TfmConnection::CreateInputs() {
  cbCOMNumber = PageCombo("cbCOMNumber", "ComNumber");
  lblCOMNumber = Named(Caption("Порт:", cbCOMNumber), "lblCOMNumber");
  cbBaudRate = PageCombo("cbBaudRate", "BaudRate");
  FillBaudRates(cbBaudRate);
  lblBaudRate = Named(Caption("Скорость:", cbBaudRate), "lblBaudRate");
  seTimeout = SpinEdit("seTimeout", "Timeout");
  lblTimeout = Named(Caption("Таймаут:", seTimeout), "lblTimeout");
  cbPortNumber = PageCombo("cbPortNumber", "PortNumber");
  lblPortNumber = Named(Caption("Интерфейс:", cbPortNumber), "lblPortNumber");
  // Range 0..255, because the code is a single byte; TCPPortOfCode relies on this when it casts to
  // uint8_t.
  seTCPPortCode = SpinEdit("seTCPPortCode", "TCPPort", 0, 0, 255);
  lblTCPPortCode = Named(Caption("TCP порт (код):", seTCPPortCode), "lblTCPPortCode");
  edtTCPPortReal = ReadOnlyEdit("edtTCPPortReal", "TCPPort");
  lblTCPPortReal = Named(Caption("TCP порт:", edtTCPPortReal), "lblTCPPortReal");
  chkConnected = PageCheckBox("chkConnected", "Устройство подключено", "Connected", false);
  chkConnected->setProperty("tag", kNotStoredTag);
  // 0 to kMaxConnectionTimeout milliseconds.
  seConnectionTimeout = SpinEdit("seConnectionTimeout", "ConnectionTimeout", 0, 0, kMaxConnectionTimeout);
  lblConnectionTimeout = Named(Caption("Таймаут ожидания:", seConnectionTimeout), "lblConnectionTimeout");
}

void TfmConnection::CreateButtons() {
  using T = TfmConnection;
  btnConnect = ActionButton("btnConnect", "Установить связь", "Connect", &T::btnConnectClick);
  btnDisconnect = ActionButton("btnDisconnect", "Разорвать связь", "Disconnect", &T::btnDisconnectClick);
  btnGetExchangeParam =
      ActionButton("btnGetExchangeParam", "Получить параметры", "GetExchangeParam", &T::btnGetExchangeParamClick);
  btnSetExchangeParam =
      ActionButton("btnSetExchangeParam", "Установить параметры", "SetExchangeParam", &T::btnSetExchangeParamClick);
  // The box acts at once: a click sets the driver's connected state through chkConnectedClick.
  ConnectAction(chkConnected, &T::chkConnectedClick);
  btnWaitConnection =
      ActionButton("btnWaitConnection", "Ожидать подключения", "WaitConnection", &T::btnWaitConnectionClick);
  btnWaitForPrinting = ActionButton("btnWaitForPrinting", "Ожидать завершения печати", "WaitForPrinting",
                                    &T::btnWaitForPrintingClick);
  btnWaitForCheckClose = ActionButton("btnWaitForCheckClose", "Ожидать закрытия чека", "WaitForCheckClose",
                                      &T::btnWaitForCheckCloseClick);
}

void TfmConnection::CreateLayout() {
  auto* grid = new QGridLayout;
  int row = 0;
  // Labels go into column 0 here; AddRow gets nullptr for its label and places only the input and
  // the button.
  auto addRow = [&](QLabel* Label, QWidget* Input, QPushButton* Button) {
    if (Label) grid->addWidget(Label, row, 0);
    AddRow(grid, row, nullptr, Input, Button);
  };
  addRow(lblCOMNumber, cbCOMNumber, btnConnect);
  addRow(lblBaudRate, cbBaudRate, btnDisconnect);
  addRow(lblTimeout, seTimeout, nullptr);
  addRow(lblPortNumber, cbPortNumber, btnGetExchangeParam);
  addRow(lblTCPPortCode, seTCPPortCode, btnSetExchangeParam);
  addRow(lblTCPPortReal, edtTCPPortReal, nullptr);
  addRow(nullptr, chkConnected, nullptr);
  addRow(lblConnectionTimeout, seConnectionTimeout, btnWaitConnection);
  addRow(nullptr, nullptr, btnWaitForPrinting);
  addRow(nullptr, nullptr, btnWaitForCheckClose);
  // Only the input column widens with the page.
  grid->setColumnStretch(1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  // The stretch keeps the grid at the top of the page.
  layout->addStretch(1);
}

void TfmConnection::Initialize() {
  FillComNumbers(cbCOMNumber);
  cbPortNumber->clear();
  // Each item's data is the driver's port number, which PortNumber reads back; the TCP socket's
  // number is not its index.
  cbPortNumber->addItem(GetRes("RS-232"), 0);
  cbPortNumber->addItem(GetRes("Bluetooth"), 1);
  cbPortNumber->addItem(GetRes("USB"), 2);
  cbPortNumber->addItem(GetRes("WiFi"), 3);
  cbPortNumber->addItem(GetRes("TCP socket"), kTcpSocketPort);
  cbPortNumber->setCurrentIndex(0);
  // setCurrentIndex gives no signal when index 0 is already current, so this direct call sets the
  // TCP fields' enabled state.
  cbPortNumberChange();
}

void TfmConnection::showEvent(QShowEvent* event) {
  TPage::showEvent(event);
  // Only shows that the program makes reload the inputs from the driver; spontaneous ones from the
  // window system do not.
  if (!event->spontaneous()) Guarded([this] { FormShow(); }, this);
}

void TfmConnection::FormShow() {
  // Without a driver the inputs keep what they show.
  if (!DriverExists()) return;
  TDriver& d = Driver();
  seTimeout->setValue(d.Timeout());
  SetItemIndex(cbBaudRate, d.BaudRate());
  // The driver counts COM ports from 1 and the list from 0, so COM3 is index 2; the baud rate, by
  // contrast, is stored as the list index itself.
  SetItemIndex(cbCOMNumber, d.ComNumber() - 1);
  ShowTCPPort(d.TCPPort());
  seConnectionTimeout->setValue(d.ConnectionTimeout());
}

void TfmConnection::UpdatePage() {
  if (DriverExists()) chkConnected->setChecked(Driver().Connected());
}

int TfmConnection::PortNumber() const { return cbPortNumber->currentData().toInt(); }

void TfmConnection::cbPortNumberChange() {
  const bool tcp = PortNumber() == kTcpSocketPort;
  for (QWidget* w : {static_cast<QWidget*>(seTCPPortCode), static_cast<QWidget*>(edtTCPPortReal),
                     static_cast<QWidget*>(lblTCPPortCode), static_cast<QWidget*>(lblTCPPortReal)})
    w->setEnabled(tcp);
}

uint16_t TfmConnection::TCPPortOfCode(int Code) {
  if (DriverExists()) {
    const auto port = static_cast<uint16_t>(Driver().TCPPort());
    // Codes are compared, not ports, so the driver's port is kept for as long as the user leaves
    // its code alone.
    if (Code == EncodeTCPPort(port)) return port;
  }
  // The code comes from the 0..255 spin box, so the cast loses nothing.
  return DecodeTCPPort(static_cast<uint8_t>(Code));
}

void TfmConnection::ShowTCPPort(int Port) {
  // The port itself, not the one its code decodes to: what the buttons write while the code stays.
  const QSignalBlocker block(seTCPPortCode);
  seTCPPortCode->setValue(EncodeTCPPort(static_cast<uint16_t>(Port)));
  edtTCPPortReal->setText(QString::number(Port));
}

void TfmConnection::seTCPPortCodeChange(int Value) { edtTCPPortReal->setText(QString::number(TCPPortOfCode(Value))); }

void TfmConnection::btnConnectClick() {
  TDriver& d = Driver();
  // Every link setting is written to the driver before Connect uses it, with the COM index shifted
  // back to the driver's 1-based number.
  d.setComNumber(cbCOMNumber->currentIndex() + 1);
  d.setBaudRate(cbBaudRate->currentIndex());
  d.setTimeout(seTimeout->value());
  d.setTCPPort(TCPPortOfCode(seTCPPortCode->value()));
  d.Connect();
  UpdatePage();
}

void TfmConnection::btnDisconnectClick() {
  Driver().Disconnect();
  UpdatePage();
}

void TfmConnection::btnGetExchangeParamClick() {
  TDriver& d = Driver();
  d.setPortNumber(PortNumber());
  // The inputs are refreshed only when GetExchangeParam returns 0; otherwise they keep what the
  // user entered.
  if (d.GetExchangeParam() == 0) {
    seTimeout->setValue(d.Timeout());
    SetItemIndex(cbBaudRate, d.BaudRate());
    ShowTCPPort(d.TCPPort());
  }
  UpdatePage();
}

void TfmConnection::btnSetExchangeParamClick() {
  TDriver& d = Driver();
  d.setTimeout(seTimeout->value());
  d.setBaudRate(cbBaudRate->currentIndex());
  d.setTCPPort(TCPPortOfCode(seTCPPortCode->value()));
  d.setPortNumber(PortNumber());
  d.SetExchangeParam();
  UpdatePage();
}

void TfmConnection::chkConnectedClick() {
  Driver().setConnected(chkConnected->isChecked());
  UpdatePage();
}

void TfmConnection::Wait(int (zentor::TZentor::*Method)()) {
  TDriver& d = Driver();
  // The timeout is set on the driver before the call, so the wait uses the page's value.
  d.setConnectionTimeout(seConnectionTimeout->value());
  // The driver may wait up to the timeout: meanwhile the window works by the one rule.
  TPageLoop loop(this, TStopEnd::Silent());
  // d is captured by reference; Await returns only once FWaiter has stopped running, so d outlives
  // the call. The method's return value is dropped.
  FWaiter.Start([&d, Method] { (d.*Method)(); }, {});
  loop.Await([this] { return !FWaiter.Running(); });
  // The wait may have changed the link, so the connected box is refreshed.
  UpdatePage();
}

// Each button names a TZentor member, which Wait calls on the TDriver; this compiles only because
// TDriver derives from TZentor.
void TfmConnection::btnWaitConnectionClick() { Wait(&zentor::TZentor::WaitConnection); }

void TfmConnection::btnWaitForPrintingClick() { Wait(&zentor::TZentor::WaitForPrinting); }

void TfmConnection::btnWaitForCheckCloseClick() { Wait(&zentor::TZentor::WaitForCheckClose); }
