/*
 * Ethernet settings page built on TNetParamsPage. On first showing it loads DHCP/static, the
 * address rows and the TCP port from the register's tables. Next writes them back, keeps the
 * static IP and port in the controller for the connection check, and moves to TfmCheckEthernet.
 */
#include "fmuEthernetParams.h"

#include <QCheckBox>

#include "untController.h"
#include "untDriverObject.h"
#include "untNetworkControls.h"

TfmEthernetParams::TfmEthernetParams(QWidget* parent) : TNetParamsPage(true, parent) {
  AddAddressRows();
  AddHint("lbl5", Tr("Введите параметры подключения и нажмите \"Далее\""));
  EnableAddressControls();
}

void TfmEthernetParams::FormShow() {
  // Later showings keep whatever the user has edited, because the tables are read only once per
  // job.
  if (!FirstShowing()) return;
  TDisconnectGuard disconnect;
  // DHCP is checked exactly when the static field reads 0.
  chkDHCP->setChecked(TableReadInt(kLanStaticField) == 0);
  EnableAddressControls();
  ReadTable16();
  edtTCPPort->setText(QString::number(TableReadInt(kTCPPortField)));
  MarkShown();
}

void TfmEthernetParams::Next() {
  TDisconnectGuard disconnect;
  auto& c = Controller();
  const bool dhcp = chkDHCP->isChecked();
  // Passes the static flag, so the address fields' checking depends on whether DHCP is chosen.
  const TNetFields fields = CheckedFields(!dhcp);
  TableWriteValue(kNetworkExchangeField, 1);
  TableWriteValue(kWiFiInterfaceField, 0);
  WriteTable16(dhcp, fields);
  c.DHCP = dhcp;
  // With DHCP, the controller's IP and port are left as they were, because the address is not
  // known in advance.
  if (!dhcp) {
    c.IP = ipStatic->text().toStdString();
    c.TCPPort = fields.Port;
  }
  TableWriteValue(kTCPPortField, fields.Port);
  TableWriteValue(kRNDISInterfaceField, 0);
  // Disconnects after the writes, before the check page connects over the new settings.
  DriverObject().Disconnect();
  c.NextPageClass = "TfmCheckEthernet";
  ShowWritten(Tr("Настройки Ethernet успешно записаны."));
}
