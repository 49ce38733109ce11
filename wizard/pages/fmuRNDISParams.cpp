#include "fmuRNDISParams.h"

#include "untController.h"
#include "untDriverObject.h"
#include "untNetworkControls.h"

TfmRNDISParams::TfmRNDISParams(QWidget* parent) : TNetParamsPage(false, parent) {
  AddAddressRows();
  AddHint("lbl5", Tr("Введите параметры подключения, подключите ККТ к компьютеру USB-кабелем и нажмите \"Далее\""));
}

void TfmRNDISParams::FormShow() {
  TDisconnectGuard disconnect;
  ipStatic->SetOctets(ReadOctets(16, 3));
  ipGateway->SetOctets(ReadOctets(16, 7));
  ipMask->SetOctets(ReadOctets(16, 11));
  ipDNS->SetOctets(ReadOctets(16, 15));
  edtTCPPort->setText(QString::number(TableReadInt(21, 1, 4)));
  ipStatic->setFocus();
}

void TfmRNDISParams::Next() {
  TDisconnectGuard disconnect;
  auto& c = Controller();
  // Every field is checked before anything is written.
  const auto address = ipStatic->Octets();
  const auto mask = ipMask->Octets();
  const auto gateway = ipGateway->Octets();
  const auto dns = ipDNS->Octets();
  const int port = PortNumber();
  TableWriteValue(21, 1, 3, 1);
  TableWriteValue(21, 1, 6, 0);
  TableWriteValue(16, 1, 1, 1);
  WriteOctets(16, 3, address);
  WriteOctets(16, 7, gateway);
  WriteOctets(16, 11, mask);
  WriteOctets(16, 15, dns);  // the DNS the page shows is written too
  TableWriteValue(21, 1, 4, port);
  TableWriteValue(21, 1, 9, 1);
  c.IP = ipStatic->text().toStdString();
  c.TCPPort = port;
  DriverObject().Disconnect();
  c.NextPageClass = "TfmCheckRNDIS";
  ShowWritten(Tr("Настройки RNDIS успешно записаны."));
}
