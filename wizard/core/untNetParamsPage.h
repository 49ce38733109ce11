#pragma once
// TNetParamsPage: what the Ethernet, WiFi and RNDIS setting pages share: the address,
// mask, gateway and DNS edits with their labels, the TCP port, the DHCP box and the hint.

#include "untPages.h"

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class TIPAddressEdit;

class TNetParamsPage : public TParamPage {
  Q_OBJECT
 public:
  // WithDHCP: the page has the "Использовать DHCP" box.
  TNetParamsPage(bool WithDHCP, QWidget* parent = nullptr);

  // The address edits and their labels are enabled exactly without DHCP.
  void EnableAddressControls();

 protected:
  // The port (1 to 65535); anything else raises the error that names the field. The pages
  // check every field before they write any.
  int PortNumber() const;
  // Adds a text edit with its label before the address rows.
  QLineEdit* AddTextRow(const char* EditName, const char* LabelName, const QString& Caption);
  void AddAddressRows();
  void AddHint(const char* LabelName, const QString& Text);
  // The restart message after the settings were written.
  void ShowWritten(const QString& FirstLine);

  QGridLayout* Grid;
  QCheckBox* chkDHCP = nullptr;
  TIPAddressEdit* ipStatic;
  TIPAddressEdit* ipMask;
  TIPAddressEdit* ipGateway;
  TIPAddressEdit* ipDNS;
  QLabel* lbl1 = nullptr;
  QLabel* lbl2 = nullptr;
  QLabel* lbl3 = nullptr;
  QLabel* lbl4 = nullptr;
  QLineEdit* edtTCPPort;
  QLabel* lblTCPPort = nullptr;
};
