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
  TDisconnectGuard disconnect;
  chkDHCP->setChecked(TableReadInt(16, 1, 1) == 0);
  EnableAddressControls();
  ipStatic->SetOctets(ReadOctets(16, 3));
  ipGateway->SetOctets(ReadOctets(16, 7));
  ipMask->SetOctets(ReadOctets(16, 11));
  ipDNS->SetOctets(ReadOctets(16, 15));
  edtTCPPort->setText(QString::number(TableReadInt(21, 1, 4)));
}

void TfmEthernetParams::Next() {
  TDisconnectGuard disconnect;
  auto& c = Controller();
  const bool dhcp = chkDHCP->isChecked();
  // Every field is checked before anything is written.
  std::array<int, 4> address{}, gateway{}, mask{}, dns{};
  if (!dhcp) {
    address = ipStatic->Octets();
    mask = ipMask->Octets();
    gateway = ipGateway->Octets();
    dns = ipDNS->Octets();
  }
  const int port = PortNumber();
  TableWriteValue(21, 1, 3, 1);
  TableWriteValue(21, 1, 6, 0);
  if (dhcp) {
    TableWriteValue(16, 1, 1, 0);
    c.DHCP = true;
  } else {
    TableWriteValue(16, 1, 1, 1);
    WriteOctets(16, 3, address);
    WriteOctets(16, 7, gateway);
    WriteOctets(16, 11, mask);
    WriteOctets(16, 15, dns);  // the DNS the page shows is written too
    c.DHCP = false;
    c.IP = ipStatic->text().toStdString();
    c.TCPPort = port;
  }
  TableWriteValue(21, 1, 4, port);
  TableWriteValue(21, 1, 9, 0);
  DriverObject().Disconnect();
  c.NextPageClass = "TfmCheckEthernet";
  ShowWritten(Tr("Настройки Ethernet успешно записаны."));
}
