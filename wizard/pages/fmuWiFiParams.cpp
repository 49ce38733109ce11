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
  if (!FirstShowing()) return;
  TDisconnectGuard disconnect;
  edtWiFiSSID->setText(QString::fromStdString(TableReadStr(21, 1, 7)));
  edtWiFiPass->setText(QString::fromStdString(TableReadStr(21, 1, 8)));
  chkDHCP->setChecked(TableReadInt(22, 1, 1) == 0);
  EnableAddressControls();
  ipStatic->setText(QString::fromStdString(TableReadStr(22, 1, 2)));
  ipMask->setText(QString::fromStdString(TableReadStr(22, 1, 3)));
  ipGateway->setText(QString::fromStdString(TableReadStr(22, 1, 4)));
  ipDNS->setText(QString::fromStdString(TableReadStr(22, 1, 5)));
  edtTCPPort->setText(QString::number(TableReadInt(21, 1, 4)));
  MarkShown();
}

void TfmWiFiParams::Next() {
  TDisconnectGuard disconnect;
  const bool dhcp = chkDHCP->isChecked();
  // Every field is checked before anything is written: the texts against the register's
  // fields, the addresses the user sees (the page's own address is kept as read).
  RequireValue(edtWiFiSSID);
  CheckFitsField(edtWiFiSSID, 21, 7);
  CheckFitsField(edtWiFiPass, 21, 8);
  const int port = CheckedFields(!dhcp).Port;
  TableWriteValue(21, 1, 3, 1);
  TableWriteValue(21, 1, 6, 1);
  TableWriteStr(21, 1, 7, edtWiFiSSID->text().toStdString());
  TableWriteStr(21, 1, 8, edtWiFiPass->text().toStdString());
  if (dhcp) {
    TableWriteValue(22, 1, 1, 0);
  } else {
    TableWriteValue(22, 1, 1, 1);
    TableWriteStr(22, 1, 2, ipStatic->text().toStdString());
    TableWriteStr(22, 1, 3, ipMask->text().toStdString());
    TableWriteStr(22, 1, 4, ipGateway->text().toStdString());
    TableWriteStr(22, 1, 5, ipDNS->text().toStdString());
  }
  TableWriteValue(21, 1, 9, 0);
  TableWriteValue(21, 1, 4, port);
  DriverObject().Disconnect();
  // No link check follows a WiFi setup; the OFD exchange state comes next.
  Controller().NextPageClass = "TfmOFDExchangeState";
  ShowWritten(Tr("Настройки WiFi успешно записаны."));
}
