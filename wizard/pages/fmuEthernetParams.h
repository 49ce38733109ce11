#pragma once
// TfmEthernetParams: the register's Ethernet address (DHCP or static) and TCP port.

#include "untNetParamsPage.h"

class TfmEthernetParams : public TNetParamsPage {
  Q_OBJECT
 public:
  explicit TfmEthernetParams(QWidget* parent = nullptr);
  void FormShow() override;
  void Next() override;
};
