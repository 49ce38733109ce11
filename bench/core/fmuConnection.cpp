/*
 * A page of the test bench that drives the driver's connection methods. The constructor lays out
 * rows of caption, input and action button and wires each button to a handler. Initialize fills
 * the port and interface lists. Each non-spontaneous show copies the driver's current settings
 * into the inputs. A handler copies inputs into driver properties, calls one driver method, then
 * refreshes the Connected check box. The TCP port is edited as a one-byte code and shown decoded
 * in a read-only edit next to it.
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

}  // namespace

TfmConnection::TfmConnection(QWidget* parent) : TPage(parent) {
  setObjectName("fmConnection");
  setWindowTitle(GetRes("Связь"));

  lblCOMNumber = Named(new QLabel(GetRes("Порт:")), "lblCOMNumber");
  cbCOMNumber = Named(new QComboBox, "cbCOMNumber", "ComNumber");
  lblBaudRate = Named(new QLabel(GetRes("Скорость:")), "lblBaudRate");
  cbBaudRate = Named(new QComboBox, "cbBaudRate", "BaudRate");
  FillBaudRates(cbBaudRate);
  lblTimeout = Named(new QLabel(GetRes("Таймаут:")), "lblTimeout");
  seTimeout = SpinEdit("seTimeout", "Timeout");
  lblPortNumber = Named(new QLabel(GetRes("Интерфейс:")), "lblPortNumber");
  cbPortNumber = Named(new QComboBox, "cbPortNumber", "PortNumber");
  lblTCPPortCode = Named(new QLabel(GetRes("TCP порт (код):")), "lblTCPPortCode");
  // The code is limited to 0..255 because every use casts it to uint8_t before DecodeTCPPort.
  seTCPPortCode = SpinEdit("seTCPPortCode", "TCPPort", 0, 0, 255);
  lblTCPPortReal = Named(new QLabel(GetRes("TCP порт:")), "lblTCPPortReal");
  edtTCPPortReal = Named(new QLineEdit, "edtTCPPortReal", "TCPPort");
  // It only displays a port: the driver's port from FormShow, or the port decoded from the code.
  edtTCPPortReal->setReadOnly(true);
  chkConnected = Named(new QCheckBox(GetRes("Устройство подключено")), "chkConnected", "Connected");
  chkConnected->setProperty("tag", 1000);
  lblConnectionTimeout = Named(new QLabel(GetRes("Таймаут ожидания:")), "lblConnectionTimeout");
  seConnectionTimeout = SpinEdit("seConnectionTimeout", "ConnectionTimeout");

  btnConnect = Named(new QPushButton(GetRes("Установить связь")), "btnConnect", "Connect");
  btnDisconnect = Named(new QPushButton(GetRes("Разорвать связь")), "btnDisconnect", "Disconnect");
  btnGetExchangeParam =
      Named(new QPushButton(GetRes("Получить параметры")), "btnGetExchangeParam", "GetExchangeParam");
  btnSetExchangeParam =
      Named(new QPushButton(GetRes("Установить параметры")), "btnSetExchangeParam", "SetExchangeParam");
  btnWaitConnection =
      Named(new QPushButton(GetRes("Ожидать подключения")), "btnWaitConnection", "WaitConnection");
  btnWaitForPrinting =
      Named(new QPushButton(GetRes("Ожидать завершения печати")), "btnWaitForPrinting", "WaitForPrinting");
  btnWaitForCheckClose =
      Named(new QPushButton(GetRes("Ожидать закрытия чека")), "btnWaitForCheckClose", "WaitForCheckClose");

  auto* grid = new QGridLayout;
  int row = 0;
  // A null argument leaves its cell empty but still uses up the row, so each call is one grid row.
  auto addRow = [&](QWidget* label, QWidget* input, QPushButton* button) {
    if (label) grid->addWidget(label, row, 0);
    if (input) grid->addWidget(input, row, 1);
    if (button) grid->addWidget(button, row, 2);
    ++row;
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
  grid->setColumnStretch(1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addStretch(1);

  ConnectAction(btnConnect, &TfmConnection::btnConnectClick);
  ConnectAction(btnDisconnect, &TfmConnection::btnDisconnectClick);
  ConnectAction(btnGetExchangeParam, &TfmConnection::btnGetExchangeParamClick);
  ConnectAction(btnSetExchangeParam, &TfmConnection::btnSetExchangeParamClick);
  ConnectAction(chkConnected, &TfmConnection::chkConnectedClick);
  ConnectAction(btnWaitConnection, &TfmConnection::btnWaitConnectionClick);
  ConnectAction(btnWaitForPrinting, &TfmConnection::btnWaitForPrintingClick);
  ConnectAction(btnWaitForCheckClose, &TfmConnection::btnWaitForCheckCloseClick);
  // These two only change widgets on the page and call no driver method.
  connect(cbPortNumber, &QComboBox::currentIndexChanged, this, &TfmConnection::cbPortNumberChange);
  connect(seTCPPortCode, &QSpinBox::valueChanged, this, &TfmConnection::seTCPPortCodeChange);
}

// Each interface's item data is its port number. The TCP socket row carries 128, not its row index
// 4, so PortNumber reads the data, not the index.
void TfmConnection::Initialize() {
  FillComNumbers(cbCOMNumber);
  cbPortNumber->clear();
  cbPortNumber->addItem(GetRes("RS-232"), 0);
  cbPortNumber->addItem(GetRes("Bluetooth"), 1);
  cbPortNumber->addItem(GetRes("USB"), 2);
  cbPortNumber->addItem(GetRes("WiFi"), 3);
  cbPortNumber->addItem(GetRes("TCP socket"), kTcpSocketPort);
  cbPortNumber->setCurrentIndex(0);
  // Sets the enabled state of the TCP inputs for the RS-232 row chosen above.
  cbPortNumberChange();
}

void TfmConnection::showEvent(QShowEvent* event) {
  TPage::showEvent(event);
  // A spontaneous show comes from the window system, such as restoring a minimized window. Only
  // shows the program itself causes reload the inputs, so edits in progress survive.
  if (!event->spontaneous()) Guarded([this] { FormShow(); }, this);
}

void TfmConnection::FormShow() {
  // Without a driver, the inputs keep whatever they held.
  if (!DriverExists()) return;
  TDriver& d = Driver();
  seTimeout->setValue(d.Timeout());
  SetItemIndex(cbBaudRate, d.BaudRate());
  // Driver COM numbers start at 1 and list rows at 0, so COM3 selects row 2.
  SetItemIndex(cbCOMNumber, d.ComNumber() - 1);
  const int port = d.TCPPort();
  edtTCPPortReal->setText(QString::number(port));
  // The edit keeps the driver's own port; only a later change of the code shows a decoded one.
  const QSignalBlocker block(seTCPPortCode);
  seTCPPortCode->setValue(EncodeTCPPort(static_cast<uint16_t>(port)));
  seConnectionTimeout->setValue(d.ConnectionTimeout());
}

// Only the check box follows the driver; the other inputs change only on show or in handlers.
void TfmConnection::UpdatePage() {
  if (DriverExists()) chkConnected->setChecked(Driver().Connected());
}

int TfmConnection::PortNumber() const { return cbPortNumber->currentData().toInt(); }

// The four TCP widgets are enabled only when the chosen interface's data equals 128.
void TfmConnection::cbPortNumberChange() {
  const bool tcp = PortNumber() == kTcpSocketPort;
  for (QWidget* w : {static_cast<QWidget*>(seTCPPortCode), static_cast<QWidget*>(edtTCPPortReal),
                     static_cast<QWidget*>(lblTCPPortCode), static_cast<QWidget*>(lblTCPPortReal)})
    w->setEnabled(tcp);
}

// Moving the code updates the decoded port text at once; the driver gets the port only from
// Connect or Set parameters.
void TfmConnection::seTCPPortCodeChange(int Value) {
  edtTCPPortReal->setText(QString::number(DecodeTCPPort(static_cast<uint8_t>(Value))));
}

// Writes COM, baud rate, timeout and port to the driver, then connects. The interface (PortNumber)
// is not sent here, unlike in the two exchange-parameter handlers.
void TfmConnection::btnConnectClick() {
  TDriver& d = Driver();
  d.setComNumber(cbCOMNumber->currentIndex() + 1);
  // The baud rate goes as the list's row index, the same value that SetItemIndex selects from
  // d.BaudRate().
  d.setBaudRate(cbBaudRate->currentIndex());
  d.setTimeout(seTimeout->value());
  // The port sent is decoded from the code, not taken from the read-only edit.
  d.setTCPPort(DecodeTCPPort(static_cast<uint8_t>(seTCPPortCode->value())));
  d.Connect();
  UpdatePage();
}

void TfmConnection::btnDisconnectClick() {
  Driver().Disconnect();
  UpdatePage();
}

// The interface is set first, so the parameters read back are that interface's.
void TfmConnection::btnGetExchangeParamClick() {
  TDriver& d = Driver();
  d.setPortNumber(PortNumber());
  // Inputs are updated only when the driver answers 0; any other result leaves them as they were.
  // If the code value changes here, the decoded port edit follows through seTCPPortCodeChange,
  // since this setValue is not blocked.
  if (d.GetExchangeParam() == 0) {
    seTimeout->setValue(d.Timeout());
    SetItemIndex(cbBaudRate, d.BaudRate());
    seTCPPortCode->setValue(EncodeTCPPort(static_cast<uint16_t>(d.TCPPort())));
  }
  UpdatePage();
}

// All four properties are set before the single SetExchangeParam call; its result is not checked
// here.
void TfmConnection::btnSetExchangeParamClick() {
  TDriver& d = Driver();
  d.setTimeout(seTimeout->value());
  d.setBaudRate(cbBaudRate->currentIndex());
  d.setTCPPort(DecodeTCPPort(static_cast<uint8_t>(seTCPPortCode->value())));
  d.setPortNumber(PortNumber());
  d.SetExchangeParam();
  UpdatePage();
}

// The box writes the driver's Connected property directly. UpdatePage then shows what the driver
// reports, which undoes the tick if the driver did not change state.
void TfmConnection::chkConnectedClick() {
  Driver().setConnected(chkConnected->isChecked());
  UpdatePage();
}

// Shared by the three wait buttons. The page's connection timeout is stored first, then the chosen
// TZentor member is called on the driver through the member pointer, and its result is ignored.
void TfmConnection::Wait(int (zentor::TZentor::*Method)()) {
  TDriver& d = Driver();
  d.setConnectionTimeout(seConnectionTimeout->value());
  (d.*Method)();
  UpdatePage();
}

void TfmConnection::btnWaitConnectionClick() { Wait(&zentor::TZentor::WaitConnection); }

void TfmConnection::btnWaitForPrintingClick() { Wait(&zentor::TZentor::WaitForPrinting); }

void TfmConnection::btnWaitForCheckCloseClick() { Wait(&zentor::TZentor::WaitForCheckClose); }
