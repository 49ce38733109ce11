/*
 * Sends hex text to the device through the driver's ExchangeBytes and shows the answer, scans the
 * one-byte commands for those the device rejects, and pings a URL through the driver. Each
 * exchange first sets BinaryConversion to 1 and writes TransferBytes, and the answer is read back
 * from the same property. The scan clears memOut and then appends to it.
 */
#include "fmuCommand.h"

#include <QGridLayout>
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
  // The cast keeps the %x conversion defined for negative results, so -1 prints as ffffffff.
  std::snprintf(buf, sizeof buf, "%.2x", static_cast<unsigned>(Value));
  return QString::fromLatin1(buf);
}

}  // namespace

TfmCommand::TfmCommand(QWidget* parent) : TPage(parent, "fmCommand", "Команда") {
  // Beep with the operator password, little-endian.
  edtTxData = PageEdit("edtTxData", "TransferBytes", "13 6C 3A 9E 05");
  edtRxData = PageEdit("edtRxData", "TransferBytes");
  memOut = ResultMemo("memOut", 0);
  edtURL = PageEdit("edtURL", "URL");
  edtPingResult = ReadOnlyEdit("edtPingResult", "PingResult");
  edtPingTime = ReadOnlyEdit("edtPingTime", "PingTime");
  btnSend = ActionButton("btnSend", "Передать", "ExchangeBytes", &TfmCommand::btnSendClick);
  btnSupportedCommands = ActionButton("btnSupportedCommands", "Список неподдерживаемых команд", "ExchangeBytes",
                                      &TfmCommand::btnSupportedCommandsClick);
  TntBitBtn1 = ActionButton("TntBitBtn1", "Пинг", "Ping", &TfmCommand::TntBitBtn1Click);

  auto* grid = new QGridLayout(this);
  int row = 0;
  AddRow(grid, row, "Команда, HEX:", edtTxData, btnSend);
  AddRow(grid, row, "Ответ, HEX:", edtRxData);
  grid->addWidget(memOut, row, 0, 1, 2);
  grid->addWidget(btnSupportedCommands, row, 2, Qt::AlignTop);
  grid->setRowStretch(row++, 1);
  AddRow(grid, row, "URL:", edtURL, TntBitBtn1);
  AddRow(grid, row, "Результат пинга:", edtPingResult);
  AddRow(grid, row, "Время пинга, мс:", edtPingTime);
  grid->setColumnStretch(1, 1);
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
  // No "Прервать" here: only closing the window raises the flag and ends the scan.
  TPageLoop loop(this);
  // Commands 0 to 255 go out as two lower-case hex digits, so 10 goes out as "0a". Result 55 lists
  // the command, a negative result prints an error line and ends the scan, and any other result
  // moves on to the next command.
  for (int command = 0; command <= 255; ++command) {
    if (loop.Stopped()) break;
    if (command == kSkippedCommand) continue;
    d.setBinaryConversion(1);
    d.setTransferBytes(LowerHex(command).toStdString());
    const int rc = d.ExchangeBytes();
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
  // Check receives Ping's result; the result and time fields are filled from the driver after it.
  Check(d.Ping());
  edtPingResult->setText(QString::number(d.PingResult()));
  // PingTime is cast to uint32_t before printing, so it shows as an unsigned number.
  edtPingTime->setText(QString::number(static_cast<uint32_t>(d.PingTime())));
}
