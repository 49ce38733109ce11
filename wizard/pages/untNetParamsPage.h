#pragma once
// TNetParamsPage: what the Ethernet, WiFi and RNDIS setting pages share: the address,
// mask, gateway and DNS edits with their labels, the TCP port, the DHCP box and the hint.

#include <array>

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
  // What the pages write, checked: the pages check every field before they write any.
  struct TNetFields {
    std::array<int, 4> Address{}, Mask{}, Gateway{}, DNS{};
    int Port = 0;
  };
  // The address edits (with WithAddresses: address, mask, gateway, DNS; a hidden own address
  // is not checked), then the port (1 to 65535). The first bad field raises the error that
  // names it.
  TNetFields CheckedFields(bool WithAddresses) const;
  // The address edits from table 16 (one octet a field).
  void ReadTable16();
  // Table 16: DHCP on (0), or off (1) with the four addresses of Fields.
  void WriteTable16(bool DHCP, const TNetFields& Fields);
  // Adds a text edit with its label before the address rows.
  QLineEdit* AddTextRow(const char* EditName, const char* LabelName, const QString& Caption);
  // The DHCP box (WithDHCP), the address rows and the port, after the page's text rows:
  // every page makes them, in its constructor.
  void AddAddressRows();
  // The page's own address is kept as read: not shown, not checked.
  void HideOwnAddress();
  void AddHint(const char* LabelName, const QString& Text);
  // The restart message after the settings were written.
  void ShowWritten(const QString& FirstLine);

  QGridLayout* Grid;
  QCheckBox* chkDHCP = nullptr;
  TIPAddressEdit* ipStatic = nullptr;
  TIPAddressEdit* ipMask = nullptr;
  TIPAddressEdit* ipGateway = nullptr;
  TIPAddressEdit* ipDNS = nullptr;
  QLabel* lbl1 = nullptr;
  QLabel* lbl2 = nullptr;
  QLabel* lbl3 = nullptr;
  QLabel* lbl4 = nullptr;
  QLineEdit* edtTCPPort = nullptr;
  QLabel* lblTCPPort = nullptr;

 private:
  bool FWithDHCP;
  bool OwnAddressShown = true;
};
