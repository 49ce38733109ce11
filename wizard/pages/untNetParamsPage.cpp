/*
 * Builds the grid of network rows that the Ethernet, WiFi and RNDIS pages share and moves its
 * values to and from table 16. The constructor makes an empty grid. A derived page then adds its
 * text rows, then AddAddressRows, and then any hints, each at the next free grid row.
 * CheckedFields gathers the edits, WriteTable16 stores them, and ReadTable16 loads the address
 * edits back.
 */
#include "untNetParamsPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "untDialogs.h"
#include "untDriverObject.h"
#include "untNetworkControls.h"

TNetParamsPage::TNetParamsPage(bool WithDHCP, QWidget* parent) : TParamPage(parent), FWithDHCP(WithDHCP) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 16, 24, 16);
  Grid = new QGridLayout;
  // Column 2 takes all spare width, so the edits in column 1 keep their own width and column 0 is
  // wide enough for the captions.
  Grid->setColumnStretch(2, 1);
  Grid->setColumnMinimumWidth(0, 150);
  layout->addLayout(Grid);
  layout->addStretch(1);
}

QLineEdit* TNetParamsPage::AddTextRow(const char* EditName, const char* LabelName, const QString& Caption) {
  auto* edit = new QLineEdit(this);
  edit->setObjectName(EditName);
  edit->setFixedWidth(240);
  AddLabeledRow(Grid, this, LabelName, Caption, edit);
  return edit;
}

void TNetParamsPage::AddAddressRows() {
  // Made in the order the rows show them: Tab follows the order controls are made in.
  if (FWithDHCP) {
    chkDHCP = new QCheckBox(Tr("Использовать DHCP"), this);
    chkDHCP->setObjectName("chkDHCP");
    chkDHCP->setChecked(true);
    connect(chkDHCP, &QCheckBox::toggled, this, [this] { EnableAddressControls(); });
    Grid->addWidget(chkDHCP, Grid->rowCount(), 0, 1, 2);
  }
  ipStatic = new TIPAddressEdit("ipStatic", this);
  ipMask = new TIPAddressEdit("ipMask", this);
  ipGateway = new TIPAddressEdit("ipGateway", this);
  ipDNS = new TIPAddressEdit("ipDNS", this);
  edtTCPPort = NewPortEdit(this, "7779");
  lbl1 = AddLabeledRow(Grid, this, "lbl1", Tr("IP адрес:"), ipStatic);
  lbl2 = AddLabeledRow(Grid, this, "lbl2", Tr("Маска:"), ipMask);
  lbl3 = AddLabeledRow(Grid, this, "lbl3", Tr("Шлюз:"), ipGateway);
  lbl4 = AddLabeledRow(Grid, this, "lbl4", Tr("DNS:"), ipDNS);
  lblTCPPort = AddLabeledRow(Grid, this, "lblTCPPort", Tr("Порт:"), edtTCPPort);
}

// With OwnAddressShown false, CheckedFields leaves Address at its zero default.
void TNetParamsPage::HideOwnAddress() {
  OwnAddressShown = false;
  ipStatic->hide();
  if (lbl1) lbl1->hide();
}

void TNetParamsPage::AddHint(const char* LabelName, const QString& Text) {
  auto* hint = new QLabel(Text, this);
  hint->setObjectName(LabelName);
  hint->setWordWrap(true);
  Grid->addWidget(hint, Grid->rowCount(), 0, 1, 3);
  // rowCount() - 1 is the row the hint was just put in.
  Grid->setRowMinimumHeight(Grid->rowCount() - 1, 40);
}

void TNetParamsPage::EnableAddressControls() {
  // Without a DHCP box the addresses are always editable; with one, a checked box disables them.
  const bool enabled = !chkDHCP || !chkDHCP->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{ipStatic, ipMask, ipGateway, ipDNS, lbl1, lbl2, lbl3, lbl4})
    if (w) w->setEnabled(enabled);
}

TNetParamsPage::TNetFields TNetParamsPage::CheckedFields(bool WithAddresses) const {
  TNetFields f;
  if (WithAddresses) {
    // A hidden own address is neither read nor checked.
    if (OwnAddressShown) f.Address = ipStatic->Octets();
    f.Mask = ipMask->Octets();
    f.Gateway = ipGateway->Octets();
    f.DNS = ipDNS->Octets();
  }
  f.Port = PortOf(edtTCPPort);
  return f;
}

void TNetParamsPage::ReadTable16() {
  ipStatic->SetOctets(ReadOctets(kLanAddressField));
  ipGateway->SetOctets(ReadOctets(kLanGatewayField));
  ipMask->SetOctets(ReadOctets(kLanMaskField));
  ipDNS->SetOctets(ReadOctets(kLanDNSField));
}

void TNetParamsPage::WriteTable16(bool DHCP, const TNetFields& Fields) {
  // Returning early on DHCP leaves the stored address fields as they were.
  TableWriteValue(kLanStaticField, DHCP ? 0 : 1);
  if (DHCP) return;
  WriteOctets(kLanAddressField, Fields.Address);
  WriteOctets(kLanGatewayField, Fields.Gateway);
  WriteOctets(kLanMaskField, Fields.Mask);
  WriteOctets(kLanDNSField, Fields.DNS);  // the DNS the page shows is written too
}

void TNetParamsPage::ShowWritten(const QString& FirstLine) {
  ShowMessage(this, FirstLine + "\n" + Tr("Перезагрузите устройство и нажмите \"ОК\""));
}
