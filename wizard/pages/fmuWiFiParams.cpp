/*
 * Reads the register's WiFi settings into the page on its first showing. On "Далее >" it checks
 * every entry, then writes the access point, password, address mode, static addresses and TCP port
 * into the register's table, turning the WiFi interface on and RNDIS off.
 */
#include "fmuWiFiParams.h"

#include <QCheckBox>
#include <QLineEdit>

#include "untController.h"
#include "untDriverObject.h"
#include "untNetworkControls.h"
#include "untWizardControls.h"

TfmWiFiParams::TfmWiFiParams(QWidget* parent) : TNetParamsPage(true, parent) {
  edtWiFiSSID = AddTextRow("edtWiFiSSID", "lblSerial", Tr("Точка доступа WiFI:"));
  edtWiFiPass = AddTextRow("edtWiFiPass", "lbl5", Tr("Пароль WiFi:"));
  edtWiFiPass->setEchoMode(QLineEdit::Password);
  AddAddressRows();
  HideOwnAddress();
  AddHint("lbl6", Tr("Введите параметры подключения и нажмите \"Далее\""));
  EnableAddressControls();
}

void TfmWiFiParams::FormShow() {
  // Later showings keep the user's entries and read nothing.
  if (!FirstShowing()) return;
  TDisconnectGuard disconnect;
  edtWiFiSSID->setText(QString::fromStdString(TableReadStr(kWiFiSSIDField)));
  edtWiFiPass->setText(QString::fromStdString(TableReadStr(kWiFiPasswordField)));
  // A zero static flag means DHCP; the address controls are enabled to match before they are
  // filled.
  chkDHCP->setChecked(TableReadInt(kWiFiStaticField) == 0);
  EnableAddressControls();
  ipStatic->setText(QString::fromStdString(TableReadStr(kWiFiAddressField)));
  ipMask->setText(QString::fromStdString(TableReadStr(kWiFiMaskField)));
  ipGateway->setText(QString::fromStdString(TableReadStr(kWiFiGatewayField)));
  ipDNS->setText(QString::fromStdString(TableReadStr(kWiFiDNSField)));
  edtTCPPort->setText(QString::number(TableReadInt(kTCPPortField)));
  MarkShown();
}

void TfmWiFiParams::Next() {
  TDisconnectGuard disconnect;
  const bool dhcp = chkDHCP->isChecked();
  // Every field is checked before anything is written: the texts against the register's
  // fields, the addresses the user sees (the page's own address is kept as read).
  RequireValue(edtWiFiSSID);
  CheckFitsField(edtWiFiSSID, kWiFiSSIDField);
  CheckFitsField(edtWiFiPass, kWiFiPasswordField);
  // CheckedFields is told whether a static address is in use, and it also yields the port to
  // write.
  const int port = CheckedFields(!dhcp).Port;
  TableWriteValue(kNetworkExchangeField, 1);
  TableWriteValue(kWiFiInterfaceField, 1);
  TableWriteStr(kWiFiSSIDField, edtWiFiSSID->text().toStdString());
  TableWriteStr(kWiFiPasswordField, edtWiFiPass->text().toStdString());
  if (dhcp) {
    // With DHCP only the flag is written; the stored static addresses stay in the table as they
    // were.
    TableWriteValue(kWiFiStaticField, 0);
  } else {
    TableWriteValue(kWiFiStaticField, 1);
    TableWriteStr(kWiFiAddressField, ipStatic->text().toStdString());
    TableWriteStr(kWiFiMaskField, ipMask->text().toStdString());
    TableWriteStr(kWiFiGatewayField, ipGateway->text().toStdString());
    TableWriteStr(kWiFiDNSField, ipDNS->text().toStdString());
  }
  // RNDIS is turned off as the WiFi interface is turned on.
  TableWriteValue(kRNDISInterfaceField, 0);
  TableWriteValue(kTCPPortField, port);
  DriverObject().Disconnect();
  // No link check follows a WiFi setup; the OFD exchange state comes next.
  Controller().NextPageClass = "TfmOFDExchangeState";
  // The next page is chosen before the message is shown.
  ShowWritten(Tr("Настройки WiFi успешно записаны."));
}
