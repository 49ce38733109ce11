#include "fmuCommand.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cstdint>
#include <cstdio>

#include "LangUtils.h"
#include "untDriver.h"
#include "untPageControls.h"

namespace {

// The device's answer to a command it does not know.
constexpr int kCommandNotSupported = 55;
// Never sent in the scan.
constexpr int kSkippedCommand = 0x16;

// "%.2x" with lower-case digits; a negative value shows its 32-bit two's complement.
QString LowerHex(int Value) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%.2x", static_cast<unsigned>(Value));
  return QString::fromLatin1(buf);
}

}  // namespace

TfmCommand::TfmCommand(QWidget* parent) : TPage(parent) {
  setObjectName("fmCommand");
  setWindowTitle(GetRes("Команда"));

  // Beep with the operator password, little-endian.
  edtTxData = Named(new QLineEdit("13 6C 3A 9E 05"), "edtTxData", "TransferBytes");
  edtRxData = Named(new QLineEdit, "edtRxData", "TransferBytes");
  memOut = Named(new QPlainTextEdit, "memOut");
  memOut->setReadOnly(true);
  memOut->setLineWrapMode(QPlainTextEdit::NoWrap);
  edtURL = Named(new QLineEdit, "edtURL", "URL");
  edtPingResult = Named(new QLineEdit, "edtPingResult", "PingResult");
  edtPingResult->setReadOnly(true);
  edtPingTime = Named(new QLineEdit, "edtPingTime", "PingTime");
  edtPingTime->setReadOnly(true);

  btnSend = Named(new QPushButton(GetRes("Передать")), "btnSend", "ExchangeBytes");
  btnSupportedCommands =
      Named(new QPushButton(GetRes("Список неподдерживаемых команд")), "btnSupportedCommands", "ExchangeBytes");
  TntBitBtn1 = Named(new QPushButton(GetRes("Пинг")), "TntBitBtn1", "Ping");

  auto* grid = new QGridLayout(this);
  int row = 0;
  auto addRow = [&](const char* Caption, QWidget* Input, QPushButton* Button) {
    auto* label = new QLabel(GetRes(Caption));
    label->setBuddy(Input);
    grid->addWidget(label, row, 0);
    grid->addWidget(Input, row, 1);
    if (Button) grid->addWidget(Button, row, 2);
    ++row;
  };
  addRow("Команда, HEX:", edtTxData, btnSend);
  addRow("Ответ, HEX:", edtRxData, nullptr);
  grid->addWidget(memOut, row, 0, 1, 2);
  grid->addWidget(btnSupportedCommands, row, 2, Qt::AlignTop);
  grid->setRowStretch(row++, 1);
  addRow("URL:", edtURL, TntBitBtn1);
  addRow("Результат пинга:", edtPingResult, nullptr);
  addRow("Время пинга, мс:", edtPingTime, nullptr);
  grid->setColumnStretch(1, 1);

  ConnectAction(btnSend, &TfmCommand::btnSendClick);
  ConnectAction(btnSupportedCommands, &TfmCommand::btnSupportedCommandsClick);
  ConnectAction(TntBitBtn1, &TfmCommand::TntBitBtn1Click);
}

void TfmCommand::btnSendClick() {
  TDriver& d = Driver();
  d.setBinaryConversion(1);
  d.setTransferBytes(edtTxData->text().toStdString());
  d.ExchangeBytes();
  edtRxData->setText(QString::fromStdString(d.TransferBytes()));
}

void TfmCommand::btnSupportedCommandsClick() {
  TDriver& d = Driver();
  memOut->clear();
  memOut->appendPlainText(GetRes("Неподдерживаемые команды"));
  for (int command = 0; command <= 255; ++command) {
    if (command == kSkippedCommand) continue;
    d.setBinaryConversion(1);
    d.setTransferBytes(LowerHex(command).toStdString());
    const int rc = d.ExchangeBytes();
    QCoreApplication::processEvents();
    if (rc == kCommandNotSupported) {
      memOut->appendPlainText(LowerHex(command));
    } else if (rc < 0) {
      memOut->appendPlainText("Error: " + LowerHex(rc));
      break;
    }
  }
}

void TfmCommand::TntBitBtn1Click() {
  TDriver& d = Driver();
  d.setURL(edtURL->text().toStdString());
  Check(d.Ping());
  edtPingResult->setText(QString::number(d.PingResult()));
  edtPingTime->setText(QString::number(static_cast<uint32_t>(d.PingTime())));
}
