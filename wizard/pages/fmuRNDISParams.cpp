/*
 * Sets the register's static address and TCP port for its USB network link. The fields are filled
 * from the register on the first showing and written back on Next, which also keeps the address
 * and port in the controller.
 */
#include "fmuRNDISParams.h"

#include "untController.h"
#include "untDriverObject.h"
#include "untNetworkControls.h"

TfmRNDISParams::TfmRNDISParams(QWidget* parent) : TNetParamsPage(false, parent) {
  AddAddressRows();
  AddHint("lbl5", Tr("Введите параметры подключения, подключите ККТ к компьютеру USB-кабелем и нажмите \"Далее\""));
}

void TfmRNDISParams::FormShow() {
  ipStatic->setFocus();
  // Later showings keep the user's entries; only the focus moves.
  if (!FirstShowing()) return;
  TDisconnectGuard disconnect;
  ReadTable16();
  edtTCPPort->setText(QString::number(TableReadInt(kTCPPortField)));
  MarkShown();
}

void TfmRNDISParams::Next() {
  TDisconnectGuard disconnect;
  auto& c = Controller();
  // Checked before any write, so a bad entry stops the page while the register is untouched.
  const TNetFields fields = CheckedFields(true);
  TableWriteValue(kNetworkExchangeField, 1);
  TableWriteValue(kWiFiInterfaceField, 0);
  WriteTable16(false, fields);
  TableWriteValue(kTCPPortField, fields.Port);
  TableWriteValue(kRNDISInterfaceField, 1);
  c.IP = ipStatic->text().toStdString();
  c.TCPPort = fields.Port;
  // The link is closed before the message waits for the user.
  DriverObject().Disconnect();
  c.NextPageClass = "TfmCheckRNDIS";
  ShowWritten(Tr("Настройки RNDIS успешно записаны."));
}
